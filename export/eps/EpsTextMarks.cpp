// Text marks as PostScript text in the fonts the drawing layer drew them in.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "export/eps/EpsMarkWriter.h"
#include "export/eps/PsText.h"
#include "platform/fonts/QuickDrawText.h"

namespace {

// The layer's synthetic italic (kMarkSlant) as the PostScript reads it.
constexpr const char* kSlantText = "0.1875";
// How far above its box's bottom a character said unseen has its baseline,
// of its size: the text font's descent.
constexpr double kUnseenDescent = 0.2;

// Characters a font that is not the program's own shows by name: those its
// standard encoding reads otherwise than Mac OS Roman (codes from 128, the
// quotes) and every other punctuation mark, as a printer font names them.
bool ByName(UInt8 code) {
  if (code >= 128 || code < 32) return true;
  if (std::strchr("+,-.= ", code) != nullptr) return false;
  return std::ispunct(code) != 0;
}

std::string FaceWords(SInt16 synthetic) {
  if ((synthetic & 3) == 3) return " - Bold Italic";
  return (synthetic & 1) ? " - Bold" : " - Italic";
}

}  // namespace

void EpsMarkWriter::SetFont(const FontKey& key, int size) {
  if (m_font && *m_font == key) return;
  if (key.sx == key.sy) {
    m_out += Len(key.sx / 64.0) + " " + ps::Name(key.name) + " BUZ0sf\r";
  } else {
    // The size and the two scales per mille, as the layer scales the glyphs.
    const double pm = 1000.0 / (64.0 * size);
    m_out += Len(size) + " " + ps::Fixed(key.sx * pm, 3) + " " + ps::Fixed(key.sy * pm, 3) + " " + ps::Name(key.name) +
             " BUZ0vsf\r";
  }
  if (key.slanted) m_out += "currentfont [1 0 -" + std::string(kSlantText) + " 1 0 0] makefont setfont\r";
  m_font = key;
}

void EpsMarkWriter::Codes(const Mark& mark, size_t from, size_t to, const std::vector<double>& at, bool bold) {
  const std::string text = ps::String(std::string_view(mark.text).substr(from, to - from));
  const double v = mark.from.v;
  const std::string shift = ps::Fixed(bold ? m_text->bold_shift : 0.0, 3);
  m_flags.use(EpsProc::kSh);
  if (to - from == 1) {
    m_out += text + " " + Pt(at[from], v);
    if (bold) m_out += " " + X(at[from]) + " " + shift + " add " + Y(v) + " BUZ0bsh\r";
    else m_out += " BUZ0sh\r";
    return;
  }
  // A run keeps the layer's own advances.
  std::string widths = "[";
  for (size_t i = from; i < to; ++i) {
    const double next = i + 1 < to ? at[i + 1] : at[i] + mark.advances[i] / 65536.0;
    widths += (i > from ? " " : "") + Len(next - at[i]);
  }
  widths += "]";
  m_out += Pt(at[from], v) + " moveto " + text + " " + widths + " xshow\r";
  if (bold) m_out += X(at[from]) + " " + shift + " add " + Y(v) + " moveto " + text + " " + widths + " xshow\r";
}

void EpsMarkWriter::Names(const Mark& mark, size_t from, size_t to, const std::vector<double>& at, bool bold,
                          const std::string& name) {
  m_flags.use(EpsProc::kGsh);
  const double v = mark.from.v;
  for (int copy = 0; copy < (bold ? 2 : 1); ++copy)
    for (size_t i = from; i < to; ++i) {
      const std::string x = copy == 0 ? X(at[i]) : X(at[i]) + " " + ps::Fixed(m_text->bold_shift, 3) + " add";
      const std::string glyph = name.empty() ? eps_mac_glyph_name(UInt8(mark.text[i])) : name;
      m_out += "[/" + glyph + "] " + x + " " + Y(v) + " BUZ0gsh\r";
    }
}

