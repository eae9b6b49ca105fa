/*
 * Reads clipboard or macro text as KVF, builds a tree from it and puts the tree into the equation
 * as one undoable step. CAction_Paste::Do and CAction_Macro::Do find the text; both end in Insert,
 * which loads the tree before it touches the selection and then records what undo needs. UnDo and
 * ReDo work from that record through m_Removals and set the box's background colour to match. The
 * conversion functions turn plain text into KVF, and g_PastedFromDragAndDrop decides which scrap
 * is read.
 */
#include "editor/clipboard/CAction_Paste.h"

#include <algorithm>
#include <new>

#include "editor/clipboard/EqBufferPaste.h"
#include "editor/clipboard/EqPasteRoutes.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqCommandLayer.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/core/EqNodeRuns.h"
#include "editor/typing/EqLeafBuilders.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "model/EqTree.h"
#include "model/kvf/ContentText.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfWriter.h"
#include "platform/alerts/Alerts.h"

UInt8 g_PastedFromDragAndDrop = 0;

namespace edclip {

OSStatus PasteScrap(ScrapRef* scrap) {
  return g_PastedFromDragAndDrop != 0 ? GetDragScrap(scrap) : GetCurrentScrap(scrap);
}

// The destructor restores the earlier value, not 0, so a scope nested in another leaves the outer
// drop in force.
ScopedDropScrap::ScopedDropScrap() : mWasDrop(g_PastedFromDragAndDrop) { g_PastedFromDragAndDrop = 1; }
ScopedDropScrap::~ScopedDropScrap() { g_PastedFromDragAndDrop = mWasDrop; }

}  // namespace edclip

UInt8 CAction_Paste::Do() {
  if (m_Edit == nullptr || m_State != kNew) return 0;
  CEqEdit& e = *m_Edit;
  if (e.m_Selection.active != 0 && e.ed_is_single_part_selected()) return 0;
  ScrapRef scrap = nullptr;
  if (edclip::PasteScrap(&scrap) != noErr) return 0;
  edpaste::PasteText text;
  if (edpaste::ReadClipboard(*this, scrap, text) != edpaste::Outcome::kText) return 0;
  return Insert(text.kvf, text.already_kvf) ? 1 : 0;
}

bool CAction_Paste::Insert(const std::string& kvf, bool alreadyKvf, bool versionAlerts) {
  CEqEdit& e = *m_Edit;
  // NULs inside the text are blanks; one at its end ends it.
  std::string text = kvf;
  // The reader is given a C string, which ends at its first NUL. Of the five characters a, b, NUL,
  // c, NUL the last is dropped and the inner NUL becomes a blank, giving "ab c".
  if (!text.empty() && text.back() == '\0') text.pop_back();
  std::replace(text.begin(), text.end(), '\0', ' ');
  // The tree is read at the size of the box it is meant for: the start box of a selection, or else
  // the caret's box.
  CEq* place = e.m_Selection.active != 0 ? e.m_Selection.start.box : e.m_Caret.box;
  const EQSIZE size = place != nullptr ? EQSIZE(place->m_size) : EQSIZE_FULL;
  CKvfReader reader(e, KvfBudget(), KvfReadOptions{versionAlerts});
  CEq* tree = reader.eq_load(text.c_str(), size);
  if (tree == nullptr) return false;
  // An empty equation inserts nothing: the selection is not touched.
  if (ed_is_empty_equation(tree)) {
    eq_dispose_all(tree);
    return false;
  }
  do_info_t selection;
  if (e.m_Selection.active != 0 && !ed_replace_selection(e, selection)) {
    eq_dispose_all(tree);
    return false;
  }
  // Taken after the selection has been replaced, since its removal may move the caret, and before
  // the paste, which may change both the caret and the box's colour.
  m_Prev = e.m_Caret.node;
  m_ColoredBox = e.m_Caret.box;
  m_OldBackColor = m_ColoredBox != nullptr ? m_ColoredBox->m_back_color : 0;
  if (!ed_buffer_paste(e, tree, &m_Inserted)) {
    eq_dispose_all(tree);
    // A failed paste loses nothing: the selection it removed comes back.
    if (selection.removal != nullptr) selection.removal->UnDo();
    return false;
  }
  // From here the action owns the removal. Until now it stayed in the local record, so that a
  // failed paste could undo it.
  m_Removals.m_SelectionRemoval = std::move(selection.removal);
  m_NewBackColor = m_ColoredBox->m_back_color;
  e.ed_mark_all_changed();
  if (!alreadyKvf) e.eq_check_all_math_style(e.m_root);
  e.ed_finish_edit();
  m_State = kDone;
  return true;
}

