// Pictures of the view's equation and of a selection: the PICT bytes, the
// three comments, the equation read back from its comment, bitmap pictures
// against the view's own drawing, and what a picture leaves behind.
#include <algorithm>
#include <cstring>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "editor/core/EqEditorServices.h"
#include "editor/palette/EqMacroItems.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfState.h"
#include "model/kvf/KvfWriter.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/support/PortPicture.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/EditorSelection.h"
#include "tests/support/TestOutput.h"
#include "view/EqPicture.h"

namespace viewtest {
namespace {

using Bytes = std::vector<UInt8>;
using eqtest::Char;

// The payload is a copy, so a logged comment stays readable after the world it was played in has
// been disposed.
struct Comment {
  SInt16 kind;
  Bytes data;
};

// What a picture does when played: its comments and drawing calls in order.
class PlayLog : public QDPortObserver {
 public:
  void OnDraw(CGrafPtr, const QDDrawOp& op) override {
    // Comments are sorted out first and the erase verb is tested before the kind, so an erase logs
    // 'e' whatever shape it clears. A comment with a null data pointer is still recorded, with an
    // empty payload.
    if (op.kind == QDDrawOp::kComment) {
      const auto* p = static_cast<const UInt8*>(op.commentData);
      comments.push_back({op.commentKind, p != nullptr ? Bytes(p, p + op.commentSize) : Bytes()});
      order.push_back('c');
    } else {
      order.push_back(op.verb == QDDrawOp::kErase ? 'e' : op.kind == QDDrawOp::kBits ? 'b' : 'd');
    }
  }
  std::vector<Comment> comments;
  std::string order;  // c comment, e erase, b pixels, d other drawing
};

Rect FrameOf(PicHandle picture) {
  Rect r;
  QDGetPictureBounds(picture, &r);
  return r;
}

// Plays the picture into a world of its frame's size at (0, 0).
GWorldPtr Play(PicHandle picture, PlayLog* log = nullptr) {
  const Rect f = FrameOf(picture);
  // Rect lists top, left, bottom, right, so height comes before width. The target has the frame's
  // own size, which means DrawPicture only moves the picture to the origin and never scales it.
  const Rect r{0, 0, SInt16(f.bottom - f.top), SInt16(f.right - f.left)};
  GWorldPtr world = nullptr;
  EXPECT_EQ(NewGWorld(&world, 0, &r, nullptr, nullptr, 0), noErr);
  CGrafPtr saved;
  GetPort(&saved);
  SetGWorld(world, nullptr);
  // The observer is attached around DrawPicture alone, so the log holds the picture's operations
  // and nothing from setting up the world. It must come off again before returning, because the
  // log belongs to the caller and may die before the world does. The caller also disposes the
  // world.
  if (log != nullptr) QDAddPortObserver(world, log);
  DrawPicture(picture, &r);
  if (log != nullptr) QDRemovePortObserver(world, log);
  SetPort(saved);
  return world;
}

// Gets the comments by really playing the picture into a throwaway world. The picture itself is
// left to the caller, who still has to kill it.
std::vector<Comment> CommentsOf(PicHandle picture) {
  PlayLog log;
  DisposeGWorld(Play(picture, &log));
  return log.comments;
}

// Reads a signed big-endian word: bytes 0x01, 0x2C give 300, and 0xFF, 0xFE give -2. The index is
// not checked, so at + 1 must lie inside the data.
SInt16 Word(const Bytes& b, size_t at) { return SInt16(b[at] << 8 | b[at + 1]); }

std::string Kvf(CEqn& doc) {
  HString out;
  eq_save_all(doc, out);
  return std::string(out.view());
}

// A saved text without its "\DATE" line, which names the second it was
// written in: two saves a moment apart differ only there.
std::string WithoutDate(std::string kvf) {
  const size_t at = kvf.find("\\DATE(");
  // The count includes the carriage return: with the marker at 10 and the return at 30, 30 + 1 -
  // 10 = 21 characters go, positions 10 to 30.
  if (at != std::string::npos) kvf.erase(at, kvf.find('\r', at) + 1 - at);
  return kvf;
}

class PictureTest : public ViewTest {
 protected:
  // The options and the copy rate are globals shared with other tests, so they are saved before
  // being pinned. At 72 dpi, 100 % and no margins a picture pixel equals a view pixel, which lets
  // the tests compare frames directly with the root's bounds.
  void SetUp() override {
    ViewTest::SetUp();
    saved = *CEqPref::sImpExpOptions;
    savedCopyRate = CEqPref::sCopyRateStatus;
    Options().useBitmapPICT = 0;
    Options().imageResolution = 72;
    Options().pictBaselineShift = 0;
    Options().whiteBackground = 0;
    Options().useMinimumBoundingBox = 0;
    CEqPref::sCopyRateStatus = 100;
    NoMargins();
  }
  void TearDown() override {
    // The cast assigns just the ImportExportOption part of the object, the same part SetUp copied
    // into saved.
    static_cast<ImportExportOption&>(*CEqPref::sImpExpOptions) = saved;
    CEqPref::sCopyRateStatus = savedCopyRate;
    ViewTest::TearDown();
  }
  static ImportExportOption& Options() { return *CEqPref::sImpExpOptions; }
  // Works on the current document's spacing, so a test that opens a fixture calls it again
  // afterwards; the margins would otherwise widen the picture's frame beyond the root's bounds.
  void NoMargins() {
    for (Sp slot : {Sp::kBBoxMarginLeft, Sp::kBBoxMarginRight, Sp::kBBoxMarginTop, Sp::kBBoxMarginBottom})
      Doc().m_spacing[size_t(slot)] = HUnit(HUnit::kPoint, 0);
  }
  // "x+y" in the view's root box.
  void ShowSum() { Show({Char('x'), Char('+'), Char('y')}); }
  // Selects children from to through, zero-based and both included. The first anchor is the node
  // before the selection, null at the start of the box, while the last anchor is the last node
  // selected; positions are half open. For (2, 4) in a+b=c the anchors are '+' and 'c' and the
  // positions 2 and 5.
  void SelectChildren(int from, int through) {
    KvfSelection s;
    s.active = 1;
    s.first_box = s.last_box = Doc().m_root;
    s.first_anchor = from == 0 ? nullptr : eqtest::Child(Doc().m_root, from - 1);
    s.last_anchor = eqtest::Child(Doc().m_root, through);
    s.first_position = from;
    s.last_position = through + 1;
    s.current = s.last_anchor;
    eqtest::SetSelection(Doc(), s);
  }

