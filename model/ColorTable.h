// Named colours. Nodes refer to colours by id; each document owns one table,
// and the user's own colours live in a class-wide table of the same kind.
#pragma once

#include <unordered_map>

#include "foundation/HArray.h"

// One colour, copied by value. Packed to 2-byte alignment: this is also the
// 92-byte record of the user colours file (big-endian when stored). The weight
// lies off its natural alignment: read and write it by value, never bind a
// reference or pointer to it.
#pragma pack(push, 2)
struct COLOR_UNIT {
  UInt32 id;           // unique in its table: 0-8 factory colours, 128 and up user colours
  Str63 name;          // Pascal string
  RGBColor rgb;        // as drawn on screen
  SInt16 model;        // 1 RGB, 2 CMYK, 3 gray, 4 RGB given as a web value
  SInt16 kind;         // 0 gray factory colour, 1 process colour, 2 custom (spot) CMYK colour
  UInt16 components[4];  // RGB, CMYK, or the gray level in the first
  float weight;        // 0: not applied when drawing on screen
  SInt16 overprint;    // EPS: 1 automatic, 2 never, 3 always
};
#pragma pack(pop)
static_assert(sizeof(COLOR_UNIT) == 92);

enum : SInt16 { kColorModelRGB = 1, kColorModelCMYK = 2, kColorModelGray = 3, kColorModelWeb = 4 };
enum : SInt16 { kColorKindGray = 0, kColorKindProcess = 1, kColorKindCustom = 2 };
enum : SInt16 { kOverprintAuto = 1, kOverprintNever = 2, kOverprintAlways = 3 };

// Results of the table's operations.
enum : SInt32 {
  kColorNotFound = -4,  // no entry has the id
  kColorBadArgument = -5,
  kColorBadIndex = -6,
  kColorDuplicateID = -8,
};

inline constexpr UInt32 kFirstUserColorID = 128;
inline constexpr SInt32 kFactoryColorCount = 9;
extern const COLOR_UNIT gFactoryDefineColorTbl[kFactoryColorCount];

// The web colours by name: number 1-147, name, value 0xRRGGBB.
struct WebColor {
  UInt16 number;
  const char* name;
  UInt32 value;
};
inline constexpr SInt32 kWebColorCount = 147;
extern const WebColor WebColorTable[kWebColorCount];

// Index of the first web colour of that value, -1 when none.
SInt32 GetWebColorFirstIndexFromValue(UInt32 rgb);
// The first index at or after start with that value; -1 when none or start is
// outside the table. With the function above it walks every name of a value.
SInt32 GetWebColorNextIndexFromValue(SInt32 start, UInt32 rgb);

class CColorTable {
 public:
  CColorTable();
  ~CColorTable();
  CColorTable(const CColorTable&) = delete;
  CColorTable& operator=(const CColorTable&) = delete;

  // Appends the nine factory colours with their own ids; 0.
  SInt32 setFactoryDefineColor();
  // Appends factory colour 0, "Normal Text"; 0.
  SInt32 setDefaultDocumentColor();

  SInt32 getUsedCount() const { return SInt32(m_entries.GetCount()); }
  // 0, or kColorBadArgument for a null out, kColorBadIndex out of range.
  SInt32 getByIndex(UInt32 index, COLOR_UNIT* out) const;
  // Gives u the lowest unused id from the stored next id up and appends it.
  SInt32 append(COLOR_UNIT u);
  // Keeps u's id (kColorDuplicateID when taken). Id 1 goes to index 1 once the
  // table holds more than one entry, so white stays after the text colour.
  SInt32 appendWithFixedUID(COLOR_UNIT u);
  SInt32 remove(UInt32 index);
  // Replaces the entry with u's id in place; kColorBadIndex when none.
  SInt32 update(COLOR_UNIT u);
  // The index of the entry with that id, kColorBadArgument when none.
  SInt32 getIndexFromUID(UInt32 id) const;
  // Copies the entry with that id and returns its index.
  SInt32 getByUID(UInt32 id, COLOR_UNIT* out) const;
  SInt32 getUIDFromIndex(UInt32 index) const;
  // The id of the first entry with u's model, kind, components, overprint
  // and name (ignoring case, not diacritics); -1 when none. The screen colour
  // and the weight are not compared.
  SInt32 hasSameColor(const COLOR_UNIT& u) const;
  // The id of the first entry whose name equals u's ignoring case; -1.
  SInt32 hasSameName(const COLOR_UNIT& u) const;

  // Translation of colour ids read from a text to ids of this table.
  void resetTransferedIndexCount();
  // Records the pair; 1.
  SInt32 transferColor(UInt32 from, UInt32 to);
  // The target of the first pair whose source is from; -1 when none.
  SInt32 getTransferedColorIndex(UInt32 from) const;
  UInt32 getTransferedCount() const { return m_transfers.GetCount(); }

  UInt32 getNextID() const { return m_next_id; }

 private:
  struct Transfer {
    UInt32 from;
    UInt32 to;
  };

  const COLOR_UNIT* At(UInt32 index) const { return m_entries.Element(index); }
  // Adds u at index (the end or 1) and keeps the id index in step.
  void Put(UInt32 index, const COLOR_UNIT& u);
  void ReindexIDs();

  UInt32 m_next_id = kFirstUserColorID;
  HArray<COLOR_UNIT> m_entries;
  // Grows as needed: a text may carry any number of colours, and every one
  // must keep its own translation.
  HArray<Transfer> m_transfers;
  // Id to index of its first entry, and source id to its first pair's target:
  // a text with many colours must not cost a scan of the table per colour.
  std::unordered_map<UInt32, UInt32> m_index_of;
  std::unordered_map<UInt32, UInt32> m_transfer_of;
};
