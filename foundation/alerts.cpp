#include "foundation/alerts.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/alerts/Alerts.h"
#include "platform/display/Screens.h"
#include "platform/events/Events.h"
#include "platform/resources/Resources.h"
#include "platform/text/TextEncoding.h"
#include "platform/url/URL.h"

namespace {

// The message buffer shared by the say_ functions.
char gMessage[1024];

const unsigned char kNoText[1] = {0};
const unsigned char kMissing[4] = {3, '.', '.', '.'};

void ShowText(const unsigned char* text) { ParamText(text, kNoText, kNoText, kNoText); }

// The list's string, or "..." when it gives none.
void ListText(UInt16 list, UInt16 index, Str255 text) {
  GetIndString(text, SInt16(list), SInt16(index));
  if (text[0] == 0) PStrCopy(text, kMissing);
}

// The list's string with each "%s" in turn replaced by the next filler, cut
// to 255 characters.
void FilledText(UInt16 list, UInt16 index, std::initializer_list<std::string_view> fillers, Str255 message) {
  Str255 format;
  ListText(list, index, format);
  std::string text(reinterpret_cast<const char*>(format + 1), format[0]);
  size_t at = 0;
  for (std::string_view filler : fillers) {
    if ((at = text.find("%s", at)) == std::string::npos) break;
    text.replace(at, 2, filler);
    at += filler.size();
  }
  const size_t n = std::min<size_t>(text.size(), 255);
  message[0] = static_cast<unsigned char>(n);
  std::memcpy(message + 1, text.data(), n);
}

SInt16 ShowMessage(SInt16 alertID, bool caution) {
  c2pas(gMessage);
  ShowText(reinterpret_cast<unsigned char*>(gMessage));
  return caution ? CautionAlert(alertID) : NoteAlert(alertID);
}

}  // namespace

SInt16 say_alert(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(gMessage, sizeof gMessage, format, args);
  va_end(args);
  return ShowMessage(kSayAlertID, true);
}

SInt16 say_notify(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(gMessage, sizeof gMessage, format, args);
  va_end(args);
  return ShowMessage(kSayNotifyID, false);
}

SInt16 say_notify_id(SInt16 list, SInt16 index) {
  GetIndString(reinterpret_cast<unsigned char*>(gMessage), list, index);
  ShowText(reinterpret_cast<unsigned char*>(gMessage));
  return NoteAlert(kSayNotifyID);
}

SInt16 NoteAlertToUser(UInt16 list, UInt16 index) {
  Str255 text;
  ListText(list, index, text);
  ShowText(text);
  return NoteAlert(kNoteAlertID);
}

SInt16 CautionAlertToUser(UInt16 list, UInt16 index, UInt16 alert) {
  Str255 text;
  ListText(list, index, text);
  ShowText(text);
  return CautionAlert(SInt16(alert));
}

SInt16 CautionAlertToUser(const unsigned char* text, UInt16 alert) {
  ShowText(text != nullptr ? text : kNoText);
  return CautionAlert(SInt16(alert));
}

SInt16 is_command_key(SInt16 modifiers) { return (UInt16(modifiers) & cmdKey) != 0; }
SInt16 is_shift_key(SInt16 modifiers) { return (UInt16(modifiers) & shiftKey) != 0; }
SInt16 is_alphaLock_key(SInt16 modifiers) { return (UInt16(modifiers) & alphaLock) != 0; }
SInt16 is_option_key(SInt16 modifiers) { return (UInt16(modifiers) & optionKey) != 0; }
SInt16 is_control_key(SInt16 modifiers) { return (UInt16(modifiers) & controlKey) != 0; }

signed char get_char_code(long message) { return static_cast<signed char>(message & 0xFF); }
SInt16 get_key_code(long message) { return SInt16((message >> 8) & 0xFF); }

SInt16 is_pressed(UInt16 keyCode) {
  KeyMap keys;
  GetKeys(keys);
  const auto* bytes = reinterpret_cast<const UInt8*>(keys);
  return keyCode < 128 && ((bytes[keyCode / 8] >> (keyCode % 8)) & 1) != 0;
}

