// The unit edit field in a dialog, typed into as a person would: characters
// judged by the number the whole text makes (limits in hundredths of a pica
// with a unit pop-up, else the number itself), picas written and read as
// 1p6, and what the owner hears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolwindows/HUnitEditText.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestResources.h"

namespace dlgtest {
namespace {

constexpr ResIDT kLayout = 9100;
constexpr PaneIDT kField = 1000, kUnits = 1001;
constexpr MessageT kFieldMessage = 1018;

// A dialog of one unit field (printing characters reach it) and its unit
// pop-up, whose items are the six units in their codes' order.
constexpr char kResources[] = R"(
resource 'MENU' 9100 { menu "Units" { item "%" item "pt" item "q" item "mm" item "in" item "pc" } }
resource 'PPob' 9100 "Unit field" {
  object 'dlog' { int32 4 int32 0 rect 100 100 160 360 "Unit Field" int32 0 int32 0 int32 0 }
  begin
    object 'HUNT' {
      int32 1000 int16 110 int16 22 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 20 int32 20 int32 0
      int32 1018 int32 0 int32 0 int32 0 "" int16 255 int8 0
    }
    object 'popm' {
      int32 1001 int16 90 int16 22 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 150 int32 20 int32 0
      int32 1001 int32 1 int32 1 int32 6 "" int16 0 int16 9100
    }
  end
}
)";

struct Heard : LListener {
  void ListenToMessage(MessageT message, void* ioParam) override {
    if (message == kFieldMessage) params.push_back(ioParam);
  }
  std::vector<void*> params;
};

class UnitField : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    resources = std::make_unique<dztest::TestResources>(kResources);
    handler = std::make_unique<StDialogHandler>(kLayout, nullptr);
    driver = DialogDriver(handler->GetDialog());
    field = dynamic_cast<HUnitEditText*>(driver.Find(kField));
    units = dynamic_cast<LStdPopupMenu*>(driver.Find(kUnits));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(units, nullptr);
    field->AddListener(&heard);
    handler->GetDialog()->Show();
  }
  void TearDown() override {
    handler.reset();
    resources.reset();
    DialogsTest::TearDown();
  }
  // Typed into the field; the beeps it cost.
  long Type(const std::string& text) {
    const long before = BeepCount();
    driver.Run(*handler, {[&](DialogDriver& d) { d.Type(kField, text); }});
    return BeepCount() - before;
  }
  void Picture(const std::string& name) { SavePicture(handler->GetDialog(), "unit_field_" + name); }

  std::unique_ptr<dztest::TestResources> resources;
  std::unique_ptr<StDialogHandler> handler;
  DialogDriver driver;
  HUnitEditText* field = nullptr;
  LStdPopupMenu* units = nullptr;
  Heard heard;
};

