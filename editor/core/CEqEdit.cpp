/*
 * Keeps the editing state that goes with an equation tree: the caret, the block selection, the
 * attributes shown for them, and what is drawn on screen. An edit changes the tree, then runs a
 * finishing step that finds the indexes again, lays the tree out, and from the new layout derives
 * attributes and caret place. A caret and an active selection exclude each other in most steps, so
 * many methods branch on m_Selection.active first. Status bits carry work forward: the stale bit
 * makes the next attribute query compute afresh.
 */
#include "editor/core/CEqEdit.h"

#include "editor/attributes/EqAlignment.h"
#include "editor/core/EqCaretPlace.h"
#include "editor/caret/EqSelectionWalk.h"
#include "model/CEqDraw.h"
#include "platform/base/WalkHops.h"
#include "platform/events/Events.h"
#include "preferences/CEqPref.h"

// These are static, so all editors share one set of hot keys and pictures.
CHotKey CEqEdit::m_EqButtonHotKey;
MacroHotKey CEqEdit::m_EqMacroHotKey;
CButtonHotKeyListBox* CEqEdit::m_pButtonListBox = nullptr;
CMacroHotKeyListBox* CEqEdit::m_pMacroListBox = nullptr;
HCIconMgr CEqEdit::m_TemplatePicts;
HCIconMgr CEqEdit::m_SymbolPicts;
HHandleMgr CEqEdit::m_TemplateSubPicts;
HHandleMgr CEqEdit::m_SymbolSubPicts;

namespace {

// The tick of the last blink step that acted, shared by all editors: one
// caret blinks at a time.
UInt32 g_last_blink = 0;

// Templates and characters hold their children as parts, so a node below one of them is not an
// ordinary member of a line.
bool is_part_holder(const CEq* node) {
  return node != nullptr && (node->m_type == EQTYPE_TEMPLATE || node->m_type == EQTYPE_CHAR);
}

}  // namespace

// ---- Construction and reset ----

CEqEdit::CEqEdit(Layout layout) : CEqn(layout), m_ActionMgr(this) {
  // ed_initial_editor falls back on the present caret box when there is no root, so the box must
  // have a value before the call.
  m_Caret.box = nullptr;
  ed_initial_editor();
}

CEqEdit::~CEqEdit() {
  // The actions go before the tree some of them point into.
  m_ActionMgr.Destroy();
}

// Puts caret, selection, style and drawing flags back to their starting values without touching
// the tree. Nothing is erased from the screen here, so a caret that is drawn must be hidden before
// this call.
void CEqEdit::ed_initial_editor() {
  // The caret's rectangle stays until it is computed again below.
  m_Caret = EqCaret{.box = m_root != nullptr ? m_root : m_Caret.box, .bounds = m_Caret.bounds, .frame = m_Caret.frame};
  m_Selection = EqBlockSelection();
  m_Style.size = EQSIZE_FULL;
  m_Style.style = EQSTYLE_MATH;
  m_Style.flags = m_Style.uniformMask = m_Style.color = 0;
  m_OnScreen.caretOn = m_OnScreen.caretDrawn = m_OnScreen.blockDrawn = 0;
  m_HotKeyPrefix = 0;
  m_SizeUnit = CEqPref::sPreferredFontSizeUnit;
  // Other status bits survive. The stale bit has to be set here, or ed_set_current_style below
  // would return without computing anything.
  m_Status = UInt8((m_Status & ~(kStatusModified | kStatusSkip)) | kStatusStyleStale);
  if (m_OnScreen.blockRgn != nullptr) DisposeRgn(m_OnScreen.blockRgn);
  m_OnScreen.blockRgn = NewRgn();
  // Without a region the reset ends here, and the index, attributes and caret place are not
  // computed.
  if (m_OnScreen.blockRgn == nullptr) return;
  ed_set_current_index();
  ed_set_current_style();
  ed_set_caret_pos();
  ed_set_ref_caret_pos();
}

