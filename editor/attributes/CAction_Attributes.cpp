/*
 * Applies font, style, size and colour changes to the selected block, and background colours to a
 * node or the whole document, as undoable actions. The selection actions differ only in the editor
 * call they hand to Change, which first copies the block; undo and redo then exchange that copy
 * with the content in the document. The background action needs no copy: it swaps one colour id,
 * and for a node its flag, and redraws everything. Both kinds record caret and selection before
 * the change, because the exchange depends on them or the user expects them back.
 */
#include "editor/attributes/CAction_Attributes.h"

#include <memory>
#include <new>
#include <utility>

#include "editor/core/CEqEdit.h"
#include "editor/clipboard/EqBlockCopy.h"
#include "editor/core/EqColorUse.h"
#include "editor/core/EqCommandLayer.h"
#include "editor/core/EqEditorBasics.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "layout/CEqnLayout.h"
#include "platform/base/LException.h"

namespace {

constexpr UInt16 kNothingSelectedAlert = 129;

// The status bits are added to those already set, and both a first change and every later undo or
// redo end here.
void finish(CEqEdit& e) {
  e.eq_calc_all(e.m_root);
  e.m_Status |= CEqEdit::kStatusStyleStale | CEqEdit::kStatusModified | CEqEdit::kStatusRecoveryDue;
}

}  // namespace

// ---- Selection actions ----

CAction_SelectionAttribute::CAction_SelectionAttribute(CEqEdit* edit, ACTION_TYPE type, bool warns, bool strict)
    : CAction(edit, type, 1), m_Warns(warns), m_Strict(strict) {}

// The action owns its copy: the content is disposed of first, then the record that points to it.
// The pointer is null if no copy was ever completed.
CAction_SelectionAttribute::~CAction_SelectionAttribute() {
  if (m_Copy == nullptr) return;
  ed_dispose_block_copy(m_Copy);
  delete m_Copy;
}

// Tells whether the content held for undo or redo still uses a colour. A copied part is checked
// through its one node, any other copy through its range of boxes.
bool CAction_SelectionAttribute::HoldsColor(UInt32 uid) const {
  if (m_Copy == nullptr) return false;
  if (m_Copy->kind == kCopyPart) return ed_color_held_by(uid, m_Copy->copy_first);
  return m_Copy->copy_box != nullptr && ed_color_used_in(uid, m_Copy->copy_box, m_Copy->copy_box_end);
}

// Runs a change once, from the new state. Strict actions fail through edbasics::fail when called
// out of turn, the others return 0. Without a selection nothing happens, apart from an alert for
// the actions that warn.
UInt8 CAction_SelectionAttribute::Change(const std::function<void()>& change) {
  if (m_Strict && (m_Edit == nullptr || m_State != kNew)) edbasics::fail("an attribute action run twice");
  if (m_Edit == nullptr || m_State != kNew || m_Copy != nullptr) return 0;
  CEqEdit& e = *m_Edit;
  if (e.m_Selection.active == 0) {
    if (m_Warns) CautionAlertToUser(kMessageStrings, msg::kNothingSelected, kNothingSelectedAlert);
    return 0;
  }
  m_StartBox = e.m_Selection.start.box;
  m_EndBox = e.m_Selection.end.box;
  m_StartNode = e.m_Selection.start.node;
  m_EndNode = e.m_Selection.end.node;
  m_CurBox = e.m_Caret.box;
  m_CurNode = e.m_Caret.node;
  // The copy must be complete before the content changes, as it is the only record of the old
  // state. Until then the local pointer owns it, so a failed copy frees the record and leaves the
  // action new and the document untouched.
  std::unique_ptr<ed_block_copy_t> copy(new (std::nothrow) ed_block_copy_t);
  if (copy == nullptr || !ed_block_copy(e, copy.get())) return 0;
  m_Copy = copy.release();
  change();
  finish(e);
  m_State = kDone;
  return 1;
}

UInt8 CAction_SelectionAttribute::UnDo() { return Exchange(kDone, kUndone); }
UInt8 CAction_SelectionAttribute::ReDo() { return Exchange(kUndone, kDone); }