void EpsMarkWriter::Text(const Mark& mark) {
  if (m_text == nullptr || mark.text.empty() || mark.advances.size() != mark.text.size()) return;
  const TextState state{mark.font, SInt16(mark.face), kTextModeSrcOr, mark.size};
  SInt16 synthetic = 0;
  const FMFont font = ResolvePortFont(state, &synthetic);
  if (font == kInvalidFont) return;
  const int size = mark.size > 0 ? mark.size : kDefaultTextSize;
  const long sx = mark_glyph_size64(size, mark.numer.h, mark.denom.h), sy = mark_glyph_size64(size, mark.numer.v, mark.denom.v);
  if (sx <= 0 || sy <= 0 || sx > kMarkLargestSize64 || sy > kMarkLargestSize64) return;
  if (synthetic != 0) {
    Str255 family = {};
    GetFontName(mark.font, family);
    const std::string missing = std::string(reinterpret_cast<const char*>(family + 1), family[0]) + FaceWords(synthetic);
    auto& list = m_text->missing_styles;
    if (std::find(list.begin(), list.end(), missing) == list.end()) list.push_back(missing);
  }
  if (!Ink(mark)) return;
  // Each glyph's pen position, as the layer rounds it.
  std::vector<double> at(mark.text.size());
  long long x = 0;
  for (size_t i = 0; i < at.size(); ++i) {
    at[i] = mark.from.h + double((x + 0x8000) >> 16);
    x += mark.advances[i];
  }
  if (FMIsTwoByteFont(font)) {
    Outlines(mark, 0, mark.text.size());
  } else if (m_node_character != 0) {
    NodeText(mark, font, synthetic, at, size, sx, sy);
  } else {
    Fonts(mark, font, synthetic, at, size, sx, sy, 0, at.size());
  }
  if ((mark.face & underline) != 0) {
    // The layer's underline: one pixel high, below the baseline, as wide as the text.
    const double width = double((x + 0x8000) >> 16);
    m_flags.use(EpsProc::kLine);
    m_out += Pt(mark.from.h, mark.from.v + 1) + " " + Pt(mark.from.h + width, mark.from.v + 2) + " BUZ0line\r";
  }
}

void EpsMarkWriter::Fonts(const Mark& mark, FMFont font, SInt16 synthetic, const std::vector<double>& at, int size,
                          long sx, long sy, size_t from, size_t to) {
  const bool bold = (synthetic & kFMStyleBold) != 0 && m_text->bold_shift != 0;
  const auto* bytes = reinterpret_cast<const UInt8*>(mark.text.data());
  for (size_t i = from; i < to;) {
    const FMFont drawn = FMGetFontForByte(font, bytes[i]);
    const std::optional<std::string> name = m_text->fonts.Use(drawn);
    const bool byName = !m_text->fonts.ByCode(drawn) && ByName(bytes[i]);
    size_t j = i + 1;
    while (!m_text->by_char && j < to && FMGetFontForByte(font, bytes[j]) == drawn &&
           (m_text->fonts.ByCode(drawn) || ByName(bytes[j]) == byName))
      ++j;
    if (name) {
      SetFont({*name, sx, sy, (synthetic & kFMStyleItalic) != 0}, size);
      if (byName) Names(mark, i, j, at, bold);
      else Codes(mark, i, j, at, bold);
    }
    i = j;
  }
}

void EpsMarkWriter::WriteNode(const EPSF& record) {
  const MarkNodeText text = mark_node_text(*record.node);
  m_node_character = text.character;
  m_node_said = false;
  for (const Mark& mark : record.marks) Write(mark);
  if (text.character != 0 && text.without_glyphs && !m_node_said) Unseen(record);
  m_node_character = 0;
}

