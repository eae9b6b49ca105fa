// The commands that insert palette items, run the user toolbar's items and
// macros, and paste. The macro list's reader and the clipboard come with
// the tool-window and clipboard code; until an editor has them, those
// commands refuse as a refused edit does: one beep, nothing changed.
#include "editor/CEqEdit.h"
#include "editor/EqCommandLayer.h"
#include "editor/EqPaletteActions.h"
#include "platform/alerts/Alerts.h"

namespace {

UInt8 refuse() {
  SysBeep(1);
  return 0;
}

}  // namespace

UInt8 CEqEdit::ETemplate(short row, short item) {
  return edcmd::kept<CAction_Template>(*this, [&](CAction_Template& a) { return a.Do(row, item); });
}

UInt8 CEqEdit::ESymbol(short row, short item) {
  return edcmd::kept<CAction_Symbol>(*this, [&](CAction_Symbol& a) { return a.Do(row, item); });
}

UInt8 CEqEdit::EUser(UInt32 index) {
  return edcmd::kept<CAction_User>(*this, [&](CAction_User& a) { return a.Do(long(index)); });
}

UInt8 CEqEdit::EMacro(UInt32) { return refuse(); }
