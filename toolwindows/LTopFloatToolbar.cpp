/*
 * Connects a floating toolbar with the front document in both directions. FinishCreateSelf finds
 * the controls and listens to them; ListenToMessage then turns clicks and pop-up choices into
 * commands for the front window, or into direct work on its equation view. The other way, the Set
 * and Update methods show the document's fonts, spacing, style set and undo counts. The program
 * changes its pop-ups inside StQuietPopup, so that such a change is not taken for a choice.
 * mShownStyleSet remembers the last matched style-set item, and CEqPref keeps the window's place.
 */
#include "toolwindows/LTopFloatToolbar.h"

#include <cstdlib>
#include <memory>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "foundation/HString.h"
#include "model/EqSpacingSlots.h"
#include "model/EqTables.h"
#include "model/StyleSetSettings.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/text/TextFolding.h"
#include "preferences/CEqPref.h"
#include "toolwindows/FrontDocument.h"
#include "toolwindows/LengthText.h"
#include "toolwindows/LineSpacingSteps.h"
#include "toolwindows/StyleSetServices.h"
#include "toolwindows/CPopButtonList.h"
#include "toolwindows/TearOffLists.h"
#include "toolwindows/ToolWindowStates.h"
#include "view/CEqView.h"

namespace {

constexpr ResIDT kAppFontMenu = 132;
constexpr PaneIDT kTemplatePanels = FourCC("EQPN");
// The preference dialog's spacing tab, which holds the line spacing.
constexpr SInt16 kSpacingTab = 1;
// The size pop-up's item that stands for a typed size, and the index of
// its command.
constexpr SInt16 kTypedSizeItem = 12, kTypedSizeCommandIndex = 13;
// The fixed items of the style-set pop-up.
enum : SInt16 { kCustomSet = 1, kDefaultSet = 2, kFactorySet = 3, kStyleSetDialog = 4, kSetSeparator = 5,
                kFirstSavedSet = 6 };
constexpr SInt32 kBlankFontIndex = 65536;

// Commands of the size pop-up's items (kind 1) and the style pop-up's (kind 2).
constexpr CommandT kSizeCommands[] = {10510, 10511, 10512, 10513, 10514, 10515, 10516,
                                      10517, 10518, 10519, 0,     10522, 10520};
constexpr CommandT kStyleCommands[] = {10400, 10401, 10402, 10403, 10404, 10405, 10406,
                                       10407, 0,     401,   402,   403,   10411};
// ConvertIndex2Command checks an index against 13 and then reads either table with it, so both
// must keep 13 entries.
static_assert(std::size(kSizeCommands) == 13 && std::size(kStyleCommands) == 13);

// Commands the icon buttons send the front window as they stand.
struct ButtonCommand {
  PaneIDT button;
  CommandT command;
  CommandT withControl;
};
constexpr ButtonCommand kButtonCommands[] = {
    {LTopFloatToolbar::kAlignLeft, 10600, 10600},   {LTopFloatToolbar::kAlignCentre, 10601, 10601},
    {LTopFloatToolbar::kAlignRight, 10602, 10602},  {LTopFloatToolbar::kSizeUp, 10523, 10524},
    {LTopFloatToolbar::kSizeDown, 10525, 10526},
};

// One of the given modifiers is enough. The keys are read at the time of the call, not at the time
// of the click.
bool HeldDown(UInt32 modifiers) { return (GetCurrentKeyModifiers() & modifiers) != 0; }

void SendToFrontWindow(CommandT command, void* ioParam) {
  if (LWindow* front = UDesktop::FetchTopRegular()) front->ProcessCommand(command, ioParam);
}

void ToggleShown(LWindow* window, ToolWindowShown stateElement) {
  if (window == nullptr) return;
  const bool show = !window->IsVisible();
  show ? window->Show() : window->Hide();
  CEqPref::sFloatWinState[stateElement] = show ? 1 : 0;
}

// Copies text and enabled state but no command numbers, so the command of a copied item has to be
// found by its position, as ConvertIndex2Command does for sizes.
void CopyMenuInto(LStdPopupMenu& popup, const LMenu& menu) {
  popup.DeleteAllItems();
  for (SInt16 i = 1; i <= menu.CountItems(); ++i) popup.AppendItem(menu.GetItem(i).text, menu.GetItem(i).enabled);
}

// Turns a failed load into null, so that the callers can keep the items they have.
std::unique_ptr<LMenu> MenuOfResource(ResIDT id) {
  try {
    return std::make_unique<LMenu>(id);
  } catch (const LException&) {
    return nullptr;
  }
}

// A pop-up changed by the program, not chosen by the user: it broadcasts
// nothing meanwhile.
class StQuietPopup {
 public:
  explicit StQuietPopup(LStdPopupMenu& popup) : mPopup(popup) { mPopup.StopBroadcasting(); }
  // Runs on an early return or an exception too, so the pop-up is not left mute.
  ~StQuietPopup() { mPopup.StartBroadcasting(); }
  StQuietPopup(const StQuietPopup&) = delete;
  StQuietPopup& operator=(const StQuietPopup&) = delete;

