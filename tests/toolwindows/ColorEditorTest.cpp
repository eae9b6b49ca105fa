// The colour editor and the colour list: the conversions between models,
// the fields each model shows and how they are read back (clamped, since a
// paste is never judged by the field), the generated names and the rules
// for a typed one, the web keywords beside an outside table of them, the
// colour picker, and the list's clicks, messages and rows.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ToolWindowTest.h"
#include "foundation/alerts.h"
#include "model/ColorConvert.h"
#include "platform/alerts/Alerts.h"
#include "platform/drag/Drag.h"
#include "platform/draw/ColorSync.h"
#include "platform/draw/Quickdraw.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "platform/nav/ColorPicker.h"
#include "platform/windows/MacWindows.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"
#include "toolwindows/CColorListBox.h"
#include "toolwindows/CColorNameDlg.h"
#include "toolwindows/ColorEditorValues.h"
#include "toolwindows/HUnitEditText.h"

namespace twtest {
namespace {

// The rgb field is copied from the first three components whatever the model is, so for gray and
// CMYK it isn't the colour's real RGB. Gray {40000, 0, 0, 0} starts with rgb {40000, 0, 0}; a
// conversion that left rgb alone would fail the {b, b, b} expected below.
COLOR_UNIT Colour(SInt16 model, std::array<UInt16, 4> components, const std::string& name = "") {
  COLOR_UNIT c{};
  c.model = model;
  c.kind = model == kColorModelGray ? kColorKindGray : kColorKindProcess;
  c.overprint = kOverprintAuto;
  std::copy(components.begin(), components.end(), c.components);
  c.rgb = RGBColor{components[0], components[1], components[2]};
  // The name is a Pascal string: its length goes in byte 0 and its text starts at byte 1. An empty
  // name leaves the length at 0.
  c.name[0] = UInt8(name.size());
  std::copy(name.begin(), name.end(), c.name + 1);
  return c;
}

// A plain array can't be compared by value with EXPECT_EQ, so the four components are copied into
// a std::array.
std::array<UInt16, 4> ComponentsOf(const COLOR_UNIT& c) {
  return {c.components[0], c.components[1], c.components[2], c.components[3]};
}

// ---- Models ----

TEST(ColorModels, EachPairConvertsAsTheTableSays) {
  // Gray counts brightness and CMYK counts ink, so 40000 of gray becomes 65535 - 40000 = 25535 of
  // black, and the last case turns that black back into 40000 in each of red, green and blue.
  const UInt16 b = 40000;
  CMColor cmykOfOrange{{65535, 32768, 0, 0}};
  // The expected CMYK comes from the platform's own conversion, done in place with one CMColor as
  // source and result. The case therefore checks that ConvertColorModel agrees with that call, not
  // with numbers written here.
  ConvertRGBtoCMYK(&cmykOfOrange, &cmykOfOrange);
  struct Case {
    const char* name;
    COLOR_UNIT from;
    SInt16 to;
    std::array<UInt16, 4> components;
    RGBColor rgb;
  };
  const Case cases[] = {
      {"gray to CMYK: all in black", Colour(kColorModelGray, {b, 0, 0, 0}), kColorModelCMYK,
       {0, 0, 0, UInt16(65535 - b)}, {b, b, b}},
      {"gray to RGB", Colour(kColorModelGray, {b, 0, 0, 0}), kColorModelRGB, {b, b, b, 0}, {b, b, b}},
      {"RGB to CMYK", Colour(kColorModelRGB, {65535, 32768, 0, 0}), kColorModelCMYK,
       {cmykOfOrange.component[0], cmykOfOrange.component[1], cmykOfOrange.component[2], cmykOfOrange.component[3]},
       {65535, 32768, 0}},
      {"RGB to web: the same components", Colour(kColorModelRGB, {1, 2, 3, 0}), kColorModelWeb, {1, 2, 3, 0}, {1, 2, 3}},
      {"CMYK back to RGB", Colour(kColorModelCMYK, {0, 0, 0, UInt16(65535 - b)}), kColorModelRGB, {b, b, b, 0},
       {b, b, b}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COLOR_UNIT colour = c.from;
    ASSERT_TRUE(ConvertColorModel(colour, c.to));
    EXPECT_EQ(colour.model, c.to);
    EXPECT_EQ(ComponentsOf(colour), c.components);
    EXPECT_EQ(colour.rgb.red, c.rgb.red);
    EXPECT_EQ(colour.rgb.green, c.rgb.green);
    EXPECT_EQ(colour.rgb.blue, c.rgb.blue);
  }
  // Pure red has no blue, so finding the gray in rgb.blue shows that the conversion to gray
  // rewrites rgb as well as the first component.
  COLOR_UNIT rgb = Colour(kColorModelRGB, {65535, 0, 0, 0});
  const UInt16 gray = CMConvertRGBToGray(RGBColor{65535, 0, 0});
  ASSERT_TRUE(ConvertColorModel(rgb, kColorModelGray));
  EXPECT_EQ(rgb.components[0], gray);
  EXPECT_EQ(rgb.rgb.blue, gray);
  // A model that the conversion doesn't know is refused, and the colour must come back untouched,
  // without a half-changed model or components.
  COLOR_UNIT unknown = Colour(7, {1, 2, 3, 4});
  EXPECT_FALSE(ConvertColorModel(unknown, kColorModelRGB));
  EXPECT_EQ(unknown.model, 7);
  EXPECT_EQ(ComponentsOf(unknown), (std::array<UInt16, 4>{1, 2, 3, 4}));
}

TEST(ColorModels, FieldsShowEachModelAndReadBackWithinTheirRange) {
  struct Case {
    const char* name;
    COLOR_UNIT colour;
    ColorFieldTexts shown;
  };
  // A component runs from 0 to 65535 and its field shows a rounded share of that: 8159 is 12.45
  // per cent and shows as 12, and 32768 / 257 is 127.5 and shows as 128. Web fields are two hex
  // digits, so 4112 = 16 * 257 shows as 10. Fields that a model doesn't use are empty.
  const Case shown[] = {
      {"RGB", Colour(kColorModelRGB, {65535, 32768, 0, 0}), {"255", "128", "0", ""}},
      {"CMYK", Colour(kColorModelCMYK, {8159, 0, 65535, 32768}), {"12", "0", "100", "50"}},
      {"gray: ink, then brightness", Colour(kColorModelGray, {16384, 0, 0, 0}), {"75", "25", "", ""}},
      {"web", Colour(kColorModelWeb, {0, 65535, 4112, 0}), {"00", "FF", "10", ""}},
  };
  for (const Case& c : shown) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ColorFieldsOf(c.colour), c.shown);
  }

