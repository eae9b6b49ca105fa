// Writes the pictures of the preference dialog's spacing and size panels:
// the picker's eighteen buttons, each the palette item of its group as the
// palettes draw it; the spacing panel's illustrations, one per index its
// controls show, each the group's item with the quantity named beside it;
// the size panel's illustrations of sizes 0-4; the gap group's picture; and
// each illustration run's stand-in for "none". Run by hand when the groups,
// the slot names or the drawers change, and commit the result:
//
//   spacing_pictures resources/pictures model/EqSpacingSlots.h [sheet.png]
//
// It writes spacing/NNNNN.pict and spacing-pictures.rsrc into the folder
// and, when asked, a sheet of all pictures for a person to look at. The
// captions are the first clause of each slot's comment in the slot names.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "dialogs/CEqPrefSpaceAddition.h"
#include "dialogs/SpacingFields.h"
#include "layout/EqLayout.h"
#include "platform/folders/Folders.h"
#include "platform/fonts/Fonts.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestDocuments.h"
#include "tools/pictures/PictureWorld.h"

namespace {

namespace fs = std::filesystem;
namespace art = palette_art;

// Resource ids: the illustration panes' bases (the dialog's layout names
// them), the gap group's picture.
constexpr ResIDT kSpacingIllustrations = 21000, kSizeIllustrations = 21300, kGapPicture = 21400;
constexpr SInt16 kSpacingIllustrationCount = 157;
// The panes' sizes: the pictures are drawn at the size they are shown.
constexpr Rect kSpacingFrame{0, 0, 70, 284}, kSizeFrame{0, 0, 100, 180}, kGapFrame{0, 0, 100, 200};

// The palette item (row, item) that stands for each group, 1 to 18.
struct Item {
  SInt32 row, item;
};
constexpr Item kGroupItems[spacing::kGroupCount + 1] = {
    {},       {0, 0},  {1, 0},  {9, 2},   {2, 2},  {2, 5},  {5, 0},  {5, 1},  {7, 1},   {13, 5},
    {11, 0},  {10, 0}, {14, 0}, {4, 0},   {3, 2},  {13, 3}, {6, 0},  {16, 0}, {21, 0},
};
// Sizes 0-4: the item and the caption.
struct SizeArt {
  Item item;
  const char* caption;
};
constexpr SizeArt kSizes[] = {{{0, 0}, "Full size: the size of the equation's text"},
                              {{2, 1}, "Subscripts and superscripts"},
                              {{2, 2}, "Scripts of scripts"},
                              {{7, 0}, "Large symbols: sums, products, integrals"},
                              {{7, 1}, "Limits and scripts of large symbols"}};
constexpr const char* kClassNames[] = {"ordinary", "large operator", "unary", "binary", "relation", "opening",
                                       "closing", "punctuation", "inner", "letter", "digit"};
constexpr const char* kBaselineChoices[] = {"the first line's", "the middle", "the last line's",
                                            "the frame's bottom", "the frame's top", "the descent share"};

struct Made {
  ResIDT id;
  std::string bytes;
};

// Slot number -> the first clause of its comment, capitalised.
std::map<int, std::string> slot_captions(const fs::path& header) {
  std::map<int, std::string> captions;
  std::ifstream in(header);
  const std::regex line(R"(\s*k\w+ = (\d+),\s*// ([^;]*))");
  std::smatch m;
  for (std::string text; std::getline(in, text);) {
    if (!std::regex_search(text, m, line)) continue;
    std::string caption = m[2].str();
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    if (!caption.empty()) caption[0] = char(std::toupper(UInt8(caption[0])));
    captions[std::stoi(m[1].str())] = caption;
  }
  return captions;
}

// The group's item and a caption wrapped to the room right of it.
std::string illustration(const Rect& frame, Item item, const std::string& caption) {
  World world(frame);
  World cell(Rect{0, 0, art::kCell, art::kCell});
  if (world.world == nullptr || cell.world == nullptr) return {};
  {
    StGrafPortSaver port(cell.world);
    art::DrawPaletteItem(item.row, item.item);
  }
  StGrafPortSaver port(world.world);
  const SInt16 top = SInt16((frame.bottom - art::kCell) / 2);
  const Rect at{top, 8, SInt16(top + art::kCell), SInt16(8 + art::kCell)};
  CopyBits(GetPortBitMapForCopyBits(cell.world), GetPortBitMapForCopyBits(world.world), &cell.frame, &at, srcCopy,
           nullptr);
  SInt16 family = 0;
  GetFNum(reinterpret_cast<const unsigned char*>("\x06Geneva"), &family);
  TextFont(family);
  TextSize(10);
  const SInt16 left = SInt16(at.right + 10), room = SInt16(frame.right - left - 6);
  std::vector<std::string> lines(1);
  for (size_t start = 0; start < caption.size();) {
    size_t end = caption.find(' ', start);
    if (end == std::string::npos) end = caption.size();
    const std::string word = caption.substr(start, end - start);
    const std::string longer = lines.back().empty() ? word : lines.back() + " " + word;
    if (!lines.back().empty() && TextWidth(longer.data(), 0, SInt16(longer.size())) > room)
      lines.push_back(word);
    else
      lines.back() = longer;
    start = end + 1;
  }
  constexpr SInt16 kLineStep = 13;
  SInt16 baseline = SInt16((frame.bottom - kLineStep * SInt16(lines.size())) / 2 + 10);
  for (const std::string& text : lines) {
    MoveTo(left, baseline);
    DrawText(text.data(), 0, SInt16(text.size()));
    baseline = SInt16(baseline + kLineStep);
  }
  return picture_bytes(world);
}

std::string button(Item item) {
  World cell(Rect{0, 0, art::kCell, art::kCell});
  if (cell.world == nullptr) return {};
  StGrafPortSaver port(cell.world);
  art::DrawPaletteItem(item.row, item.item);
  return picture_bytes(cell);
}

// What each illustration index stands for: the group and the caption.
struct Subject {
  SInt16 group = 0;
  std::string caption;
};
std::vector<Subject> illustration_subjects(const std::map<int, std::string>& captions) {
  std::vector<Subject> subjects(kSpacingIllustrationCount);
  const auto slot = [&](int s) {
    const auto found = captions.find(s);
    return found != captions.end() ? found->second : "Slot " + std::to_string(s);
  };
  // The gap rows (96 + row item), the baseline choices (128 + item) and
  // the switches; the fields' own come last and win a shared index.
  for (int row = 1; row <= 12; ++row)
    subjects[size_t(96 + row)] = {spacing::kGapGroup, row <= 11 ? std::string("Space after ") +
                                                                      kClassNames[row - 1] + " neighbours"
                                                                : "The gap table's settings row"};
  for (int item = 1; item <= 6; ++item)
    subjects[size_t(128 + item)] = {17, std::string("A multi-line equation's baseline: ") + kBaselineChoices[item - 1]};
  subjects[136] = {15, slot(123)};
  subjects[151] = {1, slot(133)};
  subjects[155] = {5, slot(143)};
  for (const spacing::Field& field : spacing::kFields)
    subjects[size_t(field.illustration)] = {field.group, slot(field.slot)};
  return subjects;
}

std::vector<Made> all_pictures(const std::map<int, std::string>& captions) {
  std::vector<Made> made;
  for (SInt16 b = 0; b < CEqPrefSpaceAddition::kButtonCount; ++b)
    made.push_back({CEqPrefSpaceAddition::kSpacingOrder[b], button(kGroupItems[b + 1])});
  made.push_back({ResIDT(kSpacingIllustrations - 1),
                  illustration(kSpacingFrame, kGroupItems[1], "Choose a group above, then a field")});
  const std::vector<Subject> subjects = illustration_subjects(captions);
  for (SInt16 index = 0; index < kSpacingIllustrationCount; ++index) {
    const Subject& s = subjects[size_t(index)];
    if (s.group == 0) std::fprintf(stderr, "spacing_pictures: nothing shows illustration %d\n", int(index));
    made.push_back({ResIDT(kSpacingIllustrations + index),
                    illustration(kSpacingFrame, kGroupItems[s.group == 0 ? 1 : s.group], s.caption)});
  }
  made.push_back({ResIDT(kSizeIllustrations - 1), illustration(kSizeFrame, kSizes[0].item, "Choose a size")});
  for (size_t k = 0; k < std::size(kSizes); ++k)
    made.push_back({ResIDT(kSizeIllustrations + k), illustration(kSizeFrame, kSizes[k].item, kSizes[k].caption)});
  made.push_back({kGapPicture, illustration(kGapFrame, kGroupItems[spacing::kGapGroup],
                                            "Left: the class on the left; Right: the class on the right")});
  return made;
}

const char kHeader[] =
    "# The preference dialog's spacing and size pictures (written by tools/pictures/spacing_pictures.cpp;\n"
    "# rerun it, do not edit). 'PICT' 132-149: the spacing groups' buttons; 20999-21156: the spacing\n"
    "# illustrations (base 21000, 20999 none); 21299-21304: the size illustrations (base 21300); 21400: the\n"
    "# gap group's picture.\n";

bool write_pictures(const fs::path& folder, const std::vector<Made>& made) {
  std::error_code ec;
  fs::create_directories(folder / "spacing", ec);
  bool ok = true;
  std::string text = kHeader;
  for (const Made& m : made) {
    const std::string name = "spacing/" + std::to_string(m.id) + ".pict";
    if (m.bytes.empty()) {
      std::fprintf(stderr, "spacing_pictures: could not make %s\n", name.c_str());
      ok = false;
      continue;
    }
    ok = WriteFileAtomically(folder / name, m.bytes) == noErr && ok;
    text += "resource 'PICT' " + std::to_string(m.id) + " { file \"" + name + "\" }\n";
  }
  return WriteFileAtomically(folder / "spacing-pictures.rsrc", text) == noErr && ok;
}

// All pictures one under the other, for a person to look at.
bool write_sheet(const std::vector<Made>& made, const std::string& path) {
  constexpr SInt16 kAcross = 3, kCellW = 300, kCellH = 110;
  const SInt16 rows = SInt16((made.size() + kAcross - 1) / kAcross);
  World sheet(Rect{0, 0, SInt16(rows * kCellH), SInt16(kAcross * kCellW)});
  if (sheet.world == nullptr) return false;
  StGrafPortSaver port(sheet.world);
  for (size_t i = 0; i < made.size(); ++i) {
    const SInt16 left = SInt16((i % kAcross) * kCellW + 4), top = SInt16((i / kAcross) * kCellH + 4);
    Rect frame{};
    PicHandle picture = reinterpret_cast<PicHandle>(NewHandle(Size(made[i].bytes.size())));
    if (picture == nullptr) continue;
    std::memcpy(*picture, made[i].bytes.data(), made[i].bytes.size());
    QDGetPictureBounds(picture, &frame);
    OffsetRect(&frame, SInt16(left - frame.left), SInt16(top - frame.top));
    DrawPicture(picture, &frame);
    DisposeHandle(reinterpret_cast<Handle>(picture));
  }
  return dztest::WritePortPng(sheet.world, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <pictures folder> <EqSpacingSlots.h> [sheet.png]\n", argv[0]);
    return 2;
  }
  eqtest::UseFactoryDocumentState();
  eq_use_layout_driver();
  const std::map<int, std::string> captions = slot_captions(argv[2]);
  if (captions.size() != kSpacingTableCount) {
    std::fprintf(stderr, "spacing_pictures: %zu slot names read from %s\n", captions.size(), argv[2]);
    return 1;
  }
  const std::vector<Made> made = all_pictures(captions);
  bool ok = write_pictures(argv[1], made);
  if (argc > 3) ok = write_sheet(made, argv[3]) && ok;
  return ok ? 0 : 1;
}
