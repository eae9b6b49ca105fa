#include "toolwindows/PaletteArt.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "editor/core/CEqEdit.h"
#include "editor/palette/EqPaletteTable.h"
#include "editor/typing/EqInsertionRecord.h"
#include "foundation/alerts.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/picture/Pictures.h"
#include "preferences/PrefServices.h"
#include "view/CEqPortDraw.h"

namespace palette_art {

namespace {

struct WorldDisposer {
  void operator()(GWorldPtr world) const { DisposeGWorld(world); }
};
using World = std::unique_ptr<std::remove_pointer_t<GWorldPtr>, WorldDisposer>;

World NewWorld(const Rect& bounds) {
  GWorldPtr world = nullptr;
  if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr) return nullptr;
  return World(world);
}

// The marks of the items that insert nothing visible (spaces, struts,
// alignment marks): black, as the items that draw, not the screen's faint
// grey of control marks, and drawn up to twice as large as other items:
// a space's mark is a few pixels high at the rate that suits a letter.
constexpr RGBColor kControlMarkInk{0, 0, 0};
constexpr SInt32 kFirstMarkRow = 15, kLastMarkRow = 17;
constexpr SInt16 kLargestMarkViewRate = 2 * kLargestViewRate;

// The items whose entry marks the character before the caret (accents and
// strokes through it): they are shown on this letter.
constexpr unsigned char kMarkedLetter = 'x';
constexpr struct {
  SInt32 row, first, last;
} kItemsOnALetter[] = {
    {3, 1, 23},  // accents
    {4, 0, 6},   // strokes through a character
};

bool marks_a_letter(SInt32 row, SInt32 item) {
  return std::any_of(std::begin(kItemsOnALetter), std::end(kItemsOnALetter),
                     [&](const auto& run) { return run.row == row && item >= run.first && item <= run.last; });
}

// What of the equation laid out at a rate is fitted into the room: the
// root's bounds, or for an item of control marks only the frame of what it
// inserted, without the line's height around it.
HRect fitted_bounds(CEqEdit& edit, SInt16 rate, bool marks) {
  edit.eq_set_view_rate(rate);
  edit.ed_relayout_all(kEqStateRecalc);
  if (!marks) return edit.m_root->m_bounds;
  HRect bounds, frame;
  edit.eq_get_all_frame(bounds, frame);
  return frame;
}

bool fits(const HRect& r) { return r.right - r.left <= kItemRoom && r.bottom - r.top <= kItemRoom; }

// Lays the equation out at the largest view rate up to the largest that
// fits the item's room; sizes grow with the rate, so the search starts at
// the proportional guess and steps from there.
HRect lay_out_to_fit(CEqEdit& edit, bool marks) {
  constexpr SInt16 kSmallestViewRate = 10;
  const SInt16 largest = marks ? kLargestMarkViewRate : kLargestViewRate;
  const HRect at100 = fitted_bounds(edit, 100, marks);
  const SInt32 extent = std::max<SInt32>({at100.right - at100.left, at100.bottom - at100.top, 1});
  SInt16 rate = SInt16(std::clamp<SInt32>(100 * kItemRoom / extent, kSmallestViewRate, largest));
  HRect bounds = fitted_bounds(edit, rate, marks);
  while (!fits(bounds) && rate > kSmallestViewRate) bounds = fitted_bounds(edit, --rate, marks);
  while (rate < largest) {
    const HRect larger = fitted_bounds(edit, SInt16(rate + 1), marks);
    if (!fits(larger)) break;
    bounds = larger;
    ++rate;
  }
  return fitted_bounds(edit, rate, marks);
}

void draw_centred(CEqEdit& edit, const HRect& bounds, bool blackMarks) {
  const SInt32 h = (kCell - (bounds.right - bounds.left)) / 2 - bounds.left;
  const SInt32 v = (kCell - (bounds.bottom - bounds.top)) / 2 - bounds.top;
  const HRect cell{0, 0, kCell, kCell};
  edit.m_rect1 = cell;
  CEqPortDraw drawer(&edit);
  if (blackMarks) drawer.SetControlMarkColour(kControlMarkInk);
  drawer.eq_apply_background_color();
  drawer.__eq_draw_all(edit.m_root, HRect{h, v, h, v}, cell);
}

}  // namespace

