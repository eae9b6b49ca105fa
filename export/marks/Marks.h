// The marks an equation is made of, caught from the screen's own drawing:
// the port drawer runs its complete pass into a recording port, names each
// node before drawing it, and the recorder files every operation, with the
// port's state at that moment, under the node being drawn. Exports write
// these marks; nothing of the drawing is worked out a second time.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/HUnit.h"
#include "platform/draw/QDRecording.h"
#include "platform/fonts/Fonts.h"
#include "view/CEqPortDraw.h"

// One drawing operation as it reached the port, with what it needs of the
// port's state, in the port's coordinates.
struct Mark {
  QDDrawOp::Kind kind = QDDrawOp::kLine;
  QDDrawOp::Verb verb = QDDrawOp::kFrame;
  Rect rect{};                 // a shape's; the destination of pixels
  Point from{}, to{};          // a line; the pen position of text
  SInt16 a = 0, b = 0;         // a rounded rectangle's oval size; an arc's start and extent
  std::vector<Point> points;   // a polygon's
  std::vector<Rect> parts;     // a region's rectangles
  Point pen{1, 1};             // pen width (h) and height (v)
  SInt16 mode = patCopy;       // the transfer mode of the ink
  bool smooth = false;         // the port draws slanted lines as ideal bands (QDSetPortSmoothShapes)
  std::vector<Rect> clip;      // the port's clip when it cuts into the port; empty: none
  Pattern pattern;             // the ink's pattern (the background pattern for erasing)
  RGBColor fore{}, back{0xFFFF, 0xFFFF, 0xFFFF};
  // Text: the bytes, the port's text settings and the scale.
  std::string text;
  SInt16 font = 0, size = 0;
  Style face = 0;
  Point numer{1, 1}, denom{1, 1};
  std::vector<Fixed> advances;  // each byte's advance at the scale, as the port placed the glyphs
  // Pixels: the source's size and its pixels as 8-bit RGB, top row first.
  int width = 0, height = 0;
  std::vector<UInt8> rgb;

  bool solid() const;  // the pattern is all ink
};

// What one node drew.
struct NodeMarks {
  CEq* node = nullptr;
  HRect bounds;  // its absolute bounds when it was named, in the port's coordinates
  std::vector<Mark> marks;
};

// Watches one port and one port drawer; the marks in the order the nodes
// first drew. Operations outside every node (none in the complete pass) are
// left out.
class MarkRecorder : public QDPortObserver, public CEqNodeWatcher {
 public:
  MarkRecorder(CGrafPtr port, CEqPortDraw& drawer);
  ~MarkRecorder() override;
  MarkRecorder(const MarkRecorder&) = delete;
  MarkRecorder& operator=(const MarkRecorder&) = delete;

  const std::vector<NodeMarks>& nodes() const { return m_nodes; }

  void OnDraw(CGrafPtr port, const QDDrawOp& op) override;
  void eq_node_begins(CEq* node) override;
  void eq_node_ends(CEq* node) override;

 private:
  CGrafPtr m_port;
  CEqPortDraw& m_drawer;
  std::vector<CEq*> m_drawing;  // the nodes being drawn, innermost last
  std::vector<NodeMarks> m_nodes;
  std::unordered_map<const CEq*, size_t> m_index;
};

// The character a glyph of a one-byte font stands for: what the program's
// own fonts mean by their codes (they keep symbols at codes of their own,
// "p" for pi), else the font's own reading of the byte; 0 for none.
// `family` is the font's family name.
UInt32 mark_glyph_character(FMFont font, std::string_view family, UInt8 code);

// What text copied out of an export says for a node whose drawing stands
// for one character where its glyphs say another or more: the two signs of
// a double integral stand for U+222C, the sign under a contour integral's
// ring for U+222E, the pieces of a tall fence for the fence.
struct MarkNodeText {
  UInt32 character = 0;  // 0: the node's glyphs each say their own
  // Said even where the node is drawn without a glyph, in strokes: a fence,
  // a radical, an arrow in a row. A bar (a fraction's, an over or under
  // line) and a decoration over or under a box say nothing then.
  bool without_glyphs = false;
};
MarkNodeText mark_node_text(const CEq& node);
