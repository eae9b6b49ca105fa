// Writes the palettes' art: the pop-up grid of every palette row, each cell
// the item it inserts as the view draws it (toolwindows/PaletteArt.h), the
// icon of every row's top button, and the small pictures around them (the
// number labels, the tear-off strip, the shift mark, the modifier-key
// icons). Run by hand when the items or the drawers change, and commit the
// result:
//
//   palette_pictures resources/pictures
//
// It writes palettes/... and palette-pictures.rsrc into the folder. A test
// runs it again into a temporary folder and compares, so the pictures
// cannot drift from the items.
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/palette/EqPaletteTable.h"
#include "layout/EqLayout.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/folders/Folders.h"
#include "platform/framework/core/FrameworkTypes.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/picture/Pictures.h"
#include "tests/support/PortPicture.h"
#include "tools/pictures/PictureWorld.h"
#include "tests/support/TestDocuments.h"
#include "toolwindows/PaletteArt.h"

namespace {

namespace fs = std::filesystem;
namespace art = palette_art;

constexpr ResIDT kTemplateGrids = 2050, kSymbolGrids = 2080;
constexpr ResIDT kTemplateIcons = 1000, kSymbolIcons = 1100;
constexpr ResIDT kLabelStrip = 128, kTearOffStrip = 130, kShiftMark = 11500, kModifierIcons = 20001;

// Each row's grid (at most 16 x 7 cells, so that a grid fits the default
// window under the palette strip) and the item its top button shows.
struct RowArt {
  SInt16 columns, rows, icon;
};
// Row 2 item 0 is a lone empty superscript: both scripts say more. Row 3
// item 0 takes accents off: the hat stands for the row. Row 15 item 0 is the
// narrowest space: a wider one shows.
constexpr std::array<RowArt, kPaletteRowCount> kRows{{
    {8, 3, 0},  {5, 2, 0},  {3, 3, 2},  {8, 3, 13}, {7, 2, 0},  {4, 3, 0},   // templates 0-5
    {10, 4, 0}, {3, 2, 0},  {15, 3, 0}, {6, 2, 0},  {8, 4, 0},  {5, 3, 0},   // 6-11
    {10, 3, 0}, {5, 3, 0},  {5, 3, 0},  {14, 3, 5}, {3, 2, 0},  {2, 1, 0},   // 12-17
    {7, 4, 0},  {11, 3, 0}, {16, 6, 0}, {7, 5, 0},  {9, 4, 0},  {11, 4, 0},  // symbols 18-23
    {7, 4, 0},  {10, 4, 0}, {8, 3, 0},  {11, 4, 0}, {13, 3, 0}, {8, 3, 0},   // 24-29
    {10, 2, 0}, {11, 4, 0}, {9, 3, 0},  {7, 4, 0},  {7, 4, 0},  {7, 4, 0},   // 30-35
}};

ResIDT grid_id(SInt32 row) {
  return ResIDT(row < kSymbolPaletteFirstRow ? kTemplateGrids + row : kSymbolGrids + row - kSymbolPaletteFirstRow);
}
ResIDT icon_id(SInt32 row) {
  return ResIDT(row < kSymbolPaletteFirstRow ? kTemplateIcons + row : kSymbolIcons + row - kSymbolPaletteFirstRow);
}

// ---- The grids and icons ----

// Draws item (row, item) into its own cell-sized world, as the test that
// compares each cell does.
void draw_item(World& cell, SInt32 row, SInt32 item) {
  StGrafPortSaver port(cell.world);
  art::DrawPaletteItem(row, item);
}

std::string grid_picture(SInt32 row) {
  const RowArt& shape = kRows[size_t(row)];
  World grid(art::GridFrame(shape.columns, shape.rows));
  if (grid.world == nullptr) return {};
  const SInt32 items = SInt32(palette_row(row)->items.size());
  if (items > shape.columns * shape.rows) {
    std::fprintf(stderr, "palette_pictures: row %d has %d items for %d cells\n", int(row), int(items),
                 shape.columns * shape.rows);
    return {};
  }
  const Rect whole{0, 0, art::kCell, art::kCell};
  for (SInt32 item = 0; item < items; ++item) {
    World cell(whole);
    if (cell.world == nullptr) return {};
    draw_item(cell, row, item);
    const Rect at = art::GridCell(SInt16(item / shape.columns), SInt16(item % shape.columns));
    StGrafPortSaver port(grid.world);
    CopyBits(GetPortBitMapForCopyBits(cell.world), GetPortBitMapForCopyBits(grid.world), &whole, &at, srcCopy,
             nullptr);
  }
  return picture_bytes(grid);
}

// ---- The small art ----

// The number labels: "1"-"9", "0", "a"-"z", each a framed 10 x 10 square,
// 9 pixels apart (neighbours share their edge).
std::string label_strip() {
  constexpr SInt16 kLabels = 36, kSide = 10, kStep = 9;
  World strip(Rect{0, 0, kSide, SInt16(kStep * (kLabels - 1) + kSide)});
  if (strip.world == nullptr) return {};
  StGrafPortSaver port(strip.world);
  SInt16 family = 0;
  static const unsigned char kGeneva[] = "\x06Geneva";
  GetFNum(kGeneva, &family);
  TextFont(family);
  TextSize(9);
  for (SInt16 k = 0; k < kLabels; ++k) {
    const Rect square{0, SInt16(kStep * k), kSide, SInt16(kStep * k + kSide)};
    FrameRect(&square);
    const char label = k < 9 ? char('1' + k) : k == 9 ? '0' : char('a' + k - 10);
    MoveTo(SInt16(square.left + (kSide - CharWidth(label) + 1) / 2), 8);
    DrawChar(label);
  }
  return picture_bytes(strip);
}

// The grip under a grid: two rows of raised dots on the placard colour, one
// tile of the 33-pixel pattern.
std::string tear_off_strip() {
  constexpr SInt16 kHeight = 11;
  World strip(Rect{0, 0, kHeight, art::kStripTile});
  if (strip.world == nullptr) return {};
  StGrafPortSaver port(strip.world);
  static constexpr RGBColor kShadow{0x8080, 0x8080, 0x8080}, kLight{0xFFFF, 0xFFFF, 0xFFFF};
  RGBForeColor(&art::kPlacard);
  PaintRect(&strip.frame);
  for (SInt16 h = 4; h < art::kStripTile - 3; h = SInt16(h + 4))
    for (SInt16 v : {SInt16(3), SInt16(6)}) {
      const Rect light{v, h, SInt16(v + 1), SInt16(h + 1)}, dark{SInt16(v + 1), SInt16(h + 1), SInt16(v + 2),
                                                                 SInt16(h + 2)};
      RGBForeColor(&kLight);
      PaintRect(&light);
      RGBForeColor(&kShadow);
      PaintRect(&dark);
    }
  return picture_bytes(strip);
}

// The outline of an upward arrow (the Shift key), in a box of width x height.
void frame_shift_arrow(SInt16 left, SInt16 top, SInt16 width, SInt16 height) {
  const SInt16 mid = SInt16(left + width / 2), right = SInt16(left + width - 1), bottom = SInt16(top + height - 1);
  const SInt16 shoulder = SInt16(top + width / 2), stem = SInt16(width / 4);
  MoveTo(mid, top);
  LineTo(right, shoulder);
  LineTo(SInt16(mid + stem), shoulder);
  LineTo(SInt16(mid + stem), bottom);
  LineTo(SInt16(mid - stem), bottom);
  LineTo(SInt16(mid - stem), shoulder);
  LineTo(left, shoulder);
  LineTo(mid, top);
}

// The mark before the labels of cells 37 and on, which need Shift.
std::string shift_mark() {
  World mark(Rect{0, 0, 9, 11});
  if (mark.world == nullptr) return {};
  StGrafPortSaver port(mark.world);
  frame_shift_arrow(0, 0, 11, 9);
  return picture_bytes(mark);
}

// The colour list's marks: the model of a colour as stripes of its primaries
// (RGB, CMYK) or a light over a dark half (gray), and the dot of a spot colour.
constexpr ResIDT kRGBMark = 20020, kCMYKMark = 20021, kGrayMark = 20022, kSpotMark = 20023;

std::string stripes(const std::vector<UInt32>& colours, SInt16 width) {
  World mark(Rect{0, 0, 12, SInt16(width * SInt16(colours.size()))});
  if (mark.world == nullptr) return {};
  StGrafPortSaver port(mark.world);
  for (size_t i = 0; i < colours.size(); ++i) {
    const UInt32 c = colours[i];
    const RGBColor rgb{UInt16(((c >> 16) & 0xFF) * 0x101), UInt16(((c >> 8) & 0xFF) * 0x101), UInt16((c & 0xFF) * 0x101)};
    RGBForeColor(&rgb);
    const Rect stripe{0, SInt16(SInt16(i) * width), 12, SInt16((SInt16(i) + 1) * width)};
    PaintRect(&stripe);
  }
  return picture_bytes(mark);
}
std::string gray_mark() { return stripes({0xC0C0C0, 0x404040}, 4); }
std::string spot_mark() {
  World mark(Rect{0, 0, 6, 4});
  if (mark.world == nullptr) return {};
  StGrafPortSaver port(mark.world);
  const Rect dot{1, 0, 5, 4};
  PaintOval(&dot);
  return picture_bytes(mark);
}

// The modifier keys, each a 16 x 16 one-bit icon (two bytes a row, the
// leftmost pixel the high bit): Command, Option, Control, Shift.
void draw_command() {
  for (const Rect loop : {Rect{1, 1, 7, 7}, Rect{1, 9, 7, 15}, Rect{9, 1, 15, 7}, Rect{9, 9, 15, 15}})
    FrameOval(&loop);
  const Rect middle{5, 5, 11, 11};
  EraseRect(&middle);
  FrameRect(&middle);
}
void draw_option() {
  MoveTo(1, 4);
  LineTo(5, 4);
  LineTo(10, 12);
  LineTo(14, 12);
  MoveTo(9, 4);
  LineTo(14, 4);
}
void draw_control() {
  MoveTo(2, 10);
  LineTo(7, 5);
  LineTo(12, 10);
}
void draw_shift() { frame_shift_arrow(1, 1, 14, 13); }

std::string modifier_icons() {
  constexpr SInt16 kSide = 16;
  std::string bits;
  for (void (*draw)() : {draw_command, draw_option, draw_control, draw_shift}) {
    World icon(Rect{0, 0, kSide, kSide});
    if (icon.world == nullptr) return {};
    StGrafPortSaver port(icon.world);
    draw();
    for (SInt16 v = 0; v < kSide; ++v) {
      UInt16 row = 0;
      for (SInt16 h = 0; h < kSide; ++h)
        if ((QDGetPixel(icon.world, h, v) & 0xFF) < 0x80) row = UInt16(row | (0x8000 >> h));
      bits += char(row >> 8);
      bits += char(row & 0xFF);
    }
  }
  return bits;
}

// ---- Writing ----

struct Output {
  fs::path folder;
  std::string resources;
  bool ok = true;

