// The text of small hand-built trees, byte for byte (the dialect's line
// break is a carriage return): boxes, characters, accents, integral signs,
// spaces, templates, attribute runs and function names, and the repairs of
// texts that would not read back as their tree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/EqTree.h"
#include "tests/support/EqnTestSupport.h"
#include "texdialect/TexDialect.h"

namespace {

using namespace eqtest;

// ---- Trees ----

CEq* Letters(const char* text, EQSTYLE style = EQSTYLE_MATH) {
  // The letters are appended to a temporary box so that Append sets up the sibling links, then
  // taken out of it as a loose list. An empty text gives null. The list belongs to the caller,
  // which normally hands it to BoxOf.
  CEq* first = nullptr;
  CEq* holder = Node(EQTYPE_BOX);
  // The cast keeps bytes from 0x80 up positive where char is signed.
  for (const char* p = text; *p != 0; ++p) Append(holder, Char(UInt8(*p), style));
  first = holder->m_child;
  // The box is about to be deleted, so the parent pointers to it are cleared, and its child
  // pointer is cleared below, so that neither side still leads to the other.
  for (CEq* n = first; n != nullptr; n = n->m_next) n->m_parent = nullptr;
  holder->m_child = nullptr;
  delete holder;
  return first;
}

// A box holding the nodes given, letter runs spelled out.
CEq* BoxOf(std::initializer_list<CEq*> nodes) {
  // Every argument may be a single node or the head of a sibling list, as Letters returns it; a
  // null argument adds nothing. The box takes all the nodes over, so disposing of the box disposes
  // of them.
  CEq* box = Node(EQTYPE_BOX);
  for (CEq* n : nodes)
    while (n != nullptr) {
      // The next sibling is fetched before the links are cleared, because Append links the node
      // anew and the rest of the list would be lost.
      CEq* next = n->m_next;
      n->m_next = n->m_prev = nullptr;
      Append(box, n);
      n = next;
    }
  return box;
}

// The symbol-table row of a command name.
UInt32 yy_row(const char* name) {
  // A name that is not in the table fails the test but still gives row 0, so the tree can be built
  // and the remaining cases run.
  for (UInt32 row = 0; row < kEqSymbolCount; ++row)
    if (std::string(CEqn::m_EqSymbolTbl[row].name) == name) return row;
  ADD_FAILURE() << name;
  return 0;
}

// eq_create_node is chosen by the types of its arguments: an EQVARIABLE here, an EQINTEGRAL in
// Sign, an accent position or a pair of alignments further down. The parameter type therefore
// decides which sort of node comes out, and a plain number would not do.
CEq* Var(EQVARIABLE kind, short value = 0) { return eq_create_node(kind, value); }
CEq* Sign(EQINTEGRAL kind, int count) { return eq_create_node(kind, count); }
CEq* Space(int code) { return eq_create_node_space(char(code), 0); }
CEq* Tmpl(EQTEMP kind, std::initializer_list<CEq*> children, SInt32 align = 0) {
  CEq* t = Template(kind, children);
  t->SetTemplateAlign(align);
  return t;
}
// Accents are attached in the order of the list, and the order shows in the text: hat, prime and
// dot on x give \dot{{\hat x}'}, with the later ones around the earlier ones.
CEq* Accented(CEq* character, std::initializer_list<std::pair<EQACCENT, ACCENT>> accents) {
  for (const auto& [position, kind] : accents) {
    CEq* a = eq_create_node(position, kind);
    switch (position) {
      case EQACCENT_LEFT: eq_set_left_accent(character, a); break;
      case EQACCENT_RIGHT: eq_set_right_accent(character, a); break;
      case EQACCENT_UPPER: eq_set_upper_accent(character, a); break;
      case EQACCENT_LOWER: eq_set_lower_accent(character, a); break;
      case EQACCENT_THROUGH: eq_set_through_accent(character, a); break;
    }
  }
  return character;
}
// The flag bits are added to those already set, but size, face and points are overwritten, with
// the defaults if they are not given. A second call therefore undoes these values of the first. In
// the cases below 0x2 goes with the size, 0x40 with the face, 0x20 with the points, 0x10 with the
// font name, 0x4 with m_style and 0x8 with m_part.
CEq* Flags(CEq* node, UInt32 flags, EQSIZE size = EQSIZE_FULL, SInt16 face = 0, float points = 0) {
  node->m_flags |= flags;
  node->m_size = size;
  node->m_char_info.m_face = face;
  node->m_char_info.m_size = points;
  return node;
}

// The node with a font name of its own.
CEq* Named(CEq* node, const char* font) {
  // The name is a field that Flags does not touch, so it may be set first. Flags then adds the bit
  // 0x10 that goes with it and puts size, face and points at their defaults.
  node->m_char_info.m_name = font;
  return Flags(node, 0x10);
}

// The rows are appended as they are, so each argument has to be one box and not a loose list of
// letters; the cases build them with BoxOf.
CEq* Multibox(EQALIGN_H h, EQALIGN_V v, std::initializer_list<CEq*> rows) {
  CEq* m = eq_create_node(h, v);
  for (CEq* row : rows) Append(m, row);
  return m;
}
// A matrix of columns, each a list of cells given as text.
CEq* Matrix(std::vector<std::vector<const char*>> columns, SInt32 halign = 1, SInt32 valign = 0) {
  // The cells are given by column while the text runs by row: {{"a","c"},{"b","d"}} is written as
  // a&b and then c&d. The columns may differ in length. The default alignments 1 and 0 are those
  // for which no alignment word is written; 2 and 1 give \eqright\eqtop.
  CEq* t = Template(EQTEMP_MATRIX, {});
  for (const auto& cells : columns) {
    CEq* column = Node(EQTYPE_ROWBOX);
    // Each cell is a box of its own, so a cell of several letters still counts as one child of its
    // column.
    for (const char* cell : cells) Append(column, BoxOf({Letters(cell)}));
    Append(t, column);
  }
  t->GetMatrixInfo()->m_halign = halign;
  t->GetMatrixInfo()->m_valign = valign;
  return t;
}

// The expected texts are typed with a line feed and turned into the dialect's carriage return
// here. Only the expected side is converted, so an export with a line feed in it would not match.
std::string Crs(std::string text) {
  for (char& c : text)
    if (c == '\n') c = '\r';
  return text;
}

class TexWriterTest : public DocumentTest {
 protected:
  // The text of root (a box of the nodes given), without its NUL, which
  // must end it.
  std::string Write(CEq* root, UInt8 minimum = 0) {
    // Write takes the tree over: it is disposed of right after the export, also when that gave no
    // text. A tree can therefore be written only once, and a second form needs a new one. Each
    // call uses a fresh document, so nothing carries over from one case to the next through it.
    CEqn doc;
    Handle text = ExportTex(&doc, root, minimum);
    eq_dispose_all(root);
    // A marker that none of the expected texts equals, so a null handle shows up as a readable
    // mismatch.
    if (text == nullptr) return "<null>";
    const Size size = GetHandleSize(text);
    std::string out(*text, size_t(size));
    DisposeHandle(text);
    EXPECT_TRUE(!out.empty() && out.back() == '\0');
    out.pop_back();
    return out;
  }
  std::string Row(std::initializer_list<CEq*> nodes, UInt8 minimum = 0) { return Write(BoxOf(nodes), minimum); }
};

// The tree is held as a function and built only when its case runs, because writing it also
// disposes of it. The form is the last member, so cases in the full dialect can leave it out.
struct Case {
  const char* name;
  std::function<CEq*()> tree;
  std::string text;
  UInt8 minimum = 0;
};

// The way of writing is passed in as a function: Write is protected, so a free function cannot
// call it, and the template tests use the parameter to strip the dollar signs first. The line
// breaks in the expected text are converted here, so the cases need not call Crs themselves.
void Check(TexWriterTest& t, const std::vector<Case>& cases, std::function<std::string(CEq*, UInt8)> write) {
  for (const Case& c : cases) EXPECT_EQ(write(c.tree(), c.minimum), Crs(c.text)) << c.name;
}

TEST_F(TexWriterTest, EntryWritesTheRootBetweenDollarPairs) {
  // An empty box still gets both dollar pairs and nothing between them, which is different from
  // the null handle returned below for a missing document or root.
  EXPECT_EQ(Write(Node(EQTYPE_BOX)), "$$$$");
  EXPECT_EQ(Write(Char('x')), "$$$$");  // no box, no text between
  CEqn doc;
  CEq* box = Node(EQTYPE_BOX);
  EXPECT_EQ(ExportTex(nullptr, box, 0), nullptr);
  // ExportTex does not take the root over, so the box that was passed without a document has to be
  // disposed of here.
  eq_dispose_all(box);
  EXPECT_EQ(ExportTex(&doc, nullptr, 0), nullptr);
}

TEST_F(TexWriterTest, BoxesCharactersAccentsSignsAndSpaces) {
  // The children are given in the model's slot order, which need not be that of the text: a
  // fraction holds its denominator first, so the boxes b and a come out as {a}\over{b}. A template
  // or an accented character beside a script gets braces of its own, as in {\sqrt{x}}^{2}, so that
  // the script applies to the whole of it when the text is read. After a symbol word a blank is
  // written before a letter or a digit, but not before "=".
  const std::vector<Case> cases = {
      {"script and plus", [] { return BoxOf({Char('x'), Tmpl(EQTEMP_SUPERSCRIPT, {BoxOf({Char('2')})}), Char('+'), Char('1')}); },
       "$$x^{2}+1$$"},
      {"symbol plus", [] { return BoxOf({Char('x'), Tmpl(EQTEMP_SUPERSCRIPT, {BoxOf({Char('2')})}), Symbol(kSymbolPlus), Char('1')}); },
       "$$x^{2}+1$$"},
      {"fraction", [] { return BoxOf({Tmpl(EQTEMP_VERTICAL_FRACTION, {BoxOf({Char('b')}), BoxOf({Char('a')}), Var(EQVARIABLE_LINE2)})}); },
       "$${{a}\\over{b}}$$"},
      {"root with attributes", [] { return Flags(BoxOf({Char('x')}), 0x40, EQSIZE_FULL, 1); }, "$${\\bf x}$$"},
      {"root with size class", [] { return Flags(BoxOf({Flags(Char('x'), 0x2, EQSIZE_SUBSCRIPT)}), 0x2); },
       "$$\\fullstyle{\\scriptstyle{x}}$$"},
      {"template before a script", [] { return BoxOf({Tmpl(EQTEMP_SQRT, {BoxOf({Char('x')}), Var(EQVARIABLE_SQRT)}), Tmpl(EQTEMP_SUPERSCRIPT, {BoxOf({Char('2')})})}); },
       "$${\\sqrt{x}}^{2}$$"},
      {"accented before a script", [] { return BoxOf({Accented(Char('x'), {{EQACCENT_UPPER, ACCENT_HAT}}), Tmpl(EQTEMP_SUBSCRIPT, {BoxOf({Char('i')})})}); },
       "$${\\hat x}_{i}$$"},
      {"accented after a left script", [] { return BoxOf({Tmpl(EQTEMP_LSUBSCRIPT, {BoxOf({Char('i')})}), Accented(Char('x'), {{EQACCENT_UPPER, ACCENT_BAR}})}); },
       "$${}_{i}{\\bar x}$$"},
      {"prime", [] { return BoxOf({Accented(Char('x'), {{EQACCENT_RIGHT, ACCENT_PRIME}})}); }, "$$x'$$"},
      {"accent chain", [] { return BoxOf({Accented(Char('x'), {{EQACCENT_UPPER, ACCENT_HAT}, {EQACCENT_RIGHT, ACCENT_PRIME}, {EQACCENT_UPPER, ACCENT_DOT}})}); },
       "$$\\dot{{\\hat x}'}$$"},
      {"lower accent and symbol accent", [] { return BoxOf({Accented(Char('x'), {{EQACCENT_LOWER, ACCENT_BAR}}), Accented(Symbol(kSymbolPlus), {{EQACCENT_UPPER, ACCENT_TILDE}})}); },
       "$$ x\\tilde\\plus$$"},
      {"after a symbol", [] { return BoxOf({Symbol(yy_row("\\alpha")), Char('x'), Symbol(yy_row("\\alpha")), Char('2'), Symbol(kSymbolEqual), Char('y')}); },
       "$$\\alpha x\\alpha 2=y$$"},
      {"escapes", [] { return BoxOf({Letters("$&^_{}"), Char('\\'), Char('x')}); }, "$$\\$\\&\\^\\_\\{\\}\\backslash x$$"},
      {"integral repeats", [] { return BoxOf({Sign(EQINTEGRAL_PLAIN, 3), Sign(EQINTEGRAL_PLAIN, 0), Sign(EQINTEGRAL_CONTOUR, 2), Sign(EQINTEGRAL_CONTOUR, 4)}); },
       "$$\\int\\!\\!\\!\\int\\!\\!\\!\\int\\int\\oiint$$"},
      {"spaces", [] { return BoxOf({Space(0), Space(1), Space(2), Space(3), Space(4), Space(5), Space(6), Space(29), Space(30), Space(-1)}); },
       "$$\\0\\1\\,\\>\\;\\ \\quad\\;\\ $$"},  // the negative space 30 is left out
      {"leaves", [] { return BoxOf({Node(EQTYPE_MATHSTRUCT), Node(EQTYPE_ALIGN), Node(EQTYPE_TAB), Node(EQTYPE_HFILL), Node(EQTYPE_MATHSTRUCT_H), Node(EQTYPE_MATHSTRUCT_ASCENT)}); },
       "$$\\mathstrut&\\hfill\\mathstrut$$"},
      {"multibox root", [] { return Multibox(EQALIGN_H_LEFT, EQALIGN_V_BASELINE, {BoxOf({Char('a')}), BoxOf({Char('b')})}); },
       "$$\n{a}\\cr\n{b}\\cr\n$$"},
      // Lines made of a part of a row stand in it as a group.
      {"multibox in a row", [] { return BoxOf({Char('x'), Multibox(EQALIGN_H_RIGHT, EQALIGN_V_BASELINE, {BoxOf({Char('a')})}), BoxOf({Char('b')})}); },
       "$$x\n\\eqright{{a}\\cr\n\n}{b}$$"},
      {"multibox slot", [] { return BoxOf({Tmpl(EQTEMP_EQUATION, {Multibox(EQALIGN_H_LEFT, EQALIGN_V_BASELINE, {BoxOf({Char('a')})})})}); },
       "$$\n{\n{a}\\cr\n\n}$$"},
  };
  Check(*this, cases, [this](CEq* root, UInt8 m) { return Write(root, m); });
}

TEST_F(TexWriterTest, TemplatesWriteTheirPiecesAndSlots) {
  // These are functions and not ready boxes because each tree owns its children and is disposed of
  // after its case, so no box can be shared by two cases.
  const auto x = [] { return BoxOf({Char('x')}); };
  const auto a = [] { return BoxOf({Char('a')}); };
  const auto b = [] { return BoxOf({Char('b')}); };
  // The plain form writes a root's index in brackets, \sqrt[3]{x}, where the full dialect has
  // \root{3}\of{x}; tex_rewrite_root_indices turns the brackets back when the text is read. The
  // alignment given to Tmpl picks the word: 1 on a root gives \csqrt, 3 on a separator \bmid and 2
  // \cparallel, while mode 6 writes no separator at all and leaves the two bodies side by side.
  const std::vector<Case> cases = {
      {"parentheses", [&] { return Tmpl(EQTEMP_LEFT_RIGHT, {x(), Var(EQVARIABLE_LPAREN), Var(EQVARIABLE_RPAREN)}); }, "\\left({x}\\right)"},
      {"left brace only", [&] { return Tmpl(EQTEMP_LEFT, {x(), Var(EQVARIABLE_LBRACE)}); }, "\\left\\{{x}\\right."},
      {"right bar only", [&] { return Tmpl(EQTEMP_RIGHT, {x(), Var(EQVARIABLE_LINE)}); }, "\\left.{x}\\right|"},
      {"over brace", [&] { return Tmpl(EQTEMP_UPPER_HORIZONTAL, {x(), a(), Var(EQVARIABLE_OVERBRACE)}); }, "\\overbrace{x}^{a}"},
      {"labelled under parenthesis", [&] { return Tmpl(EQTEMP_LOWER_HORIZONTAL, {x(), a(), Var(EQVARIABLE_UNDERPAREN)}); }, "\\underparen{x}_{a}"},
      {"labelled bracket the dialect lacks", [&] { return Tmpl(EQTEMP_UPPER_HORIZONTAL, {x(), a(), Var(EQVARIABLE_OVERARC)}); }, "\\overbrace{x}^{a}"},
      {"diagonal", [&] { return Tmpl(EQTEMP_DIAGONAL_FRACTION, {a(), b(), Var(EQVARIABLE_SLASH)}); }, "{{a}\\diag{b}}"},
      {"slash", [&] { return Tmpl(EQTEMP_SLASH_FRACTION, {a(), b(), Var(EQVARIABLE_SLASH)}); }, "{{a}\\slash{b}}"},
      {"script fraction", [&] { return Tmpl(EQTEMP_SCRIPT_VERTICAL_FRACTION, {b(), a(), Var(EQVARIABLE_LINE2)}); }, "{{a}\\tover{b}}"},
      {"centred square root", [&] { return Tmpl(EQTEMP_SQRT, {x(), Var(EQVARIABLE_SQRT)}, 1); }, "\\csqrt{x}"},
      {"root", [&] { return Tmpl(EQTEMP_ROOT_OF, {x(), BoxOf({Char('3')}), Var(EQVARIABLE_SQRT)}); }, "\\root{3}\\of{x}"},
      {"root, plain form", [&] { return Tmpl(EQTEMP_ROOT_OF, {x(), BoxOf({Char('3')}), Var(EQVARIABLE_SQRT)}); }, "\\sqrt[3]{x}", 1},
      {"centred root, plain form", [&] { return Tmpl(EQTEMP_RROOT_OF, {x(), BoxOf({Char('3')}), Var(EQVARIABLE_SQRT)}, 1); }, "\\csqrt[3]{x}", 1},
      {"separator", [&] { return Tmpl(EQTEMP_MID, {a(), b(), Var(EQVARIABLE_LINE)}, 3); }, "{{a}\\bmid{b}}"},
      {"parallel separator", [&] { return Tmpl(EQTEMP_MID, {a(), b(), Var(EQVARIABLE_VERTICAL_DOUBLE_LINE)}, 2); }, "{{a}\\cparallel{b}}"},
      {"separator mode 6", [&] { return Tmpl(EQTEMP_MID, {a(), b(), Var(EQVARIABLE_LINE)}, 6); }, "{{a}{b}}"},
      {"sum with limits", [&] {
         // The operator is a node of its own and the last child, after the body and the two
         // limits, but it is the first thing written: \sum, then the limits, then the body.
         CEq* sum = Node(EQTYPE_LARGEOP, kSymbolSum);
         return Tmpl(EQTEMP_OP_UNDER_OVER_BOX, {BoxOf({Letters("body")}), BoxOf({Char('i')}), BoxOf({Char('n')}), sum});
       }, "\\sum\\limits_{i}^{n}{body}"},
      {"integral with limits", [&] { return Tmpl(EQTEMP_INT_SUB_SUPER_BOX, {BoxOf({Char('f')}), a(), b(), Sign(EQINTEGRAL_PLAIN, 1)}); }, "\\int_{a}^{b}{f}"},
      {"stretchy double integral", [&] { return Tmpl(EQTEMP_INT_BOX, {x(), Var(EQVARIABLE_INTEGRAL, 2)}); }, "\\xiint{x}"},
      {"operator with limits", [&] { return Tmpl(EQTEMP_OP_UNDER_OVER, {x(), a(), b()}); }, "\\mathop{x}\\limits_{a}^{b}"},
      {"long arrow", [&] { return Tmpl(EQTEMP_LONGARROW_UNDER_OVER, {a(), b(), Var(EQVARIABLE_RIGHTARROW)}); }, "\\longrightarrow\\limits_{a}^{b}"},
      {"under arrow", [&] { return Tmpl(EQTEMP_UNDERARROW, {x(), Var(EQVARIABLE_LEFTRIGHTARROW)}); }, "\\underleftrightarrow{x}"},
      {"centre arrow", [&] { return Tmpl(EQTEMP_CENTERARROW, {x(), Var(EQVARIABLE_LEFTARROW)}); }, "\\overleftarrow{x}"},
      {"arrow of no kind", [&] { return Tmpl(EQTEMP_OVERARROW, {x(), Var(EQVARIABLE_LPAREN)}); }, "{x}"},
      {"under and over marks", [&] { return BoxOf({Tmpl(EQTEMP_UNDER, {x(), Var(EQVARIABLE_LINE2)}), Tmpl(EQTEMP_OVER, {x(), Var(EQVARIABLE_OVERHAT)}), Tmpl(EQTEMP_OVER, {x(), Var(EQVARIABLE_UNDERBRACE)})}); },
       "\\underline{x}\\overhat{x}\\overline{x}"},
      {"accent templates", [&] { return BoxOf({Tmpl(EQTEMP_UPPER_ACCENT, {x(), eq_create_node(EQACCENT_UPPER, ACCENT_VEC)}), Tmpl(EQTEMP_RIGHT_ACCENT, {x(), eq_create_node(EQACCENT_RIGHT, ACCENT_DOT)})}); },
       "\\vec{x}{x}\\spdot"},
      {"buildrel", [&] { return Tmpl(EQTEMP_BUILDREL, {a(), b()}); }, "\\buildrel{b}\\over{a}"},
      {"wide hat", [&] { CEq* w = Node(EQTYPE_WIDE_SYMBOL); w->m_value = 704; return Tmpl(EQTEMP_WIDE, {x(), w}); }, "\\widehat{x}"},
      {"divisions", [&] { return BoxOf({Tmpl(EQTEMP_DIVISION_QUOTIENT, {a(), b(), Var(EQVARIABLE_DIVISION)}), Tmpl(EQTEMP_RDIVISION_QUOTIENT, {a(), b(), Var(EQVARIABLE_RDIVISION)})}); },
       "\\division{a}^{b}\\rdivision{a}_{b}"},
      {"left scripts", [&] { return Tmpl(EQTEMP_LSUBSCRIPT_LSUPERSCRIPT, {a(), b()}); }, "{}_{a}^{b}"},
      {"framed box", [&] { return Tmpl(EQTEMP_TEMP_BOX, {x(), Var(EQVARIABLE_BOX)}); }, "{x}"},
      {"negation", [&] { return Tmpl(EQTEMP_NEGATE, {x(), Var(EQVARIABLE_SLASH)}); }, "\\not{x}"},
      {"sized slots", [&] { return BoxOf({Tmpl(EQTEMP_TEMP_SLOT_FULL, {x()}), Tmpl(EQTEMP_TEMP_SLOT_SYMBOL, {x()})}); },
       "\\fullstyle{x}\\symbolstyle{x}"},
      {"matrix", [] { return Matrix({{"a", "c"}, {"b", "d"}}); }, "\\matrix{\n{a&b}\\cr\n{c&d}\\cr\n}"},
      {"matrix alignments", [] { return Matrix({{"a"}}, 2, 1); }, "\\matrix\\eqright\\eqtop{\n{a}\\cr\n}"},
  };
  Check(*this, cases, [this](CEq* t, UInt8 m) {
    // A single template is put into a root box first, because a root that is no box writes nothing
    // between the dollars. A case that already gives a box is written as it stands.
    const std::string text = t->m_type == EQTYPE_BOX ? Write(t, m) : Row({t}, m);
    // The dollar pairs at both ends are cut off, two bytes each: "$$\csqrt{x}$$" has 13 bytes, and
    // the 9 from index 2 on are left. The expected texts can so hold the template alone.
    return text.substr(2, text.size() - 4);
  });
}

TEST_F(TexWriterTest, TemplateTextsMendedWhereTheyWouldNotReadBack) {
  const auto x = [] { return BoxOf({Char('x')}); };
  // A fence needs both \left and \right to be read again, so a side that cannot be written gets a
  // full stop while the other one is kept. In the ragged matrix the first column has no second
  // cell; the row is still written as {&d}, because without its "&" the d would move into the
  // first column.
  const std::vector<Case> cases = {
      // A side without a delimiter is "."; with none on either side the
      // body stands alone.
      {"no left delimiter", [&] { return Tmpl(EQTEMP_LEFT_RIGHT, {x(), Var(EQVARIABLE_OVERBRACE), Var(EQVARIABLE_RPAREN)}); }, "\\left.{x}\\right)"},
      {"no delimiter at all", [&] { return Tmpl(EQTEMP_LEFT_RIGHT, {x(), Var(EQVARIABLE_OVERBRACE), Var(EQVARIABLE_OVERBRACE)}); }, "{x}"},
      {"left fence of no kind", [&] { return Tmpl(EQTEMP_LEFT, {x(), Var(EQVARIABLE_OVERBRACE)}); }, "{x}"},
      // The corner kinds have their text on every side.
      {"corners", [&] { return Tmpl(EQTEMP_LEFT_RIGHT, {x(), Var(EQVARIABLE_LLCORNER), Var(EQVARIABLE_LRCORNER)}); }, "\\left\\lfloor{x}\\right\\rfloor"},
      {"slashes", [&] { return Tmpl(EQTEMP_LEFT_RIGHT, {x(), Var(EQVARIABLE_SLASH), Var(EQVARIABLE_BACKSLASH)}); }, "\\left/{x}\\right\\backslash"},
      {"vertical arrows", [&] { return Tmpl(EQTEMP_LEFT_RIGHT, {x(), Var(EQVARIABLE_UPARROW), Var(EQVARIABLE_UPDOWNARROW)}); }, "\\left\\uparrow{x}\\right\\updownarrow"},
      {"corner right fence", [&] { return Tmpl(EQTEMP_RIGHT, {x(), Var(EQVARIABLE_ULRCORNER)}); }, "\\left.{x}\\right]"},
      // Fence alignment modes 1 and 2 keep their words in the full dialect.
      {"mode 1", [&] { return Tmpl(EQTEMP_LEFT_RIGHT, {x(), Var(EQVARIABLE_LPAREN), Var(EQVARIABLE_RPAREN)}, 1); }, "\\bleft({x}\\bright)"},
      {"mode 2", [&] { return Tmpl(EQTEMP_LEFT, {x(), Var(EQVARIABLE_LBRACKET)}, 2); }, "\\cleft[{x}\\cright."},
      {"mode 1, plain form", [&] { return Tmpl(EQTEMP_LEFT_RIGHT, {x(), Var(EQVARIABLE_LPAREN), Var(EQVARIABLE_RPAREN)}, 1); }, "\\left({x}\\right)", 1},
      // Contour integrals with a ring or an arrow write the contour word.
      {"ringed contour", [&] { return BoxOf({Sign(EQINTEGRAL_CONTOUR_CLOCKWISE, 1), Sign(EQINTEGRAL_CONTOUR_COUNTERCLOCKWISE, 3)}); }, "\\oint\\oiiint"},
      {"arrowed contour", [&] { return Tmpl(EQTEMP_INT_SUB_BOX, {x(), BoxOf({Char('C')}), Var(EQVARIABLE_OINT_ARROWL, 2)}); }, "\\xoiint_{C}{x}"},
      // A ragged matrix has as many rows as its longest column.
      {"ragged matrix", [] { return Matrix({{"a"}, {"b", "d"}}); }, "\\matrix{\n{a&b}\\cr\n{&d}\\cr\n}"},
  };
  Check(*this, cases, [this](CEq* t, UInt8 m) {
    const std::string text = t->m_type == EQTYPE_BOX ? Write(t, m) : Row({t}, m);
    return text.substr(2, text.size() - 4);
  });
}

TEST_F(TexWriterTest, MatricesOfAnySizeWriteEveryCell) {
  // 40 columns of 35 cells each, every cell a single q, so the counts below follow from the size
  // alone.
  std::vector<std::vector<const char*>> columns(40, std::vector<const char*>(35, "q"));
  const std::string text = Row({Matrix(columns)});
  EXPECT_EQ(std::count(text.begin(), text.end(), 'q'), 40 * 35);
  // A row of 40 cells has 39 separators, and there are 35 rows.
  EXPECT_EQ(std::count(text.begin(), text.end(), '&'), 39 * 35);
  // One line break follows the opening brace and one follows the \cr of each row, which makes 1 +
  // 35.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 36);
}

TEST_F(TexWriterTest, MultiboxAlignmentsComeFromItsOwnFields) {
  const auto rows = [] { return BoxOf({Char('a')}); };
  // Left and baseline alignment write no word. The others each give one, the vertical word before
  // the horizontal, as in \eqtop\eqright.
  EXPECT_EQ(Write(Multibox(EQALIGN_H_CENTER, EQALIGN_V_BASELINE, {rows()})), Crs("$$\n\\eqcenter{{a}\\cr\n\n}$$"));
  EXPECT_EQ(Write(Multibox(EQALIGN_H_RIGHT, EQALIGN_V_TOP, {rows()})), Crs("$$\n\\eqtop\\eqright{{a}\\cr\n\n}$$"));
  // Alignment at the equals sign has no word, so only \eqbottom is left. Such a multibox does not
  // come back from its text with the same alignment, which is why the round trip lists it as a
  // loss.
  EXPECT_EQ(Write(Multibox(EQALIGN_H_EQUAL, EQALIGN_V_BOTTOM, {rows()})), Crs("$$\n\\eqbottom{\n{a}\\cr\n\n}$$"));
  // With attributes: the header, its group and a line break come first.
  EXPECT_EQ(Write(Flags(Multibox(EQALIGN_H_LEFT, EQALIGN_V_BASELINE, {rows()}), 0x40, EQSIZE_FULL, 2)),
            Crs("$$\n{\\it \n{a}\\cr\n\n}$$"));
}

TEST_F(TexWriterTest, OneByteCharactersThatWouldReadBackAsOthersAreWrittenByCode) {
  // The code is written in decimal, so 0x8E becomes \char142, and a blank ends the number: without
  // it \char9 and a following 1 would be read as 91. The quote gets a backslash because a bare one
  // after x is the text of a prime accent.
  const std::vector<Case> cases = {
      {"high byte", [] { return BoxOf({Char(0x8E), Char('x')}); }, "$$\\char142 x$$"},
      {"quote", [] { return BoxOf({Char('x'), Char('\''), Char('y')}); }, "$$x\\'y$$"},
      {"percent, blank, tab", [] { return BoxOf({Char('%'), Char(' '), Char('\t'), Char('1')}); }, "$$\\char37 \\char32 \\char9 1$$"},
      {"high byte with accent", [] { return BoxOf({Accented(Char(0x8E), {{EQACCENT_UPPER, ACCENT_HAT}})}); }, "$$\\hat\\char142 $$"},
      {"two-byte pair", [] {
         // The value holds both bytes, the lead byte in the upper half, so 0x8890 is written as
         // the bytes 88 and 90.
         CEq* c = Node(EQTYPE_CHAR, EQCHAR_TWOBYTE);
         c->m_value = 0x8890;
         return BoxOf({Char('x'), c});
       }, "$$x\x88\x90$$"},
      {"two-byte without lead byte", [] {
         // The upper half of 0x0041 is zero. It is written as \char0 and the lower byte follows as
         // the letter A, so the code is not taken for the single character A.
         CEq* c = Node(EQTYPE_CHAR, EQCHAR_TWOBYTE);
         c->m_value = 0x0041;
         return BoxOf({c});
       }, "$$\\char0 A$$"},
      // A letter after a right accent's command word is kept apart from it.
      {"after a right accent", [] { return BoxOf({Accented(Char('x'), {{EQACCENT_RIGHT, ACCENT_TILDE}}), Char('y'), Char('2')}); },
       "$$x\\sptilde y2$$"},
  };
  Check(*this, cases, [this](CEq* root, UInt8 m) { return Write(root, m); });
}

TEST_F(TexWriterTest, AttributeRunsAndTheirGroups) {
  // A group opens where attributes begin that the surroundings do not have, and neighbours with
  // the same attributes share it: two bold letters and a plain one give {\bf ab}c. Attributes that
  // the box already has are not written again for its children.
  const std::vector<Case> cases = {
      {"children with the box's own attributes", [] {
         // The box and both letters are bold, but the switch is written once, for the box.
         return Flags(BoxOf({Flags(Char('x'), 0x40, EQSIZE_FULL, 1), Flags(Char('y'), 0x40, EQSIZE_FULL, 1)}), 0x40, EQSIZE_FULL, 1);
       }, "$${\\bf xy}$$"},
      {"no attributes anywhere", [] { return BoxOf({Letters("xy")}); }, "$$xy$$"},
      {"two bold then plain", [] { return BoxOf({Flags(Char('a'), 0x40, EQSIZE_FULL, 1), Flags(Char('b'), 0x40, EQSIZE_FULL, 1), Char('c')}); },
       "$${\\bf ab}c$$"},
      {"size and face together", [] {
         // 0x42 is the size bit and the face bit together. The size word takes the braces as its
         // argument, and the face switch stands inside the same pair.
         return BoxOf({Flags(Char('a'), 0x42, EQSIZE_SUBSCRIPT, 1), Flags(Char('b'), 0x42, EQSIZE_SUBSCRIPT, 1)});
       }, "$$\\scriptstyle{\\bf ab}$$"},
      {"style alone", [] { return BoxOf({Flags(Char('a'), 0x4), Flags(Char('b'), 0x4)}); }, "$$ab$$"},
      {"nested groups", [] {
         // Both letters have face 2, but the second also has the bit 0x8. This difference ends the
         // first group, so the face is written again inside \mathord.
         return BoxOf({Flags(Char('a'), 0x40, EQSIZE_FULL, 2), Flags(Char('b'), 0x48, EQSIZE_FULL, 2), Char('c')});
       }, "$${\\it a}\\mathord{\\it b}c$$"},
      {"font sizes", [] {
         // The second letter has the size bit too, but its 0.5 points start no group of their own;
         // it stays in the 12 point run.
         return BoxOf({Flags(Char('a'), 0x20, EQSIZE_FULL, 0, 12.f), Flags(Char('b'), 0x20, EQSIZE_FULL, 0, 0.5f)});
       }, "$${\\size12.0pt ab}$$"},
      {"font size, plain form", [] { return BoxOf({Flags(Char('a'), 0x20, EQSIZE_FULL, 0, 12.f)}); }, "$${a}$$", 1},
      {"two faces side by side", [] { return BoxOf({Flags(Char('a'), 0x40, EQSIZE_FULL, 1), Flags(Char('b'), 0x40, EQSIZE_FULL, 2)}); },
       "$${\\bf a}{\\it b}$$"},
      // The variable style is the italic of the math style's font.
      {"a styled letter in a bold box", [] {
         // Flags sets the bit 0x4 and the style itself is set separately. The letter gets an inner
         // group inside the bold one, which ends before the y, so the y is bold again without a
         // new switch.
         CEq* x = Flags(Char('x'), 0x4);
         x->m_style = EQSTYLE_VARIABLE;
         return Flags(BoxOf({x, Flags(Char('y'), 0x40, EQSIZE_FULL, 1)}), 0x40, EQSIZE_FULL, 1);
       }, "$${\\bf {\\it x}y}$$"},
      {"bold italic face: both switches", [] { return BoxOf({Flags(Char('a'), 0x40, EQSIZE_FULL, 3)}); },
       "$${\\bf \\it a}$$"},
      {"underline face", [] { return BoxOf({Flags(Char('a'), 0x40, EQSIZE_FULL, 4)}); }, "$${a}$$"},
      // A font name is a \font command defined right before its use; the
      // plain form, whose TeX would load it as a font file, and a name the
      // quoted value cannot hold leave it out.
      {"font names", [] { return BoxOf({Named(Char('a'), "Courier"), Named(Char('b'), "Times"), Char('c')}); },
       "$${\\font\\itemfont=\"Courier\"\\itemfont a}{\\font\\itemfont=\"Times\"\\itemfont b}c$$"},
      {"font name, plain form", [] { return BoxOf({Named(Char('a'), "Courier")}); }, "$${a}$$", 1},
      {"font name holding a quote", [] { return BoxOf({Named(Char('a'), "Odd\"Font")}); }, "$${a}$$"},
      {"math class", [] {
         // The bit 0x8 makes the writer look at m_part, and the part picks the word, here \mathrel
         // for a relation.
         CEq* r = Flags(Char('<'), 0x8);
         r->m_part = EQPART_RELATION;
         return BoxOf({r});
       }, "$$\\mathrel{<}$$"},
      // A node whose only new bit is 0x1000 gets its own group.
      {"further attribute", [] { return BoxOf({Char('a'), Flags(Char('b'), 0x1000), Char('c')}); }, "$$a{b}c$$"},
      // A child without its box's bits is written all the same.
      {"child without the box's face", [] { return Flags(BoxOf({Flags(Char('x'), 0x40, EQSIZE_FULL, 1), Char('y')}), 0x40, EQSIZE_FULL, 1); },
       "$${\\bf xy}$$"},
      {"slot with a size of its own", [] {
         // The size is written for the slot, between the "^" and its braces. The character inside
         // has the same size but not the bit 0x2, and no second size word appears.
         return BoxOf({Tmpl(EQTEMP_SUPERSCRIPT, {Flags(BoxOf({Flags(Char('2'), 0, EQSIZE_SUBSUBSCRIPT)}), 0x2, EQSIZE_SUBSUBSCRIPT)})});
       }, "$$^\\scriptscriptstyle{2}$$"},
  };
  Check(*this, cases, [this](CEq* root, UInt8 m) { return Write(root, m); });
}

TEST_F(TexWriterTest, FunctionLettersBecomeFunctionNamesOrFaceGroups) {
  // A function name is in the tree as single letters of the function style, with nothing to mark
  // where a name begins or ends. The writer has to find the names in the run.
  const auto f = [](const char* letters) { return Letters(letters, EQSTYLE_FUNCTION); };
  // The longest name wins, so sinh is not written as \sin and an h. A blank keeps a following
  // letter out of the name, while a digit, as in \sinh2, needs none. Words that are commands or
  // symbols themselves cannot be written as operators by name: \over would start a fraction, so
  // the letters go into a \rm group.
  const std::vector<Case> cases = {
      {"function then variable", [&] { return BoxOf({f("sin"), Char('x')}); }, "$$\\sin x$$"},
      {"function at the end of a slot", [&] { return BoxOf({Tmpl(EQTEMP_SUPERSCRIPT, {BoxOf({f("sin")})})}); }, "$$^{\\sin }$$"},
      {"function at the end of the root", [&] { return BoxOf({f("sin")}); }, "$$\\sin$$"},
      {"command word", [&] { return BoxOf({f("over")}); }, "$$\\rm{over}$$"},
      {"symbol word", [&] { return BoxOf({f("alpha")}); }, "$$\\rm{alpha}$$"},
      {"longest function", [&] { return BoxOf({f("sinh"), Char('2')}); }, "$$\\sinh2$$"},
      // Any other word is an operator, as TeX defines "\log"; a single
      // letter, which TeX would centre as an operator, a face group.
      {"function then other letters", [&] { return BoxOf({f("sinqq")}); }, "$$\\sin\\mathop{\\rm qq}\\nolimits$$"},
      {"other word", [&] { return BoxOf({f("qq"), Char('y')}); }, "$$\\mathop{\\rm qq}\\nolimits y$$"},
      {"other word before a script", [&] { return BoxOf({f("rank"), Tmpl(EQTEMP_SUPERSCRIPT, {BoxOf({Char('2')})})}); },
       "$$\\mathop{\\rm rank}\\nolimits^{2}$$"},
      {"beginning of a symbol name", [&] { return BoxOf({f("al")}); }, "$$\\mathop{\\rm al}\\nolimits$$"},
      {"single letter", [&] { return BoxOf({f("q"), Char('y')}); }, "$$\\rm{q}y$$"},
      {"function then a symbol's beginning", [&] { return BoxOf({f("sinx")}); }, "$$\\sin\\rm{x}$$"},
      {"accented letter", [&] { return BoxOf({Accented(Char('q', EQSTYLE_FUNCTION), {{EQACCENT_UPPER, ACCENT_HAT}})}); },
       "$$\\rm{\\hat q}$$"},
  };
  Check(*this, cases, [this](CEq* root, UInt8 m) { return Write(root, m); });
}

TEST_F(TexWriterTest, FunctionFaceGroupFollowsTheDefaultFunctionStyle) {
  // The table is static, so the change reaches the document that Row creates afterwards. In the
  // face, 1 stands for bold and 2 for italic; 3 writes both, with \it outside. A node's own face 3
  // is written the other way round, as \bf \it inside one group.
  CEqn::m_DefaultEqDefineStyleTbl[EQSTYLE_FUNCTION].face = 3;
  EXPECT_EQ(Row({Letters("over", EQSTYLE_FUNCTION)}), "$$\\it{\\bf{over}}$$");
  CEqn::m_DefaultEqDefineStyleTbl[EQSTYLE_FUNCTION].face = 2;
  EXPECT_EQ(Row({Letters("over", EQSTYLE_FUNCTION)}), "$$\\it{over}$$");
  // 0x81 is the bold bit with a further high bit. Only \bf is written, so the writer has to test
  // single bits and not compare the whole value.
  CEqn::m_DefaultEqDefineStyleTbl[EQSTYLE_FUNCTION].face = 0x81;
  EXPECT_EQ(Row({Letters("over", EQSTYLE_FUNCTION)}), "$$\\bf{over}$$");
}

TEST_F(TexWriterTest, RunningOutOfMemoryEndsTheExportWithNoText) {
  CEqn doc;
  CEq* root = BoxOf({Letters("abc")});
  // The count is taken after the document and the tree have been built, so what is compared later
  // is only what the export itself leaves behind.
  const long live = MemLiveBlockCount();
  for (long nth : {1, 2}) {
    // The first and then the second allocation from here on is made to fail, so the export breaks
    // off once at its very start and once when it already holds a block.
    MemTestFailAllocation(nth);
    EXPECT_THROW(ExportTex(&doc, root, 0), MemoryFullError) << nth;
    // The failure is switched off before anything else runs, so that the next round and the
    // clean-up are not hit by it.
    MemTestFailAllocation(0);
    // An export that throws has to have released its own blocks. The tree is not touched by it and
    // is disposed of once, after the loop.
    EXPECT_EQ(MemLiveBlockCount(), live) << nth;
  }
  eq_dispose_all(root);
}

TEST_F(TexWriterTest, NodeCountCountsTheWholeSiblingList) {
  CEq* box = BoxOf({Letters("abc")});
  // The count starts at the middle one of three letters and still gives 3, so it takes in the
  // siblings before the node as well as those after it.
  EXPECT_EQ(eq_get_node_count(box->m_child->m_next), 3);
  // The box has no siblings and counts as 1: its three children are not included. A null node
  // counts as 0.
  EXPECT_EQ(eq_get_node_count(box), 1);
  EXPECT_EQ(eq_get_node_count(nullptr), 0);
  eq_dispose_all(box);
}

}  // namespace
