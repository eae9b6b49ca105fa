#include "platform/fonts/QuickDrawText.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/fonts/FontRegistry.h"

namespace {

TextState g_process_state;
TextState* g_state = &g_process_state;
Boolean g_outline_preferred = false;
Boolean g_preserve_glyph = false;
std::set<FontFallback> g_fallbacks;
unsigned g_fallback_resets = 0;  // counts ResetFontFallbacks

// ---- Exact scaling of design units: v * mul / div ----

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

struct Scale {
  std::int64_t mul = 0;  // size * numer
  std::int64_t div = 1;  // units per em * denom
  long round(long v) const { return long(floor_div(2 * v * mul + div, 2 * div)); }
  // Ink extremes are not whole units; v * mul / div as one double expression.
  long floor(double v) const { return long(std::floor(v * double(mul) / double(div))); }
  long ceil(double v) const { return long(std::ceil(v * double(mul) / double(div))); }
  // Clamped: huge sizes and ratios (from pictures) must not overflow 16.16.
  Fixed fixed(double v) const {
    const double f = std::floor(v * double(mul) * 65536.0 / double(div) + 0.5);
    return Fixed(std::clamp(f, double(INT32_MIN), double(INT32_MAX)));
  }
};

// The exact ink box of an outline: its points on the curve and the extremes
// of its curves between them.
struct BoxSink {
  double x0 = 0, y0 = 0;  // the current point
  double box[4] = {1e300, 1e300, -1e300, -1e300};
  bool any = false;

  void take(double x, double y) {
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
    any = true;
  }
  // Extremes of one coordinate of a quadratic (a, b, c) or cubic (a, b, c, d)
  // Bezier inside (0, 1); cb adds the point at each.
  template <typename F>
  static void extremes(const double* p, int degree, F cb) {
    if (degree == 2) {
      const double den = p[0] - 2 * p[1] + p[2];
      if (den != 0) {
        const double t = (p[0] - p[1]) / den;
        if (t > 0 && t < 1) cb(t);
      }
      return;
    }
    // Derivative of the cubic: a t^2 + b t + c.
    const double a = -p[0] + 3 * p[1] - 3 * p[2] + p[3];
    const double b = 2 * (p[0] - 2 * p[1] + p[2]);
    const double c = p[1] - p[0];
    if (a == 0) {
      if (b != 0) {
        const double t = -c / b;
        if (t > 0 && t < 1) cb(t);
      }
      return;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return;
    const double r = std::sqrt(disc);
    for (double t : {(-b + r) / (2 * a), (-b - r) / (2 * a)}) {
      if (t > 0 && t < 1) cb(t);
    }
  }
  static double at(const double* p, int degree, double t) {
    const double u = 1 - t;
    if (degree == 2) return u * u * p[0] + 2 * u * t * p[1] + t * t * p[2];
    return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
  }
  void curve(const double* xs, const double* ys, int degree) {
    for (int axis = 0; axis < 2; ++axis) {
      const double* p = axis == 0 ? xs : ys;
      extremes(p, degree, [&](double t) { take(at(xs, degree, t), at(ys, degree, t)); });
    }
    take(xs[degree], ys[degree]);
    x0 = xs[degree];
    y0 = ys[degree];
  }

  static int move(const FT_Vector* to, void* user) {
    auto* s = static_cast<BoxSink*>(user);
    s->x0 = double(to->x);
    s->y0 = double(to->y);
    s->take(s->x0, s->y0);
    return 0;
  }
  static int line(const FT_Vector* to, void* user) { return move(to, user); }
  static int conic(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* s = static_cast<BoxSink*>(user);
    const double xs[3] = {s->x0, double(c->x), double(to->x)};
    const double ys[3] = {s->y0, double(c->y), double(to->y)};
    s->curve(xs, ys, 2);
    return 0;
  }
  static int cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* s = static_cast<BoxSink*>(user);
    const double xs[4] = {s->x0, double(c1->x), double(c2->x), double(to->x)};
    const double ys[4] = {s->y0, double(c1->y), double(c2->y), double(to->y)};
    s->curve(xs, ys, 3);
    return 0;
  }
};

// A glyph's advance and ink box in design units, measured once per font.
fontsvc::GlyphUnits units_of(fontsvc::FontRecord& font, FT_Face face, UInt32 g) {
  auto it = font.units.find(g);
  if (it != font.units.end()) return it->second;
  fontsvc::GlyphUnits u;
  if (FT_Load_Glyph(face, g, fontsvc::kDesignUnitsLoad) == 0) {
    u.advance = face->glyph->metrics.horiAdvance;
    BoxSink sink;
    const FT_Outline_Funcs funcs{&BoxSink::move, &BoxSink::line, &BoxSink::conic, &BoxSink::cubic, 0, 0};
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) == 0 && sink.any) {
      u.x_min = sink.box[0];
      u.y_min = sink.box[1];
      u.x_max = sink.box[2];
      u.y_max = sink.box[3];
    }
  }
  font.units.emplace(g, u);
  return u;
}

