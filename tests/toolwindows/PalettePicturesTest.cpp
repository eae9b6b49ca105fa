// The palettes' art in the application's resources: every cell of every grid
// is the item it stands for as the view draws it now, the pictures read the
// same in ImageMagick as in our player, a new run of the tool that made them
// gives the same files, and a grid composed with its tear-off strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "editor/palette/EqPaletteTable.h"
#include "foundation/alerts.h"
#include "layout/EqLayout.h"
#include "platform/alerts/Alerts.h"
#include "platform/folders/Folders.h"
#include "platform/framework/core/FrameworkTypes.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/icons/Icons.h"
#include "platform/picture/Pictures.h"
#include "platform/resources/Resources.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/TestOutput.h"
#include "tests/support/TestPaths.h"
#include "toolwindows/PaletteArt.h"

namespace {

namespace fs = std::filesystem;
namespace art = palette_art;

constexpr ResIDT kTemplateGrids = 2050, kSymbolGrids = 2080;
constexpr ResIDT kLabelStrip = 128, kTearOffStrip = 130, kShiftMark = 11500;
constexpr UInt32 kWhite = 0xFFFFFF;

ResIDT GridId(SInt32 row) {
  return ResIDT(row < kSymbolPaletteFirstRow ? kTemplateGrids + row : kSymbolGrids + row - kSymbolPaletteFirstRow);
}

struct WorldDisposer {
  void operator()(GWorldPtr world) const { DisposeGWorld(world); }
};
using World = std::unique_ptr<std::remove_pointer_t<GWorldPtr>, WorldDisposer>;

World NewWorld(SInt16 width, SInt16 height) {
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, height, width};
  EXPECT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  return World(world);
}

Rect FrameOf(Handle picture) {
  Rect frame{};
  EXPECT_TRUE(get_picture_rect(reinterpret_cast<PicHandle>(picture), &frame));
  return frame;
}

// A picture played by our player into a world of its frame's size.
World Played(Handle picture) {
  const Rect frame = FrameOf(picture);
  World world = NewWorld(frame.right, frame.bottom);
  StGrafPortSaver port(world.get());
  EraseRect(&frame);
  DrawPicture(reinterpret_cast<PicHandle>(picture), &frame);
  return world;
}

// Item (row, item) drawn afresh into a cell of its own; whether it drew.
bool FreshCell(SInt32 row, SInt32 item, World& cell) {
  cell = NewWorld(art::kCell, art::kCell);
  StGrafPortSaver port(cell.get());
  return art::DrawPaletteItem(row, item);
}

// Pixels of `world` in `area` against `expected(h, v)` (relative to the
// area): the number that differ.
int Differences(GWorldPtr world, const Rect& area, const std::function<UInt32(SInt16, SInt16)>& expected) {
  int differ = 0;
  for (SInt16 v = area.top; v < area.bottom; ++v)
    for (SInt16 h = area.left; h < area.right; ++h)
      differ += QDGetPixel(world, h, v) != expected(SInt16(h - area.left), SInt16(v - area.top));
  return differ;
}

int InkIn(GWorldPtr world, const Rect& area) {
  return Differences(world, area, [](SInt16, SInt16) { return kWhite; });
}

class PalettePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    eqtest::UseFactoryDocumentState();
    eq_use_layout_driver();
  }
  void TearDown() override { ResetAlerts(); }
};

TEST_F(PalettePictures, EveryCellIsTheItemItInsertsAndSpareCellsAreBlank) {
  int drawn = 0, blank = 0;
  for (SInt32 row = 0; row < kPaletteRowCount; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    Handle grid = GetResource(FourCC("PICT"), GridId(row));
    ASSERT_NE(grid, nullptr);
    const Rect frame = FrameOf(grid);
    const SInt16 columns = art::GridColumns(frame), rows = art::GridRows(frame);
    EXPECT_EQ(frame, art::GridFrame(columns, rows)) << "a whole number of cells";
    EXPECT_LE(columns, 16);
    EXPECT_LE(rows, 7);
    const SInt32 items = SInt32(palette_row(row)->items.size());
    ASSERT_GE(columns * rows, items);
    World played = Played(grid);
    for (SInt32 cell = 0; cell < columns * rows; ++cell) {
      SCOPED_TRACE("item " + std::to_string(cell));
      const Rect at = art::GridCell(SInt16(cell / columns), SInt16(cell % columns));
      World fresh;
      if (cell < items && FreshCell(row, cell, fresh)) {
        ++drawn;
        EXPECT_GT(InkIn(fresh.get(), Rect{0, 0, art::kCell, art::kCell}), 0);
        EXPECT_EQ(Differences(played.get(), at, [&](SInt16 h, SInt16 v) { return QDGetPixel(fresh.get(), h, v); }), 0);
      } else {
        blank += cell < items;
        EXPECT_EQ(InkIn(played.get(), at), 0);
      }
    }
  }
  // The empty items and the eight that build nothing on a new document.
  EXPECT_EQ(blank, 262 + 8);
  EXPECT_EQ(drawn, 989 - 262 - 8);
}

