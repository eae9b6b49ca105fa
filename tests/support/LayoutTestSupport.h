// A document fixture with the layout driver installed, and the tree builders
// of the document tests. Trees are hung in the document's root box, which
// frees them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "layout/CEqnLayout.h"
#include "layout/EqLayout.h"
#include "model/CEqn.h"
#include "tests/support/EqnTestSupport.h"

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

}  // namespace laytest
