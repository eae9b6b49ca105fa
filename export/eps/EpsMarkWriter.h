// Marks as PostScript, in the EPS body's coordinates (points, y down): the
// port's coordinates moved to the layout's by (dh, dv) and divided by the
// layout units per point.
//
// Each mark covers what it covers on the screen by the drawing library's
// exact rules: a rectangle painted, filled or erased is that rectangle; a
// pen line is the area its pen rectangle sweeps (the pen hangs right of and
// below the path), or, slanted in a port that draws smooth shapes, the
// library's ideal band: as thick as the pen across the line's longer axis; a framed shape is the band between the shape and the
// shape inset by the pen; ovals, rounded rectangles and arcs are filled
// elliptic paths; polygons and regions are filled paths. Ink in a pattern
// other than solid is painted in that 8 x 8 pattern, one cell a port pixel.
// Erasing paints the background colour. Inverting has no counterpart on
// paper and writes nothing.
//
// Text is set in the font the drawing layer drew it with, each glyph where
// the layer put it; a face the font has no member for is made as the layer
// makes it: italic slanted by the same shear, bold drawn a second time,
// shifted; two-byte text goes as its glyphs' outlines. Nothing is written for text of a size or scale the layer does
// not draw.
//
// Colour: a chain's colour is set from its node's colour id; a mark in
// another colour sets its own, and the chain's comes back with the next
// mark in it.
#pragma once

#include <optional>
#include <string>

#include "export/eps/EpsFonts.h"
#include "export/marks/DisplayList.h"
#include "export/marks/Marks.h"
#include "export/marks/MarkGeometry.h"
#include "export/eps/EpsProlog.h"

// What text needs beyond the marks.
struct EpsTextSetting {
  EpsFonts fonts;
  bool by_char = false;      // every character its own string
  double bold_shift = 0;     // points the second copy of synthetic bold moves right
  bool colour_mode = false;  // marks of their own colour as RGB, else as gray
  std::vector<std::string> missing_styles;  // "Family - Bold", each once
};

class EpsMarkWriter {
 public:
  EpsMarkWriter(std::string& out, EpsPrologFlags& flags, double unitsPerPoint, SInt32 dh, SInt32 dv)
      : m_out(out), m_flags(flags), m_units(unitsPerPoint), m_dh(dh), m_dv(dv) {}

  void Write(const Mark& mark);
  void SetText(EpsTextSetting* text) { m_text = text; }
  // The colour of the chain about to be written: its setting, and the
  // colour its marks ink with on the screen.
  void SetChainColour(const std::string& setting, const RGBColor& shown);
  // The marks of one record. A node that stands for one character
  // (mark_node_text) says it once in text copied out of the file: its first
  // glyph is shown as that character and its other glyphs as outlines; a
  // sign drawn in strokes says it in text that inks nothing, across it.
  void WriteNode(const EPSF& record);

 private:
  std::string X(double h) const;
  std::string Y(double v) const;
  std::string Len(double d) const;
  std::string Pt(double h, double v) const { return X(h) + " " + Y(v); }

  // Sets the colour (or pattern) the mark inks with; false when it inks
  // nothing on paper.
  bool Ink(const Mark& mark);
  void Colour(const RGBColor& c);
  void PatternInk(const MarkInk& ink);

  void Rectangle(const Mark& mark);
  void Rounded(const Mark& mark, double ow, double oh);
  void Arc(const Mark& mark);
  void Polygon(const Mark& mark);
  void Region(const Mark& mark);
  void Line(Point from, Point to, Point pen, bool band);
  void Pixels(const Mark& mark);
  void Text(const Mark& mark);
  // The text of a mark in the fonts that draw it, or as glyph outlines.
  void Fonts(const Mark& mark, FMFont font, SInt16 synthetic, const std::vector<double>& at, int size, long sx,
             long sy, size_t from, size_t to);
  // The text of a mark of a node that stands for one character.
  void NodeText(const Mark& mark, FMFont font, SInt16 synthetic, const std::vector<double>& at, int size, long sx,
                long sy);
  // The glyphs of the characters that begin in [from, to) as outlines.
  void Outlines(const Mark& mark, size_t from, size_t to);
  // The node's character in text that inks nothing, as tall as the record.
  void Unseen(const EPSF& record);

  // Text pieces: the font line when it changes, a run of codes, a run of
  // glyph names.
  struct FontKey {
    std::string name;
    long sx = 0, sy = 0;  // 1/64 pixel per em, as the layer renders
    bool slanted = false;
    bool operator==(const FontKey&) const = default;
  };
  void SetFont(const FontKey& key, int size);
  void Codes(const Mark& mark, size_t from, size_t to, const std::vector<double>& at, bool bold);
  // Glyphs by name: each code's standard name, or the one given.
  void Names(const Mark& mark, size_t from, size_t to, const std::vector<double>& at, bool bold,
             const std::string& name = {});

  // Path pieces: a rectangle, and a rounded rectangle (an oval when the
  // corners are its size) as a closed subpath.
  void RectPath(const MarkBox& b);
  void RoundedPath(const MarkBox& b);

  std::string& m_out;
  EpsPrologFlags& m_flags;
  double m_units;
  SInt32 m_dh, m_dv;
  std::optional<RGBColor> m_colour;  // the colour last set; none after a pattern
  struct Chain {
    std::string setting;
    RGBColor shown;
  };
  std::optional<Chain> m_chain;
  EpsTextSetting* m_text = nullptr;
  std::optional<FontKey> m_font;  // the font last set
  UInt32 m_node_character = 0;
  bool m_node_said = false;  // its first glyph is written
};
