// The application's part of the event loop: system events taken after each
// pass, the suspend auto-save, idle work (recovery files of every changed
// document), repeated menu commands, the wheel, and the end on a
// termination signal.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "app/CEqApp.h"
#include "app/document/CEqDocument.h"
#include "app/window/CEqFrameWnd.h"
#include "app/document/ClientContents.h"
#include "exchange/SpeechOutput.h"
#include "app/UpdateCheck.h"
#include "editor/core/CEqEdit.h"
#include "editor/clipboard/EqClipboard.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LArrowControls.h"
#include "platform/framework/controls/LTableView.h"
#include "platform/framework/core/LActiveScroller.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/windows/MacWindows.h"
#include "toolwindows/LUserToolbar.h"

namespace {

constexpr UInt32 kRecoveryIntervalTicks = 500;
// The types the suspend auto-save writes: the pictures and the document's own.
constexpr OSType kSuspendSaveTypes[] = {FourCC("EPSF"), FourCC("GIFf"), FourCC("JPEG"),
                                        FourCC("KVFF"), FourCC("PDF "), FourCC("PICT"),
                                        FourCC("PNGf"), FourCC("TIFF"), FourCC("svg ")};
// Held, these repeat their menu command; every other held key types. The
// Edit menu's Undo is the document window's undo command.
constexpr CommandT kWindowUndo = 10212;
constexpr CommandT kRepeatingCommands[] = {cmd_Undo, kWindowUndo, cmd_Paste};

constexpr PaneIDT kClipWindowScroller = 6002;
// View-rate commands of the document window: Option-wheel zooms by 100,
// Option-Shift-wheel by 10.
constexpr CommandT kRateUp100 = 10209, kRateDown100 = 10208, kRateUp10 = 10225, kRateDown10 = 10235;

bool KeyDown(const KeyMap keys, UInt8 code) {
  const auto* bytes = reinterpret_cast<const UInt8*>(keys);
  return (bytes[code / 8] >> (code % 8)) & 1;
}

bool InsideEdges(const Rect& r, Point p) { return p.h >= r.left && p.h <= r.right && p.v >= r.top && p.v <= r.bottom; }

// The visible windows under the pointer, front to back.
std::vector<LWindow*> WindowsUnder(Point where) {
  std::vector<LWindow*> found;
  for (WindowRef ref = GetWindowList(); ref; ref = GetNextWindow(ref)) {
    LWindow* window = LWindow::FetchWindowObject(ref);
    if (!window || !window->IsVisible()) continue;
    Rect bounds;
    window->GetGlobalBounds(bounds);
    if (InsideEdges(bounds, where)) found.push_back(window);
  }
  return found;
}

// The list box under a global point of the window, if any.
LListBox* ListUnder(const LWindow& window, Point where) {
  window.GlobalToPortPoint(where);
  return dynamic_cast<LListBox*>(window.FindDeepSubPaneContaining(where.h, where.v));
}

// One notch over a document window: zoom with Option, else scroll one
// arrow step along the axis that has something to scroll.
void WheelOverDocument(CEqFrameWnd& window, const MouseWheelRecord& wheel, SInt16 part) {
  const bool up = wheel.delta > 0;
  // Option zooms, and so does Command (the Ctrl-wheel that zooms everywhere
  // on a Linux desktop).
  if (wheel.modifiers & (optionKey | cmdKey)) {
    const bool fine = wheel.modifiers & shiftKey;
    window.ProcessCommand(fine ? (up ? kRateUp10 : kRateDown10) : (up ? kRateUp100 : kRateDown100), nullptr);
    return;
  }
  auto* scroller = dynamic_cast<LActiveScroller*>(window.FindPaneByID(CEqFrameWnd::kEquationScroller));
  CEqView* view = window.GetEqView();
  if (!scroller || !view) return;
  SDimension16 frame;
  scroller->GetFrameSize(frame);
  SDimension32 image;
  view->GetImageSize(image);
  const bool horizontalAsked = (wheel.modifiers & (cmdKey | shiftKey | optionKey | controlKey)) == shiftKey ||
                               wheel.axis == kEventMouseWheelAxisX;
  const bool horizontal = horizontalAsked ? frame.width < image.width : !(frame.height < image.height);
  horizontal ? scroller->HorizScroll(part) : scroller->VertScroll(part);
}

}  // namespace

// ---- One pass ---------------------------------------------------------------------------------

void CEqApp::ProcessNextEvent() {
  if (TerminationRequested()) EndAtOnce(0);
  LDocApplication::ProcessNextEvent();
  TakePendingEvents();
  if (TerminationRequested()) EndAtOnce(0);
}

bool CEqApp::ShouldSaveWhenSuspended(OSType type, bool hasFile, bool specified, bool modified) {
  // A document read from a picture, EPS or PDF has a file but is not
  // specified: saving would put KVF text over that file.
  return hasFile && specified && modified &&
         std::find(std::begin(kSuspendSaveTypes), std::end(kSuspendSaveTypes), type) != std::end(kSuspendSaveTypes);
}

