// Writes the pictures of the fence dialogs: one PICT per fence kind, each
// the kind's stretchy symbol as the view draws it around a letter, cut to
// the symbol and centred in the dialogs' 48-point preview panes, and the
// blank ones (no fence; the side not chosen). With them, drawn the same way,
// the preference dialog's pictures of the big-operator and integral symbol
// choices. Run by hand when the drawers change, and commit the result:
//
//   fence_pictures resources/pictures [sheet.png]
//
// It writes fences/NNNN.pict and fence-pictures.rsrc, symbols/NNNN.pict and
// symbol-pictures.rsrc into the folder and, when asked, a sheet of all
// pictures for a person to look at.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "editor/core/CEqEdit.h"
#include "editor/templates/EqFenceDialogs.h"
#include "editor/typing/EqInsertionRecord.h"
#include "editor/typing/EqTemplateBuilders.h"
#include "model/EqSymbolTable.h"
#include "layout/EqLayout.h"
#include "platform/folders/Folders.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/picture/Pictures.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestDocuments.h"
#include "view/CEqPortDraw.h"

namespace {

constexpr SInt16 kPane = 48;     // the preview panes' size
constexpr SInt16 kMargin = 4;    // kept free around the symbol
constexpr SInt16 kViewRate = 300;  // the largest
constexpr ResIDT kSidePictures = 3100;
constexpr ResIDT kBlankHorizontal = 3199;
constexpr ResIDT kHorizontalPictures = 3200;
// The symbol choices' pictures by index from 1.
constexpr ResIDT kSumChoicePictures[] = {20006, 20007, 20011, 20012};
constexpr ResIDT kIntegralChoicePictures[] = {20008, 20009, 20010};

struct Made {
  ResIDT id;
  std::string bytes;  // empty: a blank picture
};

HRect absolute_bounds(const CEq* node) {
  HRect r = node->m_bounds;
  for (const CEq* up = node->m_parent; up != nullptr; up = up->m_parent) {
    r.left += up->m_bounds.left;
    r.right += up->m_bounds.left;
    r.top += up->m_bounds.top;
    r.bottom += up->m_bounds.top;
  }
  return r;
}

void lay_out(CEqEdit& edit, SInt16 rate) {
  edit.eq_set_view_rate(rate);
  edit.ed_relayout_all(kEqStateRecalc);
}

// As large as the pane takes, at most at the largest view rate.
void fit(CEqEdit& edit, const CEq* symbol) {
  lay_out(edit, 100);
  const HRect at = symbol->m_bounds;
  const SInt32 extent = std::max<SInt32>({at.right - at.left, at.bottom - at.top, 1});
  lay_out(edit, SInt16(std::min<SInt32>(kViewRate, 100 * (kPane - 2 * kMargin) / extent)));
}

// A fence of kind around "x" (side fences) or "xx" (fences above or
// below); its symbol, laid out at the view rate.
using Build = bool (*)(CEqEdit& edit, do_info_t& info, EQVARIABLE kind, SInt32 value);

CEq* fence_symbol(CEqEdit& edit, Build build, EQVARIABLE kind, SInt32 value, const char* letters) {
  do_info_t info;
  if (!build(edit, info, kind, value) || info.node == nullptr) return nullptr;
  for (const char* c = letters; *c != 0; ++c) edit.EChar(UInt8(*c));
  CEq* content = info.node->m_child;
  CEq* symbol = content != nullptr ? content->m_next : nullptr;
  if (symbol != nullptr) fit(edit, symbol);
  return symbol;
}

// The bytes of a picture of the pane's size recorded while draw draws.
template <class Draw>
std::string record_picture(Draw&& draw) {
  GWorldPtr world = nullptr;
  const Rect frame{0, 0, kPane, kPane};
  if (NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) != noErr) return {};
  StGrafPortSaver port(world);
  PicHandle picture = OpenPicture(&frame);
  draw();
  ClosePicture();
  std::string bytes(reinterpret_cast<const char*>(*picture), size_t(GetHandleSize(reinterpret_cast<Handle>(picture))));
  KillPicture(picture);
  DisposeGWorld(world);
  return bytes;
}