  struct Read {
    const char* name;
    SInt16 model;
    ColorFieldTexts fields;
    std::array<UInt16, 3> components;
  };
  // Reading goes the other way: 51 of 255 gives 51 * 257 = 13107, and hex 80 gives 128 * 257 =
  // 32896. Values past either end are clamped, and text that isn't a number counts as 0. Gray is
  // typed as ink but stored as brightness, so ink 25 leaves 75 per cent, 49151.
  const Read read[] = {
      {"RGB", kColorModelRGB, {"255", "0", "51", ""}, {65535, 0, 13107}},
      {"a pasted 1000 is taken as 255", kColorModelRGB, {"1000", "-5", "x", ""}, {65535, 0, 0}},
      {"web 1FF is FF", kColorModelWeb, {"1FF", "80", "", ""}, {65535, 32896, 0}},
      {"gray ink past 100 is all ink", kColorModelGray, {"150", "", "", ""}, {0, 0, 0}},
      {"gray ink 25", kColorModelGray, {"25", "", "", ""}, {49151, 0, 0}},
  };
  for (const Read& r : read) {
    SCOPED_TRACE(r.name);
    COLOR_UNIT colour{};
    ReadColorFields(r.model, r.fields, colour);
    EXPECT_EQ(colour.components[0], r.components[0]);
    // For gray only the first component is compared; the expected zeros after it are fillers. The
    // red of rgb must match the first component in each of these cases, which for gray means the
    // brightness.
    if (r.model != kColorModelGray) {
      EXPECT_EQ(colour.components[1], r.components[1]);
      EXPECT_EQ(colour.components[2], r.components[2]);
    }
    EXPECT_EQ(colour.rgb.red, r.components[0]);
  }
  // 250 per cent of 65535 is about 163837, which cut to 16 bits would be 32765, or half ink.
  // Clamping has to come before the value is narrowed.
  COLOR_UNIT cmyk{};
  ReadColorFields(kColorModelCMYK, {"250", "0", "0", "0"}, cmyk);
  EXPECT_EQ(cmyk.components[0], 65535) << "no wrap in 16 bits";
}

TEST(ColorNames, GeneratedNamesFollowTheModel) {
  struct Case {
    SInt16 model;
    ColorFieldTexts fields;
    bool spot;
    SInt32 keyword;
    std::string name;
  };
  // The keyword is a zero-based index into the web table, with -1 for none. Spot puts a word in
  // front of RGB and CMYK names, goes between value and keyword in web names, and leaves gray
  // names as they are. Web parts are clamped and padded to two digits, so 1FF, 0, A gives FF000A.
  // An unknown model gives an empty name.
  const Case cases[] = {
      {kColorModelRGB, {"255", "0", "12", ""}, false, -1, "R=255 G=0 B=12"},
      {kColorModelRGB, {"255", "0", "12", ""}, true, -1, "Spot R=255 G=0 B=12"},
      {kColorModelCMYK, {"12.45", "12.4", "0", "100"}, false, -1, "C=13 M=12 Y=0 K=100"},
      {kColorModelCMYK, {"1", "2", "3", "4"}, true, -1, "Spot C=1 M=2 Y=3 K=4"},
      {kColorModelGray, {"40", "60", "", ""}, true, -1, "Gray=40"},
      {kColorModelWeb, {"1FF", "0", "A", ""}, false, -1, "Web #FF000A"},
      {kColorModelWeb, {"F0", "F8", "FF", ""}, true, 0, "Web #F0F8FF-Spot AliceBlue"},
      {9, {"1", "2", "3", ""}, false, -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GeneratedColorName(c.model, c.fields, c.spot, c.keyword), c.name);
}

TEST(ColorNames, TypedNamesLoseForbiddenCharactersAndLength) {
  const std::string longest(32, 'n');
  struct Case {
    std::string typed, name;
    bool replaced, cut;
  };
  // Each forbidden character becomes one space, so the length stays the same and neighbours give
  // two spaces, as with the bracket and backslash between c and d. Only the 33rd character is cut,
  // and the two flags report the two changes separately.
  const Case cases[] = {
      {longest, longest, false, false},
      {longest + "x", longest, false, true},
      {"(a)", " a ", true, false},
      {"a,b[c]\\d{e}\tf", "a b c  d e  f", true, false},
      {"", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const FittedColorName fitted = FitColorName(c.typed);
    EXPECT_EQ(fitted.name, c.name);
    EXPECT_EQ(fitted.replaced, c.replaced);
    EXPECT_EQ(fitted.cut, c.cut);
  }
}

// The comparison needs /usr/bin/python3 with the webcolors module installed. The script prints one
// "name hex" pair to a line, with the leading # dropped.
TEST(WebColors, TheKeywordsAreTheCssColoursAndSharedValuesCheckTheOther) {
  std::string listing;
  ASSERT_EQ(dztest::RunProgramWithOutput({"/usr/bin/python3", "-c",
                                          "import webcolors\n"
                                          "for n, v in sorted(webcolors.CSS3_NAMES_TO_HEX.items()): print(n, v[1:])",
                                          },
                                         &listing),
            0);
  std::map<std::string, UInt32> outside;
  std::istringstream lines(listing);
  for (std::string name, hex; lines >> name >> hex;) outside[name] = UInt32(std::stoul(hex, nullptr, 16));
  // Equal sizes matter because the loop below only looks up this program's names in the outside
  // table; a keyword missing from this program would otherwise go unnoticed.
  ASSERT_EQ(outside.size(), size_t(kWebColorCount));
  for (SInt32 i = 0; i < kWebColorCount; ++i) {
    std::string lower = WebColorTable[i].name;
    // The outside names are in lower case. The cast to UInt8 is needed because tolower is
    // undefined for a negative char.
    for (char& c : lower) c = char(std::tolower(UInt8(c)));
    SCOPED_TRACE(lower);
    EXPECT_EQ(WebColorTable[i].number, i + 1);
    // This has to stop the test before the next line, since operator[] on a missing name would
    // insert it with the value 0, which is also the value of black.
    ASSERT_EQ(outside.count(lower), 1u);
    EXPECT_EQ(WebColorTable[i].value, outside[lower]);
  }
  // The results are menu items, and two items come before the keywords, so table index i is item i
  // + 3. When two names share a value, the first in the table is chosen and the other is checked.
  // A value without a keyword chooses item 1 and checks 0, which is no item.
  EXPECT_EQ(WebKeywordItemsOf(0x00FFFF).chosen, 5) << "Aqua";
  EXPECT_EQ(WebKeywordItemsOf(0x00FFFF).checked, 23) << "Cyan";
  EXPECT_EQ(WebKeywordItemsOf(0xFF00FF).chosen, 51) << "Fuchsia";
  EXPECT_EQ(WebKeywordItemsOf(0xFF00FF).checked, 88) << "Magenta";
  EXPECT_EQ(WebKeywordItemsOf(0x123456).chosen, 1);
  EXPECT_EQ(WebKeywordItemsOf(0x123456).checked, 0);
}

// ---- The dialog ----

class ColorEditor : public ToolWindowTest {
 protected:
  // The registrar is emptied before the classes are registered, because the dialog's panes are
  // made from registered class IDs. The alerts and the picker are shared by the tests, so what an
  // earlier test left there has to go too.
  void SetUp() override {
    ToolWindowTest::SetUp();
    ResetAlerts();
    ResetColorPicker();
    URegistrar::Reset();
    RegisterFrameworkClasses();
    URegistrar::RegisterClass<HUnitEditText>(HUnitEditText::class_ID);
    URegistrar::RegisterClass<CColorNameDlg>(CColorNameDlg::class_ID);
  }
  void TearDown() override {
    URegistrar::Reset();
    ResetColorPicker();
    ResetAlerts();
    ToolWindowTest::TearDown();
  }
  // Runs the editor on the colour with the steps, the last of which ends it.
  bool Edit(COLOR_UNIT& colour, std::vector<DialogDriver::Step> steps) {
    // The driver must exist before the dialog opens and live until it closes, since the call below
    // returns only then. The result is true when the dialog ends by OK and false when it is
    // cancelled.
    FrontWindowPerson person(std::move(steps));
    return processNewColorNameDlg(colour);
  }
  static void Ok(DialogDriver& d) { d.Click(900); }
  static void Cancel(DialogDriver& d) { d.Click(901); }
  // Setting the text directly goes round the field's check of typed keys, as a paste does. The
  // message is then sent by hand, with the field's ID as the message, so that the dialog hears of
  // the change. The pane must be an LEditText, as the cast isn't checked.
  static void Paste(DialogDriver& d, PaneIDT field, const std::string& text) {
    auto* edit = static_cast<LEditText*>(d.Find(field));
    edit->SetText(text);
    edit->BroadcastMessage(field, edit);
  }
  // The window is drawn in full first so that the picture shows its present state. The picture is
  // only written for a person to look at; it isn't compared with anything.
  static void SaveFrontWindow(const std::string& name) {
    LWindow* front = LWindow::FetchWindowObject(FrontWindow());
    ASSERT_NE(front, nullptr);
    front->Draw(nullptr);
    EXPECT_TRUE(dztest::WritePortPng(front->GetMacPort(), dztest::TestOutputPath("toolwindows/" + name + ".png")));
  }
  // The alert IDs come in the order shown since the last ResetAlerts. Comparing the whole list
  // makes an extra alert fail a test as well as a missing one.
  static std::vector<SInt16> AlertItems() {
    std::vector<SInt16> items;
    for (const ShownAlert& a : AlertsShown()) items.push_back(SInt16(a.alertID));
    return items;
  }
};

TEST_F(ColorEditor, EachModelShowsItsFieldsLabelsAndUnits) {
  struct Case {
    COLOR_UNIT colour;
    ColorFieldTexts fields;
    std::array<const char*, 4> labels;  // null: hidden
    std::array<const char*, 4> units;   // null: hidden
    bool secondEnabled, keywords, kindEnabled;
  };
  const Case cases[] = {
      {Colour(kColorModelRGB, {65535, 0, 0, 0}), {"255", "0", "0", ""}, {"Red:", "Green:", "Blue:", nullptr},
       {nullptr, nullptr, nullptr, nullptr}, true, false, true},
      {Colour(kColorModelCMYK, {0, 65535, 0, 0}), {"0", "100", "0", "0"}, {"Cyan:", "Magenta:", "Yellow:", "Black:"},
       {"%", "%", "%", "%"}, true, false, true},
      {Colour(kColorModelGray, {32768, 0, 0, 0}), {"50", "50", "0", "0"}, {"Ink:", "Brightness:", nullptr, nullptr},
       {"%", "%", nullptr, nullptr}, false, false, false},
      {Colour(kColorModelWeb, {0, 65535, 65535, 0}), {"00", "FF", "FF", ""}, {"Red:", "Green:", "Blue:", nullptr},
       {"(Hex)", "(Hex)", "(Hex)", nullptr}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour.model);
    COLOR_UNIT colour = c.colour;
    Edit(colour, {[&](DialogDriver& d) {
                    // Fields are panes 2101 to 2104, labels 2111 to 2114 and units 2115 to 2118,
                    // so one index reaches all three. Text is compared only for visible panes,
                    // which is why the last two gray texts in the table don't matter.
                    for (int i = 0; i < 4; ++i) {
                      const bool shown = c.labels[size_t(i)] != nullptr;
                      EXPECT_EQ(d.IsVisible(2101 + i), shown) << i;
                      if (shown) EXPECT_EQ(d.Text(2101 + i), c.fields[size_t(i)]) << i;
                      EXPECT_EQ(d.IsVisible(2111 + i), shown) << i;
                      if (shown) EXPECT_EQ(d.Text(2111 + i), c.labels[size_t(i)]) << i;
                      EXPECT_EQ(d.IsVisible(2115 + i), c.units[size_t(i)] != nullptr) << i;
                      if (c.units[size_t(i)]) EXPECT_EQ(d.Text(2115 + i), c.units[size_t(i)]) << i;
                    }
                    // In gray the second field is the brightness, which follows from the ink and
                    // can't be typed. The kind is disabled too, as gray has a kind of its own.
                    EXPECT_EQ(d.IsEnabled(2102), c.secondEnabled);
                    EXPECT_EQ(d.IsVisible(2125), c.keywords);
                    EXPECT_EQ(d.IsVisible(2126), c.keywords);
                    EXPECT_EQ(d.IsEnabled(2200), c.kindEnabled);
                    // The model menu's value is the model number itself, which lets the other
                    // tests choose a model by its constant.
                    EXPECT_EQ(d.Value(2100), c.colour.model);
                    SaveFrontWindow("color-editor-" + std::to_string(c.colour.model));
                  },
                  Cancel});
  }
}

TEST_F(ColorEditor, AnotherModelConvertsTheValuesShown) {
  COLOR_UNIT colour = Colour(kColorModelGray, {16384, 0, 0, 0}, "Dark");
  // Brightness 16384 is 25 per cent, so CMYK shows 75 of black. In RGB that is 64 of 255, and OK
  // reads the fields back as 64 * 257 = 16448. The small change from 16384 is the rounding of the
  // fields, not an error of conversion.
  ASSERT_TRUE(Edit(colour, {[](DialogDriver& d) { d.Choose(2100, kColorModelCMYK); },
                            [](DialogDriver& d) {
                              EXPECT_EQ(d.Text(2101), "0");
                              EXPECT_EQ(d.Text(2103), "0");
                              EXPECT_EQ(d.Text(2104), "75") << "the gray's ink in black";
                              EXPECT_TRUE(d.IsEnabled(2200));
                              d.Choose(2100, kColorModelRGB);
                            },
                            [](DialogDriver& d) { EXPECT_EQ(d.Text(2102), "64"); }, Ok}));
  EXPECT_EQ(colour.model, kColorModelRGB);
  EXPECT_EQ(ComponentsOf(colour), (std::array<UInt16, 4>{16448, 16448, 16448, 0})) << "64 of 255 in each";
  EXPECT_EQ(PStrView(colour.name), "Dark");
}

TEST_F(ColorEditor, TheKeywordMenuFollowsTheWebValue) {
  COLOR_UNIT colour = Colour(kColorModelWeb, {0, 0, 0, 0}, "Black");
  Edit(colour, {[](DialogDriver& d) {
                  auto* menu = static_cast<LStdPopupMenu*>(d.Find(2125));
                  ASSERT_EQ(menu->CountItems(), 2 + kWebColorCount);
                  EXPECT_EQ(menu->GetItemText(3), "1  AliceBlue");
                  EXPECT_EQ(menu->GetItemText(149), "147  YellowGreen");
                  // Red stays 00 from the starting colour, so the two pastes make 00FFFF, the
                  // value that Aqua and Cyan share.
                  Paste(d, 2102, "FF");
                  Paste(d, 2103, "FF");
                },
                [](DialogDriver& d) {
                  auto* menu = static_cast<LStdPopupMenu*>(d.Find(2125));
                  EXPECT_EQ(menu->GetValue(), 5) << "Aqua";
                  EXPECT_EQ(menu->GetItemMark(23), kCheckMark) << "Cyan";
                  d.Click(2010);  // name it by its values
                },
                [](DialogDriver& d) { EXPECT_EQ(d.Text(2011), "Web #00FFFF Aqua"); }, Ok});
  EXPECT_EQ(PStrView(colour.name), "Web #00FFFF Aqua");
  EXPECT_EQ(colour.rgb.green, 65535);
}

TEST_F(ColorEditor, NamesAreFittedWithTheirAlertsAndAnEmptyOneKeepsTheDialogOpen) {
  struct Case {
    std::string typed, kept;
    std::vector<SInt16> alerts;
  };
  const std::string longest(32, 'n');
  const Case cases[] = {
      {longest, longest, {}},
      {longest + "x", longest, {kNoteAlertID}},
      {"(a)", " a ", {kNoteAlertID}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The record of alerts grows across dialogs, so it is emptied for each case; otherwise the
    // second case's alert would be counted in the third.
    ResetAlerts();
    COLOR_UNIT colour = Colour(kColorModelRGB, {0, 0, 0, 0}, "old");
    ASSERT_TRUE(Edit(colour, {[&](DialogDriver& d) { d.Retype(FourCC("clna"), c.typed); }, Ok}));
    EXPECT_EQ(PStrView(colour.name), c.kept);
    EXPECT_EQ(AlertItems(), c.alerts);
  }
  ResetAlerts();
  COLOR_UNIT colour = Colour(kColorModelRGB, {0, 0, 0, 0}, "old");
  // The first OK is refused with a single alert and the dialog stays up, so the steps go on and
  // Cancel has to end it. The colour then keeps its old name.
  EXPECT_FALSE(Edit(colour, {[](DialogDriver& d) { d.Retype(FourCC("clna"), ""); }, Ok,
                             [](DialogDriver& d) { EXPECT_TRUE(d.IsVisible(900)) << "still open"; }, Cancel}));
  EXPECT_EQ(AlertItems(), std::vector<SInt16>{kNoteAlertID});
  EXPECT_EQ(PStrView(colour.name), "old");
}

TEST_F(ColorEditor, APastedValuePastTheRangeIsTakenAtItsEnd) {
  COLOR_UNIT colour = Colour(kColorModelRGB, {0, 0, 0, 0}, "c");
  ASSERT_TRUE(Edit(colour, {[](DialogDriver& d) { Paste(d, 2101, "1000"); }, Ok}));
  EXPECT_EQ(colour.components[0], 65535);
  // The gray starts at full brightness, so the 0 at the end can only come from the pasted ink,
  // clamped from 150 to 100.
  colour = Colour(kColorModelGray, {65535, 0, 0, 0}, "g");
  ASSERT_TRUE(Edit(colour, {[](DialogDriver& d) { Paste(d, 2101, "150"); }, Ok}));
  EXPECT_EQ(colour.components[0], 0) << "all ink";
}

TEST_F(ColorEditor, APickedColourSetsRGBAndInCMYKTheConvertedComponents) {
  const RGBColor orange{65535, 32768, 0};
  // The CMColor is filled with RGB and converted in place. The dialog's result is compared loosely
  // because the fields hold whole per cents: half a per cent of 65535 is about 327, and one more
  // is allowed for rounding.
  CMColor cmyk{{orange.red, orange.green, orange.blue, 0}};
  ConvertRGBtoCMYK(&cmyk, &cmyk);
  // The picker's answer has to be set before the dialog runs, because the click that opens the
  // picker happens inside Edit.
  ScriptPickColor(orange);
  COLOR_UNIT colour = Colour(kColorModelCMYK, {0, 0, 0, 65535}, "c");
  ASSERT_TRUE(Edit(colour, {[](DialogDriver& d) { d.Click(2122); },
                            [&](DialogDriver& d) {
                              EXPECT_EQ(d.Text(2101), ColorFieldsOf(Colour(kColorModelCMYK, {cmyk.component[0], 0, 0, 0}))[0]);
                            },
                            Ok}));
  ASSERT_EQ(ColorPickerRequests().size(), 1u);
  EXPECT_EQ(ColorPickerRequests()[0].blue, 0);
  EXPECT_EQ(colour.model, kColorModelCMYK);
  // Read back from the fields' whole per cents.
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(colour.components[i], cmyk.component[i], 65535 / 200 + 1) << i;

  ScriptPickColor(orange);
  colour = Colour(kColorModelRGB, {0, 0, 0, 0}, "r");
  ASSERT_TRUE(Edit(colour, {[](DialogDriver& d) { d.Click(2122); }, Ok}));
  EXPECT_EQ(ComponentsOf(colour), (std::array<UInt16, 4>{65535, 32896, 0, 0})) << "through the fields, 255 128 0";
  EXPECT_EQ(colour.rgb.green, 32896);

  // An empty answer means that the picker was cancelled. The editor itself still ends by OK, so
  // its result is true while the colour stays as it was.
  ScriptPickColor(std::nullopt);
  colour = Colour(kColorModelRGB, {65535, 0, 0, 0}, "r");
  ASSERT_TRUE(Edit(colour, {[](DialogDriver& d) { d.Click(2122); }, Ok}));
  EXPECT_EQ(colour.components[0], 65535) << "cancelled: nothing picked";
}

// ---- The list ----

class ColorList : public ToolWindowTest {
 protected:
  // Keeps the messages in the order heard, repeats included, so that a test can count how often
  // one was sent. What comes with a message is dropped.
  struct Heard : LListener {
    void ListenToMessage(MessageT message, void*) override { messages.push_back(message); }
    std::vector<MessageT> messages;
  };
  static constexpr PaneIDT kList = 3000;
  // The row height in pixels. The list is 180 high and holds ten rows, so a click just below the
  // last colour stays inside it only while there are fewer than ten factory colours.
  static constexpr SInt16 kRow = 18;

  void SetUp() override {
    ToolWindowTest::SetUp();
    table.setFactoryDefineColor();
    list = MadeFromLayout<CColorListBox>(window, [](LStream& s) {
      // The values are read back from the stream in this order and with these widths, so they must
      // match what the list's constructor reads, down to the final SInt16.
      s << PaneAt(kList, nullptr, 10, 10, 160, 180) << SInt32(kList) << SInt32(0) << SInt32(0) << SInt32(0)
        << SInt32(0) << SInt16(0);
    });
    list->FinishCreate();
    // The table must be set before the refresh, which fills the rows from it. Since the list works
    // on this same table, a colour appended later appears after another refresh. The listener is
    // added last, so messages sent during the setup aren't counted.
    list->setColorTable(&table);
    list->refreshColorList();
    list->AddListener(&heard);
    Run();
  }
  // Rows count from 0 here and the click lands in the middle of one: row 3 is clicked at 3 * 18 +
  // 9 = 63. The list's own value counts from 1, so a click on row 4 selects 5.
  void ClickRow(SInt16 row, EventModifiers modifiers = 0) {
    Run({[=](DialogDriver& d) { d.ClickAt(kList, Point{SInt16(row * kRow + kRow / 2), 40}, modifiers); }});
  }

  CColorTable table;
  CColorListBox* list = nullptr;
  Heard heard;
};

TEST_F(ColorList, ClicksNeverExtendAndBelowTheRowsKeepTheSelection) {
  ASSERT_EQ(list->getRowsShown(), kFactoryColorCount);
  // This order shows the rows as they stand in the table, which the comparison with entry 4 of the
  // factory table relies on.
  list->setColorListSort(CColorListBox::kDocumentColors);
  ClickRow(1);
  ClickRow(3, shiftKey);
  ClickRow(4, cmdKey);
  EXPECT_EQ(list->GetValue(), 5) << "one row, the last clicked";
  EXPECT_EQ(std::count(heard.messages.begin(), heard.messages.end(), MessageT(1023)), 3);
  COLOR_UNIT chosen{};
  list->getSelectedColor(&chosen);
  EXPECT_EQ(chosen.id, UInt32(gFactoryDefineColorTbl[4].id));
  // The three earlier messages are dropped so that the count below concerns only the click under
  // the rows.
  heard.messages.clear();
  ClickRow(kFactoryColorCount);  // below the last row, inside the list
  EXPECT_EQ(list->GetValue(), 5);
  EXPECT_EQ(std::count(heard.messages.begin(), heard.messages.end(), MessageT(1023)), 0);
}

TEST_F(ColorList, TakesColourItemsOnly) {
  DragRef drag = nullptr;
  ASSERT_EQ(NewDrag(&drag), noErr);
  const char data[] = "any";
  // One drag carries both items, so the answer has to depend on the flavour of the item asked
  // about and not on the drag as a whole.
  ASSERT_EQ(AddDragItemFlavor(drag, 1, CColorListBox::kColorFlavor, data, sizeof data, 0), noErr);
  ASSERT_EQ(AddDragItemFlavor(drag, 2, FourCC("TEXT"), data, sizeof data, 0), noErr);
  EXPECT_TRUE(list->ItemIsAcceptable(drag, 1));
  EXPECT_FALSE(list->ItemIsAcceptable(drag, 2));
  Rect bounds{};
  EXPECT_TRUE(list->ReceiveDragItem(drag, 0, 1, bounds));
  EXPECT_EQ(list->getRowsShown(), kFactoryColorCount) << "the data changes nothing";
  DisposeDrag(drag);
}

TEST_F(ColorList, ADoubleClickBroadcastsByKind) {
  // Only kind 1 sends 1026. The others send 1027, and 7 shows that a kind outside the usual ones
  // does so too.
  for (SInt32 kind : {0, 1, 2, 7}) {
    SCOPED_TRACE(kind);
    heard.messages.clear();
    list->setColorListSort(kind);
    Run({[](DialogDriver& d) { d.DoubleClick(kList); }});
    const MessageT expected = kind == 1 ? 1026 : 1027;
    EXPECT_EQ(std::count(heard.messages.begin(), heard.messages.end(), expected), 1);
  }
}

TEST_F(ColorList, ANameTooWideEndsInAnEllipsisBeforeTheSwatch) {
  COLOR_UNIT wide = Colour(kColorModelRGB, {65535, 0, 0, 0}, "A very long colour name indeed, surely");
  table.append(wide);
  list->refreshColorList();
  list->Refresh();
  Run();
  SavePicture("color-list");
  // The appended colour takes the row after the factory colours, so its top is the list's top, 10,
  // plus 18 for each of them.
  const SInt16 row = SInt16(10 + kFactoryColorCount * kRow);
  // The scan looks for the last dark column of the name, counting a pixel as ink when its low byte
  // is under 0x80. It stops at 147, short of the swatch, whose own pixels could otherwise be taken
  // for text.
  SInt16 rightmostInk = 0;
  for (SInt16 v = row; v < row + kRow; ++v)
    for (SInt16 h = 12; h < 170 - 23; ++h)
      if ((PixelAt(h, v) & 0xFF) < 0x80) rightmostInk = std::max(rightmostInk, h);
  // The longest start of the name that fits with "..." in the 133 pixels
  // beside the swatch, then the dots.
  TextFont(0);
  // TextWidth measures in the port's current font and size, so both must be set to those of the
  // list's rows before any width is taken.
  TextSize(10);
  const std::string name = "A very long colour name indeed, surely";
  auto width = [](const std::string& text) { return TextWidth(text.data(), 0, SInt16(text.size())); };
  size_t kept = name.size();
  while (kept > 0 && width(name.substr(0, kept)) + width("...") > 160 - 27) --kept;
  // If the whole name fitted, there would be no dots and the test would show nothing, so the name
  // must really have been shortened.
  ASSERT_LT(kept, name.size());
  // The text starts 3 pixels inside the list's left edge at 10. The end is one past the last
  // column, hence the - 1 below, and the 2 pixels of slack allow for the blank space beside the
  // last dot.
  const SInt16 end = SInt16(10 + 3 + width(name.substr(0, kept) + "..."));
  EXPECT_NEAR(rightmostInk, end - 1, 2) << "the dots end the name";
  EXPECT_LE(rightmostInk, 10 + 160 - 27 + 3) << "before the swatch";
}

}  // namespace
}  // namespace twtest