SInt16 clamp16(long v) {
  return SInt16(std::clamp<long>(v, std::numeric_limits<SInt16>::min(), std::numeric_limits<SInt16>::max()));
}

// One glyph's metrics in pixels at a scale.
struct GlyphMetrics {
  long advance = 0;  // whole pixels, synthetic bold included
  Fixed aw = 0, lsb = 0;
  Rect bounds{};  // y-up ink box; all 0 for a blank glyph
  bool blank = true;
};

// A character of text and its metrics: the bytes it takes.
struct MeasuredCharacter {
  size_t length = 1;
  GlyphMetrics metrics;
};

// The port's font at a size and scale: the member, its face and scales.
struct PortFont {
  FMFont ref = kInvalidFont;
  fontsvc::FontRecord* font = nullptr;
  FT_Face face = nullptr;
  bool synthetic_bold = false;
  bool two_byte = false;  // its text is read a character of one or two bytes at a time
  Scale h, v;  // horizontal and vertical scales from design units

  PortFont() = default;
  PortFont(const TextState& s, Point numer, Point denom) {
    const SInt16 size = s.txSize > 0 ? s.txSize : kDefaultTextSize;
    SInt16 synthetic = 0;
    ref = ResolvePortFont(s, &synthetic);
    font = fontsvc::find_font(ref);
    if (font == nullptr || (face = open_face(*font)) == nullptr) return;
    synthetic_bold = (synthetic & kFMStyleBold) != 0;
    two_byte = FMIsTwoByteFont(ref);
    const std::int64_t upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    h = Scale{std::int64_t(size) * numer.h, upem * denom.h};
    v = Scale{std::int64_t(size) * numer.v, upem * denom.v};
  }
  explicit operator bool() const { return face != nullptr; }

  // In this font's design units, also when another font draws the
  // character: its units scale to this font's em, so that every glyph of
  // the text takes the port's size by one rule.
  fontsvc::GlyphUnits glyph(const FMCharacter& c) const {
    fontsvc::FontRecord* drawn = fontsvc::find_font(c.font);
    if (drawn == nullptr || drawn == font) return units_of(*font, face, c.glyph);
    FT_Face other = open_face(*drawn);
    if (other == nullptr) return {};
    fontsvc::GlyphUnits u = units_of(*drawn, other, c.glyph);
    if (other->units_per_EM != face->units_per_EM && other->units_per_EM > 0) {
      const double k = double(face->units_per_EM) / other->units_per_EM;
      u = {std::lround(u.advance * k), u.x_min * k, u.y_min * k, u.x_max * k, u.y_max * k};
    }
    return u;
  }

  GlyphMetrics metrics(const FMCharacter& c) const {
    const fontsvc::GlyphUnits u = glyph(c);
    const long extra = synthetic_bold ? 1 : 0;
    GlyphMetrics m;
    m.advance = h.round(u.advance) + extra;
    m.aw = h.fixed(u.advance) + Long2Fix(extra);
    m.lsb = h.fixed(u.x_min);
    m.blank = u.x_min == 0 && u.x_max == 0 && u.y_min == 0 && u.y_max == 0;
    if (!m.blank) {
      m.bounds.left = clamp16(h.floor(u.x_min));
      m.bounds.right = clamp16(h.ceil(u.x_max) + extra);
      m.bounds.top = clamp16(v.floor(u.y_min));
      m.bounds.bottom = clamp16(v.ceil(u.y_max));
    }
    return m;
  }

  // The character text begins with, of the left bytes there are.
  MeasuredCharacter measure(const UInt8* text, size_t left) const {
    const FMCharacter c = FMGetCharacter(ref, text, left);
    return {c.length, metrics(c)};
  }

  FontInfo info() const {
    FontInfo fi;
    if (face == nullptr) return fi;
    const long ascender = face->ascender, descender = -face->descender;
    const long gap = std::max<long>(0, face->height - ascender - descender);
    fi.ascent = clamp16(v.round(ascender));
    fi.descent = clamp16(v.round(descender));
    fi.widMax = clamp16(h.round(face->max_advance_width) + (synthetic_bold ? 1 : 0));
    fi.leading = clamp16(v.round(gap));
    return fi;
  }
};

constexpr Point kOne{1, 1};

// ---- Metrics of each family, face and size at 1:1, kept while the font
// service keeps its fonts: layout measures every glyph of an equation through
// them at every pass ----