// from is the state the action must be in and to the one it reaches: undo goes from done to
// undone, redo the other way.
UInt8 CAction_SelectionAttribute::Exchange(SInt32 from, SInt32 to) {
  if (m_Strict && (m_State != from || m_Copy == nullptr)) edbasics::fail("an attribute action undone out of turn");
  if (m_Copy == nullptr || m_State != from) return 0;
  CEqEdit& e = *m_Edit;
  // The selection and the caret node as the change found them: a single
  // part is told from a range by the caret node.
  e.ed_select(m_StartBox, m_StartNode, m_EndBox, m_EndNode);
  e.m_Caret.node = m_CurNode;
  if (m_CurBox != nullptr) e.m_Caret.box = m_CurBox;
  e.ed_set_current_index();
  // The selection has to be back in place by now, since the exchange is given only the editor and
  // the copy. The state advances only if it succeeds.
  if (!ed_block_exchange(e, m_Copy)) return 0;
  finish(e);
  m_State = to;
  return 1;
}

CAction_Font_Name::CAction_Font_Name(CEqEdit* edit)
    : CAction_SelectionAttribute(edit, ACTION_FONT_NAME, false, false) {}
UInt8 CAction_Font_Name::Do(HString& name) {
  return Change([&] { m_Edit->ed_block_set_style_font_name(name); });
}

CAction_Font_Face::CAction_Font_Face(CEqEdit* edit)
    : CAction_SelectionAttribute(edit, ACTION_FONT_FACE, true, false) {}
// With plain_first, face 0 is applied before the requested one. Both calls share one Change and
// therefore one copy, so a single undo reverts them together.
UInt8 CAction_Font_Face::Do(short face, short on, bool plain_first) {
  return Change([&] {
    if (plain_first) m_Edit->ed_block_set_style_font_face(0, 1);
    m_Edit->ed_block_set_style_font_face(face, on);
  });
}

CAction_Font_Size::CAction_Font_Size(CEqEdit* edit)
    : CAction_SelectionAttribute(edit, ACTION_FONT_SIZE, true, false) {}
UInt8 CAction_Font_Size::Do(float size, bool relative) {
  return Change([&] { m_Edit->ed_block_set_style_font_size(size, relative); });
}

CAction_Eq_Style::CAction_Eq_Style(CEqEdit* edit) : CAction_SelectionAttribute(edit, ACTION_EQ_STYLE, true, false) {}
UInt8 CAction_Eq_Style::Do(EQSTYLE style) {
  return Change([&] { m_Edit->ed_block_set_style(style); });
}

CAction_Eq_Size::CAction_Eq_Size(CEqEdit* edit) : CAction_SelectionAttribute(edit, ACTION_EQ_SIZE, true, false) {}
UInt8 CAction_Eq_Size::Do(EQSIZE size) {
  return Change([&] { m_Edit->ed_block_set_size(size); });
}

CAction_Color::CAction_Color(CEqEdit* edit) : CAction_SelectionAttribute(edit, ACTION_COLOR, false, true) {}
// The colour has to come through the overload that takes an id, so a call without one is treated
// as an error.
UInt8 CAction_Color::Do() { edbasics::fail("a colour action without a colour"); }
UInt8 CAction_Color::Do(unsigned id) {
  return Change([&] { m_Edit->ed_block_set_color(id); });
}

CAction_Default_Style::CAction_Default_Style(CEqEdit* edit)
    : CAction_SelectionAttribute(edit, ACTION_DEFAULT_STYLE, true, true) {}
// This attribute needs no argument, so here the plain Do is the working one.
UInt8 CAction_Default_Style::Do() {
  return Change([&] { m_Edit->ed_block_set_default_style(); });
}

// ---- Background colour ----

CAction_BackColor::CAction_BackColor(CEqEdit* edit) : CAction(edit, ACTION_BACK_COLOR, 1) {}

UInt8 CAction_BackColor::Do() { edbasics::fail("a background colour action without a colour"); }

// Loads the new id as the held value and lets Swap put it on show. For a node showing colour 3
// with its flag set, Do(5) leaves 5 on the node and 3 in m_Other. An id of 0 also turns the node's
// flag off, and a null node means the document's own background.
UInt8 CAction_BackColor::Do(unsigned id, CEq* node) {
  if (m_Edit == nullptr || m_State != kNew) edbasics::fail("a background colour action run twice");
  const CEqEdit& e = *m_Edit;
  m_CurBox = e.m_Caret.box;
  m_CurNode = e.m_Caret.node;
  m_Block = e.m_Selection.active;
  m_StartBox = e.m_Selection.start.box;
  m_StartNode = e.m_Selection.start.node;
  m_EndBox = e.m_Selection.end.box;
  m_EndNode = e.m_Selection.end.node;
  m_Node = node;
  m_Other = id;
  m_OtherFlag = id != 0;
  Swap();
  Redraw();
  m_State = kDone;
  return 1;
}

