// Marks as PostScript, in the EPS body's coordinates (points, y down): the
// port's coordinates moved to the layout's by (dh, dv) and divided by the
// layout units per point.
//
// Each mark covers what it covers on the screen by the drawing library's
// exact rules: a rectangle painted, filled or erased is that rectangle; a
// pen line is the area its pen rectangle sweeps (the pen hangs right of and
// below the path); a framed shape is the band between the shape and the
// shape inset by the pen; ovals, rounded rectangles and arcs are filled
// elliptic paths; polygons and regions are filled paths. Ink in a pattern
// other than solid is painted in that 8 x 8 pattern, one cell a port pixel.
// Erasing paints the background colour. Inverting has no counterpart on
// paper and writes nothing. Text is not written here.
#pragma once

#include <optional>
#include <string>

#include "export/EpsMarks.h"
#include "export/EpsProlog.h"

class EpsMarkWriter {
 public:
  EpsMarkWriter(std::string& out, EpsPrologFlags& flags, double unitsPerPoint, SInt32 dh, SInt32 dv)
      : m_out(out), m_flags(flags), m_units(unitsPerPoint), m_dh(dh), m_dv(dv) {}

  void Write(const EpsMark& mark);

 private:
  struct Box {  // a shape in port coordinates, with the oval size of its corners
    double left, top, right, bottom, ow = 0, oh = 0;
  };

  std::string X(double h) const;
  std::string Y(double v) const;
  std::string Len(double d) const;
  std::string Pt(double h, double v) const { return X(h) + " " + Y(v); }

  // Sets the colour (or pattern) the mark inks with; false when it inks
  // nothing on paper.
  bool Ink(const EpsMark& mark);
  void Colour(const RGBColor& c);
  void PatternInk(const EpsMark& mark, const RGBColor& on, const RGBColor& off, bool offPainted);

  void Rectangle(const EpsMark& mark);
  void Rounded(const EpsMark& mark, double ow, double oh);
  void Arc(const EpsMark& mark);
  void Polygon(const EpsMark& mark);
  void Region(const EpsMark& mark);
  void Line(Point from, Point to, Point pen);
  void Pixels(const EpsMark& mark);

  // Path pieces: a rectangle, and a rounded rectangle (an oval when the
  // corners are its size) as a closed subpath.
  void RectPath(const Box& b);
  void RoundedPath(const Box& b);

  std::string& m_out;
  EpsPrologFlags& m_flags;
  double m_units;
  SInt32 m_dh, m_dv;
  std::optional<RGBColor> m_colour;  // the colour last set; none after a pattern
};