 private:
  LStdPopupMenu& mPopup;
};

void SetTitle(LControl* control, const std::string& text) {
  Str255 title;
  PStrSet(title, text, 255);
  control->SetDescriptor(title);
  control->Refresh();
}

}  // namespace

LTopFloatToolbar::LTopFloatToolbar(LStream* stream) : LWindow(stream) {}

LTopFloatToolbar::~LTopFloatToolbar() {
  // Deleted at Quit before the preferences are written: where the desktop
  // left it is kept.
  GetGlobalBounds(CEqPref::sMainToolbarLocation.bounds);
  if (MainToolbar() == this) SetMainToolbar(nullptr);
}

// Throws instead of returning null, so a layout that lacks a control fails while the toolbar is
// being made, and FinishCreateSelf can use the result unchecked. The const_cast is needed because
// FindPaneByID is not const.
LControl* LTopFloatToolbar::Control(PaneIDT id) const {
  auto* control = dynamic_cast<LControl*>(const_cast<LTopFloatToolbar*>(this)->FindPaneByID(id));
  if (control == nullptr) LException::Throw(kNilPointerError);
  return control;
}

void LTopFloatToolbar::FinishCreateSelf() {
  // Takes the IDs from kTemplateA to kPalettes as a run without gaps; one without a control
  // throws. The same numbers come back as messages in ListenToMessage.
  for (PaneIDT id = kTemplateA; id <= kPalettes; ++id) {
    LControl* button = Control(id);
    if (id == kSpareA || id == kSpareB)
      button->Disable();
    else
      button->AddListener(this);
  }
  mSpacingButton = Control(kSpacingButton);
  mPalettes = Control(kPalettes);
  mUndoCount = Control(kUndoCount);
  mRedoCount = Control(kRedoCount);
  // The order must be that of the pane IDs, as id - kFontPopup picks the member to fill.
  LStdPopupMenu** popups[] = {&mFont, &mSize, &mStyle, &mStyleSet};
  for (PaneIDT id = kFontPopup; id <= kStyleSetPopup; ++id) {
    auto* popup = dynamic_cast<LStdPopupMenu*>(Control(id));
    if (popup == nullptr) LException::Throw(kNilPointerError);
    popup->AddListener(this);
    *popups[id - kFontPopup] = popup;
  }
  // These calls write through the members set above without checking them, so they have to follow
  // the lookups.
  FillFontMenu();
  SetUndoRedoValue(0, 0);
  SetLineSpacingButtonValue(CEqn::m_DefaultEqDefineSpaceTbl[size_t(Sp::kLineSpacing)], linespacing::kDefaultDecimals);
  CNotificationCenter::getDefaultCenter()->addObserver(this, kStyleSetListChanged);
}

