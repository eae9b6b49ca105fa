// The alerts through which every message of the program is shown, and small
// platform utilities: modifier and key tests, picture and icon frames, the
// screens' area and the placing of windows in it, opening a web address.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/HString.h"
#include "platform/icons/Icons.h"

struct Picture;
using PicHandle = Picture**;

// The program's string list of messages, the one most alerts show an item of.
inline constexpr SInt16 kMessageStrings = 201;

// Alert resources.
enum : SInt16 {
  kNoteAlertID = 129,          // NoteAlertToUser
  kSayAlertID = 20000,         // say_alert (caution)
  kSayNotifyID = 20001,        // say_notify, say_notify_id (note)
};

// Each returns the item the user hit. The message of say_alert and say_notify
// is cut to the shared 1,024-byte message buffer and shown as a Pascal string,
// so at most 254 characters appear.
SInt16 say_alert(const char* format, ...) DZ_PRINTF_FORMAT(1, 2);
SInt16 say_notify(const char* format, ...) DZ_PRINTF_FORMAT(1, 2);

// String `index` of string list `list`, or "..." when the list has none.
SInt16 NoteAlertToUser(UInt16 list, UInt16 index);
SInt16 CautionAlertToUser(UInt16 list, UInt16 index, UInt16 alert);
SInt16 CautionAlertToUser(const unsigned char* text, UInt16 alert);
// String `index` of string list `list` with its "%s" replaced by filler (the
// string is resource text, never used as a format), cut to 255 characters.
SInt16 CautionAlertToUser(UInt16 list, UInt16 index, std::string_view filler, UInt16 alert);
// The same with each "%s" in turn replaced by the next filler.
SInt16 CautionAlertToUser(UInt16 list, UInt16 index, std::initializer_list<std::string_view> fillers,
                          UInt16 alert);
// The same in the note alert of NoteAlertToUser.
SInt16 NoteAlertToUser(UInt16 list, UInt16 index, std::string_view filler);
SInt16 NoteAlertToUser(UInt16 list, UInt16 index, std::initializer_list<std::string_view> fillers);
// A file's name (UTF-8) as a message names it: Mac OS Roman, in curly
// quotes.
std::string QuotedName(std::string_view utf8);
// The same for a path, a path inside the home folder ($HOME) short as "~/…".
std::string QuotedPath(const std::filesystem::path& path);
SInt16 say_notify_id(SInt16 list, SInt16 index);

// 1 when the modifier's bit is set in an event's modifier word, else 0.
SInt16 is_command_key(SInt16 modifiers);
SInt16 is_shift_key(SInt16 modifiers);
SInt16 is_alphaLock_key(SInt16 modifiers);
SInt16 is_option_key(SInt16 modifiers);
SInt16 is_control_key(SInt16 modifiers);
// The character (low byte) and the virtual key code (bits 8 to 15) of a key event.
signed char get_char_code(long message);
SInt16 get_key_code(long message);
// 1 while the key is held down.
SInt16 is_pressed(UInt16 keyCode);

// The picture's frame moved to (0, 0); false (and the empty rectangle) for no picture.
bool get_picture_rect(PicHandle picture, Rect* r);
// (0, 0) to the icon's width and height; false when either argument is null.
bool get_icon_rect(CIconHandle icon, Rect* r);

// The union of the screens' rectangles.
void GetScreenBound(Rect& r);
// Fits a window rectangle into the screen that shows most of it (the main
// screen when none does), keeping margins h and v.
void MoveRectInsideScreenBound(Rect& r, SInt16 h, SInt16 v);

// Opens the URL in the user's browser; 0 on success, else the launcher's error.
OSStatus LaunchURL(const char* url, long length);
OSStatus LaunchURL(const unsigned char* url);
