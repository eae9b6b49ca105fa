/*
 * Resolves a node's bold face, paints the grey backdrop behind bold symbols when the document asks
 * for it, and measures single glyphs by font, face and size.
 */
#include "view/draw/DrawKit.h"

#include <cmath>

#include "platform/memory/MacMemory.h"
#include "platform/picture/Pictures.h"
#include "view/ViewGeometry.h"

namespace eqdraw {

Pattern fill_pattern() {
  Pattern p;
  // Black goes in first, so p holds a defined pattern before the list lookup.
  GetQDGlobalsBlack(&p);
  GetIndPattern(&p, 0, 1);
  return p;
}

SInt16 stretchy_face(const CEqn& doc, CEq* node) {
  node->m_flags &= ~kFaceInName;
  return doc.eq_get_font_face(node);
}

void paint_bold_highlight(const HRect& bounds, SInt16 penMode) {
  const Rect r = eqview::qd_rect(bounds.left - 1, bounds.top - 1, bounds.right + 1, bounds.bottom + 1);
  const Pattern pattern = fill_pattern();
  RGBColor fore;
  GetForeColor(&fore);
  RGBForeColor(&kBoldHighlightGrey);
  PenMode(penMode);
  FillRoundRect(&r, 5, 5, &pattern);
  RGBForeColor(&fore);
}

void bold_highlight_if_wanted(const CEqn& doc, CEq* node) {
  // The face is asked for first, so the node's face-in-name flag is cleared even when the
  // document's switch is off.
  if ((stretchy_face(doc, node) & bold) != 0 && doc.m_show_bold_large_symbol != 0)
    paint_bold_highlight(node->m_bounds, patXor);
}

HCharInfo measured_glyph(const HString& font, SInt16 face, float size, UInt16 code) {
  HCharInfo g;
  g.m_name = font;
  g.m_face = face;
  if (size > 0) g.m_size = size;
  g.m_code = code;
  g.get_char_info();
  return g;
}

}  // namespace eqdraw