struct SizeKey {
  SInt16 family, face, size;
  friend bool operator==(const SizeKey&, const SizeKey&) = default;
};
struct SizeKeyHash {
  size_t operator()(const SizeKey& k) const {
    return (size_t(UInt16(k.family)) << 24) ^ (size_t(UInt16(k.face)) << 16) ^ size_t(UInt16(k.size));
  }
};

struct SizedFont {
  PortFont font;
  FontInfo info;
  std::optional<FontFallback> fallback;  // recorded again after each reset of the record
  unsigned recorded = ~0u;               // the reset count it was last recorded at
  std::array<std::optional<GlyphMetrics>, 256> glyphs;
  // Two-byte text's characters by their first two bytes (a last lone byte
  // by itself, above 0xFFFF).
  std::unordered_map<UInt32, MeasuredCharacter> characters;

  MeasuredCharacter measure(const UInt8* text, size_t left) {
    if (!font.two_byte) {
      auto& g = glyphs[text[0]];
      if (!g) g = font.measure(text, 1).metrics;
      return {1, *g};
    }
    const UInt32 key = left >= 2 ? UInt32(text[0]) << 8 | text[1] : 0x10000u | text[0];
    auto [it, added] = characters.try_emplace(key);
    if (added) it->second = font.measure(text, std::min<size_t>(left, 2));
    return it->second;
  }
};

// Calls take(at, character) for each character of count bytes of text, as
// font (a PortFont or a SizedFont) reads them.
template <typename Font, typename Take>
void each_character(Font& font, const void* text, size_t count, Take take) {
  const auto* bytes = static_cast<const UInt8*>(text);
  for (size_t at = 0; at < count;) {
    const MeasuredCharacter c = font.measure(bytes + at, count - at);
    take(at, c.metrics);
    at += std::max<size_t>(c.length, 1);
  }
}

long text_width(auto& font, const void* text, size_t count) {
  long width = 0;
  each_character(font, text, count, [&](size_t, const GlyphMetrics& m) { width += m.advance; });
  return width;
}

struct SizeCache {
  unsigned generation = 0;
  std::unordered_map<SizeKey, std::unique_ptr<SizedFont>, SizeKeyHash> fonts;
  // The last one asked for: measuring a glyph asks for the same several times.
  SizeKey last{};
  SizedFont* last_font = nullptr;
};
SizeCache g_sizes;

SizedFont& recorded(SizedFont& f) {
  if (f.fallback && f.recorded != g_fallback_resets) {
    g_fallbacks.insert(*f.fallback);
    f.recorded = g_fallback_resets;
  }
  return f;
}

// The cached font of the port's family, face (its style bits) and size.
SizedFont& sized_font(const TextState& s) {
  // Sizes read from pictures are many: the cache starts afresh past a bound.
  constexpr size_t kMostSizes = 512;
  if (g_sizes.generation != fontsvc::generation() || g_sizes.fonts.size() >= kMostSizes) {
    g_sizes.fonts.clear();
    g_sizes.last_font = nullptr;
    g_sizes.generation = fontsvc::generation();
  }
  const SInt16 face = SInt16(s.txFace & (kFMStyleBold | kFMStyleItalic));
  const SizeKey key{s.txFont, face, s.txSize > 0 ? s.txSize : kDefaultTextSize};
  if (g_sizes.last_font != nullptr && g_sizes.last == key) return recorded(*g_sizes.last_font);
  auto& slot = g_sizes.fonts[key];
  if (!slot) {
    slot = std::make_unique<SizedFont>();
    slot->font = PortFont(TextState{key.family, key.face, s.txMode, key.size}, kOne, kOne);
    slot->info = slot->font.info();
    if (FMGetFontFromFontFamilyInstance(key.family, key.face, nullptr, nullptr) != noErr)
      slot->fallback = FontFallback{key.family, key.face, kApplicationFontFamily};
  }
  g_sizes.last = key;
  g_sizes.last_font = slot.get();
  return recorded(*slot);
}

}  // namespace

void SetPortTextState(TextState* state) { g_state = state != nullptr ? state : &g_process_state; }
TextState* GetPortTextState() { return g_state; }

void TextFont(SInt16 family) { g_state->txFont = family; }
void TextFace(SInt16 face) { g_state->txFace = SInt16(face & 0xFF); }
void TextSize(SInt16 size) { g_state->txSize = size; }
void TextMode(SInt16 mode) { g_state->txMode = mode; }