  void file(const std::string& name, const std::string& bytes) {
    if (bytes.empty()) {
      std::fprintf(stderr, "palette_pictures: could not make %s\n", name.c_str());
      ok = false;
      return;
    }
    ok = WriteFileAtomically(folder / "palettes" / name, bytes) == noErr && ok;
  }
  void resource(const char* type, ResIDT id, const char* item, const std::string& name) {
    resources += std::string("resource '") + type + "' " + std::to_string(id) + " { " + item + " \"palettes/" +
                 name + "\" }\n";
  }
  void picture(ResIDT id, const std::string& bytes) {
    const std::string name = std::to_string(id) + ".pict";
    file(name, bytes);
    resource("PICT", id, "file", name);
  }
};

void write_icon(Output& out, SInt32 row) {
  const std::string name = "icon-" + std::to_string(icon_id(row)) + ".png";
  World icon(Rect{0, 0, art::kCell, art::kCell});
  if (icon.world == nullptr) {
    out.ok = false;
    return;
  }
  draw_item(icon, row, kRows[size_t(row)].icon);
  out.ok = dztest::WritePortPng(icon.world, fs::absolute(out.folder / "palettes" / name).string()) && out.ok;
  out.resource("cicn", icon_id(row), "png", name);
}

// ---- The main toolbar's buttons ----

// The toolbar's icons are 20 x 20; a button's icon id is its pane id + 2000.
constexpr SInt16 kToolbarIcon = 20;
constexpr ResIDT kToolbarIconOffset = 2000;

void Line(SInt16 h1, SInt16 v1, SInt16 h2, SInt16 v2) {
  MoveTo(h1, v1);
  LineTo(h2, v2);
}

// A filled triangle pointing up (dir -1) or down (dir 1) with its tip at (h, v).
void Arrowhead(SInt16 h, SInt16 v, SInt16 dir) {
  PolyHandle poly = OpenPoly();
  MoveTo(h, v);
  LineTo(SInt16(h - 3), SInt16(v - 3 * dir));
  LineTo(SInt16(h + 3), SInt16(v - 3 * dir));
  LineTo(h, v);
  ClosePoly();
  PaintPoly(poly);
  KillPoly(poly);
}

// Four text lines set left, centred or right (0, 1, 2).
void AlignedLines(int alignment) {
  static constexpr SInt16 kLengths[] = {14, 9, 14, 7};
  for (int i = 0; i < 4; ++i) {
    const SInt16 length = kLengths[i];
    const SInt16 left = SInt16(alignment == 0 ? 3 : alignment == 1 ? (20 - length) / 2 : 17 - length);
    Line(left, SInt16(4 + 4 * i), SInt16(left + length - 1), SInt16(4 + 4 * i));
  }
}

// Lines close together with an arrow beside them: the line spacing steps.
void SpacingStep(SInt16 dir) {
  for (SInt16 v : {4, 9, 14}) Line(2, v, 11, v);
  Line(15, 4, 15, 15);
  Arrowhead(15, dir < 0 ? 3 : 16, dir);
}

void LetterWithArrow(char letter, SInt16 dir) {
  static constexpr unsigned char kTimes[] = {5, 'T', 'i', 'm', 'e', 's'};
  SInt16 family = 0;
  GetFNum(kTimes, &family);
  TextFont(family);
  TextSize(14);
  MoveTo(2, 15);
  DrawChar(letter);
  Arrowhead(16, dir < 0 ? 4 : 15, dir);
}

// A bent arrow: back (undo) or forward (redo).
void TurnArrow(bool back) {
  const SInt16 tip = back ? 3 : 16, end = back ? 14 : 5;
  const Rect bend{6, 4, 17, 16};
  FrameArc(&bend, back ? 0 : 180, 180);
  Line(tip, 8, end, 8);
  PolyHandle poly = OpenPoly();
  MoveTo(tip, 8);
  LineTo(SInt16(back ? tip + 4 : tip - 4), 4);
  LineTo(SInt16(back ? tip + 4 : tip - 4), 12);
  LineTo(tip, 8);
  ClosePoly();
  PaintPoly(poly);
  KillPoly(poly);
}

void SmallSquares(int columns, int rows) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const Rect square{SInt16(3 + 5 * r), SInt16(3 + 5 * c), SInt16(7 + 5 * r), SInt16(7 + 5 * c)};
      FrameRect(&square);
    }
}

