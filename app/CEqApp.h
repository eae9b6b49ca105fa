// The application object: the one CEqApp, reached through theApp. It is the
// root of the command chain and owns the preferences object (read when it is
// made, written back when it goes), the lists of torn-off palette windows,
// the tool windows and the menus the program fills (Font, Window).
//
// System events come from the command line and the desktop: a launch with
// files opens them (1002), one without opens the application (1001), and
// `--print FILE...` prints (1003); Quit and the session's end quit with the
// save question (1004). SIGTERM, SIGINT and SIGHUP end the program at the
// next pass of the loop, with every modified document's recovery file
// written and no document closed, so that the next start restores them,
// and with what Quit keeps of the user's settings written as Quit writes
// them (the preference file with the tool windows' places, the toolbar
// items and the macros; the show options when they are remembered).
#pragma once

#include <csignal>
#include <ctime>
#include <filesystem>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/ToolWindowPlaces.h"
#include "platform/events/Events.h"
#include "platform/framework/core/LApplication.h"
#include "preferences/CEqPref.h"
#include "toolwindows/TearOffLists.h"

class CEqDocument;
class CMathClipWindow;
class LUserToolbar;
class CStyleSetManager;
class LActiveScroller;
class LMenu;
class LWindow;

class CEqApp : public LDocApplication {
 public:
  static constexpr ResIDT kMenuBarID = 128;
  static constexpr ResIDT kFontMenuID = 132;
  static constexpr ResIDT kFirstFontSubmenuID = 25001;
  static constexpr const char* kAboutCaptionFormat = "%s  %s  build %d";

  // What the run shows: a conversion (the command line's export) shows no
  // window, so the palettes' art is not loaded, and asks no server for a
  // newer version (it could show no answer, and never stores when it asked).
  enum class Showing { kDesktop, kNothing };
  // Made once, after the user data folder is ready.
  explicit CEqApp(Showing showing = Showing::kDesktop);
  ~CEqApp() override;
  // A run that only converts files (the command line's export) reads the
  // settings and writes none of them back.
  void KeepPreferencesUnwritten() { mPreferences->KeepFileUnwritten(); }
  // The open preference file, into which the element dialogs write their
  // defaults at once; -1 for none.
  SInt16 PreferenceFileRefNum() const { return mPreferences ? mPreferences->GetPrefRefNum() : SInt16(-1); }

  // 0 when the system is supported, else the message of string list 201 to
  // show: 9 below version 0x1060, 7 above 0x10EA or without an answer.
  static SInt16 CheckSystemEnvironment();
  static SInt16 SystemEnvironmentMessage(OSErr answer, SInt32 version);
  // The automatic update check is due when none was recorded or the last
  // was more than seven days (604800 s) ago, the difference taken unsigned:
  // a recorded time in the future makes it due too.
  static bool IsUpdateCheckDue(bool recorded, UInt32 now, UInt32 lastCheck);

  // The first-time start-up of the open-application and open-documents
  // events: the tool windows, then (asked for) an untitled document, then
  // the style sets; only the document comes again at a later event.
  void StartingUp(bool makeNewDocument);
  void GenerateToolWindowTem();
  void GenerateToolWindowSym();
  // A torn-off palette window for that row (kind 1 below row 18, else 0),
  // made by the palettes (none yet); throws 'nilP' when none is made.
  LWindow* CreateToolWindow(SInt16 row, Handle picture, const Rect& frame, UInt32 refCon);
  const std::vector<tearoffwindow>& TemplateTearOffs() const { return tearoffs::Templates(); }
  const std::vector<tearoffwindow>& SymbolTearOffs() const { return tearoffs::Symbols(); }
  // A torn-off palette window that closes leaves its list.
  void ForgetTearOff(LWindow* window);
  // A palette grid torn off: the listed window of that top button moves to
  // frame's top-left (shown, brought forward, its record's frame updated);
  // without one a window is made at frame and listed. Nothing is listed
  // when none is made.
  void TearOffPalette(bool templates, SInt16 top, Handle picture, const Rect& frame);

  // ---- Documents ----
  LDocument* MakeNewDocument() override;
  // Brings the document of that file forward when one is open, else opens
  // it; a plain text file read as AsciiMath says so in a note.
  void OpenDocument(FSSpec* spec) override;
  // The open dialog: each chosen file opens, in the chooser's order.
  void ChooseDocument() override;
  // Opens the file, prints it and closes it again unless the user changed it
  // meanwhile.
  void PrintDocument(FSSpec* spec) override;
  // The front document, or null.
  static CEqDocument* FrontDocument();
  CEqDocument* DocumentOfFile(const FSSpec& spec) const;
  std::vector<CEqDocument*> Documents() const;

  // The style sets of the user data folder.
  CStyleSetManager& StyleSetManager() const { return *mStyleSets; }

