// The MathType import against the model: each equation fixture is written
// as MTEF version 5 and version 3 by the tests' own writer, imported, and
// the model reads the result into a tree of the fixture's shape. Fixtures
// with a construct the writer below does not translate, or whose tree
// does not come back, are listed with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "MathMLConvert/core/MlEntities.h"
#include "model/CEqn.h"
#include "model/EqSymbolTable.h"
#include "tests/MathMLConvert/LatexDocumentTest.h"
#include "tests/MathMLConvert/MathTypeImport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/MtefWriter.h"
#include "tests/support/TestTrees.h"

namespace {

using namespace eqtest;

// How a model template is written: the stretchy symbol or sign it holds
// (-1: any), the selector and variation of each version (selector -1: not
// written for that version here; kNoV3: MTEF 3 has no such template), the slots it always carries and the
// symbol characters after them, which the reader takes from the selector,
// not from the character.
constexpr int kNoV3 = -2;
struct TemplateForm {
  int kind, sign;
  int v5Selector, v5Variation;
  int v3Selector, v3Variation;
  int slots;
  int symbols;
  bool reversed = false;  // the model holds the slots last to first
};
constexpr TemplateForm kForms[] = {
    {3, 15, 24, 1, 27, 0, 2, 1},        // brace over
    {4, 16, 24, 0, 28, 0, 2, 1},        // brace under
    {3, 17, 25, 1, kNoV3, 0, 2, 1},     // bracket over
    {4, 18, 25, 0, kNoV3, 0, 2, 1},     // bracket under
    {6, 23, 11, 0, 14, 0, 2, 0, true},  // fraction (one rule): denominator first
                                        // in the model
    {7, 23, 11, 1, 14, 1, 2, 0, true},  // small fraction
    {8, -1, 11, 2, -1, 0, 2, 0},        // slashed fractions: diagonal, small, on the
                                        // baseline
    {9, -1, 11, 3, 41, 2, 2, 0},
    {10, -1, 11, 6, -1, 0, 2, 0},
    {11, -1, 10, 0, 13, 0, 2, 0},        // square root: radicand, no index
    {12, -1, 10, 1, 13, 1, 2, 0},        // root with its index
    {13, -1, 26, 0, -1, 0, 2, 0},        // long division
    {14, -1, 26, 1, 40, 0, 2, 0, true},  // long division with a quotient
    {21, -1, 23, 0x30, 39, 2, 3, 0},     // limits below and above
                                         // intersection
    {45, 23, 12, 0, 16, 0, 1, 0},        // under bar
    {46, 23, 13, 0, 17, 0, 1, 0},        // over bar
    {56, 23, 36, 1, kNoV3, 0, 1, 0},     // struck through
    {57, -1, 37, 0x1E, kNoV3, 0, 1, 0},  // box
};

// Fences by their left and right stretchy symbols; the v3 selectors hold
// the mixed pairs too.
struct FenceForm {
  int left, right;
  int v5Selector, v3Selector;
};
constexpr FenceForm kFences[] = {
    {9, 10, 0, 0},  {3, 4, 1, 1},    {7, 8, 2, 2},  {5, 6, 3, 3},  {22, 22, 4, 4}, {24, 24, 5, 5}, {11, 12, 6, 6},
    {13, 14, 7, 7}, {33, 34, 8, -1}, {5, 5, -1, 8}, {6, 6, -1, 9}, {6, 5, -1, 10}, {5, 4, -1, 11}, {3, 6, -1, 12},
};

// Model template kinds of the scripts after their base (both, below,
// above), then before it.
constexpr int kScripts = 15, kSubscript = 16, kSuperscript = 17, kLeftScripts = 18, kLeftSuperscript = 20;

constexpr int kBothFences = 0, kLeftFence = 1, kRightFence = 2;

// Large operators and single integrals: the sign picks the selectors (v3
// has two per sign), the model template the variations (v5: 0x10 a lower
// slot, 0x20 an upper one, 0x40 limits below and above, 0x01 a single
// integral).
struct OperatorForm {
  int sign, v5Selector, v3First, v3Second;
};
constexpr OperatorForm kOperators[] = {{0, 15, 21, 24},   {609, 16, 29, 30}, {515, 17, 31, 32},
                                       {171, 18, 33, 34}, {98, 19, 35, 36},  {96, 20, 37, 38}};
struct OperatorKind {
  int kind, v5Variation;
  bool v3Second;
  int v3Variation;
};
constexpr OperatorKind kOperatorKinds[] = {
    {30, 0x01, false, 0}, {31, 0x11, false, 1}, {32, 0x31, false, 2}, {33, 0x51, true, 1},  {34, 0x71, true, 0},
    {35, 0x00, false, 2}, {36, 0x10, true, 0},  {37, 0x30, true, 1},  {38, 0x50, false, 0}, {39, 0x70, false, 1}};

// The model tree as MTEF records of one version; the first construct it
// has no form for is kept in missing.
class MtefFromTree {
 public:
  explicit MtefFromTree(bool v3) : m_v3(v3) {}

