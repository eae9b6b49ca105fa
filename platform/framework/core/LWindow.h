// Windows: a view over a window of the window service, and a commander.
//
// The window's frame is its content, at (0, 0) of its port. It draws into
// its port's pixels: an update event draws what was marked, and tests read
// the pixels back (QDGetPixel). Which windows are active follows the order
// on the desktop (UDesktop): the front window that does not float, and the
// floating windows, are active; the others are not. An active window that
// does not float puts its chain of latent sub commanders back on duty.
#pragma once

#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LView.h"

class LWindow : public LView, public LCommander {
 public:
  // A hidden window whose super commander is the default commander, or the one given.
  explicit LWindow(const SWindowInfo& info);
  LWindow(const SWindowInfo& info, LCommander* superCommander);
  // From a layout: the window's description.
  explicit LWindow(LStream* stream);
  // Deletes its panes and sub commanders; the next window becomes active.
  ~LWindow() override;

  // The window object of a window of the window service, or null.
  static LWindow* FetchWindowObject(WindowRef window);
  WindowRef GetMacWindow() const override { return mMacWindow; }
  GrafPtr GetMacPort() const override;
  bool IsFloating() const;
  bool HasAttribute(WindowAttributes attribute) const;

  // The title.
  StringPtr GetDescriptor(Str255 outTitle) const override;
  void SetDescriptor(ConstStr255Param title) override;

  // Showing, hiding and selecting change which windows are active.
  void Show() override;
  void Hide() override;
  virtual void Select();
  void Activate() override;
  void Deactivate() override;

  // The content's place on the desktop.
  void GetGlobalBounds(Rect& outBounds) const;
  // Moves and resizes the window; its panes follow their bindings.
  virtual void DoSetBounds(const Rect& globalBounds);
  void MoveWindowTo(SInt16 left, SInt16 top);

  // A mouse-down in a part of the window (the window service's part code).
  virtual void HandleClick(const EventRecord& event, SInt16 part);
  // A window that is not in front comes forward and takes no click, unless it
  // floats; the click goes to the pane under it.
  virtual void ClickInContent(const EventRecord& event);
  // The window follows the pointer; it comes forward unless Command is held.
  // Then WindowDragged.
  virtual void ClickInDrag(const EventRecord& event);
  // The user moved the window: by a drag of the program's, or on the
  // desktop by its title bar (the desktop backend tells). A window that
  // keeps its place stores it here; by default nothing happens.
  virtual void WindowDragged() {}
  // Released in the close box: the close command.
  virtual void ClickInGoAway(const EventRecord& event);
  // Erases what was marked for drawing and draws the panes there.
  void UpdatePort() override;

  // The close command (cmd_Close), enabled when the window has a close box.
  bool ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                         StringPtr outName) override;
  // Closes the window when its super commander allows it.
  virtual void AttemptClose();
  // Deletes the window.
  virtual void DoClose();

  // The global bounds, then the places of the panes.
  void SavePlace(LStream* stream) override;
  void RestorePlace(LStream* stream) override;

 private:
  void MakeMacWindow(const SWindowInfo& info);

  WindowRef mMacWindow = nullptr;
};

// A window's description in a layout: class and attributes (32-bit), bounds
// (top, left, bottom, right, 16-bit), title (length-prefixed), user constant
// (32-bit).
LStream& operator<<(LStream& stream, const SWindowInfo& info);
LStream& operator>>(LStream& stream, SWindowInfo& info);