// Replaces the whole tree and the history with it. A null root is refused before anything has
// changed.
UInt8 CEqEdit::SetContent(CEq* root, UInt8 calc, ChildArrays arrays, Nudges nudges) {
  if (root == nullptr) return 0;
  // Must come before the reset: erasing needs the old caret rectangle and the caretDrawn flag, and
  // the reset clears that flag, which would leave the old caret on screen.
  ed_hide_caret();
  ed_initial_editor();
  // The kept actions point into the tree that goes: they go first.
  m_ActionMgr.Clear(false);
  CEqn::SetContent(root, calc, arrays, nudges);
  m_Caret.box = m_root;
  // A multibox holds lines, so the caret goes into its first line; with any other root it stands
  // in the root itself. The null node and index -1 mean the start of that box.
  if (m_root->m_type == EQTYPE_MULTIBOX && m_root->m_child != nullptr) m_Caret.box = m_root->m_child;
  m_Caret.node = nullptr;
  m_Caret.nodeIndex = -1;
  // The attributes computed above were the old tree's.
  m_Status |= kStatusStyleStale;
  ed_set_caret_pos();
  ed_set_ref_caret_pos();
  ed_show_caret();
  return 1;
}

// ---- Indexes ----

SInt32 CEqEdit::ed_get_node_index(CEq* box, CEq* node) {
  // Searches the box's child array, not the linked list, so the array must be up to date after an
  // edit. The parent test rejects a foreign node without a search. -1 means not found.
  if (box == nullptr || node == nullptr || node->m_parent != box || box->m_child == nullptr) return -1;
  for (UInt32 i = 0; i < box->m_array.GetCount(); ++i)
    if (*box->m_array.Element(i) == node) return SInt32(i);
  return -1;
}

// In such a selection the caret node is the selected part itself, and its parent is the template
// or character that holds it.
bool CEqEdit::ed_is_single_part_selected() const {
  return m_Selection.active != 0 && m_Caret.node != nullptr && is_part_holder(m_Caret.node->m_parent);
}

// Derives the stored indexes from the node pointers, for the selection if one is active and
// otherwise for the caret. The pointers are the truth; the indexes go out of date whenever
// children are added or removed.
void CEqEdit::ed_set_current_index() {
  if (m_Selection.active != 0) {
    if (ed_is_single_part_selected() || m_Selection.start.box == nullptr || m_Selection.end.box == nullptr) return;
    auto box_index = [](CEq* box) {
      // A box without a parent, such as the root, counts as index 0.
      return box->m_parent != nullptr ? ed_get_node_index(box->m_parent, box) : 0;
    };
    auto node_index = [](CEq* box, CEq* node) {
      return box->m_child != nullptr && node != nullptr ? ed_get_node_index(box, node) : -1;
    };
    m_Selection.start.boxIndex = box_index(m_Selection.start.box);
    m_Selection.start.nodeIndex = node_index(m_Selection.start.box, m_Selection.start.node);
    m_Selection.end.boxIndex = box_index(m_Selection.end.box);
    const SInt32 end = node_index(m_Selection.end.box, m_Selection.end.node);
    // The end index is overwritten when the node was found, when there is no node, or when the box
    // is empty. If a node is set but not found among existing children, the former index stays;
    // the start index has no such exception and becomes -1.
    if (end != -1 || m_Selection.end.node == nullptr || m_Selection.end.box->m_child == nullptr) m_Selection.end.nodeIndex = end;
    return;
  }
  if (m_Caret.box == nullptr) return;
  // A caret box that its own parent does not list leaves the index as it was.
  if (m_Caret.box->m_parent != nullptr && ed_get_node_index(m_Caret.box->m_parent, m_Caret.box) == -1) return;
  if (m_Caret.box->m_child == nullptr || m_Caret.node == nullptr) {
    m_Caret.nodeIndex = -1;
    return;
  }
  const SInt32 index = ed_get_node_index(m_Caret.box, m_Caret.node);
  if (index != -1) m_Caret.nodeIndex = index;
}

