#include "exchange/EmbeddedEquations.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <limits>

#include "MathMLConvert/core/MlConvert.h"
#include "exchange/CFileInspector.h"
#include "exchange/KVFile.h"
#include "export/svg/SvgWriter.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "foundation/sixbit.h"
#include "foundation/zip.h"
#include "platform/events/Events.h"
#include "platform/folders/Folders.h"
#include "platform/resources/Resources.h"
#include "preferences/CPref.h"

namespace {

constexpr size_t npos = std::string_view::npos;

constexpr std::string_view kBlockBegin = "%%KVFDataBegin";
constexpr std::string_view kBlockEnd = "%%KVFDataEnd";
constexpr std::string_view kMathTypeMathML = "%MathType!MathML!";
constexpr std::string_view kWebStart = "KVF.", kWebEnd = ".kvf";
// The carriers of packed text and where the text starts from each.
struct PackedMarker {
  std::string_view marker;
  size_t textOffset;
};
constexpr PackedMarker kPackedMarkers[] = {
    {"DezodavovKVF", 9},    // JPEG comment, picture comment: "Dezodavov" then "KVF."
    {"KestroviKVF", 12},    // GIF application extension: then a sub-block's count
    {"tEXtDezodavov", 14},  // PNG text chunk: the keyword, then its NUL
};
constexpr std::string_view kMetafileMarker = "Dezodavov";
constexpr int kClipMarkerRun = 10;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsCarrierNoise(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '%'; }

// The end of the line that starts at `from` (the text's end for a last line
// without one).
size_t LineEnd(std::string_view text, size_t from) {
  const size_t end = text.find_first_of("\r\n", from);
  return end == npos ? text.size() : end;
}

// Where the first line that begins with `prefix` starts, at or after `from`.
size_t FindLineStarting(std::string_view text, std::string_view prefix, size_t from) {
  for (size_t at = text.find(prefix, from); at != npos; at = text.find(prefix, at + 1))
    if (at == 0 || IsLineEnd(text[at - 1])) return at;
  return npos;
}

// Each line after the first line that begins with `marker`, up to one that
// `ends` (not taken) or the end of the text, goes to `take`; false without
// the marker line or a line after it.
template <class Ends, class Take>
bool ForLinesAfter(std::string_view text, std::string_view marker, Ends ends, Take take) {
  const size_t start = FindLineStarting(text, marker, 0);
  if (start == npos) return false;
  size_t at = LineEnd(text, start) + 1;
  if (at >= text.size()) return false;
  for (; at < text.size(); ++at) {
    const size_t end = LineEnd(text, at);
    const std::string_view line = text.substr(at, end - at);
    if (ends(line)) break;
    take(line);
    at = end;
  }
  return true;
}

// The data of a file read whole, within the document file limit.
bool ReadFile(const std::filesystem::path& file, std::string& data) {
  return ReadWholeFile(file, kMaxDocumentFileBytes, &data) == noErr;
}

UInt32 LittleEndian32(std::string_view bytes, size_t at) {
  UInt32 v = 0;
  for (int k = 3; k >= 0; --k) v = v << 8 | UInt8(bytes[at + size_t(k)]);
  return v;
}

// The text of a block unzip made: its bytes up to the first NUL.
bool TextOfBlock(Handle block, std::string& kvf) {
  if (block == nullptr) return false;
  const size_t size = size_t(GetHandleSize(block));
  kvf.assign(*block, strnlen(*block, size));
  DisposeHandle(block);
  return !kvf.empty();
}

// The web form's characters after "KVF." without carrier noise, up to its
// ".kvf", a NUL or the end (a carrier may put sub-block counts, padding or a
// checksum after it).
std::string WebFormValues(std::string_view packed) {
  std::string values(kWebStart);
  for (size_t i = kWebStart.size(); i < packed.size() && packed[i] != '\0'; ++i) {
    if (IsCarrierNoise(packed[i])) continue;
    values += packed[i];
    if (values.size() >= 2 * kWebStart.size() && std::string_view(values).substr(values.size() - 4) == kWebEnd) break;
  }
  return values;
}

// MathType equation data, in whichever container it came, as KVF text.
bool ImportMathType(std::string_view data, std::string& kvf) {
  if (data.size() > size_t(std::numeric_limits<int>::max())) return false;
  return ImportFromMathType(data.data(), int(data.size()), kvf, ImportParamsForOpen());
}

bool UseMathMLFirst() { return CPref::GetDefault().mathTypeUseMathMLOverMTEF != 0; }

// Clip data: the stretches between runs of exactly ten '#'. With `all`
// false only the first stretch is read.
std::string ClipStretches(std::string_view data, bool all) {
  std::string out;
  bool inside = false;
  for (size_t i = 0; i < data.size();) {
    if (data[i] != '#') {
      if (inside) out += data[i];
      ++i;
      continue;
    }
    size_t j = i;
    while (j < data.size() && data[j] == '#') ++j;
    if (j - i == kClipMarkerRun) {
      if (inside && !all) return out;
      inside = !inside;
    } else if (inside && j < data.size()) {
      out.append(j - i, '#');  // trailing '#' of the data are never written
    }
    i = j;
  }
  return out;
}

}  // namespace

