// Where MTEF travels: the text form, a PICT "MATH" comment, a metafile escape
// record, or raw bytes. Every offset is checked against the container's size
// in 64-bit arithmetic before a byte is taken.
#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/mathtype/MlMathType.h"

namespace {

constexpr std::string_view kMarker = "MathType!MTEF!";
constexpr std::string_view kAnnotationMarker = "MathType@MTEF@";
constexpr std::string_view kAnnotation = "annotation encoding='MathType-MTEF'";
// The annotation form's data follows this, after its version fields.
constexpr std::string_view kAnnotationDataStart = "@+=";
// The text form's data ends here ("@" in the annotation form).
constexpr char kTerminator = '!';

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeader = 22;
constexpr std::size_t kMetafileHeader = 18;
constexpr unsigned kEscapeFunction = 0x0626;
constexpr std::size_t kPictFileHeader = 512;
constexpr std::size_t kMathCommentHeader = 10;

// The first four bytes of the MTEF headers accepted as raw data.
constexpr std::array<std::array<unsigned char, 4>, 8> kRawHeads = {{
    {5, 1, 0, 6}, {5, 0, 0, 6}, {5, 1, 0, 5}, {5, 0, 0, 5}, {5, 1, 0, 4}, {5, 0, 0, 4}, {3, 1, 1, 3}, {3, 0, 1, 3},
}};

// Escape-record layouts of MTEF in a metafile; offsets from the first
// parameter byte.
struct MetafileLayout {
  std::string_view signature;
  std::size_t signatureAt;
  std::size_t lengthAt;
  std::size_t dataAt;
};
constexpr MetafileLayout kMetafileLayouts[] = {
    {"MathTypeUU", 4, 14, 16},
    {"Design Science, Inc.", 22, 18, 43},
};

unsigned Byte(std::string_view s, std::size_t at) { return static_cast<unsigned char>(s[at]); }
int BigEndian16(std::string_view s, std::size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(Byte(s, at) << 8 | Byte(s, at + 1)));
}
unsigned LittleEndian16(std::string_view s, std::size_t at) { return Byte(s, at) | Byte(s, at + 1) << 8; }
std::uint32_t LittleEndian32(std::string_view s, std::size_t at) {
  return LittleEndian16(s, at) | std::uint32_t(LittleEndian16(s, at + 2)) << 16;
}

// The 6-bit value of a text-form character; -1 outside the alphabet.
int AlphabetValue(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '-') return 63;
  return -1;
}

// Appends the alphabet characters of the text to values; true at the
// terminator, which ends the data.
bool CollectValues(std::string_view text, std::vector<int>& values) {
  for (char c : text) {
    if (c == kTerminator) return true;
    if (const int v = AlphabetValue(c); v >= 0) values.push_back(v);
  }
  return false;
}

}  // namespace

bool CMlMathType::ExtractMTEF(const char* bytes, int length) {
  m_Data.clear();
  if (length < 0 || (bytes == nullptr && length > 0)) return Fail(13, "ExtractMTEF");
  m_Input = std::string_view(bytes == nullptr ? "" : bytes, std::size_t(length));
  if (m_iFormat == kNoFormat) DetectFormat();
  const bool ok = ExtractMTData();
  m_Input = {};
  if (!ok) m_Data.clear();
  return ok;
}

void CMlMathType::DetectFormat() {
  const std::string_view in = m_Input;
  const std::size_t total = in.size();
  const int shortTotal = static_cast<int16_t>(static_cast<uint16_t>(total));
  if (in.find(kMarker) != std::string_view::npos || in.find(kAnnotationMarker) != std::string_view::npos) {
    m_iFormat = kText;
  } else if (total >= kPictFileHeader + 2 && BigEndian16(in, kPictFileHeader) == shortTotal - int(kPictFileHeader)) {
    m_iFormat = kPict;
    m_bPictHeader = true;
  } else if (total >= 2 && BigEndian16(in, 0) == shortTotal) {
    m_iFormat = kPict;
  } else if (total >= kPlaceableHeader && LittleEndian32(in, 0) == kPlaceableKey && [&] {
               unsigned sum = 0;
               for (std::size_t w = 0; w < 10; ++w) sum ^= LittleEndian16(in, 2 * w);
               return sum == LittleEndian16(in, 20);
             }()) {
    m_iFormat = kPlaceableMetafile;
  } else if (total >= kMetafileHeader && (LittleEndian16(in, 0) == 1 || LittleEndian16(in, 0) == 2) &&
             LittleEndian16(in, 2) == 9 && std::uint64_t(LittleEndian32(in, 6)) * 2 == total) {
    m_iFormat = kStandardMetafile;
  } else if (total >= 4) {
    // Any length: a 16-bit test would refuse MTEF of 32 KB and more.
    for (const auto& head : kRawHeads)
      if (Byte(in, 0) == head[0] && Byte(in, 1) == head[1] && Byte(in, 2) == head[2] && Byte(in, 3) == head[3])
        m_iFormat = kRaw;
  }
}

