// The application's menus and commands: the menu bar, the Font menu of the
// installed families, the Window menu's document items, the tool windows'
// commands and the Help menu's links.
#include <algorithm>
#include <utility>

#include "app/TearOffWindowMaker.h"
#include "app/CEqApp.h"
#include "app/DocumentWindows.h"
#include "app/document/CEqDocument.h"
#include "app/FontMenuSelection.h"
#include "app/UpdateCheck.h"
#include "dialogs/ImportExportOptions.h"
#include "foundation/alerts.h"
#include "model/OpenTypeFontNames.h"
#include "platform/base/LException.h"
#include "platform/fonts/Fonts.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/resources/Resources.h"
#include "toolwindows/ShortcutsDialog.h"
#include "preferences/CEqPref.h"
#include "toolwindows/CColorWindow.h"
#include "toolwindows/CMathClipWindow.h"
#include "toolwindows/LUserToolbar.h"
#include "toolwindows/LTopFloatToolbar.h"
#include "toolwindows/ToolWindowStates.h"

namespace {

// List 221 holds the Window menu's changing texts in pairs, hidden text first and shown text next:
// 1 and 2 for the main toolbar, up to 7 and 8 for the colour window, then 11 and 12 for the
// palettes.
constexpr SInt16 kWindowMenuTexts = 221;
constexpr SInt16 kLinkList = 2310;
constexpr CommandT kCheckForUpdate = 2310, kFirstLink = 2311, kLastLink = 2319;
constexpr CommandT kImportExportOptions = 32124;
constexpr CommandT kShortcuts = 10142;
constexpr CommandT kRedoCommand = 10213;
// The framework's Preferences command and the Edit menu's.
constexpr CommandT kPreferenceCommands[] = {27, 10111};
constexpr size_t kShortestLink = 6;

// The tool windows' commands and where their state is kept.
struct ToolWindowCommand {
  CommandT command;
  SInt16 item;           // of the Window menu
  int shownElement;      // of CEqPref::sFloatWinState
  SInt16 hiddenText;     // of string list 221; the shown text follows it
  // Decides what a command does while its window is missing: the main toolbar's row throws, the
  // other three rows count as obeyed and do nothing.
  bool requiresWindow;   // 'nilP' when the window does not exist
};
constexpr ToolWindowCommand kToolWindowCommands[] = {
    {2212, 1, kMainToolbarShown, 1, true},   // main toolbar
    {2213, 2, kUserToolbarShown, 3, false},  // user toolbar
    {2214, 3, kClipWindowShown, 5, false},  // clip window
    {2215, 4, kColorWindowShown, 7, false},  // colour window
};

// Null means that the command is not one of the four show/hide commands; obeying and status
// updating both rely on that to pass on to their other cases.
const ToolWindowCommand* FindToolWindowCommand(CommandT command) {
  for (const ToolWindowCommand& c : kToolWindowCommands)
    if (c.command == command) return &c;
  return nullptr;
}

// An all-zero rectangle: nothing was saved.
bool IsSaved(const Rect& r) { return r.top != 0 || r.left != 0 || r.bottom != 0 || r.right != 0; }

// The window's top-left at the saved one, kept on the screens h and v pixels in.
void MoveToSavedPlace(LWindow& window, const Rect& saved, SInt16 h, SInt16 v) {
  // An unsaved place leaves the window where it is. The colour window depends on this, having no
  // default place to fall back on.
  if (!IsSaved(saved)) return;
  // Worked on in a copy, because the saved place is the preferences' own and must not change when
  // the screen bounds shift it. Just the top-left is used; the size comes from the saved frame.
  Rect at = saved;
  MoveRectInsideScreenBound(at, h, v);
  window.MoveWindowTo(at.left, at.top);
}

// Faces of a family's members, by their style bits (bold 1, italic 2).
const char* FaceName(FMFontStyle style) {
  // Only the two lowest bits count, so a style of 5 (bold plus a higher bit) still gives "Bold".
  switch (style & 3) {
    case 0: return "Regular";
    case 1: return "Bold";
    case 2: return "Italic";
    default: return "Bold Italic";
  }
}

// An empty string stands for a family whose name can't be had; the Font menu leaves such families
// out.
std::string FamilyName(FMFontFamily family) {
  Str255 name;
  return FMGetFontFamilyName(family, name) == noErr ? ToText(name) : std::string();
}

std::vector<FMFontFamily> InstalledFamilies() {
  std::vector<FMFontFamily> families;
  FMFontFamilyIterator it;
  FMCreateFontFamilyIterator(&it);
  // The loop ends at the first result other than noErr, be it the end of the list or a failure,
  // and the families found so far are kept. The iterator must be disposed of after the loop either
  // way.
  for (FMFontFamily family; FMGetNextFontFamily(&it, &family) == noErr;) families.push_back(family);
  FMDisposeFontFamilyIterator(&it);
  return families;
}

// Builds one family's submenu, its items in the order FamilyFaceStyles gives the styles. The
// caller owns it until it hands it to the menu bar.
std::unique_ptr<LMenu> FaceMenu(ResIDT id, FMFontFamily family) {
  auto menu = std::make_unique<LMenu>(id, FamilyName(family));
  for (FMFontStyle style : FamilyFaceStyles(family)) {
    SMenuItem item;
    item.text = FaceName(style);
    menu->AppendItem(item);
  }
  return menu;
}

}  // namespace

