// The clipboard's promised flavours and its bridge to the desktop: a promise
// is made once, when first asked for; another program's clipboard comes in
// as promises fetched once per change; flavours map to MIME targets and text
// changes encoding and line ends at the edge.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/scrap/DesktopFlavors.h"
#include "platform/scrap/Scrap.h"

namespace {

constexpr ScrapFlavorType kPDF = FourCC("PDF ");
constexpr ScrapFlavorType kKVFM = FourCC("KVFM");

// Reads a flavour as a program would, asking for the size and then the bytes. A failure at the
// size gives an empty string; the caller has to look at err, since an empty string alone does not
// tell a failure from an empty flavour.
std::string Read(ScrapFlavorType type, OSStatus* err) {
  ScrapRef scrap = nullptr;
  GetCurrentScrap(&scrap);
  Size size = 0;
  *err = GetScrapFlavorSize(scrap, type, &size);
  if (*err != noErr) return {};
  std::string bytes(size_t(size), '\0');
  *err = GetScrapFlavorData(scrap, type, &size, bytes.data());
  return bytes;
}

// Stands for the desktop: records what the program offers and, when told
// another program took the clipboard, hands over its flavours.
struct FakeDesktop : ScrapBridge {
  // One entry for each call to Offer, so the number of calls can be checked as well as the types.
  std::vector<std::vector<ScrapFlavorType>> offers;
  std::vector<std::pair<ScrapFlavorType, std::string>> taken;  // what another program put
  bool changed = false;
  int fetches = 0;
  int refreshes = 0;

  void Offer(const std::vector<ScrapFlavorType>& types) override { offers.push_back(types); }
  void Refresh() override {
    ++refreshes;
    // Reads and clears the flag in one step, so a change is handed over once however often the
    // scrap asks for a refresh.
    if (!std::exchange(changed, false)) return;
    std::vector<std::pair<ScrapFlavorType, ScrapFlavorMaker>> flavors;
    for (const auto& [type, bytes] : taken)
      flavors.emplace_back(type, [this, bytes = bytes](std::string* out) {
        // Counts requests that fail too, which lets a test show that a failed one is not repeated.
        // The maker holds its own copy of the bytes, as it runs later, when taken may hold
        // something else.
        ++fetches;
        *out = bytes;
        // The text "unanswered" plays an owner that does not deliver.
        return bytes != "unanswered";
      });
    ReplaceScrapFromDesktop(std::move(flavors));
  }
};

class ScrapBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearCurrentScrap();
    GetCurrentScrap(&scrap);
  }
  void TearDown() override {
    // The bridge is taken away before the scrap is cleared, because a FakeDesktop lives in the
    // test's body and is already gone when this runs.
    SetScrapBridge(nullptr);
    ClearCurrentScrap();
  }
  ScrapRef scrap = nullptr;
};

// The counter made shows when the maker runs: not on putting, counting or reading flags, once on
// the first read, and not again.
TEST_F(ScrapBridgeTest, APromiseIsMadeOnceWhenFirstAskedFor) {
  int made = 0;
  ASSERT_EQ(PutScrapFlavorPromise(scrap, kPDF, kScrapFlavorMaskNone,
                                  [&](std::string* bytes) {
                                    ++made;
                                    *bytes = "%PDF-1.4";
                                    return true;
                                  }),
            noErr);
  UInt32 count = 0;
  ScrapFlavorFlags flags = 1;
  EXPECT_EQ(GetScrapFlavorCount(scrap, &count), noErr);
  EXPECT_EQ(GetScrapFlavorFlags(scrap, kPDF, &flags), noErr);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(made, 0) << "listing the flavours makes nothing";
  OSStatus err = 0;
  EXPECT_EQ(Read(kPDF, &err), "%PDF-1.4");
  EXPECT_EQ(err, noErr);
  EXPECT_EQ(made, 1);
  std::string served;
  // A second way to the same bytes, which must use the ones kept from the first read.
  EXPECT_TRUE(ScrapFlavorBytes(kPDF, &served));
  EXPECT_EQ(served, "%PDF-1.4");
  EXPECT_EQ(made, 1) << "kept after the first request";
  // A promise takes up its type like any other flavour, so putting that type again is refused.
  EXPECT_EQ(PutScrapFlavor(scrap, kPDF, 0, 1, "x"), duplicateScrapFlavorErr);
}

