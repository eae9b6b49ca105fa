// The export display list: one record per node that made marks, with its
// absolute rectangle, kept in an order that draws what lies behind first
// and lets records of one font, size, face, colour and nudge share a chain
// (one font and colour setting for the whole chain). The EPS writer and the
// SVG writer walk it.
//
// Order: first every fill (box and template backgrounds), outer before
// inner as the pass drew them, so that nothing painted behind a part can
// cover another part's ink; then every other record by its key (fcmp_epsf).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "export/marks/Marks.h"
#include "foundation/rbtree.h"

// A record's key: the node fields records are grouped and ordered by.
struct EpsfKey {
  SInt32 type = 0;
  SInt32 nudge_h = 0, nudge_v = 0;
  SInt32 subtype = 0;
  SInt32 size = 0;
  UInt8 style = 0;
  UInt16 part = 0;  // the field after the size class
  std::string font;
  float font_size = 0;
  SInt16 face = 0;
  UInt32 color = 0;
  UInt32 box_color = 0;
};

struct EPSF {
  SInt32 left = 0, top = 0, right = 0, bottom = 0;  // absolute, layout units at the export rate
  CEq* node = nullptr;
  EPSF* next = nullptr;  // the next record of the chain
  EpsfKey key;
  std::vector<Mark> marks;  // in the port's coordinates
};

// 1 when a sorts after b, -1 before, 0 when they share a chain. Boxes,
// templates and stretchy symbols of equal keys order by their rectangles:
// one that strictly contains the other first (equal rectangles contain
// each other, so they go on to the edges), then by left and top edge, then
// by box colour, descending.
SInt16 fcmp_epsf(const EPSF* a, const EPSF* b);

class DisplayList {
 public:
  // The records of what the recorder caught; (dh, dv) takes the port's
  // coordinates to the layout's.
  DisplayList(CEqn& doc, const MarkRecorder& marks, SInt32 dh, SInt32 dv);
  ~DisplayList();
  DisplayList(const DisplayList&) = delete;
  DisplayList& operator=(const DisplayList&) = delete;

  // The fills, in drawing order, each alone.
  const std::vector<EPSF*>& fills() const { return m_fills; }
  // Visits the first record of each chain in key order.
  template <class Visit>
  void ForEachChain(Visit&& visit) const {
    m_tree.ForEach([&](void* data) { visit(static_cast<EPSF*>(data)); });
  }
  SInt32 dh() const { return m_dh; }
  SInt32 dv() const { return m_dv; }

 private:
  void Add(std::unique_ptr<EPSF> record);

  std::vector<std::unique_ptr<EPSF>> m_records;  // owns every record
  std::vector<EPSF*> m_fills;
  HRBTree m_tree;
  SInt32 m_dh, m_dv;
};