void CEqApp::EventSuspend(const EventRecord& event) {
  if (CEqPref::sAutoSaveWhenSuspended) {
    CEqDocument* front = FrontDocument();
    if (front && ShouldSaveWhenSuspended(front->GetFileType(), front->GetFile() != nullptr, front->IsSpecified(),
                                         front->IsModified()))
      front->DoSave();
  }
  LDocApplication::EventSuspend(event);
}

// ---- Idle time --------------------------------------------------------------------------------

void CEqApp::UseIdleTime(const EventRecord& event) {
  LDocApplication::UseIdleTime(event);
  YieldToClients();
  KeyMap keys;
  GetKeys(keys);
  if ((KeyDown(keys, kVK_Command) && KeyDown(keys, kVK_ANSI_Period)) || KeyDown(keys, kVK_Escape)) StopSpeaking();
  SaveDueRecoveryFiles();
  TakeUpdateCheckResult();
}

void CEqApp::SaveDueRecoveryFiles() {
  // Every document, not only the front one: edits in a window behind the
  // front one reach its recovery file too.
  const UInt32 now = TickCount();
  for (CEqDocument* document : Documents()) {
    CEqEdit* editor = document->GetEditor();
    if (editor && (editor->m_Status & CEqEdit::kStatusRecoveryDue) &&
        now > document->RecoveryTime() + kRecoveryIntervalTicks)
      document->SaveAutoRecoveryFile();
  }
}

// ---- Held keys --------------------------------------------------------------------------------

void CEqApp::EventAutoKey(const EventRecord& event) {
  LCommander* target = LCommander::GetTarget();
  if (!target) return;
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  const CommandT command = bar && (event.modifiers & cmdKey) ? bar->FindKeyCommand(event) : cmd_Nothing;
  if (std::find(std::begin(kRepeatingCommands), std::end(kRepeatingCommands), command) !=
      std::end(kRepeatingCommands)) {
    LCommander::SetUpdateCommandStatus(true);
    target->ProcessCommand(command, nullptr);
    return;
  }
  target->ProcessKeyPress(event);
}

// ---- The wheel ----------------------------------------------------------------------------------

void CEqApp::RouteMouseWheel(const MouseWheelRecord& wheel) {
  const SInt16 part = wheel.delta > 0 ? LActiveScroller::kArrowTowardsStart : LActiveScroller::kArrowTowardsEnd;
  for (LWindow* window : WindowsUnder(wheel.where)) {
    if (theApp && window == theApp->mClipWindow) {
      if (auto* scroller = dynamic_cast<LActiveScroller*>(window->FindPaneByID(kClipWindowScroller))) {
        scroller->VertScroll(part);
        return;
      }
    }
    // The user toolbar scrolls a button a notch, as its bar's arrows do.
    if (theApp && window == theApp->mUserToolbar) {
      if (auto* bar = dynamic_cast<LScrollBar*>(window->FindPaneByID(LUserToolbar::kScrollBarID))) {
        SScrollMessage scroll{bar, wheel.delta > 0 ? kControlUpButtonPart : kControlDownButtonPart, bar->GetValue()};
        bar->BroadcastMessage(msg_ScrollAction, &scroll);
        return;
      }
    }
    if (auto* document = dynamic_cast<CEqFrameWnd*>(window)) {
      WheelOverDocument(*document, wheel, part);
      return;
    }
    // A list (the colour window's) scrolls a row, as its bar's arrows do.
    if (LListBox* list = ListUnder(*window, wheel.where)) {
      list->ScrollCells(0, wheel.delta > 0 ? -1 : 1);
      return;
    }
    // Another window (a palette) takes the notch and does nothing with it.
    return;
  }
}

// ---- Ending -------------------------------------------------------------------------------------

void CEqApp::NoteTerminationSignal(int signal) { sTerminationSignal = signal; }

void CEqApp::InstallTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = &CEqApp::NoteTerminationSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  // A dialog or an alert runs its own loop: the signal ends the program there
  // too, also during a note shown while the application is still being
  // made, when no document is open yet.
  SetEventWaitCheck([] {
    if (!TerminationRequested()) return;
    if (theApp != nullptr) theApp->EndAtOnce(0);
    std::_Exit(0);
  });
}

void CEqApp::EndAtOnce(int status) {
  // The session is ending: a note shown meanwhile (a file that could not be
  // written) answers itself, and one that would wait for events ends the
  // program there.
  static bool ending = false;
  if (std::exchange(ending, true)) std::_Exit(status);
  SetAlertPresenter(nullptr);
  for (CEqDocument* document : Documents()) {
    CEqEdit* editor = document->GetEditor();
    if (editor && (editor->m_Status & CEqEdit::kStatusRecoveryDue)) document->SaveAutoRecoveryFile();
  }
  // What Quit keeps of the user's settings, as Quit writes it: the places
  // first, then the preference file (its shortcut lists and macros among
  // its writes), then the show options.
  KeepToolWindowPlaces();
  if (mPreferences) mPreferences->Write_Preference();
  SaveShowOptionsWhenRemembered();
  std::_Exit(status);
}