struct ToolbarIcon {
  PaneIDT button;
  void (*draw)();
};
constexpr ToolbarIcon kToolbarIcons[] = {
    {1006, [] { AlignedLines(0); }},
    {1007, [] { AlignedLines(1); }},
    {1008, [] { AlignedLines(2); }},
    {1009, [] {  // preferences: three sliders
       for (SInt16 v : {5, 10, 15}) Line(3, v, 16, v);
       for (const Rect& knob : {Rect{3, 10, 8, 13}, Rect{8, 5, 13, 8}, Rect{13, 12, 18, 15}}) PaintRect(&knob);
     }},
    {1010, [] {  // the clip window: a clipboard
       const Rect board{4, 4, 18, 16}, clip{2, 7, 6, 13};
       FrameRect(&board);
       PaintRect(&clip);
     }},
    {1011, [] { SmallSquares(3, 1); }},  // the user toolbar: a row of items
    {1012, [] { SpacingStep(1); }},
    {1013, [] { SpacingStep(-1); }},
    {1015, [] { LetterWithArrow('A', -1); }},
    {1016, [] { LetterWithArrow('A', 1); }},
    {1017, [] { TurnArrow(true); }},
    {1018, [] { TurnArrow(false); }},
    {1019, [] {  // redraw: a circle with an arrowhead
       const Rect circle{3, 3, 17, 17};
       FrameArc(&circle, 30, 300);
       Arrowhead(13, 4, 1);
     }},
    {1022, [] { SmallSquares(3, 3); }},  // the torn-off palettes
};

