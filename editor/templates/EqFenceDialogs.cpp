/*
 * Runs the two dialogs that choose a fence's symbols and height offset, for a new fence or for the
 * one at the caret. A button's position in its column also indexes the kind table, the pane ids
 * and the preview pictures, so all of these must keep the same order. Set_Values loads the
 * controls from the fence, messages keep the previews in step with the buttons, and Get_Values
 * reads the choice back. A changed height is applied here on OK, while the chosen kinds are only
 * reported to the caller.
 */
#include "editor/templates/EqFenceDialogs.h"

#include <cstdio>
#include <string>

#include "editor/templates/CAction_Fences.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "model/CEqn.h"
#include "platform/base/LException.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/core/URegistrar.h"

namespace {

// The side fences, one table for both columns: openers, closers, none.
constexpr EQVARIABLE kSideKinds[CEqChangeFenceType::kKindCount] = {
    EQVARIABLE(3),  EQVARIABLE(5),  EQVARIABLE(7),  EQVARIABLE(9),  EQVARIABLE(33), EQVARIABLE(39),
    EQVARIABLE(13), EQVARIABLE(11), EQVARIABLE(63), EQVARIABLE(65), EQVARIABLE(67), EQVARIABLE(22),
    EQVARIABLE(24), EQVARIABLE(57), EQVARIABLE(4),  EQVARIABLE(6),  EQVARIABLE(8),  EQVARIABLE(10),
    EQVARIABLE(34), EQVARIABLE(40), EQVARIABLE(14), EQVARIABLE(12), EQVARIABLE(64), EQVARIABLE(66),
    EQVARIABLE(68), EQVARIABLE(26), EQVARIABLE(27), EQVARIABLE(28), EQVARIABLE(-1),
};
// Each row: the fence below the content, the matching fence above it.
struct HorizontalKind {
  EQVARIABLE kind;
  SInt32 value;  // the symbol value a new fence of this kind gets
};
// Only rows 0 to 2 and 18 to 20, the ones IsOffered admits, have a value other than 0.
constexpr HorizontalKind kHorizontalKinds[CEqChangeHorizontalFence::kKindCount] = {
    {EQVARIABLE(20), 655}, {EQVARIABLE(18), 651}, {EQVARIABLE(16), 646}, {EQVARIABLE(69), 0}, {EQVARIABLE(71), 0},
    {EQVARIABLE(73), 0},   {EQVARIABLE(75), 0},   {EQVARIABLE(77), 0},   {EQVARIABLE(23), 0}, {EQVARIABLE(25), 0},
    {EQVARIABLE(81), 0},   {EQVARIABLE(93), 0},   {EQVARIABLE(83), 0},   {EQVARIABLE(85), 0}, {EQVARIABLE(87), 0},
    {EQVARIABLE(89), 0},   {EQVARIABLE(92), 0},   {EQVARIABLE(80), 0},   {EQVARIABLE(19), 480}, {EQVARIABLE(17), 476},
    {EQVARIABLE(15), 471}, {EQVARIABLE(70), 0},   {EQVARIABLE(72), 0},   {EQVARIABLE(74), 0}, {EQVARIABLE(76), 0},
    {EQVARIABLE(78), 0},   {EQVARIABLE(58), 0},   {EQVARIABLE(37), 0},   {EQVARIABLE(82), 0}, {EQVARIABLE(94), 0},
    {EQVARIABLE(84), 0},   {EQVARIABLE(86), 0},   {EQVARIABLE(88), 0},   {EQVARIABLE(90), 0}, {EQVARIABLE(91), 0},
    {EQVARIABLE(79), 0},
};

// The height dialogs: side fences step in spacing entry 84, fences above
// and below in entry 142.
constexpr EqFenceHeightDialog kSideHeightDialog{1107, 84};
constexpr EqFenceHeightDialog kHorizontalHeightDialog{1121, 142};

// A preview shows the base plus the position, so side position 28 (none) is picture 3128. The
// blank picture lies just below the horizontal base, where no position can reach it.
constexpr ResIDT kSidePictures = 3100;
constexpr ResIDT kHorizontalPictures = 3200;
constexpr ResIDT kBlankPicture = 3199;
// Positions 0 to 13 are openers (and symmetric kinds), 14 to 27 their
// closers; the first six of each half are offered.
constexpr SInt32 kSideHalf = 14;
constexpr SInt32 kHorizontalHalf = 18;
constexpr SInt32 kLastPairedOpener = 10;

bool is_on(const LControl* control) { return control != nullptr && control->GetValue() != 0; }

}  // namespace