st_import_param ImportParamsForOpen() {
  st_import_param p{};
  p.nCompact = CPref::GetDefault().useCompactKVF ? 1 : 0;
  p.nPlatform = 1;
  p.nVersion = 977;
  p.nMathIndex = 1;
  return p;
}

st_import_param MathMLImportParams() {
  st_import_param p = ImportParamsForOpen();
  p.nIgnoreDTD = CPref::GetDefault().mathMLIgnoreDTDOverInternet ? 1 : 0;
  std::string dtd;
  if (CLoadKVEPS::GetMathMLDTDPath(dtd) && dtd.size() < sizeof p.szDTDPath)
    std::memcpy(p.szDTDPath, dtd.c_str(), dtd.size() + 1);
  return p;
}

// ---- Lines ----

int CLoadKVEPS::getLineCount(std::string_view text) { return int(std::count_if(text.begin(), text.end(), IsLineEnd)); }

std::string CLoadKVEPS::getLine(std::string_view text, int n) {
  size_t at = 0;
  for (int k = 0; k < n; ++k) {
    at = LineEnd(text, at);
    if (at >= text.size()) return {};
    ++at;
  }
  return std::string(text.substr(at, std::min<size_t>(LineEnd(text, at) - at, 255)));
}

// ---- The EPS comment block ----

bool CLoadKVEPS::getKVDataFromKVEPS(std::string_view text, std::string& packed) {
  packed.clear();
  return ForLinesAfter(
      text, kBlockBegin, [](std::string_view line) { return line.substr(0, kBlockEnd.size()) == kBlockEnd; },
      [&](std::string_view line) {
        if (const size_t first = line.find_first_not_of(" %"); first != npos) packed.append(line.substr(first));
      });
}

bool CLoadKVEPS::getMathTypeDataFromKVEPS(std::string_view text, std::string& mathml) {
  mathml.clear();
  return ForLinesAfter(
      text, kMathTypeMathML, [](std::string_view line) { return !line.empty() && line[0] == '/'; },
      [&](std::string_view line) {
        if (!line.empty()) mathml.append(line.substr(1));
      });
}

std::string CLoadKVEPS::AddSpacetoMathTypeMathML(std::string_view mathml) {
  // Each pair: the text as MathType's comment has it, and where its space goes.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kJoined{{
      {"<?xmlversion", "<?xml version"},
      {"mathdisplay='block'", "math display='block' "},
      {"annotationencoding", "annotation encoding"},
      {"mtablecolumnalign", "mtable columnalign"},
      {"mstyledisplaystyle", "mstyle displaystyle"},
      {"mfracbevelled", "mfrac bevelled"},
      {"mostretchy", "mo stretchy"},
      {"mtdcolumnalign", "mtd columnalign"},
      {"mtrcolumnalign", "mtr columnalign"},
      {"mtablegroupalign", "mtable groupalign"},
      {"mtablecolumnlines", "mtable columnlines"},
      {"mtablerowlines", "mtable rowlines"},
      {"mstylescriptlevel", "mstyle scriptlevel"},
      {"moveraccent", "mover accent"},
      {"munderaccent", "munder accent"},
      {"mspacedepth", "mspace depth"},
      {"mstylefontsize", "mstyle fontsize"},
      {"mpaddedwidth", "mpadded width"},
      {"mimathvariant", "mi mathvariant"},
  }};
  std::string out(mathml);
  for (const auto& [joined, spaced] : kJoined)
    if (const size_t at = out.find(joined); at != npos) out.replace(at, joined.size(), spaced);
  return out;
}

