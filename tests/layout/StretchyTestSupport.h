// A fixture for the stretchy sizers: templates built by hand whose box has a
// chosen size, the sizers called directly, and what they leave in a node
// written out in one short line that a table can hold.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "layout/EqStretchyPieces.h"
#include "model/EqTree.h"
#include "tests/support/LayoutTestSupport.h"

namespace laytest {

// A template with its box first and its stretchy symbols after it.
struct Holder {
  CEq* temp;
  CEq* box;
  CEq* first;   // the first stretchy symbol (a left fence, a sign, a brace)
  CEq* second;  // the right fence, or null
};

class StretchyTest : public LayoutTest {
 protected:
  void TearDown() override {
    for (CEq* t : owned_) eq_delete_all(t);
    owned_.clear();
    LayoutTest::TearDown();
  }
  // The view rate alone, without laying anything out again.
  void Rate(SInt16 rate) { doc_->m_view_rate = rate; }
  void SetSpacing(Sp slot, float value) {
    HUnit& u = doc_->m_spacing[static_cast<size_t>(slot)];
    u = HUnit(u.unit(), value);
  }
  // A template of kind around a laid-out box whose bounds and ink are
  // `height` pixels high (ink from `ink_top` down), with stretchy symbols of
  // the kinds given.
  Holder Around(EQTEMP kind, SInt32 height, std::initializer_list<SInt32> symbols, SInt32 baseline = -1,
                SInt32 ink_top = 0, SInt32 ink_bottom = -1) {
    CEq* box = Box();
    box->m_bounds = HRect{0, 0, 20, height};
    box->m_frame = HRect{0, ink_top, 20, ink_bottom < 0 ? height : ink_bottom};
    box->m_baseline = baseline < 0 ? height * 3 / 4 : baseline;
    CEq* t = Template(kind, {box});
    std::vector<CEq*> s;
    for (SInt32 k : symbols) {
      s.push_back(Node(EQTYPE_VARIABLE, k));
      Append(t, s.back());
    }
    doc_->eq_initial_array(t);
    owned_.push_back(t);
    return {t, box, s.empty() ? nullptr : s[0], s.size() > 1 ? s[1] : nullptr};
  }
  // A left-right fence template of one kind on both sides at an alignment.
  Holder Fences(SInt32 kind, SInt32 height, SInt32 align = 0) {
    Holder h = Around(EQTEMP_LEFT_RIGHT, height, {kind, kind});
    h.temp->SetTemplateAlign(align);
    return h;
  }
  void SizeFences(const Holder& h) {
    Layout().eq_size_fence(h.first, h.box, FenceSide::kLeft);
    Layout().eq_size_fence(h.second, h.box, FenceSide::kRight);
  }
  // The pieces of a node assembled from the rows of a shape.
  std::vector<PiecePlace> Places(CEq* node, const StretchyRows& rows, bool across = false) {
    const PieceGlyphs g = eq_measure_pieces(*doc_, node, rows);
    const double pt = doc_->eq_get_view_size(1);
    const bool three = rows.pieces == Pieces::kThree;
    if (across)
      return three ? eq_place_horizental_overlap3(node->m_bounds, pt, g)
                   : eq_place_horizental_overlap2(node->m_bounds, pt, g);
    return three ? eq_place_vertical_overlap3(node->m_bounds, pt, g)
                 : eq_place_vertical_overlap2(node->m_bounds, pt, g);
  }
  static long Extenders(const std::vector<PiecePlace>& places) {
    long n = 0;
    for (const PiecePlace& p : places) n += p.piece == Piece::kExtender;
    return n;
  }
  // "v2 5x20/14": size variant 2, bounds 5 wide and 20 high, baseline 14;
  // "p3 ...": pieces with three extenders; "s ...": strokes.
  std::string Sized(CEq* n, const StretchyRows* rows, bool across = false) {
    std::string s;
    if (rows == nullptr)
      s = "s";
    else if (n->GetStretchGlyph() != 0)
      s = "v" + std::to_string(n->GetStretchIdx());
    else
      s = "p" + std::to_string(Extenders(Places(n, *rows, across)));
    return s + " " + std::to_string(n->m_bounds.right) + "x" + std::to_string(n->m_bounds.bottom) + "/" +
           std::to_string(n->m_baseline);
  }
  std::vector<CEq*> owned_;
};

}  // namespace laytest