// The items that insert nothing visible (rows 15 to 17: spaces, struts,
// alignment marks) show their marks in dark ink (the negative spaces' in
// the red that tells them apart), not in the screen's light grey, which at
// 1:1 made them faint specks.
TEST_F(PalettePictures, TheInvisibleItemsShowTheirMarksInDarkInk) {
  constexpr int kDarkerThanTheScreensGrey = 0x60, kLeastDarkPixels = 6;
  int shown = 0;
  for (SInt32 row = 15; row <= 17; ++row)
    for (SInt32 item = 0; item < SInt32(palette_row(row)->items.size()); ++item) {
      World cell;
      if (!FreshCell(row, item, cell)) continue;
      int dark = 0;
      for (SInt16 v = 0; v < art::kCell; ++v)
        for (SInt16 h = 0; h < art::kCell; ++h) {
          const UInt32 pixel = QDGetPixel(cell.get(), h, v);
          dark += std::min({int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)}) < kDarkerThanTheScreensGrey;
        }
      EXPECT_GE(dark, kLeastDarkPixels) << "row " << row << " item " << item;
      ++shown;
    }
  EXPECT_GT(shown, 20);
}

TEST_F(PalettePictures, ImageMagickReadsEveryStoredPictureAsOurPlayerDoes) {
  std::vector<ResIDT> ids{kLabelStrip, kTearOffStrip, kShiftMark};
  for (SInt32 row = 0; row < kPaletteRowCount; ++row) ids.push_back(GridId(row));
  for (const ResIDT id : ids) {
    SCOPED_TRACE("PICT " + std::to_string(id));
    Handle picture = GetResource(FourCC("PICT"), id);
    ASSERT_NE(picture, nullptr);
    const dztest::OutsideImage image = dztest::ReadPictWithImageMagick(*picture, size_t(GetHandleSize(picture)));
    ASSERT_EQ(image.status, 0) << image.err;
    const Rect frame = FrameOf(picture);
    ASSERT_EQ(image.width, frame.right);
    ASSERT_EQ(image.height, frame.bottom);
    World played = Played(picture);
    EXPECT_EQ(Differences(played.get(), frame, [&](SInt16 h, SInt16 v) { return image.at(h, v); }), 0);
    EXPECT_GT(InkIn(played.get(), frame), 0);
  }
}

TEST_F(PalettePictures, TheSmallArtHasItsShapes) {
  struct Case {
    ResIDT id;
    SInt16 width, height;
  };
  for (const Case c : {Case{kLabelStrip, 9 * 35 + 10, 10}, Case{kTearOffStrip, art::kStripTile, 11},
                       Case{kShiftMark, 11, 9}}) {
    Handle picture = GetResource(FourCC("PICT"), c.id);
    ASSERT_NE(picture, nullptr) << c.id;
    EXPECT_EQ(FrameOf(picture), (Rect{0, 0, c.height, c.width})) << c.id;
  }
  // The modifier keys: four one-bit 16 x 16 icons, none of them empty.
  Handle modifiers = GetResource(FourCC("SICN"), 20001);
  ASSERT_NE(modifiers, nullptr);
  ASSERT_EQ(GetHandleSize(modifiers), 4 * 32);
  for (int icon = 0; icon < 4; ++icon) {
    const std::string bits(*modifiers + 32 * icon, 32);
    EXPECT_NE(bits, std::string(32, '\0')) << icon;
  }
  for (ResIDT id = 1000; id < 1118; id = ResIDT(id == 1017 ? 1100 : id + 1)) {
    CIconHandle icon = GetCIcon(id);
    ASSERT_NE(icon, nullptr) << id;
    EXPECT_EQ((**icon).bounds, (Rect{0, 0, art::kCell, art::kCell})) << id;
    DisposeCIcon(icon);
  }
}

