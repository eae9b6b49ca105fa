// A document fixture with the layout driver installed, and the tree builders
// of the document tests. Trees are hung in the document's root box, which
// frees them. And the check that the incremental pass after edits gives what
// a full pass gives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/CEqnLayout.h"
#include "layout/EqLayout.h"
#include "model/CEqn.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/LayoutEdits.h"

namespace laytest {

using namespace eqtest;

class LayoutTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    eq_use_layout_driver();
    doc_ = std::make_unique<CEqn>();
    SetRate(100);
  }
  void TearDown() override {
    doc_.reset();
    DocumentTest::TearDown();
  }
  // A view rate as the view leaves it after drawing at that rate.
  void SetRate(SInt16 rate) {
    doc_->eq_set_view_rate(rate);
    doc_->m_drawn_view_rate = rate;
  }
  CEq* Root() { return doc_->m_root; }
  CEqnLayout Layout() { return CEqnLayout(*doc_); }
  // Hangs children in the root box and lays the tree out in full.
  CEq* Row(std::initializer_list<CEq*> children) {
    for (CEq* c : children) Append(Root(), c);
    doc_->eq_initial_array(Root());
    doc_->eq_calc_all(Root());
    return Root();
  }
  // The left of each child of a box.
  static std::vector<SInt32> Lefts(CEq* box) {
    std::vector<SInt32> out;
    for (CEq* c = box->m_child; c != nullptr; c = c->m_next) out.push_back(c->m_bounds.left);
    return out;
  }
  std::unique_ptr<CEqn> doc_;
};

// Edits as the editor makes them (LayoutEdits.h), on the fixture's document.
class EditingTest : public LayoutTest {
 protected:
  void Insert(CEq* box, CEq* after, CEq* n) { InsertNode(*doc_, box, after, n); }
  void Delete(CEq* c) { DeleteNode(*doc_, c); }
  // A template from a builder, with all it holds, at the size class of the
  // row it goes into.
  CEq* Made(CEq* t, EQSIZE size = EQSIZE_FULL) {
    doc_->set_default(size, t);
    return t;
  }
};

inline void ExpectAllStates(CEq* root, UInt32 state) {
  for (CEq* n : Nodes(root)) EXPECT_EQ(n->m_flags & kEqStateMask, state) << "type " << n->m_type;
}

// Runs the incremental pass over the marked tree of doc, then a full pass of
// the same tree, and expects the same geometry of every node.
inline void ExpectIncrementalEqualsFull(CEqn& doc, const std::string& what) {
  doc.eq_calc(doc.m_root);
  ExpectAllStates(doc.m_root, kEqStateCalced);
  const std::vector<Placement> incremental = Geometry(doc.m_root);
  doc.eq_set_all_flag(doc.m_root, 0xA00, 0);
  doc.eq_calc_all(doc.m_root);
  const std::vector<Placement> full = Geometry(doc.m_root);
  const std::vector<CEq*> nodes = Nodes(doc.m_root);
  ASSERT_EQ(incremental.size(), full.size()) << what;
  for (size_t i = 0; i < full.size(); ++i) {
    const HRect& inc = incremental[i].bounds;
    const HRect& all = full[i].bounds;
    const CEq* parent = nodes[i]->m_parent;
    EXPECT_EQ(incremental[i], full[i]) << what << ": node " << i << " of type " << nodes[i]->m_type << "."
                                       << nodes[i]->m_subtype << " in " << (parent ? parent->m_type : -1) << "."
                                       << (parent ? parent->m_subtype : -1) << " at (" << inc.left << ", " << inc.top
                                       << ", " << inc.right << ", " << inc.bottom << "), full pass (" << all.left
                                       << ", " << all.top << ", " << all.right << ", " << all.bottom << ")";
  }
}

inline CEq* Var(unsigned char c) { return Char(c, EQSTYLE_VARIABLE); }
inline CEq* Fn(unsigned char c) { return Char(c, EQSTYLE_FUNCTION); }
inline CEq* Space(SInt8 code) {
  CEq* n = Node(EQTYPE_SPACE, code);
  return n;
}
inline CEq* Leaf(EQTYPE type, SInt32 value = 0) {
  CEq* n = Node(type);
  n->m_value = value;
  return n;
}

inline bool HasIndex(EQTEMP kind) { return kind == EQTEMP_ROOT_OF || kind == EQTEMP_RROOT_OF; }
inline bool Reversed(EQTEMP kind) { return kind == EQTEMP_RSQRT || kind == EQTEMP_RROOT_OF; }

// An index box at the script size holding one letter.
inline CEq* Index(unsigned char letter) {
  CEq* box = Box({Var(letter)});
  box->m_subtype = EQBOX_SCRIPT1;
  box->m_size = EQSIZE_SUBSCRIPT;
  box->m_child->m_size = EQSIZE_SUBSCRIPT;
  return box;
}

