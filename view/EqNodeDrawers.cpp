// The view's drawing operations that are still to come; each draws nothing
// until it is built. The drawers that exist live in view/draw/, one file per
// family.
#include "view/CEqView.h"

#define EQ_NOT_DRAWN_YET(name) \
  void CEqView::eq_draw_variable_##name(CEq*) {}
#define EQ_VARIABLE_OPERATIONS_TO_COME(X)                                                                       \
      X(rup_arrow) X(rdown_arrow) X(lup_arrow) X(ldown_arrow) X(lrup_arrow) X(lrdown_arrow)                     \
      X(under_bracketline) X(over_bracketline) X(center_bracketline) X(center_bracketline_center)
EQ_VARIABLE_OPERATIONS_TO_COME(EQ_NOT_DRAWN_YET)
#undef EQ_VARIABLE_OPERATIONS_TO_COME
#undef EQ_NOT_DRAWN_YET
