// The font service: font families with stable numbers, their styled members
// (instances), each font's format and tables, and the FreeType face behind
// every font for measuring and drawing.
//
// A family is named by a Mac OS Roman name of up to 255 bytes. Its members
// are keyed by their QuickDraw style (bold 1, italic 2); asking for a style the
// family lacks gives the nearest member with fewer style bits, whose own style
// is returned so that the caller can synthesise the rest.
//
// Where the families come from:
// - the program's own fonts in the font folder (resources/fonts), added to
//   fontconfig in-process at start-up; a family of one of their names is only
//   ever taken from that folder;
// - the names documents use for the classic system fonts, each bound to one
//   metric-compatible family that the set-up installs: Times and Symbol to the
//   URW base-35 fonts, Times New Roman and Courier New to Liberation, Courier
//   to the URW base-35 mono font, Geneva and Monaco to DejaVu. A name whose
//   font is not installed is not installed here either: nothing else stands in;
// - every other scalable font fontconfig knows, under its legacy family name;
// - for each East Asian two-byte script, a hidden family that every name of
//   that script's families finds when no family has it: the font fontconfig
//   matches for the script's characters (see FamilyRecord::substitute).
// The numbers of the first two groups, and of the program's own fonts' full
// names, depend only on their names, never on the other fonts of the machine.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/MacTypes.h"

using FMFontFamily = SInt16;
using FMFontStyle = SInt16;
using FMFontSize = SInt16;
using FMFont = UInt32;
using ATSFontFamilyRef = UInt32;
using ByteOffset = UInt32;

inline constexpr FMFontFamily kInvalidFontFamily = -1;
inline constexpr FMFont kInvalidFont = 0;

// Style bits of the text face that pick a member of a family.
inline constexpr FMFontStyle kFMStyleBold = 1;
inline constexpr FMFontStyle kFMStyleItalic = 2;

// Font Manager results.
enum : OSStatus {
  kFMIterationCompleted = -980,
  kFMInvalidFontFamilyErr = -981,
  kFMInvalidFontErr = -982,
  kFMInvalidFontTableErr = -984,
  kFMIterationScopeModifiedErr = -985,
};

// Font formats: OpenType with PostScript outlines, TrueType, PostScript Type 1.
inline constexpr FourCharCode kFMFormatOpenTypeCFF = FourCC("OTTO");
inline constexpr FourCharCode kFMFormatTrueType = FourCC("true");
inline constexpr FourCharCode kFMFormatSfnt = FourCC("sfnt");
inline constexpr FourCharCode kFMFormatType1 = FourCC("LWFN");

// ---- Families ----

// The family of a Pascal name, as a document may name a font: a family name,
// or a font's full name ("KVCenturyNew Italic") or PostScript name
// ("KVCenturyNew-Italic"). A styled member's names give a family of its own
// whose plain member it is (named by the full name; the iteration over the
// families leaves it out), so that it draws in its style with face 0; the
// plain member's names give its family. Case is ignored when no name matches
// exactly. kInvalidFontFamily when no font has that name.
FMFontFamily FMGetFontFamilyFromName(ConstStr255Param name);
// The family's name as a Pascal string; kFMInvalidFontFamilyErr (name empty)
// for an unknown family.
OSStatus FMGetFontFamilyName(FMFontFamily family, Str255 name);
// The older forms of the two: GetFNum gives 0 for an unknown name, GetFontName
// an empty name for an unknown family.
void GetFNum(ConstStr255Param name, SInt16* family);
void GetFontName(SInt16 family, Str255 name);
// The type-services reference of a family name; 0 when none has that name.
ATSFontFamilyRef ATSFontFamilyFindFromQuickDrawName(ConstStr255Param name);

// Every family, in the order of their names (byte-wise).
struct FMFontFamilyIterator {
  UInt32 next = 0;
};
OSStatus FMCreateFontFamilyIterator(FMFontFamilyIterator* it);
OSStatus FMGetNextFontFamily(FMFontFamilyIterator* it, FMFontFamily* family);
OSStatus FMDisposeFontFamilyIterator(FMFontFamilyIterator* it);

// The members of one family, plain first, then by style.
struct FMFontFamilyInstanceIterator {
  FMFontFamily family = kInvalidFontFamily;
  UInt32 next = 0;
};
OSStatus FMCreateFontFamilyInstanceIterator(FMFontFamily family, FMFontFamilyInstanceIterator* it);
// Size is always 0: every member is an outline font of any size.
OSStatus FMGetNextFontFamilyInstance(FMFontFamilyInstanceIterator* it, FMFont* font, FMFontStyle* style,
                                     FMFontSize* size);
OSStatus FMDisposeFontFamilyInstanceIterator(FMFontFamilyInstanceIterator* it);

// The member that draws `style`: the exact one when the family has it, else
// the one with the most of the asked bits and no others, else (a family of
// only italic members, say) the first sharing a bit, else the last; *intrinsic
// is the member's own style (the caller synthesises style & ~*intrinsic).
// kFMInvalidFontFamilyErr for an unknown family, kFMInvalidFontErr for a
// family without members.
OSStatus FMGetFontFromFontFamilyInstance(FMFontFamily family, FMFontStyle style, FMFont* font,
                                         FMFontStyle* intrinsic);
