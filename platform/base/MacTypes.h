// Basic types of the desktop platform: integer widths, error codes,
// four-character codes, Pascal strings, points, rectangles and colours.
#pragma once

#include <cstddef>
#include <cstdint>

using SInt8 = std::int8_t;
using UInt8 = std::uint8_t;
using SInt16 = std::int16_t;
using UInt16 = std::uint16_t;
using SInt32 = std::int32_t;
using UInt32 = std::uint32_t;
using SInt64 = std::int64_t;
using UInt64 = std::uint64_t;

using Boolean = unsigned char;
using OSErr = SInt16;
using OSStatus = SInt32;
using FourCharCode = UInt32;
using OSType = FourCharCode;
using ResType = FourCharCode;
using ScrapFlavorType = FourCharCode;
using Size = long;
using Ptr = char*;
using Handle = char**;
using StringPtr = unsigned char*;
using ConstStringPtr = const unsigned char*;
using Str255 = unsigned char[256];
using Str63 = unsigned char[64];
using Str31 = unsigned char[32];
using ConstStr255Param = const unsigned char*;
using ByteCount = UInt64;

// Error codes with the platform's values.
enum : OSErr {
  noErr = 0,
  readErr = -19,      // fewer bytes than asked for could be read
  writErr = -20,
  ioErr = -36,
  eofErr = -39,
  fnfErr = -43,       // file not found
  dupFNErr = -48,     // the file exists already
  opWrErr = -49,      // already open for writing
  paramErr = -50,
  permErr = -54,      // the file cannot be opened with that permission
  wrPermErr = -61,    // the file is open read-only
  noTypeErr = -102,   // the clipboard holds no flavour of that type
  memFullErr = -108,  // not enough memory
  nilHandleErr = -109,
  memWZErr = -111,    // the block is not a live block
  memSCErr = -116,    // a size check failed (negative or absurd size)
  memLockedErr = -117,
  dirNFErr = -120,    // folder not found
};

// The permissions a file or resource file is opened with.
enum : SInt8 { fsCurPerm = 0, fsRdPerm = 1, fsWrPerm = 2, fsRdWrPerm = 3 };

// A four-character code from its text: FourCC("TEXT").
constexpr FourCharCode FourCC(const char (&text)[5]) {
  return (FourCharCode(UInt8(text[0])) << 24) | (FourCharCode(UInt8(text[1])) << 16) |
         (FourCharCode(UInt8(text[2])) << 8) | FourCharCode(UInt8(text[3]));
}

// 16-bit point and rectangle, in the platform's field order.
struct Point {
  SInt16 v = 0;
  SInt16 h = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  SInt16 top = 0;
  SInt16 left = 0;
  SInt16 bottom = 0;
  SInt16 right = 0;
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct RGBColor {
  UInt16 red = 0;
  UInt16 green = 0;
  UInt16 blue = 0;
  friend constexpr bool operator==(const RGBColor&, const RGBColor&) = default;
};

static_assert(sizeof(Point) == 4 && sizeof(Rect) == 8 && sizeof(RGBColor) == 6);

// Rectangle arithmetic that needs no drawing port.
void SetRect(Rect* r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void OffsetRect(Rect* r, SInt16 dh, SInt16 dv);
void InsetRect(Rect* r, SInt16 dh, SInt16 dv);
Boolean EmptyRect(const Rect* r);
Boolean EqualRect(const Rect* a, const Rect* b);
Boolean PtInRect(Point pt, const Rect* r);
// Intersection into dst (an empty rectangle when none); true when not empty.
Boolean SectRect(const Rect* a, const Rect* b, Rect* dst);
void UnionRect(const Rect* a, const Rect* b, Rect* dst);
void SetPt(Point* pt, SInt16 h, SInt16 v);
