/*
 * Judges what kind of file a path names from three sources: the stored type and creator, the
 * leading bytes, and the end of the name. The yes/no tests share a File, which keeps the
 * upper-cased name and caches one look at type and creator, so a caller can try several tests in
 * turn. getMathFileType works from the path without that cache and in the reverse order, type
 * before extension.
 */
#include "exchange/CFileInspector.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>

#include "exchange/KVFile.h"
#include "platform/folders/Folders.h"

namespace {

constexpr OSType kText = FourCC("TEXT");

// Upper case in the C locale: only a-z change, whatever the process locale.
std::string UpperC(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
  return text;
}

// The first bytes of a file, enough for every signature.
std::string FileHead(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char buffer[32];
  in.read(buffer, sizeof buffer);
  // The length comes from gcount, so a file shorter than the buffer gives just its own bytes, and
  // one that can't be opened gives an empty string.
  return std::string(buffer, size_t(std::max<std::streamsize>(in.gcount(), 0)));
}

struct Signature {
  // Built from a literal, so the length stops at the first NUL; a signature with a NUL inside
  // would need an explicit length.
  std::string_view bytes;
  OSType type;
};

const Signature kSignatures[] = {
    {"\x89PNG\r\n\x1A\n", filetype::kPNG},
    {"%PDF-", filetype::kPDF},
    {"%!PS-Adobe", filetype::kEPS},
    {"\xC5\xD0\xD3\xC6", filetype::kEPS},  // EPS with a binary preview header
    {"GIF8", filetype::kGIF},
    {"\xFF\xD8\xFF", filetype::kJPEG},
    {"<svg", filetype::kSVG},
    {"<math", kText},
    {"\\INFORMATION\r", kKVFDocumentType},  // the document text; "\INFORMATION{" is the compact form
};

// Extension (upper case) to math type.
struct ExtensionType {
  const char* extension;
  OSType type;
};

// Extensions stand here without their dot and are compared whole, unlike the dotted endings the
// tests use.
const ExtensionType kExtensionTypes[] = {
    {"KVF", kKVFDocumentType}, {"PICT", filetype::kPICT}, {"PIC", filetype::kPICT}, {"PNG", filetype::kPNG},
    {"EPS", filetype::kEPS},   {"EPSF", filetype::kEPS},  {"PDF", filetype::kPDF},  {"SVG", filetype::kSVG},
    {"JPG", filetype::kJPEG},  {"JPEG", filetype::kJPEG}, {"GIF", filetype::kGIF},  {"TEX", FourCC("LTeX")},
    {"LATEX", FourCC("LTeX")}, {"AMS", FourCC("AMTX")},   {"TXT", FourCC("AMAT")},  {"MATHTXT", FourCC("SPCH")},
    {"XML", FourCC("MML ")},   {"HTML", FourCC("MML ")},  {"MML", FourCC("MML ")},  {"MATHML", FourCC("MML ")},
    {"XHTML", FourCC("MML ")}, {"HTM", FourCC("MML ")},   {"KVC", filetype::kPICT}, {"BMP", filetype::kPNG},
    {"WMF", filetype::kPNG},
};

}  // namespace

bool CFileInspector::isFileExtension(const std::string& name, const char* ext) {
  const std::string_view e(ext);
  // The size check must come first: for "A" against ".KVF", 1 - 4 would wrap and substr would
  // throw.
  return name.size() >= e.size() && std::string_view(name).substr(name.size() - e.size()) == e;
}

// substr clamps to the head's length, so a short or empty head compares unequal and gives 0.
OSType CFileInspector::SniffFileType(std::string_view head) {
  for (const Signature& s : kSignatures)
    if (head.substr(0, s.bytes.size()) == s.bytes) return s.type;
  return 0;
}

bool CFileInspector::GetFinderInfo(const std::filesystem::path& path, OSType* type, OSType* creator) {
  OSType t = 0, c = 0;
  if (!GetFileTypeAndCreator(path, &t, &c)) {
    t = SniffFileType(FileHead(path));
    c = 0;
  }
  if (type) *type = t;
  if (creator) *creator = c;
  // A creator alone is enough for true, so the type may still be 0.
  return t != 0 || c != 0;
}

