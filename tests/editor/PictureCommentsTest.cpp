// The comments of equation pictures, byte for byte, and the equation text
// read back from its comment.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/clipboard/EqPictureComments.h"
#include "platform/memory/MacMemory.h"
#include "platform/picture/Pictures.h"
#include "tests/support/OutsideReaders.h"

namespace {

using Bytes = std::vector<UInt8>;

// Builds picture comments with the eqpict functions and compares them with literal bytes, or
// unpacks them again with a separate reader. An empty result stands for a comment that must not be
// written. The last test goes through SetPenRatio and looks for the comment inside a recorded
// picture. The random bytes come from a fixed seed, so each run packs the same data and the length
// limits are tested repeatably.
std::string RandomBytes(size_t n) {
  std::mt19937 random(7);
  std::string s(n, '\0');
  for (char& c : s) c = char(random());
  return s;
}

TEST(PictureComments, BaselineAndSizeCommentsAreLaidOutByteForByte) {
  EXPECT_EQ(eqpict::baseline_comment(5), (Bytes{0xB7, 'x', 'p', 'r', 0, 0, 0, 5, 0, 0, 0, 0, 0, 0}));
  // Only two bytes carry the sign: -2 is FF FE, high byte first, and the two bytes before it stay
  // zero.
  EXPECT_EQ(eqpict::baseline_comment(-2), (Bytes{0xB7, 'x', 'p', 'r', 0, 0, 0xFF, 0xFE, 0, 0, 0, 0, 0, 0}));
  const Bytes size = eqpict::size_comment(0x0102, 18, 0x0304);
  ASSERT_EQ(size.size(), 24u);
  // The unequal bytes of 0x0102 and 0x0304 show the byte order; 18 ends at byte 11.
  EXPECT_EQ(Bytes(size.begin(), size.begin() + 14), (Bytes{'B', 'W', 'K', 'V', 1, 2, 0, 0, 0, 0, 0, 18, 3, 4}));
  EXPECT_EQ(size[22], 0);
  EXPECT_EQ(size[23], 0);
  // The fixed marks are the same in every picture.
  const Bytes other = eqpict::size_comment(7, 8, 9);
  EXPECT_EQ(Bytes(size.begin() + 14, size.begin() + 22), Bytes(other.begin() + 14, other.begin() + 22));
}

TEST(PictureComments, TheEquationTextTravelsPackedBetweenItsMarks) {
  const std::string kvf = "\\INFORMATION{\\VERSION(7, 3, 0)}\\CONTENT{\\B{\\C(x=y)}}";
  const Bytes comment = eqpict::equation_comment(kvf.data(), kvf.size());
  ASSERT_FALSE(comment.empty());
  EXPECT_EQ(dztest::EquationTextOf(comment), kvf);
  EXPECT_TRUE(eqpict::equation_comment(kvf.data(), 0).empty());
}

TEST(PictureComments, AnEquationTooLongForACommentIsLeftOutNotWrapped) {
  // Random bytes hardly compress: about 4/3 characters a byte once packed.
  const std::string fits = RandomBytes(24000), tooLong = RandomBytes(25000);
  // By that ratio 24000 bytes pack to about 32000 characters, under the limit of 32767, and 25000
  // to about 33300, over it.
  const Bytes comment = eqpict::equation_comment(fits.data(), fits.size());
  ASSERT_FALSE(comment.empty());
  EXPECT_LE(comment.size(), 32767u);
  EXPECT_EQ(dztest::EquationTextOf(comment), fits);
  EXPECT_TRUE(eqpict::equation_comment(tooLong.data(), tooLong.size()).empty());
}

TEST(PictureComments, TheLineWidthIsAPointWhoseVOverHIsTheWidth) {
  // The receiver reads v / h, and a point is stored v first.
  EXPECT_EQ(eqpict::line_width_comment(0.25), (Bytes{0, 25, 0, 100}));
  // 42.5 hundredths round up to 43, whereas 0.4 in the last case rounds to 0 and gives no comment.
  EXPECT_EQ(eqpict::line_width_comment(0.425), (Bytes{0, 43, 0, 100}));
  EXPECT_EQ(eqpict::line_width_comment(1), (Bytes{0, 100, 0, 100}));
  EXPECT_TRUE(eqpict::line_width_comment(0.004).empty());
}

TEST(PictureComments, SetPenRatioRecordsItsCommentInTheOpenPicture) {
  QDResetState();
  const Rect frame{0, 0, 10, 10};
  GWorldPtr world = nullptr;
  ASSERT_EQ(NewGWorld(&world, 0, &frame, nullptr, nullptr, 0), noErr);
  // OpenPicture records drawing in the current port, so the world must be set first.
  SetGWorld(world, nullptr);
  PicHandle picture = OpenPicture(&frame);
  SetPenRatio(0.42);
  // 0.1 hundredths round to 0, so this call must leave no trace in the picture.
  SetPenRatio(0.001);
  ClosePicture();
  const auto* p = reinterpret_cast<const UInt8*>(*picture);
  // Copies the bytes out of the handle, so the searches work on the test's own data.
  const Bytes bytes(p, p + GetHandleSize(reinterpret_cast<Handle>(picture)));
  // A long comment in a picture: opcode 0x00A1, kind 182, length 4, then v = 42 and h = 100, each
  // in two bytes.
  const Bytes comment{0x00, 0xA1, 0, 182, 0, 4, 0, 42, 0, 100};
  const auto at = std::search(bytes.begin(), bytes.end(), comment.begin(), comment.end());
  EXPECT_NE(at, bytes.end());
  // The ratio that rounds to nothing wrote nothing more.
  EXPECT_EQ(std::search(at + 1, bytes.end(), comment.begin(), comment.begin() + 4), bytes.end());
  KillPicture(picture);
  DisposeGWorld(world);
  QDResetState();
}

}  // namespace
