// The one node class of the equation tree. What a node is follows from its
// type and subtype (EqKinds.h); it carries its own style attributes, the
// results of layout, the state bits of incremental layout and drawing, and
// its links in the tree. Nodes are made, linked and freed by the tree
// primitives; a node frees no other node by itself.
#pragma once

#include <cstring>
#include <memory>
#include <new>

#include "foundation/HArray.h"
#include "foundation/HFontInfo.h"
#include "foundation/HUnit.h"
#include "model/EqKinds.h"
#include "model/EqMatrixRecord.h"

class CEq;

// What a row's (a box's) children before one of them reach, kept from key to
// key: a key lays its row out again from the change on, and the children
// before the change keep their places and their extents, which the row's
// layout then takes from here (layout/EqLayoutBox.cpp), and the drawing pass
// need not look at them while they lie out of sight (view/EqDrawPass.cpp).
// Whatever takes a child out of the row forgets the record, as it forgets
// the row's re-layout start: the record names children by their addresses.
struct CEqRowPrefix {
  const CEq* first = nullptr;  // the row's first child when the record was taken
  const CEq* end = nullptr;    // the child after the children it holds
  // A new number each time the record is taken again or its children move
  // (not when it grows by the children after its end: those before stay).
  UInt32 generation = 1;
  // The children's bounds and the union of what fix_rect takes of each (its
  // frame, or an empty box's bounds): left and right in the row, top and
  // bottom from the row's baseline (down positive).
  HRect bounds{};
  HRect frames{};
  // Of the drawing pass, for the generation it noted them in (0 for none):
  // the children before drawn_end, which it has seen in their places since
  // they last moved, whether any of them is nudged or may paint past its
  // ink, and the first of them, before hidden_end, which lay wholly outside
  // what it showed, with the union of their bounds (as `bounds`).
  UInt32 drawn_generation = 0;
  const CEq* drawn_end = nullptr;
  bool drawn_nudged = false;
  bool drawn_beyond_ink = false;
  const CEq* hidden_end = nullptr;
  HRect hidden_bounds{};
};

// A vertical fraction's measures from its font and its parts' sizes (gaps,
// overhang, rule, axis), as its last layout asked them, with what they were
// asked for. A layout after a change inside its upper part alone takes them
// over instead of asking the font and the spacing again: a key deep in a
// nest of fractions lays out every fraction around it again.
struct CEqStackMeasures {
  struct For {
    SInt16 rate = 0;
    EQSIZE size{}, upper{}, lower{};
    EQSTYLE style{}, barStyle{};
    SInt32 barKind = 0;
    bool operator==(const For&) const = default;
  };
  For asked;
  SInt32 upperGap = 0, lowerGap = 0, overhang = 0, inkGap = 0, rule = 0, ruleHeight = 0;
  float axis = 0;
};

// The most signs a large operator or an integral draws side by side.
inline constexpr SInt32 kMaxSignCount = 255;

// The children, tabs or alignment marks of a node, in sibling order. Holds
// pointers only and owns nothing; sorts by the left edge of the nodes' bounds.
class CEqArray : public HArray<CEq*> {
 public:
  SInt8 Compare(CEq* const* a, CEq* const* b) const override;
  // The slot of node, looked for outward from slot hint (typing and the
  // caret move a child at a time, so it is found near where it was last);
  // -1 when the array does not hold it.
  SInt32 IndexNear(const CEq* node, SInt32 hint) const;
};

// The accent lists of a character run: the head of each position's list
// (indexed by EQACCENT), and the first accent of the run in the order the
// accents were attached (the chain runs through CEq::m_accent_next).
struct CEqAccentInfo {
  CEq* first = nullptr;  // read for every run, the positions only by layout
  CEq* position[kAccentPositionCount] = {};
};

class CEq {
 public:
  // Size of the kind-specific parameter area in bytes.
  static constexpr SInt32 kParamSize = 532;

  // Inline: a reading makes a node for every character, and the fields'
  // defaults are then stored together.
  CEq() = default;
  virtual ~CEq();
  CEq(const CEq&) = delete;
  CEq& operator=(const CEq&) = delete;

