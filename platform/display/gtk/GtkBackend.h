// Inside the GTK backend: the desktop window of each window of the window
// service, and the parts that feed input. Not for use outside this folder.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/windows/MacWindows.h"

class ColorPickerPresenter;
class FileChooserPresenter;
class MenuPresenter;
class PrintPresenter;

namespace dzgtk {

// The widgets of the menu items shown, by menu id and item number.
using MenuWidgets = std::map<std::pair<SInt16, SInt16>, GtkWidget*>;

struct ShownWindow {
  WindowRef ref = nullptr;
  GtkWidget* window = nullptr;  // the GtkWindow
  GtkWidget* area = nullptr;    // the drawing area that shows the port's pixels
  GtkIMContext* im = nullptr;
  Rect placed{};                // the content bounds the desktop shows
  // A move the program asked for, until the desktop shows it: the window
  // manager places a window's frame, and a first window of its kind may
  // come out framed otherwise than the program reckoned (kAsked: corrected
  // once; kCorrected: what the manager then does stands).
  enum class Placing { kSettled, kAsked, kCorrected } placing = Placing::kSettled;
  Point correctedFrom{};        // where the manager had put it
  std::vector<UInt32> shown;    // the pixels last handed to the desktop
  bool drawn = false;           // drawn into since they were handed over
  bool resized = false;         // the user gave it a new size, not yet applied
  int desktopWidth = 0, desktopHeight = 0;  // that size
  bool hasMenuBar = false;      // a document window: it shows the menu bar
  GtkWidget* menuBar = nullptr;
  MenuWidgets menuItems;
};

// A window's class (a document window's when the window is unknown), and
// the kinds of class the desktop treats apart.
inline WindowClass ClassOf(WindowRef w) {
  WindowClass c = kDocumentWindowClass;
  GetWindowClass(w, &c);
  return c;
}
inline bool IsFloatingClass(WindowClass c) { return c == kFloatingWindowClass || c == kUtilityWindowClass; }
inline bool IsModalClass(WindowClass c) {
  return c == kAlertWindowClass || c == kMovableAlertWindowClass || c == kModalWindowClass ||
         c == kMovableModalWindowClass;
}

// The shown window of a desktop window or drawing area, or null.
ShownWindow* ShownOf(GtkWidget* widget);
// Every shown window.
std::vector<ShownWindow*> AllShown();
// The desktop window of the front window, the parent of modal dialogs; or null.
GtkWindow* FrontDesktopWindow();

// The window presenter (GtkWindows.cpp).
WindowPresenter& Presenter();
// Asks the window manager to put the window's content (its drawing area) at
// the top-left of `content`: the frame it adds (a title bar, a border) is
// taken off, as measured on the window or on the last of its kind shown.
void MoveContentTo(ShownWindow& shown, const Rect& content);
// A configure notice with the content's place on the screen: while a move
// of the program's is pending and the manager framed the window otherwise
// than reckoned (the first window of a kind), the window is moved once more
// to where it was asked. True when the notice was taken that way, and so is
// no move of the user's.
bool CorrectPlace(ShownWindow& shown, int contentLeft, int contentTop);
// Gives the windows the sizes the user gave them since the last time (the
// framework's windows resize their panes), outside the toolkit's callbacks.
void ApplyDesktopSizes();
// Hands the pixels drawn since the last time to the desktop, as the
// rectangles that changed.
void PresentChangedPixels();
// Set when the desktop handed the program something besides events (a menu
// choice): the wait for events ends.
extern bool gProgramHasWork;
// While set, changes come from the desktop (a window the user moved), and
// the presenter does not send them back.
extern bool gApplyingDesktopChange;

// Menus (GtkMenus.cpp): the presenter of the framework's menus, and the
// menu bar of a document window, built anew from the current bar.
MenuPresenter& MenuPresenterOfDesktop();
void AttachMenuBar(ShownWindow& shown);

// The desktop's file chooser (GtkFileChooser.cpp).
FileChooserPresenter& FileChooserOfDesktop();
// The desktop's colour chooser (GtkColorPicker.cpp).
ColorPickerPresenter& ColorPickerOfDesktop();

// The desktop's print dialog (GtkPrint.cpp). With DZ_PRINT_EXPORT naming a
// file in the environment, the pages go there as a PDF without a dialog (the
// desktop tests look at what would have been printed).
PrintPresenter& PrintOfDesktop();

// Reading another program's data (the clipboard and drops): an owner that
// never answers, or answers too much, costs one read and nothing more.
constexpr guint kFetchTimeoutMs = 2000;
constexpr gint kLargestFetch = 64 << 20;
// Runs the toolkit's loop, events coming in, until `done` is set or, unless
// `timeoutMs` is 0, the time is up (GtkDrag.cpp).
void RunUntil(const bool& done, guint timeoutMs);
// A read made when first wanted, its answer kept for every later want: one
// target gives several flavours (text gives 'TEXT' and 'utf8'), and the
// other program is asked for it once.
template <typename Answer>
std::function<const Answer&()> ReadOnce(std::function<std::shared_ptr<Answer>()> read) {
  auto answer = std::make_shared<std::shared_ptr<Answer>>();
  return [answer, read = std::move(read)]() -> const Answer& {
    if (*answer == nullptr) *answer = read();
    return **answer;
  };
}

// The clipboard bridge (GtkClipboard.cpp); stopping hands what the program
// copied to a clipboard manager, if one runs.
void StartClipboardBridge();
void StopClipboardBridge();

// Drags (GtkDrag.cpp): the program's drags go to the desktop, and every
// window takes drops.
void StartDragBridge();
void StopDragBridge();
// The outline a torn-off grid is dragged as (GtkOutline.cpp).
void StartOutlines();
void StopOutlines();
void ConnectDrops(ShownWindow& shown);

// Input (GtkInput.cpp): connects the signals of a new window.
void ConnectInput(ShownWindow& shown);
// Shift as the keyboard holds it now.
void SyncHeldShift();
// The last button press on one of the program's windows (owned here; null
// before the first): a menu it opens takes its release as part of that click.
GdkEvent* LastButtonPress();
// The character the desktop's layout gives for the key at a virtual key
// code's place, without modifiers (the event queue's key layout).
UInt8 DesktopKeyCharacter(UInt8 macKeyCode);
// The screens' work areas, main screen first, into the window service.
void UpdateScreens();

}  // namespace dzgtk
