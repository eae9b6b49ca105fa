// The GIF writer: header, the colour table of the colours the map holds,
// the image compressed by the GIF variant of LZW (an open-addressed hash of
// 5003 slots over codes of 3 to 12 bits), and the text's extension.
#include "export/raster/GifEncoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/memory.h"
#include "platform/draw/IndexedPixels.h"

namespace {

using Bytes = std::vector<UInt8>;

void PutWord(Bytes& out, UInt32 v) {
  out.push_back(UInt8(v));
  out.push_back(UInt8(v >> 8));
}
void PutText(Bytes& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }

// ---- Colours ----

struct Rgb {
  UInt8 r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The pixel map's colours, each source index mapped to the index of its
// distinct colour.
struct ColourMap {
  std::vector<Rgb> distinct;
  std::array<UInt8, 256> index_of{};  // by pixel value; beyond the sources: 0
  int bits = 1;                       // b: 2^b entries hold the distinct colours
};

std::vector<Rgb> SourceColours(const PixMap& map) {
  const size_t possible = size_t(1) << map.pixelSize;
  std::vector<Rgb> sources;
  if (map.pmTable != nullptr && *map.pmTable != nullptr) {
    const ColorTable& t = **map.pmTable;
    const size_t entries = std::min<size_t>({size_t(std::max(0, t.ctSize + 1)), possible, 256});
    for (size_t i = 0; i < entries; ++i) {
      const RGBColor& c = t.ctTable[i].rgb;
      sources.push_back({UInt8(c.red >> 8), UInt8(c.green >> 8), UInt8(c.blue >> 8)});
    }
  } else {
    sources = {{0, 0, 0}, {255, 255, 255}};
    sources.resize(std::min(sources.size(), possible));
  }
  return sources;
}

ColourMap MapColours(const PixMap& map) {
  ColourMap m;
  const std::vector<Rgb> sources = SourceColours(map);
  for (size_t i = 0; i < sources.size(); ++i) {
    auto found = std::find(m.distinct.begin(), m.distinct.end(), sources[i]);
    if (found == m.distinct.end()) found = m.distinct.insert(m.distinct.end(), sources[i]);
    m.index_of[i] = UInt8(found - m.distinct.begin());
  }
  if (m.distinct.empty()) m.distinct.push_back({});
  while ((size_t(1) << m.bits) < m.distinct.size()) ++m.bits;
  return m;
}

// ---- Image data ----

// Codes out, least significant bit first, packed into sub-blocks.
class CodeWriter {
 public:
  explicit CodeWriter(Bytes& out) : m_out(out) {}
  void Put(UInt32 code, int width) {
    m_accumulator |= code << m_bits;
    m_bits += width;
    while (m_bits >= 8) {
      Byte(UInt8(m_accumulator));
      m_accumulator >>= 8;
      m_bits -= 8;
    }
  }
  // The last partial byte and the last packet.
  void Finish() {
    if (m_bits > 0) Byte(UInt8(m_accumulator));
    m_accumulator = 0;
    m_bits = 0;
    Flush();
  }

 private:
  // A packet of 254 bytes, as sub-blocks have always been written here.
  static constexpr size_t kPacket = 254;
  void Byte(UInt8 b) {
    m_packet[m_count++] = b;
    if (m_count == kPacket) Flush();
  }
  void Flush() {
    if (m_count == 0) return;
    m_out.push_back(UInt8(m_count));
    m_out.insert(m_out.end(), m_packet.begin(), m_packet.begin() + m_count);
    m_count = 0;
  }
  Bytes& m_out;
  UInt32 m_accumulator = 0;
  int m_bits = 0;
  std::array<UInt8, kPacket> m_packet{};
  size_t m_count = 0;
};

// LZW with the GIF conventions: a clear code first and whenever the 4096
// codes are used up, the code width growing from the initial width to 12.
class LzwCompressor {
 public:
  LzwCompressor(Bytes& out, int initialWidth)
      : m_writer(out),
        m_initialWidth(initialWidth),
        m_clear(1u << (initialWidth - 1)),
        m_end(m_clear + 1) {
    Restart();
    m_width = m_initialWidth;
    m_largest = MaxCode(m_width);
    Output(m_clear);
  }

  void Add(UInt8 c) {
    if (!m_started) {
      m_prefix = c;
      m_started = true;
      return;
    }
    const long key = (long(c) << kMaxWidth) + m_prefix;
    long slot = (long(c) << kHashShift) ^ m_prefix;
    if (m_keys[size_t(slot)] >= 0 && m_keys[size_t(slot)] != key) {
      const long step = slot == 0 ? 1 : kHashSize - slot;
      do {
        slot -= step;
        if (slot < 0) slot += kHashSize;
      } while (m_keys[size_t(slot)] >= 0 && m_keys[size_t(slot)] != key);
    }
    if (m_keys[size_t(slot)] == key) {
      m_prefix = m_codes[size_t(slot)];
      return;
    }
    Output(m_prefix);
    m_prefix = c;
    if (m_free < kCodes) {
      m_codes[size_t(slot)] = UInt16(m_free++);
      m_keys[size_t(slot)] = key;
    } else {
      Restart();
      m_cleared = true;
      Output(m_clear);
    }
  }

  void Finish() {
    if (m_started) Output(m_prefix);
    Output(m_end);
    m_writer.Finish();
  }

