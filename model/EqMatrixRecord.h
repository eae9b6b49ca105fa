// The matrix record of a matrix template (EQTEMP_MATRIX): its grid, its
// alignments, its two switches and its two tables of 32 rule entries. The
// record owns the rule nodes it holds: they are stretchy symbols whose parent
// is the matrix but which are not in its child list, so nothing else would
// free them.
#pragma once

#include "platform/base/MacTypes.h"

class CEq;

// A rule in the gap below row i (horizontal table, spanning columns first to
// last) or right of column i (vertical table, spanning rows first to last).
class CEqMatrixRule {
 public:
  SInt16 first = 0;
  SInt16 last = 0;
  // The rule node, or null when the entry draws nothing.
  CEq* rule() const { return m_rule; }

 private:
  friend class CEqMatrixRecord;
  CEq* m_rule = nullptr;
};

class CEqMatrixRecord {
 public:
  // Rows, columns and rule indices all stay below this.
  static constexpr SInt32 kMaxRules = 32;
  // The most rows or columns a matrix has: a row or column inserted below
  // the last shifts its line entry one further, which must stay in the table.
  static constexpr SInt32 kMaxRowsOrColumns = kMaxRules - 1;

  CEqMatrixRecord() = default;
  ~CEqMatrixRecord() { DisposeRules(); }
  CEqMatrixRecord(const CEqMatrixRecord&) = delete;
  CEqMatrixRecord& operator=(const CEqMatrixRecord&) = delete;

  SInt16 m_rows = 0;
  SInt16 m_columns = 0;
  SInt32 m_valign = 0;  // EQALIGN_V
  SInt32 m_halign = 0;  // EQALIGN_H, given to every column
  UInt8 m_equal_widths = 0;   // bit 0: every column as wide as the widest
  UInt8 m_second_switch = 0;  // bit 0: kept and carried in KVF; layout ignores it

  // Entry i of the horizontal or vertical table; null outside 0-31.
  CEqMatrixRule* HRule(SInt32 i) { return Entry(m_hrules, i); }
  CEqMatrixRule* VRule(SInt32 i) { return Entry(m_vrules, i); }
  const CEqMatrixRule* HRule(SInt32 i) const { return Entry(m_hrules, i); }
  const CEqMatrixRule* VRule(SInt32 i) const { return Entry(m_vrules, i); }

  // Sets an entry and gives it the rule node (which may be null); a node the
  // entry held before is freed. Outside 0-31 nothing changes, the node is not
  // taken and the result is false.
  bool SetHRule(SInt32 i, SInt16 first, SInt16 last, CEq* node);
  bool SetVRule(SInt32 i, SInt16 first, SInt16 last, CEq* node);
  // Empties the entry's node and hands it to the caller (null when none).
  CEq* ReleaseHRule(SInt32 i);
  CEq* ReleaseVRule(SInt32 i);

  // Frees every rule node and empties their entries; spans stay.
  void DisposeRules();
  // Takes every setting and span of other, but none of its rule nodes: the
  // entries of this record keep their own.
  void CopySettings(const CEqMatrixRecord& other);

 private:
  template <typename Rule>
  static Rule* Entry(Rule* table, SInt32 i) {
    return i >= 0 && i < kMaxRules ? &table[i] : nullptr;
  }
  static bool Set(CEqMatrixRule* entry, SInt16 first, SInt16 last, CEq* node);
  static CEq* Release(CEqMatrixRule* entry);

  CEqMatrixRule m_hrules[kMaxRules];
  CEqMatrixRule m_vrules[kMaxRules];
};
