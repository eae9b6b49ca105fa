// The Save As naming rules on their own: the type pop-up, extensions, the
// name pattern, the counter and the location pattern.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/document/SaveAsNaming.h"

namespace {

constexpr OSType kKVF = FourCC("KVFF"), kPNG = FourCC("PNGf"), kJPEG = FourCC("JPEG"), kSpoken = FourCC("SPCH"),
                 kPICT = FourCC("PICT"), kEPS = FourCC("EPSF");

// 5 July 2024, 09:03:04.
std::tm FixedTime() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 6;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 3;
  t.tm_sec = 4;
  return t;
}

TEST(SaveAsNaming, PopupItemsMapToTypesAndBack) {
  struct Case {
    int item;
    OSType type;
    int epsMode;  // what choosing the item leaves, starting from -1
    bool enabled;
  };
  const Case cases[] = {
      {1, kKVF, -1, true},   {2, kKVF, -1, false}, {3, kPICT, 2, false},          {4, kPICT, 1, true},
      {5, kEPS, 1, false},   {6, kEPS, 2, false},  {7, FourCC("PDF "), 2, false}, {8, FourCC("svg "), 2, true},
      {9, kKVF, -1, false},  {10, kPNG, -1, true}, {11, kJPEG, -1, true},        {12, FourCC("GIFf"), -1, false},
      {13, FourCC("TIFF"), -1, false}, {14, kKVF, -1, false}, {15, FourCC("MML "), -1, false},
      {16, FourCC("AMTX"), -1, false}, {17, FourCC("LTeX"), -1, false}, {18, FourCC("TEXT"), -1, false},
      {19, FourCC("WIKI"), -1, false}, {20, FourCC("AMAT"), -1, false}, {21, kSpoken, -1, true},
      {0, kKVF, -1, false},  {22, kKVF, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    int mode = -1;
    EXPECT_EQ(FileTypeFromMenu(c.item, &mode), c.type);
    EXPECT_EQ(mode, c.epsMode);
    const SaveAsMenuItem* entry = SaveAsMenuItemAt(c.item);
    EXPECT_EQ(entry != nullptr && entry->enabled, c.enabled);
    const bool separator = entry != nullptr && entry->label[0] == '\0';
    if (entry != nullptr && !separator) {
      EXPECT_EQ(FileTypeToMenu(c.type, mode), c.item);
    }
  }
  EXPECT_EQ(FileTypeToMenu(kPICT, -1), 3) << "any mode but gray is colour";
  EXPECT_EQ(FileTypeToMenu(kEPS, -1), 6);
  EXPECT_EQ(FileTypeToMenu(FourCC("zzzz"), 2), 1);
}

TEST(SaveAsNaming, ChangingTheTypeReplacesAnExtensionOfFourToEightCharacters) {
  struct Case {
    const char* name;
    OSType type;
    const char* expected;
  };
  const Case cases[] = {
      {"Untitled", kPNG, "Untitled.png"},
      {"Untitled.png", kJPEG, "Untitled.jpg"},
      {"Untitled.jpg", kSpoken, "Untitled.mathtxt"},
      {"Untitled.mathtxt", kKVF, "Untitled.kvf"},  // eight characters from the dot
      {"a.b", kPNG, "a.b.png"},                    // ".b" is too short to be an extension
      {"x.abcdefgh", kKVF, "x.abcdefgh.kvf"},      // nine: too long
      {"r\xC3\xA9sum\xC3\xA9.\xC3\xA9t\xC3\xA9", kPNG, "r\xC3\xA9sum\xC3\xA9.png"},  // characters, not bytes
      {"Eq.kvf", FourCC("GIFf"), "Eq"},            // a type without an extension
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceNameExtension(c.name, ExtensionOfType(c.type)), c.expected) << c.name;
  EXPECT_EQ(RemoveNameExtension("Untitled.kvf"), "Untitled");
  EXPECT_EQ(RemoveNameExtension("a.b"), "a.b");
}

TEST(SaveAsNaming, NamePatternsExpandInOnePass) {
  struct Case {
    const char* pattern;
    const char* documentName;
    std::int64_t counter;
    const char* expected;
  };
  const Case cases[] = {
      {"{DOCNAME} {Y}{M2}{D2}-{#3}.png", "Eq", 7, "Eq 20240705-007.png"},
      {"{Y2}-{M}-{D} {H}.{H2}:{m}.{m2}:{S}.{S2}", "Eq", 7, "24-7-5 9.09:3.03:4.04"},
      {"{#}", "Eq", 42, "42"},
      {"{#5}", "Eq", 42, "00042"},
      {"{#}-{#}", "Eq", 7, "7-{#1}"},  // only the first counter token counts
      {"{DOCNAME}-{#12}.png", "Eq", 7, "Eq-{#12}.png"},  // two characters: the token stays
      {"a}{#3}", "Eq", 7, "a}{#3}"},  // the first "}" does not close the counter
      {"{X}{#3}", "Eq", 7, "{X}{#3}"},
      // Text put in is never read again: a name holding tokens stays as it
      // is, and its braces do not stop the counter.
      {"{DOCNAME}", "{DOCNAME}", 7, "{DOCNAME}"},
      {"{DOCNAME}", "x{Y}", 7, "x{Y}"},
      {"{DOCNAME} {#3}", "a}b", 7, "a}b 007"},
      {"{DOCNAME", "Eq", 7, "{DOCNAME"},
      {"", "Eq", 7, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandNamePattern(c.pattern, {c.documentName, FixedTime(), c.counter}), c.expected) << c.pattern;
}

// The token the name brings along stays as it is: the pattern is expanded
// once, not again over what it expanded to.
TEST(SaveAsNaming, ANameHoldingItsOwnTokenExpandsOnce) {
  const std::string name(100000, 'x');
  EXPECT_EQ(ExpandNamePattern("{DOCNAME}{DOCNAME}", {"{DOCNAME}" + name, FixedTime(), 1}),
            "{DOCNAME}" + name + "{DOCNAME}" + name);
}

TEST(SaveAsNaming, TheStoredCounterWrapsToOneAtOneHundredThousand) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const std::pair<std::int64_t, std::int32_t> next[] = {{7, 8}, {99998, 99999}, {99999, 1}, {kMax, 1}, {-5, -4}};
  for (const auto& [counter, stored] : next) EXPECT_EQ(NextNameCounter(counter), stored) << counter;
  const std::pair<const char*, std::int64_t> parsed[] = {
      {"007", 7}, {" 12x", 12}, {"", 0}, {"abc", 0}, {"-3", -3}, {"99999999999999999999999", kMax}};
  for (const auto& [text, value] : parsed) EXPECT_EQ(ParseNameCounter(text), value) << text;
}

TEST(SaveAsNaming, NamesBecomeSafeToCreateInTheChosenFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"a/b", "a_b"}, {"../x", ".._x"}, {"a\tb\x7F", "a_b_"}, {".", ""}, {"..", ""}, {"...", "..."},
      {"", ""}, {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}};
  for (const auto& [name, safe] : cases) EXPECT_EQ(SafeFileName(name), safe) << name;
  EXPECT_EQ(SafeFileName(std::string("a\0b", 3)), "a_b");
}

