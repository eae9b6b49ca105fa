// Raster and PICT export: the picture played into a world, its pixels
// handed to an encoder, the equation's text put where each format keeps
// comments.
#include "export/raster/RasterExport.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "editor/core/EqEditorServices.h"
#include "editor/clipboard/EqPictureComments.h"
#include "export/raster/GifEncoder.h"
#include "export/raster/ImageEncoders.h"
#include "export/raster/IndexedPng.h"
#include "foundation/memory.h"
#include "platform/base/WalkHops.h"
#include "platform/draw/IndexedPixels.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "view/CEqPortDraw.h"
#include "view/EqPicture.h"

namespace {

// The opacity that lets light pixels show what lies under the picture.
constexpr int kAlphaStrength = 200;
// A JPEG comment only for a text of more than this many bytes.
constexpr size_t kShortestJpegText = 99;

struct WorldDeleter {
  void operator()(OpaqueGrafPort* world) const { DisposeGWorld(world); }
};
using World = std::unique_ptr<OpaqueGrafPort, WorldDeleter>;

struct PixMapDeleter {
  void operator()(PixMapHandle map) const { DisposePixMap(map); }
};

// Keeps the current port and device; restores them when it goes.
class StGWorldSaver {
 public:
  StGWorldSaver() { GetGWorld(&m_port, &m_device); }
  ~StGWorldSaver() { SetGWorld(m_port, m_device); }
  StGWorldSaver(const StGWorldSaver&) = delete;
  StGWorldSaver& operator=(const StGWorldSaver&) = delete;

 private:
  CGrafPtr m_port = nullptr;
  GDHandle m_device = nullptr;
};

bool HasHeader(PicHandle picture) {
  return picture != nullptr && *picture != nullptr && GetHandleSize(reinterpret_cast<Handle>(picture)) >= 10;
}

// The 0x00RRGGBB words of an area of the world as 8-bit red, green and blue
// rows, with `alpha` the opacity PngAlpha gives each pixel after them. The
// rows read the world: it must outlive them.
imageio::PixelRows RowsOf(GWorldPtr world, const Rect& area, bool alpha, int dotsPerInch) {
  const PixMap& map = **GetGWorldPixMap(world);
  imageio::PixelRows rows;
  rows.width = area.right - area.left;
  rows.height = area.bottom - area.top;
  rows.channels = alpha ? 4 : 3;
  rows.dots_per_inch = dotsPerInch;
  const Ptr first = map.baseAddr + size_t(area.top - map.bounds.top) * size_t(map.rowBytes) +
                    size_t(area.left - map.bounds.left) * sizeof(UInt32);
  rows.fill = [first, rowBytes = size_t(map.rowBytes), width = rows.width, alpha](int v, UInt8* out) {
    const auto* row = reinterpret_cast<const UInt32*>(first + size_t(v) * rowBytes);
    if (!alpha) {
      for (int h = 0; h < width; ++h) {
        *out++ = UInt8(row[h] >> 16), *out++ = UInt8(row[h] >> 8), *out++ = UInt8(row[h]);
      }
      return;
    }
    // An equation's pixels come in long runs of one colour: the opacity is
    // worked out again only where the colour changes.
    UInt32 colour = 0x00FFFFFF;
    UInt8 opacity = PngAlpha(0xFF, 0xFF, 0xFF, kAlphaStrength);
    for (int h = 0; h < width; ++h) {
      const UInt8 red = UInt8(row[h] >> 16), green = UInt8(row[h] >> 8), blue = UInt8(row[h]);
      if ((row[h] & 0x00FFFFFF) != colour) {
        colour = row[h] & 0x00FFFFFF;
        opacity = PngAlpha(red, green, blue, kAlphaStrength);
      }
      *out++ = red, *out++ = green, *out++ = blue, *out++ = opacity;
    }
  };
  return rows;
}

const Rect& BoundsOf(GWorldPtr world) { return (**GetGWorldPixMap(world)).bounds; }

// The palette of an image of at most 256 colours, made as its pixels are
// met: each new colour gets the next index.
class Palette {
 public:
  // The colour's index; none once a 257th colour is met. Most colours are
  // found in the first slot they hash to, without a branch that depends on
  // the colour before.
  std::optional<UInt8> IndexOf(UInt32 colour) {
    const Slot& first = mSlots[Hash(colour)];
    if (first.key == KeyOf(colour)) return first.index;
    return Probe(colour);
  }
  const std::vector<UInt32>& Colours() const { return mColours; }