// ---- The attributes at the caret ----

void CEqEdit::ed_set_current_style() {
  // Costs nothing while the attributes are fresh. With neither a selection nor a caret box the
  // stale bit stays set, so a later call tries again.
  if ((m_Status & kStatusStyleStale) == 0) return;
  if (m_Selection.active != 0)
    current_style_of_selection();
  else if (m_Caret.box != nullptr)
    current_style_at_caret();
}

void CEqEdit::current_style_at_caret() {
  // The attributes come from the node before the caret. At the start of a box its first child
  // supplies them, and in an empty box the box itself does.
  CEq* node = m_Caret.node != nullptr ? m_Caret.node : m_Caret.box->m_child != nullptr ? m_Caret.box->m_child : m_Caret.box;
  m_Style.fontName = eq_get_font_name(node);
  m_Style.fontSize = eq_get_font_size(node);
  m_Style.face = eq_get_font_face(node);
  m_Style.style = node->m_style;
  m_Style.size = node->m_size;
  m_Style.font.from_copy(node->m_char_info);
  m_Style.flags = node->m_flags & EqCurrentStyle::kExplicitAttributeFlags;
  m_Style.color = m_current_color = node->m_color;
  m_Status &= UInt8(~kStatusStyleStale);
  // The lines the caret stands among: of the multibox or matrix around it.
  EQALIGN_H alignH = EqCurrentStyle::kNoAlignH;
  EQALIGN_V alignV = EqCurrentStyle::kNoAlignV;
  const bool hasH = ed_get_normal_align_h(*this, alignH), hasV = ed_get_normal_align_v(*this, alignV);
  m_Style.alignH = hasH ? alignH : EqCurrentStyle::kNoAlignH;
  m_Style.alignV = hasV ? alignV : EqCurrentStyle::kNoAlignV;
  // The caret has one value for each attribute, so those bits are set outright; the two alignment
  // bits depend on whether an alignment was found around the caret.
  m_Style.uniformMask = EqCurrentStyle::kUniformAtCaret | (hasH ? UInt32(EqCurrentStyle::kUniformAlignH) : 0) |
                        (hasV ? UInt32(EqCurrentStyle::kUniformAlignV) : 0);
}

