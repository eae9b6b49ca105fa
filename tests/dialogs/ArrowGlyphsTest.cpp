// The arrowheads of the preference dialog's arrow panel: the stored arrow
// sets read whole or not at all, the picture of an arrow, and the ten nudges
// with their refusals and the right arrow kept the mirror of the left.
#include "dialogs/ArrowGlyphs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/draw/Quickdraw.h"
#include "platform/memory/MacMemory.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"
#include "tests/support/TestPaths.h"

namespace {

// Bundles a glyph record with its point table in one value that can be copied and compared. The
// copy takes the whole table whatever glyph.count says, so `pieces` must hold as many entries as
// ArrowShape's own array.
ArrowShape Shape(const GLYPH& glyph, const GLYPH_PIECE* pieces) {
  ArrowShape s;
  s.glyph = glyph;
  // Cleared because the record would otherwise still point at the source table, while the points
  // of this value live in its own array.
  s.glyph.pieces = nullptr;
  std::memcpy(s.pieces, pieces, sizeof s.pieces);
  return s;
}
ArrowShape FactoryLeft() { return Shape(CEqnTables::m_FactoryLeftArrowGlyph, CEqnTables::m_FactoryLeftArrowGlyphTbl); }
ArrowShape FactoryRight() {
  return Shape(CEqnTables::m_FactoryRightArrowGlyph, CEqnTables::m_FactoryRightArrowGlyphTbl);
}

// Builds the stored form of an arrow in a new handle, which the caller disposes of. The bytes are
// first written to a buffer of full size and only then cut to `size`, so a short handle holds the
// true start of a record and glyph_to_stored never runs past its buffer.
Handle StoredArrow(const ArrowShape& arrow, Size size = kStoredGlyphSize) {
  std::vector<UInt8> bytes(kStoredGlyphSize);
  glyph_to_stored(arrow.glyph, arrow.pieces, bytes.data());
  bytes.resize(size_t(size));
  Handle h = NewHandle(size);
  std::memcpy(*h, bytes.data(), size_t(size));
  return h;
}

// Leaves the pieces pointer out, since equal arrows may keep their points in different places. The
// whole table is compared, entries beyond glyph.count included, so a stray write there also counts
// as a difference.
bool SameArrow(const ArrowShape& a, const ArrowShape& b) {
  return a.glyph.count == b.glyph.count && a.glyph.value == b.glyph.value && a.glyph.width == b.glyph.width &&
         a.glyph.height == b.glyph.height && std::memcmp(a.pieces, b.pieces, sizeof a.pieces) == 0;
}

// ---- Reading a set ----

TEST(ArrowGlyphs, GetArrowDataCopiesTheStoredArrowAndPointsTheRecordAtTheTable) {
  ArrowShape stored = FactoryLeft();
  // One negative coordinate and one beyond 65535: a read that lost the sign or kept only 16 bits
  // would not give these back.
  stored.pieces[2] = {-7, 123456};
  Handle h = StoredArrow(stored);
  GLYPH glyph{};
  GLYPH_PIECE points[kGlyphPieceCount] = {};
  ASSERT_EQ(GetArrowData(h, &glyph, points), 0);
  // Needs its own check because Shape clears the pointer before SameArrow compares.
  EXPECT_EQ(glyph.pieces, points);
  EXPECT_TRUE(SameArrow(Shape(glyph, points), stored));
  DisposeHandle(h);
}

TEST(ArrowGlyphs, GetArrowDataRefusesANullOrShortHandleAndLeavesTheRecordAlone) {
  // The refused handle holds the left arrow and the record the right one, so even a partial copy
  // would show.
  const ArrowShape untouched = FactoryRight();
  // One byte short is the nearest size that must be refused.
  Handle shortOne = StoredArrow(FactoryLeft(), kStoredGlyphSize - 1);
  for (Handle h : {Handle(nullptr), shortOne}) {
    ArrowShape out = untouched;
    EXPECT_EQ(GetArrowData(h, &out.glyph, out.pieces), -1);
    EXPECT_TRUE(SameArrow(out, untouched));
  }
  DisposeHandle(shortOne);
}

// ---- The picture ----

// The factory arrow as the panel shows it, drawn on white.
TEST(ArrowGlyphs, TheFactoryArrowsPictureMatchesItsReference) {
  const ArrowShape arrow = FactoryLeft();
  PicHandle picture = MakeArrowPicture(arrow.glyph, arrow.pieces);
  ASSERT_NE(picture, nullptr);
  Rect frame;
  QDGetPictureBounds(picture, &frame);
  EXPECT_EQ(frame.right - frame.left, kArrowPictureWidth);
  EXPECT_EQ(frame.bottom - frame.top, kArrowPictureHeight);

  // The current port and device are kept so that drawing off screen leaves no trace for later
  // tests.
  CGrafPtr oldPort = nullptr;
  GDHandle oldDevice = nullptr;
  GetGWorld(&oldPort, &oldDevice);
  GWorldPtr world = nullptr;
  // The world takes the picture's own bounds, so the picture is drawn at its own size without
  // scaling.
  ASSERT_EQ(NewGWorld(&world, 32, &frame, nullptr, nullptr, 0), noErr);
  SetGWorld(world, nullptr);
  EraseRect(&frame);
  DrawPicture(picture, &frame);
  // Written before the comparison, so that the picture is there to look at when the match fails.
  dztest::WritePortPng(world, dztest::TestOutputPath("dialogs/factory-arrow.png"));
  std::string why;
  EXPECT_TRUE(dztest::PortMatchesPng(world, std::string(DZ_FIXTURES_DIR) + "/dialogs/factory-arrow.png", why)) << why;
  // The old port is put back before the world is disposed of, or the current port would be one
  // that no longer exists.
  SetGWorld(oldPort, oldDevice);
  DisposeGWorld(world);
  KillPicture(picture);
}

TEST(ArrowGlyphs, OnlyArrowsOfOneToFivePointsAreDrawn) {
  ArrowShape arrow = FactoryLeft();
  // 0 and 6 lie just outside the allowed range; -1 and 0x7FFF stand for a damaged count, which
  // must not be used to walk the table.
  for (SInt16 count : {SInt16(-1), SInt16(0), SInt16(6), SInt16(0x7FFF)}) {
    arrow.glyph.count = count;
    EXPECT_FALSE(IsDrawableArrow(arrow.glyph)) << count;
    EXPECT_EQ(MakeArrowPicture(arrow.glyph, arrow.pieces), nullptr) << count;
  }
  EXPECT_EQ(MakeArrowPicture(arrow.glyph, nullptr), nullptr);
  // Points far outside the frame are drawn clipped, not wrapped.
  arrow.glyph.count = 1;
  for (GLYPH_PIECE& p : arrow.pieces) p = {0x7FFFFFFF, -0x7FFFFFFF};
  arrow.glyph.height = arrow.glyph.width = 0x7FFFFFFF;
  PicHandle picture = MakeArrowPicture(arrow.glyph, arrow.pieces);
  EXPECT_NE(picture, nullptr);
  KillPicture(picture);
}

// ---- Nudges ----

// A start from the factory arrows, a button pressed twice: whether each
// press is accepted, the arrows after the first, and a refused second press
// changing nothing.
struct NudgeCase {
  const char* what;
  void (*start)(ArrowShape& left, ArrowShape& right);
  PaneIDT button;
  // Whether NudgeArrows returns true, which is not the same as whether anything changed: a first
  // press may return false and still correct a divisor. Only a refused second press must leave
  // both arrows as they were.
  bool firstAccepted, secondAccepted;
  void (*expect)(const ArrowShape& left, const ArrowShape& right);
};

const NudgeCase kNudgeCases[] = {
    {"taller from 120 to 122, then no more",
     [](ArrowShape& l, ArrowShape& r) { l.glyph.height = r.glyph.height = 120; }, kArrowTaller, true, false,
     [](const ArrowShape& l, const ArrowShape& r) {
       // A press adds 2 to the height, which lets the middle move by a whole unit.
       EXPECT_EQ(l.glyph.height, 122);
       EXPECT_EQ(r.glyph.height, 122);
       // Tip and shaft move down by 1, the lower barb (left p1, right p3) by 2.
       EXPECT_EQ(l.pieces[0].y, 48);
       EXPECT_EQ(l.pieces[1].y, 82);
       EXPECT_EQ(l.pieces[2].y, 41);
       EXPECT_EQ(l.pieces[4].y, 34);
       // The right arrow's points run the other way round: its p3 answers to the left's p1, its p1
       // to the left's p3, and p0 and p4 change places. The upper barb stays at 0.
       EXPECT_EQ(r.pieces[3].y, 82);
       EXPECT_EQ(r.pieces[1].y, 0);
     }},
    {"shaft end back from 2 to 1, then no more",
     [](ArrowShape& l, ArrowShape&) { l.pieces[0].x = l.pieces[4].x = 2; }, kShaftEndBack, true, false,
     [](const ArrowShape& l, const ArrowShape& r) {
       EXPECT_EQ(l.pieces[0].x, 1);
       EXPECT_EQ(l.pieces[4].x, 1);
       EXPECT_EQ(l.glyph.width, 120);  // the barbs stay the widest point
       // The right arrow is stepped from where it stood, not worked out afresh from the left: the
       // mirror of 1 in a width of 120 would be 119, not 41.
       EXPECT_EQ(r.pieces[0].x, 41);
       EXPECT_EQ(r.pieces[4].x, 41);
     }},
    {"shaft end forward with the right arrow's shaft at 0 shifts it right",
     [](ArrowShape& l, ArrowShape& r) {
       l.pieces[0].x = l.pieces[4].x = 120;
       r.pieces[0].x = r.pieces[4].x = 0;
     },
     kShaftEndForward, true, true,
     [](const ArrowShape& l, const ArrowShape& r) {
       EXPECT_EQ(l.pieces[0].x, 121);
       EXPECT_EQ(l.glyph.width, 121);
       // The right shaft end would have to go to -1. It stays at 0 and the other points move right
       // by 1 instead, which lengthens the shaft just the same: the tip comes to 121 and the width
       // follows it.
       EXPECT_EQ(r.pieces[0].x, 0);
       EXPECT_EQ(r.pieces[4].x, 0);
       EXPECT_EQ(r.pieces[1].x, 1);
       EXPECT_EQ(r.pieces[2].x, 121);
       EXPECT_EQ(r.glyph.width, 121);
     }},
    {"barbs back stop at 0", [](ArrowShape& l, ArrowShape&) { l.pieces[1].x = l.pieces[3].x = 1; }, kBarbsBack,
     true, false,
     [](const ArrowShape& l, const ArrowShape& r) {
       EXPECT_EQ(l.pieces[1].x, 0);
       EXPECT_EQ(l.pieces[3].x, 0);
       // With the barbs at 0 the shaft's end is the widest point left, so the width drops to it.
       EXPECT_EQ(l.glyph.width, 80);
       EXPECT_EQ(r.glyph.width, r.pieces[2].x);
     }},
    {"thicker shaft stops at the barb", [](ArrowShape& l, ArrowShape&) { l.pieces[0].y = 79; }, kShaftThicker,
     true, false,
     [](const ArrowShape& l, const ArrowShape& r) {
       // A press moves both edges apart by 1, the lower from 79 to 80 and the upper to 32. The
       // second press is refused because the lower edge has reached the barb.
       EXPECT_EQ(l.pieces[0].y, 80);
       EXPECT_EQ(l.pieces[4].y, 32);
       // The edges are swapped in the right arrow, so its p0 is the upper one. Its lower edge is
       // 48 and not 80 because the start changed the left arrow only.
       EXPECT_EQ(r.pieces[0].y, 32);
       EXPECT_EQ(r.pieces[4].y, 48);
     }},
    {"thinner shaft keeps two units", [](ArrowShape& l, ArrowShape&) { l.pieces[0].y = 37, l.pieces[4].y = 34; },
     kShaftThinner, true, false,
     [](const ArrowShape& l, const ArrowShape&) {
       // The edges go from 37 and 34 to 36 and 35. Another press would make them 35 and 36, past
       // each other, so it is refused.
       EXPECT_EQ(l.pieces[0].y, 36);
       EXPECT_EQ(l.pieces[4].y, 35);
     }},
    {"fewer divisions at 1 still copies 1",
     [](ArrowShape& l, ArrowShape& r) { l.glyph.value = 1, r.glyph.value = 9; }, kFewerDivisions, false, false,
     [](const ArrowShape& l, const ArrowShape& r) {
       EXPECT_EQ(l.glyph.value, 1);
       // The press is refused, yet the right arrow's 9 gives way to the left's value: the two
       // divisors are made equal either way.
       EXPECT_EQ(r.glyph.value, 1);
     }},
    {"a divisor of 0 is brought to 1", [](ArrowShape& l, ArrowShape&) { l.glyph.value = 0; }, kFewerDivisions,
     false, false,
     [](const ArrowShape& l, const ArrowShape& r) {
       EXPECT_EQ(l.glyph.value, 1);
       EXPECT_EQ(r.glyph.value, 1);
     }},
    {"more divisions stop at 50, a larger divisor comes down to it",
     [](ArrowShape& l, ArrowShape&) { l.glyph.value = 300; }, kMoreDivisions, false, false,
     [](const ArrowShape& l, const ArrowShape& r) {
       // 300 is cut to the limit rather than raised, and the press still returns false.
       EXPECT_EQ(l.glyph.value, 50);
       EXPECT_EQ(r.glyph.value, 50);
     }},
};

TEST(ArrowGlyphs, EachNudgeChangesBothArrowsOrIsRefusedLeavingThemAlone) {
  for (const NudgeCase& c : kNudgeCases) {
    SCOPED_TRACE(c.what);
    // Each row starts from fresh factory arrows, so rows do not depend on their order.
    ArrowShape left = FactoryLeft(), right = FactoryRight();
    c.start(left, right);
    EXPECT_EQ(NudgeArrows(c.button, left, right), c.firstAccepted);
    // Runs after a refused first press too, since the divisor rows expect a correction there.
    c.expect(left, right);
    const ArrowShape afterFirstL = left, afterFirstR = right;
    EXPECT_EQ(NudgeArrows(c.button, left, right), c.secondAccepted);
    if (!c.secondAccepted) {
      EXPECT_TRUE(SameArrow(left, afterFirstL));
      EXPECT_TRUE(SameArrow(right, afterFirstR));
    }
  }
}

// Lower is refused while half the height does not exceed the tip's rise
// above the shaft's lower edge: the head would no longer hold its shaft.
TEST(ArrowGlyphs, LowerStopsBeforeTheHeadLosesItsShaft) {
  ArrowShape left = FactoryLeft(), right = FactoryRight();
  int accepted = 0;
  while (NudgeArrows(kArrowLower, left, right)) ++accepted;
  // Without an accepted press the checks below would only describe the factory arrows, not a place
  // where the nudge stopped.
  EXPECT_GT(accepted, 0);
  // With a rise of 7, for example, a height of 16 can still be lowered, as 8 exceeds 7, but 14
  // cannot, as 7 does not.
  EXPECT_LE(UInt32(left.glyph.height) / 2, UInt32(left.pieces[0].y - left.pieces[2].y));
  EXPECT_EQ(right.glyph.height, left.glyph.height);
  EXPECT_EQ(right.pieces[3].y, left.pieces[1].y);
}

// Coordinates at the ends of their range, as a document may carry them:
// a nudge stops there instead of wrapping round to the other end.
TEST(ArrowGlyphs, NudgesStopAtTheEndsOfTheCoordinatesRange) {
  constexpr SInt32 kLow = std::numeric_limits<SInt32>::min(), kHigh = std::numeric_limits<SInt32>::max();
  ArrowShape left = FactoryLeft(), right = FactoryRight();
  // Taking 2 from the lowest value would wrap to a huge positive height; the press is accepted and
  // the height stays where it is.
  left.glyph.height = kLow;
  left.pieces[4].y = kLow;
  right.pieces[0].x = kHigh;
  EXPECT_TRUE(NudgeArrows(kArrowLower, left, right));
  EXPECT_EQ(left.glyph.height, kLow);
  EXPECT_EQ(left.pieces[4].y, kLow);
  // Thickening moves the upper edge up by 1, and that edge already lies at the lowest value.
  EXPECT_TRUE(NudgeArrows(kShaftThicker, left, right));
  EXPECT_EQ(left.pieces[4].y, kLow);

  // Every nudge on every extreme: none may overflow.
  for (SInt32 extreme : {kLow, kHigh}) {
    left = FactoryLeft(), right = FactoryRight();
    left.glyph.height = right.glyph.height = extreme;
    for (ArrowShape* arrow : {&left, &right})
      for (int i = 0; i < kGlyphPieceCount; ++i) arrow->pieces[i] = {i % 2 ? kLow : kHigh, i % 2 ? kHigh : kLow};
    // Neighbouring points lie at opposite ends, so differences between them are as extreme as the
    // coordinates. The arrows are not restored between buttons: each nudge starts from what the
    // one before it left. The loop relies on the nudge IDs being consecutive.
    for (PaneIDT button = kFirstArrowNudge; button <= kLastArrowNudge; ++button) NudgeArrows(button, left, right);
  }
}

}  // namespace
