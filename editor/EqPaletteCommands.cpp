// The commands that insert palette items, run the user toolbar's items and
// macros, and paste. Their tables, lists and readers come with the palette,
// tool-window and clipboard code; until an editor has them, each command
// refuses as a refused edit does: one beep, nothing changed. The key
// handler and the shortcuts call them as they will call the finished ones.
#include "editor/CEqEdit.h"
#include "platform/alerts/Alerts.h"

namespace {

UInt8 refuse() {
  SysBeep(1);
  return 0;
}

}  // namespace

UInt8 CEqEdit::ETemplate(short, short) { return refuse(); }
UInt8 CEqEdit::ESymbol(short, short) { return refuse(); }
UInt8 CEqEdit::EUser(UInt32) { return refuse(); }
UInt8 CEqEdit::EMacro(UInt32) { return refuse(); }
UInt8 CEqEdit::EPaste() { return refuse(); }