CFileInspector::File::File(const FSSpec& spec) : mPath(spec.path), mUpperName(UpperC(FSpFileName(spec))) {}

// The endings must be given in upper case with their dot: "a.kvf" is held as "A.KVF", which ".kvf"
// would never match.
bool CFileInspector::File::EndsInAny(std::initializer_list<const char*> extensions) const {
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](const char* ext) { return CFileInspector::isFileExtension(mUpperName, ext); });
}

const CFileInspector::File::FinderInfo& CFileInspector::File::Info() const {
  if (!mInfo) {
    FinderInfo info;
    // The result is ignored on purpose of caching: a look that finds nothing is kept as zeros and
    // not repeated.
    GetFinderInfo(mPath, &info.type, &info.creator);
    mInfo = info;
  }
  return *mInfo;
}

// Each test asks the name before the file: a name costs no look at the file.
bool CFileInspector::isKVFDocument(const File& file) {
  return file.EndsInAny({".KVF"}) || file.Type() == kKVFDocumentType;
}

bool CFileInspector::isKVClip(const File& file) {
  if (file.EndsInAny({".KVF", ".KVC"})) return true;
  // The creator must match too, so a type taken from the first bytes doesn't suffice by itself.
  return file.Type() == kKVClipType && file.Creator() == kDezodavovCreator;
}

bool CFileInspector::isKVPict(const File& file) {
  if (file.EndsInAny({".PICT", ".GIF", ".JPG", ".JPEG", ".BMP", ".PNG"})) return true;
  const OSType type = file.Type();
  const bool ours = file.Creator() == kDezodavovCreator;
  // GIF and PICT pass with either creator, JPEG and PNG with just the first.
  if ((type == filetype::kGIF || type == filetype::kPICT) && (ours || file.Creator() == kPictureCreator)) return true;
  return (type == filetype::kJPEG || type == filetype::kPNG) && ours;
}

bool CFileInspector::isWMF(const File& file) { return file.EndsInAny({".WMF"}); }

bool CFileInspector::isKVEPS(const File& file) {
  if (file.EndsInAny({".EPS"})) return true;
  return file.Type() == filetype::kEPS && file.Creator() == kDezodavovCreator;
}

bool CFileInspector::isPDF(const File& file) { return file.EndsInAny({".PDF"}); }
bool CFileInspector::isSVG(const File& file) { return file.EndsInAny({".SVG"}); }
bool CFileInspector::isSpeechText(const File& file) { return file.EndsInAny({".MATHTXT", ".MATHTEXT"}); }
// ".TXT" also passes isTeX, so the order in which a caller asks the two decides.
bool CFileInspector::isAsciiMath(const File& file) { return file.EndsInAny({".TXT", ".TEXT", ".AMATH"}); }
bool CFileInspector::isTeX(const File& file) { return file.EndsInAny({".TEX", ".TXT", ".LATEX", ".LTX", ".LAT"}); }

bool CFileInspector::isMathML(const File& file) {
  return file.EndsInAny({".XML", ".MML", ".MATHML", ".XHTML", ".HTML", ".HTM"});
}

bool CFileInspector::getMathFileType(const FSRef& file, OSType* out) {
  if (!out) return false;
  OSType type = 0;
  GetFinderInfo(file.path, &type, nullptr);
  // These types win over the name: PNG data named "x.svg" gives kPNG. Others, such as kText from
  // "<math", fall through to the extension.
  for (OSType kept : {filetype::kEPS, filetype::kGIF, filetype::kJPEG, filetype::kPDF, filetype::kPICT, filetype::kPNG,
                      filetype::kSVG})
    if (type == kept) {
      *out = type;
      return true;
    }
  if (type == kKVClipType) {
    *out = filetype::kPICT;
    return true;
  }
  // extension() keeps the dot, so ".svg" becomes ".SVG", then "SVG". For "a." nothing is left,
  // hence the empty check in the loop.
  std::string extension = UpperC(file.path.extension().string());
  if (!extension.empty()) extension.erase(0, 1);
  for (const ExtensionType& e : kExtensionTypes)
    if (!extension.empty() && extension == e.extension) {
      *out = e.type;
      return true;
    }
  *out = 0;
  return false;
}