  std::string Equation(const CEq* root) {
    const std::string line = Line(root);
    return m_v3 ? mtef::v3::Equation(line) : mtef::Equation(line);
  }
  const std::string& Missing() const { return m_missing; }

 private:
  void Miss(const std::string& why) {
    if (m_missing.empty()) m_missing = why;
  }

  // A box as a LINE; an empty one as the null line.
  std::string Line(const CEq* box) {
    if (box == nullptr || box->m_child == nullptr) return m_v3 ? mtef::v3::NullLine() : mtef::NullLine();
    std::string objects;
    for (const CEq* n = box->m_child; n != nullptr; n = n->m_next) objects += Object(*n);
    return m_v3 ? mtef::v3::Line(objects) : mtef::Line(objects);
  }

  std::string Object(const CEq& n) {
    if (n.m_accent_next != nullptr) Miss("an accent on a character");
    switch (n.m_type) {
      case EQTYPE_CHAR:
        return Character(n);
      case EQTYPE_TEMPLATE:
        return Template(n);
      case EQTYPE_BOX:
        Miss("a box inside a row");
        return {};
      case EQTYPE_MULTIBOX:
        Miss("a pile: no form in this writer");
        return {};
      case EQTYPE_SPACE:
        Miss("a space: no form in this writer");
        return {};
      default:
        Miss("node type " + std::to_string(n.m_type));
        return {};
    }
  }

  std::string Character(const CEq& n) {
    if (n.m_subtype == 0 && n.m_value > 0x20 && n.m_value < 0x7F) {
      return m_v3 ? mtef::v3::Char(mtef::kVariable, n.m_value) : mtef::Char(mtef::kVariable, unsigned(n.m_value));
    }
    if (n.m_subtype == EQCHAR_SYMBOL) return Symbol(n.m_value);
    Miss("a character outside printable ASCII");
    return {};
  }

  static constexpr unsigned char kNoKey = 0xFF;
  // A symbol by the typeface and code the MathType tables give its number.
  std::string Symbol(int index) {
    for (SInt32 code = 0; code < SInt32(kEqSymbolCount); ++code) {
      if (CEqn::m_EqSymbolIndexTbl[code] != index) continue;
      for (const stentitysymbol& row : astEntitySymbol) {
        if (row.id != code) continue;
        if (m_v3 && row.keyB[0] != 0 && row.keyB[0] != kNoKey)
          return mtef::v3::Char(row.keyB[0], row.keyB[1], row.keyB[2]);
        if (!m_v3 && row.keyA[0] != 0 && row.keyA[0] != kNoKey)
          return mtef::Char(row.keyA[0], row.keyA[1], row.keyA[1]);
        // Signs MathType keeps as characters ("=").
        if (row.unicode > 0x20 && row.unicode < 0x7F) {
          const int c = int(row.unicode);
          return m_v3 ? mtef::v3::Char(mtef::kVariable, c) : mtef::Char(mtef::kVariable, unsigned(c));
        }
      }
    }
    Miss("a symbol MathType's tables have no code for");
    return {};
  }