// The families of the application's Font menu, then a blank item for a
// selection of several fonts. Every family can be chosen, whatever the menu
// bar's last status sweep left enabled (with no document, none).
void LTopFloatToolbar::FillFontMenu() {
  StQuietPopup quiet(*mFont);
  mFont->DeleteAllItems();
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  if (const LMenu* fonts = bar ? bar->FetchMenu(kAppFontMenu) : nullptr)
    for (SInt16 i = 1; i <= fonts->CountItems(); ++i) mFont->AppendItem(fonts->GetItem(i).text);
  // The blank item has to stay last: the items before it then keep the Font menu's numbers, which
  // ChooseFromMenuBar relies on, and SetFontIndex finds the blank one as CountItems. With 20
  // families it is item 21.
  mFont->AppendItem("  ", false);
}

// ---- Pop-up commands ----

CommandT LTopFloatToolbar::ConvertIndex2Command(SInt16 index, SInt16 kind) {
  // Items count from 1 and the tables from 0: size item 1 gives 10510 and item 13 gives 10520. The
  // answer 0 also comes from the tables themselves, for size item 11 and style item 9.
  if (index < 1 || index > 13) return 0;
  if (kind == 1) return kSizeCommands[index - 1];
  if (kind == 2) return kStyleCommands[index - 1];
  return 0;
}

void LTopFloatToolbar::ListenToMessage(MessageT message, void* ioParam) {
  // Only messages from kFontPopup up are taken to carry an item number; for those below it the
  // parameter is not read.
  const SInt32 item = ioParam != nullptr && message >= kFontPopup ? *static_cast<SInt32*>(ioParam) : 0;
  // The document window set the pop-up itself: the broadcast is its echo.
  if (message == kFontPopup || message == kSizePopup || message == kStylePopup) {
    // The flag covers a single broadcast and is spent here, so the user's next choice goes
    // through.
    if (mCommandVariable) {
      mCommandVariable = false;
      return;
    }
  }
  switch (message) {
    case kTemplateA:
    case kTemplateB: {
      LWindow* front = UDesktop::FetchTopRegular();
      if (front == nullptr) return;
      auto* panels = dynamic_cast<LMultiPanelView*>(front->FindPaneByID(kTemplatePanels));
      auto* strip = panels ? dynamic_cast<CPopButtonList*>(panels->GetPanel(1)) : nullptr;
      if (strip == nullptr) LException::Throw(kNilPointerError);
      strip->Do(3, short(message - kTemplateA));
      return;
    }
    case kPreferences:
    case kSpacingButton:
      // On the spacing button either key turns the click into a command for the front window.
      // Otherwise both buttons open the same dialog, at the tab kept in CEqPref or at the spacing
      // tab.
      if (message == kSpacingButton && HeldDown(shiftKey | optionKey)) return SendToFrontWindow(10639, nullptr);
      if (auto open = eq_editor_services().open_preferences)
        open(message == kPreferences ? CEqPref::sPrefWinTab : kSpacingTab);
      return;
    case kClipWindow:
      if (auto window = main_toolbar_services().clip_window) ToggleShown(window(), kClipWindowShown);
      return;
    case kUserToolbar:
      if (auto window = main_toolbar_services().user_toolbar) ToggleShown(window(), kUserToolbarShown);
      return;
    case kSpacingDown:
    case kSpacingUp: return StepLineSpacing(message == kSpacingUp);
    case kUndo:
    case kRedo:
    case kRedraw: return UndoOrRedo(PaneIDT(message));
    case kPalettes: return ShowHidePalettes();
    case kFontPopup: return ChooseFromMenuBar(item, ioParam);
    case kSizePopup: return ChooseSize(item, ioParam);
    case kStylePopup: return SendToFrontWindow(ConvertIndex2Command(SInt16(item), 2), ioParam);
    case kStyleSetPopup: return ChooseStyleSet(item);
    default: break;
  }
  // Reached by messages the switch does not handle. With Control held kSizeUp sends 10524 instead
  // of 10523; a message missing from the table too is ignored.
  for (const ButtonCommand& b : kButtonCommands)
    if (b.button == PaneIDT(message)) return SendToFrontWindow(HeldDown(controlKey) ? b.withControl : b.command, nullptr);
}

void LTopFloatToolbar::ChooseFromMenuBar(SInt32 item, void* ioParam) {
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  const LMenu* fonts = bar ? bar->FetchMenu(kAppFontMenu) : nullptr;
  // The pop-up holds names only, so the command is taken from the Font menu at the same position.
  // The blank item lies one past the menu's end and is refused here.
  if (fonts == nullptr || item < 1 || item > fonts->CountItems()) return;
  SendToFrontWindow(fonts->CommandFromIndex(SInt16(item)), ioParam);
}

