/*
 * Decodes a text traits resource and puts the result on the current port. Load checks the length
 * once, then reads the fields in their stored order. SetPortTextTraits by id can ignore Load's
 * answer: the defaults are filled in before Load can fail, so a missing resource still gives
 * usable traits.
 */
#include "platform/framework/controls/UTextTraits.h"

#include <algorithm>

#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/memory/MacMemory.h"
#include "platform/resources/Resources.h"

namespace {

// The fixed fields before the font's name.
constexpr Size kFixedBytes = 16;

// Next16 does no bounds check, so the caller makes sure of the size first.
class BigEndianReader {
 public:
  BigEndianReader(const UInt8* bytes, Size size) : mBytes(bytes), mSize(size) {}
  SInt16 Next16() {
    const SInt16 value = SInt16(mBytes[mAt] << 8 | mBytes[mAt + 1]);
    mAt += 2;
    return value;
  }
  // The length-prefixed text that follows, cut to the bytes there are.
  std::string NextPString() {
    if (mAt >= mSize) return {};
    const Size length = std::min<Size>(mBytes[mAt], mSize - mAt - 1);
    return std::string(reinterpret_cast<const char*>(mBytes + mAt + 1), size_t(length));
  }

 private:
  const UInt8* mBytes;
  Size mSize;
  Size mAt = 0;
};

}  // namespace

namespace UTextTraits {

bool Load(ResIDT id, STextTraits& out) {
  out = STextTraits{};
  Handle resource = GetResource(kResourceType, id);
  if (resource == nullptr) return false;
  const Size size = GetHandleSize(resource);
  // Eight 16-bit fields make the 16 bytes; a resource of just that size is accepted and has an
  // empty font name.
  if (size < kFixedBytes) return false;
  BigEndianReader in(reinterpret_cast<const UInt8*>(*resource), size);
  out.size = in.Next16();
  out.style = Style(in.Next16() & 0xFF);
  out.justification = in.Next16();
  out.mode = in.Next16();
  // Braces fix the order of the three reads from left to right, so red, green and blue come out as
  // stored.
  out.colour = RGBColor{UInt16(in.Next16()), UInt16(in.Next16()), UInt16(in.Next16())};
  out.fontNumber = in.Next16();
  out.fontName = in.NextPString();
  return true;
}

SInt16 SetPortTextTraits(const STextTraits& traits) {
  SInt16 family = traits.fontNumber;
  if (!traits.fontName.empty()) {
    Str255 name;
    name[0] = UInt8(traits.fontName.size());
    traits.fontName.copy(reinterpret_cast<char*>(name + 1), traits.fontName.size());
    GetFNum(name, &family);
  }
  TextFont(family);
  TextSize(traits.size);
  TextFace(traits.style);
  TextMode(traits.mode);
  RGBForeColor(&traits.colour);
  return traits.justification;
}

SInt16 SetPortTextTraits(ResIDT id) {
  STextTraits traits;
  Load(id, traits);
  return SetPortTextTraits(traits);
}

}  // namespace UTextTraits