// A maker that returns false leads to the same error as a flavour that was never there.
TEST_F(ScrapBridgeTest, AFailedPromiseReadsAsMissing) {
  ASSERT_EQ(PutScrapFlavorPromise(scrap, kPDF, 0, [](std::string*) { return false; }), noErr);
  OSStatus err = 0;
  Read(kPDF, &err);
  EXPECT_EQ(err, noTypeErr);
  // Starts at 1 so that the 0 below must have been written by the call.
  UInt32 count = 1;
  EXPECT_EQ(GetScrapFlavorCount(scrap, &count), noErr);
  EXPECT_EQ(count, 0u) << "dropped";
  // A promise without a maker is refused when put and not when first read.
  EXPECT_EQ(PutScrapFlavorPromise(scrap, kPDF, 0, nullptr), paramErr);
}

TEST_F(ScrapBridgeTest, TheProgramsFlavoursAreOfferedAsTheyArePut) {
  FakeDesktop desktop;
  SetScrapBridge(&desktop);
  // Adds no offer of its own: the count below is 2, one for each of the two puts on this scrap.
  ClearCurrentScrap();
  PutScrapFlavor(scrap, kKVFM, 0, 3, "kvf");
  PutScrapFlavorPromise(scrap, kPDF, 0, [](std::string*) { return true; });
  ScrapRef drag = nullptr;
  GetDragScrap(&drag);
  PutScrapFlavor(drag, kKVFM, 0, 1, "d");
  ASSERT_EQ(desktop.offers.size(), 2u) << "the drag scrap stays off the desktop's clipboard";
  // An offer lists the flavours held so far, in the order they were put, and not just the newest.
  // The promise is listed beside the real bytes.
  EXPECT_EQ(desktop.offers[1], (std::vector<ScrapFlavorType>{kKVFM, kPDF}));
  // TearDown clears only the current scrap, so the drag scrap has to be emptied here.
  ClearDragScrap();
}

TEST_F(ScrapBridgeTest, AnotherProgramsClipboardIsFetchedOncePerChange) {
  FakeDesktop desktop;
  SetScrapBridge(&desktop);
  // Taken while the desktop reports no change, as the base for the counts below.
  const UInt32 before = GetScrapChangeCount();
  desktop.taken = {{kScrapFlavorTypeText, "abc"}, {kPDF, "unanswered"}};
  desktop.changed = true;
  // Asking for the count is enough to notice the new clipboard; nothing has been read yet.
  EXPECT_EQ(GetScrapChangeCount(), before + 1);
  OSStatus err = 0;
  EXPECT_EQ(Read(kScrapFlavorTypeText, &err), "abc");
  EXPECT_EQ(Read(kScrapFlavorTypeText, &err), "abc");
  // The second read was served from the bytes kept after the first.
  EXPECT_EQ(desktop.fetches, 1);
  Read(kPDF, &err);
  EXPECT_EQ(err, noTypeErr) << "an owner that fails or times out gives no flavour";
  Read(kPDF, &err);
  // One fetch for the text and one for the failed PDF, although four reads were made.
  EXPECT_EQ(desktop.fetches, 2) << "nor is it asked again before the next change";

  // A new owner with only one flavour: its list replaces the old one and is not merged with it.
  desktop.taken = {{kPDF, "%PDF"}};
  desktop.changed = true;
  EXPECT_EQ(Read(kPDF, &err), "%PDF");
  Read(kScrapFlavorTypeText, &err);
  EXPECT_EQ(err, noTypeErr) << "the earlier owner's text is gone";
  // Two changes of owner, so two steps; the reads, the fetches and the dropped flavour do not move
  // the count.
  EXPECT_EQ(GetScrapChangeCount(), before + 2);
}

