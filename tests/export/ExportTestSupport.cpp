/*
 * Support code for the export tests: it loads equations into an editor, draws or records them, and
 * turns the exported bytes into plain structs or pixel arrays that a test can compare. The fixture
 * pins the global export preferences before a test and puts them back afterwards, so equations
 * have to be shown between SetUp and TearDown. The image readers run the real decoding libraries
 * over memory and also walk the raw bytes where a decoder would hide details such as chunk order.
 * Drawn and exported pixels both become RGB bytes, then ink maps, which are compared with a
 * tolerance of one pixel and can be written out as a difference sheet. Readers report bad input
 * through a flag, an empty result or a text instead of throwing.
 */
#include "ExportTestSupport.h"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <cstring>
#include <fstream>

#include "export/eps/EpsWriter.h"
#include "foundation/sixbit.h"
#include "model/EqSymbolTable.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfState.h"
#include "model/kvf/KvfWriter.h"
#include "preferences/CEqPref.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestOutput.h"
#include "platform/framework/core/UDrawingState.h"
#include "view/EqPictureSetting.h"

namespace extest {

// Gives an empty result for a null handle and also for one whose master pointer is null, as a
// purged block has.
Bytes BytesOf(Handle h) {
  if (h == nullptr || *h == nullptr) return {};
  const auto* p = reinterpret_cast<const UInt8*>(*h);
  return Bytes(p, p + GetHandleSize(h));
}

// The block holds exactly the string's bytes, including embedded zeros, with no terminator added.
Block BlockOf(const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return Block(h);
}

// Equations come first, then drawings. The "drawings/" prefix keeps two fixtures apart when both
// folders hold a file of the same name.
std::vector<ScreenFixture> AllScreenFixtures() {
  std::vector<ScreenFixture> all;
  for (const auto& f : eqtest::ReadEquationIndex()) all.push_back({eqtest::EquationFixtureFolder(), f.file, ""});
  const std::filesystem::path drawings = eqtest::DrawingFixtureFolder();
  for (const auto& f : eqtest::ReadEquationIndex(drawings)) all.push_back({drawings, f.file, "drawings/"});
  return all;
}

// Finds the file by its numbered prefix: kind 7 looks for "stretchy-07-" and kind 62 for
// "stretchy-62-". The closing dash stops a number from matching a longer one that starts with the
// same digits. The result is empty when the index has no such file.
std::string StretchyFixture(int kind) {
  const std::string prefix = std::string("stretchy-") + (kind < 10 ? "0" : "") + std::to_string(kind) + "-";
  for (const auto& f : eqtest::ReadEquationIndex())
    if (f.file.rfind(prefix, 0) == 0) return f.file;
  return {};
}

// Searches depth first: a node itself, then everything below it, then its next sibling. With
// several matches the first in that order wins, so an edit made through the result touches one
// variable.
CEq* FindVariable(CEq* node, SInt32 kind) {
  for (; node != nullptr; node = node->m_next) {
    if (node->m_type == EQTYPE_VARIABLE && node->m_subtype == kind) return node;
    if (CEq* inner = FindVariable(node->m_child, kind)) return inner;
  }
  return nullptr;
}

// Replaces the number and keeps the slot's own unit, so a value of 40 means 40 of whatever unit
// the document already uses there.
void SetSpacing(CEqEdit& doc, Sp slot, float value) {
  doc.m_spacing[size_t(slot)] = HUnit(doc.m_spacing[size_t(slot)].unit(), value);
}

// The table is built on the first call and kept for the life of the program, so the returned
// reference stays valid. Each row pairs a name and a fixture file with an edit that is stored
// here, not run; it takes effect when a caller applies it to a loaded document.
const std::vector<DegenerateDocument>& DegenerateDocuments() {
  static const std::vector<DegenerateDocument> all = [] {
    const auto zero = [](std::initializer_list<Sp> slots) {
      // The slots are copied into a vector because the array behind an initializer_list ends with
      // the calling expression, long before the edit runs.
      return [slots = std::vector<Sp>(slots)](CEqEdit& doc) {
        for (Sp s : slots) SetSpacing(doc, s, 0);
      };
    };
    // Sets bar and fraction line thickness together, so a drawing that takes its line from either
    // one sees the same value.
    const auto lines = [](float value) {
      return [value](CEqEdit& doc) {
        for (Sp s : {Sp::kHorizontalBarThickness, Sp::kFractionLineThickness}) SetSpacing(doc, s, value);
      };
    };
    // Both horizontal arrow records, which every arrow kind reads, holding count points.
    const auto arrows = [](SInt16 count) {
      return [count](CEqEdit& doc) { doc.m_right_arrow.count = doc.m_left_arrow.count = count; };
    };
    // The search runs when the edit is applied, and its result is used directly, so the fixture
    // named in the same row must contain a variable of this kind.
    const auto value = [](SInt32 kind, SInt32 v) {
      return [kind, v](CEqEdit& doc) { FindVariable(doc.m_root, kind)->m_value = v; };
    };
    const Sp hook[] = {Sp::kRadicalTickPeakX, Sp::kRadicalBottomVertexX, Sp::kRadicalTopVertexX};
    const std::string frames = "frame-lines.kvf";
    return std::vector<DegenerateDocument>{
        {"root-without-hook-steps", StretchyFixture(0), zero({hook[0], hook[1], hook[2]})},
        {"root-without-first-hook-step", StretchyFixture(0), zero({hook[0]})},
        {"reversed-root-without-hook-steps", StretchyFixture(62), zero({hook[0], hook[1], hook[2]})},
        {"under-arc-without-line", StretchyFixture(77), lines(0)},
        {"over-arc-without-line", StretchyFixture(78), lines(0)},
        {"round-dots-without-line", StretchyFixture(81), lines(0)},
        {"square-dots-without-line", StretchyFixture(82), lines(0)},
        {"square-dots-of-line-minus-one", StretchyFixture(82), lines(-1)},
        {"wave-without-line", StretchyFixture(93), lines(0)},
        {"wave-of-line-minus-one", StretchyFixture(93), lines(-1)},
        {"diamonds-without-line", StretchyFixture(94), lines(0)},
        {"arrow-of-no-length", StretchyFixture(30),
         zero({Sp::kMinArrowLength, Sp::kLongArrowOverhang, Sp::kArrowHeadOverhang})},
        {"arrow-set-of-0-points", StretchyFixture(30), arrows(0)},
        {"arrow-set-of-1-point", StretchyFixture(30), arrows(1)},
        {"arrow-set-of-5-points", StretchyFixture(30), arrows(5)},
        {"arrow-set-of-minus-1-points", StretchyFixture(30), arrows(-1)},
        {"integral-of-2-to-the-31-signs", StretchyFixture(1), value(1, 0x7FFFFFFF)},
        {"frame-narrower-than-its-line", frames, [](CEqEdit& doc) { SetSpacing(doc, Sp::kFrameLineThickness, 40); }},
        {"frame-without-line", frames, zero({Sp::kFrameLineThickness})},
        {"frame-of-line-minus-one", frames, [](CEqEdit& doc) { SetSpacing(doc, Sp::kFrameLineThickness, -1); }},
        {"kind-59", StretchyFixture(59), [](CEqEdit&) {}},
        // The only kind past the drawings a document's text can still carry.
        {"kind-95", StretchyFixture(59), [](CEqEdit& doc) { FindVariable(doc.m_root, 59)->m_subtype = 95; }},
    };
  }();
  return all;
}

// Binary mode keeps the bytes unchanged on platforms that translate line ends. The stream closes
// on return, so the file can be opened through the returned path at once.
std::string WriteOutput(const std::string& name, const Bytes& bytes) {
  const std::string path = dztest::TestOutputPath("exports/" + name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

Picture RecordPicture(SInt16 width, SInt16 height, const std::function<void()>& draw) {
  // Rect lists top, left, bottom, right, hence height before width.
  const Rect frame{0, 0, height, width};
  GWorldPtr world = nullptr;
  // The drawing world is at least one pixel each way, while the picture keeps the frame as asked:
  // width 0 and height 5 give a world 1 wide and 5 high but a picture frame of width 0.
  const Rect bounds{0, 0, std::max<SInt16>(height, 1), std::max<SInt16>(width, 1)};
  EXPECT_EQ(NewGWorld(&world, 0, &bounds, nullptr, nullptr, 0), noErr);
  CGrafPtr saved;
  GetPort(&saved);
  SetGWorld(world, nullptr);
  OpenCPicParams params;
  params.srcRect = frame;
  PicHandle picture = OpenCPicture(&params);
  draw();
  ClosePicture();
  // The earlier port comes back before the world is disposed, so the current port does not point
  // into freed memory.
  SetPort(saved);
  DisposeGWorld(world);
  return Picture(picture);
}

// ---- The fixture ----

void ExportTest::SetUp() {
  laytest::LayoutTest::SetUp();
  QDResetState();
  // Both saves must come before the assignments below, since TearDown restores from them.
  m_saved = *CEqPref::sImpExpOptions;
  m_savedCopyRate = CEqPref::sCopyRateStatus;
  Options().useBitmapPICT = 0;
  Options().imageResolution = 72;
  Options().pictBaselineShift = 0;
  Options().whiteBackground = 0;
  Options().useMinimumBoundingBox = 0;
  CEqPref::sCopyRateStatus = 100;
  edit = std::make_unique<CEqEdit>();
  Doc().eq_set_view_rate(100);
  CEqnSymbolTables::eq_select_sum_symbol(Doc().m_sum_index);
  CEqnSymbolTables::eq_select_integral_symbols(Doc().m_int_index);
}

void ExportTest::TearDown() {
  // The editor goes first, while the test's preferences are still in force. The rest then undoes
  // SetUp, with the base class last.
  edit.reset();
  // The cast limits the assignment to the ImportExportOption part, which is what SetUp saved.
  static_cast<ImportExportOption&>(*CEqPref::sImpExpOptions) = m_saved;
  CEqPref::sCopyRateStatus = m_savedCopyRate;
  QDResetState();
  laytest::LayoutTest::TearDown();
}

void EpsTest::SetUp() {
  ExportTest::SetUp();
  // Starts from default services so that nothing set by an earlier test remains, then fixes the
  // day so that output containing it is the same on each run.
  eps_services() = {};
  eps_services().today = [] { return EpsDate{9, 3, 2026}; };
  kvf_set_environment(&eqtest::FixtureKvfEnvironment());
}

void EpsTest::TearDown() {
  // The EPS hooks are removed before the base class destroys the editor, in the reverse order of
  // SetUp.
  kvf_set_environment(nullptr);
  eps_services() = {};
  ExportTest::TearDown();
}

bool ExportTest::Open(const std::string& file, const std::filesystem::path& folder) {
  return Show(eqtest::ReadEquationFixture({file, ""}, folder));
}

namespace {

// The editor's equation after `load`, laid out; false when it could not be
// loaded or laid out.
template <typename Load>
bool LoadAndLayOut(CEqEdit& doc, const Load& load) {
  try {
    if (!load()) return false;
    // The order matters: the whole tree is flagged for recalculation before the layout pass runs,
    // and the nudges are registered on the finished layout.
    doc.eq_set_all_flag(doc.m_root, kEqStateRecalc, 1);
    doc.eq_calc_all(doc.m_root);
    doc.eq_register_all_nudge(doc.m_root);
  } catch (const std::exception&) {
    // Exceptions derived from std::exception become a plain failure; any other type still reaches
    // the test.
    return false;
  }
  return true;
}

}  // namespace

bool ExportTest::Show(const std::string& kvf) {
  return LoadAndLayOut(Doc(), [&] { return eqtest::LoadEquation(Doc(), kvf, false); });
}

// Takes the content alone and installs the parsed root itself, where Show hands a whole KVF text
// to the fixture loader. When the parse gives no root, SetContent is not called and the layout is
// skipped.
bool ExportTest::ShowContent(const std::string& content) {
  return LoadAndLayOut(Doc(), [&] {
    CKvfReader reader(Doc());
    CEq* root = reader.eq_load(content.c_str(), EQSIZE_FULL);
    if (root != nullptr) Doc().SetContent(root, 0);
    return root != nullptr;
  });
}

// Builds x+y directly from nodes, without the parser and without the flag and layout calls that
// Show makes.
void ExportTest::ShowSum() {
  Doc().SetContent(eqtest::Box({eqtest::Char('x'), eqtest::Char('+'), eqtest::Char('y')}), 1);
}

Picture ExportTest::PictureOfEquation() {
  CEqPortDraw drawer(edit.get());
  return Picture(drawer.eq_make_pictureForCAndP(edit.get(), nullptr));
}

std::string ExportTest::Kvf() {
  HString out;
  eq_save_all(Doc(), out);
  return std::string(out.view());
}

Block ExportTest::WebData(const std::string& kvf) { return Block(MakeKVFWebData(HString(kvf.c_str()))); }

// ---- PNG ----

namespace {

// The position stays at or below the size, because PngRead moves it only after its check. The
// subtraction there relies on this, as it is unsigned.
struct PngSource {
  const Bytes* bytes;
  size_t at = 0;
};

void PngRead(png_structp png, png_bytep out, size_t n) {
  auto* s = static_cast<PngSource*>(png_get_io_ptr(png));
  // A short read is an error, not a partial result: with 10 bytes, position 8 and a request for 4,
  // 4 exceeds the 2 left. png_error does not return, so the copy is not reached.
  if (n > s->bytes->size() - s->at) png_error(png, "past the end");
  std::memcpy(out, s->bytes->data() + s->at, n);
  s->at += n;
}
// libpng forbids an error handler to return, so this jumps back to the setjmp in the reading
// function, without printing a message.
void PngQuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngQuietWarning(png_structp, png_const_charp) {}

// Only plain data in this frame: libpng leaves it by longjmp.
bool ReadPngWithLibpng(PngSource* source, PngFile* f, png_bytepp* rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngQuietError, PngQuietWarning);
  png_infop info = png_create_info_struct(png);
  // An error in any later libpng call lands here a second time with a nonzero value, and both
  // structs are released. If the info struct could not be made, setjmp is not evaluated.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, source, PngRead);
  // Expansion turns palette entries into RGB, widens small grey samples to 8 bits and makes a tRNS
  // chunk into alpha. The channel count read below describes these expanded pixels, not the stored
  // ones.
  png_read_png(png, info, PNG_TRANSFORM_EXPAND, nullptr);
  f->width = int(png_get_image_width(png, info));
  f->height = int(png_get_image_height(png, info));
  f->channels = png_get_channels(png, info);
  png_textp text = nullptr;
  const int count = png_get_text(png, info, &text, nullptr);
  for (int i = 0; i < count; ++i)
    f->texts.emplace_back(text[i].key, std::string(text[i].text, text[i].text_length));
  png_uint_32 x = 0, y = 0;
  int unit = 0;
  // Without a pHYs chunk the two densities and the unit stay 0.
  f->has_phys = png_get_pHYs(png, info, &x, &y, &unit) != 0;
  f->phys_x = x;
  f->phys_y = y;
  f->phys_unit = unit;
  f->has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  *rows = png_get_rows(png, info);
  const size_t stride = size_t(f->width) * size_t(f->channels);
  f->pixels.resize(stride * size_t(f->height));
  // The rows belong to libpng and vanish with the struct, so they are packed into one array before
  // it is destroyed.
  for (int v = 0; v < f->height; ++v) std::memcpy(f->pixels.data() + size_t(v) * stride, (*rows)[v], stride);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// The caller must make sure that four bytes exist at the position. Bytes 00 00 01 02 give 258.
UInt32 BigEndian(const Bytes& b, size_t at) {
  return UInt32(b[at]) << 24 | UInt32(b[at + 1]) << 16 | UInt32(b[at + 2]) << 8 | b[at + 3];
}

}  // namespace

PngFile ReadPng(const Bytes& png) {
  PngFile f;
  PngSource source{&png};
  // A slot for the reader to work with. The rows it points to are freed before the reader returns,
  // so it must not be followed here.
  png_bytepp rows = nullptr;
  f.ok = ReadPngWithLibpng(&source, &f, &rows);
  // Offset 25 is signature 8, chunk length 4, chunk type 4, width 4, height 4 and bit depth 1. The
  // raw byte is used because the decoded image has already been expanded and no longer shows the
  // stored type.
  constexpr size_t kColourTypeAt = 25;  // in IHDR, the first chunk
  f.colour_type = png.size() > kColourTypeAt ? png[kColourTypeAt] : -1;
  // Starts behind the 8-byte signature. A chunk takes 12 bytes besides its data: length, type and
  // checksum. An IHDR with 13 data bytes therefore leads from 8 to 33. The walk does not depend on
  // the decoding result, so a file libpng rejects still lists its chunks.
  for (size_t at = 8; at + 12 <= png.size();) {
    const size_t length = BigEndian(png, at);
    f.chunks.emplace_back(reinterpret_cast<const char*>(png.data()) + at + 4, 4);
    at += 12 + length;
  }
  return f;
}

// ---- JPEG ----

namespace {

// The manager must stay the first member: libjpeg hands back a pointer to it, and JpegErrorExit
// casts that pointer to the whole struct to reach the jump buffer.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
void JpegErrorExit(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1); }
void JpegQuiet(j_common_ptr) {}

bool ReadJpegWithLibjpeg(const Bytes* jpeg, JpegFile* f) {
  jpeg_decompress_struct c{};
  JpegErrors errors{};
  c.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegErrorExit;
  errors.manager.output_message = JpegQuiet;
  // Armed before the decompressor is created, since creation can fail too. The struct was zeroed
  // above, so destroying it at that point finds nothing to free.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&c);
    return false;
  }
  jpeg_create_decompress(&c);
  jpeg_mem_src(&c, jpeg->data(), jpeg->size());
  // Has to precede the header read, which is when markers are met and would otherwise be dropped.
  // The limit exceeds the longest possible comment, so none is cut.
  jpeg_save_markers(&c, JPEG_COM, 0xFFFF);
  jpeg_read_header(&c, TRUE);
  for (jpeg_saved_marker_ptr m = c.marker_list; m != nullptr; m = m->next)
    f->comments.emplace_back(reinterpret_cast<const char*>(m->data), m->data_length);
  // Unit 1 means dots per inch. Another unit, or different densities across and down, gives 0.
  f->dots_per_inch = c.density_unit == 1 && c.X_density == c.Y_density ? c.X_density : 0;
  // True when each component is sampled 1 by 1. Halved colour shows up as a 2 by 2 factor on the
  // luminance component and makes this false.
  f->full_chroma = true;
  for (int i = 0; i < c.num_components; ++i)
    f->full_chroma = f->full_chroma && c.comp_info[i].h_samp_factor == 1 && c.comp_info[i].v_samp_factor == 1;
  // At quality 100 libjpeg scales its tables down until each step is 1, so a single larger step
  // rules that quality out. Empty table slots are skipped.
  f->quality_100 = true;
  for (const JQUANT_TBL* q : c.quant_tbl_ptrs) {
    if (q == nullptr) continue;
    for (UINT16 step : q->quantval) f->quality_100 = f->quality_100 && step == 1;
  }
  // Must stand between the header read, which sets a default, and the start of decompression. It
  // ensures three bytes per pixel, as the buffer size below assumes.
  c.out_color_space = JCS_RGB;
  jpeg_start_decompress(&c);
  f->width = int(c.output_width);
  f->height = int(c.output_height);
  f->rgb.resize(size_t(f->width) * size_t(f->height) * 3);
  // libjpeg advances output_scanline itself, so each row lands straight in its place in the
  // buffer.
  while (c.output_scanline < c.output_height) {
    JSAMPROW row = f->rgb.data() + size_t(c.output_scanline) * size_t(f->width) * 3;
    jpeg_read_scanlines(&c, &row, 1);
  }
  jpeg_finish_decompress(&c);
  jpeg_destroy_decompress(&c);
  return true;
}

}  // namespace

JpegFile ReadJpeg(const Bytes& jpeg) {
  JpegFile f;
  f.ok = ReadJpegWithLibjpeg(&jpeg, &f);
  return f;
}

// ---- TIFF ----

namespace {

// Unlike the PNG source, the position may lie past the end, because a seek is not limited.
struct TiffSource {
  const Bytes* bytes;
  toff_t at = 0;
};
TiffSource& SourceOf(thandle_t h) { return *static_cast<TiffSource*>(h); }
tmsize_t TiffRead(thandle_t h, void* out, tmsize_t n) {
  TiffSource& s = SourceOf(h);
  // Reading past the end yields 0 bytes, and a request crossing the end is shortened: with 10
  // bytes, position 8 and a request for 4, it returns 2. libtiff judges a short count itself.
  if (n < 0 || s.at > s.bytes->size()) return 0;
  const size_t count = std::min(size_t(n), size_t(s.bytes->size() - s.at));
  std::memcpy(out, s.bytes->data() + s.at, count);
  s.at += count;
  return tmsize_t(count);
}
tmsize_t TiffWrite(thandle_t, void*, tmsize_t) { return -1; }
toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
  TiffSource& s = SourceOf(h);
  s.at = whence == SEEK_SET ? offset : whence == SEEK_CUR ? s.at + offset : s.bytes->size() + offset;
  return s.at;
}
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return SourceOf(h).bytes->size(); }
// Returning 0 says that the data cannot be mapped, which makes libtiff fetch everything through
// TiffRead.
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}

}  // namespace