Rect GridFrame(SInt16 columns, SInt16 rows) {
  return Rect{0, 0, SInt16(kCell * rows + 2 * kGridMargin), SInt16(kCell * columns + 2 * kGridMargin)};
}

Rect GridCell(SInt16 row, SInt16 column) {
  const SInt16 top = SInt16(kGridMargin + kCell * row), left = SInt16(kGridMargin + kCell * column);
  return Rect{top, left, SInt16(top + kCell), SInt16(left + kCell)};
}

SInt16 GridColumns(const Rect& frame) { return SInt16((frame.right - frame.left - 2 * kGridMargin) / kCell); }
SInt16 GridRows(const Rect& frame) { return SInt16((frame.bottom - frame.top - 2 * kGridMargin) / kCell); }

bool DrawPaletteItem(SInt32 row, SInt32 item) {
  StColorPenState colours;
  StColorPenState::Normalize();
  const Rect cell{0, 0, kCell, kCell};
  StClipRgnState clip(cell);
  EraseRect(&cell);
  const PaletteEntry entry = palette_entry_with_dialog_defaults(row, item);
  if (entry == nullptr || entry == eqpalette::Do_Msg_Not_Supported) return false;
  CEqEdit edit;
  edit.m_show_empty_box = 1;
  if (marks_a_letter(row, item)) edit.EChar(kMarkedLetter);
  do_info_t info;
  if (!entry(&edit, &info)) return false;
  const bool marks = row >= kFirstMarkRow && row <= kLastMarkRow;
  draw_centred(edit, lay_out_to_fit(edit, marks), marks);
  return true;
}

GWorldPtr WorldOfPicture(PicHandle picture) {
  Rect bounds{};
  if (picture == nullptr || !get_picture_rect(picture, &bounds) || EmptyRect(&bounds)) return nullptr;
  GWorldPtr world = nullptr;
  if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr || world == nullptr) return nullptr;
  StGrafPortSaver saver(reinterpret_cast<GrafPtr>(world));
  StColorPenState::Normalize();
  EraseRect(&bounds);
  DrawPicture(picture, &bounds);
  return world;
}

PicHandle PictureOfWorld(GWorldPtr world, const Rect& frame) {
  StGrafPortSaver port(world);
  StColorState colours;
  StColorState::Normalize();
  OpenCPicParams params;
  params.srcRect = frame;
  PicHandle picture = OpenCPicture(&params);
  if (picture == nullptr) return nullptr;
  CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(world), &frame, &frame, srcCopy, nullptr);
  ClosePicture();
  return picture;
}

Handle ComposeGridPicture(Handle grid, Handle strip, bool /*templates*/) {
  Rect gridFrame, stripFrame;
  if (!get_picture_rect(reinterpret_cast<PicHandle>(grid), &gridFrame) ||
      !get_picture_rect(reinterpret_cast<PicHandle>(strip), &stripFrame) || EmptyRect(&gridFrame) ||
      EmptyRect(&stripFrame))
    return nullptr;
  Rect frame = gridFrame;
  frame.bottom = SInt16(frame.bottom + stripFrame.bottom);
  World world = NewWorld(frame);
  if (world == nullptr) return nullptr;
  {
    StGrafPortSaver port(world.get());
    StColorPenState colours;
    StColorPenState::Normalize();
    RGBForeColor(&kPlacard);
    PaintRect(&frame);
    DrawPicture(reinterpret_cast<PicHandle>(grid), &gridFrame);
    for (SInt16 left = 0; left < frame.right; left = SInt16(left + kStripTile)) {
      Rect tile = stripFrame;
      OffsetRect(&tile, left, gridFrame.bottom);
      DrawPicture(reinterpret_cast<PicHandle>(strip), &tile);
    }
  }
  return reinterpret_cast<Handle>(PictureOfWorld(world.get(), frame));
}

}  // namespace palette_art

void palette_use_grid_composition() { preference_services().composeGridPicture = palette_art::ComposeGridPicture; }