// Limits in points as the owners give them (SetUnitMinValue, SetUnitMaxValue):
// hundredths of a pica with the pop-up, the number itself without.
TEST_F(UnitField, TypedCharactersStayWhileMoreDigitsCouldStillMakeAnAllowedNumber) {
  struct Case {
    const char* what;
    SInt16 unit;  // the pop-up's item; 0: no pop-up bound
    float minPoints, maxPoints;
    bool negative, decimal, hex;
    const char* typed;
    const char* kept;
    long beeps;
    const char* picture;  // of the state reached; null: none
  } cases[] = {
      {"picas with the pop-up on picas", 6, 0, 0, false, true, false, "1p6", "1p6", 0, "1p6_picas"},
      {"p refused on points", 2, 0, 0, false, true, false, "1p", "1", 1, nullptr},
      {"12 pt is the 100 limit", 2, -12, 12, true, true, false, "12", "12", 0, nullptr},
      {"13 pt is past it at its second digit", 2, -12, 12, true, true, false, "13", "1", 1, "13pt_refused"},
      {"a negative number, minus first", 2, -12, 12, true, true, false, "-12", "-12", 0, nullptr},
      {"-13 pt is below the negative minimum", 2, -12, 12, true, true, false, "-13", "-1", 1, "minus13pt_refused"},
      {"a minus after a digit", 2, -12, 12, true, true, false, "1-", "1", 1, nullptr},
      {"negatives not allowed", 2, -12, 12, false, true, false, "-1", "-", 1, nullptr},
      {"a minus without a negative minimum", 0, 0, 800, true, true, false, "-5", "5", 1, nullptr},
      {"no decimal point", 0, 0, 0, false, false, false, "1.5", "15", 1, nullptr},
      {"a decimal point", 0, -20, 20, true, true, false, "-1.5", "-1.5", 0, nullptr},
      {"hexadecimal within 31", 0, 0, 31, false, true, true, "1F", "1F", 0, nullptr},
      {"hexadecimal past 31", 0, 0, 31, false, true, true, "20", "2", 1, nullptr},
      {"letters", 0, 0, 0, false, true, false, "1x2e", "12", 2, nullptr},
      {"the rate limit", 0, 0, 800, false, true, false, "8001", "800", 1, nullptr},
      // A positive minimum: the first digits of an allowed number lie under
      // it; the owner clamps what it reads.
      {"100 over a minimum of 25", 0, 25, 200, false, true, false, "100", "100", 0, "min25_100"},
      {"150 over a minimum of 25", 0, 25, 200, false, true, false, "150", "150", 0, nullptr},
      {"30 over a minimum of 25", 0, 25, 200, false, true, false, "30", "30", 0, nullptr},
      {"under the minimum, typed on", 0, 25, 200, false, true, false, "2", "2", 0, nullptr},
      {"past the maximum over a minimum", 0, 25, 200, false, true, false, "250", "25", 1, nullptr},
      {"a positive minimum with the pop-up", 2, 3, 24, false, true, false, "20", "20", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field->SetText("");
    units->SetValue(c.unit == 0 ? 1 : c.unit);
    field->SetPopMenu(c.unit == 0 ? nullptr : units);
    field->SetAllowNegative(c.negative);
    field->SetAllowDecimalPoint(c.decimal);
    field->SetHexadecimal(c.hex);
    field->SetUnitMinValue(c.minPoints);
    field->SetUnitMaxValue(c.maxPoints);
    EXPECT_EQ(Type(c.typed), c.beeps);
    EXPECT_EQ(field->GetText(), c.kept);
    if (c.picture) Picture(c.picture);
  }
}

// A refused character gives back what it replaced; the owner hears of
// every typed character, kept or not, with the field as the parameter.
TEST_F(UnitField, ARefusedCharacterRestoresTheSelectionItReplaced) {
  field->SetUnitMaxValue(300);
  Type("250");
  field->SetSelection(0, 1);
  heard.params.clear();
  EXPECT_EQ(Type("9"), 1);  // 950
  EXPECT_EQ(field->GetText(), "250");
  EXPECT_EQ(field->GetSelectionStart(), 0);
  EXPECT_EQ(field->GetSelectionEnd(), 1);
  Picture("refused_selection_kept");
  field->SelectAll();
  EXPECT_EQ(Type("x"), 1);
  EXPECT_EQ(field->GetText(), "250");
  EXPECT_EQ(field->GetSelectionEnd(), 3);
  EXPECT_EQ(heard.params, (std::vector<void*>{field, field}));
  driver.Run(*handler, {[](DialogDriver& d) { d.Key(kVK_Delete, 0x08); }});
  EXPECT_EQ(field->GetText(), "");
  EXPECT_EQ(heard.params.size(), 3u);
}

TEST_F(UnitField, BecomingTheTargetTellsTheOwner) {
  LCommander::SwitchTarget(nullptr);
  heard.params.clear();
  driver.Run(*handler, {[](DialogDriver& d) { d.Click(kField); }});
  EXPECT_EQ(heard.params, (std::vector<void*>{field}));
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
  heard.params.clear();
  for (const Written& w : written) {
    SCOPED_TRACE(w.text);
    field->SetHexadecimal(w.hex);
    field->SetTextFromValue(w.value, w.digits, w.unit);
    EXPECT_EQ(field->GetText(), w.text);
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
    field->SetText(r.text);
    float value = 7;
    EXPECT_EQ(field->GetValueFromText(value), r.read);
    EXPECT_FLOAT_EQ(value, r.value);
  }
  EXPECT_TRUE(heard.params.empty()) << "writing is not typing";
}

}  // namespace
}  // namespace dlgtest
