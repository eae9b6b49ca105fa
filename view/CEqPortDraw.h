// The port drawer: draws one equation into a port, and is the drawing
// interface the editor calls (model/CEqDraw.h); the buffers, the drawing
// pass, pictures and the drawers of every node and stretchy shape are its
// own. Without a pane it draws into the port that is current when it
// is called: an off-screen world, a picture being recorded, a printer's; a
// document needs no window to be drawn or pictured. Attached to the pane of
// a document window (CEqView), it focuses the pane first, scrolls with it,
// and draws through two off-screen buffers (the drawing buffer and the
// previous image, from which unchanged nodes are copied).
//
// The drawing pass is in EqDrawPass.cpp, caret and selection in
// EqCaretAndSelection.cpp, pictures in EqPicture.cpp; the node and stretchy
// drawers and the overlays live in view/draw/, one file per family, and the
// stretchy drawer of each kind in view/draw/StretchyTable.cpp. The
// document is not the drawer's: its owner deletes it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "editor/core/CEqEdit.h"
#include "foundation/HFontInfo.h"
#include "model/CEqDraw.h"
#include "platform/picture/Pictures.h"
#include "view/BeyondInk.h"

class CEqView;
class HOffScreen;
namespace eqview {
struct PicturePixels;
struct PictureBands;
using TakeBand = std::function<bool(GWorldPtr world, const Rect& rows)>;  // see EqPicture.h
}

// Told which node the drawing operations that follow belong to. The complete
// pass names each node before it draws anything of it (its bounds are then
// absolute, in the port's coordinates) and ends it when it is done; what is
// drawn between a node's begin and end and not inside a nested one is that
// node's. Pictures, the screen and exports draw through the same pass, so a
// watcher sees exactly the operations the screen is made of.
class CEqNodeWatcher {
 public:
  virtual ~CEqNodeWatcher() = default;
  virtual void eq_node_begins(CEq* node) = 0;
  virtual void eq_node_ends(CEq* node) = 0;
};

// The node operations, one per drawable node type.
#define EQ_DRAW_NODE_OPERATIONS(X)                                                                               \
  X(english) X(twobyte) X(symbol) X(box) X(multibox) X(large_symbol) X(oval) X(int) X(accent) X(align) X(tab) \
      X(mathstruct) X(mathstruct_h) X(vphantom) X(hphantom) X(space) X(wide_symbol)

// The stretchy operations (eq_draw_variable_<name>), one per shape.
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

class CEqPortDraw : public CEqDraw {
 public:
  // Pattern resources of the pass: nudged parts before their move and the
  // outline of an inactive view's selection; nudged parts after the move.
  static constexpr SInt16 kPatternBefore = 20001;
  static constexpr SInt16 kPatternAfter = 20000;

  using VariableAction = void (CEqPortDraw::*)(CEq* node);
  // The drawer of each stretchy kind (EQVARIABLE), from the table keyed by
  // kind in view/draw/StretchyTable.cpp; kinds past it draw nothing.
  static const std::array<VariableAction, kVariableKindCount> eq_draw_variable_action;

  // A drawer of an editor's equation; null draws nothing until one is set.
  explicit CEqPortDraw(CEqEdit* doc = nullptr) : m_eqn(doc) {}
  ~CEqPortDraw() override;

  // The pane whose port the drawer draws into; null for the current port.
  void AttachPane(CEqView* pane) { m_pane = pane; }
  // The watcher of the complete pass; null for none.
  void WatchNodes(CEqNodeWatcher* watcher) { m_node_watcher = watcher; }
  // The colour control marks (spaces, struts, alignment marks) are drawn in
  // instead of the screen's grey: the palettes' art, black on white, shows
  // them black.
  void SetControlMarkColour(const RGBColor& colour) { m_control_mark_colour = colour; }
  const std::optional<RGBColor>& ControlMarkColour() const { return m_control_mark_colour; }
  HOffScreen* DrawingBuffer() const { return m_offscreen; }
  HOffScreen* PreviousImage() const { return m_prev_offscreen; }