// A radical of a kind over a radicand (an index letter for the kinds with one).
inline CEq* Radical(EQTEMP kind, CEq* radicand, unsigned char index = 'n') {
  CEq* sign = Node(EQTYPE_VARIABLE, Reversed(kind) ? EQVARIABLE_RSQRT : EQVARIABLE_SQRT);
  if (HasIndex(kind)) return Template(kind, {radicand, Index(index), sign});
  return Template(kind, {radicand, sign});
}

// A laid-out template in one line: its size and baseline, then each slot's
// bounds and baseline, a stretchy slot with its value:
// "20x19/14 | 2,5,9,20/10 | 0,0,11,3/1=1".
inline std::string PlacedLine(const CEq* t) {
  const auto rect = [](const HRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  };
  std::string s = std::to_string(t->m_bounds.right - t->m_bounds.left) + "x" +
                  std::to_string(t->m_bounds.bottom - t->m_bounds.top) + "/" + std::to_string(t->m_baseline);
  for (const CEq* c = t->m_child; c != nullptr; c = c->m_next) {
    s += " | " + rect(c->m_bounds) + "/" + std::to_string(c->m_baseline);
    if (c->m_type == EQTYPE_VARIABLE) s += "=" + std::to_string(c->m_value);
  }
  return s;
}

// Boxes of the sizes a template must handle: one letter, a tall nest of
// radicals, a wide run of letters, nothing.
enum class Sample : UInt8 { kSmall, kTall, kWide, kEmpty };
inline const char* SampleName(Sample s) {
  static const char* const kNames[] = {"small", "tall", "wide", "empty"};
  return kNames[int(s)];
}
inline CEq* SampleBox(Sample s) {
  switch (s) {
    case Sample::kSmall: return Box({Var('x')});
    case Sample::kTall: return Box({Radical(EQTEMP_SQRT, Box({Radical(EQTEMP_SQRT, Box({Var('b')}))}))});
    case Sample::kWide: return Box({Var('a'), Var('b'), Var('c'), Var('d'), Var('e'), Var('f')});
    case Sample::kEmpty: return Box({});
  }
  return nullptr;
}

inline CEq* Stretchy(SInt32 kind) { return Node(EQTYPE_VARIABLE, kind); }

// An under or over template (or an upper or lower horizontal one, with a
// script-sized label) of a symbol kind around a box.
inline CEq* Bar(EQTEMP kind, CEq* box, SInt32 symbol, unsigned char label = 'n') {
  if (kind == EQTEMP_UPPER_HORIZONTAL || kind == EQTEMP_LOWER_HORIZONTAL)
    return Template(kind, {box, Index(label), Stretchy(symbol)});
  return Template(kind, {box, Stretchy(symbol)});
}

// A box template with a frame of an enclosure kind (BOX_STYLE).
inline CEq* Framed(CEq* box, SInt32 style) {
  CEq* frame = Stretchy(EQVARIABLE_BOX);
  frame->SetParamLong(0, style);
  return Template(EQTEMP_TEMP_BOX, {box, frame});
}

// A wide accent (a symbol-table row) over a box.
inline CEq* Wide(CEq* box, UInt16 symbol_row) {
  CEq* accent = Node(EQTYPE_WIDE_SYMBOL);
  accent->m_value = symbol_row;
  return Template(EQTEMP_WIDE, {box, accent});
}

// A division template of a kind around its boxes, in slot order (the angle
// divisions by the kind of their symbol).
inline CEq* Division(EQTEMP kind, CEq* first, CEq* second = nullptr, bool variable_height = false) {
  switch (kind) {
    case EQTEMP_DIVISION: return Template(kind, {first, Stretchy(EQVARIABLE_DIVISION)});
    case EQTEMP_DIVISION_QUOTIENT: return Template(kind, {first, second, Stretchy(EQVARIABLE_DIVISION)});
    case EQTEMP_RDIVISION: return Template(kind, {first, Stretchy(EQVARIABLE_RDIVISION)});
    case EQTEMP_RDIVISION_QUOTIENT: return Template(kind, {first, second, Stretchy(EQVARIABLE_RDIVISION)});
    default:
      return Template(EQTEMP_ANGLE_DIVISION,
                      {first, Stretchy(variable_height ? EQVARIABLE_ANGLE_DIVISION_VARIABLE_HEIGHT
                                                       : EQVARIABLE_ANGLE_DIVISION)});
  }
}

inline CEq* Negated(CEq* box, SInt32 stroke) { return Template(EQTEMP_NEGATE, {box, Stretchy(stroke)}); }

}  // namespace laytest
