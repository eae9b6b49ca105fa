// What drawing an equation as a picture changes on its documents, kept and
// put back: pictures and exports draw the screen's pass at a rate of their
// own with the display switches off, and leave the documents as they were,
// also when an exception ends the drawing.
#pragma once

#include "editor/core/CEqEdit.h"
#include "editor/core/EqDisplaySwitches.h"
#include "view/ViewState.h"

namespace eqview {

// Shared with the editor's own pictures (its macro items).
using ::StDisplaySwitches;

// Keeps the editor's view rate and work rectangle; at the end both
// equations are laid out again at that rate (the view's after it has its
// own root back).
class StViewRates {
 public:
  StViewRates(CEqn& view, CEqEdit& edit) : mView(view), mEdit(edit), mRate(edit.m_view_rate), mWork(edit.m_rect1) {}
  ~StViewRates() {
    mEdit.m_rect1 = mWork;
    try {
      mEdit.eq_set_view_rate(mRate);
      if (&mView != &mEdit) mView.eq_set_view_rate(mRate);
    } catch (...) {
      // Laid out again at the next change; the trees are whole.
    }
  }
  StViewRates(const StViewRates&) = delete;
  StViewRates& operator=(const StViewRates&) = delete;

 private:
  CEqn& mView;
  CEqEdit& mEdit;
  SInt16 mRate;
  HRect mWork;
};

// The view's equation draws the editor's tree: it holds the editor's root
// while it lives, and gets its own back when it goes.
class StLentRoot {
 public:
  StLentRoot(CEqn& view, CEqn& edit) : mView(view), mOwn(view.m_root) { view.m_root = edit.m_root; }
  ~StLentRoot() { mView.m_root = mOwn; }
  StLentRoot(const StLentRoot&) = delete;
  StLentRoot& operator=(const StLentRoot&) = delete;

 private:
  CEqn& mView;
  CEq* mOwn;
};

// Everything a picture changes on the editor it pictures and on the view's
// equation: the glyph switches, the display switches (all off), the view
// rates and the editor's work rectangle, and the root the view's equation
// lends. All of it goes back when the picture is done, also when an
// exception ends it, so that the view's equation never keeps a root that is
// not its own (the editor of a selection is destroyed right after).
class StPictureSetting {
 public:
  StPictureSetting(CEqn& view, CEqEdit& edit, SInt16 rate)
      : mGlyphs(edit.m_outline_preferred != 0, edit.m_preserve_glyph != 0), mRates(view, edit), mEditSwitches(edit),
        mViewSwitches(view), mRoot(view, edit) {
    mEditSwitches.all_off();
    mViewSwitches.all_off();
    edit.eq_set_view_rate(rate);
    if (&view != &edit) view.eq_set_view_rate(rate);
  }

 private:
  // In the order of setting up; they go back in the reverse order.
  StGlyphSwitches mGlyphs;
  StViewRates mRates;
  StDisplaySwitches mEditSwitches, mViewSwitches;
  StLentRoot mRoot;
};

}  // namespace eqview
