// Streams: every value type in big-endian bytes and back, reads past the end
// refused, lengths checked before anything is allocated, files written whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "FrameworkTestSupport.h"
#include "platform/folders/Folders.h"
#include "platform/framework/core/LActiveScroller.h"
#include "platform/base/LException.h"
#include "platform/framework/core/LFileStream.h"
#include "platform/framework/core/LStream.h"
#include "platform/memory/MacMemory.h"

namespace fwtest {
namespace {

// Copies the bytes out and leaves the handle with the stream, so a test can go on using the stream
// afterwards.
std::vector<UInt8> Bytes(const LHandleStream& s) {
  const Handle h = s.GetDataHandle();
  return std::vector<UInt8>(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + s.GetLength());
}

// Writes a value, checks its bytes, reads it back.
template <class T>
void RoundTrip(const T& value, std::vector<UInt8> bytes) {
  LHandleStream s;
  s << value;
  EXPECT_EQ(Bytes(s), bytes);
  // Writing leaves the marker behind the value, so it must go back to the start before reading.
  // AtEnd then shows that reading took exactly as many bytes as writing made.
  s.SetMarker(0);
  T back{};
  s >> back;
  EXPECT_TRUE(s.AtEnd());
  // A NaN is unequal even to itself, so it needs its own check. The constexpr test keeps
  // std::isnan from being compiled for types such as Rect and Point.
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(value)) {
      EXPECT_TRUE(std::isnan(back));
      return;
    }
  }
  EXPECT_EQ(back, value);
}

TEST(Stream, EveryValueTypeGoesBigEndianAndComesBack) {
  // Negative values show that the sign survives: -2 is FE in one byte and FF FE in two.
  RoundTrip<SInt8>(-2, {0xFE});
  RoundTrip<UInt8>(0xAB, {0xAB});
  RoundTrip<bool>(true, {0x01});
  RoundTrip<SInt16>(-2, {0xFF, 0xFE});
  RoundTrip<UInt16>(0x1234, {0x12, 0x34});
  RoundTrip<SInt32>(-16, {0xFF, 0xFF, 0xFF, 0xF0});
  RoundTrip<UInt32>(FourCC("EQVW"), {'E', 'Q', 'V', 'W'});
  RoundTrip<SInt64>(-2, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE});
  RoundTrip<UInt64>(0x0102030405060708ull, {1, 2, 3, 4, 5, 6, 7, 8});
  RoundTrip<float>(1.5f, {0x3F, 0xC0, 0x00, 0x00});
  RoundTrip<double>(-2.0, {0xC0, 0x00, 0, 0, 0, 0, 0, 0});
  RoundTrip<double>(std::numeric_limits<double>::quiet_NaN(), {0x7F, 0xF8, 0, 0, 0, 0, 0, 0});
  RoundTrip<Rect>(Rect{1, 2, 3, 4}, {0, 1, 0, 2, 0, 3, 0, 4});  // top, left, bottom, right
  RoundTrip<Point>(Point{-1, 5}, {0xFF, 0xFF, 0, 5});           // v, h
  RoundTrip<RGBColor>(RGBColor{0xFFFF, 0x8000, 1}, {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x01});
}

TEST(Stream, StringsAndBlocksCarryTheirLengths) {
  LHandleStream s;
  const unsigned char name[] = "\x03" "abc";
  s << name;
  Handle block = nullptr;
  ASSERT_EQ(PtrToHand("xyz!", &block, 4), noErr);
  s.WriteHandle(block);
  // A null handle is written as a bare length of zero and comes back with size 0.
  s.WriteHandle(nullptr);
  // Disposing of the block before the bytes are checked shows that WriteHandle copied them.
  DisposeHandle(block);
  EXPECT_EQ(Bytes(s), (std::vector<UInt8>{3, 'a', 'b', 'c', 0, 0, 0, 4, 'x', 'y', 'z', '!', 0, 0, 0, 0}));
  s.SetMarker(0);
  Str255 back;
  s >> back;
  // Four bytes are compared: the length byte and the three characters. The literal's closing zero
  // is not part of the string.
  EXPECT_EQ(std::memcmp(back, name, 4), 0);
  Handle h = s.ReadHandle();
  ASSERT_EQ(GetHandleSize(h), 4);
  EXPECT_EQ(std::memcmp(*h, "xyz!", 4), 0);
  // The handle from ReadHandle belongs to the caller, who must dispose of it.
  DisposeHandle(h);
  h = s.ReadHandle();
  EXPECT_EQ(GetHandleSize(h), 0);
  DisposeHandle(h);
  EXPECT_TRUE(s.AtEnd());
}

// A stream holding the given bytes.
std::unique_ptr<LHandleStream> Holding(std::vector<UInt8> bytes) {
  // PtrToHand copies the bytes into a new handle, which the stream then owns and frees, so callers
  // dispose of nothing.
  Handle h = nullptr;
  EXPECT_EQ(PtrToHand(bytes.data(), &h, Size(bytes.size())), noErr);
  return std::make_unique<LHandleStream>(h);
}

