// The pass-long memory of glyph and line metrics (StGlyphMetrics).
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "layout/CEqnLayout.h"
#include "platform/fonts/QuickDrawText.h"

namespace {

// What a measurement depends on: the font as the document describes it for
// the node, the code (or none, for line metrics) and the text switches.
struct GlyphKey {
  std::string_view name;
  SInt16 face;
  float size;
  SInt32 code;
  bool outline;
  bool preserve;
};

constexpr SInt32 kLineMetrics = -1;
// Glyphs of a named font are kept apart from nodes' glyphs: a node's record
// keeps the node's own description beside the metrics.
constexpr SInt32 kNamedFontGlyph = 0x10000;

struct StoredKey {
  std::string name;
  SInt16 face;
  float size;
  SInt32 code;
  bool outline;
  bool preserve;
  GlyphKey view() const { return {name, face, size, code, outline, preserve}; }
};

bool same_key(const GlyphKey& a, const GlyphKey& b) {
  return a.name == b.name && a.face == b.face && std::memcmp(&a.size, &b.size, sizeof a.size) == 0 &&
         a.code == b.code && a.outline == b.outline && a.preserve == b.preserve;
}

struct KeyHash {
  using is_transparent = void;
  size_t operator()(const GlyphKey& k) const {
    UInt32 size_bits = 0;
    std::memcpy(&size_bits, &k.size, sizeof size_bits);
    size_t h = std::hash<std::string_view>{}(k.name);
    for (const size_t part : {size_t(UInt16(k.face)), size_t(size_bits), size_t(UInt32(k.code)),
                              size_t(k.outline) << 1 | size_t(k.preserve)})
      h = (h ^ part) * 0x100000001b3ull;
    return h;
  }
  size_t operator()(const StoredKey& k) const { return (*this)(k.view()); }
};

struct KeyEqual {
  using is_transparent = void;
  bool operator()(const StoredKey& a, const StoredKey& b) const { return same_key(a.view(), b.view()); }
  bool operator()(const GlyphKey& a, const StoredKey& b) const { return same_key(a, b.view()); }
  bool operator()(const StoredKey& a, const GlyphKey& b) const { return same_key(a.view(), b); }
};

// The metrics a measurement left in a node's glyph record.
using Measured = std::unordered_map<StoredKey, HCharInfo, KeyHash, KeyEqual>;
thread_local Measured t_measured_glyphs;
thread_local int t_open_glyph_passes = 0;

// The key of the node's font as CEqn describes it for measuring: the name
// first, since naming it decides whether the face is in the name.
GlyphKey key_of(CEqn& doc, CEq* node, SInt32 code) {
  const std::string_view name = doc.eq_font_name(node);
  const SInt16 face = doc.eq_get_font_face(node);
  const float size = doc.eq_get_font_view_size(node);
  return {name, face, size > 0 ? size : 0.0f, code, GetOutlinePreferred() != 0, GetPreserveGlyph() != 0};
}

// The glyph record measure() gives, taken from the pass's memory when the
// same key was measured before.
template <typename Measure>
const HCharInfo& remembered(const GlyphKey& key, Measure measure) {
  if (auto found = t_measured_glyphs.find(key); found != t_measured_glyphs.end()) return found->second;
  // Kept before measuring: the name may be the document's buffer of full names.
  StoredKey stored{std::string(key.name), key.face, key.size, key.code, key.outline, key.preserve};
  return t_measured_glyphs.emplace(std::move(stored), measure()).first->second;
}

}  // namespace

StGlyphMetrics::StGlyphMetrics() {
  if (t_open_glyph_passes++ == 0) t_measured_glyphs.clear();
}

StGlyphMetrics::~StGlyphMetrics() {
  if (--t_open_glyph_passes == 0) t_measured_glyphs.clear();
}

void StGlyphMetrics::char_info(CEqn& doc, CEq* node) {
  if (node == nullptr) return;
  if (t_open_glyph_passes == 0) return doc.eq_get_char_info(node);
  const HCharInfo& m = remembered(key_of(doc, node, node->m_char_info.m_code), [&] {
    doc.eq_get_char_info(node);
    return node->m_char_info;
  });
  node->m_char_info.take_metrics(m);
}

void StGlyphMetrics::font_info(CEqn& doc, CEq* node) {
  if (node == nullptr) return;
  if (t_open_glyph_passes == 0) return doc.eq_get_font_info(node);
  const HCharInfo& m = remembered(key_of(doc, node, kLineMetrics), [&] {
    doc.eq_get_font_info(node);
    return node->m_char_info;
  });
  // Line metrics only: the rest of the record is the node's own.
  HCharInfo& g = node->m_char_info;
  g.m_ascent = m.m_ascent;
  g.m_descent = m.m_descent;
  g.m_widMax = m.m_widMax;
  g.m_leading = m.m_leading;
  g.m_width = 0;
  g.m_lsb = 0;
}

namespace {

HCharInfo measure_glyph(std::string_view font, SInt16 face, float size, UInt8 code) {
  HCharInfo g;
  g.m_name.ncopy(font.data(), long(font.size()));
  g.m_face = face;
  if (size >= 1) g.m_size = size;
  g.m_code = code;
  g.get_char_info();
  return g;
}

GlyphKey named_glyph_key(std::string_view font, SInt16 face, float size, UInt8 code) {
  return {font, face, size >= 1 ? size : 0.0f, kNamedFontGlyph | code, GetOutlinePreferred() != 0,
          GetPreserveGlyph() != 0};
}

float ink_middle_of(const HCharInfo& g) { return float(g.m_top + g.m_bottom) * 0.5f; }

}  // namespace

HCharInfo StGlyphMetrics::glyph(std::string_view font, SInt16 face, float size, UInt8 code) {
  if (t_open_glyph_passes == 0) return measure_glyph(font, face, size, code);
  return remembered(named_glyph_key(font, face, size, code), [&] { return measure_glyph(font, face, size, code); });
}

float StGlyphMetrics::ink_middle(std::string_view font, SInt16 face, float size, UInt8 code) {
  if (t_open_glyph_passes == 0) return ink_middle_of(measure_glyph(font, face, size, code));
  return ink_middle_of(
      remembered(named_glyph_key(font, face, size, code), [&] { return measure_glyph(font, face, size, code); }));
}
