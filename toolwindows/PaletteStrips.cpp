/*
 * Carries a cell chosen on a palette strip to one of two places: the equation view's editor, as a
 * template or symbol command, or the user toolbar's shared static list. Both paths turn a top
 * button and cell into a palette row and check the cell's range before using it. The strip acts
 * only once a view with an editor has been set.
 */
#include "toolwindows/PaletteStrips.h"

#include <algorithm>
#include <cstring>

#include "editor/core/CEqEdit.h"
#include "editor/palette/EqPaletteTable.h"
#include "model/CEq.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/memory/MacMemory.h"
#include "preferences/PalettePictures.h"
#include "view/CEqView.h"

namespace {

// The row counts across both palettes, as RowOf gives it, so 14 is a template row and 33 a symbol
// row; the item counts from 0 within its row.
struct RefusedItem {
  SInt32 row, item;
};
// Items that insert something, yet not as a toolbar button would: the
// template rows' own kinds, and the symbols that only join what is before
// them.
constexpr RefusedItem kRefusedItems[] = {
    {14, 1}, {2, 8},  {18, 25}, {18, 26}, {18, 27}, {19, 31},
    {33, 26}, {33, 27}, {34, 26}, {34, 27}, {35, 26}, {35, 27},
};

bool InsertsNothing(SInt32 row, SInt32 item) {
  const PaletteEntry entry = palette_entry(row, item);
  return entry == nullptr || entry == eqpalette::Do_Msg_Not_Supported || entry == eqpalette::Do_Nothing;
}

}  // namespace

bool SelectionRefusesItems(const CEqEdit& edit) {
  if (!edit.m_Selection.active) return false;
  // With no caret node the box stands in for it, so the parent tested is then the box's own.
  const CEq* current = edit.m_Caret.node != nullptr ? edit.m_Caret.node : edit.m_Caret.box;
  const CEq* parent = current != nullptr ? current->m_parent : nullptr;
  return parent != nullptr && (parent->m_type == EQTYPE_TEMPLATE || parent->m_type == EQTYPE_CHAR);
}

bool IsRefusedOnUserToolbar(SInt32 row, SInt32 item) {
  return InsertsNothing(row, item) ||
         std::any_of(std::begin(kRefusedItems), std::end(kRefusedItems),
                     [&](const RefusedItem& r) { return r.row == row && r.item == item; });
}

CEqPaletteStrip::CEqPaletteStrip(LStream* stream, bool templates) : CPopButtonList(stream) {
  SetArt(templates ? &PalettePictures::m_TemplatePicts : &PalettePictures::m_SymbolPicts,
         templates ? &PalettePictures::m_TemplateSubPicts : &PalettePictures::m_SymbolSubPicts, templates);
}

bool CEqPaletteStrip::Do(short top, short item) {
  CEqEdit* edit = mEqView != nullptr ? mEqView->GetEditor() : nullptr;
  if (edit == nullptr || item < 0 || item >= ItemCount(top)) return false;
  if (SelectionRefusesItems(*edit)) {
    SysBeep(1);
    return false;
  }
  const SInt16 row = RowOf(top);
  try {
    mEqView->RunCommand([&](CEqEdit& e) { return IsTemplatePalette() ? e.ETemplate(row, item) : e.ESymbol(row, item); });
  } catch (...) {
    return false;
  }
  return true;
}

bool CEqPaletteStrip::Do_Register(short top, short item) {
  // The present count as position makes Register append.
  return Register(top, item, CEqEdit::m_EqButtonHotKey.GetCount());
}

bool CEqPaletteStrip::Register(short top, short item, UInt32 position) {
  if (mEqView == nullptr || mEqView->GetEditor() == nullptr) return false;
  CHotKey& items = CEqEdit::m_EqButtonHotKey;
  const SInt16 row = RowOf(top);
  // The count is tested before adding, so 99 items still take one more and 100 refuse. The range
  // test precedes the refusal test, so palette entries are looked up only for cells the button
  // has.
  if (items.GetCount() >= kMaxUserToolbarItems || item < 0 || item >= ItemCount(top) ||
      IsRefusedOnUserToolbar(row, item)) {
    SysBeep(1);
    return false;
  }
  PicHandle picture = Make_Button(top, item);
  if (picture == nullptr) return false;
  const CHotKey::Item entry{row, item};
  const bool added = position >= items.GetCount() ? items.Append(HOTKEY{}, reinterpret_cast<Handle>(picture), entry)
                                                  : items.Insert(position, HOTKEY{}, reinterpret_cast<Handle>(picture), entry);
  if (!added) {
    // A picture the list did not take still belongs to this method and must be freed here; after a
    // successful add it is left alone.
    DisposeHandle(reinterpret_cast<Handle>(picture));
    return false;
  }
  return true;
}

bool CEqPaletteStrip::DoPopButtonKey(const SMouseDownEvent& press) {
  // Pop_Click takes a modifiable event, so it gets a copy and the caller's press stays unchanged.
  SMouseDownEvent copy = press;
  return Pop_Click(copy);
}

CEqPaletteStrip& FrontPaletteStrip(bool templates) {
  LWindow* front = UDesktop::FetchTopRegular();
  auto* panels =
      front != nullptr ? dynamic_cast<LMultiPanelView*>(front->FindPaneByID(FourCC(templates ? "EQPN" : "EQPs"))) : nullptr;
  auto* strip = panels != nullptr ? dynamic_cast<CEqPaletteStrip*>(panels->GetPanel(1)) : nullptr;
  if (strip == nullptr) LException::Throw(kNilPointerError);
  return *strip;
}