// Asks for each attribute whether the whole selection agrees on it. A bit in uniformMask says that
// the value counts; where there is no agreement the field gets a neutral value, and readers must
// go by the mask.
void CEqEdit::current_style_of_selection() {
  // Stays stale: every call while the selection lasts asks again.
  m_Style.uniformMask = 0;
  HString name;
  m_Style.fontName = HString();
  if (ed_block_get_style_font_name(name)) {
    m_Style.uniformMask |= EqCurrentStyle::kUniformFontName;
    m_Style.fontName = name;
  }
  short face = 0;
  const bool commonFace = ed_block_get_style_font_face(face);
  m_Style.face = commonFace ? face : 0;
  if (commonFace) m_Style.uniformMask |= EqCurrentStyle::kUniformFace;
  float points = 0;
  const bool commonPoints = ed_block_get_style_font_size(points);
  // Stored even without a common size; kUniformFontSize tells whether it counts.
  m_Style.fontSize = points;
  if (commonPoints) m_Style.uniformMask |= EqCurrentStyle::kUniformFontSize;
  EQSTYLE style = EQSTYLE(0);
  if (ed_block_get_style(style)) m_Style.uniformMask |= EqCurrentStyle::kUniformStyle;
  m_Style.style = (m_Style.uniformMask & EqCurrentStyle::kUniformStyle) != 0 ? style : EQSTYLE(0);
  EQSIZE size = EQSIZE(0);
  if (ed_block_get_size(size)) m_Style.uniformMask |= EqCurrentStyle::kUniformSize;
  m_Style.size = (m_Style.uniformMask & EqCurrentStyle::kUniformSize) != 0 ? size : EQSIZE(0);
  unsigned colour = 0;
  if (ed_block_get_color(colour)) m_Style.uniformMask |= EqCurrentStyle::kUniformColor;
  m_Style.color = (m_Style.uniformMask & EqCurrentStyle::kUniformColor) != 0 ? colour : 0;
  // Of every multibox and matrix in the selection.
  unsigned char found = 0;
  EQALIGN_H alignH = EqCurrentStyle::kNoAlignH;
  EQALIGN_V alignV = EqCurrentStyle::kNoAlignV;
  const bool commonH = ed_get_block_align_h(*this, found, alignH);
  const bool commonV = ed_get_block_align_v(*this, found, alignV);
  m_Style.alignH = commonH ? alignH : EqCurrentStyle::kNoAlignH;
  m_Style.alignV = commonV ? alignV : EqCurrentStyle::kNoAlignV;
  if (commonH) m_Style.uniformMask |= EqCurrentStyle::kUniformAlignH;
  if (commonV) m_Style.uniformMask |= EqCurrentStyle::kUniformAlignV;
  HFontInfo font;
  if ((m_Style.uniformMask & EqCurrentStyle::kUniformFontName) != 0) font.m_name = m_Style.fontName;
  font.m_face = m_Style.face;
  // Without a common positive size the font keeps the size HFontInfo starts with.
  if (commonPoints && points > 0) font.m_size = points;
  m_Style.font.from_copy(font);
}

// ---- The caret's place ----

void CEqEdit::ed_set_caret_pos() {
  if (m_Selection.active != 0 || m_Caret.box == nullptr) return;
  eq_get_frame_nudge(m_Caret.box, m_Caret.bounds, m_Caret.frame);
  // The offset is one less than the right edge of the node before the caret: a node ending at 40
  // gives 39, and the start of the box gives 0. It reads m_bounds, so layout must have run.
  m_Caret.offset = m_Caret.node != nullptr ? m_Caret.node->m_bounds.right - 1 : 0;
}

void CEqEdit::ed_set_ref_caret_pos() {
  if (m_Selection.active != 0 || m_Caret.box == nullptr) return;
  HRect bounds, frame;
  eq_get_rect(m_Caret.box, bounds, frame);
  // Uses the offset, so ed_set_caret_pos has to run first. With a box whose left edge is 100 and
  // an offset of 39, refX becomes 139.
  m_Caret.refX = bounds.left + m_Caret.offset;
}

// Both ends name the root with no node, which stands for all its content. Indexes and screen are
// left to the caller.
void CEqEdit::ed_select_all() {
  m_Selection.start.box = m_Selection.end.box = m_root;
  m_Selection.start.node = m_Selection.end.node = m_Caret.node = nullptr;
  m_Selection.active = 1;
}

// ---- The caret on screen. An editor without a drawing interface (a
// working copy) draws nothing. ----

void CEqEdit::ed_hide_caret() {
  if (m_draw == nullptr) return;
  if (m_Selection.active != 0) {
    // Only the flag is cleared, so that the next ed_show_caret draws the block again.
    m_OnScreen.blockDrawn = 0;
    return;
  }
  if (m_OnScreen.caretDrawn != 0) {
    // The same call draws and erases the caret, so caretDrawn must always match the screen: one
    // call too many would turn the caret the wrong way round.
    m_draw->eq_draw_caret(m_Caret.bounds, m_Caret.frame, m_Caret.offset);
    m_OnScreen.caretDrawn = 0;
  }
  m_OnScreen.caretOn = 0;
}

