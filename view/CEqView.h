// The pane of a document window that shows one equation. It owns the
// document's editor (the equation of its drawing interface), keeps the work
// rectangle and two off-screen buffers (the drawing buffer and the previous
// image, from which unchanged nodes are copied), scrolls so that the caret
// stays in sight, and implements the drawing interface: the drawing pass
// here and in EqDrawPass.cpp, caret and selection in EqCaretAndSelection.cpp,
// pictures in EqPicture.cpp; the node and stretchy drawers and overlays live
// in view/draw/, one file per family.
//
// Scrolling moves the framework's image location only: after focusing,
// (0, 0) stays at the top-left corner of the view's frame and the view
// subtracts its scroll offset itself.
#pragma once

#include <utility>
#include <vector>

#include "editor/CEqEdit.h"
#include "foundation/HOffScreen.h"
#include "platform/framework/core/LActiveScroller.h"
#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LPeriodical.h"
#include "platform/framework/core/LView.h"
#include "view/CEqDraw.h"

class CEqView : public LView, public LCommander, public LPeriodical, public CEqDraw {
 public:
  static constexpr PaneIDT class_ID = FourCC("EQVW");
  // Pattern resources of the pass: nudged parts before their move and the
  // outline of an inactive view's selection; nudged parts after the move.
  static constexpr SInt16 kPatternBefore = 20001;
  static constexpr SInt16 kPatternAfter = 20000;

  // From the document window's layout.
  explicit CEqView(LStream* stream);
  CEqView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo);
  ~CEqView() override;

  CEqEdit* GetEditor() const { return static_cast<CEqEdit*>(m_eqn); }
  void SetScroller(LActiveScroller* scroller) { m_scroller = scroller; }
  HOffScreen* DrawingBuffer() const { return m_offscreen; }
  HOffScreen* PreviousImage() const { return m_prev_offscreen; }

  // ---- Framework ----
  bool FocusDraw(LPane* subPane = nullptr) override;
  void SuperActivate() override;
  void SuperDeactivate() override;
  void Deactivate() override;
  void SpendTime(const EventRecord& event) override;
  void SavePlace(LStream* stream) override;
  void RestorePlace(LStream* stream) override;
  void ScrollImageBy(SInt32 dx, SInt32 dy, Boolean refresh) override;
  void ResizeFrameBy(SInt16 dw, SInt16 dh, Boolean refresh) override;

  // ---- Selection highlight primitives and the modified mark ----
  // Whether a box of node's subtree has a background colour.
  static bool isBackgroundColorUsedInside(CEq* node);
  void InvertRgn(RgnHandle region);
  // Frames region with a pen pattern and mode; the caller saves the pen.
  void FrameRgn(RgnHandle region, Pattern** pattern, short mode);
  void SetDirty(unsigned char dirty);
  bool IsDirty() const { return m_dirty != 0; }

  // ---- Work area and buffers ----
  bool eq_set_work_rect(unsigned width, unsigned height) override;
  long eq_need_memory_offscreen_bitmap(Rect rect) override;
  bool eq_make_offscreen_bitmap() override;
  // ---- Scrolling ----
  void eq_adjust_scroll() override;
  void eq_offset_scroll(long dx, long dy) override;

  // ---- The drawing pass (EqDrawPass.cpp) ----
  void eq_draw_equation(unsigned char active) override;
  void eq_erase_rect(CEq* root, HRect position, HRect drawnPosition) override;
  void eq_get_live_rgn(CEq* node, HRect position, HRect drawnPosition, RgnHandle region) override;
  void __eq_draw_all(CEq* node, HRect position, const HRect& clip) override;
  CEq* __eq_draw_normal(CEq* node, HRect position, HRect drawnPosition, const HRect& clip) override;
  void __eq_draw_nudge(HRect position, HRect drawnPosition) override;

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

  // ---- Pictures (EqPicture.cpp) ----
  // The picture of the view's own equation, with its three comments; null
  // on failure. The caller owns it.
  PicHandle eq_make_picture() override;
  // The picture of a selection: null without one or on failure; locked.
  PicHandle eq_make_picture(CEqEdit* edit);
  // The picture of edit's whole equation at the copy rate and resolution;
  // the equation comment carries text, or edit's own KVF text without one.
  PicHandle eq_make_pictureForCAndP(CEqEdit* edit, HString* text);
  // The same three with the note alert of string list 201 on failure (none
  // for an empty selection); a rate other than 0 stays the view's.
  PicHandle eq_can_make_part_picture(CEqEdit* edit, unsigned short alertIndex);
  PicHandle eq_can_make_picture(unsigned short alertIndex, unsigned short viewRate);
  PicHandle eq_can_make_picture(CEqEdit* edit, unsigned short alertIndex, HString* text);

  // ---- Drawers (view/draw/) ----
  void eq_draw_char(HFontInfo& font, long h, long v, short length, char* text) override;
  void eq_draw_std_char(HRect rect, short family, short face, short size, char code) override;
  void eq_draw_vertical_overlap2(CEq*, int, int, int) override;
  void eq_draw_vertical_overlap3(CEq*, int, int, int, int) override;
  void eq_draw_horizental_overlap2(CEq*, int, int, int) override;
  void eq_draw_horizental_overlap3(CEq*, int, int, int, int) override;
