// Arrows at 100 %, where a head is a few pixels: every head of every arrow
// of the arrow fixtures keeps at least three dark pixels beside its stem,
// as the pictures (and so the raster files) draw them. A contact sheet of
// the arrows, four times enlarged, goes to the build folder for a person to
// look at.
#include "ExportTestSupport.h"
#include "export/raster/RasterExport.h"
#include "tests/support/TestOutput.h"
#include "view/EqPictureSetting.h"

using namespace extest;

namespace arrowheads {

// Where the heads of a kind stand in its rectangle.
enum End : UInt8 { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8, kTopHalfRight = 16, kBottomHalfLeft = 32 };

struct ArrowKind {
  SInt32 kind;
  UInt8 ends;
};

constexpr ArrowKind kArrowKinds[] = {
    {26, kTop},        {27, kBottom},      {28, kTop | kBottom}, {29, kLeft},    {30, kRight},
    {31, kLeft | kRight}, {45, kTopHalfRight | kBottomHalfLeft}, {46, kTopHalfRight | kBottomHalfLeft},
    {47, kTopHalfRight | kBottomHalfLeft}, {48, kTopHalfRight | kBottomHalfLeft},
    {49, kTopHalfRight | kBottomHalfLeft}, {50, kTopHalfRight | kBottomHalfLeft},
    {51, kLeft},       {52, kLeft},        {53, kRight},         {54, kRight},
};

const ArrowKind* KindOf(const CEq& node) {
  if (node.m_type != EQTYPE_VARIABLE) return nullptr;
  for (const ArrowKind& k : kArrowKinds)
    if (node.m_subtype == k.kind) return &k;
  return nullptr;
}

// Every arrow node under node, with its rectangle in the equation's layout
// coordinates.
void FindArrows(CEq* node, SInt32 dh, SInt32 dv, std::vector<std::pair<CEq*, HRect>>& out) {
  for (; node != nullptr; node = node->m_next) {
    const HRect b{node->m_bounds.left + dh, node->m_bounds.top + dv, node->m_bounds.right + dh,
                  node->m_bounds.bottom + dv};
    if (KindOf(*node) != nullptr) out.emplace_back(node, b);
    FindArrows(node->m_child, b.left, b.top, out);
  }
}

class ArrowHeadTest : public ExportTest {};

// The dark pixels of a head at one end of a rectangle (screen pixels), off
// the stem: the stem's rows (or columns) are those its middle inks most. A
// small head reaches two pixels from its stem, past a thin arrow's rectangle.
int HeadPixels(const Ink& ink, const HRect& r, End end) {
  constexpr SInt32 kReach = 2;
  const bool horizontal = end == kLeft || end == kRight || end == kTopHalfRight || end == kBottomHalfLeft;
  HRect box = horizontal ? HRect{r.left, r.top - kReach, r.right, r.bottom + kReach}
                         : HRect{r.left - kReach, r.top, r.right + kReach, r.bottom};
  if (end == kTopHalfRight) box.bottom = (r.top + r.bottom) / 2;
  if (end == kBottomHalfLeft) box.top = (r.top + r.bottom) / 2;
  const SInt32 across = horizontal ? box.bottom - box.top : box.right - box.left;
  const SInt32 along = horizontal ? box.right - box.left : box.bottom - box.top;
  const SInt32 reach = std::max<SInt32>(4, std::min(along / 3, 3 * across));
  const bool atStart = end == kLeft || end == kTop || end == kBottomHalfLeft;
  // Counts of each row (or column) across the stem's middle third.
  std::vector<int> middle(size_t(std::max<SInt32>(across, 0)));
  for (SInt32 a = 0; a < across; ++a)
    for (SInt32 t = along / 3; t < 2 * along / 3; ++t)
      middle[size_t(a)] += horizontal ? ink.at(box.left + t, box.top + a) : ink.at(box.left + a, box.top + t);
  const int stemCount = middle.empty() ? 0 : *std::max_element(middle.begin(), middle.end());
  int head = 0;
  for (SInt32 a = 0; a < across; ++a) {
    if (stemCount > 0 && middle[size_t(a)] * 2 >= stemCount) continue;  // a stem row
    for (SInt32 t = atStart ? 0 : along - reach; t < (atStart ? reach : along); ++t)
      head += horizontal ? ink.at(box.left + t, box.top + a) : ink.at(box.left + a, box.top + t);
  }
  return head;
}

TEST_F(ArrowHeadTest, EveryHeadKeepsItsShapeAt100Percent) {
  constexpr int kRate = 100, kZoom = 4;
  std::string faint;
  std::vector<ScreenShot> shots;
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    if (!Open(fixture.file)) continue;
    std::vector<std::pair<CEq*, HRect>> arrows;
    {
      eqview::StPictureSetting setting(Doc(), Doc(), kRate);
      FindArrows(Doc().m_root, 0, 0, arrows);
    }
    if (arrows.empty()) continue;
    SInt32 ox = 0, oy = 0;
    const ScreenShot shot = Screen(kRate, ox, oy);
    const Ink ink = InkOf(shot.rgb, shot.width, shot.height);
    for (const auto& [node, r] : arrows) {
      const HRect at{r.left - ox, r.top - oy, r.right - ox, r.bottom - oy};
      for (const End end : {kLeft, kRight, kTop, kBottom, kTopHalfRight, kBottomHalfLeft}) {
        if (!(KindOf(*node)->ends & end)) continue;
        const int head = HeadPixels(ink, at, end);
        if (head < 3)
          faint += fixture.file + ": kind " + std::to_string(node->m_subtype) + " end " + std::to_string(int(end)) +
                   ": " + std::to_string(head) + " dark pixels\n";
      }
    }
    shots.push_back(shot);
  }
  // The contact sheet: the arrows' equations one under another, enlarged.
  int width = 0, height = 0;
  for (const ScreenShot& s : shots) width = std::max(width, s.width), height += s.height;
  Bytes sheet(size_t(width * kZoom) * size_t(height * kZoom) * 3, 255);
  int top = 0;
  for (const ScreenShot& s : shots) {
    for (int v = 0; v < s.height * kZoom; ++v)
      for (int h = 0; h < s.width * kZoom; ++h)
        for (int c = 0; c < 3; ++c)
          sheet[(size_t(top * kZoom + v) * size_t(width * kZoom) + size_t(h)) * 3 + size_t(c)] =
              s.rgb[(size_t(v / kZoom) * size_t(s.width) + size_t(h / kZoom)) * 3 + size_t(c)];
    top += s.height;
  }
  WriteRgbPng(dztest::TestOutputPath("exports/arrows-at-100.png"), width * kZoom, height * kZoom, sheet);
  EXPECT_EQ(faint, "");
}

}  // namespace arrowheads
