// The view's drawing operations that are still to come; each draws nothing
// until it is built. The drawers that exist live in view/draw/, one file per
// family.
#include "view/CEqView.h"

void CEqView::eq_draw_block() {}
void CEqView::eq_draw_caret(HRect&, HRect&, long) {}
PicHandle CEqView::eq_make_picture() { return nullptr; }

#define EQ_NOT_DRAWN_YET(name) \
  void CEqView::eq_draw_variable_##name(CEq*) {}
EQ_DRAW_VARIABLE_OPERATIONS(EQ_NOT_DRAWN_YET)
#undef EQ_NOT_DRAWN_YET

void CEqView::eq_draw_variable_frame_background(CEq*, CEq*) {}