TiffFile ReadTiff(const Bytes& tiff) {
  TiffFile f;
  TiffSource source{&tiff};
  TIFF* t = TIFFClientOpen("export", "r", &source, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                           TiffUnmap);
  if (t == nullptr) return f;
  uint32_t w = 0, h = 0;
  // TIFFGetField is variadic, so the compiler cannot check the pointers: dimensions need 32-bit
  // variables, resolutions float and the resolution unit 16 bits.
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetField(t, TIFFTAG_COMPRESSION, &f.compression);
  TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &f.bits);
  TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &f.samples);
  float x = 0, y = 0;
  UInt16 unit = 0;
  // The density is set only if both resolutions and the unit are present, the unit is inches and
  // the two values agree. Rounding makes 71.99 count as 72.
  if (TIFFGetField(t, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(t, TIFFTAG_YRESOLUTION, &y) &&
      TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &unit) && unit == RESUNIT_INCH && x == y)
    f.dots_per_inch = int(std::lround(x));
  std::vector<uint32_t> raster(size_t(w) * h);
  // Top-left orientation puts the top row first, like the other readers; libtiff's plain RGBA call
  // starts at the bottom. The tag fields are already filled at this point, so they can hold values
  // even when ok stays false.
  if (w > 0 && h > 0 && TIFFReadRGBAImageOriented(t, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
    f.ok = true;
    f.width = int(w);
    f.height = int(h);
    for (uint32_t p : raster) f.rgb.insert(f.rgb.end(), {UInt8(TIFFGetR(p)), UInt8(TIFFGetG(p)), UInt8(TIFFGetB(p))});
  }
  TIFFClose(t);
  return f;
}