  // ---- Concrete routines ----
  // Draws a node without children by its type.
  void eq_draw_object(CEq* node);
  // The document's background colour, then the incremental pass from the
  // root and the nudged nodes (into the off-screen buffer).
  void eq_draw(HRect position, HRect drawnPosition);
  // The document's background colour, then the complete pass from the root
  // (straight into the port, and into pictures).
  void eq_draw_all(HRect position);
  // Marks a drawn node drawn and unchanged, except the kinds that are drawn
  // on every pass (stretchy symbols, control marks, integrals of templates
  // 31 and 32).
  void eq_draw_set_flag(CEq* node);
  // Records where the node (and its accents) were drawn: frame2 := bounds,
  // drawn nudge := nudge.
  void eq_draw_set_frame2(CEq* node);
  // Makes the document's background colour (grey under its grey switch) the
  // port's; unchanged when it has none or the id is unknown.
  void eq_apply_background_color();

  // ---- Work area and buffers ----
  bool eq_set_work_rect(unsigned width, unsigned height);
  long eq_need_memory_offscreen_bitmap(Rect rect);
  bool eq_make_offscreen_bitmap();
  // ---- The pane's window: marked modified when the document is edited ----
  void eq_document_changed() override;
  // ---- Scrolling: the pane's ----
  void eq_adjust_scroll();
  void eq_offset_scroll(long dx, long dy) override;
  HPoint eq_get_scroll_origin() const override { return {m_scroll_x, m_scroll_y}; }
  bool eq_get_view_mouse(Point& where) override;

  // ---- The drawing pass (EqDrawPass.cpp) ----
  void eq_draw_equation(unsigned char active) override;
  // The nodes the incremental pass and its erase have looked at so far (on
  // this thread).
  static long nodes_walked();
  void __eq_draw_all(CEq* node, HRect position, const HRect& clip) override;

  // ---- Caret and selection (EqCaretAndSelection.cpp) ----
  // Inverts the caret (and, with the show-cursor option, a line under its
  // box); a second call with the same arguments takes it away.
  void eq_draw_caret(HRect& boxBounds, HRect& boxFrame, long caretOffset) override;
  // Makes the selection region and the editor's highlight match the
  // editor's selection, inverting only what changed.
  void eq_draw_block() override;
  // The region of the last selection shown, in global coordinates; null
  // before the first one.
  RgnHandle SelectionRegion() const { return m_select_rgn; }
  // Disposes of that region: a click has placed a new caret, or the
  // selection was deleted.
  void ForgetSelectionRegion() override {
    if (m_select_rgn != nullptr) DisposeRgn(m_select_rgn);
    m_select_rgn = nullptr;
  }
  // Inverts a region of the port (the pane's, focused).
  void InvertRgn(RgnHandle region) override;
  // Frames region with a pen pattern and mode; the caller saves the pen.
  void FrameRgn(RgnHandle region, Pattern** pattern, short mode);

  // ---- Pictures (EqPicture.cpp) ----
  // The picture of the drawer's own equation, with its three comments; null
  // on failure. The caller owns it.
  PicHandle eq_make_picture();
  // The picture of a selection: null without one or on failure; locked.
  PicHandle eq_make_picture(CEqEdit* edit);
  // The picture of edit's whole equation at the copy rate and resolution;
  // the equation comment carries text, or edit's own KVF text without one.
  PicHandle eq_make_pictureForCAndP(CEqEdit* edit, HString* text);
  // The same three with the note alert of string list 201 on failure (none
  // for an empty selection); a rate other than 0 stays the document's.
  PicHandle eq_can_make_part_picture(CEqEdit* edit, unsigned short alertIndex);
  PicHandle eq_can_make_picture(unsigned short alertIndex, unsigned short viewRate);
  PicHandle eq_can_make_picture(CEqEdit* edit, unsigned short alertIndex, HString* text);
  // The pixels the drawer's bitmap picture ("Use Bitmap PICT") shows, drawn
  // once and not recorded, for an image made from them alone; with the
  // same note alert where eq_can_make_picture would give it, and a null
  // world, on failure.
  eqview::PicturePixels eq_can_make_picture_pixels(unsigned short alertIndex);
  // Those pixels drawn a band of `bandRows` rows at a time, each band handed
  // to `take` (see eqview::PictureBands), the bands' area and frame in
  // `bands`. False, with the note alert where eq_can_make_picture_pixels
  // gives it, when there are no pixels, or when `take` stopped.
  bool eq_draw_picture_bands(unsigned short alertIndex, int bandRows, const eqview::TakeBand& take,
                             eqview::PictureBands* bands);

