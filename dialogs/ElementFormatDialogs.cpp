/*
 * Turns an alignment number into the one lit radio button of a modal dialog and back again. An
 * alignment dialog looks up its buttons once, in FinishCreateSelf; Set_Value then lights one and
 * Get_Value works the number out from whichever is lit, so no copy of the alignment is kept. The
 * helpers serve the run of such a dialog: StKeepTarget around it, SetQuietly while filling it,
 * AnsweredOK until it is closed.
 */
#include "dialogs/ElementFormatDialogs.h"

#include "dialogs/FenceHeightDialogs.h"
#include "platform/framework/controls/LToggles.h"
#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/dialogs/StDialogHandler.h"

namespace {

// Null entries are passed over because the third button of CEqDlgSqrt may be missing.
template <size_t N>
void all_off(const std::array<LStdRadioButton*, N>& buttons) {
  for (LStdRadioButton* button : buttons)
    if (button != nullptr) button->SetValue(0);
}

bool is_on(const LStdRadioButton* button) { return button != nullptr && button->GetValue() != 0; }

}  // namespace

StKeepTarget::StKeepTarget() : m_Target(LCommander::GetTarget()) {}

// The object has to be declared before the StDialogHandler, so that it is destroyed after it and
// the handler's going cannot undo the switch.
StKeepTarget::~StKeepTarget() {
  if (m_Target != nullptr) LCommander::SwitchTarget(m_Target);
  LCommander::SetUpdateCommandStatus(true);
}

void SetQuietly(LControl& control, SInt32 value) {
  control.StopBroadcasting();
  control.SetValue(value);
  control.StartBroadcasting();
}

// Without `other`, messages such as Apply are dropped and the dialog stays open.
bool AnsweredOK(StDialogHandler& handler, const std::function<void(MessageT)>& other) {
  for (;;) {
    const MessageT message = handler.DoDialog();
    if (message == msg_OK) return true;
    if (message == msg_Cancel) return false;
    if (message != msg_Nothing && other) other(message);
  }
}

void RegisterElementFormatDialogs() {
  URegistrar::RegisterClass<CEqAdjustFenceHeight>(CEqAdjustFenceHeight::class_ID);
  URegistrar::RegisterClass<CEqScriptBoxAlign>(CEqScriptBoxAlign::class_ID);
  URegistrar::RegisterClass<CEqDlgBoxHeight>(CEqDlgBoxHeight::class_ID);
  URegistrar::RegisterClass<CEqDlgFence>(CEqDlgFence::class_ID);
  URegistrar::RegisterClass<CEqDlgSqrt>(CEqDlgSqrt::class_ID);
}

// ---- Box height ----

void CEqDlgBoxHeight::FinishCreateSelf() {
  for (size_t n = 0; n < m_Choices.size(); ++n) m_Choices[n] = RequirePane<LStdRadioButton>(*this, PaneIDT(1000 + n));
  LDialogBox::FinishCreateSelf();
}

// ---- Fence alignment ----

void CEqDlgFence::FinishCreateSelf() {
  for (SInt32 n = 0; n < kAlignmentCount; ++n)
    m_Alignments[n] = RequirePane<LStdRadioButton>(*this, kFirstAlignment + n);
  m_Ordinary = RequirePane<LStdRadioButton>(*this, kOrdinaryMark);
  m_VerticalLineMark = RequirePane<LStdRadioButton>(*this, kVerticalLineMark);
  m_VerticalLineMark->Disable();
  LDialogBox::FinishCreateSelf();
}

// A value outside 0-5, say 7, leaves the alignment buttons all off, and Get_Value then answers 0
// for a vertical-line fence and 3 for an ordinary one.
void CEqDlgFence::Set_Value(EQALIGN_FENCE align, bool verticalLine) {
  all_off(m_Alignments);
  if (align >= 0 && align < kAlignmentCount) m_Alignments[align]->SetValue(1);
  m_VerticalLine = verticalLine;
  LStdRadioButton* shown = verticalLine ? m_VerticalLineMark : m_Ordinary;
  LStdRadioButton* hidden = verticalLine ? m_Ordinary : m_VerticalLineMark;
  hidden->SetValue(0);
  hidden->Disable();
  shown->Enable();
  shown->SetValue(1);
}

EQALIGN_FENCE CEqDlgFence::Get_Value() const {
  for (SInt32 n = 0; n < kAlignmentCount; ++n)
    if (is_on(m_Alignments[n])) return n;
  return m_VerticalLine ? kFactoryVerticalLine : kFactoryOrdinary;
}

// ---- Root and big-operator alignment ----

void CEqDlgSqrt::FinishCreateSelf() {
  m_Alignments[0] = RequirePane<LStdRadioButton>(*this, kFirstAlignment);
  m_Alignments[1] = RequirePane<LStdRadioButton>(*this, kFirstAlignment + 1);
  // A layout may lack this pane, so it is looked up without RequirePane; the cast then gives null.
  m_Alignments[2] = dynamic_cast<LStdRadioButton*>(FindPaneByID(kThirdAlignment));
  LDialogBox::FinishCreateSelf();
}

void CEqDlgSqrt::Set_Value(EQALIGN_TEMPLATE align) {
  all_off(m_Alignments);
  const bool offered = align >= 0 && align < 3 && m_Alignments[align] != nullptr;
  m_Alignments[offered ? align : 0]->SetValue(1);
}

// The first button is not tested: 0 also stands for none lit. An alignment of 2 set on a layout
// without the third button therefore reads back as 0.
EQALIGN_TEMPLATE CEqDlgSqrt::Get_Value() const {
  if (is_on(m_Alignments[1])) return EQALIGN_TEMPLATE(1);
  if (is_on(m_Alignments[2])) return EQALIGN_TEMPLATE(2);
  return EQALIGN_TEMPLATE(0);
}
