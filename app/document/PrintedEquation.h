// An equation as a printed page shows it: the marks of the exports'
// picture (the screen's own drawing, caught node by node) drawn again with
// Cairo as vector shapes and glyph outlines, at the equation's size in
// points (1 pt = 1/72 in), the picture's top left corner, margins included,
// at (0, 0). Printed at any resolution it stays sharp, and it has the size
// and the ink of the PDF export at 100 %.
#pragma once

#include <cairo.h>

#include <memory>

class CEqEdit;

struct PrintedEquation {
  struct Release {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  };
  std::unique_ptr<cairo_surface_t, Release> drawing;  // a recording surface, in points
  double width = 0, height = 0;                        // the picture's, points

  explicit operator bool() const { return drawing != nullptr; }
  // Paints the drawing with its top left corner at the origin of cr's
  // user space, whose unit is taken to be one point.
  void Paint(cairo_t* cr) const;
};

// The document's equation drawn once; empty without an equation or when
// Cairo fails. The document's rate, layout and display switches come back.
PrintedEquation RecordPrintedEquation(CEqEdit& document);
