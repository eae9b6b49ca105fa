// Text settings of the current drawing port and the measuring calls that read
// them: font family, face, size and transfer mode, line metrics, character and
// text widths, and the outline metrics of single glyphs.
//
// Every length is in whole pixels of the port (one pixel per point at 100%):
// the font's design units scaled by size / units-per-em, unhinted. Rounding:
// line metrics and advances to the nearest pixel (halves up); ink boxes
// outwards (left and bottom down, right and top up). Ink boxes are y-up, as the
// outline calls give them: Rect.top holds the lowest ink (below the baseline is
// negative) and Rect.bottom the highest.
//
// Text in a font of a two-byte script is measured a character of one or two
// bytes at a time (FMGetCharacter): a character's advance and box stand at
// its first byte, its second byte has none; a character drawn from another
// font is scaled from that font's em as the port font's would be.
//
// A face bit that the family has no member for is synthesised: bold widens
// every advance and ink box by one pixel; italic leaves the metrics alone.
//
// The drawing layer keeps a TextState in each port and makes the current
// port's state current here (SetPortTextState); without a port the calls work
// on one process-wide state.
#pragma once

#include <compare>
#include <vector>

#include "platform/base/MacTypes.h"
#include "platform/fonts/Fonts.h"

using Fixed = SInt32;  // 16.16

inline constexpr Fixed Long2Fix(long x) { return Fixed(x * 65536L); }
// To whole pixels, halves up.
inline constexpr long Fix2Long(Fixed x) { return (long(x) + 0x8000) >> 16; }

struct FontInfo {
  SInt16 ascent = 0;
  SInt16 descent = 0;
  SInt16 widMax = 0;
  SInt16 leading = 0;
};

// Text transfer modes of the port.
inline constexpr SInt16 kTextModeSrcCopy = 0;
inline constexpr SInt16 kTextModeSrcOr = 1;
inline constexpr SInt16 kTextModeSrcXor = 2;
inline constexpr SInt16 kTextModeSrcBic = 3;

// The family numbers of the system font and the application font; both draw
// in the Geneva family.
inline constexpr SInt16 kSystemFontFamily = 0;
inline constexpr SInt16 kApplicationFontFamily = 1;
// The size a port's size of 0 stands for.
inline constexpr SInt16 kDefaultTextSize = 12;

struct TextState {
  SInt16 txFont = kSystemFontFamily;
  SInt16 txFace = 0;  // style bits (low 8 bits used)
  SInt16 txMode = kTextModeSrcOr;
  SInt16 txSize = 0;  // 0: the default size
  friend bool operator==(const TextState&, const TextState&) = default;
};

// The state the calls below read and change; null makes the process-wide
// state current again.
void SetPortTextState(TextState* state);
TextState* GetPortTextState();

void TextFont(SInt16 family);
void TextFace(SInt16 face);
void TextSize(SInt16 size);
void TextMode(SInt16 mode);

// Line metrics of the port's font.
void GetFontInfo(FontInfo* info);
// Advance width of one byte, of count bytes of text from first, of a Pascal string.
SInt16 CharWidth(SInt16 ch);
SInt16 TextWidth(const void* text, SInt16 first, SInt16 count);
SInt16 StringWidth(ConstStr255Param s);

// Whether text in the port's font is drawn from outlines at that scale. Every
// font of the service is an outline font.
Boolean IsOutline(Point numer, Point denom);
// The outline-preferred and preserve-glyph switches; kept and given back, they
// change nothing here: every font is an outline font and glyphs are never
// squeezed into the line height.
void SetOutlinePreferred(Boolean on);
Boolean GetOutlinePreferred();
void SetPreserveGlyph(Boolean on);
Boolean GetPreserveGlyph();

// Per-byte metrics of text at the scale numer/denom (h scales widths, v
// heights): the highest and lowest ink of all glyphs, and for each byte its
// advance, its left side bearing (16.16 pixels) and its ink box. Any of the
// output pointers may be null. paramErr for a negative count or a zero scale.
OSErr OutlineMetrics(SInt16 byteCount, const void* text, Point numer, Point denom, SInt16* yMax, SInt16* yMin,
                     Fixed* awArray, Fixed* lsbArray, Rect* boundsArray);
// Width of text at the scale numer/denom and the line metrics at that scale;
// numer and denom are left as they are (outline fonts need no further scaling).
SInt16 StdTxMeas(SInt16 byteCount, const void* text, Point* numer, Point* denom, FontInfo* info);

// The font member the port's family and face draw with and the face bits that
// member lacks (synthesised). A family the service does not know draws in the
// application font, and that fallback is recorded; kInvalidFont when not even
// that has a member.
FMFont ResolvePortFont(const TextState& state, SInt16* syntheticFace);

// A port font drawn or measured in another font: the family and face asked
// for (the face's style bits) and the family used instead.
struct FontFallback {
  SInt16 family = 0;
  SInt16 face = 0;
  SInt16 used = 0;
  friend auto operator<=>(const FontFallback&, const FontFallback&) = default;
};
// Every distinct fallback since the last reset, in order of family and face;
// tests read them to prove that everything was set in its own font.
std::vector<FontFallback> GetFontFallbacks();
void ResetFontFallbacks();
