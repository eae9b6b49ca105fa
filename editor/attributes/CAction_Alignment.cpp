/*
 * Changes alignment, fence height, script shift, underline and line spacing in place, and undoes
 * each by swapping values. An action stores the values that are not on show; undo and redo are
 * then the same exchange and differ only in the state they leave. Line alignment holds a list of
 * nodes with their pairs, the template alignments hold one value and find their template again
 * from the caret, and the remaining actions share a base that remembers the node. The editor
 * commands at the end create these actions and run their Do once, from the new state.
 */
#include "editor/attributes/CAction_Alignment.h"

#include <utility>

#include "editor/attributes/EqAlignment.h"
#include "editor/caret/EqSelectionWalk.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqCommandLayer.h"
#include "editor/core/EqEditorBasics.h"
#include "layout/CEqnLayout.h"
#include "platform/base/LException.h"

namespace {

// A matrix without a record fails this test, so its pair is read from and written to its alignment
// words like that of a box.
bool is_matrix_with_record(const CEq* node) { return edbasics::is_matrix(node) && node->FindMatrixInfo() != nullptr; }

// A matrix's own pair lives in its record; every other holder's in its
// alignment words.
std::pair<SInt32, SInt32> pair_of(CEq* node) {
  if (is_matrix_with_record(node)) return {node->GetMatrixInfo()->m_halign, node->GetMatrixInfo()->m_valign};
  return {node->GetAlignH(), node->GetAlignV()};
}

void give_pair(CEq* node, SInt32 h, SInt32 v) {
  if (is_matrix_with_record(node)) {
    node->GetMatrixInfo()->m_halign = h;
    node->GetMatrixInfo()->m_valign = v;
  } else {
    node->SetAlign(h, v);
  }
}

// The kinds of underline by their flag bits.
BOX_UNDERLINE underline_of(const CEq& box) {
  // With both bits set the answer is BOX_UNDERLINE_8, because that bit is tested first.
  if ((box.m_flags & EQFLAG_UNDERLINE8) != 0) return BOX_UNDERLINE_8;
  if ((box.m_flags & EQFLAG_UNDERLINE4) != 0) return BOX_UNDERLINE_4;
  return BOX_UNDERLINE_NONE;
}

void give_underline(CEq& box, BOX_UNDERLINE kind) {
  // Both bits are cleared first, so at most one is set afterwards, and BOX_UNDERLINE_NONE needs no
  // case of its own.
  box.m_flags &= ~UInt32(EQFLAG_UNDERLINE4 | EQFLAG_UNDERLINE8);
  if (kind == BOX_UNDERLINE_4) box.m_flags |= EQFLAG_UNDERLINE4;
  if (kind == BOX_UNDERLINE_8) box.m_flags |= EQFLAG_UNDERLINE8;
}

// The script alignment is the low byte of the alignment word, the shift
// the template's option word.
void give_script_alignment(CEq& temp, UInt8 alignment) {
  // Only the low byte is replaced: a word of 0x0302 given alignment 1 becomes 0x0301.
  temp.SetTemplateAlign(SInt32((UInt32(temp.GetTemplateAlign()) & ~0xFFu) | alignment));
}

// Units are compared as well as values, so one length expressed in two different units counts as a
// change.
bool same(const HUnit& a, const HUnit& b) { return a.unit() == b.unit() && a.value() == b.value(); }

}  // namespace

UInt8 ed_script_alignment(const CEq& temp) { return UInt8(temp.GetTemplateAlign() & 0xFF); }

// ---- Line alignment ----

void CAction_Alignment::Hold(CEq* node) {
  // Must run before the alignment is changed, since it records the pair the node shows at that
  // moment.
  const auto [h, v] = pair_of(node);
  m_Held.push_back({node, h, v});
}

// Every multibox, matrix and matrix column of a subtree.
void CAction_Alignment::HoldAll(CEq* node) {
  // Nodes are held whether or not the change will reach them. One that stays as it was holds a
  // pair equal to its own, and exchanging that has no effect.
  for (CEq* child = node->m_child; child != nullptr; child = child->m_next) HoldAll(child);
  if (node->m_type == EQTYPE_MULTIBOX || node->m_type == EQTYPE_ROWBOX || is_matrix_with_record(node)) Hold(node);
}