  std::string Tmpl(int selector, int variation, const std::string& subobjects) {
    return m_v3 ? mtef::v3::Tmpl(selector, variation, subobjects) : mtef::Tmpl(selector, variation, subobjects);
  }
  std::string Placeholder() { return m_v3 ? mtef::v3::Char(mtef::kSymbol, '(') : mtef::Char(mtef::kSymbol, '(', '('); }

  // The template's slot boxes and its stretchy or sign children.
  static std::vector<const CEq*> Boxes(const CEq& t) {
    std::vector<const CEq*> boxes;
    for (const CEq* c = t.m_child; c != nullptr; c = c->m_next)
      if (c->m_type == EQTYPE_BOX) boxes.push_back(c);
    return boxes;
  }
  static const CEq* NthSign(const CEq& t, int n) {
    for (const CEq* c = t.m_child; c != nullptr; c = c->m_next)
      if (c->m_type != EQTYPE_BOX && n-- == 0) return c;
    return nullptr;
  }

  std::string Template(const CEq& t) {
    std::vector<const CEq*> boxes = Boxes(t);
    if (t.m_subtype == kBothFences || t.m_subtype == kLeftFence || t.m_subtype == kRightFence) return Fence(t, boxes);
    if (t.m_subtype >= kScripts && t.m_subtype <= kLeftSuperscript) return Scripts(t, boxes);
    for (const OperatorKind& k : kOperatorKinds)
      if (k.kind == t.m_subtype) return Operator(t, boxes, k);
    const CEq* sign = NthSign(t, 0);
    const std::string kind = "template " + std::to_string(t.m_subtype);
    bool known = false;
    for (const TemplateForm& f : kForms) {
      if (f.kind != t.m_subtype) continue;
      known = true;
      if (f.sign >= 0 && (sign == nullptr || sign->m_subtype != f.sign)) continue;
      const int selector = m_v3 ? f.v3Selector : f.v5Selector;
      if (selector < 0) {
        Miss(kind + (selector == kNoV3 ? ": MTEF 3 has no such template" : ": no version 3 form in this writer"));
        return {};
      }
      if (f.reversed) std::reverse(boxes.begin(), boxes.end());
      std::string subobjects;
      for (int i = 0; i < f.slots; ++i) subobjects += Line(i < int(boxes.size()) ? boxes[i] : nullptr);
      for (int i = 0; i < f.symbols; ++i) subobjects += Placeholder();
      return Tmpl(selector, m_v3 ? f.v3Variation : f.v5Variation, subobjects);
    }
    Miss(known ? kind + " with symbol " + std::to_string(sign ? sign->m_subtype : -1) + ": no form in this writer"
               : kind + ": no form in this writer");
    return {};
  }

  std::string Fence(const CEq& t, const std::vector<const CEq*>& boxes) {
    const CEq* first = NthSign(t, 0);
    const CEq* second = NthSign(t, 1);
    const int left = t.m_subtype == kRightFence ? -1 : first ? first->m_subtype : -1;
    const int right = t.m_subtype == kBothFences   ? (second ? second->m_subtype : -1)
                      : t.m_subtype == kRightFence ? (first ? first->m_subtype : -1)
                                                   : -1;
    for (const FenceForm& f : kFences) {
      if ((left >= 0 && f.left != left) || (right >= 0 && f.right != right)) continue;
      const int selector = m_v3 ? f.v3Selector : f.v5Selector;
      if (selector < 0) continue;
      const int sides = t.m_subtype == kBothFences ? 2 : 1;
      // v5: bit 0 the left fence, bit 1 the right; v3: 0 both, 1 left, 2 right.
      const int variation = m_v3 ? t.m_subtype : t.m_subtype == kBothFences ? 3 : t.m_subtype == kLeftFence ? 1 : 2;
      std::string subobjects = Line(boxes.empty() ? nullptr : boxes[0]);
      for (int i = 0; i < sides; ++i) subobjects += Placeholder();
      return Tmpl(selector, variation, subobjects);
    }
    Miss("a fence pair MTEF has no selector for");
    return {};
  }