bool get_picture_rect(PicHandle picture, Rect* r) {
  if (r == nullptr) return false;
  *r = Rect{};
  auto h = reinterpret_cast<Handle>(picture);
  if (h == nullptr || *h == nullptr || GetHandleSize(h) < 10) return false;
  // The frame follows the 16-bit size word: top, left, bottom, right, big-endian.
  const auto* p = reinterpret_cast<const UInt8*>(*h) + 2;
  auto at = [p](int i) { return SInt16(UInt16(p[2 * i] << 8 | p[2 * i + 1])); };
  *r = Rect{0, 0, SInt16(at(2) - at(0)), SInt16(at(3) - at(1))};
  return true;
}

bool get_icon_rect(CIconHandle icon, Rect* r) {
  if (icon == nullptr || r == nullptr) return false;
  const Rect& b = (**icon).bounds;
  *r = Rect{0, 0, SInt16(b.bottom - b.top), SInt16(b.right - b.left)};
  return true;
}

void GetScreenBound(Rect& r) {
  r = Rect{};
  for (const Rect& screen : GetScreenRects()) UnionRect(&r, &screen, &r);
}

namespace {

// The screen that shows most of r; the main screen when none shows any. The
// screens' union may hold places no screen shows (screens of unlike sizes).
Rect ScreenShowing(const Rect& r) {
  const std::vector<Rect> screens = GetScreenRects();
  if (screens.empty()) return Rect{};
  Rect best = screens.front();
  long bestArea = 0;
  for (const Rect& screen : screens) {
    Rect common;
    if (!SectRect(&r, &screen, &common)) continue;
    const long area = long(common.right - common.left) * long(common.bottom - common.top);
    if (area > bestArea) best = screen, bestArea = area;
  }
  return best;
}

}  // namespace

void MoveRectInsideScreenBound(Rect& r, SInt16 h, SInt16 v) {
  const Rect s = ScreenShowing(r);
  if (r.right < r.left) {
    r.right = SInt16(r.left + 50);
    SysBeep(1);
  }
  if (r.bottom < r.top) {
    r.bottom = SInt16(r.top + 50);
    SysBeep(1);
  }
  if (r.right - r.left > s.right - s.left) r.right = SInt16(r.left + (s.right - s.left) - 50);
  if (r.bottom - r.top > s.bottom - s.top) r.bottom = SInt16(r.top + (s.bottom - s.top) - 50);
  if (r.right > s.right) OffsetRect(&r, SInt16(s.right - r.right), 0);
  if (r.bottom > s.bottom) OffsetRect(&r, 0, SInt16(s.bottom - r.bottom));
  if (r.left < s.left + h) OffsetRect(&r, SInt16(s.left + h - r.left), 0);
  if (r.top < s.top + v) OffsetRect(&r, 0, SInt16(s.top + v - r.top));
}

OSStatus LaunchURL(const char* url, long length) {
  if (url == nullptr || length <= 0) return icNoURLErr;
  return LaunchURLInBrowser(std::string_view(url, size_t(length)));
}

OSStatus LaunchURL(const unsigned char* url) {
  if (url == nullptr) return icNoURLErr;
  return LaunchURL(reinterpret_cast<const char*>(url + 1), url[0]);
}

SInt16 CautionAlertToUser(UInt16 list, UInt16 index, std::string_view filler, UInt16 alert) {
  return CautionAlertToUser(list, index, {filler}, alert);
}

SInt16 CautionAlertToUser(UInt16 list, UInt16 index, std::initializer_list<std::string_view> fillers, UInt16 alert) {
  Str255 message;
  FilledText(list, index, fillers, message);
  return CautionAlertToUser(message, alert);
}

SInt16 NoteAlertToUser(UInt16 list, UInt16 index, std::string_view filler) {
  return NoteAlertToUser(list, index, {filler});
}

SInt16 NoteAlertToUser(UInt16 list, UInt16 index, std::initializer_list<std::string_view> fillers) {
  Str255 message;
  FilledText(list, index, fillers, message);
  ShowText(message);
  return NoteAlert(kNoteAlertID);
}

std::string QuotedName(std::string_view utf8) { return "\xD2" + Utf8ToMacRomanShown(utf8) + "\xD3"; }

std::string QuotedPath(const std::filesystem::path& path) {
  const char* home = std::getenv("HOME");
  const std::filesystem::path inHome =
      home != nullptr && home[0] == '/' ? path.lexically_relative(home) : std::filesystem::path();
  const bool under = !inHome.empty() && *inHome.begin() != "..";
  return QuotedName(under ? "~/" + inHome.string() : path.string());
}
