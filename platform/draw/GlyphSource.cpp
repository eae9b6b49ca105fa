// Glyph images from the font service's FreeType faces: unhinted outlines, as
// the service measures them, with the face bits the font lacks made here
// (bold emboldened, italic slanted).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/draw/QDGlyphs.h"
#include "platform/fonts/Fonts.h"

namespace qd {

namespace {

using Key = std::tuple<FMFont, int, long, long, UInt32, bool>;

struct AntiAliasing {
  bool enabled = true;
  SInt16 minFontSize = 0;
};
AntiAliasing& TextAntiAliasing() {
  static AntiAliasing setting;
  return setting;
}

}  // namespace

bool AntiAliasingOn() { return TextAntiAliasing().enabled; }

namespace {

// Sizes are in 64ths of a pixel: a minimum of 12 becomes 12 << 6 = 768, so size 12 is drawn smooth
// and 11.5 (736) is not.
bool DrawnSmooth(long sizeY64) {
  const AntiAliasing& a = TextAntiAliasing();
  return a.enabled && sizeY64 >= long(a.minFontSize) << 6;
}

// A whole-pixel glyph as coverage: one bit per pixel to 0 or 255.
void CopyMonoBitmap(const FT_Bitmap& bitmap, GlyphImage* img) {
  for (int y = 0; y < img->rows; ++y)
    for (int x = 0; x < img->width; ++x) {
      // Rows start at multiples of pitch, which can be more than the bytes the pixels need. The
      // high bit is the leftmost pixel: x = 10 reads byte 1 with mask 0x20.
      const UInt8 byte = bitmap.buffer[y * bitmap.pitch + (x >> 3)];
      img->gray[size_t(y) * img->width + x] = (byte & (0x80 >> (x & 7))) ? 255 : 0;
    }
}

void CopyGrayBitmap(const FT_Bitmap& bitmap, GlyphImage* img) {
  for (int y = 0; y < img->rows; ++y)
    for (int x = 0; x < img->width; ++x) img->gray[size_t(y) * img->width + x] = bitmap.buffer[y * bitmap.pitch + x];
}

// Recently drawn glyphs, up to a budget of bytes, for one generation of the
// font service: after a reset the same font number can name another font.
struct GlyphCache {
  std::map<Key, GlyphImage> glyphs;
  size_t bytes = 0;
  unsigned generation = 0;
};
constexpr size_t kCacheBudget = size_t(8) << 20;

GlyphCache& Cache() {
  static GlyphCache cache;
  if (cache.generation != FMGetFontServiceGeneration()) {
    cache.glyphs.clear();
    cache.bytes = 0;
    cache.generation = FMGetFontServiceGeneration();
  }
  return cache;
}

}  // namespace

bool RenderGlyph(const TextState& text, long sx, long sy, const FMCharacter& character, GlyphImage* out) {
  // Sizes must be above 0 and at most 4096 pixels. Whenever this returns false, out has not been
  // written.
  if (sx <= 0 || sy <= 0 || sx > (4096L << 6) || sy > (4096L << 6)) return false;
  SInt16 synthetic = 0;
  if (ResolvePortFont(text, &synthetic) == kInvalidFont || character.font == kInvalidFont) return false;
  const bool smooth = DrawnSmooth(sy);
  // The smooth flag is part of the key, so changing the anti-aliasing setting needs no flush: the
  // other kind of image is found or made under its own key.
  const Key key{character.font, synthetic, sx, sy, character.glyph, smooth};
  GlyphCache& cache = Cache();
  if (auto it = cache.glyphs.find(key); it != cache.glyphs.end()) {
    *out = it->second;
    return true;
  }
  FT_Face face = reinterpret_cast<FT_Face>(FMGetFontFTFace(character.font));
  // At 72 dpi a point is a pixel, so sx and sy are pixel sizes.
  if (!face || FT_Set_Char_Size(face, sx, sy, 72, 72) != 0) return false;
  // The matrix is 16.16 fixed point: 0x3000 is 0.1875, so a point 16 pixels above the baseline
  // moves 3 pixels right.
  FT_Matrix shear{0x10000, synthetic & kFMStyleItalic ? 0x3000 : 0, 0, 0x10000};
  FT_Set_Transform(face, &shear, nullptr);
  const FT_Error err = FT_Load_Glyph(face, character.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  // The transform stays on the face, which others share, so it is taken off before the error check
  // can return.
  FT_Set_Transform(face, nullptr, nullptr);
  if (err != 0) return false;
  // A strength of 64 is one pixel, across only; the height stays.
  if (synthetic & kFMStyleBold) FT_Outline_EmboldenXY(&face->glyph->outline, 64, 0);
  if (FT_Render_Glyph(face->glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return false;
  const FT_GlyphSlot g = face->glyph;
  GlyphImage img;
  img.left = g->bitmap_left;
  img.top = g->bitmap_top;
  img.width = int(g->bitmap.width);
  img.rows = int(g->bitmap.rows);
  img.gray.resize(size_t(img.width) * img.rows);
  if (smooth)
    CopyGrayBitmap(g->bitmap, &img);
  else
    CopyMonoBitmap(g->bitmap, &img);
  const size_t cost = img.gray.size() + sizeof(GlyphImage);
  // An image of more than 512 KB is drawn but not kept, so one huge glyph can't push out many
  // small ones.
  if (cost <= kCacheBudget / 16) {
    // When the budget would be passed, the whole cache is dropped; no order of use is kept.
    if (cache.bytes + cost > kCacheBudget) {
      cache.glyphs.clear();
      cache.bytes = 0;
    }
    cache.glyphs.emplace(key, img);
    cache.bytes += cost;
  }
  *out = std::move(img);
  return true;
}

}  // namespace qd

void SetAntiAliasedTextEnabled(Boolean enable, SInt16 minFontSize) {
  qd::TextAntiAliasing() = {enable != 0, std::max<SInt16>(0, minFontSize)};
}

Boolean IsAntiAliasedTextEnabled(SInt16* minFontSize) {
  if (minFontSize) *minFontSize = qd::TextAntiAliasing().minFontSize;
  return qd::TextAntiAliasing().enabled;
}