// The symbol's part of the equation, centred in the pane.
std::string picture_of(CEqEdit& edit, const CEq* symbol) {
  const HRect at = absolute_bounds(symbol);
  const SInt32 h = (kPane - (at.right - at.left)) / 2 - at.left;
  const SInt32 v = (kPane - (at.bottom - at.top)) / 2 - at.top;
  return record_picture([&] {
    const Rect clip{SInt16(std::max<SInt32>(at.top + v - 1, kMargin)), SInt16(std::max<SInt32>(at.left + h - 1, kMargin)),
                    SInt16(std::min<SInt32>(at.bottom + v + 1, kPane - kMargin)),
                    SInt16(std::min<SInt32>(at.right + h + 1, kPane - kMargin))};
    ClipRect(&clip);
    edit.m_rect1 = HRect{0, 0, kPane, kPane};  // the pass draws what meets this work area
    CEqPortDraw drawer(&edit);
    drawer.eq_draw_all(HRect{h, v, h, v});
  });
}

bool side(CEqEdit& e, do_info_t& info, EQVARIABLE kind, SInt32) { return ed_make_temp_left(e, &info, kind); }
bool over(CEqEdit& e, do_info_t& info, EQVARIABLE kind, SInt32 value) {
  return ed_make_temp_over(e, &info, kind, value);
}
bool under(CEqEdit& e, do_info_t& info, EQVARIABLE kind, SInt32 value) {
  return ed_make_temp_under(e, &info, kind, value);
}

Made make(ResIDT id, Build build, EQVARIABLE kind, SInt32 value, const char* letters) {
  if (kind < 0) return {id, {}};
  CEqEdit edit;
  const CEq* symbol = fence_symbol(edit, build, kind, value, letters);
  if (symbol == nullptr) {
    std::fprintf(stderr, "fence_pictures: no fence of kind %d\n", int(kind));
    return {id, {}};
  }
  return {id, picture_of(edit, symbol)};
}

// The sign of a big operator or integral template: its one child that is
// no slot.
CEq* sign_of(const CEq* temp) {
  for (CEq* child = temp != nullptr ? temp->m_child : nullptr; child != nullptr; child = child->m_next)
    if (child->m_type != EQTYPE_BOX) return child;
  return nullptr;
}

// A document's sum or integral sign (the template as its palette item
// inserts it) drawn with the given symbol choice.
Made symbol_choice(ResIDT id, bool sum, SInt16 index) {
  CEqEdit edit;
  (sum ? edit.m_sum_index : edit.m_int_index) = index;
  do_info_t info;
  const bool built = sum ? ed_make_temp_op_box(edit, &info, kSymbolSum, 1)
                         : ed_make_temp_int_box(edit, &info, 0, EQINTEGRAL_PLAIN, 1);
  CEq* sign = built ? sign_of(info.node) : nullptr;
  if (sign == nullptr) {
    std::fprintf(stderr, "fence_pictures: no %s sign\n", sum ? "sum" : "integral");
    return {id, {}};
  }
  fit(edit, sign);
  return {id, picture_of(edit, sign)};
}

std::vector<Made> symbol_choice_pictures() {
  std::vector<Made> made;
  for (size_t i = 0; i < std::size(kSumChoicePictures); ++i)
    made.push_back(symbol_choice(kSumChoicePictures[i], true, SInt16(i + 1)));
  for (size_t i = 0; i < std::size(kIntegralChoicePictures); ++i)
    made.push_back(symbol_choice(kIntegralChoicePictures[i], false, SInt16(i + 1)));
  return made;
}

// A blank picture: the pane's frame and nothing in it.
std::string blank_picture() {
  return record_picture([] {});
}

