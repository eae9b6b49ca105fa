// The standard colour table and indexed pixel maps made from worlds.
#include "platform/draw/IndexedPixels.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "platform/memory/MacMemory.h"

namespace {

constexpr UInt8 kCubeLevels[] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
constexpr UInt8 kRampLevels[] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};

// Multiplying by 257 repeats the byte in both halves: 0xCC becomes 0xCCCC, and 0xFF reaches the
// full 0xFFFF.
RGBColor Rgb8(UInt8 r, UInt8 g, UInt8 b) { return RGBColor{UInt16(r * 257), UInt16(g * 257), UInt16(b * 257)}; }

void FillStandard8BitTable(ColorTable& t) {
  int n = 0;
  auto add = [&](UInt8 r, UInt8 g, UInt8 b) {
    t.ctTable[n] = ColorSpec{SInt16(n), Rgb8(r, g, b)};
    ++n;
  };
  // Gives entries 0 to 214, blue changing fastest. Black is skipped here because it has to be the
  // last entry.
  for (UInt8 r : kCubeLevels)
    for (UInt8 g : kCubeLevels)
      for (UInt8 b : kCubeLevels)
        if (r != 0 || g != 0 || b != 0) add(r, g, b);
  // The four ramps take ten entries each: red from 215, green from 225, blue from 235 and gray
  // from 245 to 254. Black then lands on 255, and ctSize becomes 255.
  for (UInt8 v : kRampLevels) add(v, 0, 0);
  for (UInt8 v : kRampLevels) add(0, v, 0);
  for (UInt8 v : kRampLevels) add(0, 0, v);
  for (UInt8 v : kRampLevels) add(v, v, v);
  add(0, 0, 0);
  t.ctSize = SInt16(n - 1);
}

CTabHandle NewCTable() {
  Handle h = NewHandle(sizeof(ColorTable));
  if (h == nullptr) return nullptr;
  new (*h) ColorTable;
  return reinterpret_cast<CTabHandle>(h);
}

// Maps 0x00RRGGBB words to table indices; a drawing has few colours, so
// each is looked up once.
class NearestIndex {
 public:
  // Only a reference is kept, so the table must outlive this object, and it must not change, since
  // remembered answers are not looked up again.
  explicit NearestIndex(const ColorTable& table) : m_table(table) {}
  UInt8 operator()(UInt32 rgb) {
    // Runs of one colour skip the map. m_known is needed because m_last starts as 0, which is also
    // the word for black.
    if (rgb == m_last && m_known) return m_lastIndex;
    auto found = m_memo.find(rgb);
    const UInt8 index = found != m_memo.end()
                            ? found->second
                            : m_memo[rgb] = NearestColorIndex(m_table, UInt8(rgb >> 16), UInt8(rgb >> 8), UInt8(rgb));
    m_known = true;
    m_last = rgb;
    m_lastIndex = index;
    return index;
  }

 private:
  const ColorTable& m_table;
  std::unordered_map<UInt32, UInt8> m_memo;
  bool m_known = false;
  UInt32 m_last = 0;
  UInt8 m_lastIndex = 0;
};

}  // namespace

CTabHandle GetCTable(SInt16 id) {
  if (id != kStandard8BitTable) return nullptr;
  CTabHandle table = NewCTable();
  if (table != nullptr) FillStandard8BitTable(**table);
  return table;
}

void DisposeCTable(CTabHandle table) {
  if (table != nullptr) DisposeHandle(reinterpret_cast<Handle>(table));
}

UInt8 NearestColorIndex(const ColorTable& table, UInt8 red, UInt8 green, UInt8 blue) {
  // ctSize is one less than the count, so -1 gives no passes and index 0. The cap keeps the loop
  // inside ctTable.
  const int count = std::min(int(table.ctSize) + 1, 256);
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < count; ++i) {
    const RGBColor& c = table.ctTable[i].rgb;
    const long dr = long(c.red >> 8) - red, dg = long(c.green >> 8) - green, db = long(c.blue >> 8) - blue;
    const long distance = dr * dr + dg * dg + db * db;
    // A negative distance means nothing has been compared yet. The strict comparison keeps the
    // lowest index on a tie.
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
      if (distance == 0) break;
    }
  }
  return UInt8(best);
}

PixMapHandle NewIndexedPixMap(GWorldPtr world, CTabHandle table) {
  PixMapHandle source = GetGWorldPixMap(world);
  if (source == nullptr || *source == nullptr || table == nullptr || *table == nullptr) return nullptr;
  const PixMap& from = **source;
  const int width = from.bounds.right - from.bounds.left, height = from.bounds.bottom - from.bounds.top;
  if (width <= 0 || height <= 0 || from.baseAddr == nullptr || from.pixelSize != 32) return nullptr;

  // Rounds up to a multiple of 4: a width of 5 gives rows of 8 bytes. The 3 spare bytes stay zero
  // from NewPtrClear.
  const SInt32 rowBytes = (SInt32(width) + 3) & ~SInt32(3);
  Ptr pixels = NewPtrClear(Size(rowBytes) * height);
  CTabHandle copy = NewCTable();
  Handle map = NewHandle(sizeof(PixMap));
  // The three blocks are checked together, so any that were obtained are freed when another is
  // missing.
  if (pixels == nullptr || copy == nullptr || map == nullptr) {
    if (pixels != nullptr) DisposePtr(pixels);
    DisposeCTable(copy);
    if (map != nullptr) DisposeHandle(map);
    return nullptr;
  }
  **copy = **table;
  NearestIndex nearest(**copy);
  for (int v = 0; v < height; ++v) {
    const auto* in = reinterpret_cast<const UInt32*>(from.baseAddr + size_t(v) * size_t(from.rowBytes));
    auto* out = reinterpret_cast<UInt8*>(pixels) + size_t(v) * size_t(rowBytes);
    // The top byte of a world's pixel is not colour. Without the mask, equal colours could get
    // separate memo entries.
    for (int h = 0; h < width; ++h) out[h] = nearest(in[h] & 0xFFFFFF);
  }

  auto* pm = new (*map) PixMap;
  pm->baseAddr = pixels;
  pm->rowBytes = rowBytes;
  pm->bounds = from.bounds;
  pm->pixelSize = 8;
  pm->cmpCount = 1;
  pm->cmpSize = 8;
  // The map now owns the copy, and DisposePixMap frees it; the caller still owns the table it
  // passed.
  pm->pmTable = copy;
  return reinterpret_cast<PixMapHandle>(map);
}

void DisposePixMap(PixMapHandle map) {
  if (map == nullptr) return;
  if (*map != nullptr) {
    if ((*map)->baseAddr != nullptr) DisposePtr((*map)->baseAddr);
    DisposeCTable((*map)->pmTable);
  }
  // The map's block goes last, because the pointers to the pixels and the table are read from it.
  DisposeHandle(reinterpret_cast<Handle>(map));
}
