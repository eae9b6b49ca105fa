// What the node and stretchy drawers share: the fill pattern, the bold
// highlight, the pen ratio announced to pictures, the port font kept across a
// drawer, glyphs measured as they are drawn, and counts bounded before a loop
// draws them.
#pragma once

#include <algorithm>
#include <optional>

#include "foundation/HFontInfo.h"
#include "editor/clipboard/EqPictureComments.h"  // SetPenRatio: the true width of a stroke thinner than a pixel
#include "model/CEqn.h"
#include "platform/draw/Quickdraw.h"

namespace eqdraw {

inline constexpr RGBColor kBoldHighlightGrey{0xAA00, 0xAA00, 0xAA00};
inline constexpr RGBColor kControlGrey{0x9D00, 0x9D00, 0x9D00};
// What a drawer shows for a number it has no drawing for.
inline constexpr RGBColor kPlaceholderRed{0xFFFF, 0x0000, 0x0000};
inline constexpr UInt32 kFaceInName = EQFLAG_FACE_SUPPRESSED;

// Whether the node is of a kind drawn as a control mark (alignment marks,
// struts, phantoms, spaces and fills), shown or not.
bool is_control_mark(const CEq& node);

// What a control mark paints, relative to its bounds' top-left: its strokes
// stand on the frame's edges and past them. Nothing when the document hides
// control marks or the node is not one.
std::optional<HRect> control_mark_reach(const CEqn& doc, const CEq& node);

// What an empty box paints, relative to its bounds' top-left: its fill
// covers the bounds; its outline, when shown, runs along them with the pen
// hanging right of and below each edge, a pixel past the right and bottom.
HRect empty_box_reach(const CEqn& doc, const CEq& box);

// The first pattern of the system pattern list, which fills use.
Pattern fill_pattern();

// The node's face for drawing: its bold bit counts even when the face was
// folded into the font name (the flag saying so is cleared first).
SInt16 stretchy_face(const CEqn& doc, CEq* node);

// The grey rounded backdrop one pixel larger than bounds, painted behind a
// bold symbol; the pen is left in `penMode` for what the drawer strokes next
// (the drawing environment restores it). The fore colour is kept.
void paint_bold_highlight(const HRect& bounds, SInt16 penMode);
// The stretchy drawers' backdrop: bold face and the document's switch.
void bold_highlight_if_wanted(const CEqn& doc, CEq* node);

// Keeps the port's font (family, face, size) across a drawer.
class StPortFont {
 public:
  StPortFont() { m_saved.get_current_style(); }
  ~StPortFont() { m_saved.set_font(); }
  StPortFont(const StPortFont&) = delete;
  StPortFont& operator=(const StPortFont&) = delete;

 private:
  HFontInfo m_saved;
};

// A glyph of code measured in a font by name, face and view size (a size
// that is not positive keeps the record's size).
HCharInfo measured_glyph(const HString& font, SInt16 face, float size, UInt16 code);

// The pen x that puts a glyph's ink box on x. The box's left edge is the
// ink's, in whole pixels toward the left; the bearing, rounded to the
// nearest pixel, could start the ink up to half a pixel before the box that
// the layout measured (a glyph's width is its ink's).
inline SInt32 ink_at(SInt32 x, const HCharInfo& g) { return x - g.m_left; }

// One point at the document's view rate, in pixels, magnified as the node's
// lengths are.
inline double view_point(const CEqn& doc, const CEq* node) {
  return doc.eq_get_view_size(doc.eq_get_layout_size(node).magnify);
}

// A repeat count read from a document, bounded so that a damaged file cannot
// keep the drawing busy for hours.
inline SInt32 bounded_count(SInt32 count) { return std::clamp<SInt32>(count, 0, kMaxSignCount); }

// The symbol row of a value; null outside the table.
inline const SYMBOL_TABLE* symbol_row(SInt32 value) {
  return value >= 0 && UInt32(value) < kEqSymbolCount ? &CEqnSymbolTables::m_EqSymbolTbl[value] : nullptr;
}

}  // namespace eqdraw
