// The style sets: the folder's files listed by type or name, every entry
// examined, nothing waited on or read past the cap; check marks on every
// saved set equal to the front document; the default and factory settings
// put on the front document as one undoable step, or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/CStyleSetManager.h"
#include "editor/core/CEqEdit.h"
#include "foundation/alerts.h"
#include "model/StyleSetSettings.h"
#include "model/kvf/KvfWriter.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"
#include "platform/folders/Folders.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/windows/MacWindows.h"
#include "preferences/CEqPref.h"
#include "tests/dialogs/StyleSetTestSupport.h"
#include "tests/support/TestOutput.h"
#include "view/CEqView.h"

namespace {

namespace fs = std::filesystem;

// What the process has read so far, in bytes (the kernel's count of every
// read call's bytes).
long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

using StyleSets = dlgtest::StyleSetTest;


TEST_F(StyleSets, TheListHoldsTheFolderSetsByTypeOrNameSortedAndNothingIsWaitedOnOrReadPastTheCap) {
  // Other files first, so that the file system tends to list them before
  // the sets.
  fs::create_directories(SetsFolder());
  for (int i = 0; i < 130; ++i) Write("note-" + std::to_string(i) + ".txt", "not a style set");
  const std::string set = StyleSetText();
  Write("a.kvs", set);
  Write("B.KvS", set);
  Write("kvs", set);  // too short a name, and no type
  Write("Plain", set);
  SetFileTypeAndCreator(SetsFolder() / "Plain", CStyleSetManager::kFileType, CStyleSetManager::kFileCreator);
  Write("caf\xC3\xA9.k\xCC\x81vs", set);  // a decomposed mark on the K
  ASSERT_EQ(mkfifo((SetsFolder() / "f.KVS").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", SetsFolder() / "zero.KVS");
  fs::create_directory(SetsFolder() / "folder.kvs");
  std::ofstream{SetsFolder() / "big.KVS"}.close();
  fs::resize_file(SetsFolder() / "big.KVS", 20 << 20);

  const long long before = BytesRead();
  ASSERT_TRUE(manager->updateStyleSetList());
  LStdPopupMenu* popup = Popup();
  EXPECT_EQ(manager->checkMarkStyleSet(popup, 1), CStyleSetManager::kFirstSetItem);
  EXPECT_LT(BytesRead() - before, 1 << 20);

  EXPECT_EQ(Listed(), (std::vector<std::string>{"a.kvs", "B.KvS", "big.KVS", "caf\xC3\xA9.k\xCC\x81vs", "Plain"}));
  const LMenu& menu = manager->StyleSetMenu();
  ASSERT_EQ(menu.CountItems(), 10);
  EXPECT_EQ(menu.GetItem(4).text, "Style Sets\xC9");
  EXPECT_EQ(menu.GetItem(6).text, "a.kvs");
  EXPECT_EQ(menu.GetItem(9).text, "caf\x8E.k?vs");  // a mark Mac OS Roman lacks alone
  // Every readable set is marked; big.KVS is not read.
  for (SInt16 item = 6; item <= 10; ++item) EXPECT_EQ(popup->GetItemMark(item), item == 8 ? 0 : kCheckMark) << item;
}

TEST_F(StyleSets, AnEmptyFolderIsMadeAndListsNothing) {
  ASSERT_TRUE(manager->Initialize());
  EXPECT_TRUE(fs::is_directory(SetsFolder()));
  EXPECT_TRUE(manager->StyleSets().empty());
  EXPECT_EQ(manager->StyleSetMenu().CountItems(), 5);
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(StyleSets, AFolderThatCannotBeMadeIsToldOnceAndTheOldListKept) {
  Write("a.kvs", StyleSetText());
  ASSERT_TRUE(manager->updateStyleSetList());
  fs::remove_all(SetsFolder());
  std::ofstream(SetsFolder()) << "a file where the folder should be";
  EXPECT_FALSE(manager->Initialize());
  EXPECT_EQ(manager->StyleSets().size(), 1u);
  ASSERT_EQ(AlertsShown().size(), 1u);
  Str255 message;
  GetIndString(message, kMessageStrings, CStyleSetManager::kUnreadableFolderMessage);
  EXPECT_EQ(AlertsShown()[0].params[0], std::string(reinterpret_cast<char*>(message + 1), message[0]));
  g_kvUserDataPath.clear();
  EXPECT_FALSE(manager->loadStyleSetList());
}

// Sets in name order: Broken (6), Other (7), Same1 (8), Same2 (9).
TEST_F(StyleSets, EverySetEqualToTheDocumentIsMarked) {
  Write("Same1.kvs", StyleSetText());
  Write("Same2.kvs", StyleSetText());
  Write("Broken.kvs", "no settings here");
  const HUnit kept = Doc().m_spacing[3];
  Doc().m_spacing[3] = HUnit(kept.unit(), kept.value() + 1);
  Write("Other.kvs", StyleSetText());
  Doc().m_spacing[3] = HUnit(kept.unit(), kept.value() + 0.0004f);
  ASSERT_TRUE(manager->updateStyleSetList());
  LStdPopupMenu* popup = Popup();
  popup->SetItemMark(6, kCheckMark);  // a set that cannot be read keeps its mark
  popup->SetItemMark(7, kCheckMark);
  struct Case {
    SInt16 current;
    SInt16 shown;
  } cases[] = {{9, 9}, {8, 8}, {7, 8}, {2, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    EXPECT_EQ(manager->checkMarkStyleSet(popup, c.current), c.shown);
    const UInt8 marks[] = {popup->GetItemMark(6), popup->GetItemMark(7), popup->GetItemMark(8),
                           popup->GetItemMark(9)};
    EXPECT_EQ(std::vector<UInt8>(std::begin(marks), std::end(marks)),
              (std::vector<UInt8>{kCheckMark, kNoMark, kCheckMark, kCheckMark}));
  }
  EXPECT_EQ(manager->CurrentStyleSetName(), "Same1.kvs");
  // 0.0006 more is another spacing.
  Doc().m_spacing[3] = HUnit(kept.unit(), kept.value() + 0.0006f);
  EXPECT_EQ(manager->checkMarkStyleSet(popup, 8), 0);
  EXPECT_EQ(popup->GetItemMark(8), kNoMark);
  EXPECT_EQ(manager->CurrentStyleSetName(), "");
  EXPECT_EQ(manager->checkMarkStyleSet(nullptr, 8), 0);
}

// The check marks are set on every update of the toolbar: each set is read
// once, and again only when its file changes; a set that cannot be read is
// never told from there.
TEST_F(StyleSets, TheCheckMarksReadEachSetOnceAndNeverSayAWord) {
  Write("Broken.kvs", dlgtest::kUnclosedSet);
  Write("Same.kvs", StyleSetText());
  ASSERT_TRUE(manager->updateStyleSetList());
  LStdPopupMenu* popup = Popup();
  ResetAlerts();
  for (int pass = 0; pass < 100; ++pass) ASSERT_EQ(manager->checkMarkStyleSet(popup, 1), 7);
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_EQ(manager->SetFileReads(), 2u);
  Write("Same.kvs", StyleSetText() + "\n");  // written anew
  for (int pass = 0; pass < 10; ++pass) manager->checkMarkStyleSet(popup, 1);
  EXPECT_EQ(manager->SetFileReads(), 3u);
  EXPECT_TRUE(AlertsShown().empty());
  std::string loss;
  EXPECT_FALSE(CStyleSetManager::loadStyleSetWithContent(Doc(), dlgtest::kUnclosedSet, &loss));
  EXPECT_EQ(loss, "settings that do not close");
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(StyleSets, TheFactorySettingsOnAFactoryDocumentChangeNothingButTheArrows) {
  manager->setFactoryStyleSet();  // whatever the new document had
  const size_t steps = UndoSteps();
  Doc().m_left_arrow_pieces[2].x += 5;  // not one of the compared settings
  Doc().m_Status &= UInt8(~CEqEdit::kStatusModified);
  ForgetDrawingNeeds();
  manager->setFactoryStyleSet();
  EXPECT_EQ(UndoSteps(), steps + 1) << "the arrows changed: one undo step takes them back";
  EXPECT_TRUE(IsSameArrows(StyleSetSettings::OfDocument(Doc()), StyleSetSettings::Factory()));
  EXPECT_EQ(Doc().m_left_arrow.pieces, Doc().m_left_arrow_pieces);
  ForgetDrawingNeeds();
  manager->setFactoryStyleSet();
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_FALSE(WindowNeedsDrawing());
  EXPECT_EQ(manager->CurrentStyleSetName(), "Factory Settings");
}

TEST_F(StyleSets, OneUndoStepTakesBackEverythingTheDefaultsChanged) {
  CEqnTables::m_DefaultSumSymbolIdx = 5;
  CEqnTables::m_DefaultUseGlyphVectorAccent = 0;
  std::memcpy(CEqnTables::m_DefaultEqFontTbl[2], "\x05Times", 6);
  CEqnTables::m_DefaultEqDefineSpaceTbl[3] = HUnit(HUnit::kPoint, 7);
  CEqnTables::m_DefaultRightArrowGlyphTbl[1].y += 3;
  Doc().m_no_uc_variable = 1;
  const StyleSetSettings before = StyleSetSettings::OfDocument(Doc());
  const size_t steps = UndoSteps();
  Doc().m_Status &= UInt8(~CEqEdit::kStatusModified);
  ForgetDrawingNeeds();

  manager->setDefaultStyleSet();
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_TRUE(WindowNeedsDrawing());
  EXPECT_NE(Doc().m_Status & CEqEdit::kStatusModified, 0);
  const StyleSetSettings after = StyleSetSettings::OfDocument(Doc());
  EXPECT_TRUE(IsSameStyleSet(after, StyleSetSettings::Defaults()));
  EXPECT_TRUE(IsSameArrows(after, StyleSetSettings::Defaults()));
  EXPECT_EQ(Doc().m_no_uc_variable, 1) << "the upright switch stays the document's";
  EXPECT_EQ(manager->CurrentStyleSetName(), "Default Settings");

  ASSERT_EQ(Doc().m_ActionMgr.Undo(), 1);
  const StyleSetSettings undone = StyleSetSettings::OfDocument(Doc());
  EXPECT_TRUE(IsSameStyleSet(undone, before));
  EXPECT_TRUE(IsSameArrows(undone, before));
  EXPECT_EQ(std::memcmp(Doc().m_font, before.fonts, sizeof before.fonts), 0);
  EXPECT_EQ(Doc().m_up_arrow_pieces[1].x, before.rightArrow.pieces[1].y) << "the up arrow follows the right one";
}

TEST_F(StyleSets, WithoutAFrontEquationViewNothingIsPut) {
  window->Hide();
  manager->setDefaultStyleSet();  // no front window: nothing
  EXPECT_EQ(UndoSteps(), 0u);
  SWindowInfo info;
  info.windowClass = kDocumentWindowClass;
  info.bounds = Rect{60, 60, 100, 100};
  LWindow bare(info);
  bare.Show();
  EXPECT_THROW(manager->setFactoryStyleSet(), LException);
}

}  // namespace