// Before the action has run it holds no colour, and an id of 0 does not count as one. After Do
// this is the replaced id, after an undo the one taken back.
bool CAction_BackColor::HoldsColor(UInt32 uid) const { return m_State != kNew && m_Other != 0 && m_Other == uid; }

UInt8 CAction_BackColor::UnDo() {
  if (m_State != kDone) edbasics::fail("a background colour undone out of turn");
  return Again(kUndone);
}

UInt8 CAction_BackColor::ReDo() {
  if (m_State != kUndone) edbasics::fail("a background colour redone out of turn");
  return Again(kDone);
}

UInt8 CAction_BackColor::Again(SInt32 to) {
  // The caret comes back whole, with its selection: a null node is the
  // box's start, and keeping the node the caret has now would name a node
  // outside the box; a part selected alone is no caret without the
  // selection.
  if (m_CurBox != nullptr) {
    CEqEdit& e = *m_Edit;
    if (m_Block != 0)
      e.ed_select(m_StartBox, m_StartNode, m_EndBox, m_EndNode);
    else
      e.ed_end_selection();
    // The caret is written after the selection calls, so that their effect on it cannot outlast
    // the recorded position.
    e.m_Caret.box = m_CurBox;
    e.m_Caret.node = m_CurNode;
  }
  Swap();
  Redraw();
  m_State = to;
  return 1;
}

void CAction_BackColor::Swap() {
  // The document's background is a bare id without a flag, so m_OtherFlag plays no part here.
  if (m_Node == nullptr) {
    std::swap(m_Edit->m_back_color, m_Other);
    return;
  }
  // The flag goes and comes back with the id it belonged to: an id read
  // from a document without the flag keeps it off after an undo.
  std::swap(m_Node->m_back_color, m_Other);
  // The current flag is read before it is overwritten, because it becomes the held one for the
  // next swap.
  const bool shown = (m_Node->m_flags & EQFLAG_BACK_COLOR) != 0;
  if (m_OtherFlag)
    m_Node->m_flags |= EQFLAG_BACK_COLOR;
  else
    m_Node->m_flags &= ~UInt32(EQFLAG_BACK_COLOR);
  m_OtherFlag = shown;
}

void CAction_BackColor::Redraw() {
  CEqEdit& e = *m_Edit;
  // All nodes are marked new and lose their calculated and drawn bits before finish runs, so that
  // its calculation already sees the whole tree as stale.
  e.eq_set_all_flag(e.m_root, kEqStateNew, 1);
  e.eq_set_all_flag(e.m_root, EQFLAG_CALCED | EQFLAG_DRAWN, 0);
  CEqnLayout(e).set_recalc_flag(e.m_root);
  // The background under everything changed: the next paint draws the
  // whole image anew.
  e.m_offscreen_valid = 0;
  finish(e);
}

// ---- The commands ----

UInt8 CEqEdit::EFont_Name(HString& name) {
  return edcmd::kept<CAction_Font_Name>(*this, [&](CAction_Font_Name& a) { return a.Do(name); });
}

UInt8 CEqEdit::EFont_Face(short face, short on, bool plain_first) {
  return edcmd::kept<CAction_Font_Face>(*this, [&](CAction_Font_Face& a) { return a.Do(face, on, plain_first); });
}

UInt8 CEqEdit::EFont_Size(float size, bool relative) {
  return edcmd::kept<CAction_Font_Size>(*this, [&](CAction_Font_Size& a) { return a.Do(size, relative); });
}

UInt8 CEqEdit::EEq_Style(EQSTYLE style) {
  return edcmd::kept<CAction_Eq_Style>(*this, [&](CAction_Eq_Style& a) {
    // The font warning comes before the change and does not prevent it: the style is applied
    // either way.
    edcmd::warn_if_style_font_missing(style);
    return a.Do(style);
  });
}

UInt8 CEqEdit::EEq_Size(EQSIZE size) {
  return edcmd::kept<CAction_Eq_Size>(*this, [&](CAction_Eq_Size& a) { return a.Do(size); });
}

UInt8 CEqEdit::EEq_Color(unsigned id) {
  return edcmd::kept<CAction_Color>(*this, [&](CAction_Color& a) { return a.Do(id); });
}

// A null node selects the document's background instead of a node's.
UInt8 CEqEdit::EEq_BackColor(unsigned id, CEq* node) {
  return edcmd::kept<CAction_BackColor>(*this, [&](CAction_BackColor& a) { return a.Do(id, node); });
}

UInt8 CEqEdit::EDefault_Style() {
  return edcmd::kept<CAction_Default_Style>(*this, [](CAction_Default_Style& a) { return a.Do(); });
}