bool CMlMathType::ExtractMTData() {
  switch (m_iFormat) {
    case kText: return ReadEncoded();
    case kPict: return ReadPICT();
    case kPlaceableMetafile:
    case kStandardMetafile: return ReadWMF();
    case kRaw: return ReadRAW();
    default: return Fail(13, "ExtractMTData");
  }
}

bool CMlMathType::SetData(std::string_view bytes, const char* detail) {
  // The records need at least the version byte.
  if (bytes.empty()) return Fail(14, detail);
  try {
    m_Data.assign(bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    return Fail(1, detail);
  }
  return true;
}

bool CMlMathType::ReadEncoded() {
  std::vector<int> values;
  bool searching = true;
  std::string_view rest = m_Input;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.find(kAnnotation) != std::string_view::npos) {
      // Only the data after the exact prefix: the rest of the line is markup.
      const std::size_t marker = line.find(kAnnotationMarker);
      const std::size_t start = marker == std::string_view::npos ? marker : line.find(kAnnotationDataStart, marker);
      if (start == std::string_view::npos) continue;
      std::string data(line.substr(start + kAnnotationDataStart.size()));
      for (char& c : data) c = c == '@' ? kTerminator : c == '=' ? '-' : c;
      if (CollectValues(data, values)) return DecodeText(values);
      continue;
    }
    if (searching) {
      const std::size_t marker = line.find(kMarker);
      if (marker == std::string_view::npos) continue;
      searching = false;
      // The marker line's own fields are not data; a "\r" line end starts it.
      const std::size_t cut = line.find_first_of("\r\n", marker);
      if (cut == std::string_view::npos) continue;
      line = line.substr(cut);
    }
    if (CollectValues(line, values)) return DecodeText(values);
  }
  return Fail(14, "ReadEncoded");
}

bool CMlMathType::DecodeText(const std::vector<int>& values) {
  std::string bytes;
  for (std::size_t i = 0; i < values.size(); i += 4) {
    int v[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; k < 4 && i + k < values.size(); ++k) v[k] = values[i + k];
    bytes += char((v[0] + 64 * v[1]) & 0xFF);
    bytes += char((v[1] / 4 + 16 * v[2]) & 0xFF);
    bytes += char((v[2] / 16 + 4 * v[3]) & 0xFF);
  }
  return SetData(bytes, "ReadEncoded");
}

bool CMlMathType::ReadPICT() {
  const std::string_view in = m_Input;
  // The comment follows the picture's size and frame, and the file header.
  std::size_t from = (m_bPictHeader ? kPictFileHeader : 0) + kMathCommentHeader;
  for (std::size_t at; (at = in.find("MATH", from)) != std::string_view::npos; from = at + 1) {
    if (in.size() - at < kMathCommentHeader) break;
    const unsigned kind = static_cast<unsigned>(BigEndian16(in, at + 4)) & 0xFFFF;
    const int length = BigEndian16(in, at + 6);
    const int checksum = BigEndian16(in, at + 8);
    const std::size_t data = at + kMathCommentHeader;
    // A stray "MATH" in the picture is no comment: look further.
    if (length <= 0 || std::size_t(length) > in.size() - data) continue;
    const std::string_view mtef = in.substr(data, std::size_t(length));
    if (kind == 1) {
      unsigned sum = 0;
      for (char c : mtef) sum += static_cast<unsigned char>(c);
      if (static_cast<int16_t>(static_cast<uint16_t>(sum)) != checksum) continue;
    }
    return SetData(mtef, "ReadPICT");
  }
  return Fail(14, "ReadPICT");
}

bool CMlMathType::ReadWMF() {
  const std::string_view in = m_Input;
  std::uint64_t at = (m_iFormat == kPlaceableMetafile ? kPlaceableHeader : 0) + kMetafileHeader;
  while (at + 6 <= in.size()) {
    const auto words = static_cast<int32_t>(LittleEndian32(in, at));
    const unsigned function = LittleEndian16(in, at + 4);
    if (words <= 2) return Fail(14, "ReadWMF");
    const std::uint64_t count = std::uint64_t(words) * 2 - 6;
    const std::uint64_t params = at + 6;
    if (count > in.size() - params) return Fail(14, "ReadWMF");
    at = params + count;
    if (function != kEscapeFunction) continue;
    const std::string_view record = in.substr(params, count);
    for (const MetafileLayout& layout : kMetafileLayouts) {
      if (record.size() < std::max(layout.signatureAt + layout.signature.size(), layout.lengthAt + 2)) continue;
      if (record.substr(layout.signatureAt, layout.signature.size()) != layout.signature) continue;
      const int length = static_cast<int16_t>(LittleEndian16(record, layout.lengthAt));
      if (length <= 0) break;
      if (layout.dataAt > record.size() || std::size_t(length) > record.size() - layout.dataAt)
        return Fail(14, "ReadWMF");
      return SetData(record.substr(layout.dataAt, std::size_t(length)), "ReadWMF");
    }
  }
  return Fail(14, "ReadWMF");
}

bool CMlMathType::ReadRAW() { return SetData(m_Input, "ReadRAW"); }
