#include "platform/scrap/DesktopFlavors.h"

#include <iterator>

#include "platform/scrap/Scrap.h"
#include "platform/text/TextEncoding.h"

namespace {

// 'PICT' is absent: it stays in the process, and other programs get the PNG
// made from it. Another program's text comes as 'TEXT' and as 'utf8' too: a
// text with a character Mac OS Roman lacks (a Greek letter, most math signs)
// has no 'TEXT', and the paste reads it from 'utf8'.
constexpr DesktopFlavor kFlavors[] = {
    {FourCC("KVFM"), "application/x-dezodavov-kvf", {nullptr, nullptr}},
    {kScrapFlavorTypeText, "text/plain;charset=utf-8", {"UTF8_STRING", "text/plain"}},
    {FourCC("utf8"), "text/plain;charset=utf-8", {"UTF8_STRING", "text/plain"}},
    {FourCC("PDF "), "application/pdf", {nullptr, nullptr}},
    {FourCC("PNGf"), "image/png", {nullptr, nullptr}},
    {FourCC("JPEG"), "image/jpeg", {nullptr, nullptr}},
    {FourCC("TIFF"), "image/tiff", {nullptr, nullptr}},
    {FourCC("urln"), "application/x-dezodavov-urln", {nullptr, nullptr}},
    {FourCC("KVLP"), "application/x-dezodavov-kvlp", {nullptr, nullptr}},
};

std::string WithLineEnds(std::string_view text, char from, char to) {
  std::string out(text);
  for (char& c : out)
    if (c == from) c = to;
  return out;
}

// LF and CR LF become CR.
std::string WithCarriageReturns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\n' ? '\r' : text[i];
  }
  return out;
}

}  // namespace

const DesktopFlavor* DesktopFlavorsBegin() { return std::begin(kFlavors); }
const DesktopFlavor* DesktopFlavorsEnd() { return std::end(kFlavors); }

const DesktopFlavor* DesktopFlavorOfType(ScrapFlavorType type) {
  for (const DesktopFlavor& f : kFlavors)
    if (f.type == type) return &f;
  return nullptr;
}

const DesktopFlavor* DesktopFlavorOfTarget(std::string_view target) {
  for (const DesktopFlavor& f : kFlavors)
    if (DesktopFlavorTakes(f, target)) return &f;
  return nullptr;
}

bool DesktopFlavorTakes(const DesktopFlavor& flavor, std::string_view target) {
  if (target == flavor.offered) return true;
  for (const char* other : flavor.accepted)
    if (other != nullptr && target == other) return true;
  return false;
}

std::string BytesForDesktop(ScrapFlavorType type, std::string_view bytes) {
  if (type != kScrapFlavorTypeText) return std::string(bytes);
  return WithLineEnds(MacRomanToUtf8(bytes), '\r', '\n');
}

bool BytesFromDesktop(ScrapFlavorType type, std::string_view bytes, std::string* out) {
  if (type != kScrapFlavorTypeText) {
    out->assign(bytes);
    return true;
  }
  return Utf8ToMacRoman(WithCarriageReturns(bytes), out);
}

namespace {
PictureToPng gPictureToPng = nullptr;
}  // namespace

void SetPictureToPng(PictureToPng converter) { gPictureToPng = converter; }

bool PngOfPicture(std::string_view picture, std::string* png) {
  return gPictureToPng != nullptr && gPictureToPng(picture, png);
}

bool CanMakePngOfPicture() { return gPictureToPng != nullptr; }
