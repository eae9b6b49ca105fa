/*
 * Runs the preference code against real files in a temporary folder. Building a CEqPref stands for
 * a program start, which loads the settings into static members; its destructor stands for
 * quitting, which saves them, so many tests keep the object in an inner scope and look at the disk
 * afterwards. What was saved is checked either by parsing the resource fork or through a second
 * CEqPref. The settings outlive the object, so a second start needs ResetState or another process
 * before it; otherwise a value left in memory could pass for one read from disk.
 */
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "foundation/ByteOrder.h"
#include "platform/folders/Folders.h"
#include "platform/resources/ResourceFork.h"
#include "preferences/PalettePictures.h"
#include "preferences/ScriptBoxDefaults.h"
#include "tests/support/FileCallLog.h"
#include "PrefTestEnv.h"

using namespace std::string_literals;

namespace {

struct FixtureRes {
  ResType type;
  ResID id;
  std::string bytes;  // host order, as the program holds the resource in memory
};

// Copies the object's bytes as they lie in memory, so T must be a plain type without pointers or
// padding. On a little-endian machine Raw(SInt16(5)) is the bytes 05 00.
template <class T>
std::string Raw(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

class PreferenceFile : public PrefTest {
 protected:
  // Builds the starting file through the resource calls. A failed ASSERT leaves only this helper,
  // not the test that called it, so the test still runs on.
  void MakePrefFile(const std::vector<FixtureRes>& list) {
    fs::create_directories(PrefFolder());
    CreateResFile(PrefFile());
    ASSERT_EQ(ResError(), noErr);
    const ResFileRefNum ref = OpenResFile(PrefFile(), fsRdWrPerm);
    ASSERT_NE(ref, -1);
    for (const FixtureRes& r : list) {
      Handle h = NewHandle(Size(r.bytes.size()));
      std::memcpy(*h, r.bytes.data(), r.bytes.size());
      // From here the open resource file owns the handle, which is why it is not disposed of here;
      // closing the file writes it out and releases it.
      AddResource(h, r.type, r.id, nullptr);
      ASSERT_EQ(ResError(), noErr);
    }
    CloseResFile(ref);
    ResetResourceChain();
  }

  // The resources of the preference file on disk.
  ResourceFork OnDisk() {
    // Parses the bytes on disk and asks nothing of the open resource file. A test can therefore
    // call this while a CEqPref is alive to see what has been stored before quitting.
    const std::string bytes = ReadFileBytes(PrefFile());
    ResourceFork fork;
    EXPECT_TRUE(ParseResourceFork(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size(), &fork));
    return fork;
  }
  // The pointer refers into the given fork, so the caller must keep that fork alive. A null result
  // is a finding of its own: several tests use it to show that a resource was left out or removed.
  const ForkResource* Find(const ResourceFork& fork, ResType type, ResID id) {
    for (const ForkResource& r : fork.resources)
      if (r.type == type && r.id == id) return &r;
    return nullptr;
  }
};

TEST_F(PreferenceFile, EmptyFolderGivesFactoryValuesAndMakesTheFile) {
  {
    // The scope ends before the disk is examined, because the destructor is what writes the
    // settings.
    CEqPref pref(PrefName(), kAppCreator);
    EXPECT_NE(pref.GetPrefRefNum(), -1);
    EXPECT_TRUE(AlertsShown().empty());
    EXPECT_TRUE(fs::exists(PrefFile()));
    OSType type = 0, creator = 0;
    // The type and creator are compared only where they can be read back for the file; otherwise
    // the check is passed over.
    if (GetFileTypeAndCreator(PrefFile(), &type, &creator)) {
      EXPECT_EQ(type, FourCC("pref"));
      EXPECT_EQ(creator, FourCC("BWKV"));
    }
    using P = CEqPref;
    // The values are copied into the table after the load, as pairs of loaded and expected value.
    // A failure names the row by its index from 0, so "setting 3" is sViewRateStatus.
    const std::pair<int, int> bytes[] = {
        {P::sKindOfSpace, 5},          {P::sKindOfSpace_Shift, 6},     {P::sKindOfSpace_Ctrl, 0},
        {P::sViewRateStatus, 4},       {P::sCopyRateStatus, 300},      {P::sExportRateStatus, 200},
        {P::sGroupButtonsStatus, 1},   {P::sToolbarStatus, 0},         {P::sAutoRecoveryON, 1},
        {P::sMagicShortcutKeyON, 1},   {P::sScriptBoxKeyON, 1},        {P::sCursorMove, 1},
        {P::sPreferredFontSizeUnit, 2}, {P::sAutoApplyStyle, 0x9F},    {P::sFontMenuOption, 0},
        {P::sMinBoxHeight, 1},         {P::sAlertDifferentFormat, 0},  {P::sKeepSelection, 1},
        {P::sCheckMissingFonts, 1},    {P::sAutoSaveWhenSuspended, 0}, {P::sCheckUpdate, 1},
        {P::sPreferredSizeInfoUnit, 2}, {P::sTurnOffAntiAlias, 0},     {P::sNumberOfUndoRedo, 999},
        {P::sMathClipWinShowMoreInfo, 1}, {P::sRootAlignDefault, 0},   {P::sLargeOpAlignDefault, 0},
        {P::sFenceAlignDefault, 3},    {P::sFenceAlignDefaultVLine, 0}, {P::sRemberWinLoc, 0},
        {P::sRemberWinSize, 0},        {P::sPrefWinTab, 1},            {P::sShowOlderFormatAlert, 1},
        {P::sShowNewerFormatAlert, 1},
    };
    for (size_t i = 0; i < std::size(bytes); ++i) EXPECT_EQ(bytes[i].first, bytes[i].second) << "setting " << i;
    // Every tool window shown but the colour window (element 3).
    for (size_t i = 0; i < std::size(P::sFloatWinState); ++i) EXPECT_EQ(P::sFloatWinState[i], i == 3 ? 0 : 1) << i;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(P::sScriptBoxBaseShiftDefaultValueSuper[i], 0);
      EXPECT_EQ(P::sScriptBoxBaseShiftDefaultValueSub[i], 20);
      EXPECT_EQ(P::sScriptBoxAlignDefault[i], 0);
    }
    // The row is kept plus one so that 0 can mean an empty entry, which is what a list filled with
    // zeros then holds.
    EXPECT_EQ(P::sTemTOWinList[0].rowPlusOne, 0);
    EXPECT_EQ(CEqnTables::m_UserDefinedColorTable.getUsedCount(), kFactoryColorCount);
  }
  // Quitting wrote the settings.
  const ResourceFork fork = OnDisk();
  ASSERT_NE(Find(fork, FourCC("kosp"), kPrefResID), nullptr);
  EXPECT_EQ(Find(fork, FourCC("kosp"), kPrefResID)->data, std::string(1, '\5'));
  // These two are markers, whose presence is the setting: 'spAS' exists when saving on suspend is
  // on, 'chUp' when the update check is off. The factory values 0 and 1 therefore leave both out.
  EXPECT_EQ(Find(fork, FourCC("spAS"), kPrefResID), nullptr);
  EXPECT_EQ(Find(fork, FourCC("chUp"), kPrefResID), nullptr);
  EXPECT_EQ(Find(fork, FourCC("tspl"), kPrefResID), nullptr);
  EXPECT_EQ(Find(fork, FourCC("sqrt"), kPrefResID), nullptr);
  // The user colours go to a file of their own under the documents folder, outside the preference
  // file.
  EXPECT_TRUE(fs::exists(ColorFolder() / "UserDefaultColor3"));
}

TEST_F(PreferenceFile, SettingsWrittenAtQuitAreReadAtTheNextStartInAnotherProcess) {
  // The settings are changed in a child process, whose static members vanish with it. The parent's
  // members still hold their reset values, so the disk is the only way the new ones can arrive.
  InChildProcess([&] {
    CEqPref pref(PrefName(), kAppCreator);
    CEqPref::sViewRateStatus = 7;
    CEqPref::sCopyRateStatus = 450;
    CEqPref::sAutoApplyStyle = 0x1234;
    CEqPref::sAutoSaveWhenSuspended = 1;
    CEqPref::sCheckUpdate = 0;
    CEqPref::sPreferredSizeInfoUnit = 5;
    CEqPref::sMainToolbarLocation = {{10, 20, 30, 40}, {11, 21, 31, 41}};
    CEqPref::sFloatWinState[2] = 0;
    CEqPref::sScriptBoxBaseShiftDefaultValueSub[1] = -35;
    CEqPref::sRemberWinSize = 1;
    CEqnTables::m_DefaultSumSymbolIdx = 6;
  });
  CEqPref pref(PrefName(), kAppCreator);
  EXPECT_EQ(CEqPref::sViewRateStatus, 7);
  EXPECT_EQ(CEqPref::sCopyRateStatus, 450);
  EXPECT_EQ(CEqPref::sAutoApplyStyle, 0x1234);
  EXPECT_EQ(CEqPref::sAutoSaveWhenSuspended, 1);
  EXPECT_EQ(CEqPref::sCheckUpdate, 0);
  EXPECT_EQ(CEqPref::sPreferredSizeInfoUnit, 5);
  EXPECT_EQ(CEqPref::sMainToolbarLocation.frame, (Rect{11, 21, 31, 41}));
  EXPECT_EQ(CEqPref::sFloatWinState[2], 0);
  EXPECT_EQ(CEqPref::sScriptBoxBaseShiftDefaultValueSub[1], -35);
  EXPECT_EQ(CEqPref::sRemberWinSize, 1);
  EXPECT_EQ(CEqnTables::m_DefaultSumSymbolIdx, 6);
  // Window places are stored big-endian, the 16-bit 'atSt' in host order.
  const ResourceFork fork = OnDisk();
  // The record starts with the first rectangle, whose top is 10, or 00 0A in big-endian order. The
  // explicit length 2 is needed because the string begins with a zero byte.
  EXPECT_EQ(Find(fork, FourCC("mtbl"), kPrefResID)->data.substr(0, 2), std::string("\0\12", 2));
  EXPECT_EQ(Find(fork, FourCC("atSt"), kPrefResID)->data, Raw(SInt16(0x1234)));
  EXPECT_NE(Find(fork, FourCC("spAS"), kPrefResID), nullptr);
  EXPECT_NE(Find(fork, FourCC("chUp"), kPrefResID), nullptr);
}

// One stored file and the values it must load as. The check runs while the CEqPref is alive, and
// the label names the case in a failure message.
struct ClampCase {
  const char* what;
  std::vector<FixtureRes> stored;
  std::function<void()> check;
};

TEST_F(PreferenceFile, StoredValuesAreClampedAndMarkersRead) {
  using P = CEqPref;
  // The shift limits are 100 and -100: 150 loads as 100, -150 as -100, and 7 is kept.
  const std::array<SInt16, 3> sub = {150, -150, 7};
  // The escapes are octal: "\12" is 10 and "\13" is 11. A rate of 11 falls back to the factory
  // value 4, not to the nearest limit 10, unlike the shifts, which are cut to their limits. The s
  // suffix on "\0"s keeps the zero byte; a plain literal would give a string of length 0 and so
  // another case.
  const ClampCase cases[] = {
      {"vrst 0", {{FourCC("vrst"), kPrefResID, "\0"s}}, [] { EXPECT_EQ(P::sViewRateStatus, 4); }},
      {"vrst 11", {{FourCC("vrst"), kPrefResID, "\13"}}, [] { EXPECT_EQ(P::sViewRateStatus, 4); }},
      {"vrst 10", {{FourCC("vrst"), kPrefResID, "\12"}}, [] { EXPECT_EQ(P::sViewRateStatus, 10); }},
      {"vrst of two bytes", {{FourCC("vrst"), kPrefResID, "\7\7"}}, [] { EXPECT_EQ(P::sViewRateStatus, 4); }},
      {"sziu 6", {{FourCC("sziu"), kPrefResID, "\6"}}, [] { EXPECT_EQ(P::sPreferredSizeInfoUnit, 6); }},
      {"sziu 7", {{FourCC("sziu"), kPrefResID, "\7"}}, [] { EXPECT_EQ(P::sPreferredSizeInfoUnit, 2); }},
      {"Sbsv 5336", {{FourCC("Sbsv"), kPrefResID2, Raw(sub)}},
       [] {
         EXPECT_EQ(P::sScriptBoxBaseShiftDefaultValueSub[0], 100);
         EXPECT_EQ(P::sScriptBoxBaseShiftDefaultValueSub[1], -100);
         EXPECT_EQ(P::sScriptBoxBaseShiftDefaultValueSub[2], 7);
       }},
      {"fnce and fncV 9", {{FourCC("fnce"), kPrefResID, "\11"}, {FourCC("fncV"), kPrefResID, "\11"}},
       [] {
         // Octal 11 is 9, out of range for both, and each falls back to its own factory value: 3
         // for one, 0 for the other.
         EXPECT_EQ(P::sFenceAlignDefault, 3);
         EXPECT_EQ(P::sFenceAlignDefaultVLine, 0);
       }},
      {"sbal 7 255 5", {{FourCC("sbal"), kPrefResID, "\7\377\5"}},
       [] {
         // The entries are judged one by one: 7 becomes 0, while 255 is accepted although it lies
         // above the rejected 7, and 5 is kept.
         EXPECT_EQ(P::sScriptBoxAlignDefault[0], 0);
         EXPECT_EQ(P::sScriptBoxAlignDefault[1], 255);
         EXPECT_EQ(P::sScriptBoxAlignDefault[2], 5);
       }},
      {"flst zeros", {{FourCC("flst"), kPrefResID, std::string(7, '\0')}},
       [] {
         // Element 5 loads as 1 even when the file says 0; the other six keep the stored 0.
         const UInt8 want[7] = {0, 0, 0, 0, 0, 1, 0};
         EXPECT_EQ(0, std::memcmp(P::sFloatWinState, want, 7));
       }},
      {"markers", {{FourCC("spAS"), kPrefResID, "\0"s}, {FourCC("chUp"), kPrefResID, "\1"}},
       [] {
         // The content of a marker is ignored. 'spAS' holds 0 and still turns its setting on, and
         // 'chUp' holds 1 and still turns the update check off.
         EXPECT_EQ(P::sAutoSaveWhenSuspended, 1);
         EXPECT_EQ(P::sCheckUpdate, 0);
       }},
      {"CpRt of one byte", {{FourCC("CpRt"), kPrefResID, "\1"}}, [] { EXPECT_EQ(P::sCopyRateStatus, 300); }},
      // Values the program never sets fall back: a kind of space no document
      // holds (a space typed would be stored as \SP(-56)), a negative rate.
      {"kosp 200, kos1 40, kos2 39",
       {{FourCC("kosp"), kPrefResID, "\310"}, {FourCC("kos1"), kPrefResID, "\50"}, {FourCC("kos2"), kPrefResID, "\47"}},
       [] {
         // Octal 310, 50 and 47 are 200, 40 and 39. The first two fall back to 5 and 6, and 39 is
         // still accepted.
         EXPECT_EQ(P::sKindOfSpace, 5);
         EXPECT_EQ(P::sKindOfSpace_Shift, 6);
         EXPECT_EQ(P::sKindOfSpace_Ctrl, 39);
       }},
      {"CpRt -5, ExRt 0", {{FourCC("CpRt"), kPrefResID, Raw(SInt16(-5))}, {FourCC("ExRt"), kPrefResID, Raw(SInt16(0))}},
       [] {
         EXPECT_EQ(P::sCopyRateStatus, 300);
         EXPECT_EQ(P::sExportRateStatus, 200);
       }},
      {"szut 9", {{FourCC("szut"), kPrefResID, "\11"}}, [] { EXPECT_EQ(P::sPreferredFontSizeUnit, 2); }},
      // A window's frame of a negative size is no saved frame; its place stays.
      {"mcpl upside down", {{FourCC("mcpl"), kPrefResID, Raw(WindowPlace{{40, 50, 80, 90}, {300, 400, 100, 500}})}},
       [] {
         // The stored frame has its top at 300 and its bottom at 100, a height of -200, so it
         // loads as an empty rectangle. The bounds beside it are kept.
         EXPECT_EQ(P::sMathClipWinLocation.frame, Rect{});
         EXPECT_EQ(P::sMathClipWinLocation.bounds.top, 40);
       }},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The CEqPref of the case before has saved its settings on leaving the loop body. Both the
    // static state and the folder must be cleared, or those values would reach this case.
    ResetState();
    fs::remove_all(PrefFolder());
    MakePrefFile(c.stored);
    CEqPref pref(PrefName(), kAppCreator);
    c.check();
  }
}

TEST_F(PreferenceFile, MarkersAndTornOffListsFollowTheSettingsAtQuit) {
  // The file starts with a marker and a template list that the settings at quit no longer call
  // for, so the save has to remove resources as well as write them. The list is 18 records of 12
  // bytes, 216 in all.
  MakePrefFile({{FourCC("spAS"), kPrefResID, "\1"}, {FourCC("tspl"), kPrefResID, std::string(216, '\1')}});
  {
    CEqPref pref(PrefName(), kAppCreator);
    EXPECT_EQ(CEqPref::sAutoSaveWhenSuspended, 1);
    CEqPref::sAutoSaveWhenSuspended = 0;
    // Set after the start, as the list of open palettes is asked for at quit. Only the symbol
    // palettes get a supplier, so there are no template palettes to store.
    preference_services().tornOffSymbolPalettes = [] {
      return std::vector<TornOffPalette>{{{100, 200, 300, 400}, 4, 2}};
    };
  }
  const ResourceFork fork = OnDisk();
  EXPECT_EQ(Find(fork, FourCC("spAS"), kPrefResID), nullptr);
  EXPECT_EQ(Find(fork, FourCC("tspl"), kPrefResID), nullptr);
  // Both lists share the type 'tspl' and differ by ID: templates under kPrefResID, symbols under
  // kPrefResID2.
  const ForkResource* sym = Find(fork, FourCC("tspl"), kPrefResID2);
  ASSERT_NE(sym, nullptr);
  ASSERT_EQ(sym->data.size(), 216u);
  // Frame big-endian, row + 1 and pop-up type in host order, the rest zero.
  EXPECT_EQ(sym->data.substr(0, 8), std::string("\0\144\0\310\1\54\1\220", 8));
  // Row 4 is stored as 5, followed by the pop-up type 2. With the 8 bytes of the frame that makes
  // a 12-byte record, and the 204 bytes left are the 17 empty ones.
  EXPECT_EQ(sym->data.substr(8, 4), Raw(SInt16(5)) + Raw(SInt16(2)));
  EXPECT_EQ(sym->data.substr(12), std::string(204, '\0'));

  ResetState();
  CEqPref again(PrefName(), kAppCreator);
  EXPECT_EQ(CEqPref::sTemTOWinList[0].rowPlusOne, 0);
  EXPECT_EQ(CEqPref::sSymTOWinList[0].rowPlusOne, 5);
}

// The saved torn-off records a start makes windows of: a hostile list
// makes no window of a size no grid has, and no top button twice.
TEST(TornOffRecords, OnlyRecordsAPaletteWindowCouldHaveMadeAreUsed) {
  // Makes a record as the file holds it: the frame is swapped to big-endian, the row stays in host
  // order.
  const auto record = [](SInt16 top, SInt16 left, SInt16 bottom, SInt16 right, SInt16 rowPlusOne) {
    Rect frame{top, left, bottom, right};
    SwapByte::Swap_NtoB(frame);
    return TornOffRecord{frame, rowPlusOne, 1};
  };
  // The records are judged in list order, so the second one fails only because row 3 is already
  // taken. The wide one spans 800 - 100 = 700. Negative coordinates are no reason to refuse: the
  // last frame is 60 high and 80 wide.
  const struct {
    const char* what;
    TornOffRecord record;
    bool used;
  } rows[] = {
      {"a grid's window", record(100, 100, 160, 300, 3), true},
      {"the same top button again", record(200, 200, 260, 400, 3), false},
      {"upside down", record(160, 100, 100, 300, 4), false},
      {"no width", record(100, 300, 160, 300, 5), false},
      {"wider than a grid", record(100, 100, 160, 800, 6), false},
      {"the largest grid's window", record(0, 0, kLargestTornOffHeight, kLargestTornOffWidth, 7), true},
      {"row 19", record(100, 100, 160, 300, 19), false},
      {"a negative row", record(100, 100, 160, 300, -2), false},
      {"the last top button", record(-30, -40, 30, 40, 18), true},
  };
  // The slots after the nine rows stay zero, which marks them empty, so they must add nothing to
  // the result.
  TornOffRecord list[kTornOffCount] = {};
  for (size_t i = 0; i < std::size(rows); ++i) list[i] = rows[i].record;
  const std::vector<SavedTornOff> usable = UsableTornOffs(list);
  std::vector<std::string> used, expected;
  // The index in a result is the record's place in the list, which is also its place in rows, so
  // it leads back to the label.
  for (const SavedTornOff& u : usable) used.push_back(rows[u.index].what);
  for (const auto& row : rows)
    if (row.used) expected.push_back(row.what);
  EXPECT_EQ(used, expected);
  ASSERT_FALSE(usable.empty());
  EXPECT_EQ(usable[0].frame, (Rect{100, 100, 160, 300})) << "in host order";
  // The result holds the row itself, counted from 0: the stored 3 becomes 2.
  EXPECT_EQ(usable[0].top, 2);
}

TEST_F(PreferenceFile, ClipboardWindowIsStoredAtItsFullHeight) {
  {
    CEqPref pref(PrefName(), kAppCreator);
    CEqPref::sMathClipWinShowMoreInfo = 0;
    // With the extra information hidden, the window is shorter than its full height. The save adds
    // 54 to the bottom of the frame, 60 + 54 = 114, and leaves the bounds at 100.
    CEqPref::sMathClipWinLocation = {{0, 0, 100, 100}, {10, 10, 60, 110}};
  }
  ResetState();
  CEqPref pref(PrefName(), kAppCreator);
  EXPECT_EQ(CEqPref::sMathClipWinLocation.frame.bottom, 114);
  EXPECT_EQ(CEqPref::sMathClipWinLocation.bounds.bottom, 100);
}

TEST_F(PreferenceFile, AWrongSizedSettingIsReplacedWhole) {
  // Both resources have the wrong length for a one-byte setting. Taking just the first byte would
  // give 7 and 1, so the factory values 5 and 0 show that the whole resource was refused.
  MakePrefFile({{FourCC("kosp"), kPrefResID, "\7\7\7"}, {FourCC("rmWN"), kPrefResID, "\1\1"}});
  {
    CEqPref pref(PrefName(), kAppCreator);
    EXPECT_EQ(CEqPref::sKindOfSpace, 5);
    EXPECT_EQ(CEqPref::sRemberWinLoc, 0);
  }
  const ResourceFork fork = OnDisk();
  EXPECT_EQ(Find(fork, FourCC("kosp"), kPrefResID)->data, "\5");
  // Written with a count, since the literal "\0" alone would make a string of length 0.
  EXPECT_EQ(Find(fork, FourCC("rmWN"), kPrefResID)->data, std::string(1, '\0'));
}

TEST_F(PreferenceFile, AlignmentDefaultsAreStoredAtOnce) {
  CEqPref pref(PrefName(), kAppCreator);
  CEqPref::StoreAlignDefault(pref.GetPrefRefNum(), FourCC("fnce"), 2);
  CEqPref::StoreAlignDefault(pref.GetPrefRefNum(), FourCC("lgOP"), 1);
  // The CEqPref is still alive here, so the values can only have reached the disk through the two
  // store calls, not through the save at quit.
  const ResourceFork fork = OnDisk();
  ASSERT_NE(Find(fork, FourCC("fnce"), kPrefResID), nullptr);
  EXPECT_EQ(Find(fork, FourCC("fnce"), kPrefResID)->data, "\2");
  EXPECT_EQ(Find(fork, FourCC("lgOP"), kPrefResID)->data, "\1");
}

TEST_F(PreferenceFile, ScriptBoxDefaultsAreStoredAtOnce) {
  CEqPref pref(PrefName(), kAppCreator);
  CEqPref::sScriptBoxAlignDefault[1] = 4;
  CEqPref::sScriptBoxBaseShiftDefaultValueSub[2] = -35;
  CEqPref::sScriptBoxBaseShiftDefaultValueSuper[0] = 12;
  // One call stores all three arrays, so the entries left at their factory values are written
  // along with the changed ones.
  StoreScriptBoxDefaults(pref.GetPrefRefNum());
  const ResourceFork fork = OnDisk();
  ASSERT_NE(Find(fork, FourCC("sbal"), kPrefResID), nullptr);
  EXPECT_EQ(Find(fork, FourCC("sbal"), kPrefResID)->data[1], '\4');
  // The shifts as the file keeps them, big-endian: subscripts 20, 20, -35;
  // superscripts 12, 0, 0.
  ASSERT_NE(Find(fork, FourCC("Sbsv"), kPrefResID2), nullptr);
  // 20 is 0014 and -35 is FFDD in 16-bit big-endian. Subscripts are under kPrefResID2 and
  // superscripts under kPrefResID.
  EXPECT_EQ(Find(fork, FourCC("Sbsv"), kPrefResID2)->data, std::string("\0\x14\0\x14\xFF\xDD", 6));
  EXPECT_EQ(Find(fork, FourCC("Sbsv"), kPrefResID)->data, std::string("\0\x0C\0\0\0\0", 6));
}

TEST_F(PreferenceFile, AFileOpenElsewhereForWritingIsReadOnlyWithANote) {
  MakePrefFile({{FourCC("vrst"), kPrefResID, "\7"}});
  // Holds the file open for writing, so that the start below can get it only for reading.
  const ResFileRefNum other = OpenResFile(PrefFile(), fsRdWrPerm);
  ASSERT_NE(other, -1);
  {
    CEqPref pref(PrefName(), kAppCreator);
    EXPECT_NE(pref.GetPrefRefNum(), -1);
    ASSERT_EQ(AlertsShown().size(), 1u);
    EXPECT_EQ(AlertsShown()[0].kind, AlertKind::kNote);
    Str255 text;
    GetIndString(text, kMessageStrings, kPrefMsgReadOnly);
    // A Str255 keeps its length in byte 0 and its text from byte 1, without a closing zero.
    EXPECT_EQ(AlertsShown()[0].params[0], std::string(reinterpret_cast<char*>(text + 1), text[0]));
    EXPECT_EQ(CEqPref::sViewRateStatus, 7);
    // Changes the setting in memory only; the last check would read 9 if quitting had saved it.
    CEqPref::sViewRateStatus = 9;
  }
  EXPECT_EQ(AlertsShown().size(), 1u);  // quitting says nothing more
  CloseResFile(other);
  ResetState();
  CEqPref again(PrefName(), kAppCreator);
  EXPECT_EQ(CEqPref::sViewRateStatus, 7);  // the read-only run wrote nothing
}

// Two running programs: the second finds the file open for writing in the
// first, reads it and never writes it, and the first keeps the file through
// its saves (each puts a new file in place of the old one).
TEST_F(PreferenceFile, ASecondRunningProgramGetsTheFileReadOnly) {
  // Two pipes keep the processes in step: toSecond tells the parent that the first program has
  // saved, and toFirst tells the child that it may quit.
  int toFirst[2], toSecond[2];
  ASSERT_EQ(pipe(toFirst), 0);
  ASSERT_EQ(pipe(toSecond), 0);
  char go = 0;
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    // The child must drop its own copy of the write end. Otherwise its read would never see the
    // end of the pipe if the parent died, and it would wait for ever.
    close(toFirst[1]);
    close(toSecond[0]);
    {
      CEqPref pref(PrefName(), kAppCreator);
      CEqPref::sViewRateStatus = 7;
      const bool saved = pref.Write_Preference();
      (void)!write(toSecond[1], &go, 1);
      (void)!read(toFirst[0], &go, 1);  // until the second has quit (or gone)
      if (!saved) _exit(1);
    }
    // Reached after the inner scope, so the save at quit has been made and its alerts count too.
    // _exit leaves out the test's teardown, which would delete the folder the parent is still
    // using.
    _exit(AlertsShown().empty() ? 0 : 1);
  }
  close(toFirst[0]);
  // With this end closed here, the read below returns 0 instead of blocking if the child ends
  // before it writes.
  close(toSecond[1]);
  // No fatal check until the first program is let go.
  EXPECT_EQ(read(toSecond[0], &go, 1), 1);
  const std::string before = ReadFileBytes(PrefFile());
  const fs::path colours = ColorFolder() / "UserDefaultColor3";
  struct stat coloursBefore {}, coloursAfter {};
  EXPECT_EQ(stat(colours.c_str(), &coloursBefore), 0);
  {
    CEqPref second(PrefName(), kAppCreator);
    EXPECT_NE(second.GetPrefRefNum(), -1);
    Str255 text;
    GetIndString(text, kMessageStrings, kPrefMsgReadOnly);
    EXPECT_EQ(AlertsShown().size(), 1u);
    if (!AlertsShown().empty()) {
      EXPECT_EQ(AlertsShown()[0].params[0], std::string(reinterpret_cast<char*>(text + 1), text[0]));
    }
    EXPECT_EQ(CEqPref::sViewRateStatus, 7);
    CEqPref::sViewRateStatus = 9;
  }
  EXPECT_EQ(AlertsShown().size(), 1u);
  EXPECT_TRUE(ReadFileBytes(PrefFile()) == before);  // the second program wrote nothing
  EXPECT_EQ(stat(colours.c_str(), &coloursAfter), 0);
  // A file put in place of the old one has a new inode even when its bytes are the same, so this
  // notices a rewrite that comparing content would miss.
  EXPECT_EQ(coloursAfter.st_ino, coloursBefore.st_ino);  // not even the colours
  EXPECT_EQ(write(toFirst[1], &go, 1), 1);
  close(toFirst[1]);
  close(toSecond[0]);
  int status = 0;
  // Waits until the first program is gone, so that it no longer holds the file when the last start
  // opens it.
  waitpid(first, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Once the first has quit, the file is anyone's.
  ResetState();
  CEqPref again(PrefName(), kAppCreator);
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_EQ(CEqPref::sViewRateStatus, 7);
}

// Each update writes the whole file anew: quitting writes it once.
TEST_F(PreferenceFile, QuittingWritesThePreferenceFileOnce) {
  // Held by pointer so that quitting can be placed exactly between the two log calls.
  auto pref = std::make_unique<CEqPref>(PrefName(), kAppCreator);
  CEqPref::sViewRateStatus = 6;
  CEqnTables::m_DefaultSumSymbolIdx = 5;
  // Started after the load, so that any file work done while starting is not counted.
  StartFileCallLog();
  pref.reset();
  const std::vector<FileCall> calls = StopFileCallLog();
  // The temporary folder may be reached through a symbolic link, so the path is resolved before it
  // is compared with the log. The file must exist for that, and after quitting it does.
  const std::string file = fs::canonical(PrefFile()).string();
  // Changes to CEqPref and to CEqnTables must share a single save: exactly one rename may end at
  // the preference file.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [&](const FileCall& c) { return c.kind == FileCall::Kind::kRename && c.path == file; }),
            1);
  ResetState();
  CEqPref again(PrefName(), kAppCreator);
  EXPECT_EQ(CEqPref::sViewRateStatus, 6);
  EXPECT_EQ(CEqnTables::m_DefaultSumSymbolIdx, 5);
}