FMFont ResolvePortFont(const TextState& state, SInt16* syntheticFace) {
  FMFont font = kInvalidFont;
  FMFontStyle intrinsic = 0;
  if (FMGetFontFromFontFamilyInstance(state.txFont, state.txFace, &font, &intrinsic) != noErr) {
    g_fallbacks.insert({state.txFont, SInt16(state.txFace & (kFMStyleBold | kFMStyleItalic)), kApplicationFontFamily});
    if (FMGetFontFromFontFamilyInstance(kApplicationFontFamily, state.txFace, &font, &intrinsic) != noErr) {
      font = kInvalidFont;
      intrinsic = 0;
    }
  }
  if (syntheticFace != nullptr) {
    *syntheticFace = font != kInvalidFont ? SInt16(state.txFace & (kFMStyleBold | kFMStyleItalic) & ~intrinsic) : 0;
  }
  return font;
}

std::vector<FontFallback> GetFontFallbacks() { return {g_fallbacks.begin(), g_fallbacks.end()}; }
void ResetFontFallbacks() {
  g_fallbacks.clear();
  ++g_fallback_resets;
}

void GetFontInfo(FontInfo* info) {
  if (info != nullptr) *info = sized_font(*g_state).info;
}

SInt16 CharWidth(SInt16 ch) {
  SizedFont& sf = sized_font(*g_state);
  const UInt8 byte = UInt8(ch);
  return sf.font ? clamp16(sf.measure(&byte, 1).metrics.advance) : 0;
}

SInt16 TextWidth(const void* text, SInt16 first, SInt16 count) {
  if (text == nullptr || first < 0 || count <= 0) return 0;
  SizedFont& sf = sized_font(*g_state);
  if (!sf.font) return 0;
  return clamp16(text_width(sf, static_cast<const UInt8*>(text) + first, size_t(count)));
}

SInt16 StringWidth(ConstStr255Param s) { return s != nullptr ? TextWidth(s, 1, s[0]) : 0; }

Boolean IsOutline(Point numer, Point denom) { return sized_font(*g_state).font ? 1 : 0; }

void SetOutlinePreferred(Boolean on) { g_outline_preferred = on; }
Boolean GetOutlinePreferred() { return g_outline_preferred; }
void SetPreserveGlyph(Boolean on) { g_preserve_glyph = on; }
Boolean GetPreserveGlyph() { return g_preserve_glyph; }

OSErr OutlineMetrics(SInt16 byteCount, const void* text, Point numer, Point denom, SInt16* yMax, SInt16* yMin,
                     Fixed* awArray, Fixed* lsbArray, Rect* boundsArray) {
  if (byteCount < 0 || (byteCount > 0 && text == nullptr) || numer.h <= 0 || numer.v <= 0 || denom.h <= 0 ||
      denom.v <= 0) {
    return paramErr;
  }
  const bool unscaled = numer == kOne && denom == kOne;
  SizedFont* sized = unscaled ? &sized_font(*g_state) : nullptr;
  const PortFont scaled = unscaled ? PortFont() : PortFont(*g_state, numer, denom);
  if (unscaled ? !sized->font : !scaled) return kFMInvalidFontErr;
  long top = std::numeric_limits<long>::min(), bottom = std::numeric_limits<long>::max();
  // The second byte of a two-byte character has no glyph of its own.
  if (awArray != nullptr) std::fill_n(awArray, byteCount, 0);
  if (lsbArray != nullptr) std::fill_n(lsbArray, byteCount, 0);
  if (boundsArray != nullptr) std::fill_n(boundsArray, byteCount, Rect{});
  const auto take = [&](size_t i, const GlyphMetrics& m) {
    if (!m.blank) {
      top = std::max<long>(top, m.bounds.bottom);
      bottom = std::min<long>(bottom, m.bounds.top);
    }
    if (awArray != nullptr) awArray[i] = m.aw;
    if (lsbArray != nullptr) lsbArray[i] = m.lsb;
    if (boundsArray != nullptr) boundsArray[i] = m.bounds;
  };
  if (unscaled)
    each_character(*sized, text, size_t(byteCount), take);
  else
    each_character(scaled, text, size_t(byteCount), take);
  if (top == std::numeric_limits<long>::min()) top = bottom = 0;
  if (yMax != nullptr) *yMax = clamp16(top);
  if (yMin != nullptr) *yMin = clamp16(bottom);
  return noErr;
}

SInt16 StdTxMeas(SInt16 byteCount, const void* text, Point* numer, Point* denom, FontInfo* info) {
  const Point n = numer != nullptr ? *numer : kOne;
  const Point d = denom != nullptr ? *denom : kOne;
  if (n.h <= 0 || n.v <= 0 || d.h <= 0 || d.v <= 0) {
    if (info != nullptr) *info = FontInfo{};
    return 0;
  }
  const PortFont pf(*g_state, n, d);
  if (info != nullptr) *info = pf.info();
  if (!pf || byteCount <= 0 || text == nullptr) return 0;
  return clamp16(text_width(pf, text, size_t(byteCount)));
}