 private:
  static constexpr int kMaxWidth = 12;
  static constexpr UInt32 kCodes = 1u << kMaxWidth;  // 4096
  static constexpr long kHashSize = 5003;            // a prime above 4096 x 1.2
  static constexpr int kHashShift = 4;               // spreads the pixel over the slots
  static UInt32 MaxCode(int width) { return (1u << width) - 1; }

  void Restart() {
    m_keys.fill(-1);
    m_free = m_clear + 2;
  }
  // Writes a code at the current width, then widens the codes once the next
  // free code needs it (or goes back to the initial width after a clear).
  void Output(UInt32 code) {
    m_writer.Put(code, m_width);
    if (m_cleared) {
      m_width = m_initialWidth;
      m_largest = MaxCode(m_width);
      m_cleared = false;
    } else if (m_free > m_largest) {
      ++m_width;
      m_largest = m_width == kMaxWidth ? kCodes : MaxCode(m_width);
    }
  }

  CodeWriter m_writer;
  const int m_initialWidth;
  const UInt32 m_clear, m_end;
  int m_width = 0;
  UInt32 m_largest = 0;
  UInt32 m_free = 0;
  bool m_cleared = false;
  bool m_started = false;
  UInt32 m_prefix = 0;
  std::array<long, kHashSize> m_keys{};
  std::array<UInt16, kHashSize> m_codes{};
};

// Each row from the top, `width` pixels of pixelSize bits from the most
// significant bits of each byte down; the bytes after a row's last pixel
// are skipped.
void CompressPixels(Bytes& out, const PixMap& map, const ColourMap& colours, int initialWidth) {
  const int width = map.bounds.right - map.bounds.left, height = map.bounds.bottom - map.bounds.top;
  const int bits = map.pixelSize;
  const UInt8 mask = UInt8((1u << bits) - 1);
  auto compressor = std::make_unique<LzwCompressor>(out, initialWidth);
  for (int v = 0; v < height; ++v) {
    const auto* row = reinterpret_cast<const UInt8*>(map.baseAddr) + size_t(v) * size_t(map.rowBytes);
    for (int h = 0; h < width; ++h) {
      const size_t bit = size_t(h) * size_t(bits);
      const UInt8 value = UInt8(row[bit / 8] >> (8 - bits - int(bit % 8))) & mask;
      compressor->Add(colours.index_of[value]);
    }
  }
  compressor->Finish();
}

// ---- The file ----

bool Writable(const PixMap& map) {
  const SInt32 width = map.bounds.right - map.bounds.left, height = map.bounds.bottom - map.bounds.top;
  const bool size_ok = width > 0 && height > 0 && width <= gif::kMaxSide && height <= gif::kMaxSide;
  const SInt16 bits = map.pixelSize;
  const bool depth_ok = bits == 1 || bits == 2 || bits == 4 || bits == 8;
  return size_ok && depth_ok && map.baseAddr != nullptr &&
         SInt64(map.rowBytes) * 8 >= SInt64(width) * bits;
}

void PutColourTable(Bytes& out, const ColourMap& colours) {
  for (size_t i = 0; i < (size_t(1) << colours.bits); ++i) {
    const Rgb c = i < colours.distinct.size() ? colours.distinct[i] : Rgb{};
    out.insert(out.end(), {c.r, c.g, c.b});
  }
}

void PutTextExtension(Bytes& out, std::string_view text) {
  out.insert(out.end(), {0x21, 0xFF, 0x0B});
  PutText(out, gif::kApplicationId);
  PutText(out, gif::kApplicationCode);
  for (size_t at = 0; at < text.size(); at += gif::kTextBlockSize) {
    const std::string_view part = text.substr(at, gif::kTextBlockSize);
    out.push_back(UInt8(gif::kTextBlockSize));
    PutText(out, part);
    out.insert(out.end(), gif::kTextBlockSize - part.size(), ' ');
  }
  out.push_back(0x00);
}

Bytes GifBytes(const PixMap& map, std::string_view text) {
  const ColourMap colours = MapColours(map);
  const UInt32 width = UInt32(map.bounds.right - map.bounds.left), height = UInt32(map.bounds.bottom - map.bounds.top);
  const int minimumCodeSize = std::max(colours.bits, 2);
  Bytes out;
  PutText(out, "GIF89a");
  PutWord(out, width);
  PutWord(out, height);
  out.push_back(UInt8(0xF0 | (colours.bits - 1)));  // a global table of 2^b colours, 8-bit resolution
  out.push_back(0);                                  // background colour
  out.push_back(0);                                  // no aspect ratio
  PutColourTable(out, colours);
  out.push_back(0x2C);
  PutWord(out, 0);
  PutWord(out, 0);
  PutWord(out, width);
  PutWord(out, height);
  out.push_back(0);  // no local table, not interlaced
  out.push_back(UInt8(minimumCodeSize));
  CompressPixels(out, map, colours, minimumCodeSize + 1);
  out.push_back(0x00);
  if (!text.empty()) PutTextExtension(out, text);
  out.push_back(0x3B);
  return out;
}

}  // namespace

Handle pixmap_to_gif(PixMapHandle pixels, std::string_view kvfText) {
  if (pixels == nullptr || *pixels == nullptr || !Writable(**pixels)) return nullptr;
  Bytes bytes;
  try {
    bytes = GifBytes(**pixels, kvfText);
  } catch (const std::bad_alloc&) {
    throw MemoryFullError();
  }
  Handle block = new_handle(SInt32(bytes.size()));
  std::memcpy(*block, bytes.data(), bytes.size());
  return block;
}