TEST(Stream, ReadingPastTheEndThrowsAndLeavesValueAndMarker) {
  auto s = Holding({0, 0, 0});
  // From marker 1 only two bytes remain, while an SInt32 needs four.
  s->SetMarker(1);
  SInt32 value = 77;
  try {
    *s >> value;
    FAIL() << "read past the end";
  } catch (const LException& e) {
    EXPECT_EQ(e.GetErrorCode(), readErr);
  }
  EXPECT_EQ(value, 77);
  EXPECT_EQ(s->GetMarker(), 1);
  // The two remaining bytes would fill the top field, so a rect read field by field straight into
  // r would be left half changed. Both r and the marker must be as before.
  Rect r{9, 9, 9, 9};
  EXPECT_THROW(*s >> r, LException);  // the first field is there, not the rest
  EXPECT_EQ(r, (Rect{9, 9, 9, 9}));
  EXPECT_EQ(s->GetMarker(), 1);
}

TEST(Stream, LengthsReadAreCheckedBeforeAnythingIsAllocated) {
  struct Case {
    std::vector<UInt8> bytes;
  };
  // The lengths claim 2147483647 bytes where two follow, -1 bytes, and a string of 200 characters
  // where two follow.
  const std::vector<UInt8> hugeBlock{0x7F, 0xFF, 0xFF, 0xFF, 1, 2};
  const std::vector<UInt8> negativeBlock{0xFF, 0xFF, 0xFF, 0xFF};
  const std::vector<UInt8> longString{200, 'a', 'b'};
  // Taken before any stream exists, so the count at the end must match it exactly.
  const long blocks = MemLiveBlockCount();
  for (const auto& bytes : {hugeBlock, negativeBlock}) {
    auto s = Holding(bytes);
    EXPECT_THROW(s->ReadHandle(), LException);
    EXPECT_EQ(s->GetMarker(), 0);
  }
  auto s = Holding(longString);
  Str255 out;
  EXPECT_THROW(s->ReadPString(out), LException);
  EXPECT_EQ(s->GetMarker(), 0);
  // The stream owns a handle, which would still be counted if the stream were alive at the final
  // check.
  s.reset();
  EXPECT_EQ(MemLiveBlockCount(), blocks);
}

TEST(Stream, TheMarkerStaysWithinTheStream) {
  auto s = Holding({1, 2, 3, 4});
  // Positions out of range are pulled to the nearest end rather than refused: 10 becomes 4, and
  // later 3 - 10 becomes 0.
  s->SetMarker(10);
  EXPECT_EQ(s->GetMarker(), 4);
  s->SetMarker(-1, EStreamFrom::End);
  EXPECT_EQ(s->GetMarker(), 3);
  s->SetMarker(-10, EStreamFrom::Marker);
  EXPECT_EQ(s->GetMarker(), 0);
  // Four bytes written from marker 2 replace the last two and add two more, so the length grows
  // from 4 to 6.
  s->SetMarker(2);
  *s << UInt32(0xAABBCCDD);  // overwrites and extends
  EXPECT_EQ(Bytes(*s), (std::vector<UInt8>{1, 2, 0xAA, 0xBB, 0xCC, 0xDD}));
  // Shortening the stream pulls the marker back with it, from 6 to 3.
  s->SetLength(3);
  EXPECT_EQ(s->GetMarker(), 3);
  // Detaching passes the handle to the caller and leaves the stream empty, hence the DisposeHandle
  // below.
  Handle detached = s->DetachDataHandle();
  EXPECT_EQ(GetHandleSize(detached), 3);
  EXPECT_EQ(s->GetLength(), 0);
  DisposeHandle(detached);
}

class FileStream : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests don't share a folder. Removing it first clears
    // what an interrupted run may have left.
    folder = std::filesystem::temp_directory_path() /
             ("dz_stream_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(FileStream, WhatIsWrittenReachesTheFileWhenClosedAndReadsBack) {
  const auto path = folder / "place";
  {
    LFileStream out(path);
    out.OpenDataFork(fsWrPerm);
    out << SInt32(-5) << Rect{1, 2, 3, 4};
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing on disk before closing";
    // Output is held in memory until this call, which creates the file: 4 bytes for the SInt32 and
    // 8 for the Rect make 12.
    out.CloseDataFork();
  }
  EXPECT_EQ(std::filesystem::file_size(path), 12u);
  LFileStream in(path);
  in.OpenDataFork(fsRdPerm);
  SInt32 n;
  Rect r;
  in >> n >> r;
  EXPECT_EQ(n, -5);
  EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
  EXPECT_THROW(in << SInt32(1), LException) << "opened for reading only";
  in.CloseDataFork();
}

TEST_F(FileStream, AWriteThatCannotBeMadeIsReported) {
  LFileStream out(folder / "no such folder" / "file");
  // Opening and writing both succeed although the folder is missing. The error appears only on
  // closing, so callers must close explicitly to learn of it.
  out.OpenDataFork(fsWrPerm);
  out << UInt8('!');
  try {
    out.CloseDataFork();
    FAIL() << "the folder does not exist";
  } catch (const LException& e) {
    EXPECT_EQ(e.GetErrorCode(), fnfErr);
  }
}

