// Text: the port's font, face, size and mode, drawn and measured through the
// glyph source.
#include <cairo.h>

#include <algorithm>
#include <vector>

#include "platform/draw/QDGlyphs.h"
#include "platform/draw/QDPrivate.h"

namespace {

int PortSize(const TextState& t) { return t.txSize > 0 ? t.txSize : kDefaultTextSize; }

long Scaled64(int size, int numer, int denom) {
  if (numer <= 0 || denom <= 0) return 0;
  return long(size) * 64 * numer / denom;
}

// Blends one glyph's coverage into the port through the drawing clip.
void BlendGlyph(CGrafPtr port, const qd::GlyphImage& g, int penH, int penV, const pixman_region32_t* clip) {
  const qd::CoverageMask mask{penH + g.left, penV - g.top, g.width, g.rows, g.width, g.gray.data()};
  BlendCoverage(port, mask, clip, qd::TextOf(port).txMode);
}

}  // namespace

void StdText(SInt16 count, const void* text, Point numer, Point denom) {
  CGrafPtr port = qd::CurrentPort();
  if (port->callLog) {
    std::string s(static_cast<const char*>(text), text && count > 0 ? size_t(count) : 0);
    qd::LogText(port, "StdText(\"" + s + "\"," + qd::Args(numer.h, numer.v, denom.h, denom.v) + ")");
  }
  if (!text || count <= 0) return;
  QDDrawOp op;
  op.kind = QDDrawOp::kText;
  op.from = port->pen.pnLoc;
  op.text = static_cast<const char*>(text);
  op.count = count;
  op.numer = numer;
  op.denom = denom;
  qd::Notify(port, op);
  const TextState& settings = qd::TextOf(port);
  const int size = PortSize(settings);
  const long sx = Scaled64(size, numer.h, denom.h), sy = Scaled64(size, numer.v, denom.v);
  // Where each glyph starts, from the font service's advances at this scale.
  std::vector<Fixed> advances(size_t(count), 0);
  if (OutlineMetrics(count, text, numer, denom, nullptr, nullptr, advances.data(), nullptr, nullptr) != noErr) {
    return;
  }
  Point n = numer, d = denom;
  const SInt16 width = StdTxMeas(count, text, &n, &d, nullptr);
  const int penH = port->pen.pnLoc.h, penV = port->pen.pnLoc.v;
  if (qd::Visible(port) && port->pixels) {
    pixman_region32_t clip;
    pixman_region32_init(&clip);
    qd::DrawingClip(port, &clip);
    if ((settings.txMode & 3) == srcCopy) {  // copy mode clears the text's cells to the background first
      FontInfo info;
      StdTxMeas(count, text, &n, &d, &info);
      pixman_region32_t cell;
      pixman_region32_init_rect(&cell, penH, penV - info.ascent, unsigned(std::max<int>(0, width)),
                                unsigned(std::max(0, info.ascent + info.descent)));
      DrawShape(port, &cell, qd::Ink::kErase, port->bkPat, patCopy);
      pixman_region32_fini(&cell);
    }
    const auto* bytes = static_cast<const UInt8*>(text);
    const FMFont font = ResolvePortFont(settings, nullptr);
    long long x = 0;  // 16.16, wide: a large ratio can run far past 16 bits
    qd::GlyphImage g;
    // A glyph reaches at most a few ems from its pen position: those that
    // cannot reach the clip are not rendered.
    const long reach = 3 * (std::max(sx, sy) >> 6) + 2;
    const pixman_box32_t* limit = pixman_region32_extents(&clip);
    const bool rowVisible = penV + reach > limit->y1 && penV - reach < limit->y2;
    for (size_t i = 0; i < size_t(count) && x < (65536LL << 16) && rowVisible;) {
      const FMCharacter character = FMGetCharacter(font, bytes + i, size_t(count) - i);
      const long gx = penH + long((x + 0x8000) >> 16);
      // A character's advance stands at its first byte.
      for (size_t k = 0; k < character.length; ++k) x += advances[i + k];
      i += std::max<size_t>(character.length, 1);
      if (gx - reach >= limit->x2 || gx + reach <= limit->x1) continue;
      if (RenderGlyph(settings, sx, sy, character, &g)) BlendGlyph(port, g, int(gx), penV, &clip);
    }
    if ((settings.txFace & underline) && width > 0) {
      pixman_region32_t line;
      pixman_region32_init_rect(&line, penH, penV + 1, unsigned(width), 1);
      DrawShape(port, &line, qd::Ink::kPattern, port->pen.pnPat, patOr);
      pixman_region32_fini(&line);
    }
    pixman_region32_fini(&clip);
    cairo_surface_mark_dirty(port->surface);
  }
  port->pen.pnLoc.h = SInt16(penH + width);
}

void DrawText(const void* text, SInt16 first, SInt16 count) {
  if (!text || first < 0) return;
  StdText(count, static_cast<const char*>(text) + first, Point{1, 1}, Point{1, 1});
}

void DrawChar(char ch) { DrawText(&ch, 0, 1); }

void DrawString(ConstStr255Param s) {
  if (s) DrawText(s + 1, 0, s[0]);
}