bool CAction_Paste::HoldsColor(UInt32 uid) const {
  if (m_Removals.HoldsColor(uid)) return true;
  if (m_ColoredBox == nullptr) return false;
  // Answers for the colour the box does not have at the moment: the old one after a paste or redo,
  // the new one after an undo. An action not yet run has neither.
  if (m_State == kDone) return m_OldBackColor == uid;
  return m_State == kUndone && m_NewBackColor == uid;
}

UInt8 CAction_Paste::UnDo() {
  if (m_State != kDone) return 0;
  CEqEdit& e = *m_Edit;
  if (!m_Removals.UnDo(e, m_Inserted.first_box, m_Prev, m_Inserted.last, m_Inserted.last_box)) return 0;
  m_ColoredBox->m_back_color = m_OldBackColor;
  e.ed_finish_change({});
  m_State = kUndone;
  return 1;
}

UInt8 CAction_Paste::ReDo() {
  if (m_State != kUndone) return 0;
  CEqEdit& e = *m_Edit;
  if (!m_Removals.ReDo()) return 0;
  m_ColoredBox->m_back_color = m_NewBackColor;
  e.ed_finish_change({});
  m_State = kDone;
  return 1;
}

// The text is replaced only at the end, so it is still the plain text when the allocation fails.
OSErr CAction_Paste::ConvertTextClipToKVFM(std::string& text) {
  CEqEdit& e = *m_Edit;
  HString kvf;
  eq_save_information(e, kvf);
  eq_save_setting(e, kvf, EQCOLOR_SAVE_ALL);
  Handle plain = NewHandle(Size(text.size()));
  if (plain == nullptr) return MemError();
  std::copy(text.begin(), text.end(), *plain);
  ConvertTextToContent(plain, kvf);
  DisposeHandle(plain);
  text.assign(kvf.view());
  return noErr;
}

OSErr CAction_Paste::ConvertTextClipToKVFM(Handle block) {
  if (block == nullptr) return -109;
  std::string text(*block, size_t(GetHandleSize(block)));
  text = text.substr(0, text.find('\0'));
  if (const OSErr err = ConvertTextClipToKVFM(text); err != noErr) return err;
  // One byte more than the text, for the closing NUL: a text of 5 characters needs 6 bytes.
  // Resizing may move the block, so *block is read afresh below.
  SetHandleSize(block, Size(text.size() + 1));
  if (const OSErr err = MemError(); err != noErr) return err;
  std::copy(text.begin(), text.end(), *block);
  (*block)[text.size()] = '\0';
  return noErr;
}

UInt8 CAction_Macro::Do(long index) {
  if (m_Edit == nullptr || m_State != kNew) return 0;
  CEqEdit& e = *m_Edit;
  if (e.m_Selection.active != 0 && e.ed_is_single_part_selected()) {
    SysBeep(1);
    return 0;
  }
  const MacroHotKey& macros = CEqEdit::m_EqMacroHotKey;
  const UInt32 count = macros.GetCount();
  if (macros.m_pictures.GetCount() != count || macros.m_texts.GetCount() != count) {
    NoteAlertToUser(kMessageStrings, msg::kUserListsDisagree);
    return 0;
  }
  // With 3 macros the indexes 0 to 2 pass; with an empty list none does.
  if (index < 0 || UInt32(index) >= count) return 0;
  // Clips are read without the alert about texts of other versions.
  return Insert(macros.GetText(UInt32(index)), true, false) ? 1 : 0;
}

UInt8 CEqEdit::EMacro(UInt32 index) {
  return edcmd::kept<CAction_Macro>(*this, [&](CAction_Macro& a) { return a.Do(long(index)); });
}

UInt8 CEqEdit::EPaste() {
  return edcmd::kept<CAction_Paste>(*this, [](CAction_Paste& a) { return a.Do(); });
}