void LTopFloatToolbar::ChooseSize(SInt32 item, void* ioParam) {
  if (item != kTypedSizeItem) return SendToFrontWindow(ConvertIndex2Command(SInt16(item), 1), ioParam);
  // The item shows a size typed before ("13.5pt"), or the word of the dialog.
  const std::string text = mSize->GetItemText(kTypedSizeItem);
  // atof stops at the unit, so "13.5pt" gives 13.5. Empty text or a word starting with an ASCII
  // letter gives -1 in place of a size.
  float size = !text.empty() && static_cast<signed char>(text[0]) <= '9' ? float(std::atof(text.c_str())) : -1;
  // Index 13 is used because item 12 itself would map to 10522, not 10520. The size is a local, so
  // its address is good only while the command is handled.
  SendToFrontWindow(ConvertIndex2Command(kTypedSizeCommandIndex, 1), &size);
}

void LTopFloatToolbar::ChooseStyleSet(SInt32 item) {
  // The dialog's item is a command, not a set: the pop-up goes on naming
  // the document's settings while the dialog is up.
  if (item == kStyleSetDialog) SetQuietly(mStyleSet, mShownStyleSet);
  switch (item) {
    case kDefaultSet: SendToFrontWindow(10113, nullptr); break;
    case kFactorySet: SendToFrontWindow(10114, nullptr); break;
    case kStyleSetDialog: SendToFrontWindow(10112, nullptr); break;
    default: {
      // The custom item and the separator lie below kFirstSavedSet and end here, with no command
      // sent.
      if (item < kFirstSavedSet || item > mStyleSet->CountItems()) return;
      const std::string name = mStyleSet->GetItemText(SInt16(item));
      if (name.empty()) return;
      Str255 pascal;
      PStrSet(pascal, name, 255);
      SendToFrontWindow(10115, pascal);
    }
  }
  // Matches the pop-up to what the command left in the document. Without a front equation it
  // returns early, which the next step makes up for.
  checkCurrentStyles();
  // Without a document nothing was applied: the pop-up shows what it did.
  if (FrontEquationView() == nullptr) SetQuietly(mStyleSet, mShownStyleSet);
}

// ---- Buttons ----

void LTopFloatToolbar::StepLineSpacing(bool up) {
  CEqView* view = FrontEquationView();
  if (view == nullptr) return;
  const UInt32 held = GetCurrentKeyModifiers();
  linespacing::Step(*view, up, (held & shiftKey) != 0, (held & optionKey) != 0, (held & controlKey) != 0);
  ShowFrontLineSpacing();
}

void LTopFloatToolbar::UndoOrRedo(PaneIDT id) {
  CEqView* view = FrontEquationView();
  if (view == nullptr) return;
  view->RunCommand([id](CEqEdit& edit) -> UInt8 {
    if (id == kUndo) return edit.m_ActionMgr.Undo();
    if (id == kRedo) return edit.m_ActionMgr.Redo();
    edit.eq_set_all_flag(edit.m_root, EQFLAG_DRAWN, 0);  // every node drawn anew
    return 1;
  });
}

void LTopFloatToolbar::ShowHidePalettes() {
  std::vector<tearoffwindow>& templates = tearoffs::Templates();
  std::vector<tearoffwindow>& symbols = tearoffs::Symbols();
  // One window decides for all: the first template or, without templates, the first symbol window.
  // If it is hidden or null, the windows that exist are all shown, even when some were visible
  // already, so one click makes a mixed state uniform.
  const std::vector<tearoffwindow>& deciding = templates.empty() ? symbols : templates;
  if (deciding.empty()) return;
  const bool show = deciding.front().window == nullptr || !deciding.front().window->IsVisible();
  for (const auto* list : {&templates, &symbols})
    for (const tearoffwindow& t : *list)
      if (t.window != nullptr) show ? t.window->Show() : t.window->Hide();
  CEqPref::sFloatWinState[kPalettesShown] = show ? 1 : 0;
}