// ---- GIF ----

namespace {

// A cursor over the GIF bytes. Byte, Word and Skip do not check the length themselves, so the
// caller asks Need first.
class GifWalk {
 public:
  explicit GifWalk(const Bytes& b) : m_b(b) {}
  bool Need(size_t n) const { return n <= m_b.size() - m_at; }
  UInt8 Byte() { return m_b[m_at++]; }
  int Word() {
    // Low byte first: 2C 01 is 300.
    const int v = m_b[m_at] | m_b[m_at + 1] << 8;
    m_at += 2;
    return v;
  }
  // Sub-blocks up to their 0x00, joined; false when cut off.
  bool SubBlocks(std::string& out) {
    // The bytes 03 a b c 02 d e 00 give "abcde" and leave the cursor just behind the zero.
    while (Need(1)) {
      const size_t n = Byte();
      if (n == 0) return true;
      if (!Need(n)) return false;
      out.append(reinterpret_cast<const char*>(m_b.data()) + m_at, n);
      m_at += n;
    }
    return false;
  }
  size_t at() const { return m_at; }
  void Skip(size_t n) { m_at += n; }
  const Bytes& m_b;
  size_t m_at = 0;
};

bool WalkGif(const Bytes& gif, GifFile& f) {
  GifWalk w(gif);
  // 13 bytes are the 6-byte signature, two 2-byte dimensions, the packed byte, and the background
  // and aspect bytes that are skipped below.
  if (!w.Need(13) || std::memcmp(gif.data(), "GIF89a", 6) != 0) return (f.error = "no header"), false;
  w.Skip(6);
  f.width = w.Word();
  f.height = w.Word();
  f.packed = w.Byte();
  w.Skip(2);
  if (f.packed & 0x80) {
    // The low three bits hold the exponent less one: a value of 1 means 4 colours, and 3 << 2 is
    // 12 bytes.
    const size_t size = 3u << ((f.packed & 7) + 1);
    if (!w.Need(size)) return (f.error = "cut global table"), false;
    f.global_table.assign(gif.begin() + long(w.at()), gif.begin() + long(w.at() + size));
    w.Skip(size);
  }
  // Success needs the trailer to be the very last byte. Running out of data, or a break on a cut
  // block, ends in the "no trailer" error below.
  while (w.Need(1)) {
    const UInt8 kind = w.Byte();
    if (kind == 0x3B) {
      if (w.Need(1)) return (f.error = "bytes after the trailer"), false;
      return true;
    }
    if (kind == 0x21) {
      if (!w.Need(1)) break;
      const UInt8 label = w.Byte();
      std::string data;
      if (label == 0xFF) {
        // The 12 bytes are the size byte, which must be 11, and the 11-byte identifier. Other
        // extensions are walked for their length and their data is dropped.
        if (!w.Need(12) || w.Byte() != 11) return (f.error = "application block size"), false;
        GifFile::Application app;
        app.id.assign(reinterpret_cast<const char*>(gif.data()) + w.at(), 11);
        w.Skip(11);
        if (!w.SubBlocks(app.data)) return (f.error = "cut application data"), false;
        f.applications.push_back(app);
      } else if (!w.SubBlocks(data)) {
        return (f.error = "cut extension"), false;
      }
    } else if (kind == 0x2C) {
      if (!w.Need(10)) break;
      // Skips left, top, width and height of the image, two bytes each.
      w.Skip(8);
      const UInt8 packed = w.Byte();
      if (packed & 0x80) w.Skip(3u << ((packed & 7) + 1));
      if (!w.Need(1)) break;
      f.minimum_code_size = w.Byte();
      std::string data;
      if (!w.SubBlocks(data)) return (f.error = "cut image data"), false;
      // Assignment replaces earlier data, so with several images the last one is kept. The end
      // offset is that of the closing zero byte, not the byte behind it.
      f.image_data.assign(data.begin(), data.end());
      f.image_data_end = w.at() - 1;
    } else {
      f.error = "unknown block " + std::to_string(kind);
      return false;
    }
  }
  f.error = "no trailer";
  return false;
}

}  // namespace