  // ---- Drawers (view/draw/) ----
  void eq_draw_char(HFontInfo& font, long h, long v, short length, char* text);
  void eq_draw_std_char(HRect rect, short family, short face, short size, char code);
  void eq_draw_vertical_overlap2(CEq*, int, int, int);
  void eq_draw_vertical_overlap3(CEq*, int, int, int, int);
  void eq_draw_horizental_overlap2(CEq*, int, int, int);
  void eq_draw_horizental_overlap3(CEq*, int, int, int, int);
  // One drawer per node type and per stretchy shape, each drawing its node
  // at the node's absolute bounds in the node's colour (virtual: a test's
  // probe stands in for them to see what the pass asks for).
#define EQ_DECLARE_NODE_OPERATION(name) virtual void eq_draw_##name(CEq* node);
  EQ_DRAW_NODE_OPERATIONS(EQ_DECLARE_NODE_OPERATION)
#undef EQ_DECLARE_NODE_OPERATION
#define EQ_DECLARE_VARIABLE_OPERATION(name) virtual void eq_draw_variable_##name(CEq* node);
  EQ_DRAW_VARIABLE_OPERATIONS(EQ_DECLARE_VARIABLE_OPERATION)
#undef EQ_DECLARE_VARIABLE_OPERATION
  // The background of a box with children, and the fill of a framed box.
  virtual void eq_draw_box_background(CEq* box);
  void eq_draw_variable_frame_background(CEq* frameBox, CEq* frameSymbol);
  // The layout overlays of one node (bounds in surface coordinates).
  virtual void __draw_bound__(CEqn* eqn, Rect bounds, Rect frame, SInt32 baseline, CEq* node);

  CEqEdit* m_eqn = nullptr;
  SInt32 m_scroll_x = 0;  // the pane's frame location minus its image location
  SInt32 m_scroll_y = 0;
  SInt32 m_drawn_scroll_x = 0;  // the scroll offset at the end of the last drawing
  SInt32 m_drawn_scroll_y = 0;

 private:
  // The two buffers, kept when both exist; false when one is missing.
  bool ResizeBuffers();
  bool MakeBuffers();
  void DeleteBuffers();

  // Drawing-pass steps (EqDrawPass.cpp): the erase of what changed and the
  // parts that stay, the incremental pass (it returns the next sibling,
  // read before the node is drawn) and the nudged nodes after it.
  void eq_erase_rect(CEq* root, HRect position, HRect drawnPosition);
  void eq_get_live_rgn(CEq* node, HRect position, HRect drawnPosition, RgnHandle region);
  CEq* __eq_draw_normal(CEq* node, HRect position, HRect drawnPosition, const HRect& clip);
  void __eq_draw_nudge(HRect position, HRect drawnPosition);
  bool draws_directly() const;
  template <class Kept, class Redrawn>
  void walk_drawn_state(CEq* node, HRect position, HRect drawnPosition, Kept& kept, Redrawn& redrawn);
  void draw_offscreen(HRect position, HRect drawnPosition, CGrafPtr target);
  void erase_changed(CEq* root, HRect position, HRect drawnPosition, RgnHandle within, RgnHandle erased);
  RGBColor erase_colour();
  bool window_changes_since_last_pass(CGrafPtr target, RgnHandle drawnSince) const;
  void forget_buffer_paint();
  void show_selection(unsigned char active);
  bool any_overlay_on(bool withMasterLines) const;
  void draw_overlay(CEq* node, const HRect& clip);
  void draw_nudged_accents(CEq* run, const HRect& clip);
  bool paints_over_neighbour(const CEq& node) const;
  void set_drawn_flag(CEq* node, bool overlaps);
  CEq* first_child_in_sight(CEq& node, const HRect& placed, const HRect& clip) const;
  bool keeps_its_pixels(const CEq& node, const HRect& b, const HRect& f) const;
  bool can_copy(CEq* node, const HRect& b, const HRect& f) const;
  void copy_from_previous(CEq* node, const HRect& b, const HRect& f);
  void frame_nudged(CEq* node, const HRect& parent, const HRect& clip, SInt16 patternID);
  void record_nudged_parents_drawn();
  HRect nudged_parent_drawn(CEq* node) const;

