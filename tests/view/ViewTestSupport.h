// The view tests' fixture: a headless window holding an equation view whose
// drawer (a probe) records what reaches it and paint each leaf's ink box in a colour
// of its own, so that what the pass draws, copies and erases shows in pixels.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/framework/core/LWindow.h"
#include "tests/support/LayoutTestSupport.h"
#include "view/CEqView.h"

namespace viewtest {

class ProbeDrawer : public CEqPortDraw {
 public:

  // Every drawer call, as the operation's name.
  std::vector<std::string> calls;
  // Called before a drawer paints (a test may throw from it).
  std::function<void(CEq*)> before_paint;
  // Operations drawn by the port drawer's own drawers instead of the probe.
  std::set<std::string> own_drawers;

#define PROBE_NODE_OPERATION(name)                     \
  void eq_draw_##name(CEq* node) override {            \
    if (own_drawers.count(#name) != 0)                 \
      CEqPortDraw::eq_draw_##name(node);                   \
    else                                               \
      Paint(#name, node);                              \
  }
  EQ_DRAW_NODE_OPERATIONS(PROBE_NODE_OPERATION)
#undef PROBE_NODE_OPERATION
#define PROBE_VARIABLE_OPERATION(name) \
  void eq_draw_variable_##name(CEq* node) override { Paint("variable_" #name, node); }
  EQ_DRAW_VARIABLE_OPERATIONS(PROBE_VARIABLE_OPERATION)
#undef PROBE_VARIABLE_OPERATION

 private:
  void Paint(const char* name, CEq* node);
};

// A headless document window holding a view of that pane size at (10, 10),
// shown; the drawing state of earlier tests is reset first.
LWindow* OpenViewWindow(SInt16 width, SInt16 height, SPaneInfo& pane, SViewInfo& image);
// Frees the window (and its view) and resets the drawing state.
void CloseViewWindow(LWindow*& window);

// Adds a colour to the document's table; its id.
UInt32 AddColour(CEqn& doc, const RGBColor& rgb, float weight = 1.0f);

// The colour a probe paints a node in.
RGBColor ProbeColour(const CEq& node);

class ViewTest : public laytest::LayoutTest {
 protected:
  static constexpr SInt16 kWidth = 320, kHeight = 120;

  void SetUp() override;
  void TearDown() override;

  CEqEdit& Doc() { return *view->GetEditor(); }
  // Lays out a tree hung in the view's root box.
  void Show(std::initializer_list<CEq*> children);
  // Reads a fixture into the view's editor as opening a file does; false
  // when its templates cannot be laid out yet.
  bool Open(const std::string& file);
  // As a command that has the equation drawn anew: direct drawing off,
  // nothing marked drawn.
  void ForgetDrawing();
  // Draws with the view active, then reads the view's pixels.
  std::vector<UInt32> Draw();
  std::vector<UInt32> Pixels() const;
  UInt32 PixelAt(SInt16 h, SInt16 v) const;
  // Writes the window's pixels as a PNG into the build folder.
  void SavePicture(const std::string& name) const;
  // Where two pictures of the view differ: the bounding box and a count.
  static std::string Difference(const std::vector<UInt32>& a, const std::vector<UInt32>& b);
  // As the editor marks a change: the node and what holds it are drawn
  // again. The tree is laid out in full: the pass is tested here, on every
  // place the layout gives the nodes that kept their drawn mark.
  static void MarkChanged(CEqn& doc, CEq* node);
  // Marks a changed node as the editor does, draws incrementally (the
  // picture saved under that name), then in full: the two are the same.
  void ExpectIncrementalAsFullRedraw(CEq* changed, const std::string& picture);

  LWindow* window = nullptr;
  CEqView* view = nullptr;
  ProbeDrawer* draw = nullptr;  // the view's
};

}  // namespace viewtest