UInt8 CAction_Alignment::Do(unsigned which, EQALIGN_H h, EQALIGN_V v) {
  if (m_Edit == nullptr) edbasics::fail("an alignment without an editor");
  CEqEdit& e = *m_Edit;
  if (m_State != kNew) return 0;
  // Selection and caret are recorded before anything changes, so that undo and redo can both put
  // them back.
  m_BlockStartBox = e.m_Selection.start.box;
  m_BlockEndBox = e.m_Selection.end.box;
  m_BlockStartNode = e.m_Selection.start.node;
  m_BlockEndNode = e.m_Selection.end.node;
  m_CurBox = e.m_Caret.box;
  m_CurNode = e.m_Caret.node;
  m_Block = e.m_Selection.active;
  bool changed = false;
  if (e.m_Selection.active != 0) {
    if (!e.ed_is_single_part_selected()) ed_for_each_selected_top(e, [&](CEq* node) { HoldAll(node); });
    changed = ed_set_block_align(e, which, h, v);
  } else {
    CEq* target = ed_normal_align_target(e);
    if (target == nullptr) return 0;
    Hold(target);
    // The columns carry pairs of their own, so they are held beside the matrix and return with it
    // on undo.
    if (is_matrix_with_record(target))
      for (CEq* column = target->m_child; column != nullptr; column = column->m_next) Hold(column);
    changed = ed_set_normal_align(e, which, h, v);
  }
  // When nothing changed, the held pairs are dropped and the state stays new, so the action has
  // nothing to undo.
  if (!changed) {
    m_Held.clear();
    return 0;
  }
  e.ed_relayout_all(kEqStateNew);
  m_State = kDone;
  return 1;
}

// Exchanges each held pair with the one on show. If a box went from 1 to 2, the list holds 1; undo
// writes 1 and holds 2, and redo writes 2 and holds 1 again.
UInt8 CAction_Alignment::Again(SInt32 to) {
  if (m_Edit == nullptr || m_Held.empty()) return 0;
  CEqEdit& e = *m_Edit;
  CEqnLayout layout(e);
  for (HeldPair& held : m_Held) {
    const auto [h, v] = pair_of(held.node);
    give_pair(held.node, held.h, held.v);
    held.h = h;
    held.v = v;
    // Each exchanged node is flagged here because the eq_calc at the end is the only layout pass
    // on this path.
    layout.set_recalc_flag(held.node);
  }
  if (m_CurBox != nullptr) e.m_Caret.box = m_CurBox;
  e.m_Caret.node = m_CurNode;
  if (m_Block != 0) {
    e.ed_select(m_BlockStartBox, m_BlockStartNode, m_BlockEndBox, m_BlockEndNode);
    // The caret node is written again after ed_select so that it ends as recorded, whatever the
    // selection call made of it.
    e.m_Caret.node = m_CurNode;
  } else {
    e.ed_end_selection();
  }
  // The index is set from the caret, so this has to follow the caret and selection being put back.
  e.ed_set_current_index();
  e.eq_calc(e.m_root);
  m_State = to;
  return 1;
}

// ---- The nearest template's alignment word ----

CAction_Fence_Alignment::CAction_Fence_Alignment(CEqEdit* edit)
    : CAction_TemplateAlignment(edit, ACTION_FENCE_ALIGNMENT, kEqStateNew) {}
// The last constructor argument is the mark that Do, undo and redo all pass to ed_relayout_all.
// Big operators and roots use kEqStateRecalc, fences kEqStateNew.
CAction_LargeOp_Alignment::CAction_LargeOp_Alignment(CEqEdit* edit)
    : CAction_TemplateAlignment(edit, ACTION_LARGEOP_ALIGNMENT, kEqStateRecalc) {}
CAction_Root_Alignment::CAction_Root_Alignment(CEqEdit* edit)
    : CAction_TemplateAlignment(edit, ACTION_ROOT_ALIGNMENT, kEqStateRecalc) {}

// Applies value to the template found from the caret and returns the replaced value in old. False
// means nothing was set.
bool CAction_TemplateAlignment::Set(SInt32 value, SInt32& old) {
  CEqEdit& e = *m_Edit;
  switch (m_Type) {
    case ACTION_FENCE_ALIGNMENT: return ed_set_fence_align(e, value, old);
    case ACTION_LARGEOP_ALIGNMENT: {
      // The setter reports the previous value in its own enum type, so it goes through a local and
      // reaches old only on success.
      EQALIGN_LARGEOP was{};
      if (!ed_set_largeOp_align(e, EQALIGN_LARGEOP(value), was)) return false;
      old = was;
      return true;
    }
    default: {
      EQALIGN_TEMPLATE was{};
      if (!ed_set_template_align(e, EQALIGN_TEMPLATE(value), was)) return false;
      old = was;
      return true;
    }
  }
}