  // What each node and the nodes inside it paint beyond their ink (see
  // EqDrawPass.cpp), relative to the node, known while a pass runs and kept
  // for the nodes that stay drawn: asking it afresh of every node drawn and
  // of its neighbours would walk each subtree once per level above it, and
  // of every node that stays, once a pass.
  class StDrawPass;
  eqview::BeyondInk* known_beyond_ink() const { return m_open_passes > 0 ? &m_beyond_ink : nullptr; }

  CEqView* m_pane = nullptr;
  CEqNodeWatcher* m_node_watcher = nullptr;
  std::optional<RGBColor> m_control_mark_colour;
  HOffScreen* m_offscreen = nullptr;       // the drawing buffer
  HOffScreen* m_prev_offscreen = nullptr;  // the previous finished image
  RgnHandle m_select_rgn = nullptr;
  // Where the drawing buffer may hold paint, anything but the background it
  // was erased to: an incremental pass erases only there, and passes on to
  // the previous image only what it erased and drew. Null when not known
  // (new or resized buffers, another background): then it is everywhere.
  RgnHandle m_buffer_paint = nullptr;
  RGBColor m_buffer_background{};
  // The port the last pass copied its image to, its bounds then, and the
  // number of the reset of its changes that followed.
  CGrafPtr m_window_port = nullptr;
  Rect m_window_bounds{};
  UInt32 m_window_changes = 0;
  // Where the parent of each nudged node was last drawn, taken before an
  // incremental pass records the places it draws at.
  std::vector<std::pair<const CEq*, HRect>> m_nudged_parents_drawn;
  // Set while a pass draws inside a node whose paint meets a neighbour's:
  // the old image under it may hold that neighbour's paint, so nothing
  // inside is copied from it, now or on the next pass.
  bool m_inside_overlap = false;
  mutable eqview::BeyondInk m_beyond_ink;
  int m_open_passes = 0;
  // The parts that keep their pixels, as the erase's last walk found them
  // (kept from pass to pass for its room).
  std::vector<std::pair<CEq*, HRect>> m_kept_parts;
};

// A colour as the document shows it: grey under its grey switch.
RGBColor eq_display_color(const CEqn& eqn, const RGBColor& colour);

// The drawing state one node drawer brackets its drawing with: it keeps the
// pen and colours, applies a colour of the document's colour table, and puts
// everything back at finish, or when it goes without finish (an exception
// left the drawer).
class CDrawingEnv {
 public:
  explicit CDrawingEnv(CEqPortDraw* draw);
  ~CDrawingEnv();
  CDrawingEnv(const CDrawingEnv&) = delete;
  CDrawingEnv& operator=(const CDrawingEnv&) = delete;

  // Makes the colour of that id the foreground (grey under the document's
  // grey switch); false, nothing applied, when there is no such colour or
  // its weight is 0.
  bool prepare(unsigned int colourId);
  // Whether prepare applies the colour of that id in eqn.
  static bool applies(const CEqn& eqn, unsigned int colourId);
  void finish();

 private:
  CEqPortDraw* m_draw;
  PenState m_pen;
  RGBColor m_fore;
  RGBColor m_back;
  bool m_finished = false;
};
