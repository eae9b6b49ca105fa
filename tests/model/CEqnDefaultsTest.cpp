// Default styles: resetting one node, a box, and each template kind's slots.
#include "tests/support/EqnTestSupport.h"

namespace {

using namespace eqtest;

class EqnDefaults : public DocumentTest {};

TEST_F(EqnDefaults, ResetOfOneNode) {
  CEqn doc;
  CEq* minus = Char('-', EQSTYLE(33));
  CEq* fermat = Char('R', EQSTYLE_BLACKBOARD);
  fermat->m_flags |= EQFLAG_FONT;
  fermat->m_char_info.m_name = "Times";
  CEq* coloured = Char('x', EQSTYLE_VARIABLE);
  coloured->m_color = 3;
  coloured->m_part = EQPART_RELATION;
  coloured->m_flags = EQFLAG_COLOR | EQFLAG_SIZE | EQFLAG_FONT | EQFLAG_FACE | EQFLAG_UNDERLINE8 | EQFLAG_MATHSTYLE |
                      EQFLAG_MIN_ASCENT | EQFLAG_FACE_SUPPRESSED | kEqStateCalced | EQFLAG_DRAWN | 0x1000000;
  coloured->m_char_info.m_name = "Courier";
  coloured->m_char_info.m_face = 2;
  doc.SetContent(Box({minus, fermat, coloured}), 0);

  doc.set_default_style(EQSIZE_SUBSCRIPT, minus);
  EXPECT_EQ(minus->m_style, EQSTYLE_TEXT);  // whatever style it had
  EXPECT_EQ(minus->m_size, EQSIZE_SUBSCRIPT);
  EXPECT_EQ(minus->m_flags & EQFLAG_STYLE, 0u);

  doc.set_default_style(EQSIZE_FULL, fermat);
  EXPECT_EQ(fermat->m_style, EQSTYLE_BLACKBOARD);
  EXPECT_EQ(Str(fermat->m_char_info.m_name), "Times");
  EXPECT_EQ(fermat->m_flags & EQFLAG_STYLE, UInt32(EQFLAG_STYLE));

  doc.set_default_style(EQSIZE_SUBSUBSCRIPT, coloured);
  EXPECT_EQ(coloured->m_style, EQSTYLE_MATH);
  EXPECT_EQ(coloured->m_size, EQSIZE_SUBSUBSCRIPT);
  EXPECT_EQ(coloured->m_part, EQPART_ORDINARY);
  EXPECT_TRUE(coloured->m_char_info.m_name.is_empty());
  EXPECT_EQ(coloured->m_char_info.m_face, 0);
  EXPECT_EQ(coloured->m_color, 3u);  // the id stays, the override goes
  EXPECT_EQ(coloured->m_flags,
            UInt32(EQFLAG_MATHSTYLE | EQFLAG_MIN_ASCENT | EQFLAG_FACE_SUPPRESSED | kEqStateNew | 0x1000000));
}

TEST_F(EqnDefaults, BoxResetRecursesAndRestylesItsCharacters) {
  CEqn doc;
  CEq* inner = Box();
  Text(inner, "sin");
  CEq* guarded = Box({Char('y')});
  guarded->m_flags |= EQFLAG_SIZE;
  guarded->m_size = EQSIZE_USER1;
  CEq* phantom = Node(EQTYPE_HPHANTOM);
  phantom->m_phantom_box = guarded;
  CEq* loose = Box({Char('z')});
  CEq* phantom2 = Node(EQTYPE_VPHANTOM);
  phantom2->m_phantom_box = loose;
  CEq* accented = Char('a');
  CEq* accent = Node(EQTYPE_ACCENT);
  accent->m_parent = accented;
  accented->GetAccentInfo()->first = accent;
  CEq* root = Box({Char('x'), inner, phantom, phantom2, accented});
  doc.SetContent(root, 0);

  doc.set_default(EQSIZE_SUBSCRIPT, root);
  EXPECT_EQ(root->m_size, EQSIZE_SUBSCRIPT);
  EXPECT_EQ(inner->m_size, EQSIZE_SUBSCRIPT);
  EXPECT_EQ(Child(inner, 2)->m_size, EQSIZE_SUBSCRIPT);
  EXPECT_EQ(accent->m_size, EQSIZE_SUBSCRIPT);
  EXPECT_EQ(loose->m_size, EQSIZE_SUBSCRIPT);
  EXPECT_EQ(loose->m_child->m_size, EQSIZE_SUBSCRIPT);
  // A phantom whose box has its own size keeps it ...
  EXPECT_EQ(guarded->m_size, EQSIZE_USER1);
  EXPECT_EQ(guarded->m_child->m_size, EQSIZE_FULL);
  // ... unless the phantom itself is reset.
  doc.set_default(EQSIZE_FULL, phantom);
  EXPECT_EQ(guarded->m_size, EQSIZE_FULL);
  EXPECT_EQ(guarded->m_flags & EQFLAG_SIZE, 0u);

  // The math style runs over every box: at size 1 only with bit 0x8, which
  // the factory setting has.
  EXPECT_EQ(root->m_child->m_style, EQSTYLE_VARIABLE);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Child(inner, i)->m_style, EQSTYLE_FUNCTION) << i;
}