TEST_F(PreferenceFile, AReadOnlyFileShowsTheNoteAndIsRead) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  MakePrefFile({{FourCC("vrst"), kPrefResID, "\7"}});
  // Replaces all the permission bits, leaving the owner able to read and nobody able to write.
  fs::permissions(PrefFile(), fs::perms::owner_read);
  {
    CEqPref pref(PrefName(), kAppCreator);
    ASSERT_EQ(AlertsShown().size(), 1u);
    EXPECT_EQ(CEqPref::sViewRateStatus, 7);
  }
  fs::permissions(PrefFile(), fs::perms::owner_read | fs::perms::owner_write);
}

namespace {

std::string MessageText(SInt16 message) {
  Str255 text;
  GetIndString(text, kMessageStrings, message);
  return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

}  // namespace

// A damaged file is kept aside, whole, with one note; the settings start
// from the factory values and a sound file is written at quit, so the next
// start reads it without a note.
TEST_F(PreferenceFile, ADamagedFileIsKeptAsideAndASoundOneWrittenAtQuit) {
  const struct {
    const char* what;
    // Has to create the file itself, since the whole configuration folder is removed before each
    // case.
    std::function<void(const fs::path&)> damage;
  } cases[] = {
      {"bytes of no resource file", [](const fs::path& f) { WriteFileBytes(f, std::string(300, '\x55')); }},
      {"a truncated header", [](const fs::path& f) { WriteFileBytes(f, std::string("\0\0\1\0", 4)); }},
      {"empty", [](const fs::path& f) { WriteFileBytes(f, ""); }},
      // Sparse: above the size a resource file is read at.
      {"100 MB", [](const fs::path& f) {
         WriteFileBytes(f, "");
         fs::resize_file(f, std::uintmax_t(100) << 20);
       }},
  };
  const fs::path aside = PrefFile().string() + ".unreadable";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    fs::remove_all(configHome);
    c.damage(PrefFile());
    // Taken before the start, which moves the damaged file to the other name.
    const std::uintmax_t damagedSize = fs::file_size(PrefFile());
    {
      CEqPref pref(PrefName(), kAppCreator);
      EXPECT_NE(pref.GetPrefRefNum(), -1);
      ASSERT_EQ(AlertsShown().size(), 1u);
      EXPECT_EQ(AlertsShown()[0].kind, AlertKind::kNote);
      EXPECT_EQ(AlertsShown()[0].params[0], MessageText(kPrefMsgKeptAside));
      EXPECT_EQ(CEqPref::sViewRateStatus, 4);
      EXPECT_EQ(CEqnTables::m_DefaultEqDefineSizeTbl[0], CEqnTables::m_FactoryEqDefineSizeTbl[0]);
      CEqPref::sViewRateStatus = 7;
    }
    EXPECT_EQ(AlertsShown().size(), 1u) << "quitting says nothing more";
    ASSERT_TRUE(fs::is_regular_file(aside));
    // Comparing sizes is enough to notice a cut copy and avoids reading the 100 MB.
    EXPECT_EQ(fs::file_size(aside), damagedSize);
    fs::remove(aside);
    InChildProcess([&] {
      // The child inherits the parent's static members and its one recorded alert. After the
      // reset, the 7 can come only from the file and the alert list starts empty.
      ResetState();
      CEqPref pref(PrefName(), kAppCreator);
      EXPECT_TRUE(AlertsShown().empty());
      EXPECT_EQ(CEqPref::sViewRateStatus, 7);
    });
  }
  // A name taken already by an earlier damaged file is kept.
  ResetState();
  fs::remove_all(configHome);
  WriteFileBytes(aside, "earlier");
  WriteFileBytes(PrefFile(), "later");
  { CEqPref pref(PrefName(), kAppCreator); }
  EXPECT_EQ(ReadFileBytes(aside), "earlier");
  // The second damaged file takes the next free name, with -2 added, and the earlier copy is
  // untouched.
  EXPECT_EQ(ReadFileBytes(PrefFile().string() + ".unreadable-2"), "later");
}