GifFile ReadGif(const Bytes& gif) {
  GifFile f;
  f.ok = WalkGif(gif, f);
  return f;
}

std::string GifTextRead12AfterId(const Bytes& gif) {
  const std::string all(gif.begin(), gif.end());
  const size_t id = all.find("Kestrovi");
  if (id == std::string::npos) return "(no extension)";
  // The text searched for has 8 characters; 3 more complete the 11-byte identifier and one is the
  // size of the first sub-block, so 12 leads to the first data byte. From there the raw bytes are
  // read up to a zero, and any further sub-block size bytes stay in the text.
  const size_t from = id + 12;
  const size_t end = all.find('\0', from);
  if (end == std::string::npos) return "(no NUL)";
  return dztest::UnpackedKvfText(std::string_view(all).substr(from, end - from));
}

std::string Unpacked(const std::string& packed) { return dztest::UnpackedKvfText(packed); }

// Expects 32-bit pixels with red in bits 16 to 23, green below it and blue lowest. An inverted or
// empty rectangle gives no bytes.
Bytes WorldRgb(GWorldPtr world) {
  PixMapHandle pm = GetGWorldPixMap(world);
  const PixMap& m = **pm;
  const int width = m.bounds.right - m.bounds.left, height = m.bounds.bottom - m.bounds.top;
  Bytes out(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 3);
  UInt8* to = out.data();
  for (int v = 0; v < height; ++v) {
    // Rows are stepped by rowBytes, which may be larger than the width times four.
    const auto* row = reinterpret_cast<const UInt32*>(m.baseAddr + size_t(v) * size_t(m.rowBytes));
    for (int h = 0; h < width; ++h, to += 3) {
      to[0] = UInt8(row[h] >> 16);
      to[1] = UInt8(row[h] >> 8);
      to[2] = UInt8(row[h]);
    }
  }
  return out;
}

