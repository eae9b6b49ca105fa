// The clipboard commands as actions: Copy and the copy-as commands run once
// and change nothing; Cut copies and then removes the selection with undo;
// Paste (CAction_Paste.h) inserts what the clipboard holds.
#pragma once

#include <memory>

#include "editor/core/CAction.h"
#include "editor/typing/CAction_BlockDelete.h"

class CAction_Copy : public CAction {
 public:
  explicit CAction_Copy(CEqEdit* edit) : CAction(edit, ACTION_COPY, 0) {}
  // Copies the selection; true whatever Copy answered. Throws
  // InternalAssertError on an action already run.
  UInt8 Do() override;
  UInt8 UnDo() override { return 1; }
  UInt8 ReDo() override { return 1; }
};

class CAction_Cut : public CAction {
 public:
  explicit CAction_Cut(CEqEdit* edit) : CAction(edit, ACTION_CUT, 1) {}
  // Copies the selection and removes it; false, nothing removed, when the
  // copy fails. Throws InternalAssertError on an action already run.
  UInt8 Do() override;
  // The clipboard is left as it is.
  UInt8 UnDo() override;
  UInt8 ReDo() override;
  bool HoldsColor(UInt32 uid) const override { return m_BlockDelete != nullptr && m_BlockDelete->HoldsColor(uid); }

  std::unique_ptr<CAction_BlockDelete> m_BlockDelete;
};

class CAction_CopyAsLaTeX : public CAction {
 public:
  explicit CAction_CopyAsLaTeX(CEqEdit* edit) : CAction(edit, ACTION_COPY_AS_LATEX, 0) {}
  // Nothing without a mode.
  UInt8 Do() override { return 0; }
  UInt8 Do(int mode);
  UInt8 UnDo() override { return 1; }
  UInt8 ReDo() override { return 1; }
};

class CAction_CopyAsAsciiMath : public CAction {
 public:
  explicit CAction_CopyAsAsciiMath(CEqEdit* edit) : CAction(edit, ACTION_COPY_AS_ASCIIMATH, 0) {}
  UInt8 Do() override;
  UInt8 UnDo() override { return 1; }
  UInt8 ReDo() override { return 1; }
};

class CAction_CopyAsSpeechText : public CAction {
 public:
  explicit CAction_CopyAsSpeechText(CEqEdit* edit) : CAction(edit, ACTION_COPY_AS_SPEECH_TEXT, 0) {}
  UInt8 Do() override;
  UInt8 UnDo() override { return 1; }
  UInt8 ReDo() override { return 1; }
};
