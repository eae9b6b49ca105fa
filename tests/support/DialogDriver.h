// A scripted person in front of a dialog (or any window): every action is
// real events posted to the event queue, a press and a release, pointer
// moves, keys, which the window's own event handling then delivers. Nothing
// here sets a control's value directly; reading is done through the panes.
//
// Actions post their events and return; Run carries each step's events
// through the dialog's loop before the next step. Panes are found by ID in
// the window given, or else in the front window. Give the event clock to
// the test (SetManualTickCount): clicks then stay apart in time, so two
// clicks make a double click only when DoubleClick asks for one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/core/LEventDispatcher.h"
#include "platform/framework/core/LPeriodical.h"
#include "platform/framework/core/LWindow.h"

class DialogDriver {
 public:
  using Step = std::function<void(DialogDriver&)>;
  // One pass of a loop; returns the message the pass produced (msg_Nothing:
  // none).
  using Pass = std::function<MessageT()>;

  explicit DialogDriver(LWindow* window = nullptr) : mWindow(window) {}

  // ---- Actions ----
  // A press and a release at the pane's centre.
  void Click(PaneIDT id, EventModifiers modifiers = 0);
  // At a point of the pane, from its frame's top-left.
  void ClickAt(PaneIDT id, Point offset, EventModifiers modifiers = 0);
  // Two clicks at the pane's centre, quick enough to be a double click.
  void DoubleClick(PaneIDT id);
  // A press at one point of the pane, the pointer moved to another, the release there.
  void Drag(PaneIDT id, Point fromOffset, Point toOffset);
  // A press at one point, the pointer moved through each of `path` in turn,
  // the release at its last point (points from the pane's top-left).
  void DragThrough(PaneIDT id, Point fromOffset, const std::vector<Point>& path);
  // Into a field: clicks at its end unless it takes the keys already, then
  // one key per character. The text is UTF-8, typed as the desktop posts
  // it: Mac OS Roman bytes, a character Mac OS Roman lacks by its code point.
  void Type(PaneIDT id, std::string_view utf8);
  // The field's text deleted key by key, then the text typed.
  void Retype(PaneIDT id, std::string_view utf8);
  // One key to whatever takes the keys.
  void Key(UInt8 keyCode, UInt8 character = 0, EventModifiers modifiers = 0);
  // The key of a character Mac OS Roman lacks: byte 0, the code point beside it.
  void KeyBeyondRoman(UInt32 codePoint);
  // Opens the pop-up and releases on the item.
  void Choose(PaneIDT popupID, SInt16 item);
  // A click on a tab (from 1) of a row of tabs.
  void ChooseTab(PaneIDT tabsID, SInt16 tab);

  // ---- Reading ----
  // A pane that holds its control (a group box titled by one) is clicked,
  // chosen from and read through that control.
  LPane* Find(PaneIDT id) const;  // fails the test when there is no such pane
  SInt32 Value(PaneIDT id) const;
  // A field's, caption's or pop-up's text as it is stored, Mac OS Roman.
  std::string Text(PaneIDT id) const;
  bool IsEnabled(PaneIDT id) const;
  bool IsVisible(PaneIDT id) const;

  // ---- Running ----
  // Runs each step, then passes of the loop until no event waits; the last
  // message a pass produced (msg_Nothing when none did).
  MessageT RunPasses(const Pass& pass, const std::vector<Step>& steps = {});
  // Steps a dialog handler (StDialogHandler: its DoDialog) until the script ends.
  template <class Handler>
  MessageT Run(Handler& handler, const std::vector<Step>& steps = {}) {
    return RunPasses([&handler] { return MessageT(handler.DoDialog()); }, steps);
  }
  // Steps an event loop (no messages), for windows that are not dialogs.
  void RunLoop(LEventDispatcher& loop, const std::vector<Step>& steps = {});

 private:
  LWindow* Window() const;
  LPane* ActedOn(PaneIDT id) const;
  Point GlobalPointIn(PaneIDT id, Point offset) const;
  Point CentreOf(PaneIDT id) const;
  void PostMouse(EventKind what, Point global, EventModifiers modifiers);
  void PostMove(Point global);
  // Moves the test clock past the double-click time.
  void PauseBetweenClicks();

  LWindow* mWindow;
};

// Someone in front of whatever window is in front while the code under test
// runs a modal loop of its own: one step per pass of that loop, each once
// the events of the step before are handled.
class FrontWindowPerson : public LPeriodical {
 public:
  explicit FrontWindowPerson(std::vector<DialogDriver::Step> steps);
  void SpendTime(const EventRecord&) override;
  bool IsDone() const { return mNext >= mSteps.size(); }

 private:
  std::vector<DialogDriver::Step> mSteps;
  size_t mNext = 0;
};
