// Keys that name buttons: the number and the top button's point of each key,
// by the character the layout gives for it (digits and unaccented letters)
// or else by its key code, Shift without Control adding 36 to buttons only.
#include <gtest/gtest.h>

#include "platform/events/Events.h"
#include "toolwindows/ButtonNumbers.h"
#include "tests/support/UsKeys.h"

namespace {

using dztest::kKeyA;
using dztest::kKeyZ;
using dztest::kKeyY;
using dztest::kKey5;
using dztest::kKey0;
using dztest::kKeyComma;
using dztest::kKeyF1;

UInt16 MessageOf(UInt8 keyCode) { return UInt16(keyCode << 8); }

class ButtonNumbers : public ::testing::Test {
 protected:
  void SetUp() override { ResetEventState(); }
  void TearDown() override {
    ResetEventState();
    SetKeyLayout(nullptr);
  }
  static void Hold(bool shift, bool control) {
    SetKeyDown(kVK_Shift, shift);
    SetKeyDown(kVK_Control, control);
  }
};

TEST_F(ButtonNumbers, EachKeyGivesItsNumberAndTheCentreOfItsTopButton) {
  const Point given{7, 99};
  struct Case {
    const char* key;
    UInt8 code;
    bool shift, control;
    SInt32 number;
    Point point;
  };
  const Case cases[] = {
      {"a", kKeyA, false, false, 11, {15, 360}},
      {"z", kKeyZ, false, false, 36, {15, 1210}},
      {"Shift-a", kKeyA, true, false, 47, {15, 1584}},
      {"Shift-z", kKeyZ, true, false, 72, {15, 2434}},
      {"Control-Shift-a: no more with Control", kKeyA, true, true, 11, {15, 360}},
      {"Control-a", kKeyA, false, true, 11, {15, 360}},
      {"5", kKey5, false, false, 5, {15, 156}},
      {"0", kKey0, false, false, 10, {15, 326}},
      {"Tab: the point given", kVK_Tab, false, false, 0, given},
      {"Shift-Tab stays Tab", kVK_Tab, true, false, 0, given},
      {"left arrow", kVK_LeftArrow, false, false, 100, {15, 3386}},
      {"Shift-right arrow stays an arrow", kVK_RightArrow, true, false, 101, {15, 3420}},
      {"up arrow", kVK_UpArrow, false, false, 102, {15, 3454}},
      {"down arrow", kVK_DownArrow, false, false, 103, {15, 3488}},
      {"comma: no button", kKeyComma, false, false, 3212, {15, 20}},
      {"Shift-comma stays no button", kKeyComma, true, false, 3212, {15, 20}},
      {"F1, no character", kKeyF1, false, false, 3212, {15, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Hold(c.shift, c.control);
    EXPECT_EQ(WhatIsTheButtonNumber(MessageOf(c.code)), c.number);
    Point point{-1, -1};
    EXPECT_EQ(ButtonNumberAndLocation(&point, MessageOf(c.code), given), c.number);
    EXPECT_EQ(point.v, c.point.v);
    EXPECT_EQ(point.h, c.point.h);
  }
}

// A layout where y and z change places and keys give a letter Mac OS Roman
// has above 127 (a-diaeresis, 0x8A) and a capital.
UInt8 GermanishLayout(UInt8 code) {
  switch (code) {
    case kKeyZ: return 'y';
    case kKeyY: return 'z';
    case kKeyComma: return 0x8A;
    case kKeyA: return 'A';
    default: return 0;
  }
}

TEST_F(ButtonNumbers, TheLayoutsCharacterDecidesAndOnlyUnaccentedSmallLettersAreLetters) {
  ASSERT_EQ(KeyCharacterOfKeyCode(kKeyZ), 'z') << "headless: a US keyboard";
  SetKeyLayout(&GermanishLayout);
  EXPECT_EQ(GetCharCodeFromKeyCode(kKeyY), 'z');
  EXPECT_EQ(WhatIsTheButtonNumber(MessageOf(kKeyY)), 36);
  EXPECT_EQ(WhatIsTheButtonNumber(MessageOf(kKeyZ)), 35);
  EXPECT_EQ(WhatIsTheButtonNumber(MessageOf(kKeyComma)), 3212);
  EXPECT_EQ(WhatIsTheButtonNumber(MessageOf(kKeyA)), 3212);
  Hold(true, false);
  EXPECT_EQ(WhatIsTheButtonNumber(MessageOf(kKeyComma)), 3212);
  EXPECT_EQ(WhatIsTheButtonNumber(MessageOf(kKeyY)), 72);
}

TEST_F(ButtonNumbers, TheHeadlessLayoutIsAUSKeyboards) {
  struct Case {
    UInt8 code;
    UInt8 character;
  };
  const Case cases[] = {{kKeyA, 'a'}, {0x0C, 'q'}, {0x2E, 'm'}, {0x12, '1'},        {kKey0, '0'},
                        {0x2F, '.'},  {0x32, '`'}, {kVK_Return, '\r'}, {kVK_Tab, '\t'}, {kVK_Space, ' '},
                        {0x34, 0},    {kKeyF1, 0}, {kVK_LeftArrow, 0}, {127, 0},        {255, 0}};
  for (const Case& c : cases) EXPECT_EQ(KeyCharacterOfKeyCode(c.code), c.character) << int(c.code);
}

// The hints show while Control alone is held, or Command alone once it has
// been held for half a second (a Command shortcut typed at once shows none).
TEST_F(ButtonNumbers, HintsShowForControlAloneOrCommandHeldAMoment) {
  struct Step {
    UInt32 tick;
    UInt32 modifiers;
    bool shown;
  };
  const Step steps[] = {
      {100, controlKey, true},          {101, controlKey | shiftKey, false}, {102, cmdKey, false},
      {120, cmdKey, false},             {132, cmdKey, true},                 {133, cmdKey | optionKey, false},
      {140, cmdKey, false},             {169, cmdKey, false},                {170, cmdKey, true},
      {171, 0, false},
  };
  for (const Step& s : steps) {
    SetManualTickCount(s.tick);
    EXPECT_EQ(PaletteHintKeysHeld(s.modifiers), s.shown) << "tick " << s.tick << " modifiers " << s.modifiers;
  }
}

}  // namespace