void write_toolbar_icon(Output& out, PaneIDT button, const std::function<void(World&)>& draw) {
  const ResIDT id = ResIDT(button + kToolbarIconOffset);
  const std::string name = "toolbar-" + std::to_string(id) + ".png";
  World icon(Rect{0, 0, kToolbarIcon, kToolbarIcon});
  if (icon.world == nullptr) {
    out.ok = false;
    return;
  }
  draw(icon);
  out.ok = dztest::WritePortPng(icon.world, fs::absolute(out.folder / "palettes" / name).string()) && out.ok;
  out.resource("cicn", id, "png", name);
}

// 1004 and 1005 insert template row 3's first two items: the middle of
// their grid cells.
void write_toolbar_icons(Output& out) {
  for (SInt16 item = 0; item < 2; ++item) {
    write_toolbar_icon(out, PaneIDT(1004 + item), [item](World& icon) {
      World cell(Rect{0, 0, art::kCell, art::kCell});
      if (cell.world == nullptr) return;
      draw_item(cell, 3, item);
      const SInt16 inset = (art::kCell - kToolbarIcon) / 2;
      const Rect middle{inset, inset, SInt16(inset + kToolbarIcon), SInt16(inset + kToolbarIcon)};
      CopyBits(GetPortBitMapForCopyBits(cell.world), GetPortBitMapForCopyBits(icon.world), &middle, &icon.frame,
               srcCopy, nullptr);
    });
  }
  for (const ToolbarIcon& t : kToolbarIcons)
    write_toolbar_icon(out, t.button, [&t](World& icon) {
      StGrafPortSaver port(icon.world);
      StColorPenState::Normalize();
      t.draw();
    });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <pictures folder>\n", argv[0]);
    return 2;
  }
  eqtest::UseFactoryDocumentState();
  eq_use_layout_driver();
  Output out{argv[1],
             "# The palettes' art (written by tools/pictures/palette_pictures.cpp; rerun it, do not edit).\n"
             "# 'PICT' 2050-2067 and 2080-2097: the grids of the template and symbol rows; 'cicn' 1000-1017 and\n"
             "# 1100-1117: their top buttons; 'PICT' 128 the number labels, 130 the tear-off strip, 11500 the\n"
             "# shift mark, 20020-20022 the colour models' marks, 20023 the spot colour mark; 'SICN' 20001 the\n"
             "# modifier keys; 'cicn' 3004-3022 the main toolbar's buttons.\n"};
  std::error_code ec;
  fs::create_directories(out.folder / "palettes", ec);
  for (SInt32 row = 0; row < kPaletteRowCount; ++row) out.picture(grid_id(row), grid_picture(row));
  for (SInt32 row = 0; row < kPaletteRowCount; ++row) write_icon(out, row);
  write_toolbar_icons(out);
  out.picture(kLabelStrip, label_strip());
  out.picture(kTearOffStrip, tear_off_strip());
  out.picture(kShiftMark, shift_mark());
  out.picture(kRGBMark, stripes({0xFF0000, 0x00C000, 0x0000FF}, 3));
  out.picture(kCMYKMark, stripes({0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000}, 2));
  out.picture(kGrayMark, gray_mark());
  out.picture(kSpotMark, spot_mark());
  const std::string sicn = std::to_string(kModifierIcons) + ".sicn";
  out.file(sicn, modifier_icons());
  out.resource("SICN", kModifierIcons, "file", sicn);
  out.ok = WriteFileAtomically(out.folder / "palette-pictures.rsrc", out.resources) == noErr && out.ok;
  if (!out.ok) std::fprintf(stderr, "palette_pictures: could not write everything\n");
  return out.ok ? 0 : 1;
}