void CEqEdit::ed_show_caret() {
  if (m_draw == nullptr) return;
  if (m_Selection.active != 0) {
    if (m_OnScreen.blockDrawn == 0) m_draw->eq_draw_block();
    m_OnScreen.blockDrawn = 1;
    return;
  }
  // A region left from an earlier block is inverted back and then emptied, so that it is not
  // inverted a second time on the next call.
  if (m_OnScreen.blockRgn != nullptr && !EmptyRgn(m_OnScreen.blockRgn)) {
    m_draw->InvertRgn(m_OnScreen.blockRgn);
    SetEmptyRgn(m_OnScreen.blockRgn);
  }
  if (m_OnScreen.caretDrawn == 0) {
    m_draw->eq_draw_caret(m_Caret.bounds, m_Caret.frame, m_Caret.offset);
    m_OnScreen.caretDrawn = 1;
  }
  m_OnScreen.caretOn = 1;
}

// One timer step. With sShowCursor set the caret blinks; otherwise a drawn caret is taken away
// after a while and this method does not bring it back.
void CEqEdit::ed_caret() {
  if (m_draw == nullptr) return;
  const UInt32 now = TickCount();
  const UInt32 interval = GetCaretTime();
  if (CEqPref::sShowCursor != 0) {
    if (m_Selection.active != 0 || m_OnScreen.caretOn != 1) return;
    // The unsigned difference stays right when the tick count wraps. With an interval of 30 the
    // caret changes at the 31st tick.
    if (now - g_last_blink <= interval) return;
    m_draw->eq_draw_caret(m_Caret.bounds, m_Caret.frame, m_Caret.offset);
    // caretOn stays 1 in the dark half of the blink, which is how the next step knows it should go
    // on.
    m_OnScreen.caretDrawn = m_OnScreen.caretDrawn != 0 ? 0 : 1;
    g_last_blink = now;
    return;
  }
  if (m_OnScreen.caretDrawn == 0) return;
  // Waits one and a half intervals: with 30 ticks the caret goes once more than 45 have passed.
  if (double(now) - double(g_last_blink) <= 1.5 * double(interval)) return;
  ed_hide_caret();
  g_last_blink = now;
}

void CEqEdit::ResetBlinkClock() { g_last_blink = 0; }

// ---- The selection ----

KvfSelection CEqEdit::ed_selection() const {
  // Copies the indexes as ed_set_current_index last left them, so call that first if the tree or
  // the selection has changed.
  KvfSelection s;
  s.active = m_Selection.active;
  s.current = m_Caret.node;
  s.first_box = m_Selection.start.box;
  s.last_box = m_Selection.end.box;
  s.first_anchor = m_Selection.start.node;
  s.last_anchor = m_Selection.end.node;
  s.first_order = m_Selection.start.boxIndex;
  s.last_order = m_Selection.end.boxIndex;
  s.first_position = m_Selection.start.nodeIndex;
  s.last_position = m_Selection.end.nodeIndex;
  return s;
}

bool CEqEdit::ed_block_to_export(HString& out) {
  CKvfWriter writer(*this);
  return kvf_save_selection(writer, ed_selection(), out);
}

// ---- Steps the editing actions share ----

void CEqEdit::leave_selected_part() {
  const EqCaretPlace place = EqCaretPlace::Of(*this);
  m_Caret.box = place.box;
  m_Caret.node = place.node;
  // A selection of whole lines has its ends between the lines of a
  // multibox, which holds lines and nothing else: the caret ends at the end
  // of the line before it, or at the start of the first line.
  if (m_Caret.box != nullptr && m_Caret.box->m_type == EQTYPE_MULTIBOX && m_Caret.box->m_child != nullptr) {
    CEq* line = m_Caret.node != nullptr ? m_Caret.node : m_Caret.box->m_child;
    CEq* last = nullptr;
    // The walk finds the last child of the line. An empty line leaves last null, which puts the
    // caret at its start.
    if (m_Caret.node != nullptr)
      for (CEq* n = line->m_child; n != nullptr; n = n->m_next) last = n;
    m_Caret.box = line;
    m_Caret.node = last;
  }
}

