// What the user toolbar's buttons do: a click, inserting an item, removing
// a button, adding a palette item.
#include <cstdlib>

#include "editor/core/CEqEdit.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "toolwindows/CUserItemToolbar.h"
#include "toolwindows/FrontDocument.h"
#include "toolwindows/PaletteStrips.h"
#include "view/CEqView.h"

namespace {

constexpr UInt16 kQuestionAlert = 128;
constexpr DialogItemIndex kCancelItem = 2;
constexpr SInt16 kSymbolRowOffset = 18;
// A press that moves further than this becomes a drag.
constexpr SInt16 kClickSlop = 2;
constexpr UInt32 kReleasePauseTicks = 5;

bool MovedPastSlop(Point from, Point to) {
  return std::abs(to.h - from.h) > kClickSlop || std::abs(to.v - from.v) > kClickSlop;
}

}  // namespace

CUserItemToolbar::CUserItemToolbar(LStream* stream) : CUserItemToolbarBase(stream) {
  SetPictures(&CEqEdit::m_EqButtonHotKey.m_pictures);
  MakeButtonRects();
}

// Command alone removes, Command-Control inserts, anything else inserts.
void CUserItemToolbar::ClickSelf(const SMouseDownEvent& event) {
  MakeButtonRects();  // the list may have changed since the last drawing
  const SInt32 index = ButtonAt(event.whereLocal);
  if (index < 0) return;
  DrawPressed(index);
  const UInt32 pictures = ButtonCount();
  bool dragged = false;
  while (!dragged && StillDown()) {
    Point now;
    GetGlobalMouse(&now);
    if (MovedPastSlop(event.macEvent.where, now)) {
      dragged = ClickToDrag(event.macEvent, index);
      // The drag may have taken the button away.
      if (ButtonCount() != pictures) return;
    }
  }
  Delay(kReleasePauseTicks, nullptr);
  Redraw();
  if (IsKeyDown(kVK_Option) || IsKeyDown(kVK_RightOption)) DrawOneToolTips(index);
  if (dragged) return;
  const EventModifiers m = event.macEvent.modifiers;
  if ((m & cmdKey) != 0 && (m & (shiftKey | optionKey)) == 0 && (m & controlKey) == 0) {
    if (Button_Do_Delete(index)) Redraw();
  } else {
    Button_Do(index);
  }
}

// An exception on the way inserts nothing: the key goes on to the next
// handler.
bool CUserItemToolbar::Button_Do(long index) {
  try {
    CEqView* view = FrontEquationView();
    CEqEdit* edit = view != nullptr ? view->GetEditor() : nullptr;
    if (edit == nullptr || index < 0 || UInt32(index) >= ButtonCount()) return false;
    if (SelectionRefusesItems(*edit)) {
      SysBeep(1);
      return false;
    }
    return view->RunCommand([index](CEqEdit& e) { return e.EUser(UInt32(index)); }) != 0;
  } catch (...) {
    return false;
  }
}

// Asks only when there is a document to remove it for: without one the
// removal is refused anyway.
bool CUserItemToolbar::Button_Do_Delete(long index) {
  CHotKey& items = CEqEdit::m_EqButtonHotKey;
  if (FrontEquationView() == nullptr || items.GetCount() == 0 || index < 0 || UInt32(index) >= items.GetCount())
    return false;
  if (CautionAlertToUser(kMessageStrings, msg::kDeleteItem, kQuestionAlert) == kCancelItem) return true;
  if (!items.InStep()) {
    NoteAlertToUser(kMessageStrings, msg::kUserListsDisagree);
    return false;
  }
  if (!items.Delete(UInt32(index))) return false;
  mHovered = -1;
  MakeButtonRects();
  return true;
}

bool CUserItemToolbar::RegisterButton(SInt16 row, SInt16 item, UInt32 position) {
  if (CEqEdit::m_EqButtonHotKey.GetCount() >= kMaxUserToolbarItems) {
    SysBeep(1);
    return false;
  }
  const bool templates = row < kSymbolRowOffset;
  CEqPaletteStrip& strip = FrontPaletteStrip(templates);
  return strip.Register(SInt16(templates ? row : row - kSymbolRowOffset), item, position);
}