// Set stores the replaced value straight into m_Other, which is what the first undo will apply.
// The caret is recorded because Again starts its search for the template there.
UInt8 CAction_TemplateAlignment::Do(SInt32 value) {
  if (m_Edit == nullptr || m_State != kNew || !Set(value, m_Other)) return 0;
  m_CurBox = m_Edit->m_Caret.box;
  m_CurNode = m_Edit->m_Caret.node;
  m_Edit->ed_relayout_all(m_Marks);
  m_State = kDone;
  return 1;
}

// The recorded caret is put in place and the selection switched off before Set runs, so the search
// starts where Do's caret was. If Set fails, caret and selection flag return to what they were and
// the state does not move.
UInt8 CAction_TemplateAlignment::Again(SInt32 to) {
  if (m_Edit == nullptr) return 0;
  CEqEdit& e = *m_Edit;
  CEq* const box = e.m_Caret.box;
  CEq* const node = e.m_Caret.node;
  if (m_CurBox != nullptr) e.m_Caret.box = m_CurBox;
  e.m_Caret.node = m_CurNode;
  const UInt8 block = e.m_Selection.active;
  e.m_Selection.active = 0;
  SInt32 shown = 0;
  if (!Set(m_Other, shown)) {
    e.m_Caret.box = box;
    e.m_Caret.node = node;
    e.m_Selection.active = block;
    return 0;
  }
  // The value just replaced becomes the one to apply next time, which lets the same code serve
  // undo and redo.
  m_Other = shown;
  e.ed_end_selection();
  e.ed_set_current_index();
  e.ed_relayout_all(m_Marks);
  m_State = to;
  return 1;
}

// ---- One node's fields ----

void CAction_NodeFormat::HoldSpacing(const EqSpacingEntry* spacing) {
  // A null entry clears the flag, and ExchangeAll then leaves the document's spacing table alone.
  m_HasSpacing = spacing != nullptr;
  if (!m_HasSpacing) return;
  m_SpacingSlot = spacing->slot;
  m_OtherSpacing = spacing->value;
}

bool CAction_NodeFormat::SpacingChanges() const {
  return m_HasSpacing && !same(m_Edit->spacing(m_SpacingSlot), m_OtherSpacing);
}

// The node's fields and the optional spacing entry are swapped together, so one undo step restores
// both.
void CAction_NodeFormat::ExchangeAll() {
  Exchange();
  if (!m_HasSpacing) return;
  HUnit& entry = m_Edit->m_spacing[static_cast<size_t>(m_SpacingSlot)];
  const HUnit shown = entry;
  entry = m_OtherSpacing;
  m_OtherSpacing = shown;
}

// The derived Do has already stored the new values as the held ones, so this first exchange puts
// them on the node and keeps the old ones. m_Node has to be set first, because Exchange works
// through it.
UInt8 CAction_NodeFormat::Done(CEq* node) {
  m_Node = node;
  ExchangeAll();
  m_Edit->ed_relayout_all(m_Marks);
  m_State = kDone;
  return 1;
}

UInt8 CAction_NodeFormat::Again(SInt32 to) {
  if (m_Edit == nullptr || m_Node == nullptr) return 0;
  ExchangeAll();
  m_Edit->ed_relayout_all(m_Marks);
  m_State = to;
  return 1;
}

CAction_Fence_Height::CAction_Fence_Height(CEqEdit* edit)
    : CAction_NodeFormat(edit, ACTION_FENCE_HEIGHT, kEqStateNew) {}
UInt8 CAction_Fence_Height::Do(CEq* temp, short height, const EqSpacingEntry* step) {
  if (m_Edit == nullptr || m_State != kNew || temp == nullptr) return 0;
  m_Other = height;
  HoldSpacing(step);
  return Done(temp);
}
// With an option of 5 and a requested height of 12, the first exchange leaves 12 on the template
// and 5 in m_Other; the next one reverses that.
void CAction_Fence_Height::Exchange() {
  const SInt16 shown = m_Node->GetTemplateOption();
  m_Node->SetTemplateOption(m_Other);
  m_Other = shown;
}

CAction_ScriptBox_Alignment::CAction_ScriptBox_Alignment(CEqEdit* edit)
    : CAction_NodeFormat(edit, ACTION_SCRIPTBOX_ALIGNMENT, kEqStateRecalc) {}
UInt8 CAction_ScriptBox_Alignment::Do(CEq* temp, char alignment, short shift) {
  if (m_Edit == nullptr || m_State != kNew || temp == nullptr) return 0;
  m_OtherAlignment = UInt8(alignment);
  m_OtherShift = shift;
  return Done(temp);
}
void CAction_ScriptBox_Alignment::Exchange() {
  // Both current values are read before either is written, so what is held afterwards is the
  // complete former state.
  const UInt8 alignment = ed_script_alignment(*m_Node);
  const SInt16 shift = m_Node->GetTemplateOption();
  give_script_alignment(*m_Node, m_OtherAlignment);
  m_Node->SetTemplateOption(m_OtherShift);
  m_OtherAlignment = alignment;
  m_OtherShift = shift;
}