// Where no file can be made, the note says so and the factory values hold.
TEST_F(PreferenceFile, WithoutAFolderForTheFileTheNoteSaysSettingsAreNotSaved) {
  WriteFileBytes(PrefFolder(), "x");  // a plain file where the folder belongs
  CEqPref pref(PrefName(), kAppCreator);
  EXPECT_EQ(pref.GetPrefRefNum(), -1);
  // Byte 0 is the length, so the file name is empty when no file is open.
  EXPECT_EQ(pref.FileName()[0], 0);
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].params[0], MessageText(kPrefMsgCannotMake));
  EXPECT_EQ(CEqPref::sViewRateStatus, 4);
  EXPECT_EQ(CEqPref::sCopyRateStatus, 300);
}

TEST_F(PreferenceFile, PaletteArtComesFromTheApplicationResources) {
  SetApplicationResourceFolder(fs::path(DZ_FIXTURES_DIR) / "prefs-resources");
  static int composed = 0;
  // The counter is static and would keep its total if the test were run again in the same process.
  composed = 0;
  preference_services().composeGridPicture = [](Handle grid, Handle strip, bool templates) -> Handle {
    // Adds 1 for a template grid and 100 for a symbol grid, so one number tells both: 102 is two
    // templates and one symbol.
    composed += templates ? 1 : 100;
    // The grid followed by the strip: enough to see both went in.
    Handle out = grid;
    // Replaces out with a copy of the grid, so that the strip is appended to the copy and the
    // caller's handle stays as it was.
    HandToHand(&out);
    PtrAndHand(*strip, out, GetHandleSize(strip));
    return out;
  };
  {
    CEqPref pref(PrefName(), kAppCreator);
    // Every row keeps its place, a missing picture as a null entry.
    ASSERT_EQ(PalettePictures::m_TemplatePicts.GetCount(), 18u);
    ASSERT_EQ(PalettePictures::m_SymbolPicts.GetCount(), 18u);
    EXPECT_NE(PalettePictures::m_TemplatePicts.Icon(1), nullptr);
    EXPECT_EQ(PalettePictures::m_TemplatePicts.Icon(2), nullptr);
    EXPECT_EQ(PalettePictures::m_SymbolPicts.Icon(1), nullptr);
    Rect r;
    ASSERT_TRUE(get_icon_rect(PalettePictures::m_TemplatePicts.Icon(0), &r));
    EXPECT_EQ(r, (Rect{0, 0, 2, 2}));
    ASSERT_EQ(PalettePictures::m_TemplateSubPicts.GetCount(), 18u);
    ASSERT_EQ(PalettePictures::m_SymbolSubPicts.GetCount(), 18u);
    EXPECT_EQ(composed, 102);
    auto text = [](Handle h) { return h == nullptr ? std::string("null") : std::string(*h, size_t(GetHandleSize(h))); };
    EXPECT_EQ(text(*PalettePictures::m_TemplateSubPicts.Element(0)), "GRIDSTRIP");
    // A row without a picture still takes its place in the list. Row 2 is therefore found at
    // element 2, not moved up to element 1.
    EXPECT_EQ(text(*PalettePictures::m_TemplateSubPicts.Element(1)), "null");
    EXPECT_EQ(text(*PalettePictures::m_TemplateSubPicts.Element(2)), "THIRDSTRIP");
    EXPECT_EQ(text(*PalettePictures::m_SymbolSubPicts.Element(1)), "null");
  }
  // The lists are static and outlive the CEqPref, so they are emptied here, before the resource
  // folder is changed back for later tests.
  PalettePictures::m_TemplatePicts.Destroy();
  PalettePictures::m_SymbolPicts.Destroy();
  PalettePictures::m_TemplateSubPicts.Destroy();
  PalettePictures::m_SymbolSubPicts.Destroy();
  SetApplicationResourceFolder(std::filesystem::path(DZ_SOURCE_DIR) / "resources");
}

}  // namespace

namespace {

TEST_F(PreferenceFile, ASaveThatCannotBeWrittenIsReportedAsFailed) {
  {
    CEqPref pref(PrefName(), kAppCreator);
    ASSERT_NE(pref.GetPrefRefNum(), -1);
    // Shows that saving works first, so the failure below is due to the removed folder.
    EXPECT_TRUE(pref.Write_Preference());
    fs::remove_all(PrefFolder());  // nowhere to write the new file
    CEqPref::sViewRateStatus = 9;
    EXPECT_FALSE(pref.Write_Preference());
    // Write_Preference reports the failure by its result alone; the note appears when the
    // destructor tries to save.
    EXPECT_TRUE(AlertsShown().empty());
  }
  // Quitting cannot keep the settings either: the user is told.
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].kind, AlertKind::kNote);
  Str255 text;
  GetIndString(text, kMessageStrings, kPrefMsgCannotSave);
  EXPECT_EQ(AlertsShown()[0].params[0], std::string(reinterpret_cast<char*>(text + 1), text[0]));
}

}  // namespace