// ---- What the program shows on it ----

void LTopFloatToolbar::SetQuietly(LStdPopupMenu* popup, SInt32 item) {
  if (popup == nullptr) return;
  StQuietPopup quiet(*popup);
  popup->SetValue(item);
}

void LTopFloatToolbar::SetStyleIndex(SInt32 index) { SetQuietly(mStyle, index); }
void LTopFloatToolbar::SetSizeIndex(SInt32 index) { SetQuietly(mSize, index); }

void LTopFloatToolbar::SetFontIndex(SInt32 index) {
  if (mFont == nullptr) return;
  SetQuietly(mFont, index >= kBlankFontIndex ? mFont->CountItems() : index);
}

void LTopFloatToolbar::SetFontIndex(ConstStr255Param name) {
  if (mFont == nullptr || mFont->CountItems() == 0) return;
  // Starts at the blank last item, which the loop leaves out, so an unknown name ends there. The
  // comparison ignores case and diacritical marks.
  SInt16 found = mFont->CountItems();
  for (SInt16 i = 1; i < mFont->CountItems(); ++i) {
    Str255 text;
    PStrSet(text, mFont->GetItemText(i), 255);
    if (EqualString(text, name, false, false)) {
      found = i;
      break;
    }
  }
  SetQuietly(mFont, found);
}

void LTopFloatToolbar::SetSizeMenuItemText(SInt16 item, ConstStr255Param text) {
  if (mSize != nullptr && item >= 1 && item <= mSize->CountItems()) mSize->SetMenuItemText(item, text);
}

void LTopFloatToolbar::SetSizeMenuID(ResIDT menuID) {
  if (mSize == nullptr) return;
  const std::unique_ptr<LMenu> menu = MenuOfResource(menuID);
  if (menu == nullptr) return;  // no menu of that unit: the last one stays
  // Saved before the items are replaced and set again afterwards, so a change of unit keeps the
  // chosen position.
  const SInt32 shown = mSize->GetValue();
  {
    StQuietPopup quiet(*mSize);
    CopyMenuInto(*mSize, *menu);
    mSize->SetValue(shown);
  }
  mSize->Refresh();
}

void LTopFloatToolbar::updateStyleSetPopup() {
  if (mStyleSet == nullptr) return;
  const auto menuOfSets = style_set_services().style_set_menu;
  const LMenu* sets = menuOfSets ? menuOfSets() : nullptr;
  // A menu from the service is only borrowed, while one loaded here belongs to `fixed`, which has
  // to live until the items are copied.
  const std::unique_ptr<LMenu> fixed = sets ? nullptr : MenuOfResource(kStyleSetMenu);
  if (sets == nullptr) sets = fixed.get();
  if (sets == nullptr) return;
  {
    StQuietPopup quiet(*mStyleSet);
    CopyMenuInto(*mStyleSet, *sets);
  }
  mStyleSet->Refresh();
}

void LTopFloatToolbar::listener(const char* name, void*, void*) {
  if (std::string_view(name) == kStyleSetListChanged) updateStyleSetPopup();
}

void LTopFloatToolbar::checkCurrentStyles() {
  const auto checkMarkStyleSet = style_set_services().check_mark_style_set;
  if (checkMarkStyleSet == nullptr || mStyleSet == nullptr || mStyleSet->CountItems() < kFactorySet) return;
  CEqView* view = FrontEquationView();
  if (view == nullptr) return;
  const StyleSetSettings document = StyleSetSettings::OfDocument(*view->GetEditor());
  const bool factory = IsSameStyleSet(document, StyleSetSettings::Factory());
  const bool byDefault = IsSameStyleSet(document, StyleSetSettings::Defaults());
  const SInt16 marked = factory ? kFactorySet : byDefault ? kDefaultSet : kCustomSet;
  StQuietPopup quiet(*mStyleSet);
  // Marks just the fixed items, up to 5; the saved sets from 6 on are not touched by this loop.
  for (SInt16 i = 1; i < kFirstSavedSet && i <= mStyleSet->CountItems(); ++i)
    mStyleSet->SetItemMark(i, i == marked ? kCheckMark : kNoMark);
  const SInt16 saved = checkMarkStyleSet(mStyleSet, SInt16(mStyleSet->GetValue()));
  // A saved set, 6 or above, goes before the fixed ones. For a document equal to both the default
  // and the factory set the value becomes 2, while the mark stands on 3.
  const SInt16 value = saved >= kFirstSavedSet ? saved : SInt16(byDefault ? kDefaultSet : factory ? kFactorySet : kCustomSet);
  if (mStyleSet->GetValue() != value) mStyleSet->SetValue(value);
  // ChooseStyleSet goes back to this item when its dialog is chosen or when there is no front
  // equation.
  mShownStyleSet = value;
}