// Has to run before either layout is read, since the registrar finds the class to build by its id.
void RegisterFenceDialogClasses() {
  URegistrar::RegisterClass<CEqChangeFenceType>(CEqChangeFenceType::class_ID);
  URegistrar::RegisterClass<CEqChangeHorizontalFence>(CEqChangeHorizontalFence::class_ID);
}

// ---- Shared ----

CEqFenceDialog::CEqFenceDialog(LStream* stream, const EQTEMP* kinds, SInt32 kindCount,
                               const EqFenceHeightDialog& heightDialog)
    : LDialogBox(stream), m_Kinds(kinds), m_KindCount(kindCount), m_HeightDialog(heightDialog) {
  // The document in front at creation is kept for the dialog's whole life. If there is none,
  // m_Edit stays null and the dialog behaves as if the caret were in no fence.
  if (auto front = eq_editor_services().front_document) m_Edit = front();
}

void CEqFenceDialog::FinishCreateSelf() {
  m_FirstPreview = Pane<LPicture>(kFirstPreview);
  m_SecondPreview = Pane<LPicture>(kSecondPreview);
  m_ChangeBox = Pane<LStdCheckBox>(kChangeBox);
  m_SecondBox = Pane<LStdCheckBox>(kSecondBox);
  m_HeightButton = Pane<LStdButton>(kHeightButton);
  Pane<LStdButton>(msg_OK);
  // The listener is removed only after this call, because a removal has an effect only once the
  // dialog is attached to its controls. The derived dialogs keep the same order.
  LDialogBox::FinishCreateSelf();
  // Read on OK only.
  m_ChangeBox->RemoveListener(this);
  // Without a height dialog the offset stays as it is.
  if (eq_editor_services().run_fence_height_dialog == nullptr) m_HeightButton->Disable();
}

CEq* CEqFenceDialog::SetCommonValues(bool force) {
  if (m_Edit == nullptr) return nullptr;
  m_Fence = CEqn::eq_find_template(m_Edit->m_Caret.node != nullptr ? m_Edit->m_Caret.node : m_Edit->m_Caret.box, m_Kinds,
                                   m_KindCount);
  if (m_Fence == nullptr) {
    m_ChangeBox->SetValue(0);
    m_ChangeBox->Disable();
    return nullptr;
  }
  m_ChangeBox->Enable();
  // Equal at the start; OK compares the two to see whether a new height was chosen.
  m_StartOffset = m_Offset = m_Fence->GetTemplateOption();
  ShowOffsetInTitle();
  // Inside the fence the change is what is likely meant; right after it, a
  // new fence.
  m_ChangeBox->SetValue(m_Fence != m_Edit->m_Caret.node ? 1 : 0);
  // A forced change locks the box on. Without a fence the method has already returned with the box
  // locked off, whatever force says.
  if (force) {
    m_ChangeBox->SetValue(1);
    m_ChangeBox->Disable();
  }
  return m_Fence;
}

void CEqFenceDialog::ShowOffsetInTitle() {
  Str255 title;
  std::string text = ToText(m_HeightButton->GetDescriptor(title));
  // An offset added earlier is cut off first, so "Height (+3)" turns into "Height (-2)" and, at 0,
  // into "Height". Searching from index 1 keeps a title that begins with the mark from being cut
  // to nothing.
  const size_t cut = text.find(" (", 1);
  if (cut != std::string::npos) text.erase(cut);
  if (m_Offset != 0) {
    char offset[16];
    std::snprintf(offset, sizeof offset, " (%+d)", int(m_Offset));
    text += offset;
  }
  m_HeightButton->SetDescriptor(ToPString(text, title));
}

void CEqFenceDialog::RunHeightDialog() {
  auto run = eq_editor_services().run_fence_height_dialog;
  if (m_Edit == nullptr || run == nullptr) return;
  // The height dialog works on a copy that is taken over only when it reports success, so
  // cancelling it keeps the offset.
  SInt16 height = SInt16(m_Offset);
  if (run(*m_Edit, m_Fence, m_HeightDialog, height)) m_Offset = height;
  ShowOffsetInTitle();
}

