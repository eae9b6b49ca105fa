// The MathType import against the model: each equation fixture is written
// as MTEF version 5 and version 3 by the tests' own writer, imported, and
// the model reads the result into a tree of the fixture's shape, with its
// signs, frames, alignments and matrix sizes. Fixtures with a construct
// that MTEF or the import has no form for, or whose tree does not come
// back, are listed with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "MathMLConvert/core/MlEntities.h"
#include "foundation/HString.h"
#include "model/CEqn.h"
#include "model/EqKinds.h"
#include "model/EqMatrixRecord.h"
#include "model/EqSymbolTable.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/MathMLConvert/MathTypeImport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/MtefWriter.h"
#include "tests/support/TestTrees.h"

namespace {

using namespace eqtest;

// How a model template is written in one version: the selector, the
// variation and the layout of its subobjects, one letter each: a digit is
// the model's box of that position, "-" an empty slot and "c" a template
// character (the reader takes the character from the selector, not from
// what is written). kNone: that version of MTEF has no record that reads
// back as this template.
struct Form {
  int selector, variation;
  const char* layout;
};
constexpr Form kNone = {-1, 0, ""};
// A template by its kind and its stretchy symbol or sign (-1: any).
struct TemplateForm {
  int kind, sign;
  Form v5, v3;
};
constexpr TemplateForm kForms[] = {
    {3, 15, {24, 1, "01c"}, {27, 0, "01c"}},  // brace over, brace under
    {4, 16, {24, 0, "01c"}, {28, 0, "01c"}},
    {3, 17, {25, 1, "01c"}, kNone},  // bracket over, bracket under
    {4, 18, {25, 0, "01c"}, kNone},
    // Fractions with one rule: the model holds the denominator first.
    {6, 23, {11, 0, "10"}, {14, 0, "10"}},
    {7, 23, {11, 1, "10"}, {14, 1, "10"}},
    {8, -1, {11, 2, "01"}, {41, 0, "01"}},  // slashed fractions: diagonal, small, on the baseline
    {9, -1, {11, 3, "01"}, {41, 2, "01"}},
    {10, -1, {11, 6, "01"}, {41, 1, "01"}},
    {11, -1, {10, 0, "01"}, {13, 0, "01"}},  // square root: radicand, no index
    {12, -1, {10, 1, "01"}, {13, 1, "01"}},  // root with its index
    {13, -1, {26, 0, "0-"}, {40, 1, "0-"}},  // long division, with a quotient
    {14, -1, {26, 1, "10"}, {40, 0, "10"}},
    // Limits: base, lower, upper.
    {21, -1, {23, 0x30, "012"}, {39, 2, "012"}},
    {22, -1, {23, 0x10, "01-"}, {39, 1, "01-"}},
    {23, -1, {23, 0x20, "0-1"}, {39, 0, "0-1"}},
    // Operators with scripts: MTEF's main slot stays empty, its last slot is
    // the operator (the model's first box).
    {24, -1, {21, 0x30, "-120"}, {42, 2, "-120"}},
    {25, -1, {21, 0x10, "-1-0"}, {42, 1, "-1-0"}},
    {26, -1, {21, 0x20, "--10"}, {42, 0, "--10"}},
    {27, -1, {22, 0x30, "-120"}, {43, 2, "-120"}},
    {28, -1, {22, 0x10, "-1-0"}, {43, 1, "-1-0"}},
    {29, -1, {22, 0x20, "--10"}, {43, 0, "--10"}},
    // Arrows under and over: left, right, both; harpoons.
    {43, 29, {31, 0x5, "0c"}, {46, 0, "0"}},
    {43, 30, {31, 0x6, "0c"}, {46, 1, "0"}},
    {43, 31, {31, 0x7, "0c"}, {46, 2, "0"}},
    {43, 52, {31, 0xD, "0c"}, kNone},
    {43, 54, {31, 0xE, "0c"}, kNone},
    {44, 29, {31, 0x1, "0c"}, {47, 0, "0"}},
    {44, 30, {31, 0x2, "0c"}, {47, 1, "0"}},
    {44, 31, {31, 0x3, "0c"}, {47, 2, "0"}},
    {44, 51, {31, 0x9, "0c"}, kNone},
    {44, 53, {31, 0xA, "0c"}, kNone},
    // Bars under and over, single and double; accents over an expression.
    {45, 23, {12, 0, "0"}, {16, 0, "0"}},
    {45, 25, {12, 1, "0"}, {16, 1, "0"}},
    {46, 23, {13, 0, "0"}, {17, 0, "0"}},
    {46, 25, {13, 1, "0"}, {17, 1, "0"}},
    {46, 41, {32, 0, "0c"}, kNone},
    {46, 42, {33, 0, "0c"}, kNone},
    {46, 19, {34, 0, "0c"}, {48, 0, "0"}},
    {46, 17, {35, 0, "0c"}, kNone},
    // Strokes: horizontal, rising, falling, both.
    {56, 23, {36, 1, "0"}, kNone},
    {56, 21, {36, 2, "0"}, kNone},
    {56, 36, {36, 4, "0"}, kNone},
    {56, 37, {36, 6, "0"}, kNone},
};

// Frames: MTEF 5's box gives the outlines by their sides (0x2 left, 0x4
// right, 0x8 top, 0x10 bottom), by the model's outline 0-4: all four, top
// and left, top and right, left and bottom, right and bottom. MTEF 3 has no
// box.
constexpr int kFrameSides[] = {0x1E, 0xA, 0xC, 0x12, 0x14};

// Long arrows with text: the arrow's variation bits in MTEF 5 (0x10, 0x20
// the direction; 0x1 a double arrow, 0x2 a harpoon, each with a second
// character) and the MTEF 3 selector of the single arrows.
struct ArrowForm {
  int sign, v5Bits, v3Selector;
};
constexpr ArrowForm kArrows[] = {{29, 0x10, 18}, {30, 0x20, 19}, {31, 0x30, 20}, {45, 0x21, -1}, {46, 0x11, -1},
                                 {47, 0x01, -1}, {48, 0x22, -1}, {49, 0x12, -1}, {50, 0x02, -1}};
// By template (text under and over, under, over): the slot bits of MTEF 5
// (0x4 the top slot, 0x8 the bottom one), its layout (the model holds the
// under box first), and the MTEF 3 variation (-1: none).
struct ArrowSlots {
  int kind, v5Bits;
  const char* v5Layout;
  int v3Variation;
};
constexpr ArrowSlots kArrowSlots[] = {{40, 0xC, "10c", -1}, {41, 0x8, "-0c", 1}, {42, 0x4, "0-c", 0}};

// Integrals: the model's template by its limits. MTEF 5 gives them in
// variation bits (0x10 lower, 0x20 upper, 0x40 under and over); MTEF 3 in
// the variation of its single-integral (21) and summation-style (24)
// selectors, whose variations also carry the contour; two or three signs
// take the next selectors (22, 23; 25, 26), with other variations.
struct IntegralForm {
  int kind, v5Bits;
  int v3Selector;
  int v3Plain[3], v3Contour[3];  // by sign count; -1 none
};
constexpr IntegralForm kIntegrals[] = {
    {30, 0x00, 21, {0, 0, 0}, {3, 2, 2}},
    {31, 0x10, 21, {1, 1, 1}, {4, 3, 3}},
    {32, 0x30, 21, {2, -1, -1}, {-1, -1, -1}},
    {33, 0x50, 24, {1, 1, 1}, {2, 0, 0}},
    {34, 0x70, 24, {0, -1, -1}, {-1, -1, -1}},
};
// Integral signs as the import makes them: the integral kinds plain and
// contour ("\I"); the stretchy integral and contour (MTEF 3 only) and the
// contours with an arrow (MTEF 5 only, one sign) as stretchy symbols.
constexpr int kPlainIntegral = 0, kContourIntegral = 1;
constexpr int kStretchyIntegral = 1, kStretchyContour = 2, kClockwiseSign = 43, kAnticlockwiseSign = 44;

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

constexpr int kAlignmentMark = 23;  // typefaces
constexpr int kByteTypeface = 0;    // MTEF 3 typeface byte 128

// MTEF matrices hold at most 31 rows and 31 columns.
constexpr int kMtefMostRowsOrColumns = 31;

constexpr int kLeftAngle = 9, kRightAngle = 10, kBar = 22;  // stretchy symbols

constexpr int kBothFences = 0, kLeftFence = 1, kRightFence = 2;

// Large operators: the sign picks the selectors (v3 has two per sign), the
// model template the variations (v5: 0x10 a lower slot, 0x20 an upper one,
// 0x40 limits below and above).
struct OperatorForm {
  int sign, v5Selector, v3First, v3Second;
};
constexpr OperatorForm kOperators[] = {
    {609, 16, 29, 30}, {515, 17, 31, 32}, {171, 18, 33, 34}, {98, 19, 35, 36}, {96, 20, 37, 38}};
struct OperatorKind {
  int kind, v5Variation;
  bool v3Second;
  int v3Variation;
};
constexpr OperatorKind kOperatorKinds[] = {{35, 0x00, false, 2}, {36, 0x10, true, 0},  {37, 0x30, true, 1},
                                           {38, 0x50, false, 0}, {39, 0x70, false, 1}};

// The rules a matrix draws between its rows and columns.
int MatrixRules(const CEqMatrixRecord& m) {
  int rules = 0;
  for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i)
    rules += (m.HRule(i)->rule() != nullptr ? 1 : 0) + (m.VRule(i)->rule() != nullptr ? 1 : 0);
  return rules;
}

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
        Miss("a box inside a row: the import writes a line inside a line as one box");
        return {};
      case EQTYPE_MULTIBOX:
        return Pile(n);
      case EQTYPE_SPACE:
        return Space(n);
      case EQTYPE_ALIGN:  // the alignment mark of its own typeface
        return m_v3 ? mtef::v3::Char(kAlignmentMark, 0) : mtef::Char(kAlignmentMark, 0);
      default:
        Miss("node type " + std::to_string(n.m_type) + ": the MTEF import makes no such node");
        return {};
    }
  }

  std::string Character(const CEq& n) {
    if (n.m_subtype == 0 && n.m_value > 0x20 && n.m_value < 0x7F) {
      return m_v3 ? mtef::v3::Char(mtef::kVariable, n.m_value) : mtef::Char(mtef::kVariable, unsigned(n.m_value));
    }
    if (n.m_subtype == EQCHAR_SYMBOL) return Symbol(n.m_value);
    // Mac OS Roman letters: a version 3 byte typeface holds them as they
    // are, version 5 by their Unicode code in the text typeface.
    if (n.m_subtype == EQCHAR_ONEBYTE && n.m_value >= 0x80 && n.m_value <= 0xFF) {
      return m_v3 ? mtef::v3::Char(kByteTypeface, n.m_value)
                  : mtef::Char(mtef::kText, unsigned(MacRoman2Unicode(UInt32(n.m_value))));
    }
    Miss(n.m_subtype == EQCHAR_TWOBYTE ? "a two-byte character: the MTEF import makes none"
                                       : "a control character");
    return {};
  }

  static constexpr unsigned char kNoKey = 0xFF;
  // A symbol by the typeface and code the MathType tables give its number
  // (named in the reasons by its KVF number).
  std::string Symbol(int index) {
    int named = -1;
    for (SInt32 code = 0; code < SInt32(kEqSymbolCount); ++code) {
      if (CEqn::m_EqSymbolIndexTbl[code] != index) continue;
      if (named < 0) named = code;
      for (const stentitysymbol& row : astEntitySymbol) {
        if (row.id != code) continue;
        const unsigned char* key = m_v3 ? row.keyB : row.keyA;
        if (key[0] != 0 && key[0] != kNoKey) {
          // The import reads a code that several symbols share as one of them.
          const int back = m_v3 ? CMlEntities::GetSymbolIdByMathTypev3(char(key[0]), key[1], char(key[2]))
                                : CMlEntities::GetSymbolIdByMathType(char(key[0]), key[1]);
          if (back != code) {
            Miss("symbol " + std::to_string(code) + " shares its MathType code with symbol " + std::to_string(back));
            return {};
          }
          return m_v3 ? mtef::v3::Char(key[0], key[1], key[2]) : mtef::Char(key[0], key[1], key[1]);
        }
        // Signs MathType keeps as characters ("=").
        if (row.unicode > 0x20 && row.unicode < 0x7F) {
          const int c = int(row.unicode);
          return m_v3 ? mtef::v3::Char(mtef::kVariable, c) : mtef::Char(mtef::kVariable, unsigned(c));
        }
      }
    }
    Miss("symbol " + std::to_string(named) + ": MathType's tables have no code for it");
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
    if (t.m_subtype == EQTEMP_MATRIX) return Matrix(t);
    for (const OperatorKind& k : kOperatorKinds)
      if (k.kind == t.m_subtype) return Operator(t, boxes, k);
    for (const IntegralForm& f : kIntegrals)
      if (f.kind == t.m_subtype) return Integral(t, boxes, f);
    for (const ArrowSlots& a : kArrowSlots)
      if (a.kind == t.m_subtype) return LongArrow(t, boxes, a);
    const CEq* sign = NthSign(t, 0);
    for (const TemplateForm& f : kForms) {
      if (f.kind != t.m_subtype || (f.sign >= 0 && (sign == nullptr || sign->m_subtype != f.sign))) continue;
      return Write(t, m_v3 ? f.v3 : f.v5, boxes);
    }
    if (t.m_subtype == EQTEMP_TEMP_BOX) return Frame(t, boxes);
    if (t.m_subtype == EQTEMP_MID) {
      Miss("template 5: MTEF has it only as the bra-ket, alone between angle brackets");
      return {};
    }
    return NoSuchTemplate(t);
  }

  // Names the sign too where MTEF has forms of the template with other signs.
  std::string NoSuchTemplate(const CEq& t) {
    const CEq* sign = NthSign(t, 0);
    bool bySign = false;
    for (const TemplateForm& f : kForms) bySign |= f.kind == t.m_subtype && f.sign >= 0;
    for (const ArrowSlots& a : kArrowSlots) bySign |= a.kind == t.m_subtype;
    for (const IntegralForm& f : kIntegrals) bySign |= f.kind == t.m_subtype;
    Miss("template " + std::to_string(t.m_subtype) +
         (bySign && sign != nullptr ? " with sign " + std::to_string(sign->m_subtype) : std::string()) +
         ": MTEF has no such template");
    return {};
  }

  // The outline is the frame symbol's first word, its extra lines the second.
  std::string Frame(const CEq& t, const std::vector<const CEq*>& boxes) {
    const CEq* sign = NthSign(t, 0);
    const SInt32 outline = sign != nullptr ? sign->GetParamLong(0) : -1;
    if (m_v3) return NoSuchTemplate(t);
    if (outline < 0 || outline >= SInt32(std::size(kFrameSides))) {
      Miss("frame " + std::to_string(outline) + ": MTEF has no such box");
      return {};
    }
    if (sign->GetParamLong(1) != 0) {
      Miss("a frame's extra lines: MTEF has none");
      return {};
    }
    return Write(t, {37, kFrameSides[outline], "0"}, boxes);
  }

  // The subobjects by the form's layout.
  std::string Write(const CEq& t, const Form& form, const std::vector<const CEq*>& boxes) {
    if (form.selector < 0) return NoSuchTemplate(t);
    std::string subobjects;
    for (const char* l = form.layout; *l != '\0'; ++l) {
      const std::size_t at = std::size_t(*l - '0');
      subobjects += *l == 'c' ? Placeholder() : Line(*l == '-' || at >= boxes.size() ? nullptr : boxes[at]);
    }
    return Tmpl(form.selector, form.variation, subobjects);
  }

  std::string LongArrow(const CEq& t, const std::vector<const CEq*>& boxes, const ArrowSlots& slots) {
    const CEq* sign = NthSign(t, 0);
    for (const ArrowForm& a : kArrows) {
      if (sign == nullptr || sign->m_subtype != a.sign) continue;
      if (m_v3) {
        return Write(t, a.v3Selector < 0 || slots.v3Variation < 0 ? kNone : Form{a.v3Selector, slots.v3Variation, "0c"},
                     boxes);
      }
      // Double arrows and harpoons carry a second character.
      const std::string layout = std::string(slots.v5Layout) + (a.v5Bits & 0x3 ? "c" : "");
      return Write(t, {14, a.v5Bits | slots.v5Bits, layout.c_str()}, boxes);
    }
    return NoSuchTemplate(t);
  }

  // The main slot, the lower and the upper one, each where the model's box
  // role puts it.
  std::string ByRole(const std::vector<const CEq*>& boxes) {
    const CEq* slots[3] = {};
    for (const CEq* b : boxes)
      if (b->m_subtype >= 0 && b->m_subtype < 3) slots[b->m_subtype] = b;
    return Line(slots[0]) + Line(slots[1]) + Line(slots[2]);
  }

  // The integrand and limits by their roles, then the signs.
  std::string Integral(const CEq& t, const std::vector<const CEq*>& boxes, const IntegralForm& f) {
    const CEq* sign = NthSign(t, 0);
    if (sign == nullptr) return NoSuchTemplate(t);
    const int count = sign->GetSignCount();
    const bool object = sign->m_type == EQTYPE_INTEGRAL;
    const int kind = sign->m_subtype;
    const std::string limits = ByRole(boxes);
    if (m_v3) {
      // Template option 1: the stretchy symbols of the two kinds.
      const int plain = object ? kPlainIntegral : kStretchyIntegral;
      const int contour = object ? kContourIntegral : kStretchyContour;
      const int variation = kind == plain ? f.v3Plain[count - 1] : kind == contour ? f.v3Contour[count - 1] : -1;
      if (variation < 0) return NoSuchTemplate(t);
      std::string subobjects = limits;
      for (int i = 0; i < count; ++i) subobjects += Placeholder();
      return mtef::v3::Tmpl(f.v3Selector + count - 1, variation, subobjects, object ? 0 : 1);
    }
    // MTEF 5: the sign count, then the loop (0x4 a contour, 0x8 and 0xC the
    // contours with an arrow, one sign only) with its character.
    int loop = -1;
    if (object && (kind == kPlainIntegral || kind == kContourIntegral)) loop = kind == kContourIntegral ? 0x4 : 0;
    if (!object && count == 1 && (kind == kClockwiseSign || kind == kAnticlockwiseSign))
      loop = kind == kClockwiseSign ? 0x8 : 0xC;
    if (loop < 0) return NoSuchTemplate(t);
    std::string subobjects = limits;
    for (int i = 0; i < count + (loop != 0 ? 1 : 0); ++i) subobjects += Placeholder();
    return Tmpl(15, count | loop | f.v5Bits, subobjects);
  }

  // Cells row by row (the model holds them column by column); the
  // justifications as the import maps them back.
  std::string Matrix(const CEq& t) {
    const CEqMatrixRecord* record = t.FindMatrixInfo();
    if (record == nullptr) {
      Miss("a matrix without its record");
      return {};
    }
    if (MatrixRules(*record) != 0) {
      Miss("matrix rules: the import passes over MTEF's partition lines");
      return {};
    }
    if (record->m_rows > kMtefMostRowsOrColumns || record->m_columns > kMtefMostRowsOrColumns) {
      Miss("a matrix of more than 31 rows or columns: MTEF has no such matrix");
      return {};
    }
    constexpr int kVertical[] = {1, 0, 2};             // by the model's: baseline, top, bottom
    constexpr int kHorizontal[] = {0, 1, 2, 3, -1, 4};  // left, centre, right, at "=", -, at "."
    const int vertical = record->m_valign >= 0 && record->m_valign < 3 ? kVertical[record->m_valign] : -1;
    const int horizontal = record->m_halign >= 0 && record->m_halign < 6 ? kHorizontal[record->m_halign] : -1;
    if (vertical < 0 || horizontal < 0) {
      Miss("a matrix alignment MTEF has no code for");
      return {};
    }
    std::vector<std::vector<const CEq*>> columns;
    for (const CEq* c = t.m_child; c != nullptr; c = c->m_next)
      if (c->m_type == EQTYPE_ROWBOX) columns.push_back(Boxes(*c));
    std::string cells;
    for (int r = 0; r < record->m_rows; ++r)
      for (const std::vector<const CEq*>& column : columns)
        cells += Line(std::size_t(r) < column.size() ? column[r] : nullptr);
    return m_v3 ? mtef::v3::Matrix(record->m_rows, record->m_columns, horizontal, vertical, cells)
                : mtef::Matrix(record->m_rows, record->m_columns, horizontal, vertical, cells);
  }

  // A pile's lines with its alignments as the import maps them back.
  std::string Pile(const CEq& n) {
    constexpr int kHorizontal[] = {1, 2, 3, 4, -1, 5};  // left, centre, right, at "=", -, at "."
    constexpr int kVertical[] = {1, 0, 2};
    const SInt32 h = n.GetAlignH(), v = n.GetAlignV();
    const int horizontal = h >= 0 && h < 6 ? kHorizontal[h] : -1;
    const int vertical = v >= 0 && v < 3 ? kVertical[v] : -1;
    if (horizontal < 0 || vertical < 0) {
      Miss("a pile alignment MTEF has no code for");
      return {};
    }
    std::string lines;
    for (const CEq* line : Boxes(n)) lines += Line(line);
    return m_v3 ? mtef::v3::Pile(horizontal, vertical, lines) : mtef::Pile(horizontal, vertical, lines);
  }

  // Spaces by the codes of the space typeface (version 3 uses the low byte).
  std::string Space(const CEq& n) {
    constexpr struct {
      int kind;
      unsigned mtcode;
    } kSpaceCodes[] = {{0, 0xEF01}, {7, 0xEF02}, {3, 0xEF04}, {6, 0xEF05}, {1, 0xEF08}};
    for (const auto& s : kSpaceCodes) {
      if (s.kind != n.m_subtype) continue;
      return m_v3 ? mtef::v3::Char(mtef::kSpace, int(s.mtcode & 0xFF)) : mtef::Char(mtef::kSpace, s.mtcode);
    }
    Miss("space " + std::to_string(n.m_subtype) + ": MTEF has no code for it");
    return {};
  }

  std::string Fence(const CEq& t, const std::vector<const CEq*>& boxes) {
    const CEq* first = NthSign(t, 0);
    const CEq* second = NthSign(t, 1);
    const int left = t.m_subtype == kRightFence ? -1 : first ? first->m_subtype : -1;
    const int right = t.m_subtype == kBothFences   ? (second ? second->m_subtype : -1)
                      : t.m_subtype == kRightFence ? (first ? first->m_subtype : -1)
                                                   : -1;
    if (t.m_subtype == kBothFences) {
      const std::string braKet = BraKet(left, right, boxes.empty() ? nullptr : boxes[0]);
      if (!braKet.empty()) return braKet;
    }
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

  // The bra-ket: a bar between angle brackets (the model's template 5 as
  // the fence's only content), or an angle bracket closed by a bar; its
  // variation in either version: 0x3 / 0 both, 0x1 / 1 the bra, 0x2 / 2 the
  // ket. Empty when the fence is no bra-ket.
  std::string BraKet(int left, int right, const CEq* content) {
    const CEq* mid = content != nullptr ? content->m_child : nullptr;
    const bool both = left == kLeftAngle && right == kRightAngle && mid != nullptr && mid->m_next == nullptr &&
                      mid->m_type == EQTYPE_TEMPLATE && mid->m_subtype == EQTEMP_MID && NthSign(*mid, 0) != nullptr &&
                      NthSign(*mid, 0)->m_subtype == kBar;
    const bool bra = left == kLeftAngle && right == kBar, ket = left == kBar && right == kRightAngle;
    if (!both && !bra && !ket) return {};
    const int selector = m_v3 ? 45 : 30;
    if (both) {
      const std::vector<const CEq*> sides = Boxes(*mid);
      return Tmpl(selector, m_v3 ? 0 : 3,
                  Line(sides.empty() ? nullptr : sides[0]) + Line(sides.size() < 2 ? nullptr : sides[1]) +
                      Placeholder() + Placeholder() + Placeholder());
    }
    return Tmpl(selector, bra ? 1 : 2,
                Line(bra ? content : nullptr) + Line(ket ? content : nullptr) + Placeholder() + Placeholder());
  }

  // The slots by their roles, then the sign.
  std::string Operator(const CEq& t, const std::vector<const CEq*>& boxes, const OperatorKind& k) {
    const CEq* sign = NthSign(t, 0);
    for (const OperatorForm& f : kOperators) {
      if (sign == nullptr || sign->m_subtype != f.sign) continue;
      const std::string subobjects = ByRole(boxes) + Placeholder();
      if (m_v3) return Tmpl(k.v3Second ? f.v3Second : f.v3First, k.v3Variation, subobjects);
      return Tmpl(f.v5Selector, k.v5Variation, subobjects);
    }
    return NoSuchTemplate(t);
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

// What the tree's shape leaves out and MTEF carries: the numbers of signs
// and frames, the alignments of piles and matrix columns, a matrix's size.
std::string Details(const CEq* node) {
  std::string out;
  for (; node != nullptr; node = node->m_next) {
    switch (node->m_type) {
      case EQTYPE_VARIABLE:
      case EQTYPE_INTEGRAL:
      case EQTYPE_LARGEOP:
        out += " sign " + std::to_string(node->GetParamLong(0)) + "," + std::to_string(node->GetParamLong(1));
        break;
      case EQTYPE_MULTIBOX:
      case EQTYPE_ROWBOX:
        out += " align " + std::to_string(node->GetAlignH()) + "," + std::to_string(node->GetAlignV());
        break;
      default:
        break;
    }
    if (const CEqMatrixRecord* m = node->FindMatrixInfo()) {
      out += " matrix " + std::to_string(m->m_rows) + "x" + std::to_string(m->m_columns) + " " +
             std::to_string(m->m_valign) + "," + std::to_string(m->m_halign) + " rules " +
             std::to_string(MatrixRules(*m));
    }
    out += "(" + Details(node->m_child) + ")";
  }
  return out;
}

class MathTypeRoundTrip : public eqtest::InFixtureKvfEnvironment<eqtest::DocumentTest> {};

// What becomes of a fixture in one version: "" when its tree comes back.
std::string RoundTrip(const CEqn& original, bool v3) {
  MtefFromTree writer(v3);
  const std::string bytes = writer.Equation(original.m_root);
  if (!writer.Missing().empty()) return writer.Missing();
  const latextest::Import r = mttest::ImportMathType(bytes);
  if (!r.ok) return "import fails: " + r.detail;
  CEqn again;
  if (!LoadEquation(again, r.kvf)) return "the model refuses the import";
  if (Shape(again.m_root) != Shape(original.m_root)) return "tree differs";
  return Details(again.m_root) == Details(original.m_root) ? "" : "details differ";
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

// Constructs that MTEF and the writer have forms for but no fixture holds:
// each, in a fixture's document, comes back in both versions.
TEST_F(MathTypeRoundTrip, ConstructsNoFixtureHoldsComeBack) {
  const std::vector<EquationFixture> index = ReadEquationIndex();
  ASSERT_FALSE(index.empty());
  const std::string document = ReadEquationFixture(index.front());
  const std::string head = document.substr(0, document.find("\\CONTENT"));
  const std::string pi = "\\B[,,,,,,,,,1,]{\\S(376)}", n = "\\B[,,,,,,,,,1,]{\\C(n)}", k = "\\B[,,,,,,,,,1,]{\\C(k)}";
  const std::string kContents[] = {
      // Operators with scripts, one of each form, with an operator MTEF has a code for.
      "\\T(24){" + pi + k + n + "}\\T(25){" + pi + k + "}\\T(26){" + pi + n + "}",
      "\\T(27){" + pi + k + n + "}\\T(28){" + pi + k + "}\\T(29){" + pi + n + "}",
      // The spaces the space typeface has codes for.
      "\\C(a)\\SP(0)\\C(a)\\SP(1)\\C(a)\\SP(3)\\C(a)\\SP(6)\\C(a)\\SP(7)\\C(a)",
      // Mac OS Roman letters, as bytes and as Unicode codes.
      "\\C(Caf\x8E)\\u(233,8226,232)",
      // Alignment marks in a pile.
      "\\M(3,0){\\B[,,,,,,,,,1,]{\\C(x)&\\S(187)\\C(1)}\\B[,,,,,,,,,1,]{\\C(y)&\\S(187)\\C(22)}}",
      // The bra-ket, the bra and the ket.
      "\\T(0,3){\\B[,,,,,,,,,1,]{\\T(5,0){" + k + n + "\\V(22)}}\\V(9)\\V(10)}",
      "\\T(0,3){" + k + "\\V(9)\\V(22)}\\T(0,3){" + n + "\\V(22)\\V(10)}",
  };
  for (const std::string& content : kContents) {
    SCOPED_TRACE(content);
    CEqn original;
    ASSERT_TRUE(LoadEquation(original, head + "\\CONTENT{\\B[,,,,,,,,,1,]{" + content + "}}"));
    EXPECT_EQ(Outcome(original), "");
  }
}