// Several targets may lead to one flavour, as the three for text do, but a flavour offers one
// target of its own.
TEST(DesktopFlavors, TargetsMapToFlavoursBothWays) {
  const struct {
    const char* target;
    ScrapFlavorType type;  // 0: none
  } cases[] = {
      {"application/x-dezodavov-kvf", kKVFM},
      {"text/plain;charset=utf-8", kScrapFlavorTypeText},
      {"UTF8_STRING", kScrapFlavorTypeText},
      {"text/plain", kScrapFlavorTypeText},
      {"application/pdf", kPDF},
      {"image/png", FourCC("PNGf")},
      {"image/jpeg", FourCC("JPEG")},
      {"image/tiff", FourCC("TIFF")},
      {"application/x-dezodavov-urln", FourCC("urln")},
      {"application/x-dezodavov-kvlp", FourCC("KVLP")},
      {"image/x-pict", 0},
      {"TARGETS", 0},
  };
  for (const auto& c : cases) {
    const DesktopFlavor* f = DesktopFlavorOfTarget(c.target);
    if (c.type == 0) {
      EXPECT_EQ(f, nullptr) << c.target;
      continue;
    }
    ASSERT_NE(f, nullptr) << c.target;
    EXPECT_EQ(f->type, c.type) << c.target;
    // Going from the type to its offered target and back must end at the same table entry, even
    // when the row began with another name for it. The comparison is of pointers, not of contents.
    EXPECT_EQ(DesktopFlavorOfTarget(DesktopFlavorOfType(c.type)->offered), f);
  }
  EXPECT_EQ(DesktopFlavorOfType(kScrapFlavorTypePicture), nullptr) << "pictures stay in the process";
}

// Another program's text gives 'TEXT' and 'utf8': a text Mac OS Roman
// cannot hold has no 'TEXT', yet its 'utf8' keeps every character.
TEST(DesktopFlavors, AnotherProgramsTextAlsoComesAsUtf8) {
  for (const char* target : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"}) {
    std::vector<ScrapFlavorType> given;
    // Walks the whole table, because one target can feed more than one flavour, while
    // DesktopFlavorOfTarget gives a single entry.
    for (const DesktopFlavor* f = DesktopFlavorsBegin(); f != DesktopFlavorsEnd(); ++f)
      if (DesktopFlavorTakes(*f, target)) given.push_back(f->type);
    // The table's order counts here: 'TEXT' comes before 'utf8'.
    EXPECT_EQ(given, (std::vector<ScrapFlavorType>{kScrapFlavorTypeText, FourCC("utf8")})) << target;
  }
  // Alpha and beta with a CR LF at the end. 'TEXT' fails for want of alpha in Mac OS Roman, and
  // 'utf8' passes the bytes on with the line end untouched.
  const std::string greek = "\xCE\xB1+\xCE\xB2\r\n";
  std::string in;
  EXPECT_FALSE(BytesFromDesktop(kScrapFlavorTypeText, greek, &in));
  ASSERT_TRUE(BytesFromDesktop(FourCC("utf8"), greek, &in));
  EXPECT_EQ(in, greek);
}

TEST(DesktopFlavors, TextChangesEncodingAndLineEndsAtTheEdge) {
  std::string in;
  ASSERT_TRUE(BytesFromDesktop(kScrapFlavorTypeText, "a\nb \xC3\xA9", &in));
  EXPECT_EQ(in, "a\rb \x8E");
  ASSERT_TRUE(BytesFromDesktop(kScrapFlavorTypeText, "x\r\ny\rz", &in));
  // CR LF becomes one CR and not two, and a lone CR stays as it is.
  EXPECT_EQ(in, "x\ry\rz");
  // The way back gives LF line ends and UTF-8, so byte 8E becomes C3 A9.
  EXPECT_EQ(BytesForDesktop(kScrapFlavorTypeText, "a\rb \x8E"), "a\nb \xC3\xA9");
  // The first has a character Mac OS Roman lacks, the second ends in the middle of a UTF-8
  // sequence. Neither yields its readable part.
  for (const char* refused : {"ok \xE6\x97\xA5", "bad \xC3"})
    EXPECT_FALSE(BytesFromDesktop(kScrapFlavorTypeText, refused, &in)) << "refused whole: " << refused;
  // These bytes would change if they were taken for text, so they show that the conversion depends
  // on the flavour. The next lines check the same on the way in, with bytes that are not valid
  // UTF-8.
  EXPECT_EQ(BytesForDesktop(kPDF, "\r\x8E"), "\r\x8E") << "other flavours pass as they are";
  ASSERT_TRUE(BytesFromDesktop(kPDF, "\n\xC3", &in));
  EXPECT_EQ(in, "\n\xC3");
}

}  // namespace