bool CEqFenceDialog::ListenToCommon(MessageT message, void* ioParam) {
  switch (message) {
    case msg_Nothing:
    case kChangeBox: return true;
    // With a starting offset of 2, a new height of 5 reaches EFence_Height only if the change box
    // is ticked. Otherwise the fence stays as it is and Get_Values still reports the 5.
    case msg_OK:
      // The new height is its own step, before the change of kinds.
      if (m_Edit != nullptr && m_Fence != nullptr && m_Offset != m_StartOffset && is_on(m_ChangeBox))
        m_Edit->EFence_Height(m_Fence, SInt16(m_Offset));
      LDialogBox::ListenToMessage(message, ioParam);
      return true;
    case msg_Cancel: LDialogBox::ListenToMessage(message, ioParam); return true;
    case kHeightButton: RunHeightDialog(); return true;
    default: return false;
  }
}

void CEqFenceDialog::ShowPicture(LPicture* preview, ResIDT picture) {
  preview->SetPictureID(picture);
  preview->Refresh();
}

// ---- Side fences ----

CEqChangeFenceType::CEqChangeFenceType(LStream* stream)
    : CEqFenceDialog(stream, kSideFenceKinds, SInt32(std::size(kSideFenceKinds)), kSideHeightDialog) {}

EQVARIABLE CEqChangeFenceType::KindAt(SInt32 position) {
  return position >= 0 && position < kKindCount ? kSideKinds[position] : EQVARIABLE(-1);
}

// Kind 4 gives 14. Kind -1 gives -1 although the table holds it at 28; ShowColumn makes that step
// itself.
SInt32 CEqChangeFenceType::PositionOf(SInt32 kind) {
  if (kind < 0) return -1;
  for (SInt32 k = 0; k < kKindCount; ++k)
    if (kSideKinds[k] == kind) return k;
  return -1;
}

// Admits 0 to 5, 14 to 19 and also 28, since 28 % 14 is 0, which keeps the none button usable.
bool CEqChangeFenceType::IsOffered(SInt32 position) { return position % kSideHalf <= 5; }

// Moves by half the table: 3 gives 17 and 17 gives 3. Positions 11 to 13 and 25 to 28 are their
// own partners.
SInt32 CEqChangeFenceType::PairPartner(SInt32 position) {
  if (position <= kLastPairedOpener) return position + kSideHalf;
  if (position >= kSideHalf && position <= kSideHalf + kLastPairedOpener) return position - kSideHalf;
  return position;
}

void CEqChangeFenceType::FinishCreateSelf() {
  for (SInt32 k = 0; k < kKindCount; ++k) {
    m_Left[k] = Pane<LStdRadioButton>(kFirstLeftButton + k);
    m_Right[k] = Pane<LStdRadioButton>(kFirstRightButton + k);
  }
  CEqFenceDialog::FinishCreateSelf();
  for (SInt32 k = 0; k < kKindCount; ++k) {
    // A kind that is not offered keeps its disabled button, so a fence that already has it can
    // still be shown.
    if (IsOffered(k)) continue;
    for (LStdRadioButton* button : {m_Left[k], m_Right[k]}) {
      button->Disable();
      button->RemoveListener(this);
    }
  }
}

void CEqChangeFenceType::ShowColumn(std::array<LStdRadioButton*, kKindCount>& column, LPicture* preview,
                                    SInt32 kind) {
  // No kind and a kind missing from the table both end on the none button, which keeps the index
  // valid. Kind 9 gives position 3 and picture 3103.
  SInt32 position = PositionOf(kind);
  if (position < 0) position = kNonePosition;
  column[position]->SetValue(1);
  ShowPicture(preview, ResIDT(kSidePictures + position));
}

void CEqChangeFenceType::Set_Values(bool force) {
  CEq* fence = SetCommonValues(force);
  const SInt32 shape = fence != nullptr ? fence->m_subtype : EQTEMP_LEFT_RIGHT;
  auto kind_of = [fence](int index, SInt32 missing) {
    CEq* child = fence->m_child;
    for (; child != nullptr && index > 0; --index) child = child->m_next;
    return child != nullptr ? child->m_subtype : missing;
  };
  SInt32 left = kNewLeft;
  SInt32 right = kNewRight;
  m_SecondBox->SetValue(shape == EQTEMP_LEFT_RIGHT ? 1 : 0);
  // Keeps the parentheses set above, and keeps kind_of, which dereferences fence, from running on
  // null.
  if (fence == nullptr) {
  } else if (shape == EQTEMP_LEFT) {
    // The unused side is disabled and set to none, so Get_Values reports -1 for it.
    for (LStdRadioButton* button : m_Right) button->Disable();
    left = kind_of(1, left);
    right = -1;
  } else if (shape == EQTEMP_RIGHT) {
    for (LStdRadioButton* button : m_Left) button->Disable();
    left = -1;
    right = kind_of(1, right);
  } else {
    left = kind_of(1, left);
    right = kind_of(2, right);
  }
  // Left goes first: if switching its button on sends a message, ListenToMessage may pick the
  // partner on the right, and the fence's own right kind must then replace it.
  ShowColumn(m_Left, m_FirstPreview, left);
  ShowColumn(m_Right, m_SecondPreview, right);
}

