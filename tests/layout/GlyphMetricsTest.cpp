// Metrics remembered for the length of a pass: within a pass, every node of
// every fixture gets the record its own measurement gives, glyph and line
// metrics alike, however many nodes with the same font and code came before.
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "layout/CEqnLayout.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace laytest;

class GlyphMetrics : public LayoutTest {};

auto Metrics(const HCharInfo& g) {
  return std::make_tuple(g.m_ascent, g.m_descent, g.m_widMax, g.m_leading, g.m_width, g.m_lsb, g.m_left, g.m_top,
                         g.m_right, g.m_bottom);
}

// Every metric set to a value no measurement gives, so that a field left
// stale, or written where the document's measurement does not write, shows.
void Poison(HCharInfo& g) {
  g.m_ascent = g.m_descent = g.m_widMax = g.m_leading = 12345;
  g.m_width = g.m_lsb = g.m_left = g.m_top = g.m_right = g.m_bottom = 12345;
}

struct Measure {
  const char* name;
  void (CEqn::*direct)(CEq*);
  void (*remembered)(CEqn&, CEq*);
};
constexpr Measure kMeasures[] = {
    {"glyph", &CEqn::eq_get_char_info, &StGlyphMetrics::char_info},
    {"line", &CEqn::eq_get_font_info, &StGlyphMetrics::font_info},
};

// Within one pass, measures every node of the tree as the document does and
// through the pass's memory, twice over (the second sweep answers every node
// from memory), and expects the same record from both.
void ExpectRememberedAsMeasured(CEqn& doc, CEq* root, const std::string& what) {
  for (const Measure& m : kMeasures) {
    StGlyphMetrics pass;
    for (int sweep = 0; sweep < 2; ++sweep) {
      for (CEq* n : Nodes(root)) {
        Poison(n->m_char_info);
        (doc.*m.direct)(n);
        const auto expected = Metrics(n->m_char_info);
        Poison(n->m_char_info);
        m.remembered(doc, n);
        ASSERT_EQ(Metrics(n->m_char_info), expected)
            << what << ": " << m.name << " metrics of a node of type " << n->m_type << " kind " << n->m_subtype
            << " value " << n->m_value << " face " << doc.eq_get_font_face(n) << " in font \""
            << std::string(doc.eq_font_name(n)) << "\"";
      }
    }
  }
}

TEST_F(GlyphMetrics, EveryFixtureNodeMeasuresWithinAPassAsItsOwnMeasurement) {
  for (const EquationFixture& f : ReadEquationIndex()) {
    ASSERT_TRUE(LoadEquation(*doc_, ReadEquationFixture(f), true)) << f.file;
    ExpectRememberedAsMeasured(*doc_, Root(), f.file);
    if (HasFatalFailure()) return;
  }
}

// One letter in many fonts: styles, faces set on the letter, sizes and a
// font named by the letter itself. Each differs from the others in one
// thing only, which the memory must tell apart.
TEST_F(GlyphMetrics, OneLetterInEveryStyleFaceAndSize) {
  std::vector<CEq*> letters;
  for (const EQSTYLE style : {EQSTYLE_TEXT, EQSTYLE_FUNCTION, EQSTYLE_VARIABLE, EQSTYLE_SANSSERIF, EQSTYLE_MONOSPACE,
                              EQSTYLE_BLACKBOARD})
    for (const SInt16 face : {0, 1, 2, 3})
      for (const EQSIZE size : {EQSIZE_FULL, EQSIZE_SUBSCRIPT}) {
        CEq* w = Char('W', style);
        w->m_flags |= EQFLAG_FACE;
        w->m_char_info.m_face = face;
        w->m_size = size;
        letters.push_back(w);
      }
  CEq* named = Char('W', EQSTYLE_TEXT);
  named->m_flags |= EQFLAG_FONT;
  named->m_char_info.m_name = "Courier New";
  letters.push_back(named);
  for (CEq* w : letters) Append(Root(), w);
  doc_->eq_initial_array(Root());
  doc_->eq_calc_all(Root());
  ExpectRememberedAsMeasured(*doc_, Root(), "letters");
}

// Glyphs of named fonts (the stretchy symbols' pieces) the same way: every
// name, face, size (below 1: the port's default) and code alike within a
// pass, asked twice, and a node's glyph of the same font and code between.
TEST_F(GlyphMetrics, NamedFontGlyphsMeasureWithinAPassAsMeasuredAlone) {
  const auto alone = [](std::string_view font, SInt16 face, float size, UInt8 code) {
    HCharInfo g;
    g.m_name.ncopy(font.data(), long(font.size()));
    g.m_face = face;
    if (size >= 1) g.m_size = size;
    g.m_code = code;
    g.get_char_info();
    return g;
  };
  CEq* x = Var('x');
  Row({x});
  StGlyphMetrics pass;
  for (int sweep = 0; sweep < 2; ++sweep) {
    StGlyphMetrics::char_info(*doc_, x);
    for (const SInt32 entry : {1, 3, 6, 9})
      for (const SInt16 face : {0, 1})
        for (const float size : {0.5f, 12.0f, 24.0f})
          for (const UInt8 code : {UInt8('-'), UInt8('x'), UInt8(0xE6), UInt8(0xE7)}) {
            const std::string_view font = doc_->font_entry_name(entry);
            const HCharInfo expected = alone(font, face, size, code);
            const HCharInfo got = StGlyphMetrics::glyph(font, face, size, code);
            ASSERT_EQ(Metrics(got), Metrics(expected)) << font << " face " << face << " size " << size << " code "
                                                       << int(code) << " sweep " << sweep;
            EXPECT_EQ(got.m_name.view(), expected.m_name.view());
            EXPECT_EQ(got.m_size, expected.m_size);
          }
    // The letter's own font, face, size and code: the node's record, which
    // keeps the node's description, is not the named font's glyph.
    const std::string_view font = doc_->eq_font_name(x);
    const SInt16 face = doc_->eq_get_font_face(x);
    const float size = doc_->eq_get_font_view_size(x);
    const HCharInfo got = StGlyphMetrics::glyph(font, face, size, 'x');
    EXPECT_EQ(got.m_name.view(), alone(font, face, size, 'x').m_name.view());
    EXPECT_EQ(got.m_size, size);
  }
}

}  // namespace
