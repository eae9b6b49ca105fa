/*
 * Gives drawer tests an editor and a port drawer with no window, and an off-screen sheet to draw
 * into and read back. A test lays out an equation with Show or Open, makes a sheet with NewSheet,
 * draws with DrawEquationAt, then checks pixels, ink or a golden picture. The sheet is shared
 * state: drawing, labels and pixel reads all go to the latest one. A recorder attached to a port
 * keeps a copy of each operation drawn there.
 */
#include "DrawerTestSupport.h"

#include "ViewTestSupport.h"

#include <filesystem>

#include "platform/fonts/Fonts.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"

namespace viewtest {

// The port is given this object's address, so the recorder must stay where it is until the
// destructor unregisters it.
OpRecorder::OpRecorder(CGrafPtr port) : m_port(port) { QDAddPortObserver(port, this); }
OpRecorder::~OpRecorder() { QDRemovePortObserver(m_port, this); }

void OpRecorder::OnDraw(CGrafPtr port, const QDDrawOp& op) {
  DrawnOp d{op.kind, op.from, op.to, op.rect, {}, GetPortTextFont(port), op.commentKind, {}};
  // The text is taken by its count, not up to a terminating zero.
  if (op.text != nullptr && op.count > 0) d.text.assign(op.text, size_t(op.count));
  if (op.commentData != nullptr && op.commentSize > 0) {
    const auto* bytes = static_cast<const UInt8*>(op.commentData);
    d.commentData.assign(bytes, bytes + op.commentSize);
  }
  ops.push_back(std::move(d));
}

std::vector<DrawnOp> OpRecorder::Of(QDDrawOp::Kind kind) const {
  std::vector<DrawnOp> out;
  for (const DrawnOp& op : ops)
    if (op.kind == kind) out.push_back(op);
  return out;
}

void DrawerTest::SetUp() {
  laytest::LayoutTest::SetUp();
  QDResetState();
  doc = std::make_unique<CEqEdit>();
  draw = std::make_unique<CEqPortDraw>(doc.get());
  Doc().eq_set_view_rate(100);
  // The symbol table is the process's: the designs the drawers select for
  // this document are in it before anything is laid out.
  CEqnSymbolTables::eq_select_sum_symbol(Doc().m_sum_index);
  CEqnSymbolTables::eq_select_integral_symbols(Doc().m_int_index);
}

void DrawerTest::TearDown() {
  // The drawer was built on a raw pointer to the editor, so it is released before the editor.
  if (sheet != nullptr) DisposeGWorld(sheet);
  sheet = nullptr;
  draw.reset();
  doc.reset();
  QDResetState();
  laytest::LayoutTest::TearDown();
}

CEq* DrawerTest::Show(std::initializer_list<CEq*> children) {
  CEq* root = eqtest::Box(children);
  Doc().SetContent(root, 1);
  return root;
}

bool DrawerTest::Open(const std::string& file, const std::filesystem::path& folder) {
  try {
    // A fixture that does not load returns false without failing the test, whereas an exception is
    // also recorded as a failure.
    if (!eqtest::LoadEquation(Doc(), eqtest::ReadEquationFixture({file, ""}, folder), false)) return false;
    Doc().eq_set_all_flag(Doc().m_root, kEqStateRecalc, 1);
    Doc().eq_calc_all(Doc().m_root);
    Doc().eq_register_all_nudge(Doc().m_root);
  } catch (const std::exception& e) {
    ADD_FAILURE() << file << ": " << e.what();
    return false;
  }
  return true;
}

void DrawerTest::NewSheet(SInt16 width, SInt16 height) {
  if (sheet != nullptr) DisposeGWorld(sheet);
  // A Rect lists top, left, bottom, right, so height comes before width.
  const Rect r{0, 0, height, width};
  ASSERT_EQ(NewGWorld(&sheet, 0, &r, nullptr, nullptr, 0), noErr);
  SetGWorld(sheet, nullptr);
  PenNormal();
  ForeColor(blackColor);
  BackColor(whiteColor);
}

SInt32 DrawerTest::EquationWidth() const {
  const HRect& b = doc->m_root->m_bounds;
  return b.right - b.left;
}
SInt32 DrawerTest::EquationHeight() const {
  const HRect& b = doc->m_root->m_bounds;
  return b.bottom - b.top;
}

void DrawerTest::DrawEquationAt(SInt32 h, SInt32 v) {
  SetGWorld(sheet, nullptr);
  Rect bounds;
  GetPortBounds(sheet, &bounds);
  const HRect clip{0, 0, bounds.right, bounds.bottom};
  const HRect& root = Doc().m_root->m_bounds;
  // Clearing the drawn flag lets the same equation be drawn again, on this sheet or a new one.
  Doc().eq_set_all_flag(Doc().m_root, EQFLAG_DRAWN, 0);
  // The offset cancels the root's own origin: with root.left 5 and h 20 it is 15, which puts the
  // left edge at 20.
  draw->__eq_draw_all(Doc().m_root, HRect{h - root.left, v - root.top, 0, 0}, clip);
}

UInt32 DrawerTest::Pixel(SInt32 h, SInt32 v) const { return QDGetPixel(sheet, SInt16(h), SInt16(v)) & 0xFFFFFF; }

bool DrawerTest::InkIn(const HRect& r) const {
  // Right and bottom are exclusive, so an empty rectangle holds no ink.
  for (SInt32 v = r.top; v < r.bottom; ++v)
    for (SInt32 h = r.left; h < r.right; ++h)
      if (Pixel(h, v) != 0xFFFFFF) return true;
  return false;
}

void DrawerTest::SaveSheet(const std::string& name) const {
  const std::string path = dztest::TestOutputPath("sheets/" + name + ".png");
  EXPECT_TRUE(dztest::WritePortPng(sheet, path));
}

void DrawerTest::ExpectGolden(const std::string& name) const {
  std::string why;
  const std::string golden = std::string(DZ_FIXTURES_DIR) + "/view/" + name + ".png";
  // The picture named in the message is there only if SaveSheet was called with the same name.
  EXPECT_TRUE(dztest::PortMatchesPng(sheet, golden, why)) << name << ": " << why << " (the drawing is in sheets/"
                                                          << name << ".png of the build folder)";
}

void DrawerTest::Label(SInt32 h, SInt32 v, const std::string& text) {
  Str255 p;
  // A Str255 keeps its length in byte 0, so a text of 300 characters is cut to 255.
  p[0] = UInt8(std::min<size_t>(text.size(), 255));
  std::copy(text.begin(), text.begin() + p[0], p + 1);
  const unsigned char geneva[] = "\x06Geneva";
  TextFont(FMGetFontFamilyFromName(geneva));
  TextFace(0);
  TextSize(10);
  ForeColor(blackColor);
  MoveTo(SInt16(h), SInt16(v));
  DrawString(p);
}

}  // namespace viewtest