TEST_F(FileStream, AMissingFileCannotBeOpenedForReading) {
  LFileStream in(folder / "none");
  try {
    // Unlike opening for writing, opening for reading fails at once, and the stream stays closed.
    in.OpenDataFork(fsRdPerm);
    FAIL();
  } catch (const LException& e) {
    EXPECT_EQ(e.GetErrorCode(), fnfErr);
  }
  EXPECT_FALSE(in.IsOpen());
}

// Layout descriptions and saved places read back into the same panes.
using Layouts = FrameworkTest;

TEST_F(Layouts, PanesViewsAndWindowsAreBuiltFromTheirStreamedDescriptions) {
  LHandleStream layout;
  SWindowInfo w = WindowAt(40, 60, 300, 200);
  w.title[0] = 3;
  std::memcpy(w.title + 1, "Doc", 3);
  SPaneInfo scrollerPane = PaneAt(FourCC("EQSR"), nullptr, 5, 6, 100, 80);
  scrollerPane.bindings = SBooleanRect{true, true, true, false};
  SPaneInfo viewPane = PaneAt(FourCC("EQVW"), nullptr, 0, 0, 100, 80);
  // The records must be written in the order the constructors below read them. The scroller names
  // its view by id, since that view comes later in the stream.
  layout << w << scrollerPane << ImageOf(100, 80) << SInt16(0) << SInt16(0) << SInt16(0) << SInt16(0)
         << SInt32(FourCC("EQVW")) << viewPane << ImageOf(500, 400);
  layout.SetMarker(0);

  auto* window = new LWindow(&layout);
  // The panes were described with no view, so each joins the default view set just before it is
  // constructed. Setting it back to null keeps later panes out of the scroller.
  LPane::SetDefaultView(window);
  auto* scroller = new LActiveScroller(&layout);
  LPane::SetDefaultView(scroller);
  auto* view = new LView(&layout);
  LPane::SetDefaultView(nullptr);
  // Only now do all the panes exist, so the scroller can find the view whose id it read.
  window->FinishCreate();
  EXPECT_TRUE(layout.AtEnd());

  Str255 title;
  window->GetDescriptor(title);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Doc");
  EXPECT_EQ(window->GetSuperCommander(), app);
  EXPECT_EQ(window->FindPaneByID(FourCC("EQVW")), view);
  Rect frame;
  view->CalcPortFrameRect(frame);
  // Rect runs top, left, bottom, right. The scroller lies at h 5, v 6 and the view at its corner,
  // so 80 high and 100 wide gives 86 and 105.
  EXPECT_EQ(frame, (Rect{6, 5, 86, 105}));
  SBooleanRect b;
  scroller->GetFrameBinding(b);
  EXPECT_TRUE(b.right && !b.bottom);
  EXPECT_EQ(scroller->GetScrollingView(), view) << "installed when the layout was finished";
  // The image is 400 high and the frame 80, which leaves 320 to scroll in steps of one pixel.
  EXPECT_EQ(scroller->GetVerticalBar().maximum, 320);
}

TEST_F(Layouts, ASavedPlaceIsRestored) {
  auto* window = new LWindow(WindowAt(40, 60, 300, 200), app);
  auto* view = new LView(PaneAt(FourCC("view"), window, 10, 20, 100, 80), ImageOf(500, 400));
  auto* pane = new LPane(PaneAt(FourCC("pane"), view, 30, 40, 10, 10));
  view->ScrollImageTo(7, 9, false);
  LHandleStream place;
  window->SavePlace(&place);

  // Bounds, size, places and scroll position are all changed, so none of the checks below can pass
  // unless RestorePlace puts the value back.
  window->DoSetBounds(Rect{0, 0, 100, 100});
  view->ResizeFrameTo(50, 50, false);
  view->PlaceInSuperImageAt(0, 0, false);
  view->ScrollImageTo(0, 0, false);
  pane->PlaceInSuperImageAt(1, 1, false);
  place.SetMarker(0);
  window->RestorePlace(&place);

  Rect bounds, frame;
  window->GetGlobalBounds(bounds);
  EXPECT_EQ(bounds, (Rect{60, 40, 260, 340}));
  view->CalcPortFrameRect(frame);
  EXPECT_EQ(frame, (Rect{20, 10, 100, 110}));
  SPoint32 at;
  view->GetScrollPosition(at);
  EXPECT_EQ(at, (SPoint32{7, 9}));
  pane->CalcLocalFrameRect(frame);
  EXPECT_EQ(frame, (Rect{40, 30, 50, 40}));
  // Restoring must read exactly what saving wrote, or anything stored after it in the same stream
  // would be misread.
  EXPECT_TRUE(place.AtEnd());
}

}  // namespace
}  // namespace fwtest