#define EQ_OVERRIDE_NODE_OPERATION(name) void eq_draw_##name(CEq* node) override;
  EQ_DRAW_NODE_OPERATIONS(EQ_OVERRIDE_NODE_OPERATION)
#undef EQ_OVERRIDE_NODE_OPERATION
#define EQ_OVERRIDE_VARIABLE_OPERATION(name) void eq_draw_variable_##name(CEq* node) override;
  EQ_DRAW_VARIABLE_OPERATIONS(EQ_OVERRIDE_VARIABLE_OPERATION)
#undef EQ_OVERRIDE_VARIABLE_OPERATION
  // The background of a box with children, and the fill of a framed box.
  virtual void eq_draw_box_background(CEq* box);
  void eq_draw_variable_frame_background(CEq* frameBox, CEq* frameSymbol);
  // The layout overlays of one node (bounds in surface coordinates).
  virtual void __draw_bound__(CEqn* eqn, Rect bounds, Rect frame, SInt32 baseline, CEq* node);

 private:
  void InitEqView();
  // The two buffers, kept when both exist; false when one is missing.
  bool ResizeBuffers();
  bool MakeBuffers();
  void DeleteBuffers();
  // Scroll offset := frame location minus image location.
  void SyncScrollOffset();
  void AdjustScrollBarsAndUnfocus();

  // Drawing-pass steps (EqDrawPass.cpp).
  bool draws_directly() const;
  template <class Kept, class Redrawn>
  void walk_drawn_state(CEq* node, HRect position, HRect drawnPosition, Kept& kept, Redrawn& redrawn);
  void draw_offscreen(HRect position, HRect drawnPosition);
  void show_selection(unsigned char active);
  bool any_overlay_on(bool withMasterLines) const;
  void draw_overlay(CEq* node, const HRect& clip);
  void draw_nudged_accents(CEq* run, const HRect& clip);
  void draw_template_lines(CEq* node, const HRect& position, const HRect& drawnPosition, const HRect& clip,
                           bool incremental);
  bool paints_over_neighbour(const CEq& node) const;
  void set_drawn_flag(CEq* node, bool overlaps);
  bool can_copy(CEq* node, const HRect& b, const HRect& f) const;
  void copy_from_previous(CEq* node, const HRect& b, const HRect& f);
  void frame_nudged(CEq* node, const HRect& parent, const HRect& clip, SInt16 patternID);
  void record_nudged_parents_drawn();
  HRect nudged_parent_drawn(CEq* node) const;

  HOffScreen* m_offscreen = nullptr;       // the drawing buffer
  HOffScreen* m_prev_offscreen = nullptr;  // the previous finished image
  LActiveScroller* m_scroller = nullptr;
  RgnHandle m_select_rgn = nullptr;
  UInt8 m_dirty = 0;
  // Where the parent of each nudged node was last drawn, taken before an
  // incremental pass records the places it draws at.
  std::vector<std::pair<const CEq*, HRect>> m_nudged_parents_drawn;
  // Set while a pass draws inside a node whose paint meets a neighbour's:
  // the old image under it may hold that neighbour's paint, so nothing
  // inside is copied from it, now or on the next pass.
  bool m_inside_overlap = false;
};

// The drawing state one node drawer brackets its drawing with: it keeps the
// pen and colours, applies a colour of the document's colour table, and puts
// everything back at finish, or when it goes without finish (an exception
// left the drawer).
class CDrawingEnv {
 public:
  explicit CDrawingEnv(CEqView* view);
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
  CEqView* m_view;
  PenState m_pen;
  RGBColor m_fore;
  RGBColor m_back;
  bool m_finished = false;
};