 private:
  static constexpr size_t kSlots = 1024;  // at most a quarter full
  static constexpr UInt32 kUsed = 1u << 24;  // above a colour's bits
  static size_t Hash(UInt32 colour) { return (colour * 2654435761u) >> 22; }
  static UInt32 KeyOf(UInt32 colour) { return colour | kUsed; }
  struct Slot {
    UInt32 key = 0;  // the colour with kUsed, 0 while free
    UInt8 index = 0;
  };

  std::optional<UInt8> Probe(UInt32 colour) {
    for (size_t slot = Hash(colour);; slot = (slot + 1) % kSlots) {
      if (mSlots[slot].key == KeyOf(colour)) return mSlots[slot].index;
      if (mSlots[slot].key != 0) continue;
      if (mColours.size() == 256) return std::nullopt;
      mSlots[slot] = {KeyOf(colour), UInt8(mColours.size())};
      mColours.push_back(colour);
      return mSlots[slot].index;
    }
  }

  std::array<Slot, kSlots> mSlots{};
  std::vector<UInt32> mColours;
};

// A picture's pixels as palette indices, each row as a PNG compresses it
// (its filter byte, then an index a pixel), with the palette of the colours
// met: a whole world's rows, or a band's at a time. An equation's pixels
// come in long runs of one colour, which are indexed a block at a time.
class PaletteIndexer {
 public:
  static constexpr UInt32 kColourBits = 0x00FFFFFF;

  // The world's pixels `rows` (in its coordinates) as the rows in `out`,
  // its bytes written over (a buffer of a band before is reused as it is):
  // false once they hold a 257th colour.
  bool Index(GWorldPtr world, const Rect& rows, imageio::Bytes& out) {
    const PixMap& map = **GetGWorldPixMap(world);
    const size_t width = size_t(rows.right - rows.left);
    out.resize(size_t(rows.bottom - rows.top) * (1 + width));
    UInt8* to = out.data();
    for (int v = rows.top; v < rows.bottom; ++v) {
      const Ptr first = map.baseAddr + size_t(v - map.bounds.top) * size_t(map.rowBytes);
      const auto* row = reinterpret_cast<const UInt32*>(first) + (rows.left - map.bounds.left);
      *to++ = 0;  // no filter: see WritePng
      if (!IndexRow(row, width, to)) return false;
      to += width;
    }
    return true;
  }

  // The colours met, in the order of their indices: red, green, blue each.
  imageio::Bytes Colours() const {
    imageio::Bytes colours;
    for (const UInt32 c : mPalette.Colours()) colours.insert(colours.end(), {UInt8(c >> 16), UInt8(c >> 8), UInt8(c)});
    return colours;
  }
  // Each colour's opacity from PngAlpha, those opaque at the end left out
  // (none when all are).
  imageio::Bytes Opacities() const {
    imageio::Bytes opacity;
    for (const UInt32 c : mPalette.Colours())
      opacity.push_back(PngAlpha(UInt8(c >> 16), UInt8(c >> 8), UInt8(c), kAlphaStrength));
    while (!opacity.empty() && opacity.back() == 255) opacity.pop_back();
    return opacity;
  }

 private:
  // Pixels are compared a block at a time (without a branch among them, so
  // that they are compared side by side), while a block is all of the last
  // colour (the background, the inside of a stroke); else each is looked up
  // to the next block (a look-up costs less than a branch on whether the
  // colour changed, which edges make unforeseeable).
  static constexpr size_t kBlock = 16;

  static bool AllOf(const UInt32* pixels, UInt32 colour) {
    UInt32 differing = 0;
    for (size_t k = 0; k < kBlock; ++k) differing |= (pixels[k] ^ colour) & kColourBits;
    return differing == 0;
  }

  bool IndexRow(const UInt32* row, size_t width, UInt8* to) {
    UInt32 colour = kColourBits;
    std::optional<UInt8> index;
    for (size_t h = 0; h < width;) {
      if (index && h + kBlock <= width && AllOf(row + h, colour)) {
        std::memset(to + h, *index, kBlock);
        h += kBlock;
        continue;
      }
      for (const size_t blockEnd = std::min(width, h + kBlock); h < blockEnd; ++h) {
        colour = row[h] & kColourBits;
        index = mPalette.IndexOf(colour);
        if (!index) return false;
        to[h] = *index;
      }
    }
    return true;
  }