bool CEqChangeFenceType::Get_Values(EQVARIABLE& left, EQVARIABLE& right, int& offset) const {
  auto chosen = [](const std::array<LStdRadioButton*, kKindCount>& column) {
    for (SInt32 k = 0; k < kKindCount; ++k)
      if (is_on(column[k])) return KindAt(k);
    return EQVARIABLE(-1);
  };
  left = chosen(m_Left);
  right = chosen(m_Right);
  offset = int(GetOffset());
  return is_on(m_ChangeBox);
}

// The first button stands for the whole column, because Set_Values disables a column as a whole
// and position 0 is an offered one.
void CEqChangeFenceType::EnableOffered(std::array<LStdRadioButton*, kKindCount>& column) {
  if (column[0]->IsEnabled()) return;
  for (SInt32 k = 0; k < kKindCount; ++k)
    if (IsOffered(k)) column[k]->Enable();
}

void CEqChangeFenceType::ListenToMessage(MessageT message, void* ioParam) {
  if (ListenToCommon(message, ioParam)) return;
  if (message == kSecondBox) {
    // A one-sided fence may become two-sided: both columns open up.
    EnableOffered(m_Left);
    EnableOffered(m_Right);
    return;
  }
  // The columns' ids start 500 apart, so at most one difference is in range: message 1503 gives
  // 503 and 3, the fourth button on the right. A button that reports being switched off is
  // ignored.
  const SInt32 left = SInt32(message) - kFirstLeftButton;
  const SInt32 right = SInt32(message) - kFirstRightButton;
  if (left >= 0 && left < kKindCount && is_on(m_Left[left])) {
    ShowPicture(m_FirstPreview, ResIDT(kSidePictures + left));
    // Pairing runs only from left to right, so the right kind can be changed afterwards to get an
    // uneven pair. None on the left leaves the right column alone.
    if (is_on(m_SecondBox) && left != kNonePosition) {
      const SInt32 partner = PairPartner(left);
      m_Right[partner]->SetValue(1);
      ShowPicture(m_SecondPreview, ResIDT(kSidePictures + partner));
    }
  } else if (right >= 0 && right < kKindCount && is_on(m_Right[right])) {
    ShowPicture(m_SecondPreview, ResIDT(kSidePictures + right));
  }
  LDialogBox::ListenToMessage(message, ioParam);
}

// ---- Fences above and below ----

CEqChangeHorizontalFence::CEqChangeHorizontalFence(LStream* stream)
    : CEqFenceDialog(stream, kHorizontalFenceKinds, SInt32(std::size(kHorizontalFenceKinds)),
                     kHorizontalHeightDialog) {}

SInt32 CEqChangeHorizontalFence::Get_Index_from_FenceType(EQVARIABLE kind) {
  for (SInt32 k = 0; k < kKindCount; ++k)
    if (kHorizontalKinds[k].kind == kind) return k;
  return -1;
}

EQVARIABLE CEqChangeHorizontalFence::KindAt(SInt32 position) {
  return position >= 0 && position < kKindCount ? kHorizontalKinds[position].kind : EQVARIABLE(-1);
}

// A 0 stands both for a kind without a value and for a position outside the table.
SInt32 CEqChangeHorizontalFence::ValueAt(SInt32 position) {
  return position >= 0 && position < kKindCount ? kHorizontalKinds[position].value : 0;
}

// Admits 0 to 2 and 18 to 20; for example, 19 % 18 is 1 but 21 % 18 is 3.
bool CEqChangeHorizontalFence::IsOffered(SInt32 position) { return position % kHorizontalHalf <= 2; }

