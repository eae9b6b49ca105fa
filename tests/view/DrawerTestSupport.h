// The drawer tests' fixture: an equation view in a headless window whose
// drawers draw into an off-screen sheet, with what reaches the sheet
// recorded, and the contact sheets and golden pictures the tests compare.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/draw/QDRecording.h"
#include "platform/framework/core/LWindow.h"
#include "tests/support/LayoutTestSupport.h"
#include "view/CEqView.h"

namespace viewtest {

// What one drawing operation was, kept past the call.
struct DrawnOp {
  QDDrawOp::Kind kind;
  Point from, to;
  Rect rect;
  std::string text;
  SInt16 font = 0;  // the port's font family when text was drawn
  SInt16 commentKind = 0;
  std::vector<UInt8> commentData;
};

class OpRecorder : public QDPortObserver {
 public:
  explicit OpRecorder(CGrafPtr port);
  ~OpRecorder() override;
  OpRecorder(const OpRecorder&) = delete;
  OpRecorder& operator=(const OpRecorder&) = delete;
  void OnDraw(CGrafPtr port, const QDDrawOp& op) override;
  std::vector<DrawnOp> Of(QDDrawOp::Kind kind) const;

  std::vector<DrawnOp> ops;

 private:
  CGrafPtr m_port;
};

class DrawerTest : public laytest::LayoutTest {
 public:
  void SetUp() override;
  void TearDown() override;

  CEqEdit& Doc() { return *view->GetEditor(); }
  // Makes a root box of children the view's equation and lays it out.
  CEq* Show(std::initializer_list<CEq*> children);
  // Reads an equation fixture into the view's editor and lays it out; false
  // when its templates cannot be laid out yet.
  bool Open(const std::string& file);
  // A white sheet of that size, made the current port.
  void NewSheet(SInt16 width, SInt16 height);
  // Draws the view's equation with its top-left corner at (h, v) of the sheet.
  void DrawEquationAt(SInt32 h, SInt32 v);
  // The width and height the equation takes.
  SInt32 EquationWidth() const;
  SInt32 EquationHeight() const;
  UInt32 Pixel(SInt32 h, SInt32 v) const;
  // Whether some pixel of the rectangle is not white.
  bool InkIn(const HRect& r) const;
  // Writes the sheet to sheets/<name>.png in the build folder.
  void SaveSheet(const std::string& name) const;
  // Compares the sheet with tests/fixtures/view/<name>.png.
  void ExpectGolden(const std::string& name) const;
  // A small label in the sheet.
  void Label(SInt32 h, SInt32 v, const std::string& text);

  LWindow* window = nullptr;
  CEqView* view = nullptr;
  GWorldPtr sheet = nullptr;
};

}  // namespace viewtest
