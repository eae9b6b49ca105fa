/*
 * Builds the headless window, view and probe drawer that the view tests share, and turns what was
 * drawn into pixels that can be compared. SetUp opens the window and hands the view a probe; a
 * test then fills the document with Show or Open, both of which finish by forgetting earlier
 * drawing, and calls Draw to run a pass and read the view back. The probe paints each leaf as a
 * solid block whose colour comes from the node's own fields, so a misplaced or stale node shows up
 * as differing pixels.
 */
#include "ViewTestSupport.h"

#include "platform/events/Events.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/windows/MacWindows.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"
#include "view/ViewGeometry.h"

namespace viewtest {

UInt32 AddColour(CEqn& doc, const RGBColor& rgb, float weight) {
  COLOR_UNIT u{};
  u.rgb = rgb;
  u.model = kColorModelRGB;
  u.kind = kColorKindProcess;
  u.weight = weight;
  u.overprint = kOverprintAuto;
  doc.m_colors->append(u);
  return UInt32(doc.m_colors->getUIDFromIndex(UInt32(doc.m_colors->getUsedCount() - 1)));
}

RGBColor ProbeColour(const CEq& node) {
  // A spread of well-separated hues from the node's kind and value.
  const UInt32 key = UInt32(node.m_type) * 131 + UInt32(node.m_subtype) * 31 + UInt32(node.m_value) * 7;
  // Each channel lands in 0x2000 to 0xDFFF, so no node is painted pure black or white. A key of 1
  // gives (0x5B1D, 0x3F27, 0x4C83); nodes with equal type, subtype and value share a colour.
  const UInt16 r = UInt16(0x2000 + (key * 0x3B1D) % 0xC000);
  const UInt16 g = UInt16(0x2000 + (key * 0x1F27) % 0xC000);
  const UInt16 b = UInt16(0x2000 + (key * 0x2C83) % 0xC000);
  return RGBColor{r, g, b};
}

void ProbeDrawer::Paint(const char* name, CEq* node) {
  // Recorded before the hook runs, so a call whose hook throws is still listed.
  calls.emplace_back(name);
  if (before_paint) before_paint(node);
  // Leaves only: what has children is drawn through them.
  if (node->m_child != nullptr) return;
  CDrawingEnv env(this);
  const RGBColor colour = ProbeColour(*node);
  RGBForeColor(&colour);
  PenSize(1, 1);
  TextMode(srcCopy);
  const HRect& b = node->m_bounds;
  HRect ink = eqview::offset_by(node->m_frame, b.left, b.top);
  // The block stops one unit short at the right and bottom but stays at least one unit wide and
  // high: 10 to 20 becomes 10 to 19, and an empty 10 to 10 becomes 10 to 11.
  ink.right = std::max(ink.right - 1, ink.left + 1);
  ink.bottom = std::max(ink.bottom - 1, ink.top + 1);
  const Rect r = eqview::qd_rect(ink);
  PaintRect(&r);
  env.finish();
}

LWindow* OpenViewWindow(SInt16 width, SInt16 height, SPaneInfo& pane, SViewInfo& image) {
  QDResetState();
  ResetEventState();
  UDesktop::Resume();
  LPane::SetDefaultView(nullptr);
  SWindowInfo info;
  info.windowClass = kDocumentWindowClass;
  // Rect takes top, left, bottom, right. A 320 by 120 view gives {40, 40, 180, 380}, which leaves
  // a margin of 10 on every side of the pane.
  info.bounds = Rect{40, 40, SInt16(40 + height + 20), SInt16(40 + width + 20)};
  auto* window = new LWindow(info);
  pane.paneID = CEqView::class_ID;
  pane.superView = window;
  pane.left = 10;
  pane.top = 10;
  pane.width = width;
  pane.height = height;
  image.imageSize = SDimension32{width, height};
  return window;
}

void CloseViewWindow(LWindow*& window) {
  delete window;
  window = nullptr;
  QDResetWindows();
  ResetEventState();
  QDResetState();
}

void ViewTest::SetUp() {
  laytest::LayoutTest::SetUp();
  SPaneInfo pane;
  SViewInfo image;
  window = OpenViewWindow(kWidth, kHeight, pane, image);
  view = new CEqView(pane, image);
  auto probe = std::make_unique<ProbeDrawer>();
  // Taken before the move, which leaves probe empty; the view owns the drawer from then on.
  draw = probe.get();
  view->SetDrawer(std::move(probe));
  window->Show();
  Doc().eq_set_view_rate(100);
}

void ViewTest::TearDown() {
  CloseViewWindow(window);
  // Only cleared, not deleted: both objects went with the window.
  view = nullptr;
  draw = nullptr;
  laytest::LayoutTest::TearDown();
}

void ViewTest::Show(std::initializer_list<CEq*> children) {
  for (CEq* c : children) eqtest::Append(Doc().m_root, c);
  Doc().eq_initial_array(Doc().m_root);
  Doc().eq_calc_all(Doc().m_root);
  Doc().eq_register_all_nudge(Doc().m_root);
  ForgetDrawing();
}

bool ViewTest::Open(const std::string& file) {
  try {
    // Only loading is guarded; an exception from the layout calls below reaches the test.
    if (!eqtest::LoadEquation(Doc(), eqtest::ReadEquationFixture({file, ""}), true)) return false;
  } catch (const std::exception&) {
    return false;  // a template whose layout is not built yet
  }
  Doc().eq_set_view_rate(100);
  Doc().eq_set_all_flag(Doc().m_root, kEqStateRecalc, 1);
  Doc().eq_calc_all(Doc().m_root);
  Doc().eq_register_all_nudge(Doc().m_root);
  ForgetDrawing();
  return true;
}

void ViewTest::ForgetDrawing() {
  Doc().m_offscreen_valid = 0;
  Doc().eq_set_all_flag(Doc().m_root, EQFLAG_DRAWN, 0);
}

std::vector<UInt32> ViewTest::Draw() {
  draw->eq_draw_equation(1);
  return Pixels();
}

UInt32 ViewTest::PixelAt(SInt16 h, SInt16 v) const {
  Rect frame;
  view->CalcPortFrameRect(frame);
  Rect bounds;
  GetPortBounds(window->GetMacPort(), &bounds);
  // Coordinates are relative to the view's frame, and the mask keeps the low 24 bits.
  return QDGetPixel(window->GetMacPort(), SInt16(bounds.left + frame.left + h), SInt16(bounds.top + frame.top + v)) &
         0xFFFFFF;
}

std::vector<UInt32> ViewTest::Pixels() const {
  std::vector<UInt32> out;
  out.reserve(size_t(kWidth) * kHeight);
  // Row by row, so pixel (5, 2) is at index 2 * 320 + 5 = 645; Difference relies on this order to
  // recover the position.
  for (SInt16 v = 0; v < kHeight; ++v)
    for (SInt16 h = 0; h < kWidth; ++h) out.push_back(PixelAt(h, v));
  return out;
}

void ViewTest::SavePicture(const std::string& name) const {
  EXPECT_TRUE(dztest::WritePortPng(window->GetMacPort(), dztest::TestOutputPath(name + ".png")));
}

std::string ViewTest::Difference(const std::vector<UInt32>& a, const std::vector<UInt32>& b) {
  // Starting values lie outside the picture so that the first differing pixel replaces all four.
  // The corners reported are inclusive, and b must be at least as long as a.
  int left = kWidth, top = 1 << 20, right = -1, bottom = -1, count = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    const int h = int(i % size_t(kWidth)), v = int(i / size_t(kWidth));
    left = std::min(left, h);
    right = std::max(right, h);
    top = std::min(top, v);
    bottom = std::max(bottom, v);
    ++count;
  }
  return std::to_string(count) + " pixels differ in (" + std::to_string(left) + ", " + std::to_string(top) + ")-(" +
         std::to_string(right) + ", " + std::to_string(bottom) + ")";
}

void ViewTest::MarkChanged(CEqn& doc, CEq* node) {
  // Unlike ForgetDrawing, this leaves m_offscreen_valid alone and clears the mark on the node and
  // its chain of parents, not from the root down.
  for (CEq* n = node; n != nullptr; n = n->m_parent) n->m_flags &= ~UInt32(EQFLAG_DRAWN);
  doc.eq_set_all_flag(node, EQFLAG_DRAWN, 0);
  doc.eq_set_all_flag(doc.m_root, kEqStateRecalc, 1);
  doc.eq_calc_all(doc.m_root);
}

// Draw once before calling this: after Show or Open nothing is marked drawn, so the first pass
// would not be incremental.
void ViewTest::ExpectIncrementalAsFullRedraw(CEq* changed, const std::string& picture) {
  MarkChanged(Doc(), changed);
  const auto incremental = Draw();
  // Saved before the full pass paints over the same window.
  SavePicture(picture);
  ForgetDrawing();
  const auto full = Draw();
  EXPECT_TRUE(incremental == full) << picture << ": " << Difference(incremental, full);
}

}  // namespace viewtest
