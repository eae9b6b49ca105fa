// The commands that insert palette items and run the user toolbar's items
// (the macros and paste: CAction_Paste.cpp).
#include "editor/core/CEqEdit.h"
#include "editor/core/EqCommandLayer.h"
#include "editor/palette/EqPaletteActions.h"

UInt8 CEqEdit::ETemplate(short row, short item) {
  return edcmd::kept<CAction_Template>(*this, [&](CAction_Template& a) { return a.Do(row, item); });
}

UInt8 CEqEdit::ESymbol(short row, short item) {
  return edcmd::kept<CAction_Symbol>(*this, [&](CAction_Symbol& a) { return a.Do(row, item); });
}

UInt8 CEqEdit::EUser(UInt32 index) {
  return edcmd::kept<CAction_User>(*this, [&](CAction_User& a) { return a.Do(long(index)); });
}

