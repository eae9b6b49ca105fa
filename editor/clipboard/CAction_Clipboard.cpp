/*
 * Runs the copy commands and Cut as action objects, which the CEqEdit commands at the end start.
 * Cut copies first and then leaves the removal to a CAction_BlockDelete that it keeps; its undo
 * and redo are passed on to that object. A cut's state moves on only after the step has succeeded,
 * so a failed undo or redo leaves the state where it was.
 */
#include "editor/clipboard/CAction_Clipboard.h"

#include "editor/clipboard/EqCopy.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqCommandLayer.h"
#include "platform/base/LException.h"

namespace {

// A clipboard action runs once, on an editor.
void require_new(const CAction& action) {
  if (action.m_Edit == nullptr || action.m_State != CAction::kNew)
    throw InternalAssertError("a clipboard action runs once");
}

}  // namespace

UInt8 CAction_Copy::Do() {
  require_new(*this);
  ed_copy(*m_Edit);
  m_State = kDone;
  return 1;
}

// The removal is kept only once it has succeeded. If it fails, the action stays kNew with
// m_BlockDelete null, though the copy has already been made.
UInt8 CAction_Cut::Do() {
  require_new(*this);
  if (!ed_copy(*m_Edit)) return 0;
  auto removal = std::make_unique<CAction_BlockDelete>(m_Edit);
  if (removal->Do() == 0) return 0;
  m_BlockDelete = std::move(removal);
  m_State = kDone;
  return 1;
}

UInt8 CAction_Cut::UnDo() {
  if (m_State != kDone || m_BlockDelete == nullptr) throw InternalAssertError("a cut undone without its removal");
  if (m_BlockDelete->UnDo() == 0) return 0;
  m_State = kUndone;
  return 1;
}

// Unlike UnDo, a call in the wrong state answers 0 and does not throw.
UInt8 CAction_Cut::ReDo() {
  if (m_State != kUndone || m_BlockDelete == nullptr || m_BlockDelete->ReDo() == 0) return 0;
  m_State = kDone;
  return 1;
}

UInt8 CAction_CopyAsLaTeX::Do(int mode) {
  require_new(*this);
  return ed_copyAsLaTeX(*m_Edit, mode, nullptr) ? 1 : 0;
}

UInt8 CAction_CopyAsAsciiMath::Do() {
  require_new(*this);
  return ed_copyAsAsciiMath(*m_Edit, nullptr) ? 1 : 0;
}

UInt8 CAction_CopyAsSpeechText::Do() {
  require_new(*this);
  return ed_copyAsSpeechText(*m_Edit, nullptr) ? 1 : 0;
}

// ---- The commands ----

UInt8 CEqEdit::ECopy() {
  return edcmd::copy<CAction_Copy>(*this, [](CAction_Copy& a) { return a.Do(); });
}

UInt8 CEqEdit::ECut() {
  return edcmd::kept<CAction_Cut>(*this, [](CAction_Cut& a) { return a.Do(); });
}

UInt8 CEqEdit::ECopyAsLaTeX(int mode) {
  return edcmd::copy<CAction_CopyAsLaTeX>(*this, [&](CAction_CopyAsLaTeX& a) { return a.Do(mode); });
}

UInt8 CEqEdit::ECopyAsAsciiMath() {
  return edcmd::copy<CAction_CopyAsAsciiMath>(*this, [](CAction_CopyAsAsciiMath& a) { return a.Do(); });
}

UInt8 CEqEdit::ECopyAsSpeechText() {
  return edcmd::copy<CAction_CopyAsSpeechText>(*this, [](CAction_CopyAsSpeechText& a) { return a.Do(); });
}