void EpsMarkWriter::Unseen(const EPSF& record) {
  static const unsigned char kTextFamily[] = "\x0cKVCenturyNew";
  FMFont font = kInvalidFont;
  FMFontStyle intrinsic = 0;
  const FMFontFamily family = FMGetFontFamilyFromName(kTextFamily);
  if (m_text == nullptr || family == kInvalidFontFamily ||
      FMGetFontFromFontFamilyInstance(family, 0, &font, &intrinsic) != noErr)
    return;
  const std::optional<std::string> name = m_text->fonts.Use(font);
  const std::optional<std::string> glyph = name ? m_text->fonts.Glyph(font, m_node_character) : std::nullopt;
  const SInt32 height = record.bottom - record.top;
  if (!glyph || height <= 0) return;
  // Ghostscript's own operator for a PDF's invisible text; a reader without
  // it shows nothing rather than the character.
  m_out += "/.settextrenderingmode where {pop gsave 3 .settextrenderingmode\r";
  m_font.reset();
  SetFont({*name, long(height) * 64, long(height) * 64, false}, int(height));
  m_flags.use(EpsProc::kGsh);
  const double left = record.left - m_dh, baseline = record.bottom - m_dv - kUnseenDescent * height;
  m_out += "[/" + *glyph + "] " + Pt(left, baseline) + " BUZ0gsh grestore} if\r";
  m_font.reset();
}

void EpsMarkWriter::NodeText(const Mark& mark, FMFont font, SInt16 synthetic, const std::vector<double>& at, int size,
                             long sx, long sy) {
  const auto* bytes = reinterpret_cast<const UInt8*>(mark.text.data());
  size_t i = 0;
  if (!m_node_said) {
    m_node_said = true;
    const FMFont drawn = FMGetFontForByte(font, bytes[0]);
    const std::optional<std::string> name = m_text->fonts.Use(drawn);
    const std::optional<std::string> alias =
        name ? m_text->fonts.Alias(drawn, bytes[0], m_node_character) : std::nullopt;
    if (alias && !alias->empty()) {
      SetFont({*name, sx, sy, (synthetic & kFMStyleItalic) != 0}, size);
      Names(mark, 0, 1, at, (synthetic & kFMStyleBold) != 0 && m_text->bold_shift != 0, *alias);
    } else {
      Fonts(mark, font, synthetic, at, size, sx, sy, 0, 1);
    }
    i = 1;
  }
  Outlines(mark, i, mark.text.size());
}

// Two-byte text is drawn from fonts a reader may not have (a substitute,
// fonts found character by character), and a PostScript font of its
// encoding would have to travel whole: its glyphs go as filled outlines,
// placed and made bold or italic as the layer draws them. So do the glyphs
// of a node after the one that says its character.
void EpsMarkWriter::Outlines(const Mark& mark, size_t from, size_t to) {
  if (from >= to) return;
  MarkTextRun run;
  if (!mark_text_run(mark, run)) return;
  constexpr double kEm = 1000;
  std::vector<GlyphPathOp> path;
  for (const MarkGlyph& g : mark_glyphs(mark, run, kEm)) {
    if (g.at < from || g.at >= to) continue;
    if (!FMGetGlyphPath(g.font, g.glyph, kEm, kEm, &path) || path.empty()) continue;
    mark_cubic_outline(path);
    const auto point = [&g, this](const GlyphPathOp& op, int i) {
      return Pt(g.a * op.x[i] + g.c * op.y[i] + g.e, g.d * op.y[i] + g.f);
    };
    m_out += "newpath\r";
    for (const GlyphPathOp& op : path) {
      switch (op.kind) {
        case GlyphPathOp::kMove: m_out += point(op, 0) + " moveto\r"; break;
        case GlyphPathOp::kLine: m_out += point(op, 0) + " lineto\r"; break;
        case GlyphPathOp::kQuad:  // none: made cubic above
        case GlyphPathOp::kCubic:
          m_out += point(op, 0) + " " + point(op, 1) + " " + point(op, 2) + " curveto\r";
          break;
        case GlyphPathOp::kClose: m_out += "closepath\r"; break;
      }
    }
    m_out += "fill\r";
  }
}
