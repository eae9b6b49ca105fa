/*
 * Fills the tables and callback slots through which lower libraries reach the application, and
 * empties them again. The functions in the unnamed namespace are mostly the callbacks themselves:
 * they look up the application object, its front document or a toolbar when called and pass the
 * request on, and without one they do nothing or give a neutral answer. The Install functions
 * store them layer by layer, and InstallProgramServices runs those in a fixed order.
 * RemoveProgramServices clears the same tables, starting with the ones filled last. No state is
 * kept here.
 */
#include "app/ProgramServices.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/TearOffWindowMaker.h"
#include "app/CEqApp.h"
#include "app/DragTasks.h"
#include "app/MissingFonts.h"
#include "app/document/CEqDocument.h"
#include "app/window/CEqFrameWnd.h"
#include "app/window/WindowToolServices.h"
#include "dialogs/CEqPreferenceDialog.h"
#include "dialogs/CStyleSetManager.h"
#include "dialogs/ElementDialogServices.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "editor/palette/EqPaletteTable.h"
#include "exchange/TexDialectServices.h"
#include "exchange/TextFormatServices.h"
#include "export/eps/EPSToPDF.h"
#include "export/raster/RasterExport.h"
#include "layout/EqLayout.h"
#include "model/EqServices.h"
#include "model/kvf/KvfState.h"
#include "platform/drag/Drag.h"
#include "platform/events/Events.h"
#include "platform/scrap/DesktopFlavors.h"
#include "preferences/KvfSettings.h"
#include "preferences/ModelSettings.h"
#include "preferences/PrefServices.h"
#include "toolwindows/StyleSetServices.h"
#include "toolwindows/UserShortcuts.h"
#include "toolwindows/PaletteArt.h"
#include "toolwindows/PaletteServices.h"
#include "toolwindows/CMathClipWindow.h"
#include "toolwindows/CTearOffWindow.h"
#include "toolwindows/CUserItemToolbar.h"
#include "toolwindows/LUserToolbar.h"
#include "toolwindows/MainToolbar.h"
#include "toolwindows/PaletteStrips.h"
#include "toolwindows/TearOffLists.h"
#include "view/CEqView.h"
#include "view/EqPicture.h"

