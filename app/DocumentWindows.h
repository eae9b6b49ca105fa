// The application's list of document windows and the Window menu's items
// for them. Items 1 to 8 of the Window menu are its own; from item 9 on,
// item 9 + k names the window at place k of the list and carries the command
// kFirstWindowCommand + k.
//
// The window commands start above every other command number of the program
// (a window count past a hundred would otherwise reach the view and
// clipboard commands at 10100 and up); kFirstWindowCommand - 1 does nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/core/FrameworkTypes.h"

class LMenu;
class LWindow;

class DocumentWindows {
 public:
  static constexpr ResIDT kWindowMenuID = 142;
  static constexpr SInt16 kFirstWindowItem = 9;
  static constexpr CommandT kFirstWindowCommand = 40001;

  // The list, in the order the windows were made.
  static const std::vector<LWindow*>& List();
  // The Window menu of the current menu bar; throws 'nilP' when missing.
  static LMenu& WindowMenu();

  // Appends the window and its item, titled `title` (Mac OS Roman); throws
  // 'nilP' without a Window menu, leaving the list as it was.
  static void Append(LWindow* window, const std::string& title);
  // Takes the window and its item away and numbers the items after it
  // again; false (nothing changed) for a window not in the list or a
  // missing menu. Never throws: windows call it while they are destroyed.
  static bool Remove(LWindow* window) noexcept;
  // Gives the window's item a new text, keeping its place and command;
  // nothing for a window not in the list (one still being made).
  static void Rename(LWindow* window, const std::string& title);
  // The window a Window-menu command selects, or null.
  static LWindow* WindowOfCommand(CommandT command);
  static bool IsWindowCommand(CommandT command);

  // Forgets every window (tests).
  static void Reset();
};