Bytes RgbOf(const PngFile& png, int left, int top, int width, int height) {
  // Width 0 asks for everything from left and top to the far corner; the height argument is then
  // ignored.
  if (width == 0) {
    width = png.width - left;
    height = png.height - top;
  }
  // A rectangle that leaves the image, or an image without colour channels, gives an empty result.
  // Alpha is not copied: the source moves on by the channel count, the target by 3.
  if (!png.ok || png.channels < 3 || left < 0 || top < 0 || width < 0 || height < 0 || left + width > png.width ||
      top + height > png.height || png.pixels.size() < size_t(png.width) * size_t(png.height) * size_t(png.channels))
    return {};
  Bytes out(size_t(width) * size_t(height) * 3);
  UInt8* to = out.data();
  for (int v = 0; v < height; ++v) {
    const UInt8* from = png.pixels.data() + (size_t(top + v) * size_t(png.width) + size_t(left)) * size_t(png.channels);
    for (int h = 0; h < width; ++h, to += 3, from += png.channels) std::copy(from, from + 3, to);
  }
  return out;
}

// ---- Ghostscript and ink ----

GsRun RunGs(std::vector<std::string> args) {
  // The options go in front of the caller's arguments. Without -dNOPAUSE and -dBATCH, Ghostscript
  // would wait for input after a page and at the end.
  args.insert(args.begin(), {"gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH"});
  GsRun r;
  r.status = dztest::RunProgramWithOutput(args, &r.output);
  return r;
}