// ---- The tool ----

std::set<std::string> FilesUnder(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), folder).string());
  return names;
}

std::string Bytes(const fs::path& path) {
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(path, size_t(16) << 20, &bytes), noErr) << path;
  return bytes;
}

TEST_F(PalettePictures, ANewRunOfTheToolGivesTheCommittedFiles) {
  const fs::path committed = fs::path(DZ_SOURCE_DIR) / "resources" / "pictures";
  const fs::path fresh = dztest::TestOutputPath("palette-pictures-run");
  fs::remove_all(fresh);
  fs::create_directories(fresh);
  std::string err;
  ASSERT_EQ(dztest::RunProgram({DZ_PALETTE_PICTURES, fresh.string()}, &err), 0) << err;
  const std::set<std::string> names = FilesUnder(fresh / "palettes");
  EXPECT_EQ(names, FilesUnder(committed / "palettes")) << "rerun tools/pictures/palette_pictures";
  // grids, icons, strips and marks, colour marks, the main toolbar's icons
  EXPECT_EQ(names.size(), 36u + 36u + 4u + 4u + 16u);
  for (const std::string& name : names)
    EXPECT_TRUE(Bytes(fresh / "palettes" / name) == Bytes(committed / "palettes" / name)) << name;
  EXPECT_EQ(Bytes(fresh / "palette-pictures.rsrc"), Bytes(committed / "palette-pictures.rsrc"));
}

// ---- The composed grid ----

TEST_F(PalettePictures, AComposedGridHasTheStripTiledUnderIt) {
  Handle strip = GetResource(FourCC("PICT"), kTearOffStrip);
  ASSERT_NE(strip, nullptr);
  const Rect stripFrame = FrameOf(strip);
  World stripPixels = Played(strip);
  // The template grids down the left of the sheet, the symbol grids down the right.
  constexpr SInt16 kColumnWidth = 16 * art::kCell + 10;
  World sheet = NewWorld(2 * kColumnWidth + 4, 2400);
  std::array<SInt16, 2> sheetTop{4, 4};
  for (SInt32 row = 0; row < kPaletteRowCount; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    Handle grid = GetResource(FourCC("PICT"), GridId(row));
    ASSERT_NE(grid, nullptr);
    Handle composed = art::ComposeGridPicture(grid, strip, row < kSymbolPaletteFirstRow);
    ASSERT_NE(composed, nullptr);
    const Rect gridFrame = FrameOf(grid), frame = FrameOf(composed);
    EXPECT_EQ(frame, (Rect{0, 0, SInt16(gridFrame.bottom + 11), gridFrame.right}));
    World played = Played(composed);
    World gridPixels = Played(grid);
    EXPECT_EQ(Differences(played.get(), gridFrame, [&](SInt16 h, SInt16 v) { return QDGetPixel(gridPixels.get(), h, v); }), 0);
    // The band under the grid: tiles at x = 0, 33, 66 ...
    const Rect band{gridFrame.bottom, 0, frame.bottom, frame.right};
    EXPECT_EQ(Differences(played.get(), band,
                          [&](SInt16 h, SInt16 v) { return QDGetPixel(stripPixels.get(), SInt16(h % art::kStripTile), v); }),
              0);
    EXPECT_EQ(stripFrame.right, art::kStripTile);
    // Onto the sheet for a person to look at.
    const bool symbols = row >= kSymbolPaletteFirstRow;
    Rect onSheet = frame;
    OffsetRect(&onSheet, SInt16(4 + symbols * kColumnWidth), sheetTop[symbols]);
    {
      StGrafPortSaver port(sheet.get());
      DrawPicture(reinterpret_cast<PicHandle>(composed), &onSheet);
    }
    sheetTop[symbols] = SInt16(onSheet.bottom + 6);
    DisposeHandle(composed);
  }
  EXPECT_TRUE(dztest::WritePortPng(sheet.get(), dztest::TestOutputPath("palette_grids.png")));
}

}  // namespace
