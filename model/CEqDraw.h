// The drawing interface between an equation and whatever shows it.
//
// The document keeps a pointer to one (CEqn::m_draw; null for a working
// copy, which draws nothing), and the editor reaches its view only through
// it: the caret, the selection highlight, scrolling during a drag, redrawing
// and the picture of one node. The model and the layout never draw. The
// drawer that implements it lives in view/ (CEqPortDraw) and draws into any
// port, a window's or not; everything else it does is its own.
//
// Coordinates: a node's bounds are relative to its parent's bounds; while a
// node is drawn the drawer makes them absolute (surface coordinates), and
// takes them back afterwards. frame2 and the drawn nudge record where and
// how a node was last drawn, bit 0x800 that it is drawn and unchanged.
#pragma once

#include "foundation/HUnit.h"
#include "platform/draw/Quickdraw.h"

class CEq;

class CEqDraw {
 public:
  CEqDraw() = default;
  // The document a drawer draws belongs to its owner, never to the drawer.
  virtual ~CEqDraw() = default;
  CEqDraw(const CEqDraw&) = delete;
  CEqDraw& operator=(const CEqDraw&) = delete;

  // ---- Caret and selection ----
  // Makes the selection highlight match the editor's selection.
  virtual void eq_draw_block() = 0;
  // Inverts the caret of the box at boxBounds (frame boxFrame), caretOffset
  // pixels right of its left edge; a second call takes it away.
  virtual void eq_draw_caret(HRect& boxBounds, HRect& boxFrame, long caretOffset) = 0;
  // Inverts a region of the surface (takes an old highlight away).
  virtual void InvertRgn(RgnHandle region) = 0;
  // Forgets the region of the selection last shown, which a click tests to
  // start a drag: the selection it showed is gone. Nothing without a view.
  virtual void ForgetSelectionRegion() {}
  // ---- Scrolling ----
  // Scrolls by a delta, clamped to the equation's extent.
  virtual void eq_offset_scroll(long dx, long dy) = 0;
  // How far the image is scrolled: the equation point at the view's
  // top-left corner. A drawer with no window does not scroll.
  virtual HPoint eq_get_scroll_origin() const { return {}; }
  // Where the pointer is, relative to the view's top-left corner; false
  // when there is no view to be relative to.
  virtual bool eq_get_view_mouse(Point& where) {
    where = Point();
    return false;
  }
  // ---- The document's window ----
  // The document was edited: its window is marked modified. A drawer with no
  // window has nothing to mark.
  virtual void eq_document_changed() {}
  // ---- Drawing ----
  // Draws the whole equation, then the selection (inverted when active,
  // outlined otherwise).
  virtual void eq_draw_equation(unsigned char active) = 0;
  // Draws node and everything inside it, at position (the node's absolute
  // bounds), into the current port, clipped to clip.
  virtual void __eq_draw_all(CEq* node, HRect position, const HRect& clip) = 0;
};