// Every template kind: the size class each slot gets for the size passed in
// (full size, so scripts are 1 and symbols 3), and which nodes are marked.
TEST_F(EqnDefaults, TemplateRules) {
  constexpr SInt32 U = EQSIZE_USER3;  // a slot the rule leaves alone
  struct Case {
    std::vector<int> kinds;
    SInt32 sizes[4];
    bool marks[5];  // the template, then slots 1-4
  };
  const Case cases[] = {
      {{0}, {0, 0, 0, U}, {true, true, true, true, false}},
      {{1}, {0, 0, U, U}, {true, false, false, false, false}},
      {{2}, {0, 0, U, U}, {}},
      {{3, 4}, {0, 1, 0, U}, {true}},
      {{5, 6, 10}, {0, 0, 0, U}, {true}},
      {{7}, {1, 1, 0, U}, {}},
      {{8}, {0, 0, 0, U}, {}},
      {{9}, {1, 1, 0, U}, {}},
      {{11, 61}, {0, 0, U, U}, {true}},
      {{12, 62}, {0, 1, 0, U}, {true}},
      {{13, 54, 60, 51, 56, 57, 58}, {0, U, U, U}, {}},
      {{14, 55, 52}, {0, 0, U, U}, {}},
      {{15, 18}, {1, 1, U, U}, {}},
      {{16, 17, 19, 20}, {1, U, U, U}, {}},
      {{21}, {0, 1, 1, U}, {}},
      {{22, 23}, {0, 1, U, U}, {}},
      {{24, 27}, {3, 1, 1, U}, {}},
      {{25, 26, 28, 29}, {3, 1, U, U}, {}},
      {{30}, {0, 3, U, U}, {}},
      {{31, 33}, {0, 1, 3, U}, {}},
      {{32, 34}, {0, 1, 1, 3}, {}},
      {{35}, {0, 3, U, U}, {}},
      {{36, 38}, {0, 1, 3, U}, {}},
      {{37, 39}, {0, 1, 1, 3}, {}},
      {{40}, {1, 1, 0, U}, {}},
      {{41, 42}, {1, 0, U, U}, {}},
      {{43, 44, 63, 45, 46, 53, 48, 49, 50}, {0, 0, U, U}, {}},
      {{59}, {3, U, U, U}, {}},
  };
  int covered = 0;
  for (const Case& c : cases) {
    for (int kind : c.kinds) {
      ++covered;
      CEqn doc;
      CEq* slots[4];
      for (CEq*& s : slots) {
        s = Box({Char('x')});
        s->m_size = EQSIZE(U);
      }
      CEq* t = Template(EQTEMP(kind), {slots[0], slots[1], slots[2], slots[3]});
      doc.SetContent(Box({t}), 0);
      doc.set_default(EQSIZE_FULL, t);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(slots[i]->m_size, c.sizes[i]) << "kind " << kind << " slot " << i + 1;
      EXPECT_EQ(t->m_visited, c.marks[0] ? 1 : 0) << "kind " << kind;
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(slots[i]->m_visited, c.marks[i + 1] ? 1 : 0) << "kind " << kind << " slot " << i + 1;
    }
  }
  EXPECT_EQ(covered, kTemplateKindCount - 1);  // all but the matrix
}

TEST_F(EqnDefaults, ScriptsOfScriptsAndStretchingIntegralSigns) {
  CEqn doc;
  CEq* limit = Box();
  CEq* sign = Node(EQTYPE_VARIABLE, EQVARIABLE_INTEGRAL);
  CEq* integral = Template(EQTEMP_INT_SUB_BOX, {Box(), limit, sign});
  CEq* sub = Box();
  CEq* script = Template(EQTEMP_SUBSCRIPT, {sub});
  doc.SetContent(Box({integral, script}), 0);
  doc.set_default(EQSIZE_SUBSCRIPT, doc.m_root);
  EXPECT_EQ(sign->m_size, EQSIZE_SUBSCRIPT);  // a stretchy sign keeps the row's size
  EXPECT_EQ(limit->m_size, EQSIZE_SUBSUBSCRIPT);
  EXPECT_EQ(sub->m_size, EQSIZE_SUBSUBSCRIPT);
  doc.set_default(EQSIZE_SUBSUBSCRIPT, script);
  EXPECT_EQ(sub->m_size, EQSIZE_SUBSUBSUBSCRIPT);
}

TEST_F(EqnDefaults, MatrixRowsTakeTheMatrixSizeAndCellsTheSizePassedIn) {
  CEqn doc;
  CEq* cell = Box({Char('a')});
  CEq* row = With(Node(EQTYPE_ROWBOX), {cell, Box()});
  CEq* matrix = Template(EQTEMP_MATRIX, {row});
  matrix->m_size = EQSIZE_SUBSUBSCRIPT;
  doc.SetContent(Box({matrix}), 0);
  matrix->m_size = EQSIZE_SUBSUBSCRIPT;
  doc.__set_default_style[EQTEMP_MATRIX](&doc, EQSIZE_SUBSCRIPT, matrix);
  EXPECT_EQ(row->m_size, EQSIZE_SUBSUBSCRIPT);
  EXPECT_EQ(cell->m_size, EQSIZE_SUBSCRIPT);
  EXPECT_EQ(cell->m_child->m_size, EQSIZE_SUBSCRIPT);
}

}  // namespace
