/*
 * Holds one table that says which kinds of action exist and which of them the undo history keeps,
 * and the closing step of a kept action. Both queries go through the same lookup, so a number
 * without a row is neither a kind nor kept. Finished works on the editor the action points to: it
 * brings the nudge list into line with the tree, drops the selection anchors and sets status bits.
 * It has to run after the step has succeeded, because it reads the tree as the step left it.
 */
#include "editor/core/CAction.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "editor/core/CEqEdit.h"

namespace {

// Every kind with whether the command layer keeps it for undo.
struct ActionKind {
  ACTION_TYPE type;
  bool kept;
};

// The order of the rows has no meaning, but every kind needs one: a kind left out would count as
// unknown and would not be kept.
constexpr ActionKind kActionKinds[] = {
    {ACTION_ALIGNMENT, true},
    {ACTION_BACK_DELETE, true},
    {ACTION_BLOCK_DELETE, true},
    {ACTION_BOTTOM, false},
    {ACTION_BACK_TAB, false},
    {ACTION_CHAR, true},
    {ACTION_COPY, false},
    {ACTION_CUT, true},
    {ACTION_DEFINE_SIZE, true},
    {ACTION_DEFINE_SPACING, true},
    {ACTION_DEFINE_STYLE, true},
    {ACTION_DELETE, true},
    {ACTION_DOWN, false},
    {ACTION_END, false},
    {ACTION_EQ_SIZE, true},
    {ACTION_EQ_STYLE, true},
    {ACTION_FONT_FACE, true},
    {ACTION_FONT_NAME, true},
    {ACTION_HOME, false},
    {ACTION_LEFT, false},
    {ACTION_MACRO, true},
    {ACTION_PASTE, true},
    {ACTION_RETURN, true},
    {ACTION_RIGHT, false},
    {ACTION_SELECT_ALL, false},
    {ACTION_FONT_SIZE, true},
    {ACTION_SYMBOL, true},
    {ACTION_TAB, false},
    {ACTION_TEMPLATE, true},
    {ACTION_TOP, false},
    {ACTION_UP, false},
    {ACTION_USER, true},
    {ACTION_VIEW_RATE, false},
    {ACTION_FENCE_ALIGNMENT, true},
    {ACTION_ROOT_ALIGNMENT, true},
    {ACTION_DEFAULT_STYLE, true},
    {ACTION_COLOR, true},
    {ACTION_MATRIX_ADD, true},
    {ACTION_MATRIX_DEL, true},
    {ACTION_MATRIX_CHANGE, true},
    {ACTION_BOX_UNDERLINE, true},
    {ACTION_SCRIPTBOX_ALIGNMENT, true},
    {ACTION_FENCE_HEIGHT, true},
    {ACTION_LARGEOP_ALIGNMENT, true},
    {ACTION_LINE_SPACING, true},
    {ACTION_DEFINE_STYLESET, true},
    {ACTION_COPY_AS_LATEX, false},
    {ACTION_COPY_AS_ASCIIMATH, false},
    {ACTION_COPY_AS_SPEECH_TEXT, false},
    {ACTION_BACK_COLOR, true},
    {ACTION_CHANGE_LIMIT_POSITION, true},
    {ACTION_CHANGE_VARIABLE_INTEGRAL, true},
    {ACTION_CHANGE_FRAME_TYPE, true},
    {ACTION_CHANGE_FENCE_TYPE, true},
    {ACTION_CHANGE_HORIZONTAL_FENCE, true},
};

// Takes a plain number rather than the enum, so that numbers in the gaps can be asked about: 22,
// between ACTION_MACRO (21) and ACTION_PASTE (26), matches no row and gives null.
const ActionKind* find_kind(SInt32 number) {
  const auto* kind = std::find_if(std::begin(kActionKinds), std::end(kActionKinds),
                                  [number](const ActionKind& k) { return k.type == number; });
  return kind != std::end(kActionKinds) ? kind : nullptr;
}

}  // namespace

// False has two meanings here: ACTION_COPY has a row that says false, while 22 has no row.
// action_type_exists tells them apart.
bool action_is_kept(ACTION_TYPE type) {
  const ActionKind* kind = find_kind(type);
  return kind != nullptr && kind->kept;
}

bool action_type_exists(SInt32 number) { return find_kind(number) != nullptr; }

CAction::CAction(CEqEdit* edit, ACTION_TYPE type, unsigned char undoable)
    : m_Undoable(undoable), m_Type(type), m_Edit(edit) {}

void CAction::Finished() {
  if (m_Edit == nullptr) return;
  // The exchange reads the flag and clears it at once, so KeepNudges counts for one step: the next
  // UnDo or ReDo rebuilds the list unless it says so again.
  if (!std::exchange(m_NudgesKept, false)) m_Edit->eq_register_all_nudge(m_Edit->m_root);
  // The anchor of a mouse or Shift selection may name a node the change
  // took out: a later Shift extension starts afresh from the caret.
  m_Edit->m_Selection.anchorBox = m_Edit->m_Selection.anchorNode = nullptr;
  m_Edit->m_Status |= CEqEdit::kStatusModified | CEqEdit::kStatusRecoveryDue | CEqEdit::kStatusStyleStale;
}