  // ---- Menus and commands ----
  void MakeDezodavovFontMenu();
  // The Window-menu item of the window gets the title, keeping its place
  // and command; 'nilP' without the Window menu.
  void RenameMenu(LWindow* window, ConstStr255Param title);
  bool ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                         StringPtr outName) override;
  // The about box's version line.
  static std::string AboutCaption();
  // Opens the web address of that item of the link list (2310) when it is
  // at least 6 characters long.
  static void OpenLinkItem(SInt16 item);
  const std::vector<std::string>& OpenTypeFontNames() const { return mOpenTypeFontNames; }
  bool HasAquaMenus() const { return mAquaMenus; }

  // ---- System events ----
  void HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result, SInt32 number) override;
  // Restores the recovery files a crash left (at most 128, by name): each
  // becomes an untitled, modified document with a note to the user, and the
  // file goes to the Trash. With Shift held they go to the Trash unopened.
  // Files another process holds are its live documents' and stay; files too
  // short to hold an equation are deleted once more than 600 s old.
  void CheckAutoRecoveryFiles(std::time_t now = std::time(nullptr));
  // A system event to take at the end of the current pass (the desktop
  // hands them over inside its wait).
  void PostAppleEvent(AppleEvent event) { mPendingEvents.push_back(std::move(event)); }

  // ---- The loop ----
  void ProcessNextEvent() override;
  void UseIdleTime(const EventRecord& event) override;
  // Writes the recovery file of every document changed since its last one,
  // at most once per 500 ticks each.
  void SaveDueRecoveryFiles();
  // The suspend auto-save: the front document when it has a file of its own
  // kind, is modified and is of a picture or KVF type.
  static bool ShouldSaveWhenSuspended(OSType type, bool hasFile, bool specified, bool modified);

  // Termination signals: the handler only raises a flag; the loop reads it.
  static void InstallTerminationSignals();
  static void NoteTerminationSignal(int signal);
  static bool TerminationRequested() { return sTerminationSignal != 0; }
  static void ResetTerminationRequest() { sTerminationSignal = 0; }
  // Writes every modified document's recovery file and what Quit keeps of
  // the user's settings, and ends the process without closing any document
  // (command 12350, and termination signals). A note due meanwhile waits
  // for no one.
  [[noreturn]] void EndAtOnce(int status);

  // ---- The wheel ----
  // Routes one notch to the visible window under the pointer, front to
  // back: the clip window or the user toolbar scroll their lists, a
  // document window zooms (Option) or scrolls its equation.
  static void RouteMouseWheel(const MouseWheelRecord& wheel);

  // The macro clip window (command 12302 makes it); null before.
  CMathClipWindow* ClipWindow() const;
  // The user toolbar (command 12301 makes it); null before.
  LUserToolbar* UserToolbar() const;

 protected:
  void MakeMenuBar() override;
  void Initialize() override;
  void ShowAboutBox() override;
  void DoPreferences() override;
  void DoReopenApp() override;
  // Only Undo and Paste repeat while their keys are held; any other held
  // key is typed again.
  void EventAutoKey(const EventRecord& event) override;
  void EventSuspend(const EventRecord& event) override;
  // Every document agreed to quit: the tool windows are deleted next, so
  // their places are taken now.
  bool AttemptQuitSelf(SInt32 saveOption) override;

 private:
  void GenerateToolWindows(const TornOffRecord (&saved)[kTornOffCount], std::vector<tearoffwindow>& list,
                           bool templates);
  bool ObeyToolWindowCommand(CommandT command);
  // Forgets the tool windows that are gone: quitting deletes every window
  // before the loop's last pass updates the menus.
  void ForgetClosedToolWindows();
  // Whether the window is still one of the application's.
  bool IsLiving(const LWindow* window) const;
  // Made once, at its saved place and with its information panel as it was.
  void MakeMainToolbar();
  void MakeClipWindow();
  void MakeUserToolbar();
  // Made once, at its saved place; shown as it was.
  void MakeColorWindow();
  // The tool window a Window-menu command shows and hides; null while none.
  LWindow* ToolWindowOfCommand(CommandT command) const;
  // At first start (no place saved) and after Reset Tool Window Positions:
  // each tool window where ToolWindowPlaces.h lays them out.
  void ResetToolWindowPositions();
  // Each tool window's place as it stands, however it was moved (the user's
  // drag, the desktop), into the preferences that keep it.
  void KeepToolWindowPlaces();
  // The show options of the key/value domain, when the user asked to
  // remember them.
  static void SaveShowOptionsWhenRemembered();
  ToolWindowPlaces DefaultPlaces() const;
  static void PlaceAtDefault(LWindow* window, const Rect& frame, WindowPlace& saved);
  void PlaceClipWindowAtDefault();
  void CloseAllTearOffs();
  void TakePendingEvents();
  void RestoreRecoveryFile(const std::filesystem::path& path);

  Showing mShowing;
  std::unique_ptr<CEqPref> mPreferences;
  std::unique_ptr<CStyleSetManager> mStyleSets;
  std::vector<std::string> mOpenTypeFontNames;
  bool mAquaMenus = false;
  ResIDT mApplicationMenuID = 0;
  LWindow* mMainToolbar = nullptr;
  LWindow* mUserToolbar = nullptr;
  LWindow* mClipWindow = nullptr;
  LWindow* mColorWindow = nullptr;
  UInt16 mFontMenuItemCount = 0;
  SInt16 mFontMenuSubmenuCount = 0;
  std::deque<AppleEvent> mPendingEvents;

  static inline volatile std::sig_atomic_t sTerminationSignal = 0;
};

// The one application object while it exists.
extern CEqApp* theApp;

// Whether the first-time tool windows were made (StartingUp).
extern bool bInstanceFlag;
