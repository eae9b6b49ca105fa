// Types shared by the application framework's classes: ids of panes,
// commands and messages, 32-bit points and sizes of views' images, the
// descriptions panes, views and windows are built from, and the record of a
// click.
#pragma once

#include "platform/base/MacTypes.h"
#include "platform/events/Events.h"
#include "platform/windows/MacWindows.h"

using PaneIDT = SInt32;
using CommandT = SInt32;
using MessageT = SInt32;
using ClassIDT = FourCharCode;
using ResIDT = SInt16;

inline constexpr PaneIDT PaneIDT_Undefined = 0;

// Commands the framework itself answers.
inline constexpr CommandT cmd_Nothing = 0;
inline constexpr CommandT cmd_About = 1;
inline constexpr CommandT cmd_New = 2;
inline constexpr CommandT cmd_Open = 3;
inline constexpr CommandT cmd_Close = 4;
inline constexpr CommandT cmd_Save = 5;
inline constexpr CommandT cmd_SaveAs = 6;
inline constexpr CommandT cmd_Revert = 8;
inline constexpr CommandT cmd_Print = 9;
inline constexpr CommandT cmd_Quit = 10;
// The Edit menu's commands: the only ones a modal dialog leaves on.
inline constexpr CommandT cmd_Undo = 11;
inline constexpr CommandT cmd_Cut = 12;
inline constexpr CommandT cmd_Copy = 13;
inline constexpr CommandT cmd_Paste = 14;
inline constexpr CommandT cmd_Clear = 15;
inline constexpr CommandT cmd_SelectAll = 16;

// Messages an attachment is given, with what its parameter points to.
inline constexpr MessageT msg_Nothing = 0;
inline constexpr MessageT msg_AnyMessage = -1;  // an attachment that takes every message
inline constexpr MessageT msg_Event = 810;         // EventRecord*: an event about to be handled
inline constexpr MessageT msg_DrawOrPrint = 811;   // Rect*: the pane's frame, about to be drawn
inline constexpr MessageT msg_Click = 812;         // SMouseDownEvent*: a click about to reach a pane
inline constexpr MessageT msg_KeyPress = 814;      // EventRecord*: a key about to reach a commander
// A dialog's answers: its default button (or Return), its cancel button (or Escape).
inline constexpr MessageT msg_OK = 900;
inline constexpr MessageT msg_Cancel = 901;

// On, off, or "would be on but something above it is off".
enum class ETriState : UInt8 { Off, Latent, On };

struct SPoint32 {
  SInt32 h = 0;
  SInt32 v = 0;
  friend constexpr bool operator==(const SPoint32&, const SPoint32&) = default;
};

struct SDimension16 {
  SInt16 width = 0;
  SInt16 height = 0;
  friend constexpr bool operator==(const SDimension16&, const SDimension16&) = default;
};

struct SDimension32 {
  SInt32 width = 0;
  SInt32 height = 0;
  friend constexpr bool operator==(const SDimension32&, const SDimension32&) = default;
};

// Which edges of a pane stay at their distance from the same edges of its
// view when the view's frame is resized.
struct SBooleanRect {
  bool left = false;
  bool top = false;
  bool right = false;
  bool bottom = false;
};

class LView;

// What a pane is made from.
struct SPaneInfo {
  PaneIDT paneID = PaneIDT_Undefined;
  SInt16 width = 0;
  SInt16 height = 0;
  bool visible = true;
  bool enabled = true;
  SBooleanRect bindings;
  SInt32 left = 0;  // in the view's image
  SInt32 top = 0;
  SInt32 userCon = 0;
  LView* superView = nullptr;
};

// What a view adds.
struct SViewInfo {
  SDimension32 imageSize;
  SPoint32 scrollPos;
  SPoint32 scrollUnit{1, 1};
};

// What a window is made from.
struct SWindowInfo {
  WindowClass windowClass = kDocumentWindowClass;
  WindowAttributes attributes = kWindowNoAttributes;
  Rect bounds;             // the content, global
  Str255 title = {0};
  SInt32 userCon = 0;
};

// A mouse-down on its way to a pane: the event, the point in the window
// port's coordinates and in the pane's own.
struct SMouseDownEvent {
  EventRecord macEvent;
  Point wherePort;
  Point whereLocal;
  bool delaySelect = false;  // the press is not to bring its window forward
};