void CEqChangeHorizontalFence::FinishCreateSelf() {
  for (SInt32 k = 0; k < kKindCount; ++k) {
    m_Top[k] = Pane<LStdRadioButton>(kFirstLeftButton + k);
    m_Bottom[k] = Pane<LStdRadioButton>(kFirstRightButton + k);
  }
  m_TopGroup = Pane<LGroupBox>(kTopGroup);
  m_BottomGroup = Pane<LGroupBox>(kBottomGroup);
  CEqFenceDialog::FinishCreateSelf();
  m_SecondBox->RemoveListener(this);  // the label box is read on OK
  m_TopGroup->Hide();
  m_BottomGroup->Hide();
  for (SInt32 k = 0; k < kKindCount; ++k) {
    if (IsOffered(k)) continue;
    for (LStdRadioButton* button : {m_Top[k], m_Bottom[k]}) {
      button->Disable();
      button->RemoveListener(this);
    }
  }
}

// Preview and group switch together, so one side is visible at a time. The hidden preview gets the
// blank picture, so no earlier choice is left in it.
void CEqChangeHorizontalFence::ShowSide(bool top, SInt32 position) {
  LPicture* shown = top ? m_FirstPreview : m_SecondPreview;
  LPicture* blank = top ? m_SecondPreview : m_FirstPreview;
  ShowPicture(shown, ResIDT(kHorizontalPictures + position));
  ShowPicture(blank, kBlankPicture);
  blank->Hide();
  shown->Show();
  (top ? m_BottomGroup : m_TopGroup)->Hide();
  (top ? m_TopGroup : m_BottomGroup)->Show();
}

void CEqChangeHorizontalFence::Set_Values(bool force) {
  CEq* fence = SetCommonValues(force);
  CEq* symbol = nullptr;
  bool top = false;
  if (fence != nullptr) {
    const SInt32 shape = fence->m_subtype;
    const bool label = shape == EQTEMP_UPPER_HORIZONTAL || shape == EQTEMP_LOWER_HORIZONTAL;
    top = shape == EQTEMP_UPPER_HORIZONTAL || shape == EQTEMP_OVER;
    symbol = fence->m_child;
    // With a label the symbol is the third child, otherwise the second. Too few children leave it
    // null, which leads to the default below.
    for (int i = label ? 2 : 1; symbol != nullptr && i > 0; --i) symbol = symbol->m_next;
    m_SecondBox->SetValue(label ? 1 : 0);
  } else {
    m_SecondBox->SetValue(0);
  }
  const SInt32 position = symbol != nullptr ? Get_Index_from_FenceType(EQVARIABLE(symbol->m_subtype)) : -1;
  // No fence, no symbol and an unlisted kind all get the default: the first kind below the
  // content, with picture 3200.
  if (position < 0) {
    m_Bottom[kNewPosition]->SetValue(1);
    ShowSide(false, kNewPosition);
    return;
  }
  (top ? m_Top : m_Bottom)[position]->SetValue(1);
  ShowSide(top, position);
}

// The scan stops at the first button that is on, so at most one of top and bottom is set; both at
// -1 means that no button was on.
bool CEqChangeHorizontalFence::Get_Values(EQVARIABLE& top, EQVARIABLE& bottom, bool& label, int& offset) const {
  top = bottom = EQVARIABLE(-1);
  for (SInt32 k = 0; k < kKindCount; ++k) {
    if (is_on(m_Top[k])) {
      top = KindAt(k);
      break;
    }
    if (is_on(m_Bottom[k])) {
      bottom = KindAt(k);
      break;
    }
  }
  label = is_on(m_SecondBox);
  offset = int(GetOffset());
  return is_on(m_ChangeBox);
}

void CEqChangeHorizontalFence::ListenToMessage(MessageT message, void* ioParam) {
  if (ListenToCommon(message, ioParam)) return;
  const SInt32 top = SInt32(message) - kFirstLeftButton;
  const SInt32 bottom = SInt32(message) - kFirstRightButton;
  // Top ids run from 1000 to 1035 and bottom ids from 1500 to 1535. Checking the value keeps a
  // button that was just switched off from bringing its side back.
  if (top >= 0 && top < kKindCount && is_on(m_Top[top]))
    ShowSide(true, top);
  else if (bottom >= 0 && bottom < kKindCount && is_on(m_Bottom[bottom]))
    ShowSide(false, bottom);
  LDialogBox::ListenToMessage(message, ioParam);
}
