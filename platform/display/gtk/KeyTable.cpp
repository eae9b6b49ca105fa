#include "platform/display/gtk/KeyTable.h"

#include <array>

#include "platform/events/Events.h"

namespace {

struct KeyPlace {
  UInt8 x;    // X key code
  UInt8 mac;  // virtual key code
};

// The modifiers: Ctrl is Command, Alt is Option, Super is Control.
constexpr KeyPlace kPlaces[] = {
    // Letters and digits row by row, then punctuation.
    {38, 0x00}, {39, 0x01}, {40, 0x02}, {41, 0x03}, {43, 0x04}, {42, 0x05},  // a s d f h g
    {52, 0x06}, {53, 0x07}, {54, 0x08}, {55, 0x09}, {56, 0x0B},              // z x c v b
    {24, 0x0C}, {25, 0x0D}, {26, 0x0E}, {27, 0x0F}, {29, 0x10}, {28, 0x11},  // q w e r y t
    {10, 0x12}, {11, 0x13}, {12, 0x14}, {13, 0x15}, {15, 0x16}, {14, 0x17},  // 1 2 3 4 6 5
    {21, 0x18}, {18, 0x19}, {16, 0x1A}, {20, 0x1B}, {17, 0x1C}, {19, 0x1D},  // = 9 7 - 8 0
    {35, 0x1E}, {32, 0x1F}, {30, 0x20}, {34, 0x21}, {31, 0x22}, {33, 0x23},  // ] o u [ i p
    {36, 0x24}, {46, 0x25}, {44, 0x26}, {48, 0x27}, {45, 0x28}, {47, 0x29},  // Return l j ' k ;
    {51, 0x2A}, {59, 0x2B}, {61, 0x2C}, {57, 0x2D}, {58, 0x2E}, {60, 0x2F},  // \ , / n m .
    {23, 0x30}, {65, 0x31}, {49, 0x32}, {22, 0x33}, {9, 0x35},               // Tab Space ` BackSpace Esc
    {94, 0x0A},                                                              // the key left of z (ISO)
    // Modifiers.
    {37, kVK_Command}, {105, kVK_RightCommand},  // Ctrl
    {64, kVK_Option}, {108, kVK_RightOption},    // Alt
    {133, kVK_Control}, {134, kVK_RightControl}, // Super
    {50, kVK_Shift}, {62, kVK_RightShift}, {66, kVK_CapsLock},
    // Keypad.
    {91, 0x41}, {63, 0x43}, {86, 0x45}, {77, kVK_ANSI_KeypadClear}, {106, 0x4B}, {104, kVK_ANSI_KeypadEnter},
    {82, 0x4E}, {125, 0x51}, {90, 0x52}, {87, 0x53}, {88, 0x54}, {89, 0x55}, {83, 0x56}, {84, 0x57},
    {85, 0x58}, {79, 0x59}, {80, 0x5B}, {81, 0x5C},
    // Function keys.
    {67, 0x7A}, {68, 0x78}, {69, 0x63}, {70, 0x76}, {71, 0x60}, {72, 0x61}, {73, 0x62}, {74, 0x64},  // F1-F8
    {75, 0x65}, {76, 0x6D}, {95, 0x67}, {96, 0x6F}, {191, 0x69}, {192, 0x6B}, {193, 0x71}, {194, 0x6A},  // F9-F16
    // The navigation block: Insert sits where Help did.
    {118, kVK_Help}, {110, kVK_Home}, {112, kVK_PageUp}, {119, kVK_ForwardDelete}, {115, kVK_End},
    {117, kVK_PageDown}, {113, kVK_LeftArrow}, {114, kVK_RightArrow}, {116, kVK_DownArrow}, {111, kVK_UpArrow},
    {146, kVK_Help},
};

constexpr auto kByXKeycode = [] {
  std::array<SInt16, 256> table{};
  table.fill(-1);
  for (const KeyPlace& p : kPlaces) table[p.x] = p.mac;
  return table;
}();

struct ControlKey {
  UInt8 mac;
  UInt8 character;
};

constexpr ControlKey kControlKeys[] = {
    {kVK_Return, 0x0D},        {kVK_ANSI_KeypadEnter, 0x03}, {kVK_Tab, 0x09},      {kVK_Delete, 0x08},
    {kVK_Escape, 0x1B},        {kVK_ANSI_KeypadClear, 0x1B}, {kVK_Help, 0x05},     {kVK_Home, 0x01},
    {kVK_End, 0x04},           {kVK_PageUp, 0x0B},           {kVK_PageDown, 0x0C}, {kVK_ForwardDelete, 0x7F},
    {kVK_LeftArrow, 0x1C},     {kVK_RightArrow, 0x1D},       {kVK_UpArrow, 0x1E},  {kVK_DownArrow, 0x1F},
    // Function keys type the function-key character.
    {0x7A, 0x10}, {0x78, 0x10}, {0x63, 0x10}, {0x76, 0x10}, {0x60, 0x10}, {0x61, 0x10}, {0x62, 0x10},
    {0x64, 0x10}, {0x65, 0x10}, {0x6D, 0x10}, {0x67, 0x10}, {0x6F, 0x10}, {0x69, 0x10}, {0x6B, 0x10},
    {0x71, 0x10}, {0x6A, 0x10},
};

}  // namespace

int MacKeyCodeOfXKeycode(UInt16 xKeycode) { return xKeycode < kByXKeycode.size() ? kByXKeycode[xKeycode] : -1; }

int XKeycodeOfMacKeyCode(UInt8 macKeyCode) {
  for (const KeyPlace& p : kPlaces)
    if (p.mac == macKeyCode) return p.x;
  return -1;
}

int ControlCharacterOfKey(UInt8 macKeyCode) {
  for (const ControlKey& k : kControlKeys)
    if (k.mac == macKeyCode) return k.character;
  return -1;
}