  // Nodes come from the node pool (EqNodePool.h); in a build with
  // AddressSanitizer from the general heap, so that the sanitizer sees every
  // node's life. An object of a larger derived class comes from the heap.
  static void* operator new(size_t bytes);
  static void* operator new(size_t bytes, const std::nothrow_t&) noexcept;
  static void operator delete(void* node, size_t bytes) noexcept;
  // Only for a plain node whose construction failed in a nothrow new.
  static void operator delete(void* node, const std::nothrow_t&) noexcept;

  // The vertical middle of the node from its top, in view units: for a
  // measured character the middle of its font's line, else the middle of its
  // frame below its top.
  SInt32 eq_get_center() const;

  // The nearest sibling before / after this node that takes width (skipping
  // struts, vertical phantoms and alignment marks); null when none.
  CEq* GetPrevWithWidth() const;
  CEq* GetNextWithWidth() const;

  // Accent lists of a character run.
  CEqAccentInfo* GetAccentInfo() { return &m_accent_info; }
  const CEqAccentInfo* GetAccentInfo() const { return &m_accent_info; }

  // The matrix record of a matrix template, made (empty) on first use.
  CEqMatrixRecord* GetMatrixInfo();
  // The matrix record when the node has one, else null.
  const CEqMatrixRecord* FindMatrixInfo() const { return m_matrix.get(); }

  // The parameter area in 32-bit, 16-bit or 8-bit units. An index beyond the
  // area reads 0 and writes nothing.
  SInt32 GetParamLong(SInt32 index) const;
  void SetParamLong(SInt32 index, SInt32 value);
  SInt16 GetParamShort(SInt32 index) const;
  void SetParamShort(SInt32 index, SInt16 value);
  UInt8 GetParamByte(SInt32 index) const;
  void SetParamByte(SInt32 index, UInt8 value);
  void ClearParam();
  // Copies the parameter area of other and the settings of its matrix record,
  // but none of the nodes it refers to (re-layout start, accents, phantom box,
  // rule nodes): those stay this node's own.
  void CopyParamFrom(const CEq& other);

  // Named views of the parameter area.
  // Box: line spacing 1 or 2 (0 = none).
  HUnit GetLineSpacing(SInt32 which) const;
  void SetLineSpacing(SInt32 which, const HUnit& value);
  // Multibox and matrix column: the alignments of the lines or cells.
  SInt32 GetAlignH() const { return GetParamLong(kAlignHWord); }
  SInt32 GetAlignV() const { return GetParamLong(kAlignHWord + 1); }
  void SetAlign(SInt32 h, SInt32 v) {
    SetParamLong(kAlignHWord, h);
    SetParamLong(kAlignHWord + 1, v);
  }
  // Template: the option set by the fence and bar dialogs, and the alignment
  // choice (first word of the template record).
  SInt16 GetTemplateOption() const { return GetParamShort(0); }
  void SetTemplateOption(SInt16 option) { SetParamShort(0, option); }
  SInt32 GetTemplateAlign() const { return GetParamLong(1); }
  void SetTemplateAlign(SInt32 align) { SetParamLong(1, align); }
  // Stretchy symbol: how its layout chose to draw it, as one ready-made size
  // variant (stretch glyph 1, the variant in stretch idx) or assembled from
  // pieces (0 and 0). The glyph switch also selects the node's font.
  SInt16 GetStretchGlyph() const { return GetParamShort(0); }
  SInt16 GetStretchIdx() const { return GetParamShort(1); }
  void SetStretchGlyph(SInt16 glyph) { SetParamShort(0, glyph); }
  void SetStretchIdx(SInt16 idx) { SetParamShort(1, idx); }
  // Large operator, integral and stretchy integral: the number of signs drawn
  // side by side (the repeat count of an operator), 1 to kMaxSignCount
  // whatever the node holds.
  SInt32 GetSignCount() const;
  // Character run: the function-name index the automatic math style gives,
  // -1 outside a recognised function name.
  SInt32 GetFunctionIndex() const { return GetParamLong(kFunctionIndexWord); }
  void SetFunctionIndex(SInt32 index) { std::memcpy(m_param_head + kFunctionIndexWord * sizeof index, &index, sizeof index); }