void LTopFloatToolbar::UpdateButtons() {
  const bool anyTearOff = !tearoffs::Templates().empty() || !tearoffs::Symbols().empty();
  anyTearOff ? mPalettes->Enable() : mPalettes->Disable();
  CEqView* view = FrontEquationView();
  if (view != nullptr && view->GetEditor()->m_Caret.box != nullptr) ShowFrontLineSpacing();
}

void LTopFloatToolbar::UpdateAll() {
  checkCurrentStyles();
  SetUndoRedoValue();
  UpdateButtons();
  for (LControl* control : {static_cast<LControl*>(mFont), static_cast<LControl*>(mSize),
                            static_cast<LControl*>(mStyle), static_cast<LControl*>(mStyleSet), mSpacingButton})
    control->Refresh();
}

void LTopFloatToolbar::SetUndoRedoValue(UInt32 undo, UInt32 redo) {
  SetTitle(mUndoCount, std::to_string(undo));
  SetTitle(mRedoCount, std::to_string(redo));
}

void LTopFloatToolbar::SetUndoRedoValue() {
  if (CEqView* view = FrontEquationView()) {
    const CActionMgr& actions = view->GetEditor()->m_ActionMgr;
    SetUndoRedoValue(actions.m_UndoCount, actions.m_RedoCount);
  }
}

void LTopFloatToolbar::SetLineSpacingButtonValue(const HUnit& spacing) {
  SetLineSpacingButtonValue(spacing, linespacing::kStepDecimals);
}

void LTopFloatToolbar::SetLineSpacingButtonValue(const HUnit& spacing, unsigned decimals) {
  SetTitle(mSpacingButton, LengthText(spacing, decimals));
}

void LTopFloatToolbar::ShowFrontLineSpacing() {
  CEqView* view = FrontEquationView();
  // With no front equation the default spacing is shown, as when the toolbar was made.
  if (view == nullptr) {
    SetLineSpacingButtonValue(CEqn::m_DefaultEqDefineSpaceTbl[size_t(Sp::kLineSpacing)],
                              linespacing::kDefaultDecimals);
    return;
  }
  const CEqEdit& edit = *view->GetEditor();
  const CEq* line = edit.m_Caret.box;
  const HUnit none;
  SetTitle(mSpacingButton, linespacing::ButtonText(edit.spacing(Sp::kLineSpacing),
                                                    line ? line->GetLineSpacing(1) : none,
                                                    line ? line->GetLineSpacing(2) : none));
}

// ---- Window behaviour ----

void LTopFloatToolbar::ActivateSelf() {
  LWindow::ActivateSelf();
  if (IsVisible()) ShowFrontLineSpacing();
}

// A drag is recorded in `bounds`, which the destructor writes once more, while DoSetBounds records
// in `frame`.
void LTopFloatToolbar::WindowDragged() { GetGlobalBounds(CEqPref::sMainToolbarLocation.bounds); }

void LTopFloatToolbar::DoSetBounds(const Rect& globalBounds) {
  LWindow::DoSetBounds(globalBounds);
  // Read after the base class has applied the bounds, so what is kept is where the window then
  // stands.
  GetGlobalBounds(CEqPref::sMainToolbarLocation.frame);
}

void LTopFloatToolbar::ClickInGoAway(const EventRecord& event) { HideByCloseBox(*this, event, kMainToolbarShown); }