std::string OneRunThenEach(size_t count, const std::function<std::string(size_t, size_t)>& check,
                           const std::function<std::string(size_t)>& name) {
  // An empty string means success. The whole range is checked in one go, and the single items are
  // run again only after a failure, to name the culprits: for 3 items, check(0, 3), then (0, 1),
  // (1, 2) and (2, 3). If each passes alone, the message of the joint run is reported.
  if (count == 0) return {};
  const std::string all = check(0, count);
  if (all.empty()) return {};
  if (count == 1) return name(0) + ": " + all;
  std::string each;
  for (size_t i = 0; i < count; ++i)
    if (const std::string alone = check(i, i + 1); !alone.empty()) each += name(i) + ": " + alone + "\n";
  return each.empty() ? "all in one run: " + all : each;
}

std::string MovePages(const std::string& stem, const std::vector<std::string>& files) {
  char number[24];
  for (size_t i = 0; i < files.size(); ++i) {
    // Pages count from 1 with three digits, so files[0] comes from stem + "001.png". The first
    // failure stops the loop, and pages moved before it stay moved.
    std::snprintf(number, sizeof number, "%03zu", i + 1);
    std::error_code error;
    std::filesystem::rename(stem + number + ".png", files[i], error);
    if (error) return stem + number + ".png is missing";
  }
  return {};
}

// Looks at the pixel and its eight neighbours. At the border this asks for coordinates just
// outside the image, which at and faint_at therefore have to accept.
bool Ink::near(int h, int v, bool faintInk) const {
  for (int dv = -1; dv <= 1; ++dv)
    for (int dh = -1; dh <= 1; ++dh)
      if (faintInk ? faint_at(h + dh, v + dv) : at(h + dh, v + dv)) return true;
  return false;
}

size_t Ink::count() const { return size_t(std::count(dark.begin(), dark.end(), true)); }

// Each row is scanned only down to the best column so far. Without dark pixels the result is -1.
int Ink::rightmost() const {
  int right = -1;
  for (int v = 0; v < height; ++v)
    for (int h = width - 1; h > right; --h)
      if (dark[size_t(v) * width + h]) right = h;
  return right;
}

Ink InkOf(const Bytes& rgb, int width, int height) {
  Ink ink{width, height, std::vector<bool>(size_t(width) * height), std::vector<bool>(size_t(width) * height)};
  for (size_t i = 0; i < ink.dark.size() && 3 * i + 2 < rgb.size(); ++i) {
    // Compares the channel sum, which avoids a division. Grey 150 sums to 450: not below 384, so
    // not dark, but below 576, so faint. A dark pixel is thus faint as well. Pixels that the data
    // does not reach stay unmarked.
    const int sum = rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2];
    ink.dark[i] = sum < 3 * 128;
    ink.faint[i] = sum < 3 * 192;
  }
  return ink;
}