OSStatus FMGetFontFamilyInstanceFromFont(FMFont font, FMFontFamily* family, FMFontStyle* style);

// ---- Fonts ----

OSStatus FMGetFontFormat(FMFont font, FourCharCode* format);
// Copies up to bufferSize bytes of the table `tag` from `offset` into buffer
// (when buffer is not null) and gives the table's whole length in
// *actualSize. kFMInvalidFontTableErr when the font has no such table.
OSStatus FMGetFontTable(FMFont font, FourCharCode tag, ByteOffset offset, ByteCount bufferSize, void* buffer,
                        ByteCount* actualSize);
// The font's PostScript name (name id 6 of its `name` table, as the PostScript
// writer reads it) as a C string into out[outSize]; false when there is none.
bool FMGetFontPostScriptName(FMFont font, char* out, size_t outSize);

// The PostScript name of a family in a style, as the PostScript writer looks
// it up: the requested style is `style` without bit 0x80; the first member of
// exactly that style whose `name` table gives a name (FMGetFontPostScriptName)
// gives it. False for an unknown family or when no member gives one.
bool FMGetFamilyPostScriptName(FMFontFamily family, FMFontStyle style, char* out, size_t outSize);

// ---- What the drawing layer needs beyond the platform's calls ----

// The FreeType face of a font (FT_Face), opened on first use and owned by the
// service; null for an invalid font or a file that cannot be read.
struct FT_FaceRec_;
FT_FaceRec_* FMGetFontFTFace(FMFont font);
// The glyph that draws one-byte code `code` of the font: through the font's
// Mac OS Roman character map when it has one, else through its Unicode map
// with the Mac OS Roman meaning of the byte (the Adobe Symbol meaning for the
// Symbol font). 0 (the missing glyph) when there is none.
UInt32 FMGetGlyphForByte(FMFont font, UInt8 code);
// The font whose glyph draws one-byte code `code` of the font: the font
// itself, or, for a code one of the program's letter fonts (Greek,
// double-struck, script, Fraktur) has no glyph for, such as a digit, the
// member of the program's text font in the same style. Measuring draws from
// the same font.
FMFont FMGetFontForByte(FMFont font, UInt8 code);
// The Unicode character of one-byte code `code` in the font (as above).
UInt32 FMGetUnicodeForByte(FMFont font, UInt8 code);
// One character of text as the drawing layer draws it: the bytes it takes,
// the font and glyph that draw it (glyph 0: the font's missing-character
// box) and the Unicode character it stands for (0: none).
struct FMCharacter {
  UInt8 length = 1;
  FMFont font = kInvalidFont;
  UInt32 glyph = 0;
  UInt32 unicode = 0;
};
// The character text begins with, of the length bytes there are (at least
// one). A font of a one-byte script takes one byte (FMGetFontForByte and
// the calls beside it). A font of a two-byte script (its family's name
// tells, ScriptOfFontName) takes one or two bytes, decoded in its script's
// encoding (DecodeTwoByteCharacter) and drawn from the font when it has the
// character, else from the font fontconfig finds for it; bytes that are no
// character, and a character no font has, draw the font's missing glyph.
// Never reads past length bytes.
FMCharacter FMGetCharacter(FMFont font, const UInt8* text, size_t length);
// Whether text in the font is two-byte text, read by FMGetCharacter a
// character of one or two bytes at a time.
bool FMIsTwoByteFont(FMFont font);
// The outline of a glyph in pixels at sizeH across and sizeV up (unhinted,
// y up, origin on the baseline at the pen position). False when the font or
// glyph cannot be read; a blank glyph gives an empty path.
struct GlyphPathOp {
  enum Kind : UInt8 { kMove, kLine, kQuad, kCubic, kClose } kind;
  double x[3], y[3];  // end point last: kMove/kLine use [0], kQuad [0..1], kCubic [0..2]
};
bool FMGetGlyphPath(FMFont font, UInt32 glyph, double sizeH, double sizeV, std::vector<GlyphPathOp>* path);
// Font file and face index in it, for code that embeds or reads the file.
bool FMGetFontFile(FMFont font, const char** path, long* faceIndex);
// True for the program's own fonts (read from the font folder).
bool FMIsOwnFont(FMFont font);

// ---- Service set-up ----

// The folder of the program's own fonts; read at the first call of any
// function above, or again after FMResetFontService. The default (and null)
// is the fonts folder of the program's resources (platform/base/ProgramFiles.h).
void FMSetFontFolder(const char* path);
// Forgets every family and font (the next call finds them again); for tests.
void FMResetFontService();
// Counts the resets: font references and anything cached under them hold
// only while the count is unchanged (a reset may give a number to another font).
unsigned FMGetFontServiceGeneration();
// Fontconfig is finalized at exit, so that leak checks find its memory freed.
// A desktop toolkit whose text keeps fontconfig's caches to the end of the
// program (GTK's) turns that off: finalizing under it aborts.
void FMKeepFontconfigAtExit();