  Palette mPalette;
};

// The world's pixels as RGB, whole.
imageio::Pixels RgbOf(GWorldPtr world) {
  const imageio::PixelRows rows = RowsOf(world, BoundsOf(world), false, 0);
  imageio::Pixels p;
  p.width = rows.width;
  p.height = rows.height;
  p.channels = 3;
  const size_t stride = size_t(p.width) * 3;
  p.bytes.resize(stride * size_t(p.height));
  for (int v = 0; v < p.height; ++v) rows.fill(v, p.bytes.data() + size_t(v) * stride);
  return p;
}

// The resolution the files record: the one the picture was drawn at, so
// that the equation shows at the export scale in every format; none when
// "Image resolution info" is 0.
int ResolutionTag(int drawnDotsPerInch) {
  const ImportExportOption* options = CEqPref::sImpExpOptions;
  return options != nullptr && options->imageResolution == 0 ? 0 : drawnDotsPerInch;
}

int ResolutionTag(PicHandle picture) {
  return ResolutionTag(int(std::lround(QDGetPictureResolution(picture) / 65536.0)));
}

// The picture's pixels as RGB, with their resolution; false when it cannot be drawn.
bool PictureRgb(PicHandle picture, imageio::Pixels& out) {
  World world(pictToGWorld(picture));
  if (world == nullptr) return false;
  out = RgbOf(world.get());
  out.dots_per_inch = ResolutionTag(picture);
  return true;
}

const ImportExportOption* Options() { return CEqPref::sImpExpOptions; }

Handle BlockOf(const imageio::Bytes& bytes) {
  Handle block = new_handle(SInt32(bytes.size()));
  std::memcpy(*block, bytes.data(), bytes.size());
  return block;
}

// Whether one value lies within 85 % to 115 % of another.
bool Near(int value, int other) { return 100 * value >= 85 * other && 100 * value <= 115 * other; }

void PutBigEndian(UInt8* at, UInt32 v) {
  at[0] = UInt8(v >> 24);
  at[1] = UInt8(v >> 16);
  at[2] = UInt8(v >> 8);
  at[3] = UInt8(v);
}

// "Dezodavov", the text and a NUL: the JPEG comment's data.
std::string JpegComment(std::string_view text) {
  std::string comment(kKvfTextKeyword);
  comment.append(text);
  comment.push_back('\0');
  return comment;
}

}  // namespace

// ---- The steps ----

std::string_view CarriedText(Handle kvf) {
  if (kvf == nullptr || *kvf == nullptr) return {};
  const std::string_view all(*kvf, size_t(GetHandleSize(kvf)));
  return all.substr(0, all.find('\0'));
}

UInt8 PngAlpha(UInt8 red, UInt8 green, UInt8 blue, int strength) {
  // In hundredths of a level, so that the figures come out exact.
  const int luminance = 11 * blue + 30 * red + 59 * green;
  const int h = std::min(strength * (25500 - luminance) / 10000, 255);
  if (red == green && green == blue) return red < 129 ? 255 : UInt8(h);
  const bool nearGray = Near(red, green) && Near(green, blue) && Near(blue, red);
  return nearGray && h < 127 ? UInt8(h) : 255;
}

bool InsertKvfToPNG(Handle png, std::string_view text) {
  constexpr size_t kIendSize = 12, kSignatureSize = 8;
  if (png == nullptr || *png == nullptr || text.empty()) return false;
  const size_t size = size_t(GetHandleSize(png));
  if (size < kSignatureSize + kIendSize) return false;
  std::string chunk(4, '\0');
  chunk += "tEXt";
  chunk += kKvfTextKeyword;
  chunk.push_back('\0');
  chunk.append(text);
  const size_t dataLength = chunk.size() - 8;
  chunk.append(4, '\0');
  auto* bytes = reinterpret_cast<UInt8*>(chunk.data());
  PutBigEndian(bytes, UInt32(dataLength));
  const uLong crc = crc32(crc32(0, nullptr, 0), bytes + 4, uInt(dataLength + 4));
  PutBigEndian(bytes + 8 + dataLength, UInt32(crc));

  SetHandleSize(png, Size(size + chunk.size()));
  if (MemError() != noErr) return false;
  char* p = *png;
  std::memmove(p + size - kIendSize + chunk.size(), p + size - kIendSize, kIendSize);
  std::memcpy(p + size - kIendSize, chunk.data(), chunk.size());
  return true;
}

