// Paste: the first usable flavour of the clipboard (or, during a drop, of
// the drag scrap) made KVF text, read into a tree and inserted at the caret
// or in place of the selection, as one undoable action. Undo relinks the
// very nodes: the pasted ones go out by a block delete, the replaced
// selection comes back by undoing its removal.
//
// The order of the flavours, the recognition of text and the readers it
// calls are in EqPasteRoutes.cpp; a reader the program lacks (a null entry
// of the editor's seam) is a route that fails, and the order goes on.
#pragma once

#include <string>

#include "editor/core/CAction.h"
#include "editor/clipboard/EqClipboard.h"
#include "editor/typing/EqInsertionActions.h"
#include "editor/typing/EqInsertionRecord.h"

class CAction_Paste : public CAction {
 public:
  explicit CAction_Paste(CEqEdit* edit) : CAction(edit, ACTION_PASTE, 1) {}

  // False, nothing changed, when nothing on the clipboard could be pasted
  // (a beep and an alert, unless a drop runs it), when the selection is
  // one part of a template, or when the text read gives no tree.
  UInt8 Do() override;
  UInt8 UnDo() override;
  UInt8 ReDo() override;
  // The removals, and the background colour of the pasted root's box that
  // does not show.
  bool HoldsColor(UInt32 uid) const override;

  // Plain text (Mac OS Roman) in block replaced by a KVF text holding it
  // as characters, with edit's information and a settings section; 0, or
  // -109 for a null block, -108 when the block cannot grow.
  OSErr ConvertTextClipToKVFM(Handle block);
  OSErr ConvertTextClipToKVFM(std::string& text);

  // The insertion step: KVF text read and put at the caret or over the
  // selection. alreadyKvf: the text is the program's own, so the automatic
  // math style is not run over the whole equation again. False, nothing
  // changed, when the text gives no tree or the insertion fails.
  // versionAlerts: the reader may warn of a text of another version.
  bool Insert(const std::string& kvf, bool alreadyKvf, bool versionAlerts = true);

  ed_block_t m_Inserted;
  CEq* m_Prev = nullptr;  // the caret node the paste went after
  CInsertionUndo m_Removals;
  // The box that took the pasted root's background colour, with its own.
  CEq* m_ColoredBox = nullptr;
  UInt32 m_OldBackColor = 0;
  UInt32 m_NewBackColor = 0;

 protected:
  CAction_Paste(CEqEdit* edit, ACTION_TYPE type) : CAction(edit, type, 1) {}
};

// A stored macro inserted at the caret or over the selection; undone as a
// paste is.
class CAction_Macro : public CAction_Paste {
 public:
  explicit CAction_Macro(CEqEdit* edit) : CAction_Paste(edit, ACTION_MACRO) {}
  // Nothing: a macro is inserted with Do(index).
  UInt8 Do() override { return 1; }
  // Macro index of the macro list; false, nothing changed, for a single
  // part selected (a beep), an index past the list, lists of different
  // lengths (message 35), or a text that gives no equation.
  UInt8 Do(long index);
};