TEST(SaveAsNaming, LocationPatternsReplaceOneFolderToken) {
  LocationFolders saved{"/docs/eq", "/docs", "/home/u/Desktop", "/home/u", "/home/u/Documents", "/"};
  LocationFolders unsaved = saved;
  unsaved.documentFolder.clear();
  unsaved.documentParent.clear();
  LocationFolders noDesktop = unsaved;
  noDesktop.desktop.clear();
  struct Case {
    const char* pattern;
    const LocationFolders& folders;
    const char* documentName;
    const char* expected;
  };
  const Case cases[] = {
      {"{DOCDIR}", unsaved, "Eq", "/home/u/Desktop"},
      {"{DOCPARENTDIR}/x", unsaved, "Eq", "/home/u/Desktop/x"},
      {"{DOCDIR}/{Y}-{M2}", saved, "Eq", "/docs/eq/2024-07"},
      {"{DOCPARENTDIR}/{DOCNAME}", saved, "Eq", "/docs/Eq"},
      {"{DOCUMENTS}/{D2}", saved, "Eq", "/home/u/Documents/05"},
      {"{DOCUMENT}", saved, "Eq", "/home/u/Documents"},
      {"{ROOT}tmp", saved, "Eq", "/tmp"},
      {"{USERHOME}/{DESKTOP}", saved, "Eq", "{USERHOME}//home/u/Desktop"},  // one token, by rank
      {"{DESKTOP}/{DESKTOP}", saved, "Eq", "/home/u/Desktop/{DESKTOP}"},
      {"{USERHOME}/{DOCDIR}", unsaved, "Eq", "{USERHOME}//home/u/Desktop"},
      {"{DOCDIR}", noDesktop, "Eq", "{DESKTOP}"},  // no folder for it: the token stays
      {"{DOCUMENTS}/{H}", saved, "Eq", "/home/u/Documents/{H}"},  // no times in locations
      {"{DOCUMENTS}/{DOCNAME}", saved, "{ROOT}", "/home/u/Documents/{ROOT}"},
      // A name never leads out of the chosen folder.
      {"{DOCUMENTS}/{DOCNAME}", saved, "Recovered: ../../x", "/home/u/Documents/Recovered: .._.._x"},
      {"{DOCUMENTS}/{DOCNAME}/y", saved, "..", "/home/u/Documents/_/y"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandLocationPattern(c.pattern, {c.documentName, FixedTime(), 0}, c.folders), c.expected)
        << c.pattern;
}

}  // namespace
