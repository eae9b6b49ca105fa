// Keys by place: the X key codes of a standard keyboard give the virtual key
// codes of the same places, the modifiers as the desktop maps them.
#include <gtest/gtest.h>

#include "platform/display/gtk/KeyTable.h"
#include "platform/events/Events.h"

namespace {

// One row serves both directions: the first test looks up mac from x, the second x from mac. The
// text only labels a failure.
struct Place {
  UInt16 x;
  // -1 where the X key code has no virtual key code.
  int mac;
  const char* key;
};

// The last rows probe the edges: 300 lies past the byte range and must give -1, not the answer for
// 44, which is what it would be if cut to eight bits.
const Place kPlaces[] = {
    {38, 0x00, "a"},         {53, 0x07, "x"},           {24, 0x0C, "q"},          {10, 0x12, "1"},
    {19, 0x1D, "0"},         {36, kVK_Return, "Return"}, {23, kVK_Tab, "Tab"},    {65, kVK_Space, "space"},
    {22, kVK_Delete, "BackSpace"}, {9, kVK_Escape, "Escape"}, {60, kVK_ANSI_Period, "period"},
    {37, 55, "Control_L is Command"},  {105, 54, "Control_R is right Command"},
    {64, 58, "Alt_L is Option"},       {108, 61, "Alt_R is right Option"},
    {133, 59, "Super_L is Control"},   {134, 62, "Super_R is right Control"},
    {50, 56, "Shift_L"},     {62, 60, "Shift_R"},       {66, 57, "Caps_Lock"},
    {113, 123, "Left"},      {114, 124, "Right"},       {116, 125, "Down"},       {111, 126, "Up"},
    {110, kVK_Home, "Home"}, {115, kVK_End, "End"},     {119, kVK_ForwardDelete, "Delete"},
    {118, kVK_Help, "Insert is Help"}, {104, kVK_ANSI_KeypadEnter, "KP_Enter"},
    {67, 0x7A, "F1"},        {96, 0x6F, "F12"},
    {0, -1, "no key"},       {107, -1, "Print"},        {255, -1, "last code"},   {300, -1, "beyond"},
};

TEST(KeyTable, EachPlaceGivesItsVirtualKeyCode) {
  for (const Place& p : kPlaces) EXPECT_EQ(MacKeyCodeOfXKeycode(p.x), p.mac) << p.key;
}

TEST(KeyTable, EachVirtualKeyCodeGivesItsPlaceBack) {
  // Rows with -1 have no way back, and the cast would turn -1 into 255. Help is left out because
  // two X key codes give it and only one can come back.
  for (const Place& p : kPlaces)
    if (p.mac >= 0 && p.mac != kVK_Help) EXPECT_EQ(XKeycodeOfMacKeyCode(UInt8(p.mac)), p.x) << p.key;
  EXPECT_EQ(XKeycodeOfMacKeyCode(kVK_Help), 118) << "the first of its two places";
  // A virtual key code without a place gives -1.
  EXPECT_EQ(XKeycodeOfMacKeyCode(0x34), -1);
}

TEST(KeyTable, NoTwoPlacesShareACodeExceptHelp) {
  // Indexed by virtual key code, so the codes must stay below 128.
  int seen[128] = {};
  // The post-increment yields the count before this key: 0 for the first X key code to give a
  // virtual code, 1 for a second, which fails and prints x.
  for (int x = 0; x < 256; ++x)
    if (const int mac = MacKeyCodeOfXKeycode(UInt16(x)); mac >= 0 && mac != kVK_Help) { EXPECT_EQ(seen[mac]++, 0) << x; }
}

TEST(KeyTable, KeysThatTypeNoCharacterTypeTheControlCharacters) {
  struct Case {
    UInt8 mac;
    int character;
  };
  // The last two rows are keys that do type a character, for which the answer is -1.
  const Case cases[] = {{kVK_Return, 0x0D}, {kVK_ANSI_KeypadEnter, 0x03}, {kVK_Delete, 0x08},
                        {kVK_ForwardDelete, 0x7F}, {kVK_LeftArrow, 0x1C}, {kVK_RightArrow, 0x1D},
                        {kVK_UpArrow, 0x1E}, {kVK_DownArrow, 0x1F}, {kVK_Escape, 0x1B}, {kVK_Tab, 0x09},
                        {kVK_Home, 0x01}, {kVK_End, 0x04}, {kVK_PageUp, 0x0B}, {kVK_PageDown, 0x0C},
                        {kVK_Help, 0x05}, {0x7A, 0x10}, {0x00, -1}, {kVK_Space, -1}};
  // Cast so that a failure prints the code as a number, not as a character.
  for (const Case& c : cases) EXPECT_EQ(ControlCharacterOfKey(c.mac), c.character) << int(c.mac);
}

}  // namespace