namespace {

// The picture drawn into a new world (*out), or why not: paramErr for no
// picture, cNoMemErr, or the player's error for a malformed one.
OSErr DrawIntoWorld(PicHandle picture, GWorldPtr* out) {
  *out = nullptr;
  if (!HasHeader(picture)) return paramErr;
  Rect frame;
  QDGetPictureBounds(picture, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  const bool empty = width <= 0 || height <= 0;
  const Rect bounds{0, 0, SInt16(empty ? 1 : height), SInt16(empty ? 1 : width)};
  GWorldPtr world = nullptr;
  if (const QDErr err = NewGWorld(&world, 0, &bounds, nullptr, nullptr, 0); err != noErr) return err;
  StGWorldSaver saved;
  SetGWorld(world, nullptr);
  ForeColor(blackColor);
  BackColor(whiteColor);
  EraseRect(&bounds);
  if (!empty) {
    DrawPicture(picture, &bounds);
    if (const OSErr err = QDError(); err != noErr) {
      DisposeGWorld(world);
      return err;
    }
  }
  *out = world;
  return noErr;
}

}  // namespace

GWorldPtr pictToGWorld(PicHandle picture) {
  GWorldPtr world = nullptr;
  DrawIntoWorld(picture, &world);
  return world;
}

bool hasQuickTimeEngine() { return true; }

// ---- The exports ----

namespace {

bool WhiteBackground() {
  const ImportExportOption* options = Options();
  return options == nullptr || options->whiteBackground != 0;
}

// Truecolour: the rows go from the drawn world straight to the encoder, so
// that a large picture is held once, not again as RGB and again with alpha.
bool TruecolourPng(GWorldPtr world, const Rect& area, int dotsPerInch, imageio::Bytes& png) {
  if (!WhiteBackground()) {
    if (imageio::EncodePng(RowsOf(world, area, true, dotsPerInch), {}, png)) return true;
    if (imageio::EncodePng(RowsOf(world, area, false, dotsPerInch), {.transparent_white = true}, png)) return true;
  }
  return imageio::EncodePng(RowsOf(world, area, false, dotsPerInch), {}, png);
}

Handle BlockWithText(const imageio::Bytes& png, std::string_view text) {
  Handle block = BlockOf(png);
  if (!text.empty()) InsertKvfToPNG(block, text);
  return block;
}

// An equation has at most 256 colours but for colours drawn smooth over
// others: a palette image, one byte a pixel, else truecolour, of the same
// pixels.
Handle PngOf(GWorldPtr world, const Rect& area, int dotsPerInch, std::string_view text) {
  imageio::Bytes png;
  PaletteIndexer indexer;
  imageio::IndexedImage image;
  image.width = area.right - area.left;
  image.height = area.bottom - area.top;
  image.dots_per_inch = dotsPerInch;
  bool encoded = indexer.Index(world, area, image.rows);
  if (encoded) {
    image.palette = indexer.Colours();
    if (!WhiteBackground()) image.opacity = indexer.Opacities();
    encoded = imageio::EncodeIndexedPng(image, png);
  }
  if (!encoded && !TruecolourPng(world, area, dotsPerInch, png)) return nullptr;
  return BlockWithText(png, text);
}

Handle PngOf(PicHandle picture, std::string_view text) {
  World world(pictToGWorld(picture));
  if (world == nullptr) return nullptr;
  return PngOf(world.get(), BoundsOf(world.get()), ResolutionTag(picture), text);
}

Handle JpegOf(PicHandle picture, std::string_view text, bool* textLeftOut) {
  if (textLeftOut != nullptr) *textLeftOut = false;
  imageio::Pixels rgb;
  if (!PictureRgb(picture, rgb)) return nullptr;
  std::string comment;
  if (text.size() > kShortestJpegText) {
    comment = JpegComment(text);
    if (comment.size() > imageio::kMaxJpegComment) {
      comment.clear();
      if (textLeftOut != nullptr) *textLeftOut = true;
    }
  }
  imageio::Bytes jpeg;
  if (!imageio::EncodeJpeg(rgb, comment, jpeg)) return nullptr;
  return BlockOf(jpeg);
}

// The text of the editor's packed string, up to a NUL as a block's is.
std::string_view TextOf(const HString& packed) {
  const std::string_view all = packed.view();
  return all.substr(0, all.find('\0'));
}

Handle ClipboardPng(PicHandle picture, const HString& packed) { return PngOf(picture, TextOf(packed)); }
Handle ClipboardJpeg(PicHandle picture, const HString& packed) { return JpegOf(picture, TextOf(packed), nullptr); }

}  // namespace

Handle ExportPNG(void*, PicHandle picture, Handle kvf) { return PngOf(picture, CarriedText(kvf)); }

namespace {

bool InsideTheWorld(GWorldPtr world, const Rect& area) {
  if (world == nullptr || EmptyRect(&area)) return false;
  const Rect& bounds = BoundsOf(world);
  return area.left >= bounds.left && area.top >= bounds.top && area.right <= bounds.right &&
         area.bottom <= bounds.bottom;
}

}  // namespace

Handle ExportPNG(GWorldPtr world, const Rect& area, int dotsPerInch, Handle kvf) {
  DZ_WALK_HOP();
  if (!InsideTheWorld(world, area)) return nullptr;
  return PngOf(world, area, ResolutionTag(dotsPerInch), CarriedText(kvf));
}

Handle ExportTruecolourPNG(GWorldPtr world, const Rect& area, int dotsPerInch, Handle kvf) {
  imageio::Bytes png;
  if (!InsideTheWorld(world, area) || !TruecolourPng(world, area, ResolutionTag(dotsPerInch), png)) return nullptr;
  return BlockWithText(png, CarriedText(kvf));
}

Handle ExportBitmapPNG(CEqPortDraw& drawer, Handle kvf, unsigned short alertIndex, int bandRows) {
  DZ_WALK_HOP();
  PaletteIndexer indexer;
  std::optional<imageio::IndexedPngStream> stream;
  eqview::PictureBands bands;
  bool manyColours = false;
  const eqview::TakeBand take = [&](GWorldPtr world, const Rect& rows) {
    if (!stream) stream.emplace(bands.frame.right - bands.frame.left, bands.frame.bottom - bands.frame.top,
                                ResolutionTag(bands.dpi));
    imageio::Bytes band = stream->SpareBand();
    manyColours = !indexer.Index(world, rows, band);
    return !manyColours && stream->Add(std::move(band));
  };
  imageio::Bytes png;
  if (drawer.eq_draw_picture_bands(alertIndex, bandRows, take, &bands) && stream &&
      stream->Finish(indexer.Colours(), WhiteBackground() ? imageio::Bytes() : indexer.Opacities(), png))
    return BlockWithText(png, CarriedText(kvf));
  if (!manyColours) return nullptr;
  // More than 256 colours: truecolour, of the pixels drawn whole.
  const eqview::PicturePixels pixels = drawer.eq_can_make_picture_pixels(alertIndex);
  if (pixels.world == nullptr) return nullptr;
  return ExportTruecolourPNG(pixels.world.get(), pixels.frame, pixels.dpi, kvf);
}

Handle ExportJpeg(void*, PicHandle picture, Handle kvf, bool* textLeftOut) {
  return JpegOf(picture, CarriedText(kvf), textLeftOut);
}

Handle ExportTIFF(void*, PicHandle picture) {
  imageio::Pixels rgb;
  if (!PictureRgb(picture, rgb)) return nullptr;
  imageio::Bytes tiff;
  if (!imageio::EncodeTiff(rgb, tiff)) return nullptr;
  return BlockOf(tiff);
}

Handle ExportGif(void*, PicHandle picture, Handle kvf) {
  GWorldPtr drawn = nullptr;
  const OSErr err = DrawIntoWorld(picture, &drawn);
  if (err == cNoMemErr) throw MemoryFullError();
  World world(drawn);
  if (world == nullptr) return nullptr;
  const std::unique_ptr<ColorTable*, void (*)(CTabHandle)> table(GetCTable(kStandard8BitTable), DisposeCTable);
  if (table == nullptr) throw MemoryFullError();
  const std::unique_ptr<PixMap*, PixMapDeleter> pixels(NewIndexedPixMap(world.get(), table.get()));
  if (pixels == nullptr) throw MemoryFullError();
  return pixmap_to_gif(pixels.get(), CarriedText(kvf));
}

Handle ExportPict(void* document, PicHandle picture, bool* textLeftOut) {
  if (textLeftOut != nullptr) *textLeftOut = false;
  if (document == nullptr || !HasHeader(picture)) return nullptr;
  const auto* bytes = reinterpret_cast<const char*>(*picture);
  const std::string_view all(bytes, size_t(GetHandleSize(reinterpret_cast<Handle>(picture))));
  if (textLeftOut != nullptr) *textLeftOut = all.find(eqpict::kClipMagic) == std::string_view::npos;
  Handle copy = new_handle(SInt32(all.size()));
  std::memcpy(*copy, all.data(), all.size());
  return copy;
}

void eq_use_export_images() {
  eq_editor_services().make_png = ClipboardPng;
  eq_editor_services().make_jpeg = ClipboardJpeg;
}
