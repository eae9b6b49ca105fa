#include "model/OpenTypeFontNames.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/HFontInfo.h"
#include "platform/fonts/Fonts.h"

namespace {

std::vector<OTFFullName> g_full_names;
unsigned g_full_names_generation = 0;

std::string_view view(const unsigned char* p) { return {reinterpret_cast<const char*>(p + 1), p[0]}; }

void assign(unsigned char* out, std::string_view text) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = static_cast<unsigned char>(n);
  std::memmove(out + 1, text.data(), n);
}

bool installed(std::string_view name) {
  unsigned char p[256];
  assign(p, name);
  const FMFontFamily family = FMGetFontFamilyFromName(p);
  return family != 0 && family != kInvalidFontFamily;
}

// The style a full name gives after its family: "Bold" or "Bd" bold, "Ita" italic.
short style_of(std::string_view rest) {
  short face = 0;
  if (rest.find("Bold") != std::string_view::npos || rest.find("Bd") != std::string_view::npos) face |= 1;
  if (rest.find("Ita") != std::string_view::npos) face |= 2;
  return face;
}

// Where word is in text from `from` on; npos when it is not. A font name is
// short: a scan for the word's first byte costs less than the library's
// search, which calls out for each 'V' of the program's names ("KVVariable2").
size_t Find(std::string_view text, std::string_view word, size_t from) {
  for (size_t at = from; at + word.size() <= text.size(); ++at)
    if (text[at] == word[0] && text.substr(at, word.size()) == word) return at;
  return std::string_view::npos;
}

}  // namespace

bool isOpenTypeFont(const unsigned char* pascalName, short face, unsigned long* format) {
  if (pascalName == nullptr || pascalName[0] == 0) return false;
  const FMFontFamily family = FMGetFontFamilyFromName(pascalName);
  if (family == 0 || family == kInvalidFontFamily) return false;
  FMFont font = kInvalidFont;
  FMFontStyle intrinsic = 0;
  if (FMGetFontFromFontFamilyInstance(family, face, &font, &intrinsic) != noErr) return false;
  FourCharCode code = 0;
  if (FMGetFontFormat(font, &code) != noErr) return false;
  if (format != nullptr) *format = code;
  return code == kFMFormatOpenTypeCFF || code == kFMFormatSfnt || code == kFMFormatTrueType;
}

bool isOpenTypeFont(HString& name, short face, unsigned long* format) {
  if (name.is_empty()) return false;
  unsigned char p[256];
  name.to_pascal(p);
  return isOpenTypeFont(p, face, format);
}

bool Simplify_OTF_FullName_Into_FamilyAndFace(const unsigned char* full, short face, unsigned char* family,
                                              short& outFace) {
  if (full == nullptr || family == nullptr) return false;
  const std::string_view name = view(full);
  outFace = face;
  if (name.size() <= 2) {
    assign(family, name);
    return false;
  }
  constexpr size_t npos = std::string_view::npos;
  size_t cut = npos;
  short result = face;
  const size_t regular = name.find("Regular");
  size_t bold = name.find("Bold");
  if (bold == npos) bold = name.find("Bd");
  if (regular != npos) cut = regular;
  if (bold != npos) {
    cut = std::min(cut, bold);
    result |= 1;
  }
  const size_t ita = name.find("Ita");
  if (ita != npos) {
    cut = std::min(cut, ita);
    result |= 2;
  }
  if (cut == npos) {
    assign(family, name);
    return false;
  }
  std::string_view rest = name.substr(0, cut);
  if (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  assign(family, rest);
  outFace = result;
  return true;
}

bool Expand_OTF_FamilyAndStyle_Into_Fullname(unsigned char* family, short& face, unsigned char* full) {
  if (family == nullptr || full == nullptr || family[0] <= 2) return false;
  unsigned char simplified[256];
  short simplified_face = face;
  if (Simplify_OTF_FullName_Into_FamilyAndFace(family, face, simplified, simplified_face)) {
    std::memcpy(family, simplified, size_t(simplified[0]) + 1);
    face = simplified_face;
  }
  const std::string_view fam = view(family);
  const short wanted = face;
  for (const OTFFullName& record : g_full_names) {
    const std::string_view candidate = view(record.name);
    const size_t at = candidate.find(fam);
    if (at == std::string_view::npos || candidate.substr(0, 3) != fam.substr(0, 3)) continue;
    if (style_of(candidate.substr(at + fam.size())) != wanted) continue;
    assign(full, candidate);
    face = 0;
    if (installed(candidate) || wanted != 0) return true;
    for (const char* suffix : {" Roman", " Regular", " Std"}) {
      std::string name(candidate);
      name += suffix;
      if (installed(name)) {
        assign(full, name);
        return true;
      }
    }
    return false;
  }
  return false;
}

void FIX_VARF_FONT_NAME(unsigned char* name, short) {
  if (name == nullptr) return;
  // Searched within the length byte: no terminator is written past the text,
  // so a name that fills its field is safe.
  const std::string_view text = view(name);
  // The old names end "VariableA" to "VariableD": the first of the earliest
  // letter found takes the current "F". One pass over the name, which every
  // read of a document makes for each of its fonts.
  constexpr std::string_view kWord = "Variable";
  size_t renamed = std::string_view::npos;
  char letter = 'E';
  for (size_t at = Find(text, kWord, 0); at != std::string_view::npos; at = Find(text, kWord, at + 1)) {
    const size_t after = at + kWord.size();
    if (after < text.size() && text[after] >= 'A' && text[after] < letter) {
      renamed = after;
      letter = text[after];
    }
  }
  if (renamed != std::string_view::npos) name[1 + renamed] = 'F';
}

OTFFullName otf_full_name(const unsigned char* pascalName) {
  OTFFullName record{};
  if (pascalName == nullptr) return record;
  const size_t n = std::min<size_t>(pascalName[0], 62);
  record.name[0] = static_cast<unsigned char>(n);
  std::memcpy(record.name + 1, pascalName + 1, n);
  return record;
}

void otf_set_installed_full_names(const std::vector<OTFFullName>& names) {
  g_full_names = names;
  ++g_full_names_generation;
  for (OTFFullName& r : g_full_names) {
    r.name[0] = std::min<unsigned char>(r.name[0], 62);
    r.name[1 + r.name[0]] = 0;
  }
  HFontInfo::set_full_name_expander(&Expand_OTF_FamilyAndStyle_Into_Fullname);
}

const std::vector<OTFFullName>& otf_installed_full_names() { return g_full_names; }
FontNamesGeneration font_names_generation() {
  return {unsigned(FMGetFontServiceGeneration()), g_full_names_generation};
}
