// The drawing interface between an equation and whatever shows it.
//
// The document keeps a pointer to one (CEqn::m_draw; null for a working
// copy, which draws nothing), and the editor reaches its view only through
// it: the caret, the selection highlight, scrolling and pictures. The model
// and the layout never draw. The drawers that implement it live in view/
// and draw into any port, a window's or not.
//
// Coordinates: a node's bounds are relative to its parent's bounds; while a
// node is drawn the pass makes them absolute (surface coordinates), and
// takes them back afterwards. frame2 and the drawn nudge record where and
// how a node was last drawn, bit 0x800 that it is drawn and unchanged.
#pragma once

#include "foundation/HFontInfo.h"
#include "foundation/HUnit.h"
#include "platform/draw/Quickdraw.h"
#include "platform/picture/Pictures.h"

class CEq;

// The node operations, in the interface's order.
#define EQ_DRAW_NODE_OPERATIONS(X)                                                                               \
  X(english) X(twobyte) X(symbol) X(box) X(multibox) X(large_symbol) X(oval) X(int) X(accent) X(align) X(tab) \
      X(mathstruct) X(mathstruct_h) X(vphantom) X(hphantom) X(space) X(wide_symbol)

// The stretchy operations (eq_draw_variable_<name>), in the interface's order.
#define EQ_DRAW_VARIABLE_OPERATIONS(X)                                                                         \
  X(sqrt) X(integral) X(ointegral) X(lparen) X(rparen) X(lbracket) X(rbracket) X(lbrace) X(rbrace) X(langle)    \
      X(rangle) X(lfloor) X(rfloor) X(lceil) X(rceil) X(overbrace) X(underbrace) X(overbracket) X(underbracket) \
      X(overparen) X(underparen) X(leftarrow) X(rightarrow) X(leftrightarrow) X(uparrow) X(downarrow)          \
      X(updownarrow) X(slash) X(line) X(vertical_double_line) X(vertical_triple_line)                           \
      X(horizontal_double_line) X(division) X(lbbracket) X(rbbracket) X(rdivision) X(backslash) X(cross)        \
      X(frame) X(lopenbracket) X(ropenbracket) X(overtilde) X(overhat) X(oint_arrowR) X(oint_arrowL)           \
      X(left_harpoon_up) X(left_harpoon_down) X(right_harpoon_up) X(right_harpoon_down)                         \
      X(sright_lleft_arrows) X(lright_sleft_arrows) X(lright_lleft_arrows) X(sright_lleft_harpoons)             \
      X(lright_sleft_harpoons) X(lright_lleft_harpoons) X(angle_division) X(horizontal_triple_line) X(rsqrt)   \
      X(ulcorner) X(urcorner) X(llcorner) X(lrcorner) X(ullcorner) X(ulrcorner) X(rect) X(oval)                 \
      X(underbbracket) X(overbbracket) X(underopenbracket) X(overopenbracket) X(underangle) X(overangle)        \
      X(undertriangle) X(overtriangle) X(underarc) X(overarc) X(dotted_line) X(squaredotted_line)              \
      X(rup_arrow) X(rdown_arrow) X(lup_arrow) X(ldown_arrow) X(lrup_arrow) X(lrdown_arrow)                     \
      X(under_bracketline) X(over_bracketline) X(center_bracketline) X(center_bracketline_center) X(waveline)  \
      X(diamondline) X(unknown)

class CEqDraw {
 public:
  CEqDraw() = default;
  // The document a drawer draws belongs to its owner, never to the drawer.
  virtual ~CEqDraw() = default;
  CEqDraw(const CEqDraw&) = delete;
  CEqDraw& operator=(const CEqDraw&) = delete;

  // ---- Work area and buffers ----
  virtual bool eq_set_work_rect(unsigned width, unsigned height) = 0;
  virtual long eq_need_memory_offscreen_bitmap(Rect rect) = 0;
  virtual bool eq_make_offscreen_bitmap() = 0;
  // ---- Erasing ----
  virtual void eq_erase_rect(CEq* root, HRect position, HRect drawnPosition) = 0;
  virtual void eq_get_live_rgn(CEq* node, HRect position, HRect drawnPosition, RgnHandle region) = 0;
  // ---- Caret and selection ----
  virtual void eq_draw_block() = 0;
  virtual void eq_draw_caret(HRect& boxBounds, HRect& boxFrame, long caretOffset) = 0;
  // Inverts a region of the surface (takes an old highlight away).
  virtual void InvertRgn(RgnHandle region) = 0;
  // Forgets the region of the selection last shown, which a click tests to
  // start a drag: the selection it showed is gone. Nothing without a view.
  virtual void ForgetSelectionRegion() {}
  // ---- Scrolling ----
  virtual void eq_adjust_scroll() = 0;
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
  // ---- Picture ----
  virtual PicHandle eq_make_picture() = 0;
  // ---- The document's window ----
  // The document was edited: its window is marked modified. A drawer with no
  // window has nothing to mark.
  virtual void eq_document_changed() {}
  // ---- The drawing pass ----
  virtual void eq_draw_equation(unsigned char active) = 0;
  virtual void __eq_draw_all(CEq* node, HRect position, const HRect& clip) = 0;
  virtual CEq* __eq_draw_normal(CEq* node, HRect position, HRect drawnPosition, const HRect& clip) = 0;
  virtual void __eq_draw_nudge(HRect position, HRect drawnPosition) = 0;
  // ---- Glyph primitives ----
  virtual void eq_draw_char(HFontInfo& font, long h, long v, short length, char* text) = 0;
  virtual void eq_draw_std_char(HRect rect, short family, short face, short size, char code) = 0;
  virtual void eq_draw_vertical_overlap2(CEq*, int, int, int) = 0;
  virtual void eq_draw_vertical_overlap3(CEq*, int, int, int, int) = 0;
  virtual void eq_draw_horizental_overlap2(CEq*, int, int, int) = 0;
  virtual void eq_draw_horizental_overlap3(CEq*, int, int, int, int) = 0;
  // ---- One operation per node type and per stretchy kind ----
#define EQ_DECLARE_NODE_OPERATION(name) virtual void eq_draw_##name(CEq* node) = 0;
  EQ_DRAW_NODE_OPERATIONS(EQ_DECLARE_NODE_OPERATION)
#undef EQ_DECLARE_NODE_OPERATION
#define EQ_DECLARE_VARIABLE_OPERATION(name) virtual void eq_draw_variable_##name(CEq* node) = 0;
  EQ_DRAW_VARIABLE_OPERATIONS(EQ_DECLARE_VARIABLE_OPERATION)
#undef EQ_DECLARE_VARIABLE_OPERATION
};