void CEqEdit::ed_end_selection() {
  // The caret's place is worked out while the selection is still set, before its ends are cleared.
  leave_selected_part();
  m_Selection.active = 0;
  m_Selection.extending = 0;
  m_Selection.start.box = m_Selection.end.box = m_Selection.start.node = m_Selection.end.node = nullptr;
}

// Sets the ends only. The indexes and the caret are untouched until a later step brings them up to
// date.
void CEqEdit::ed_select(CEq* startBox, CEq* startNode, CEq* endBox, CEq* endNode) {
  m_Selection.start.box = startBox;
  m_Selection.start.node = startNode;
  m_Selection.end.box = endBox;
  m_Selection.end.node = endNode;
  m_Selection.active = 1;
}

void CEqEdit::ed_place_caret(CEq* box, CEq* node) {
  // Comes first because ending the selection moves the caret itself and would overwrite the new
  // place.
  ed_end_selection();
  m_Caret.box = box;
  m_Caret.node = node;
}

// Takes the nodes whose children changed; null entries are skipped. Their arrays are reset before
// the finishing step, whose index search reads them. An empty list still marks and lays out the
// whole tree, as the history does after restoring styles.
void CEqEdit::ed_finish_change(std::initializer_list<CEq*> changed) {
  for (CEq* node : changed)
    if (node != nullptr) eq_reset_array(node);
  ed_mark_all_changed();
  ed_finish_edit();
}

void CEqEdit::ed_mark_all_changed() {
  eq_set_all_flag(m_root, kEqStateNew, 1);
  eq_set_all_flag(m_root, EQFLAG_CALCED | EQFLAG_DRAWN, 0);
}

// Lays out again after a change of the given bits, but leaves the caret place and the attributes
// as they were.
void CEqEdit::ed_relayout_all(UInt32 bits) {
  eq_set_all_flag(m_root, bits, 1);
  eq_set_all_flag(m_root, EQFLAG_CALCED | EQFLAG_DRAWN, 0);
  eq_calc_all(m_root);
  m_Status |= kStatusModified | kStatusRecoveryDue;
}

void CEqEdit::ed_finish_edit() {
  DZ_WALK_HOP();
  finish_edit(&CEqn::eq_calc_all);
}

// The same finishing steps with eq_calc in place of eq_calc_all; it marks no nodes itself, so the
// caller must have done so.
void CEqEdit::ed_finish_marked_edit() {
  DZ_WALK_HOP();
  finish_edit(&CEqn::eq_calc);
}

// The order matters: the caret place is read from bounds that the layout has just set, and the
// reference position from the caret offset.
void CEqEdit::finish_edit(void (CEqn::*layout)(CEq*)) {
  ed_set_current_index();
  (this->*layout)(m_root);
  // Set here so that the call below does compute, and set again at the end because that call
  // clears it at a caret; the next query then starts afresh.
  m_Status |= kStatusStyleStale;
  ed_set_current_style();
  ed_set_caret_pos();
  ed_set_ref_caret_pos();
  m_Status |= kStatusModified | kStatusStyleStale | kStatusRecoveryDue;
}

bool CEqEdit::ed_selection_has_content() const {
  if (m_Selection.active == 0) return false;
  // A whole multibox holds its lines wherever it stands; an edge-less box
  // other than the root is a place, not a selection.
  auto is_multibox = [](const CEq* box) { return box != nullptr && box->m_type == EQTYPE_MULTIBOX; };
  // Two different boxes always count, and so does a node at either end. With one box and no nodes,
  // the root counts if it has a child and a multibox counts even when empty; an ordinary inner box
  // does not.
  return m_Selection.start.box != m_Selection.end.box || (m_Selection.start.box == m_root && m_root->m_child != nullptr) ||
         is_multibox(m_Selection.start.box) || m_Selection.start.node != nullptr || m_Selection.end.node != nullptr;
}