bool CLoadKVEPS::ReadMathTypeMathMLToHandle(std::string_view data, std::string& kvf) {
  // The first "<math display" has the first "</math>" after it, if any has.
  const size_t begin = data.find("<math display");
  const size_t end = begin == npos ? npos : data.find("</math>", begin);
  if (end == npos) return false;
  std::string mathml;
  for (char c : data.substr(begin, end + 7 - begin))
    if (c != '\0' && c != '\xFF') mathml += c;
  const UInt32 start = TickCount();
  std::string converted;
  if (ImportFromMathML(mathml, converted, MathMLImportParams()) && !converted.empty()) {
    kvf = std::move(converted);
    return true;
  }
  if (TickCount() - start >= importmsg::kSlowTicks) NoteAlertToUser(pastemsg::kList, pastemsg::kSlowMathML);
  NoteAlertToUser(pastemsg::kList, pastemsg::kMathMLFailed);
  return false;
}

// ---- Files of EPS and PDF ----

bool CLoadKVEPS::loadEPS(const std::filesystem::path& file, std::string& data) {
  data.clear();
  if (CFileInspector::isPDF(FSSpec{file})) {
    if (!ReadFile(file, data)) return false;
    return data.size() > 99;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  char head[32] = {};
  in.read(head, sizeof head);
  const std::string_view first(head, size_t(std::max<std::streamsize>(in.gcount(), 0)));
  if (first.size() <= 9) return false;
  std::streamoff offset = 0;
  size_t length = kMaxEPSBytes;
  if (first.size() >= 12 && first.substr(0, 4) == "\xC5\xD0\xD3\xC6") {
    offset = std::streamoff(LittleEndian32(first, 4));
    length = std::min<size_t>(LittleEndian32(first, 8), kMaxEPSBytes);
  }
  in.clear();
  in.seekg(offset);
  data.resize(length);
  in.read(data.data(), std::streamsize(length));
  data.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
  return data.size() > 99;
}

bool CLoadKVEPS::loadFromEPSData(std::string_view data, std::string& kvf) {
  std::string packed;
  if (getKVDataFromKVEPS(data, packed)) return packed.size() >= 10 && UnpackKVF(packed, kvf);
  auto fromMathML = [&] {
    std::string mathml;
    return getMathTypeDataFromKVEPS(data, mathml) &&
           ReadMathTypeMathMLToHandle(AddSpacetoMathTypeMathML(mathml), kvf);
  };
  if (UseMathMLFirst()) return fromMathML() || ImportMathType(data, kvf);
  return ImportMathType(data, kvf) || fromMathML();
}

bool CLoadKVEPS::load(const std::filesystem::path& file, std::string& kvf) {
  std::string data;
  return loadEPS(file, data) && loadFromEPSData(data, kvf);
}

// ---- Metafiles ----

bool CLoadKVEPS::loadWMFData(std::string_view data, std::string& kvf) {
  // The marker, a 32-bit length and a block of that length, all inside the data.
  const size_t header = kMetafileMarker.size() + 4;
  for (size_t at = data.find(kMetafileMarker); at != npos && data.size() - at >= header;
       at = data.find(kMetafileMarker, at + 1)) {
    const size_t left = data.size() - at - header;
    const UInt32 length = LittleEndian32(data, at + kMetafileMarker.size());
    if (length > left) continue;
    if (TextOfBlock(unzip(data.data() + at + header, length), kvf)) return true;
  }
  return ImportMathType(data, kvf);
}

bool CLoadKVEPS::loadWMF(const std::filesystem::path& file, std::string& kvf) {
  std::string data;
  return ReadFile(file, data) && loadWMFData(data, kvf);
}

// ---- SVG ----

bool CLoadKVEPS::loadSVGData(std::string_view data, std::string& kvf) {
  std::string web;
  std::string text;
  if (!svg_generator::getKvfDataFromSVG(data, web) || web.empty() || !UnpackKVF(web, text)) return false;
  if (text.size() < 10) return false;
  kvf = std::move(text);
  return true;
}

bool CLoadKVEPS::loadSVG(const std::filesystem::path& file, std::string& kvf) {
  std::string data;
  return ReadFile(file, data) && loadSVGData(data, kvf);
}

// ---- Pictures and clips ----

int CLoadKVEPS::getPICTClipVersion(std::string_view data) {
  if (data.size() <= 20) return kNoClip;
  const size_t limit = data.size() - 20;  // the last 20 bytes are never looked at
  // Where the marker first stands, when its byte `last` (from its start)
  // stands before the limit.
  auto first = [&](std::string_view marker, size_t last = 0) {
    const size_t at = data.find(marker);
    return at != npos && at + last < limit ? at : npos;
  };
  // A clip's version magic, up to the tenth '#' of its end.
  const size_t v30 = first("KVCL30##########", 15), v35 = first("KVCL35##########", 15);
  if (v30 != npos || v35 != npos) return v30 < v35 ? kClip30 : kClip35;
  struct Found {
    std::string_view marker;
    int version;
  };
  static constexpr Found kMarkers[] = {{"DezodavovKVF", kPackedText}, {"KestroviKVF", kPackedText},
                                       {"tEXtDezodavov", kPackedText}, {"DSMT5", kMathType5},
                                       {"DSMT6", kMathType6}};
  size_t best = npos;
  int version = kNoClip;
  for (const Found& f : kMarkers)
    if (const size_t at = first(f.marker); at < best) best = at, version = f.version;
  if (best != npos) return version;
  return first("\xB7\x78\x70\x72") != npos ? kMathType3 : kNoClip;
}

bool CLoadKVEPS::UnpackKVF(std::string_view packed, std::string& kvf) {
  std::string values;
  if (packed.substr(0, kWebStart.size()) == kWebStart) {
    values = WebFormValues(packed);
    // A text cut by its last byte ends in ".kv": that is no packed data.
    if (values.size() >= 7 && std::string_view(values).substr(values.size() - 3) == ".kv")
      values.resize(values.size() - 3);
  } else {
    values.assign(packed);
  }
  if (values.size() > size_t(kMaxDocumentTextBytes)) return false;
  std::string bytes(values.size() * 6 / 8 + 1, '\0');
  const SInt32 n = make8BitData(values.data(), reinterpret_cast<unsigned char*>(bytes.data()), SInt32(values.size()));
  if (n <= 0) return false;
  return TextOfBlock(unzip(bytes.data(), UInt32(n)), kvf);
}

bool CLoadKVEPS::ReadClip30ToHandle(std::string_view data, std::string& kvf) {
  kvf = ClipStretches(data, true);
  return !kvf.empty();
}

bool CLoadKVEPS::ReadClip35ToHandle(std::string_view data, std::string& kvf) {
  const std::string packed = ClipStretches(data, false);
  return !packed.empty() && UnpackKVF(packed, kvf);
}

// Each carrier is looked for on its own: a PNG or JPEG holds no "Kestrovi".
bool CLoadKVEPS::ReadKVF6bitToHandle(std::string_view data, std::string& kvf) {
  for (const PackedMarker& m : kPackedMarkers) {
    const size_t at = data.find(m.marker);
    if (at == npos || at + m.textOffset >= data.size()) continue;
    std::string_view text = data.substr(at + m.textOffset);
    text = text.substr(0, text.find('\0'));
    if (UnpackKVF(text, kvf)) return true;
  }
  return false;
}

bool CLoadKVEPS::loadMathTypePICT(std::string_view data, std::string& kvf) { return ImportMathType(data, kvf); }

bool CLoadKVEPS::ConvertPICTClipToKVFM(std::string_view data, std::string& kvf) {
  switch (getPICTClipVersion(data)) {
    case kClip30: return ReadClip30ToHandle(data, kvf);
    case kClip35: return ReadClip35ToHandle(data, kvf);
    case kPackedText: return ReadKVF6bitToHandle(data, kvf);
    case kMathType3: NoteAlertToUser(kMessageStrings, msg::kOldMathTypeData); return false;
    case kMathType6:
      if (UseMathMLFirst()) return ReadMathTypeMathMLToHandle(data, kvf) || loadMathTypePICT(data, kvf);
      return loadMathTypePICT(data, kvf) || ReadMathTypeMathMLToHandle(data, kvf);
    case kMathType5: return loadMathTypePICT(data, kvf);
    default: return false;
  }
}

bool CLoadKVEPS::ConvertPICTFileToKVFM(const std::filesystem::path& file, std::string& kvf) {
  std::string data;
  return ReadFile(file, data) && ConvertPICTClipToKVFM(data, kvf);
}

bool CLoadKVEPS::GetMathMLDTDPath(std::string& path) {
  path.clear();
  const std::filesystem::path dtd = ApplicationResourceFolder() / "dtd" / "mathml2.dtd";
  std::error_code error;
  if (!std::filesystem::is_regular_file(dtd, error)) return false;
  path = dtd.string();
  return true;
}
