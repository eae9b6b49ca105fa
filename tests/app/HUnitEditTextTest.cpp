// The unit edit field: typed characters judged by the number the whole text
// makes (limits in hundredths of a pica with a unit pop-up, else the number
// itself), picas written and read as 1p6, and what the owner hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HUnitEditText.h"
#include "platform/alerts/Alerts.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/core/LBroadcaster.h"

namespace {

constexpr MessageT kFieldMessage = 1018;

struct Heard : LListener {
  void ListenToMessage(MessageT message, void* ioParam) override {
    if (message == kFieldMessage) params.push_back(ioParam);
  }
  std::vector<void*> params;
};

SPaneInfo Pane(PaneIDT id) {
  SPaneInfo info;
  info.paneID = id;
  info.width = 80;
  info.height = 20;
  return info;
}

EventRecord KeyDown(UInt8 character, UInt8 keyCode = 0) {
  EventRecord event{};
  event.what = keyDown;
  event.message = (UInt32(keyCode) << 8) | character;
  return event;
}

class UnitField : public ::testing::Test {
 protected:
  UnitField() {
    for (const char* unit : {"%", "pt", "q", "mm", "in", "pc"}) units.AppendItem(unit);
    field.AddListener(&heard);
    // Alone, outside any view: enabled once turned on itself.
    field.Disable();
    field.Enable();
  }
  // Each character as a key; the beeps it cost.
  long Type(const std::string& text) {
    const long before = BeepCount();
    for (const char c : text) field.HandleKeyPress(KeyDown(UInt8(c)));
    return BeepCount() - before;
  }

  static constexpr unsigned char kNoLabel[1] = {0};
  LStdPopupMenu units{Pane(1001), SControlInfo{1001, 1, 1, 1}, kNoLabel, 0, 0};
  HUnitEditText field{Pane(1000), kFieldMessage, "", 255};
  Heard heard;
};

TEST_F(UnitField, TypedCharactersStayOnlyWhileTheNumberIsAllowed) {
  struct Case {
    const char* what;
    SInt16 unit;  // the pop-up's item; 0: no pop-up
    float minPoints, maxPoints;
    bool negative, decimal, hex;
    const char* typed;
    const char* kept;
    long beeps;
  } cases[] = {
      {"picas with the pop-up on picas", 6, 0, 0, false, true, false, "1p6", "1p6", 0},
      {"p refused on points", 2, 0, 0, false, true, false, "1p", "1", 1},
      {"12 pt is the 100 limit", 2, -12, 12, true, true, false, "12", "12", 0},
      {"13 pt is past it", 2, -12, 12, true, true, false, "13", "1", 1},
      {"a negative number, minus first", 2, -12, 12, true, true, false, "-12", "-12", 0},
      {"-13 pt is below the minimum", 2, -12, 12, true, true, false, "-13", "-1", 1},
      {"a minus after a digit", 2, -12, 12, true, true, false, "1-", "1", 1},
      {"negatives not allowed", 2, -12, 12, false, true, false, "-1", "-", 1},
      {"a minus without a negative minimum", 0, 0, 800, true, true, false, "-5", "5", 1},
      {"no decimal point", 0, 0, 0, false, false, false, "1.5", "15", 1},
      {"a decimal point", 0, -20, 20, true, true, false, "-1.5", "-1.5", 0},
      {"hexadecimal within 31", 0, 0, 31, false, true, true, "1F", "1F", 0},
      {"hexadecimal past 31", 0, 0, 31, false, true, true, "20", "2", 1},
      {"letters", 0, 0, 0, false, true, false, "1x2e", "12", 2},
      {"the rate limit", 0, 0, 800, false, true, false, "8001", "800", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field.SetText("");
    units.SetValue(c.unit == 0 ? 1 : c.unit);
    field.SetPopMenu(c.unit == 0 ? nullptr : &units);
    field.SetAllowNegative(c.negative);
    field.SetAllowDecimalPoint(c.decimal);
    field.SetHexadecimal(c.hex);
    field.SetUnitMinValue(c.minPoints);
    field.SetUnitMaxValue(c.maxPoints);
    EXPECT_EQ(Type(c.typed), c.beeps);
    EXPECT_EQ(field.GetText(), c.kept);
  }
}

// A refused character gives back what it replaced; the owner hears of
// every typed character, kept or not, with the field as the parameter.
TEST_F(UnitField, ARefusedCharacterRestoresTheSelectionItReplaced) {
  field.SetUnitMaxValue(300);
  Type("250");
  field.SetSelection(0, 1);
  heard.params.clear();
  EXPECT_EQ(Type("9"), 1);  // 950
  EXPECT_EQ(field.GetText(), "250");
  EXPECT_EQ(field.GetSelectionStart(), 0);
  EXPECT_EQ(field.GetSelectionEnd(), 1);
  field.SelectAll();
  EXPECT_EQ(Type("x"), 1);
  EXPECT_EQ(field.GetText(), "250");
  EXPECT_EQ(field.GetSelectionEnd(), 3);
  EXPECT_EQ(heard.params, (std::vector<void*>{&field, &field}));
  field.HandleKeyPress(KeyDown(0x08, kVK_Delete));
  EXPECT_EQ(field.GetText(), "");
  EXPECT_EQ(heard.params.size(), 3u);
}

TEST_F(UnitField, BecomingTheTargetTellsTheOwner) {
  ASSERT_TRUE(LCommander::SwitchTarget(&field));
  EXPECT_EQ(heard.params, (std::vector<void*>{&field}));
  LCommander::SwitchTarget(nullptr);
}

TEST_F(UnitField, WritesAndReadsNumbers) {
  struct Written {
    float value;
    int digits;
    char unit;
    bool hex;
    const char* text;
  } written[] = {
      {1.3f, 4, 6, false, "1.3"},    // not a whole number of points
      {0.25f, 4, 6, false, "0p3"},
      {1.5f, 4, 6, false, "1p6"},
      {2, 4, 6, false, "2p0"},
      {-1.5f, 4, 6, false, "-1.5"},  // negative picas in decimals: they read back
      {12.5f, 4, 2, false, "12.5"},
      {-1.5f, 1, 2, false, "-1.5"},
      {31.7f, 0, 2, true, "1F"},
  };
  for (const Written& w : written) {
    SCOPED_TRACE(w.text);
    field.SetHexadecimal(w.hex);
    field.SetTextFromValue(w.value, w.digits, w.unit);
    EXPECT_EQ(field.GetText(), w.text);
  }
  struct Read {
    const char* text;
    bool read;
    float value;
  } reads[] = {
      {"", true, 0}, {"1p6", true, 1.5f}, {"2P0", true, 2}, {"-1.5", true, -1.5f},
      {"3p", true, 3},  // no digit after the p: read as a plain number
      {"abc", false, 7}, {"inf", false, 7},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.text);
    field.SetText(r.text);
    float value = 7;
    EXPECT_EQ(field.GetValueFromText(value), r.read);
    EXPECT_FLOAT_EQ(value, r.value);
  }
  EXPECT_TRUE(heard.params.empty()) << "writing is not typing";
}

}  // namespace