namespace {

constexpr CommandT kRefreshToolWindows = 12299;

// ---- What the application answers ----

CEqEdit* FrontEditor() {
  // Null means that no document is in front, so whoever calls this through the editor's table has
  // to test the result.
  CEqDocument* front = CEqApp::FrontDocument();
  return front ? front->GetEditor() : nullptr;
}

void ObeyFrontWindowCommand(SInt32 command) {
  if (CEqDocument* front = CEqApp::FrontDocument()) front->GetFrameWnd()->ProcessCommand(command, nullptr);
}

void RefreshCurrentCharacter(CEqEdit& edit) {
  if (!theApp) return;
  // The document is found by comparing editor addresses, so an editor that belongs to no open
  // document changes nothing.
  for (CEqDocument* document : theApp->Documents())
    if (document->GetEditor() == &edit) document->GetFrameWnd()->updateCurrentCharacterInfo();
}

bool OpenDroppedFile(const char* path) {
  if (!theApp || !path) return false;
  FSSpec spec{path};
  theApp->OpenDocument(&spec);
  // Success is judged afterwards by asking for a document of this file, not by a result of
  // OpenDocument, so a file whose document was open already can count as opened too.
  return theApp->DocumentOfFile(spec) != nullptr;
}

// Files dropped on any window open as documents.
void OpenDroppedFiles(const std::vector<std::string>& paths) {
  // The result is ignored, so a file that does not open does not keep the ones after it from being
  // tried.
  for (const std::string& path : paths) OpenDroppedFile(path.c_str());
}

// A palette button dropped on an equation inserts its item in the front
// document as choosing it does. Both palettes have kSymbolPaletteFirstRow
// rows; the row comes from drag data, so one outside its palette does nothing
// rather than reach the other palette's rows.
void RunPaletteItem(bool templatePalette, SInt16 row, SInt16 item) {
  CEqDocument* front = CEqApp::FrontDocument();
  CEqView* view = front ? front->GetEqView() : nullptr;
  if (view == nullptr || row < 0 || row >= kSymbolPaletteFirstRow) return;
  // The lambda captures the row, the item and the palette flag by reference, so it may only run
  // before this function returns and must not be kept for later.
  view->RunCommand([&](CEqEdit& edit) {
    // ESymbol counts rows over both palettes, with the symbol rows after the template rows. Symbol
    // row 0 is therefore passed as kSymbolPaletteFirstRow and row 2 as kSymbolPaletteFirstRow + 2,
    // while a template row goes unchanged.
    return templatePalette ? edit.ETemplate(row, item) : edit.ESymbol(short(row + kSymbolPaletteFirstRow), item);
  });
}

// The palettes' space item opens the preferences on a tab for the front
// document's window.
void OpenPreferences(SInt32 tab) {
  if (CEqDocument* front = CEqApp::FrontDocument()) RunPreferenceDialog(front->GetFrameWnd(), SInt16(tab));
}

void RedrawDocumentWindow(LWindow* window) {
  // The preference dialog's table knows only the general window type. The cast picks out equation
  // frames; any other window, or a null one, gives null and is passed over.
  if (auto* frame = dynamic_cast<CEqFrameWnd*>(window)) frame->RedrawEquation(true);
}

void RebuildFontMenus() {
  if (theApp) theApp->MakeDezodavovFontMenu();
}

void RedrawToolWindows() {
  if (theApp) theApp->ObeyCommand(kRefreshToolWindows, nullptr);
}

void RouteMouseWheel(const MouseWheelRecord& wheel) { CEqApp::RouteMouseWheel(wheel); }

// The style set last applied or found equal, for "\SSNAME" and the EPS
// header.
void CurrentStyleSetName(Str255 name) {
  // The result is a Pascal string: the length in byte 0, the characters from byte 1 and no closing
  // zero. The length has one byte, so a name of 300 bytes is cut to its first 255. Without an
  // application the name comes out empty, with length 0.
  const std::string current = theApp ? theApp->StyleSetManager().CurrentStyleSetName() : std::string();
  name[0] = UInt8(std::min<size_t>(current.size(), 255));
  std::copy_n(current.data(), name[0], name + 1);
}

// Gives the address of the style set manager's own menu, not a copy, so it must not be kept longer
// than the application object.
const LMenu* StyleSetMenu() { return theApp ? &theApp->StyleSetManager().StyleSetMenu() : nullptr; }

SInt16 CheckMarkStyleSet(LStdPopupMenu* popup, SInt16 current) {
  // Without an application the popup is left as it is and the answer is 0.
  return theApp ? theApp->StyleSetManager().checkMarkStyleSet(popup, current) : 0;
}

// The palette strips of the document window: their keys, their number hints
// and their torn-off grids.
void PressPaletteStrip(LView& strip, const SMouseDownEvent& press) {
  // The callback receives a plain LView, so that the code calling it needs no palette class. A
  // view that is not a CPopButtonList is ignored.
  if (auto* palette = dynamic_cast<CPopButtonList*>(&strip)) palette->DoPopButtonKey(press);
}

void ShowPaletteHints(LView& strip, bool show, bool cells) {
  if (auto* palette = dynamic_cast<CPopButtonList*>(&strip)) palette->PopUpdateForToolTips(show, cells);
}

// The main toolbar shows the front document's counts and line spacing.
void ShowUndoCounts(UInt32 undo, UInt32 redo) {
  // The toolbar is looked up on each call because it may not exist, and the counts are then simply
  // dropped. ShowLineSpacing and RefreshToolbars work the same way.
  if (MainToolbarFace* toolbar = MainToolbar()) toolbar->SetUndoRedoValue(undo, redo);
}

void ShowLineSpacing(const HUnit& spacing) {
  if (MainToolbarFace* toolbar = MainToolbar()) toolbar->SetLineSpacingButtonValue(spacing);
}

void RefreshToolbars() {
  if (MainToolbarFace* toolbar = MainToolbar()) toolbar->UpdateAll();
}

// Both windows are asked for at the moment of use, so these functions can be installed before
// either window exists.
LWindow* ClipWindow() { return theApp ? theApp->ClipWindow() : nullptr; }
LWindow* UserToolbarWindow() { return theApp ? theApp->UserToolbar() : nullptr; }

void TearOffPalette(bool templates, SInt16 top, Handle picture, const Rect& frame) {
  if (theApp) theApp->TearOffPalette(templates, top, picture, frame);
}

// The torn-off windows as the preferences keep them.
std::vector<TornOffPalette> SavedTearOffs(const std::vector<tearoffwindow>& list) {
  std::vector<TornOffPalette> saved;
  // Only the frame, row and kind of each window are passed on, in the order of the list.
  for (const tearoffwindow& t : list) saved.push_back({t.frame, t.row, t.kind});
  return saved;
}

// ---- The user toolbar ----

bool UserToolbarKey(const EventRecord& event) {
  LUserToolbar* toolbar = theApp ? theApp->UserToolbar() : nullptr;
  // False tells the caller that the toolbar did not take the key, which is also the answer when
  // there is no toolbar.
  return toolbar != nullptr && toolbar->HandleKeyPress(event);
}

// The palettes added an item: the toolbar shows it, scrolled to the end.
void UserToolbarItemAdded() {
  LUserToolbar* window = theApp ? theApp->UserToolbar() : nullptr;
  if (window == nullptr) return;
  // The button rectangles are remade before the message goes out, so that the new item has its
  // place when the message is handled. The window is refreshed last, when both are done.
  window->Toolbar()->MakeButtonRects();
  window->Toolbar()->sendMessageAddItem();
  window->Refresh();
}

// ---- The seams, layer by layer ----

void InstallModelServices() {
  eq_use_preference_settings();
  eq_use_layout_driver();
  EqModelServices& model = eq_model_services();
  model.install_missing_fonts = MissingFonts::Offer;
  model.fonts_installed = RebuildFontMenus;
  model.redraw_palettes = RedrawToolWindows;

  kvf_use_preference_settings();
  // Unlike the model's table above, which is changed in place, this is a local copy. Two fields
  // are replaced in it, the others keep what they held after the call before, and the change
  // counts only once kvf_set_environment has been given the copy.
  KvfEnvironment kvf = kvf_environment();
  kvf.document_window = DocumentWindowOf;
  kvf.style_set_name = CurrentStyleSetName;
  kvf_set_environment(&kvf);
}

void InstallStyleSetServices() {
  StyleSetServices& sets = style_set_services();
  sets.style_set_menu = StyleSetMenu;
  sets.check_mark_style_set = CheckMarkStyleSet;
}

void InstallEditorServices() {
  // Some of these calls fill other fields of the same editor table, as eq_use_text_formats and
  // eq_use_tex_dialect do. The lines below must therefore set single fields and not assign a whole
  // new table.
  eq_use_view_pictures();
  eq_use_text_formats();
  eq_use_tex_dialect();
  eq_use_export_images();
  eq_use_clipboard_pdf();
  eq_use_element_dialogs();
  EqEditorServices& editor = eq_editor_services();
  editor.front_document = FrontEditor;
  editor.obey_front_window_command = ObeyFrontWindowCommand;
  editor.refresh_current_character = RefreshCurrentCharacter;
  editor.open_dropped_file = OpenDroppedFile;
  editor.run_drag = RunEquationDrag;
  editor.run_palette_item = RunPaletteItem;
  editor.open_preferences = OpenPreferences;
  editor.show_undo_counts = ShowUndoCounts;
  editor.show_line_spacing = ShowLineSpacing;
  editor.refresh_toolbars = RefreshToolbars;
  // This field belongs to the preference dialog's own table, which is why RemoveProgramServices
  // clears that one separately.
  preference_dialog_services().redraw_window = RedrawDocumentWindow;
}

// The user's shortcut lists are read and written with the preference file,
// which the application makes right after this installer runs.
void InstallPreferenceServices() {
  PreferenceServices& preferences = preference_services();
  preferences.readShortcuts = ReadUserShortcuts;
  preferences.writeShortcuts = WriteUserShortcuts;
  // The lists are read when the preferences ask for them, so the answer holds the palettes torn
  // off at that moment and not those at installation.
  preferences.tornOffTemplatePalettes = [] { return SavedTearOffs(tearoffs::Templates()); };
  preferences.tornOffSymbolPalettes = [] { return SavedTearOffs(tearoffs::Symbols()); };
}

void InstallPaletteServices() {
  palette_key_services().pop_button_key = PressPaletteStrip;
  palette_key_services().user_toolbar_key = UserToolbarKey;
  palette_services().user_toolbar_item_added = UserToolbarItemAdded;
  CEqFrameWnd::SetPaletteHints(ShowPaletteHints);
  palette_services().tear_off = TearOffPalette;
  SetTearOffWindowMaker(MakeTearOffPaletteWindow);
  main_toolbar_services().clip_window = ClipWindow;
  main_toolbar_services().user_toolbar = UserToolbarWindow;
}

void InstallDesktopHandlers() {
  SetMouseWheelHandler(RouteMouseWheel);
  SetDroppedFilesHandler(OpenDroppedFiles);
  SetPictureToPng(PictureToPngImage);
}

}  // namespace

// The callbacks defined above look for the application only when they are called, so storing them
// here does not need a finished application object.
void InstallProgramServices() {
  InstallModelServices();
  InstallPreferenceServices();
  palette_use_grid_composition();
  InstallEditorServices();
  InstallDesktopHandlers();
  InstallStyleSetServices();
  eq_use_palette_key_numbers();
  InstallPaletteServices();
}

// Assigning an empty value resets a whole table, including fields that helpers such as
// eq_use_text_formats filled, so a new field in one of these tables needs no line here. A new
// table or a new Set function does need one, or its pointers would stay in place after the
// application has gone.
void RemoveProgramServices() {
  main_toolbar_services() = {};
  SetTearOffWindowMaker(nullptr);
  palette_services() = {};
  CEqFrameWnd::SetPaletteHints(nullptr);
  palette_key_services() = {};
  style_set_services() = {};
  SetPictureToPng(nullptr);
  SetDroppedFilesHandler(nullptr);
  SetMouseWheelHandler(nullptr);
  preference_dialog_services() = {};
  eq_editor_services() = {};
  preference_services() = {};
  kvf_set_environment(nullptr);
  eq_model_services() = {};
}