// Works in one direction: dark pixels of a with nothing of b within one pixel. Finding what b has
// in excess takes a second call with the arguments swapped. With faint set, lighter edge pixels of
// b also count as a match.
std::vector<std::pair<int, int>> Strays(const Ink& a, const Ink& b, bool faint) {
  std::vector<std::pair<int, int>> out;
  for (int v = 0; v < a.height; ++v)
    for (int h = 0; h < a.width; ++h)
      if (a.at(h, v) && !b.near(h, v, faint)) out.emplace_back(h, v);
  return out;
}

namespace {

// Behind libpng's long jump: no locals of the caller to clobber.
bool WritePngTo(FILE* file, int width, int height, const Bytes& rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // The null handlers leave libpng's own error handling in place, which jumps back here. The null
  // checks come first so that setjmp sees a valid struct.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 1);  // large sheets: speed over size
  png_set_IHDR(png, info, UInt32(width), UInt32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int v = 0; v < height; ++v) png_write_row(png, const_cast<png_bytep>(rgb.data() + size_t(v) * width * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

namespace {

// The families of the program's own fonts.
std::vector<std::string> OwnFamilies() {
  // The set removes duplicates and sorts, so the list does not depend on the order of the font
  // iterator.
  std::set<std::string> families;
  FMFontFamilyIterator iterator{};
  FMCreateFontFamilyIterator(&iterator);
  for (FMFontFamily family = 0; FMGetNextFontFamily(&iterator, &family) == noErr;) {
    FMFont font = kInvalidFont;
    if (FMGetFontFromFontFamilyInstance(family, 0, &font, nullptr) != noErr || !FMIsOwnFont(font)) continue;
    Str255 name = {};
    FMGetFontFamilyName(family, name);
    // A Pascal string: byte 0 is the length and the characters start at byte 1.
    families.emplace(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  FMDisposeFontFamilyIterator(&iterator);
  return {families.begin(), families.end()};
}

}  // namespace

std::string FontsConfig(bool programFonts) {
  static std::string made[2];
  // One path for each of the two variants. Once filled, it is returned without writing the file
  // again.
  std::string& path = made[programFonts];
  if (!path.empty()) return path;
  const std::string folder = dztest::TestOutputPath("exports/fontconfig");
  std::string fonts;
  if (programFonts) {
    fonts = "  <dir>" + std::string(DZ_SOURCE_DIR) + "/resources/fonts</dir>\n";
  } else {
    // Leaving the program's folder out would not be enough, since the same families may be
    // installed on the system whose configuration is included below. They are rejected by name
    // instead.
    fonts = "  <selectfont><rejectfont>\n";
    for (const std::string& family : OwnFamilies())
      fonts += "    <pattern><patelt name=\"family\"><string>" + family + "</string></patelt></pattern>\n";
    fonts += "  </rejectfont></selectfont>\n";
  }
  const std::string config = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                             "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n" +
                             fonts + "  <cachedir>" + folder + "/cache</cachedir>\n</fontconfig>\n";
  path = WriteOutput(std::string("fontconfig/") + (programFonts ? "with" : "without") + "-program-fonts.conf",
                     Bytes(config.begin(), config.end()));
  return path;
}

bool WriteRgbPng(const std::string& path, int width, int height, const Bytes& rgb) {
  if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * height * 3) return false;
  // The image is written under a temporary name and renamed when complete, so a reader does not
  // meet a half-written file under the final name.
  const std::string part = path + ".part";
  FILE* file = std::fopen(part.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = WritePngTo(file, width, height, rgb);
  // fclose stands first in the condition so that the file is closed even when writing failed. Its
  // result counts because buffered data may fail only at that point.
  const bool ok = std::fclose(file) == 0 && written;
  std::error_code ec;
  if (ok) std::filesystem::rename(part, path, ec);
  else std::filesystem::remove(part, ec);
  return ok && !ec;
}

// ---- EPS text ----

// The lines of the text, split at carriage returns.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // Text "a", return, "b", return gives two lines, with no empty one after the last return. Line
  // feeds are not split and stay in the line.
  for (std::string line; std::getline(in, line, '\r');) lines.push_back(line);
  return lines;
}

// The names the body sets fonts by.
std::set<std::string> FontsSet(const std::string& eps) {
  std::set<std::string> names;
  for (const std::string& line : Lines(eps)) {
    for (const char* op : {" BUZ0sf", " BUZ0vsf"}) {
      const size_t at = line.find(op);
      // The operator must end the line. Its leading space is part of the search text, so a longer
      // name that merely ends in the same letters is not taken.
      if (at == std::string::npos || at + std::strlen(op) != line.size()) continue;
      // The name runs from the last slash before the operator up to the operator: "/Foo BUZ0sf"
      // gives "Foo".
      const size_t slash = line.rfind('/', at);
      names.insert(line.substr(slash + 1, at - slash - 1));
    }
  }
  return names;
}

// The names of a DSC comment and its continuation lines; with a prefix
// ("font ") that each value carries.
std::set<std::string> DscNames(const std::string& eps, const std::string& comment, const std::string& prefix) {
  std::set<std::string> names;
  bool inside = false;
  for (const std::string& line : Lines(eps)) {
    std::string value;
    // The comment argument has to include the separator after the colon, as the prefix is compared
    // right behind it. With "%%X: " and "font ", the lines "%%X: font A" and "%%+ font B" give A
    // and B. A value without the prefix is passed over but does not end the block; any other line
    // does.
    if (line.rfind(comment, 0) == 0) {
      inside = true;
      value = line.substr(comment.size());
    } else if (inside && line.rfind("%%+ ", 0) == 0) {
      value = line.substr(4);
    } else {
      inside = false;
      continue;
    }
    if (value.rfind(prefix, 0) == 0) names.insert(value.substr(prefix.size()));
  }
  return names;
}

// The largest rate up to rate at which the equation's picture fits the
// drawing layer's 16-bit range, as the export falls to one.
int FittingRate(CEqEdit& doc, int rate) {
  // Tries rate, rate - 100 and so on, and stops measuring at 100 or below, so a rate of 100 is
  // returned untested.
  for (; rate > 100; rate -= 100) {
    // Made anew for each rate and kept alive while the frame is measured, so the measurement
    // belongs to that rate.
    eqview::StPictureSetting setting(doc, doc, SInt16(rate));
    HRect bounds, frame;
    doc.eq_get_all_frame(bounds, frame);
    const SInt32 w = std::max(bounds.right, frame.right) - std::min(bounds.left, frame.left);
    const SInt32 h = std::max(bounds.bottom, frame.bottom) - std::min(bounds.top, frame.top);
    if (std::max(w, h) + 4 * kScreenPad < 32000) break;
  }
  return rate;
}

ScreenShot ExportTest::Screen(int rate, SInt32& ox, SInt32& oy) {
  eqview::StPictureSetting setting(Doc(), Doc(), SInt16(rate));
  HRect bounds, frame;
  Doc().eq_get_all_frame(bounds, frame);
  // ox and oy tell the caller which document position the top-left pixel shows: pixel (x, y) lies
  // at (ox + x, oy + y).
  ox = std::min(bounds.left, frame.left) - kScreenPad;
  oy = std::min(bounds.top, frame.top) - kScreenPad;
  ScreenShot p;
  p.width = std::max(bounds.right, frame.right) + kScreenPad - ox;
  p.height = std::max(bounds.bottom, frame.bottom) + kScreenPad - oy;
  // The size must fit 16 bits. At high rates the caller can pass the rate through FittingRate
  // first.
  const Rect r{0, 0, SInt16(p.height), SInt16(p.width)};
  GWorldPtr world = nullptr;
  if (NewGWorld(&world, 0, &r, nullptr, nullptr, 0) != noErr) return {};
  CGrafPtr saved;
  GDHandle device;
  GetGWorld(&saved, &device);
  SetGWorld(world, nullptr);
  {
    // The inner block ends the drawer and the saved colour state while the offscreen world is
    // still current, before the old port returns.
    StColorPenState colours;
    StColorPenState::Normalize();
    CEqPortDraw drawer(&Doc());
    drawer.eq_apply_background_color();
    EraseRect(&r);
    // Moving by -ox and -oy puts the leftmost and topmost edge kScreenPad pixels inside: with left
    // at -10, ox is -10 - kScreenPad and the edge lands at column kScreenPad.
    drawer.__eq_draw_all(Doc().m_root, HRect{-ox, -oy, -ox, -oy}, HRect{0, 0, p.width, p.height});
  }
  SetGWorld(saved, device);
  p.rgb = WorldRgb(world);
  DisposeGWorld(world);
  return p;
}

// Screen | export | difference: ink on both gray, only on the screen red,
// only in the export blue; at a rate above 400 % a quarter of the size (a block
// shows the strongest of its pixels).
void WriteSheet(const std::string& path, const Ink& screen, const Ink& other, int rate) {
  const int step = rate > 400 ? 4 : 1;
  // Rounds up so that a partial block at the edge keeps its own pixel: width 1001 at step 4 gives
  // 251.
  const int w = (screen.width + step - 1) / step, h = (screen.height + step - 1) / step;
  // Three panels with a white column between neighbours: at w = 10 they start at columns 0, 11 and
  // 22 and the sheet is 32 wide.
  Bytes rgb(size_t(3 * w + 2) * h * 3, 255);
  auto put = [&](int panel, int x, int y, UInt8 r, UInt8 g, UInt8 b) {
    const size_t i = (size_t(y) * (3 * w + 2) + size_t(panel * (w + 1) + x)) * 3;
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool s = false, e = false, onlyS = false, onlyE = false;
      for (int dy = 0; dy < step; ++dy)
        for (int dx = 0; dx < step; ++dx) {
          // In a partial block at the right or bottom edge these coordinates pass the image
          // border.
          const int px = x * step + dx, py = y * step + dy;
          s = s || screen.at(px, py);
          e = e || other.at(px, py);
          // A pixel counts as a difference only if the other side has not even faint ink within
          // one pixel, so shifted or softened edges stay gray.
          onlyS = onlyS || (screen.at(px, py) && !other.near(px, py, true));
          onlyE = onlyE || (other.at(px, py) && !screen.near(px, py, true));
        }
      if (s) put(0, x, y, 0, 0, 0);
      if (e) put(1, x, y, 0, 0, 0);
      // A block with differences of both kinds is shown red, because the screen side is tested
      // first.
      if (onlyS) put(2, x, y, 230, 0, 0);
      else if (onlyE) put(2, x, y, 0, 0, 230);
      else if (s || e) put(2, x, y, 170, 170, 170);
    }
  WriteRgbPng(path, 3 * w + 2, h, rgb);
}

}  // namespace extest