  // The main slot, the lower and the upper one, each where the model's box
  // role puts it; then the sign.
  std::string Operator(const CEq& t, const std::vector<const CEq*>& boxes, const OperatorKind& k) {
    const CEq* sign = NthSign(t, 0);
    for (const OperatorForm& f : kOperators) {
      if (sign == nullptr || sign->m_subtype != f.sign) continue;
      const CEq* slots[3] = {};
      for (const CEq* b : boxes)
        if (b->m_subtype >= 0 && b->m_subtype < 3) slots[b->m_subtype] = b;
      const std::string subobjects = Line(slots[0]) + Line(slots[1]) + Line(slots[2]) + Placeholder();
      if (m_v3) return Tmpl(k.v3Second ? f.v3Second : f.v3First, k.v3Variation, subobjects);
      return Tmpl(f.v5Selector, k.v5Variation, subobjects);
    }
    Miss("template " + std::to_string(t.m_subtype) + " with symbol " + std::to_string(sign ? sign->m_subtype : -1) +
         ": no form in this writer");
    return {};
  }

  // Both versions carry the subscript slot, then the superscript slot.
  std::string Scripts(const CEq& t, const std::vector<const CEq*>& boxes) {
    const CEq* sub = nullptr;
    const CEq* sup = nullptr;
    for (const CEq* b : boxes) (b->m_subtype == 1 ? sub : sup) = b;
    const std::string slots = Line(sub) + Line(sup);
    const bool before = t.m_subtype >= kLeftScripts;
    const int which = t.m_subtype - (before ? kLeftScripts : kScripts);  // both, below, above
    if (m_v3) return Tmpl(before ? 44 : 15, which == 2 ? 0 : which == 1 ? 1 : 2, slots);
    return Tmpl(which == 0 ? 29 : which == 1 ? 27 : 28, before ? 1 : 0, slots);
  }

  bool m_v3;
  std::string m_missing;
};

class MathTypeRoundTrip : public latextest::DocumentTest {};

// What becomes of a fixture in one version: "" when its tree comes back.
std::string RoundTrip(const CEqn& original, bool v3) {
  MtefFromTree writer(v3);
  const std::string bytes = writer.Equation(original.m_root);
  if (!writer.Missing().empty()) return writer.Missing();
  const latextest::Import r = mttest::ImportMathType(bytes);
  if (!r.ok) return "import fails: " + r.detail;
  CEqn again;
  if (!LoadEquation(again, r.kvf)) return "the model refuses the import";
  return Shape(again.m_root) == Shape(original.m_root) ? "" : "tree differs";
}

// Both versions' outcome in one text: "" when both trees come back.
std::string Outcome(const CEqn& original) {
  const std::string v5 = RoundTrip(original, false), v3 = RoundTrip(original, true);
  if (v5 == v3) return v5;
  return "version 5: " + (v5.empty() ? std::string("kept") : v5) + "; version 3: " + (v3.empty() ? "kept" : v3);
}

// Fixtures whose tree does not come back in a version, with the reason:
// a construct the writer above has no form for, or a version of MTEF has
// none for.
struct NotKept {
  const char* file;
  const char* why;
};
constexpr NotKept kNotKept[] = {
#include "tests/MathMLConvert/MathTypeRoundTripExceptions.inc"
};

}  // namespace

TEST_F(MathTypeRoundTrip, ModelReadsBackTheTreeOfEveryFixtureWritten) {
  std::map<std::string, std::string> left;
  for (const NotKept& row : kNotKept) left[row.file] = row.why;
  for (const EquationFixture& fixture : ReadEquationIndex()) {
    SCOPED_TRACE(fixture.file);
    CEqn original;
    ASSERT_TRUE(LoadEquation(original, ReadEquationFixture(fixture)));
    const auto row = left.find(fixture.file);
    const std::string outcome = Outcome(original);
    EXPECT_EQ(outcome, row == left.end() ? "" : row->second) << "{\"" << fixture.file << "\", \"" << outcome << "\"},";
  }
}