  // The fields are in the order a pass over the tree reads them: what every
  // walk and the KVF writer read of a node fills its first three cache
  // lines (the parameter head, a run's first accent and the font part of the
  // character record among them), and what only layout and drawing read
  // comes after. A document of 100,000 nodes is larger than the processor's
  // cache, and a pass then waits on each line it touches.
  EQTYPE m_type = EQTYPE_NONE;
  EQSTYLE m_style = EQSTYLE_MATH;
  EQSIZE m_size = EQSIZE_FULL;
  UInt16 m_part = EQPART_ORDINARY;  // spacing class when set by hand
  UInt32 m_color = 0;               // colour id; 0 = default text colour
  UInt32 m_back_color = 0;          // background colour id; 0 = none
  SInt32 m_value = 0;
  SInt32 m_subtype = 0;
  HPoint m_nudge;  // in 1/32 point
  UInt32 m_flags = kEqStateNew;
  SInt32 m_visited = 0;  // layout pass mark
  CEq* m_child = nullptr;
  CEq* m_next = nullptr;
  CEq* m_parent = nullptr;  // for an accent: its character run

 private:
  static constexpr SInt32 kParamHeadSize = 32;
  alignas(4) UInt8 m_param_head[kParamHeadSize] = {};
  CEqAccentInfo m_accent_info;

 public:
  // Glyph metrics from layout; its font part also holds the node's own font
  // (name, face, size) when the font flags say so.
  HCharInfo m_char_info;
  CEq* m_prev = nullptr;
  CEq* m_accent_next = nullptr;
  CEqArray m_array;  // all children
  HRect m_bounds;  // in the parent's coordinates, view units
  HRect m_frame2;  // m_bounds when last drawn
  HRect m_frame;   // ink extent in the node's own coordinates
  HPoint m_drawn_nudge;
  SInt32 m_baseline = 0;  // from the node's top
  // The children of type EQTYPE_TAB and EQTYPE_ALIGN, as the last
  // CEqn::eq_reset_array found them (empty arrays for a node without them).
  const CEqArray& Tabs() const;
  const CEqArray& Aligns() const;
  // Whether the node keeps a record of marks (an empty one never).
  bool HasMarks() const { return m_marks != nullptr; }
  // Replaces both lists; with none of either, the node keeps no record.
  void SetMarks(CEq* const* tabs, UInt32 tab_count, CEq* const* aligns, UInt32 align_count);

  // The nodes a node refers to by its kind, each in a field of its own:
  // box: the child from which its row must be laid out again (null = first),
  // and whether no child before it was marked when it was recorded;
  bool m_relayout_start_exact = false;
  CEq* m_relayout_start = nullptr;
  // box: the child the recorded change lies inside, when that is all that
  // changed in the row (its children are the ones they were, in order).
  CEq* m_relayout_inside = nullptr;
  // box: what its children before a child reach (null when not known).
  std::unique_ptr<CEqRowPrefix> m_row_prefix;
  // Forgets the records that name the box's children: one of them leaves.
  void ForgetChildRecords() {
    m_relayout_start = nullptr;
    m_relayout_inside = nullptr;
    m_row_prefix.reset();
  }
  // vertical fraction: the measures its last layout asked (null when none).
  std::unique_ptr<CEqStackMeasures> m_stack_measures;
  // phantom (types 12, 13): the box it measures, which it owns.
  CEq* m_phantom_box = nullptr;

 private:
  static constexpr SInt32 kAlignHWord = 31;
  static constexpr SInt32 kFunctionIndexWord = 6;

  template <typename T>
  T ReadParam(SInt32 index) const;
  template <typename T>
  void WriteParam(SInt32 index, T value);

  // The parameter area is stored in two parts. The head holds every field
  // most nodes use (a template's option and alignment, a box's line
  // spacings, a run's function index); the tail, the rest of the area, is
  // made at the first write of a value other than 0 beyond the head. A
  // document of a quarter of a million characters thus keeps half the
  // memory it would with the whole area in each node.
  // Every run's character writes it: it stays in the head, written inline.
  static_assert((kFunctionIndexWord + 1) * sizeof(SInt32) <= kParamHeadSize);
  // The part of the area that holds the given bytes (offset + size within the
  // area, never straddling the parts); null for tail bytes not made yet.
  const UInt8* ParamBytes(size_t offset) const;
  UInt8* ParamBytesToWrite(size_t offset, bool nonZero);

  std::unique_ptr<UInt8[]> m_param_tail;
  std::unique_ptr<CEqMatrixRecord> m_matrix;
  // Tabs and alignment marks are rare: the lists live apart from the node.
  struct MarkArrays {
    CEqArray tabs;
    CEqArray aligns;
  };
  std::unique_ptr<MarkArrays> m_marks;
};