std::vector<Made> all_pictures() {
  std::vector<Made> made;
  for (SInt32 k = 0; k < CEqChangeFenceType::kKindCount; ++k)
    made.push_back(make(ResIDT(kSidePictures + k), side, CEqChangeFenceType::KindAt(k), 0, "x"));
  made.push_back({kBlankHorizontal, {}});
  for (SInt32 k = 0; k < CEqChangeHorizontalFence::kKindCount; ++k) {
    // The first half of the table are fences below the content, the second above.
    const Build build = k < CEqChangeHorizontalFence::kKindCount / 2 ? under : over;
    made.push_back(make(ResIDT(kHorizontalPictures + k), build, CEqChangeHorizontalFence::KindAt(k),
                        CEqChangeHorizontalFence::ValueAt(k), "xx"));
  }
  for (Made& m : made)
    if (m.bytes.empty()) m.bytes = blank_picture();
  return made;
}

std::string resource_text(const std::string& header, const std::string& subfolder, const std::vector<Made>& made) {
  std::string text = header;
  for (const Made& m : made)
    text += "resource 'PICT' " + std::to_string(m.id) + " { file \"" + subfolder + "/" + std::to_string(m.id) +
            ".pict\" }\n";
  return text;
}

const char kFenceHeader[] =
    "# The fence dialogs' pictures (written by tools/pictures/fence_pictures.cpp; rerun it, do not edit).\n"
    "# 'PICT' 3100-3128: side fences by the dialog's position (3128 none); 3199 the blank side;\n"
    "# 3200-3235: fences below and above the content by position.\n";
const char kSymbolHeader[] =
    "# The preference dialog's pictures of the symbol choices (written by tools/pictures/fence_pictures.cpp;\n"
    "# rerun it, do not edit). 'PICT' 20006, 20007, 20011, 20012: the sum signs of choices 1 to 4;\n"
    "# 20008-20010: the integral signs of choices 1 to 3.\n";

// The pictures as files of subfolder and the resource file that names them.
bool write_pictures(const std::filesystem::path& folder, const std::string& subfolder, const std::string& rsrc,
                    const std::string& header, const std::vector<Made>& made) {
  std::error_code ec;
  std::filesystem::create_directories(folder / subfolder, ec);
  bool ok = true;
  for (const Made& m : made)
    ok = WriteFileAtomically(folder / subfolder / (std::to_string(m.id) + ".pict"), m.bytes) == noErr && ok;
  return WriteFileAtomically(folder / rsrc, resource_text(header, subfolder, made)) == noErr && ok;
}

// All pictures, twelve to a row, for a person to look at.
bool write_sheet(const std::vector<Made>& made, const std::string& path) {
  constexpr SInt16 kCell = kPane + 4, kAcross = 12;
  const SInt16 rows = SInt16((made.size() + kAcross - 1) / kAcross);
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, SInt16(rows * kCell), SInt16(kAcross * kCell)};
  if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr) return false;
  StGrafPortSaver port(world);
  EraseRect(&bounds);
  for (size_t i = 0; i < made.size(); ++i) {
    const SInt16 left = SInt16((i % kAcross) * kCell + 2), top = SInt16((i / kAcross) * kCell + 2);
    Rect cell{top, left, SInt16(top + kPane), SInt16(left + kPane)};
    FrameRect(&cell);
    DrawPictureData(made[i].bytes.data(), made[i].bytes.size(), &cell);
  }
  const bool ok = dztest::WritePortPng(world, path);
  DisposeGWorld(world);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <pictures folder> [sheet.png]\n", argv[0]);
    return 2;
  }
  eqtest::UseFactoryDocumentState();
  eq_use_layout_driver();
  const std::filesystem::path folder = argv[1];
  std::vector<Made> made = all_pictures();
  std::vector<Made> symbols = symbol_choice_pictures();
  for (Made& m : symbols)
    if (m.bytes.empty()) m.bytes = blank_picture();
  bool ok = write_pictures(folder, "fences", "fence-pictures.rsrc", kFenceHeader, made);
  ok = write_pictures(folder, "symbols", "symbol-pictures.rsrc", kSymbolHeader, symbols) && ok;
  made.insert(made.end(), symbols.begin(), symbols.end());
  if (argc > 2) ok = write_sheet(made, argv[2]) && ok;
  if (!ok) std::fprintf(stderr, "fence_pictures: could not write everything\n");
  return ok ? 0 : 1;
}
