// The operations of the view that draw marks: node and stretchy drawers,
// glyph primitives, box backgrounds and layout overlays. The drawing pass
// dispatches to them; until each is built it draws nothing, and this file is
// the one list of what is still to come.
#include "view/CEqView.h"

void CEqView::eq_draw_char(HFontInfo&, long, long, short, char*) {}
void CEqView::eq_draw_std_char(HRect, short, short, short, char) {}
void CEqView::eq_draw_vertical_overlap2(CEq*, int, int, int) {}
void CEqView::eq_draw_vertical_overlap3(CEq*, int, int, int, int) {}
void CEqView::eq_draw_horizental_overlap2(CEq*, int, int, int) {}
void CEqView::eq_draw_horizental_overlap3(CEq*, int, int, int, int) {}

#define EQ_NOT_DRAWN_YET(name) \
  void CEqView::eq_draw_##name(CEq*) {}
EQ_DRAW_NODE_OPERATIONS(EQ_NOT_DRAWN_YET)
#undef EQ_NOT_DRAWN_YET
#define EQ_NOT_DRAWN_YET(name) \
  void CEqView::eq_draw_variable_##name(CEq*) {}
EQ_DRAW_VARIABLE_OPERATIONS(EQ_NOT_DRAWN_YET)
#undef EQ_NOT_DRAWN_YET

void CEqView::eq_draw_box_background(CEq*) {}
void CEqView::eq_draw_variable_frame_background(CEq*, CEq*) {}
void CEqView::__draw_bound__(CEqn*, Rect, Rect, SInt32, CEq*) {}
