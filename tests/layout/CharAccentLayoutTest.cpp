// Marks on single characters: where each accent lands around the letter's
// ink and how the letter's box grows to hold them, at the program's own
// fonts.
#include <ostream>
#include <vector>

#include "model/EqTree.h"
#include "tests/layout/TemplateLayoutTestSupport.h"

namespace characcentlayout {

using namespace laytest;

// One mark to attach: the position picks the maker function and the kind is passed on to it.
struct Mark {
  EQACCENT position;
  ACCENT kind;
};

// The letter's size, baseline and ink after layout, and each accent's place
// in the letter's box, in the order the accents were made.
struct Laid {
  HRect bounds, frame;
  SInt32 baseline;
  std::vector<HRect> accents;
  // The comparison takes in every field, the accent list with its order and length included, so
  // one extra or swapped mark fails a case.
  friend bool operator==(const Laid&, const Laid&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints.
void PrintTo(const Laid& l, std::ostream* os) {
  *os << "{" << l.bounds << ", " << l.frame << ", " << l.baseline << ", {";
  for (const HRect& r : l.accents) *os << r << ", ";
  *os << "}}";
}

// One row of the table. In "primes_left" the letter is 24 wide and each prime 12 wide with a gap
// of 4, so the letter starts at 2 * (12 + 4) = 32 and the box is 56 wide. The first prime made is
// the one next to the letter, at 16 to 28.
struct Case {
  const char* name;
  unsigned char letter;
  SInt16 face;  // the letter's own face: bit 0 bold, bit 1 italic, bit 7 extra bold
  SInt16 rate;
  std::vector<Mark> marks;
  Laid laid;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Upper accents take the default branch, so a position without a case of its own would also be
// made as an upper accent.
CEq* Attach(CEq* ch, const Mark& m) {
  switch (m.position) {
    case EQACCENT_LEFT: return eq_make_left_accent(ch, m.kind);
    case EQACCENT_RIGHT: return eq_make_right_accent(ch, m.kind);
    case EQACCENT_THROUGH: return eq_make_through_accent(ch, m.kind);
    default: return eq_make_upper_accent(ch, m.kind);
  }
}

class CharAccentTest : public TemplateLayoutTest {
 protected:
  // The rate, face and marks are all set before the layout runs, because the measured result
  // depends on them. The face flag marks the face as the letter's own.
  CEq* LayLetter(unsigned char letter, SInt16 face, SInt16 rate, const std::vector<Mark>& marks) {
    SetRate(rate);
    CEq* ch = Char(letter, EQSTYLE_TEXT);
    ch->m_flags |= EQFLAG_FACE;
    ch->m_char_info.m_face = face;
    for (const Mark& m : marks) Attach(ch, m);
    Lay(ch);
    return ch;
  }
  // The letter must carry accent info, since the list head is read without a check; each row of
  // the table has at least one mark.
  static Laid LaidOf(const CEq* ch) {
    // The letter's bounds at the origin: the row places it.
    const HRect& b = ch->m_bounds;
    // Only the bounds are shifted to the origin. The frame and the accents are already relative to
    // the letter's box: with left primes the frame starts at 32 while the bounds start at 0.
    Laid l{HRect{0, 0, b.right - b.left, b.bottom - b.top}, ch->m_frame, ch->m_baseline, {}};
    // The list runs in the order the accents were made, not by place. For a bar, a tilde and a dot
    // stacked on one letter the tops read 20, 10, 0, as each later mark goes 4 px above the one
    // before.
    for (const CEq* a = ch->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) l.accents.push_back(a->m_bounds);
    return l;
  }
};

constexpr EQACCENT kUp = EQACCENT_UPPER, kLeft = EQACCENT_LEFT, kRight = EQACCENT_RIGHT, kThru = EQACCENT_THROUGH;
constexpr SInt16 kUpright = 0, kBold = 1, kItalic = 2, kExtraBold = 0x80;

// clang-format off
const Case kCases[] = {
    {"hat_on_x", 'x', kUpright, 400, {{kUp, ACCENT_HAT}}, {{0, 0, 24, 40}, {0, 5, 24, 40}, 40, {{4, 5, 20, 14}}}},
    {"hat_on_italic_x", 'x', kItalic, 400, {{kUp, ACCENT_HAT}}, {{0, 0, 23, 40}, {0, 5, 22, 40}, 40, {{7, 5, 23, 14}}}},
    {"hat_on_ascender_d", 'd', kUpright, 400, {{kUp, ACCENT_HAT}}, {{0, 0, 23, 47}, {0, 0, 23, 47}, 46, {{4, 0, 20, 9}}}},
    {"dot_on_descender_p", 'p', kUpright, 400, {{kUp, ACCENT_DOT}}, {{0, 0, 23, 51}, {0, 8, 23, 51}, 40, {{9, 8, 15, 14}}}},
    {"bar_tilde_dot_stacked", 'x', kUpright, 400, {{kUp, ACCENT_BAR}, {kUp, ACCENT_TILDE}, {kUp, ACCENT_DOT}}, {{0, 0, 24, 50}, {0, 0, 24, 50}, 50, {{4, 20, 20, 24}, {4, 10, 20, 16}, {9, 0, 15, 6}}}},
    {"two_stacked_on_italic_d", 'd', kItalic, 400, {{kUp, ACCENT_BAR}, {kUp, ACCENT_DOT}}, {{0, 0, 24, 52}, {0, 0, 24, 52}, 51, {{8, 10, 24, 14}, {13, 0, 19, 6}}}},
    {"primes_left", 'x', kUpright, 400, {{kLeft, ACCENT_PRIME}, {kLeft, ACCENT_PRIME}}, {{0, 0, 56, 41}, {32, 0, 56, 41}, 41, {{16, 0, 28, 17}, {0, 0, 12, 17}}}},
    {"primes_right", 'x', kUpright, 400, {{kRight, ACCENT_PRIME}, {kRight, ACCENT_DOUBLEPRIME}}, {{0, 0, 65, 41}, {0, 0, 24, 41}, 41, {{28, 0, 40, 17}, {44, 0, 65, 17}}}},
    {"every_side", 'd', kItalic, 400, {{kRight, ACCENT_PRIME}, {kUp, ACCENT_HAT}, {kLeft, ACCENT_PRIME}}, {{0, 0, 56, 47}, {16, 0, 40, 47}, 46, {{44, 5, 56, 22}, {24, 0, 40, 9}, {0, 5, 12, 22}}}},
    {"strike_not", 'x', kUpright, 400, {{kThru, ACCENT_NOT}}, {{0, 0, 24, 51}, {0, 6, 24, 40}, 40, {{4, 6, 20, 51}}}},
    {"strike_bar", 'x', kUpright, 400, {{kThru, ACCENT_MIDBAR}}, {{0, 0, 24, 40}, {0, 17, 24, 40}, 40, {{0, 28, 24, 30}}}},
    {"strike_double_bar", 'x', kUpright, 400, {{kThru, ACCENT_MIDBAR2}}, {{0, 0, 24, 40}, {0, 17, 24, 40}, 40, {{0, 25, 24, 33}}}},
    {"strike_mid", 'x', kUpright, 400, {{kThru, ACCENT_MID}}, {{0, 0, 24, 44}, {0, 13, 24, 40}, 40, {{11, 13, 13, 44}}}},
    {"strike_parallel", 'x', kUpright, 400, {{kThru, ACCENT_PARALLEL}}, {{0, 0, 24, 44}, {0, 13, 24, 40}, 40, {{8, 13, 16, 44}}}},
    // Thick enough at this rate that bold (20%) and extra bold (35%) differ.
    {"plain_strike_bar_1300", 'x', kUpright, 1300, {{kThru, ACCENT_MIDBAR}}, {{0, 0, 76, 132}, {0, 60, 76, 132}, 132, {{0, 94, 76, 99}}}},
    {"bold_strike_bar_1300", 'x', kBold, 1300, {{kThru, ACCENT_MIDBAR}}, {{0, 0, 78, 132}, {0, 60, 78, 132}, 132, {{0, 93, 78, 99}}}},
    {"extra_bold_strike_bar_1300", 'x', kExtraBold, 1300, {{kThru, ACCENT_MIDBAR}}, {{0, 0, 78, 132}, {0, 60, 78, 132}, 132, {{0, 93, 78, 100}}}},
    {"strike_and_hat_at_100", 'x', kItalic, 100, {{kThru, ACCENT_MIDBAR}, {kUp, ACCENT_HAT}}, {{0, 0, 7, 10}, {0, 0, 7, 10}, 10, {{0, 7, 7, 8}, {2, 0, 6, 3}}}},
};
// clang-format on

class CharAccentTable : public CharAccentTest, public ::testing::WithParamInterface<Case> {};

// The frame and the bounds grow differently. Upper marks extend the frame upwards, but side marks
// widen only the bounds, and a stroke reaching below the letter deepens only the bounds:
// "strike_not" ends at 51 while its frame ends at 40.
TEST_P(CharAccentTable, AccentsAndGrownBox) {
  const Case& c = GetParam();
  EXPECT_EQ(LaidOf(LayLetter(c.letter, c.face, c.rate, c.marks)), c.laid);
}

// The row names become test name suffixes, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Marks, CharAccentTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharAccentTest, StrikeMarkTakesTheLettersBoldFace) {
  // 0x83 sets bold, italic and extra bold together. The mark keeps 0x81, both bold bits without
  // the italic one, and has its own face flag set.
  CEq* ch = LayLetter('x', 0x83, 400, {{kThru, ACCENT_NOT}});
  const CEq* mark = ch->GetAccentInfo()->first;
  EXPECT_EQ(mark->m_char_info.m_face, 0x81);
  EXPECT_TRUE(mark->m_flags & EQFLAG_FACE);
}

TEST_F(CharAccentTest, DoubleLinesKeepTheirThicknessInTheValue) {
  for (ACCENT kind : {ACCENT_MIDBAR2, ACCENT_PARALLEL}) {
    CEq* ch = LayLetter('x', kUpright, 400, {{kThru, kind}});
    // The value holds the line thickness in pixels at 400%, not the height or width of the whole
    // double line, which is 8 px in the table.
    EXPECT_EQ(ch->GetAccentInfo()->first->m_value, 2) << int(kind);
  }
}

TEST_F(CharAccentTest, NoAccentsLeavesTheLetterAsMeasured) {
  CEq* plain = LayLetter('x', kUpright, 400, {});
  // These are copies rather than references, so the later comparison is against the state before
  // the extra calls.
  const HRect bounds = plain->m_bounds, frame = plain->m_frame;
  // The layout has already run, so this second call checks that a letter without marks is left
  // alone; the next call checks that null is accepted.
  Layout().eq_fix_accent(plain);
  Layout().eq_fix_accent(nullptr);
  EXPECT_EQ(plain->m_bounds, bounds);
  EXPECT_EQ(plain->m_frame, frame);
}

}  // namespace