  ImportExportOption saved;
  SInt16 savedCopyRate = 100;
};

// ---- The comments ----

// The content section of a KVF text.
std::string Content(const std::string& kvf) { return kvf.substr(std::min(kvf.find("\\CONTENT"), kvf.size())); }

TEST_F(PictureTest, AWholeEquationCarriesItsThreeCommentsByteForByte) {
  ASSERT_TRUE(Open("template-15-subscript-superscript.kvf"));
  NoMargins();
  const HRect root = Doc().m_root->m_bounds;
  const SInt32 baseline = Doc().m_root->m_baseline;
  const std::string kvf = Kvf(Doc());
  PicHandle picture = draw->eq_make_picture();
  ASSERT_NE(picture, nullptr);
  const auto* p = reinterpret_cast<const UInt8*>(*picture);
  // A version 2 picture with its extended header at 72 dots per inch.
  EXPECT_EQ(Bytes(p + 10, p + 16), (Bytes{0x00, 0x11, 0x02, 0xFF, 0x0C, 0x00}));
  // The two resolutions are 16.16 fixed-point numbers, so 72 is stored as the bytes 0, 72, 0, 0.
  EXPECT_EQ(Bytes(p + 20, p + 28), (Bytes{0, 72, 0, 0, 0, 72, 0, 0}));
  const Rect frame = FrameOf(picture);
  EXPECT_EQ(frame.right - frame.left, root.right - root.left);
  EXPECT_EQ(frame.bottom - frame.top, root.bottom - root.top);

  const auto comments = CommentsOf(picture);
  ASSERT_EQ(comments.size(), 3u);
  // m_baseline counts down from the root's top but the comments count up from the bottom: a root
  // 30 high with its baseline at 20 gives 10.
  const SInt16 base = SInt16(root.bottom - root.top - baseline);
  EXPECT_EQ(comments[0].kind, 100);
  EXPECT_EQ(comments[0].data, (Bytes{0xB7, 'x', 'p', 'r', 0, 0, UInt8(base >> 8), UInt8(base), 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(comments[1].kind, 498);
  // The size is asserted before any word is read, since Word indexes without a check.
  ASSERT_EQ(comments[1].data.size(), 24u);
  EXPECT_EQ(Bytes(comments[1].data.begin(), comments[1].data.begin() + 4), (Bytes{'B', 'W', 'K', 'V'}));
  EXPECT_EQ(Word(comments[1].data, 4), base);
  EXPECT_EQ(Word(comments[1].data, 10), root.right - root.left);
  EXPECT_EQ(Word(comments[1].data, 12), root.bottom - root.top);
  EXPECT_EQ(comments[2].kind, 100);
  EXPECT_EQ(WithoutDate(dztest::EquationTextOf(comments[2].data)), WithoutDate(kvf));

  // Read back through the KVF reader, the equation is the one pictured.
  CEqn copy;
  CEq* tree = eq_load(copy, dztest::EquationTextOf(comments[2].data).c_str(), EQSIZE_FULL);
  ASSERT_NE(tree, nullptr);
  copy.SetContent(tree, 0);
  EXPECT_EQ(Content(Kvf(copy)), Content(kvf));
  // Content returns an empty string when the marker is missing, so two texts without content would
  // compare equal above; this rules that out.
  EXPECT_GT(Content(kvf).size(), 20u);
  KillPicture(picture);
}

TEST_F(PictureTest, ResolutionAndShiftScaleTheComments) {
  ShowSum();
  Options().imageResolution = 144;
  // The shift is given in tenths of a point, so 25 stands for 2.5 points.
  Options().pictBaselineShift = 25;
  PicHandle picture = draw->eq_make_picture();
  ASSERT_NE(picture, nullptr);
  const auto* p = reinterpret_cast<const UInt8*>(*picture);
  EXPECT_EQ(Bytes(p + 20, p + 28), (Bytes{0, 144, 0, 0, 0, 144, 0, 0}));
  // Drawn at 200 %: the comments divide the pixels by 2 and add 2.5 points.
  const CEq& root = *Doc().m_root;
  EXPECT_EQ(Doc().m_view_rate, 100);  // put back afterwards
  const Rect frame = FrameOf(picture);
  const auto comments = CommentsOf(picture);
  ASSERT_EQ(comments.size(), 3u);
  const SInt32 width = frame.right - frame.left, height = frame.bottom - frame.top;
  // The slack of 4 pixels is there because a layout made at 200 % need not be exactly twice as
  // wide as the one at 100 %.
  EXPECT_GT(width, 2 * (root.m_bounds.right - root.m_bounds.left) - 4);
  EXPECT_EQ(Word(comments[1].data, 10), std::lround(width / 2.0f));
  EXPECT_EQ(Word(comments[1].data, 12), std::lround(height / 2.0f));
  const SInt16 base = Word(comments[0].data, 6);
  EXPECT_EQ(Word(comments[1].data, 4), base);
  // base = 2.5 + (bottom - baseline) / 2, rounded half away from zero.
  Doc().eq_set_view_rate(200);
  // The baseline is read only after the view has been set to 200 %, the rate the picture was drawn
  // at, so that it is in the same pixels as height. With a height of 40 and a baseline of 27 this
  // is 2.5 + 13 / 2 = 9.
  const double expected = 2.5 + double(float(height - Doc().m_root->m_baseline) / 2.0f);
  EXPECT_EQ(base, SInt16(std::round(expected)));
  KillPicture(picture);
}

TEST_F(PictureTest, AResolutionFactorBelowOneDividesByItselfNotByZero) {
  ShowSum();
  Options().useBitmapPICT = 1;
  Options().imageResolution = 36;
  CEqPref::sCopyRateStatus = 400;  // K = 36 x 300 / 72 / 400 = 0.375, w = 4
  // The view rate is K x w x 100 = 0.375 x 4 x 100 = 150, and the dpi is 72 x 1.5 = 108.
  const eqview::PictureScale scale = eqview::picture_scale(36, 400, true, false);
  EXPECT_FLOAT_EQ(scale.resolution, 0.375f);
  EXPECT_EQ(scale.view_rate, 150);
  EXPECT_EQ(scale.dpi, 108);  // 1.5 pixels a point
  PicHandle picture = draw->eq_make_picture();
  ASSERT_NE(picture, nullptr);
  const Rect frame = FrameOf(picture);
  const auto comments = CommentsOf(picture);
  ASSERT_EQ(comments.size(), 3u);
  // Dividing by a factor below one enlarges the number: a frame 30 pixels wide is reported as 80.
  // A factor cut to a whole number would be 0 here.
  EXPECT_EQ(Word(comments[1].data, 10), std::lround((frame.right - frame.left) / 0.375f));
  EXPECT_EQ(Word(comments[1].data, 12), std::lround((frame.bottom - frame.top) / 0.375f));
  KillPicture(picture);
}

TEST_F(PictureTest, TheScaleFollowsCopyRateResolutionAndTheMouse) {
  struct Case {
    UInt16 dpi, copyRate;
    bool bitmap, mouseDown;
    SInt16 viewRate;
  };
  // The mouse state is passed in as an argument, so the drag row needs no button to be held down.
  const Case cases[] = {
      {144, 300, false, false, 600},  // 2 x 3
      {72, 1600, false, false, 800},  // the rate factor stops at 8
      {72, 400, false, true, 100},    // a drag is drawn at factor 1
      {50, 100, false, false, 100},   // below 72 dpi: factor 1
      {144, 600, true, false, 600},   // bitmap above 300 %: 144 x 300 / 72 / 600 = 1, x 6
      {0, 800, true, false, 4},       // no resolution at all still draws
  };
  for (const Case& c : cases)
    EXPECT_EQ(eqview::picture_scale(c.dpi, c.copyRate, c.bitmap, c.mouseDown).view_rate, c.viewRate)
        << c.dpi << " dpi, " << c.copyRate << " %";
}

// ---- A selection ----

TEST_F(PictureTest, APictureOfASelectionCarriesTheSelectionOnly) {
  Show({Char('a'), Char('+'), Char('b'), Char('='), Char('c')});
  SelectChildren(2, 4);
  HString selection;
  // Shows that the document accepts the selection before a picture is asked for; the exported text
  // itself is not compared.
  ASSERT_TRUE(Doc().ed_block_to_export(selection));
  CEq* const ownRoot = Doc().m_root;
  PicHandle picture = draw->eq_can_make_part_picture(&Doc(), 57);
  ASSERT_NE(picture, nullptr);
  // Compares the node's address: the view must hold the very same root after the selection has
  // been pictured, not an equal copy.
  EXPECT_EQ(Doc().m_root, ownRoot);
  const auto comments = CommentsOf(picture);
  ASSERT_EQ(comments.size(), 3u);
  const std::string text = dztest::EquationTextOf(comments[2].data);
  CEqn copy;
  CEq* tree = eq_load(copy, text.c_str(), EQSIZE_FULL);
  ASSERT_NE(tree, nullptr);
  copy.SetContent(tree, 0);
  // The selection b=c comes back as three siblings, with 'b' first and 'c' last, and nothing of
  // the leading "a+".
  EXPECT_EQ(eqtest::CountNodes(tree->m_child), 3);
  EXPECT_EQ(eqtest::Child(tree, 0)->m_value, 'b');
  EXPECT_EQ(eqtest::Child(tree, 2)->m_value, 'c');
  // Narrower than the whole equation.
  const Rect frame = FrameOf(picture);
  EXPECT_LT(frame.right - frame.left, Doc().m_root->m_bounds.right - Doc().m_root->m_bounds.left);
  KillPicture(picture);
}

TEST_F(PictureTest, AnEmptySelectionMakesNoPictureAndNoAlert) {
  ShowSum();
  // From 2 through 1 makes child 1, the '+', both anchors and 2 both positions, which is an
  // insertion point with nothing in it.
  SelectChildren(2, 1);  // both anchors on the same node
  Doc().m_Selection.end.node = Doc().m_Selection.start.node;
  EXPECT_EQ(draw->eq_can_make_part_picture(&Doc(), 57), nullptr);
}

TEST_F(PictureTest, AnExceptionWhileDrawingGivesTheViewItsRootBack) {
  Show({Char('a'), Char('+'), Char('b')});
  SelectChildren(0, 1);
  CEq* const ownRoot = Doc().m_root;
  const auto switches = Doc().m_show_bounds;
  Doc().m_show_bounds = 1;
  // The hook throws from inside the drawing, so the null result below also proves that the
  // exception is caught before it reaches the caller.
  draw->before_paint = [](CEq*) { throw std::runtime_error("drawer failed"); };
  EXPECT_EQ(draw->eq_make_picture(&Doc()), nullptr);
  EXPECT_EQ(Doc().m_root, ownRoot);
  EXPECT_EQ(Doc().m_show_bounds, 1);
  EXPECT_EQ(Doc().m_view_rate, 100);
  Doc().m_show_bounds = switches;
  // The hook has to go before Draw, or the check of the view's own drawing would throw as well.
  draw->before_paint = nullptr;
  // The view draws its own tree afterwards (the selection's editor is gone).
  draw->calls.clear();
  ForgetDrawing();
  Draw();
  // The list was cleared just before, so the three entries are this drawing's own: a, + and b.
  EXPECT_EQ(draw->calls.size(), 3u);
}

// ---- Bitmaps ----

TEST_F(PictureTest, ABitmapPictureHoldsTheViewsDrawingAndImageMagickReadsIt) {
  ShowSum();
  Options().useBitmapPICT = 1;
  const auto window = Draw();
  SavePicture("picture_view_sum");
  PicHandle picture = draw->eq_make_picture();
  ASSERT_NE(picture, nullptr);
  PlayLog log;
  GWorldPtr played = Play(picture, &log);
  EXPECT_EQ(log.order, "cccb");  // the comments before the bitmap
  const Rect frame = FrameOf(picture);
  const SInt16 w = frame.right - frame.left, h = frame.bottom - frame.top;
  // The window's pixels are stored in rows of kWidth, so pixel (x, v) is at v x kWidth + x. The
  // comparison relies on the equation starting at the top left corner in both images.
  for (SInt16 v = 0; v < h; ++v)
    for (SInt16 x = 0; x < w; ++x) ASSERT_EQ(QDGetPixel(played, x, v), window[size_t(v) * kWidth + x]) << x << "," << v;
  EXPECT_TRUE(dztest::WritePortPng(played, dztest::TestOutputPath("picture_bitmap_sum.png")));
  DisposeGWorld(played);

  const dztest::OutsideImage image =
      dztest::ReadPictWithImageMagick(*picture, size_t(GetHandleSize(reinterpret_cast<Handle>(picture))));
  ASSERT_EQ(image.status, 0) << image.err;
  // A zero status can still come with warnings, so the error text has to be empty too.
  EXPECT_EQ(image.err, "");
  ASSERT_EQ(image.width, w);
  ASSERT_EQ(image.height, h);
  for (SInt16 v = 0; v < h; ++v)
    for (SInt16 x = 0; x < w; ++x) ASSERT_EQ(image.at(x, v), window[size_t(v) * kWidth + x]) << x << "," << v;
  KillPicture(picture);
}

TEST_F(PictureTest, AWhiteBackgroundIsErasedBeforeTheEquationIsDrawn) {
  ShowSum();
  Options().whiteBackground = 1;
  for (UInt8 bitmap : {0, 1}) {
    Options().useBitmapPICT = bitmap;
    PicHandle picture = draw->eq_make_picture();
    ASSERT_NE(picture, nullptr);
    PlayLog log;
    GWorldPtr played = Play(picture, &log);
    // The order depends on the form: a bitmap picture carries its comments before the two erases,
    // a drawn one erases twice and then writes them.
    EXPECT_EQ(log.order.substr(0, 5), bitmap ? "cccee" : "eeccc");
    EXPECT_EQ(log.order.find('e', 5), std::string::npos) << log.order;  // nothing erased after
    const Rect frame = FrameOf(picture);
    long ink = 0;
    for (SInt16 v = 0; v < frame.bottom - frame.top; ++v)
      for (SInt16 x = 0; x < frame.right - frame.left; ++x) ink += QDGetPixel(played, x, v) != 0xFFFFFF;
    // The order alone would not show an equation wiped out by the background, so enough non-white
    // pixels must be left after playing.
    EXPECT_GT(ink, 50) << "bitmap " << int(bitmap);
    DisposeGWorld(played);
    KillPicture(picture);
  }
}

TEST_F(PictureTest, InkLeftOfTheOriginIsInThePicture) {
  ShowSum();
  // x nudged 10 points to the left, past the root's left edge.
  CEq* x = eqtest::Child(Doc().m_root, 0);
  // Nudges are in 1/32 of a point, so 10 points to the left are -320. At 72 dpi and 100 % that is
  // 10 pixels, the amount the frame grows by below.
  x->m_nudge.h = -10 * 32;
  // The nudge was written straight into the node, so it has to be registered before the picture's
  // frame can take it into account.
  Doc().eq_register_all_nudge(Doc().m_root);
  Options().useBitmapPICT = 1;
  const SInt32 rootWidth = Doc().m_root->m_bounds.right - Doc().m_root->m_bounds.left;
  PicHandle picture = draw->eq_make_picture();
  ASSERT_NE(picture, nullptr);
  const Rect frame = FrameOf(picture);
  EXPECT_EQ(frame.right - frame.left, rootWidth + 10);
  GWorldPtr played = Play(picture);
  // The nudged x's ink starts at the picture's left edge.
  long inkInFirstColumns = 0;
  // Only columns 0 to 2 are counted. A frame that was merely wider on the right would leave them
  // white.
  for (SInt16 v = 0; v < frame.bottom - frame.top; ++v)
    for (SInt16 h = 0; h < 3; ++h) inkInFirstColumns += QDGetPixel(played, h, v) != 0xFFFFFF;
  EXPECT_GT(inkInFirstColumns, 0);
  EXPECT_TRUE(dztest::WritePortPng(played, dztest::TestOutputPath("picture_nudged_left.png")));
  DisposeGWorld(played);
  KillPicture(picture);
}

TEST_F(PictureTest, APictureLeavesTheViewAsItFoundIt) {
  ShowSum();
  Doc().m_show_bounds = 1;
  Doc().m_show_control = 1;
  Doc().eq_set_view_rate(150);
  ForgetDrawing();
  const auto before = Draw();
  // Differs from the view's 150 % on purpose, so a rate that was not put back would show in the
  // checks below.
  CEqPref::sCopyRateStatus = 400;
  PicHandle picture = draw->eq_make_picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(Doc().m_show_bounds, 1);
  EXPECT_EQ(Doc().m_show_control, 1);
  EXPECT_EQ(Doc().m_view_rate, 150);
  // The next drawing (incremental, after a picture at 400 %) shows the same.
  EXPECT_EQ(Draw(), before);
  KillPicture(picture);
}

// ---- Macro items ----

class MacroItems : public PictureTest {
 protected:
  // The macro list and the KVF environment outlive the test, so both are cleared here or the next
  // test would see this one's names and title.
  void TearDown() override {
    CEqEdit::m_EqMacroHotKey.RemoveAll();
    kvf_set_environment(nullptr);
    PictureTest::TearDown();
  }
  // Adds a macro of which only the name matters. The name is stored as a Pascal string: "Notes-2"
  // becomes the length byte 7 and then its 7 characters, so it may not exceed 255. A failed
  // ASSERT_TRUE leaves only this helper, not the calling test.
  static void Name(const char* name) {
    const HOTKEY none{};
    Str255 pascal{};
    pascal[0] = UInt8(std::strlen(name));
    std::memcpy(pascal + 1, name, pascal[0]);
    ASSERT_TRUE(CEqEdit::m_EqMacroHotKey.Append(&none, NewHandle(1), NewHandle(0), pascal));
  }
  // Needs at least one macro in the list, since the index is the count less one.
  static std::string LastName() {
    const MacroHotKey& m = CEqEdit::m_EqMacroHotKey;
    const unsigned char* t = m.m_names.Element(m.m_names.GetCount() - 1)->text;
    return std::string(reinterpret_cast<const char*>(t + 1), t[0]);
  }
};

// The baseline comment gives points above the frame's bottom, at any rate;
// without a text the picture holds that comment and the drawing only, and
// the display switches come back as they were.
TEST_F(MacroItems, APictureCarriesTheBaselineInPoints) {
  ShowSum();
  Doc().m_show_bounds = 1;
  for (const SInt16 rate : {100, 200, 400}) {
    SCOPED_TRACE(rate);
    Doc().eq_set_view_rate(rate);
    CEq* root = Doc().m_root;
    HRect bounds, frame;
    Doc().eq_get_frame_nudge(root, bounds, frame);
    PicHandle picture = ed_eqn_to_pict(Doc(), root, nullptr);
    ASSERT_NE(picture, nullptr);
    const auto comments = CommentsOf(picture);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].data.size(), 14u);
    // The root's top plus its baseline is the baseline's own position, and the frame's bottom may
    // lie lower than the root's. For a bottom of 30, a top of 0 and a baseline of 20 at 200 % the
    // result is 10 x 100 / 200 = 5 points; the division drops any fraction.
    EXPECT_EQ(Word(comments[0].data, 6), (frame.bottom - root->m_bounds.top - root->m_baseline) * 100 / rate);
    KillPicture(picture);
    EXPECT_EQ(Doc().m_show_bounds, 1);
  }
}

TEST_F(MacroItems, MacrosTakeTheFirstFreeNumberOfTheTitle) {
  // Static because the pointer stays installed until TearDown, after the test body has returned.
  static KvfEnvironment environment;
  environment.document_window = [](const CEqn&, Str255 title, Rect&) {
    // Six bytes are the length byte 5 and the five letters; the title is a Pascal string and needs
    // no terminator.
    std::memcpy(title, "\x05Notes", 6);
    return true;
  };
  kvf_set_environment(&environment);
  // Static so that the lambda below can name it without a capture.
  static CEqEdit* front = nullptr;
  front = &Doc();
  eq_editor_services().front_document = [] { return front; };
  ShowSum();
  EXPECT_FALSE(do_add_macro(Doc(), 400)) << "nothing selected";
  EXPECT_EQ(CEqEdit::m_EqMacroHotKey.GetCount(), 0u);
  Doc().ed_select_all();
  struct Case {
    std::vector<const char*> names;
    const char* made;
  };
  // The number is the lowest one not taken, not the highest plus one: with only "Notes-2" present
  // the result is still 1, and with 1 and 2 present it is 3. Case counts, so "notes-1" does not
  // occupy "Notes-1".
  for (const Case& c : {Case{{}, "Notes-1"}, Case{{"Notes-2"}, "Notes-1"}, Case{{"Notes-1", "Notes-2"}, "Notes-3"},
                        Case{{"notes-1"}, "Notes-1"}}) {
    // Each row starts from an empty list; the macro made by the row before would otherwise take a
    // number.
    CEqEdit::m_EqMacroHotKey.RemoveAll();
    for (const char* name : c.names) Name(name);
    ASSERT_TRUE(do_add_macro(Doc(), 400));
    EXPECT_EQ(LastName(), c.made);
  }
  // The text of the new macro inserts what was selected.
  const UInt32 last = CEqEdit::m_EqMacroHotKey.GetCount() - 1;
  EXPECT_NE(std::string(CEqEdit::m_EqMacroHotKey.GetText(last)).find("\\CONTENT"), std::string::npos);
  // The services are shared by the whole program and TearDown does not touch this one, so the hook
  // is removed here.
  eq_editor_services().front_document = nullptr;
}

}  // namespace
}  // namespace viewtest
