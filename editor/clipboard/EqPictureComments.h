// The picture comments that travel with every picture of an equation: where
// its baseline lies and how large it is (for a program that sets the picture
// in a line of text), the equation itself as packed KVF text (so that it can
// be read back from the picture), and the true width of strokes thinner than
// a pixel. The view's pictures and the editor's macro pictures write the
// same comments through these functions.
//
// Each comment's data is made first as bytes (big-endian, as the receivers
// read them), then written to the picture open on the current port.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/MacTypes.h"

namespace eqpict {

inline constexpr SInt16 kApplicationComment = 100;
inline constexpr SInt16 kCreatorComment = 498;
inline constexpr SInt16 kLineWidthComment = 182;
// A comment announces its size in a signed 16-bit count.
inline constexpr SInt32 kMaxCommentSize = 32767;
// What frames the packed equation text: the version magic before, ten '#'
// after. The packed text itself never holds a '#'.
inline constexpr char kClipMagic[] = "KVCL35##########";
inline constexpr char kClipEnd[] = "##########";
inline constexpr SInt32 kClipMagicSize = 16;
inline constexpr SInt32 kClipEndSize = 10;

// The 14 bytes of the baseline comment (kind 100): "∑xpr" in Mac Roman, then
// the baseline's height in points above the picture's bottom edge.
std::vector<UInt8> baseline_comment(SInt16 base);
// The 24 bytes of the creator's size comment (kind 498): "BWKV", the base,
// the picture's width and height in points and the program's two fixed marks.
std::vector<UInt8> size_comment(SInt16 base, SInt16 width, SInt16 height);
// The equation comment (kind 100): magic, the text compressed and packed as
// 6-bit characters, end mark. Empty when the text is empty, when it cannot
// be compressed, or when the comment would be longer than a comment's size
// can say; a picture then carries no equation text (a wrapped size would
// make the whole picture unreadable).
std::vector<UInt8> equation_comment(const char* text, size_t length);
// The 4 bytes of the line-width comment (kind 182): a point whose v / h is
// the width in pixels, v = the ratio in hundredths, h = 100. Empty when the
// ratio rounds to 0 hundredths.
std::vector<UInt8> line_width_comment(double ratio);

// Writes a comment to the picture being recorded on the current port;
// nothing for empty data.
void WriteComment(SInt16 kind, const std::vector<UInt8>& data);

}  // namespace eqpict

// Announces the true width of the thin strokes that follow, drawn with a
// one-pixel pen, to a picture's receiver; SetPenRatio(1) ends it.
void SetPenRatio(double ratio);