CAction_BoxUnderline::CAction_BoxUnderline(CEqEdit* edit)
    : CAction_NodeFormat(edit, ACTION_BOX_UNDERLINE, kEqStateRecalc) {}
UInt8 CAction_BoxUnderline::Do(CEq* box, BOX_UNDERLINE kind) {
  if (m_Edit == nullptr) edbasics::fail("an underline without an editor");
  // The kind is compared before Done, because after the exchange the box would already show the
  // new one.
  if (m_State != kNew || box == nullptr || underline_of(*box) == kind) return 0;
  m_Other = kind;
  return Done(box);
}
void CAction_BoxUnderline::Exchange() {
  const BOX_UNDERLINE shown = underline_of(*m_Node);
  give_underline(*m_Node, m_Other);
  m_Other = shown;
}

CAction_LineSpacing::CAction_LineSpacing(CEqEdit* edit)
    : CAction_NodeFormat(edit, ACTION_LINE_SPACING, kEqStateRecalc) {}
UInt8 CAction_LineSpacing::Do(const HUnit* before, const HUnit* after, const EqSpacingEntry* gap) {
  if (m_Edit == nullptr || m_State != kNew || before == nullptr || after == nullptr) return 0;
  CEq* box = m_Edit->m_Caret.box;
  if (box == nullptr) return 0;
  // The entry must be held before the test below, since SpacingChanges compares the held value
  // with the document's. The action is refused only if both distances and the entry are unchanged.
  HoldSpacing(gap);
  if (same(box->GetLineSpacing(1), *before) && same(box->GetLineSpacing(2), *after) && !SpacingChanges()) return 0;
  m_OtherBefore = *before;
  m_OtherAfter = *after;
  return Done(box);
}
void CAction_LineSpacing::Exchange() {
  // Index 1 is the spacing before the line and index 2 the spacing after it, in the same order as
  // Do's arguments.
  const HUnit before = m_Node->GetLineSpacing(1);
  const HUnit after = m_Node->GetLineSpacing(2);
  m_Node->SetLineSpacing(1, m_OtherBefore);
  m_Node->SetLineSpacing(2, m_OtherAfter);
  m_OtherBefore = before;
  m_OtherAfter = after;
}

// ---- The commands ----

UInt8 CEqEdit::EAlignment(unsigned which, EQALIGN_H h, EQALIGN_V v) {
  // The Do with arguments is the one that works; the override without any returns 0 and changes
  // nothing.
  return edcmd::kept<CAction_Alignment>(*this, [&](CAction_Alignment& a) { return a.Do(which, h, v); });
}

UInt8 CEqEdit::EFence_Alignment(SInt32 value) {
  return edcmd::kept<CAction_Fence_Alignment>(*this, [&](CAction_Fence_Alignment& a) { return a.Do(value); });
}

UInt8 CEqEdit::ELargeOP_Alignment(EQALIGN_LARGEOP value) {
  return edcmd::kept<CAction_LargeOp_Alignment>(*this, [&](CAction_LargeOp_Alignment& a) { return a.Do(value); });
}

UInt8 CEqEdit::ERoot_Alignment(EQALIGN_TEMPLATE value) {
  return edcmd::kept<CAction_Root_Alignment>(*this, [&](CAction_Root_Alignment& a) { return a.Do(value); });
}

UInt8 CEqEdit::EScriptBox_Alignment(CEq* temp, char alignment, short shift) {
  return edcmd::kept<CAction_ScriptBox_Alignment>(
      *this, [&](CAction_ScriptBox_Alignment& a) { return a.Do(temp, alignment, shift); });
}

UInt8 CEqEdit::EFence_Height(CEq* temp, short height, const EqSpacingEntry* spacing) {
  return edcmd::kept<CAction_Fence_Height>(*this,
                                           [&](CAction_Fence_Height& a) { return a.Do(temp, height, spacing); });
}

UInt8 CEqEdit::EBoxUnderline(CEq* box, BOX_UNDERLINE kind) {
  return edcmd::kept<CAction_BoxUnderline>(*this, [&](CAction_BoxUnderline& a) { return a.Do(box, kind); });
}

// No box is passed: the action takes the caret's box when it runs and remembers it for undo.
UInt8 CEqEdit::ELineSpacing(const HUnit* before, const HUnit* after, const EqSpacingEntry* spacing) {
  return edcmd::kept<CAction_LineSpacing>(*this,
                                          [&](CAction_LineSpacing& a) { return a.Do(before, after, spacing); });
}