// ---- Menus ----------------------------------------------------------------------------------

void CEqApp::MakeMenuBar() {
  mMenuBar = std::make_unique<LMenuBar>(kMenuBarID);
  // Both menus must be there before anything is filled in: the Font menu is rebuilt in place and
  // document windows are listed in the Window menu.
  if (!mMenuBar->FetchMenu(DocumentWindows::kWindowMenuID) || !mMenuBar->FetchMenu(kFontMenuID))
    LException::Throw(kNilPointerError);
  MakeDezodavovFontMenu();
  // Redo answers Ctrl-Y too, as it does in most programs of a Linux desktop
  // (the menu shows Shift-Ctrl-Z); no menu or editor shortcut has Command-Y.
  mMenuBar->AddKeyAlias('Y', 0, kRedoCommand);
  // The menus of this system have no separate application menu: Quit stays
  // in File and Preferences in Edit.
  mAquaMenus = false;
}

// Can be run again at any time: it empties the name list, the Font menu and the submenus of the
// previous run before filling them anew. One snapshot of the families serves both the name list
// and the menu, so the two agree.
void CEqApp::MakeDezodavovFontMenu() {
  const std::vector<FMFontFamily> families = InstalledFamilies();
  mOpenTypeFontNames.clear();
  for (FMFontFamily family : families) {
    const std::string name = FamilyName(family);
    Str255 pascal;
    ToPString(name, pascal);
    if (isOpenTypeFont(pascal, 0, nullptr)) mOpenTypeFontNames.push_back(name);
  }
  // As length-prefixed records compared byte by byte: shorter names first.
  std::sort(mOpenTypeFontNames.begin(), mOpenTypeFontNames.end(), [](const std::string& a, const std::string& b) {
    // By this order "Zapf" (4 bytes) comes before "Arial" (5 bytes), and names of equal length
    // compare byte by byte.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });

  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  LMenu* menu = bar ? bar->FetchMenu(kFontMenuID) : nullptr;
  // The bar is looked up as the current one, not through mMenuBar, so it must be current by now. A
  // throw here leaves the name list already renewed and the menu untouched.
  if (!menu) LException::Throw(kNilPointerError);
  while (menu->CountItems() > 0) menu->RemoveItem(menu->CountItems());
  // The previous run numbered its submenus without gaps from 25001, so the old count is enough to
  // find them: with a count of 3 these are 25001, 25002 and 25003. The count goes back to 0
  // afterwards so that numbering starts over.
  for (SInt16 k = 0; k < mFontMenuSubmenuCount; ++k)
    if (bar->FetchMenu(ResIDT(kFirstFontSubmenuID + k))) bar->RemoveMenu(ResIDT(kFirstFontSubmenuID + k));
  mFontMenuSubmenuCount = 0;
  const bool withFaces = CEqPref::sFontMenuOption == 1;
  for (FMFontFamily family : families) {
    SMenuItem item;
    item.text = FamilyName(family);
    // Nameless families get no item, so an item's position in the menu need not be the family's
    // position in the list.
    if (item.text.empty()) continue;
    // Menu IDs are 16-bit and end at 32767, which leaves room for 7767 submenus from 25001 on.
    // Families past that still get an item, but without faces.
    if (withFaces && kFirstFontSubmenuID + mFontMenuSubmenuCount <= 32767) {
      // The count is raised after use: the first family gets 25001 and leaves the count at 1.
      item.submenuID = ResIDT(kFirstFontSubmenuID + mFontMenuSubmenuCount++);
      bar->InstallMenu(FaceMenu(item.submenuID, family), 0, true);
    }
    menu->AppendItem(item);
  }
  mFontMenuItemCount = UInt16(menu->CountItems());
}

void CEqApp::RenameMenu(LWindow* window, ConstStr255Param title) { DocumentWindows::Rename(window, ToText(title)); }

// ---- Commands -------------------------------------------------------------------------------

bool CEqApp::ObeyCommand(CommandT command, void* ioParam) {
  // The Window menu's documents; the command just below them does nothing.
  if (DocumentWindows::IsWindowCommand(command) || command == DocumentWindows::kFirstWindowCommand - 1) {
    // A command whose window no longer exists still counts as obeyed, so it isn't passed on to the
    // framework.
    if (LWindow* window = DocumentWindows::WindowOfCommand(command)) window->Select();
    return true;
  }
  // Must come before the switch: it first clears the pointers of closed tool windows. Without
  // that, commands 12300 to 12302 would find a stale pointer, take the window as made and do
  // nothing.
  if (ObeyToolWindowCommand(command)) return true;
  if (command >= kFirstLink && command <= kLastLink) {
    // Turns the command into the 1-based item of the link list: 2311 gives 1, 2319 gives 9.
    OpenLinkItem(SInt16(command - kCheckForUpdate));
    return true;
  }
  switch (command) {
    case cmd_About: ShowAboutBox(); return true;
    case kImportExportOptions: RunImportExportOptions(1); return true;
    case kShortcuts: RunShortcutsDialog(); return true;
    case kPreferenceCommands[0]:
    case kPreferenceCommands[1]: DoPreferences(); return true;
    case kCheckForUpdate: CheckLatestVersion(false); return true;
    case cmd_Quit: {
      // Quit is the quit event, asking about each changed document.
      AppleEvent quit, reply;
      // The event goes through the same path as a quit from the desktop. The command counts as
      // obeyed whatever the reply says, even when the user keeps a document open.
      quit.number = ae_Quit;
      quit.PutCode(keyAESaveOptions, typeEnumerated, kAEAsk);
      ReceiveAppleEvent(quit, reply);
      return true;
    }
    case 12300: MakeMainToolbar(); return true;
    case 12301: MakeUserToolbar(); return true;
    case 12302: MakeClipWindow(); return true;
    // Never returns, so there is no fall through into the next case.
    case 12350: EndAtOnce(0);
    // Taken and ignored here, which keeps it from reaching the framework.
    case 32125: return true;
    default: return LDocApplication::ObeyCommand(command, ioParam);
  }
}

// Returns true when the command belongs to the tool windows, even if there was nothing to show or
// hide; false sends ObeyCommand on to its own cases.
bool CEqApp::ObeyToolWindowCommand(CommandT command) {
  ForgetClosedToolWindows();
  if (const ToolWindowCommand* c = FindToolWindowCommand(command)) {
    LWindow* window = ToolWindowOfCommand(command);
    if (!window) {
      if (c->requiresWindow) LException::Throw(kNilPointerError);
      return true;
    }
    const bool show = !window->IsVisible();
    show ? window->Show() : window->Hide();
    // The new state is recorded at once, as the functions that make the windows read this element
    // to decide whether to show them.
    CEqPref::sFloatWinState[c->shownElement] = show ? 1 : 0;
    return true;
  }
  switch (command) {
    case 2217:
      // Showing and hiding the palettes is the main toolbar's.
      if (!mMainToolbar) LException::Throw(kNilPointerError);
      // A static call that needs no toolbar object itself, hence the separate check above that one
      // exists.
      LTopFloatToolbar::ShowHidePalettes();
      return true;
    case 2219: ResetToolWindowPositions(); return true;
    case 2222: CloseAllTearOffs(); return true;
    case 12299:
      for (LWindow* window : {mMainToolbar, mUserToolbar, mClipWindow, mColorWindow})
        if (window) window->Refresh();
      for (const auto* list : {&tearoffs::Templates(), &tearoffs::Symbols()})
        for (const tearoffwindow& t : *list)
          if (t.window && t.window->IsVisible()) t.window->Refresh();
      return true;
    default: return false;
  }
}

void CEqApp::ForgetClosedToolWindows() {
  // The tool windows are made with the application as their commander, so one that is missing from
  // its subcommanders is gone. Only addresses are compared; the window itself must not be touched,
  // as it may already be deleted.
  const std::vector<LCommander*>& living = GetSubCommanders();
  for (LWindow** window : {&mMainToolbar, &mUserToolbar, &mClipWindow, &mColorWindow})
    if (*window && std::find(living.begin(), living.end(), *window) == living.end()) *window = nullptr;
}

LWindow* CEqApp::ToolWindowOfCommand(CommandT command) const {
  switch (command) {
    case 2212: return mMainToolbar;
    case 2213: return mUserToolbar;
    case 2214: return mClipWindow;
    // Every other command lands on the colour window, so callers must first have found the command
    // in the table.
    default: return mColorWindow;
  }
}

// The same test as ForgetClosedToolWindows, for const callers, which can't clear the pointer and
// answer null instead.
bool CEqApp::IsLiving(const LWindow* window) const {
  const std::vector<LCommander*>& living = GetSubCommanders();
  return window != nullptr && std::find(living.begin(), living.end(), window) != living.end();
}

CMathClipWindow* CEqApp::ClipWindow() const {
  return IsLiving(mClipWindow) ? dynamic_cast<CMathClipWindow*>(mClipWindow) : nullptr;
}

void CEqApp::MakeMainToolbar() {
  if (mMainToolbar) return;
  auto* toolbar = UReanimator::CreateObject<LTopFloatToolbar>(LTopFloatToolbar::kLayoutID, this);
  mMainToolbar = toolbar;
  SetMainToolbar(toolbar);
  const WindowPlace& place = CEqPref::sMainToolbarLocation;
  // Size first, then place: the saved frame gives the size, and the saved bounds then decide the
  // top-left. Without saved bounds the default replaces both and is stored as the saved place.
  if (IsSaved(place.frame)) toolbar->DoSetBounds(place.frame);
  if (IsSaved(place.bounds))
    MoveToSavedPlace(*toolbar, place.bounds, 5, 0);
  else
    PlaceAtDefault(toolbar, DefaultPlaces().mainToolbar, CEqPref::sMainToolbarLocation);
  toolbar->updateStyleSetPopup();
  // Shown last, once size, place and style set popup are settled.
  if (CEqPref::sFloatWinState[kMainToolbarShown] != 0) toolbar->Show();
}

void CEqApp::MakeClipWindow() {
  if (mClipWindow) return;
  auto* clip = UReanimator::CreateObject<CMathClipWindow>(CMathClipWindow::kLayoutID, this);
  // Set before placing: PlaceClipWindowAtDefault and DefaultPlaces both work through this member,
  // and the latter needs the window's width.
  mClipWindow = clip;
  const WindowPlace& place = CEqPref::sMathClipWinLocation;
  // The panel first: the saved frame is the window's with the panel as it was.
  if (CEqPref::sMathClipWinShowMoreInfo != 1) clip->showMoreInfo(false);
  if (IsSaved(place.frame)) {
    clip->DoSetBounds(place.frame);
    clip->SetOwnResize();
  }
  if (IsSaved(place.bounds))
    MoveToSavedPlace(*clip, place.bounds, 0, 25);
  else
    PlaceClipWindowAtDefault();
  clip->MakeTable();
  if (CEqPref::sFloatWinState[kClipWindowShown] != 0) clip->Show();
}

LUserToolbar* CEqApp::UserToolbar() const {
  return IsLiving(mUserToolbar) ? dynamic_cast<LUserToolbar*>(mUserToolbar) : nullptr;
}

// Made once, at its saved size and place (kept on the screen, 5 pixels in
// from its sides).
void CEqApp::MakeUserToolbar() {
  if (mUserToolbar) return;
  auto* toolbar = UReanimator::CreateObject<LUserToolbar>(LUserToolbar::kLayoutID, this);
  if (toolbar == nullptr) LException::Throw(kNilPointerError);
  mUserToolbar = toolbar;
  const WindowPlace place = CEqPref::sUserToolbarLocation;
  if (IsSaved(place.frame)) toolbar->DoSetBounds(place.frame);
  if (IsSaved(place.bounds))
    MoveToSavedPlace(*toolbar, place.bounds, 5, 0);
  else
    PlaceAtDefault(toolbar, DefaultPlaces().userToolbar, CEqPref::sUserToolbarLocation);
  if (CEqPref::sFloatWinState[kUserToolbarShown] != 0) toolbar->Show();
}

void CEqApp::MakeColorWindow() {
  if (mColorWindow) return;
  auto* colours = UReanimator::CreateObject<CColorWindow>(CColorWindow::kLayoutID, this);
  mColorWindow = colours;
  // Just the position is restored here, not a size. With nothing saved the window stays where its
  // layout put it.
  MoveToSavedPlace(*colours, CEqPref::sColorWindowLocation.bounds, 0, 25);
  // With no document open the window starts out following none.
  colours->FollowDocument(FrontDocument() ? FrontDocument()->GetEditor() : nullptr);
  if (CEqPref::sFloatWinState[kColorWindowShown] != 0) colours->Show();
}

ToolWindowPlaces CEqApp::DefaultPlaces() const {
  Rect clip{};
  // Without a clip window the rectangle stays zero and the layout is worked out for a width of 0.
  if (mClipWindow) mClipWindow->GetGlobalBounds(clip);
  return DefaultToolWindowPlaces(MainScreenArea(), SInt16(clip.right - clip.left));
}

// A toolbar in its default frame, kept as its saved place and frame.
void CEqApp::PlaceAtDefault(LWindow* window, const Rect& frame, WindowPlace& saved) {
  // Lets ResetToolWindowPositions pass toolbars that don't exist; their saved places then stay as
  // they were.
  if (!window) return;
  window->DoSetBounds(frame);
  window->MoveWindowTo(frame.left, frame.top);
  saved.frame = frame;
  // Only the top-left of the bounds is renewed; bottom and right keep their old values until
  // KeepToolWindowPlaces stores the real bounds.
  saved.bounds.top = frame.top;
  saved.bounds.left = frame.left;
}

void CEqApp::PlaceClipWindowAtDefault() {
  if (!mClipWindow) return;
  const Point at = DefaultPlaces().clipWindowTopLeft;
  mClipWindow->MoveWindowTo(at.h, at.v);
  CEqPref::sMathClipWinLocation.bounds.top = at.v;
  CEqPref::sMathClipWinLocation.bounds.left = at.h;
}

void CEqApp::ResetToolWindowPositions() {
  ForgetClosedToolWindows();
  // Worked out after the closed windows are forgotten, since it asks the clip window for its
  // bounds. The colour window and the torn-off palettes are not moved.
  const ToolWindowPlaces places = DefaultPlaces();
  PlaceAtDefault(mMainToolbar, places.mainToolbar, CEqPref::sMainToolbarLocation);
  PlaceAtDefault(mUserToolbar, places.userToolbar, CEqPref::sUserToolbarLocation);
  PlaceClipWindowAtDefault();
}

void CEqApp::KeepToolWindowPlaces() {
  ForgetClosedToolWindows();
  // The pairs hold references, so the loop below writes straight into the preferences. A window
  // that doesn't exist keeps the place saved earlier.
  const std::pair<LWindow*, WindowPlace&> places[] = {
      {mMainToolbar, CEqPref::sMainToolbarLocation},
      {mUserToolbar, CEqPref::sUserToolbarLocation},
      {mClipWindow, CEqPref::sMathClipWinLocation},
      {mColorWindow, CEqPref::sColorWindowLocation},
  };
  for (const auto& [window, place] : places)
    if (window) window->GetGlobalBounds(place.bounds);
  tearoffs::RefreshFrames();
}

void CEqApp::CloseAllTearOffs() {
  // Closing a window takes it out of its list: close from copies.
  for (const auto* list : {&tearoffs::Templates(), &tearoffs::Symbols()}) {
    const std::vector<tearoffwindow> open = *list;
    for (const tearoffwindow& t : open)
      if (t.window) t.window->ObeyCommand(cmd_Close, nullptr);
  }
  // Drops entries that closing did not remove, such as those without a window.
  tearoffs::Templates().clear();
  tearoffs::Symbols().clear();
  // Back to "shown", so that the palettes' menu text doesn't stay on the hidden one once the list
  // is empty.
  CEqPref::sFloatWinState[kPalettesShown] = 1;
}

void CEqApp::OpenLinkItem(SInt16 item) {
  Str255 address;
  GetIndString(address, kLinkList, item);
  // The first byte of a Pascal string is its length, so an empty or missing entry gives 0 and
  // opens nothing.
  if (address[0] >= kShortestLink) LaunchURL(address);
}

void CEqApp::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                               StringPtr outName) {
  if (DocumentWindows::IsWindowCommand(command)) {
    // The front document's item is checked.
    outEnabled = true;
    outUsesMark = true;
    outMark = DocumentWindows::WindowOfCommand(command) == UDesktop::FetchTopRegular() ? kCheckMark : kNoMark;
    return;
  }
  // These stand for items without a command number, with menu and item packed into the value.
  // Those of the Window menu are enabled; for other menus the caller's values stay as they are.
  if (LMenu::IsSyntheticCommand(command)) {
    ResIDT menu;
    SInt16 item;
    LMenu::SplitSyntheticCommand(command, menu, item);
    if (menu == DocumentWindows::kWindowMenuID) outEnabled = true;
    return;
  }
  if (const ToolWindowCommand* c = FindToolWindowCommand(command)) {
    outEnabled = true;
    ForgetClosedToolWindows();
    const LWindow* window = ToolWindowOfCommand(command);
    // The visible window takes the second text of its pair: for the clip window 5 when hidden, 6
    // when visible. Without a window the item keeps its present text.
    if (window) GetIndString(outName, kWindowMenuTexts, SInt16(c->hiddenText + (window->IsVisible() ? 1 : 0)));
    return;
  }
  const bool anyTearOff = !tearoffs::Templates().empty() || !tearoffs::Symbols().empty();
  switch (command) {
    case cmd_About:
    case kImportExportOptions:
    case kShortcuts:
    case kPreferenceCommands[0]:
    case kPreferenceCommands[1]:
    case 2219:
      outEnabled = true;
      return;
    case 2217:
      outEnabled = anyTearOff;
      // Follows the recorded state, not the windows themselves: 12 while it is 1, else 11.
      GetIndString(outName, kWindowMenuTexts, CEqPref::sFloatWinState[kPalettesShown] == 1 ? 12 : 11);
      return;
    case 2222: outEnabled = anyTearOff; return;
    // Disabled while a check is running, so that a second one can't be started from the menu.
    case kCheckForUpdate: outEnabled = !IsCheckingForUpdate(); return;
    default:
      if (command >= kFirstLink && command <= kLastLink) {
        outEnabled = true;
        return;
      }
      LDocApplication::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
  }
}
