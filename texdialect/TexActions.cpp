// The actions of the grammar's rules: the document, formulas, groups and the
// commands that restyle a group, rows and line breaks, items and arguments,
// font switches, characters, spaces, delimiters and accents. Each returns 1,
// or -1 when it cannot make a node (the parse then ends); an action that
// fails has linked nothing of its right-hand side, which the driver frees.
//
// The operator, script, fraction, root, fence and matrix rules are in
// TexStructureActions.cpp.
#include <cstring>

#include "model/CEqn.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "texdialect/TexBuilders.h"
#include "texdialect/TexNodeQueries.h"
#include "texdialect/TexReader.h"

namespace {

constexpr SInt32 kStyleOtherCommand = 0xFF01;
// Symbol rows of the characters a run turns into symbols.
constexpr UInt16 kTexSymbolEqual = 233, kTexSymbolMinus = 373, kTexSymbolPlus = 502;
constexpr UInt16 kSymbolWideHat = 704, kSymbolWideTriangle = 706;

bool is_ascii_letter(UInt8 c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_ascii_digit(UInt8 c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- Shared pieces ----

void TexParser::yy_set_font(CEq* node) {
  const YYENV* env = GetStackValue();
  if (node == nullptr || env == nullptr) return;
  for (CEq* n = tex_first(node); n != nullptr; n = n->m_next) {
    n->m_char_info.m_name = env->font.m_name;
    if (env->font.m_size > 0) n->m_char_info.m_size = env->font.m_size;
    n->m_char_info.m_face = env->font.m_face;
    if (!n->m_char_info.m_name.is_empty()) n->m_flags |= kTexMarkFontName;
    if (n->m_char_info.m_size != 0) n->m_flags |= kTexMarkFontSize;
    if (env->face_given && take_face_as_style(n)) continue;
    if (n->m_char_info.m_face != 0) n->m_flags |= kTexMarkFace;
  }
}

// A face switch on a character in the math style's font family gives it the
// style of that face (the writer writes such styles so); the character then
// has no face of its own.
bool TexParser::take_face_as_style(CEq* character) {
  if (texnode::has(character, kTexMarkFontName | kTexMarkStyle)) return false;
  const SInt32 style = texnode::style_of_face(document(), character, character->m_char_info.m_face);
  if (style < 0) return false;
  character->m_style = EQSTYLE(style);
  character->m_char_info.m_face = 0;
  character->m_flags |= kTexMarkStyle;
  return true;
}

short TexParser::close_env() {
  pop_env();
  return 1;
}

// One char node per character of text (a run) or for the character code:
// =, - and + become their symbols; letters take the variable style and
// digits the number style. The value is the last node.
short TexParser::make_chars(const char* text, bool run) {
  CEq* first = nullptr;
  CEq* last = nullptr;
  const size_t length = run ? std::strlen(text) : 1;
  if (!can_make(length)) return -1;
  for (size_t i = 0; i < length; ++i) {
    const UInt8 c = UInt8(text[i]);
    EQCHAR kind = EQCHAR_ONEBYTE;
    UInt16 code = c;
    if (c == '=' || c == '-' || c == '+') {
      kind = EQCHAR_SYMBOL;
      code = c == '=' ? kTexSymbolEqual : c == '-' ? kTexSymbolMinus : kTexSymbolPlus;
    }
    CEq* node = made(eq_create_node_char(kind, code));
    if (node == nullptr) {
      dispose_list(first);
      return -1;
    }
    if (kind == EQCHAR_ONEBYTE && is_ascii_letter(c)) node->m_style = EQSTYLE_VARIABLE;
    if (kind == EQCHAR_ONEBYTE && is_ascii_digit(c)) node->m_style = EQSTYLE_NUMBER;
    if (first == nullptr) first = node;
    last = tex_splice(last, node);
  }
  yy_set_font(first);
  *C1_yyval = TexValue::Node(last);
  return 1;
}

short TexParser::make_space(char kind, int count) {
  CEq* first = made(eq_create_node_space(kind, 0));
  CEq* second = count > 1 && first != nullptr ? made(eq_create_node_space(kind, 0)) : nullptr;
  if (first == nullptr || (count > 1 && second == nullptr)) {
    dispose_tree(first);
    return -1;
  }
  if (second != nullptr) eq_set_append(first, second);
  yy_set_font(first);
  *C1_yyval = TexValue::Node(first);
  return 1;
}

short TexParser::make_accent(int position, int kind) {
  CEq* accent = made(eq_create_node_accent(EQACCENT(position), ACCENT(kind)));
  if (accent == nullptr) return -1;
  yy_set_font(accent);
  *C1_yyval = TexValue::Node(accent);
  return 1;
}

short TexParser::make_stretchy(int kind) {
  CEq* node = made(eq_create_node_variable(EQVARIABLE(kind), 0));
  if (node == nullptr) return -1;
  yy_set_font(node);
  *C1_yyval = TexValue::Node(node);
  return 1;
}

// The value of rows: a row's list, or, for several rows, the last row box
// of the multibox (so that the next row joins it without a walk); the
// multibox then.
CEq* tex_rows(CEq* value) {
  if (value != nullptr && value->m_parent != nullptr && value->m_parent->m_type == EQTYPE_MULTIBOX)
    return value->m_parent;
  return value;
}

// ---- Document, formulas and groups (rules 0 to 31) ----

short TexParser::parser_action_0() { return 1; }

short TexParser::parser_action_1() {
  CEq* box = made(eq_create_node_box(EQBOX_FULL));
  if (box == nullptr) return -1;
  dispose_tree(hEqTex);
  hEqTex = box;
  *C1_yyval = TexValue();
  return close_env();
}

short TexParser::parser_action_2() {
  // A braced group of lines alone in the formula stands in the root box, as
  // the writer writes such a root; the lines of the formula itself make the
  // root a multibox.
  CEq* rows = tex_rows(rhs(2, 3).as_node());
  const bool lone = rows != nullptr && rows == m_lone_group && rows->m_next == nullptr && rows->m_prev == nullptr;
  CEq* box = lone ? made(eq_create_node_box(EQBOX_FULL)) : yy_make_box(*this, rows);
  if (box == nullptr) return -1;
  if (lone) {
    eq_set_leaf(box, rows);
  }
  yy_fix_math_style(*this, box);
  dispose_tree(hEqTex);
  hEqTex = box;
  *C1_yyval = TexValue();
  return close_env();
}

short TexParser::parser_action_3() {
  C1_pcyerrfl = 0;
  *C1_yyval = TexValue();
  return close_env();
}

short TexParser::parser_action_4() {
  yy_stack_env.clear();
  push_env(std::make_unique<YYENV>());
  return 1;
}

short TexParser::parser_action_5() { return 1; }

short TexParser::parser_action_6() {
  CEq* box = made(eq_create_node_box(EQBOX_FULL));
  if (box == nullptr) return -1;
  *C1_yyval = TexValue::Node(box);
  return close_env();
}

short TexParser::parser_action_7() {
  CEq* rows = rhs(2, 3).as_node();
  const bool lone = rows != nullptr && rows->m_type == EQTYPE_MULTIBOX && rows->m_next == nullptr && rows->m_prev == nullptr;
  m_lone_group = lone ? rows : nullptr;
  *C1_yyval = TexValue::Node(tex_rows(rows));
  yy_fix_math_style(*this, C1_yyval->as_node());
  return close_env();
}

short TexParser::parser_action_8() {
  C1_pcyerrfl = 0;
  return parser_action_6();
}

short TexParser::parser_action_9() { return parser_action_6(); }

short TexParser::parser_action_10() {
  CEq* box = yy_make_box(*this, tex_rows(rhs(2, 3).as_node()));
  if (box == nullptr) return -1;
  yy_fix_math_style(*this, box);
  *C1_yyval = TexValue::Node(box);
  return close_env();
}

short TexParser::parser_action_11() {
  *C1_yyval = rhs(2, 2);
  yy_set_math_type(C1_yyval->as_node());
  return 1;
}

short TexParser::parser_action_12() {
  *C1_yyval = rhs(2, 2);
  yy_set_math_style(C1_yyval->as_node(), EQSTYLE_TEXT);
  return 1;
}

namespace {
// \fullstyle ... \scriptsymbolstyle give these size classes (rules 13-17).
constexpr EQSIZE kGroupSizes[] = {EQSIZE_FULL, EQSIZE_SUBSCRIPT, EQSIZE_SUBSUBSCRIPT, EQSIZE_SYMBOL, EQSIZE_SUBSYMBOL};
}  // namespace

#define TEX_SIZE_ACTION(r)                                          \
  short TexParser::parser_action_##r() {                            \
    *C1_yyval = rhs(2, 2);                                          \
    yy_set_box_style(*this, C1_yyval->as_node(), kGroupSizes[r - 13]); \
    return 1;                                                       \
  }
TEX_SIZE_ACTION(13)
TEX_SIZE_ACTION(14)
TEX_SIZE_ACTION(15)
TEX_SIZE_ACTION(16)
TEX_SIZE_ACTION(17)
#undef TEX_SIZE_ACTION

short TexParser::parser_action_18() {
  *C1_yyval = rhs(2, 2);
  yy_noalign(C1_yyval->as_node());
  return 1;
}

short TexParser::parser_action_19() {
  *C1_yyval = rhs(2, 2);
  return 1;
}

namespace {
// \eqleft ... \eqbottom (rules 20-26): the alignment each sets, -1 = kept.
struct GroupAlign {
  SInt32 h, v;
};
constexpr GroupAlign kGroupAligns[] = {{0, -1}, {2, -1}, {1, -1}, {1, -1}, {-1, 1}, {-1, 0}, {-1, 2}};
}  // namespace

#define TEX_ALIGN_ACTION(r)                                               \
  short TexParser::parser_action_##r() {                                  \
    *C1_yyval = rhs(2, 2);                                                \
    CEq* group = C1_yyval->as_node();                                     \
    if (group != nullptr && group->m_type == EQTYPE_MULTIBOX) {           \
      const GroupAlign a = kGroupAligns[r - 20];                          \
      group->SetAlign(a.h >= 0 ? a.h : group->GetAlignH(), a.v >= 0 ? a.v : group->GetAlignV()); \
      group->m_flags |= kTexMarkAlignGiven;                               \
    }                                                                     \
    return 1;                                                             \
  }
TEX_ALIGN_ACTION(20)
TEX_ALIGN_ACTION(21)
TEX_ALIGN_ACTION(22)
TEX_ALIGN_ACTION(23)
TEX_ALIGN_ACTION(24)
TEX_ALIGN_ACTION(25)
TEX_ALIGN_ACTION(26)
#undef TEX_ALIGN_ACTION

short TexParser::parser_action_27() { return parser_action_8(); }

short TexParser::parser_action_28() {
  push_env(std::make_unique<YYENV>());
  return 1;
}

short TexParser::parser_action_29() { return 1; }

short TexParser::parser_action_30() {
  const YYENV* top = GetStackValue();
  if (top == nullptr || yy_env == nullptr) return -1;
  auto copy = std::make_unique<YYENV>();
  copy->font.m_name = (yy_style_flag & 1) ? HString() : top->font.m_name;
  copy->font.m_face = top->font.m_face;
  copy->face_given = top->face_given;
  copy->font.m_size = top->font.m_size;
  push_env(std::move(copy));
  return 1;
}

short TexParser::parser_action_31() { return 1; }

// ---- Rows and line breaks (rules 32 to 38) ----

short TexParser::parser_action_32() {
  *C1_yyval = TexValue::Node(yy_binding(rhs(1, 1).as_node()));
  return 1;
}

// A new empty row box.
namespace {
CEq* new_row(TexParser& p) { return p.made(eq_create_node_box(EQBOX_FULL)); }
}  // namespace

namespace {
// Undoes a box yy_make_box made around content (content stays, detached).
void drop_wrapper(CEq* box, CEq* content) {
  if (box != nullptr && box != content) eq_delete(box);
}
}  // namespace

short TexParser::parser_action_33() {
  CEq* breaks = rhs(1, 2).as_node();
  CEq* row = yy_binding(rhs(2, 2).as_node());
  rhs(2, 2) = TexValue::Node(row);
  if (breaks == nullptr) return -1;
  CEq* box = yy_make_box(*this, row);
  if (box == nullptr) return -1;
  if (breaks->m_child != nullptr) eq_delete_all(breaks->m_child);
  CEq* last = breaks->m_child != nullptr ? tex_splice(breaks->m_child, box) : eq_set_leaf(breaks, box)->m_child;
  *C1_yyval = TexValue::Node(last);
  return 1;
}

short TexParser::parser_action_34() {
  CEq* rows = rhs(1, 3).as_node();
  CEq* breaks = rhs(2, 3).as_node();
  CEq* row = yy_binding(rhs(3, 3).as_node());
  rhs(3, 3) = TexValue::Node(row);
  if (breaks == nullptr) return -1;
  CEq* existing = tex_rows(rows);
  const bool extend = existing != nullptr && existing->m_type == EQTYPE_MULTIBOX;
  CEq* multibox = extend ? existing : made(eq_create_node_align_box(EQALIGN_H(0), EQALIGN_V(0)));
  if (multibox == nullptr) return -1;
  CEq* first = extend ? nullptr : yy_make_box(*this, rows);
  CEq* box = yy_make_box(*this, row);
  if ((!extend && first == nullptr) || box == nullptr) {
    drop_wrapper(first, rows);
    drop_wrapper(box, row);
    if (!extend) dispose_tree(multibox);
    return -1;
  }
  // The last row so far: the value itself when it is one of the multibox's
  // rows, else found once.
  CEq* last = extend ? (rows != existing ? rows : tex_last(multibox->m_child)) : eq_set_leaf(multibox, first)->m_child;
  // Two of the breaks' empty rows stand for the breaks around the new row.
  for (int i = 0; i < 2 && breaks->m_child != nullptr; ++i) eq_delete_all(breaks->m_child);
  CEq* empties = eq_delete(breaks);
  if (last == nullptr) {
    eq_set_leaf(multibox, empties != nullptr ? empties : box);
    last = tex_last(multibox->m_child);
    if (empties != nullptr) last = tex_splice(last, box);
  } else {
    last = tex_splice(tex_splice(last, empties), box);
  }
  *C1_yyval = TexValue::Node(last);
  return 1;
}

short TexParser::parser_action_35() {
  CEq* multibox = made(eq_create_node_align_box(EQALIGN_H(0), EQALIGN_V(0)));
  CEq* first = new_row(*this);
  CEq* second = new_row(*this);
  if (multibox == nullptr || first == nullptr || second == nullptr) {
    dispose_tree(multibox);
    dispose_tree(first);
    dispose_tree(second);
    return -1;
  }
  eq_set_leaf(multibox, first);
  eq_set_append(first, second);
  *C1_yyval = TexValue::Node(multibox);
  return 1;
}

short TexParser::parser_action_36() {
  CEq* multibox = rhs(1, 2).as_node();
  CEq* row = new_row(*this);
  if (multibox == nullptr || row == nullptr) {
    dispose_tree(row);
    return -1;
  }
  // The rows are all empty: the new one goes first, without a walk.
  if (CEq* first = multibox->m_child) {
    row->m_next = first;
    first->m_prev = row;
  }
  row->m_parent = multibox;
  multibox->m_child = row;
  return 1;
}

short TexParser::parser_action_37() { return infix_chain_fits(rhs(1, 1).as_node(), nullptr) ? 1 : -1; }

short TexParser::parser_action_38() {
  CEq* row = rhs(1, 2).as_node();
  CEq* item = rhs(2, 2).as_node();
  if (row == nullptr && item == nullptr) {
    CEq* box = made(eq_create_node_box(EQBOX_FULL));
    if (box == nullptr) return -1;
    *C1_yyval = TexValue::Node(box);
    return 1;
  }
  if (!infix_chain_fits(item, row)) return -1;
  // A multibox inside a row stands in an equation template.
  const bool wrapRow = row != nullptr && row->m_type == EQTYPE_MULTIBOX && item != nullptr;
  const bool wrapItem = item != nullptr && item->m_type == EQTYPE_MULTIBOX && row != nullptr;
  CEq* rowEqn = wrapRow ? made(eq_create_node_template(EQTEMP_EQUATION)) : nullptr;
  CEq* itemEqn = wrapItem ? made(eq_create_node_template(EQTEMP_EQUATION)) : nullptr;
  if ((wrapRow && rowEqn == nullptr) || (wrapItem && itemEqn == nullptr)) {
    dispose_tree(rowEqn);
    dispose_tree(itemEqn);
    return -1;
  }
  if (rowEqn != nullptr) {
    CEq* before = row->m_prev;
    if (before != nullptr) {
      before->m_next = nullptr;
      row->m_prev = nullptr;
    }
    eq_set_leaf(rowEqn, row);
    yy_set_font(rowEqn);
    if (before != nullptr) tex_splice(before, rowEqn);
    row = rowEqn;
  }
  if (itemEqn != nullptr) {
    eq_set_leaf(itemEqn, item);
    yy_set_font(itemEqn);
    item = itemEqn;
  }
  if (item == nullptr) {
    *C1_yyval = TexValue::Node(row);
  } else {
    *C1_yyval = TexValue::Node(row != nullptr ? tex_splice(row, item) : tex_last(item));
  }
  return 1;
}

// Each infix operator takes all of its row before it, back to an alignment
// mark, as its left operand, so a chain of n nests n deep. The chain is
// counted as it grows, from the nearest operator before (each node is
// passed over once), and refused at the depth the whole tree would be
// refused at, before the rest of it is read and its nodes made.
bool TexParser::infix_chain_fits(const CEq* item, const CEq* before) {
  if (item == nullptr || !(item->m_flags & kTexMarkTakesBefore)) return true;
  long chain = 1;
  for (const CEq* n = before; n != nullptr && n->m_type != EQTYPE_ALIGN; n = n->m_prev) {
    if (n->m_flags & kTexMarkTakesBefore) {
      const auto known = m_infix_chain.find(n);
      chain += known != m_infix_chain.end() ? known->second : 1;
      break;
    }
  }
  m_infix_chain[item] = chain;
  if (chain <= kTexMaxTreeDepth) return true;
  limit("TeX nesting limit", token_offset());
  return false;
}

// ---- Items and arguments (rules 39 to 58): the value passes on ----

#define TEX_PASS_ACTION(r) \
  short TexParser::parser_action_##r() { return 1; }
TEX_PASS_ACTION(39)
TEX_PASS_ACTION(40)
TEX_PASS_ACTION(41)
TEX_PASS_ACTION(42)
TEX_PASS_ACTION(43)
TEX_PASS_ACTION(44)
TEX_PASS_ACTION(45)
TEX_PASS_ACTION(46)
TEX_PASS_ACTION(48)
TEX_PASS_ACTION(49)
TEX_PASS_ACTION(50)
TEX_PASS_ACTION(51)
TEX_PASS_ACTION(52)
TEX_PASS_ACTION(53)
TEX_PASS_ACTION(54)
TEX_PASS_ACTION(55)
TEX_PASS_ACTION(56)
TEX_PASS_ACTION(57)
TEX_PASS_ACTION(58)
TEX_PASS_ACTION(180)
TEX_PASS_ACTION(181)
#undef TEX_PASS_ACTION

// A long arrow alone in a row is the arrow symbol of the same name.
short TexParser::parser_action_47() {
  CEq* arrow = rhs(1, 1).as_node();
  if (arrow == nullptr) return -1;
  UInt16 row = 0;
  switch (arrow->m_subtype) {
    case EQVARIABLE_LEFTARROW: row = 347; break;
    case EQVARIABLE_RIGHTARROW: row = 351; break;
    default: row = 348; break;
  }
  CEq* symbol = made(eq_create_node_char(EQCHAR_SYMBOL, row));
  if (symbol == nullptr) return -1;
  yy_set_font(symbol);
  dispose_tree(arrow);
  *C1_yyval = TexValue::Node(symbol);
  return 1;
}

// ---- Font switches (rules 59 to 65): no node ----

short TexParser::parser_action_59() {
  YYENV* env = GetStackValue();
  if (env == nullptr) return -1;
  TexValue& name = rhs(1, 1);
  env->font.m_name = HString(name.kind == TexValue::Kind::Text ? name.text : "");
  discard(name);
  *C1_yyval = TexValue();
  return 1;
}

short TexParser::parser_action_60() {
  YYENV* env = GetStackValue();
  if (env == nullptr) return -1;
  const TexValue& size = rhs(1, 1);
  const float points = size.kind == TexValue::Kind::Real ? size.real : 0;
  env->font.m_size = points < 2 ? 12 : points;
  *C1_yyval = TexValue();
  return 1;
}

namespace {
short set_face(TexParser& p, SInt16 bits, bool clear) {
  YYENV* env = p.GetStackValue();
  if (env == nullptr) return -1;
  env->font.m_face = clear ? 0 : SInt16(env->font.m_face | bits);
  env->face_given = true;
  *p.C1_yyval = TexValue();
  return 1;
}
}  // namespace

short TexParser::parser_action_61() { return set_face(*this, 0, true); }
short TexParser::parser_action_62() { return set_face(*this, 1, false); }
short TexParser::parser_action_63() { return set_face(*this, 2, false); }
short TexParser::parser_action_64() { return set_face(*this, 2, false); }
short TexParser::parser_action_65() { return set_face(*this, 2, false); }

// ---- Characters (rules 66 to 73) ----

short TexParser::parser_action_66() {
  const char c = char(rhs(1, 1).as_number() & 0xFF);
  return make_chars(&c, false);
}

short TexParser::parser_action_67() {
  TexValue& run = rhs(1, 1);
  const short result = make_chars(run.kind == TexValue::Kind::Text ? run.text : "", true);
  if (result > 0) discard(run);
  return result;
}

short TexParser::parser_action_68() {
  CEq* node = made(eq_create_node_char(EQCHAR_TWOBYTE, UInt16(rhs(1, 1).as_number())));
  if (node == nullptr) return -1;
  node->m_style = EQSTYLE_TEXT;
  yy_set_font(node);
  *C1_yyval = TexValue::Node(node);
  return 1;
}

short TexParser::parser_action_69() {
  TexValue& run = rhs(1, 1);
  const char* bytes = run.kind == TexValue::Kind::Text ? run.text : "";
  const size_t length = std::strlen(bytes);
  if (!can_make(length / 2)) return -1;
  CEq* first = nullptr;
  CEq* last = nullptr;
  for (size_t i = 0; i + 1 < length; i += 2) {
    CEq* node = made(eq_create_node_char(EQCHAR_TWOBYTE, UInt16((UInt8(bytes[i]) << 8) | UInt8(bytes[i + 1]))));
    if (node == nullptr) {
      dispose_list(first);
      return -1;
    }
    node->m_style = EQSTYLE_TEXT;
    if (first == nullptr) first = node;
    last = tex_splice(last, node);
  }
  yy_set_font(first);
  discard(run);
  *C1_yyval = TexValue::Node(last);
  return 1;
}

namespace {
// The letters of name as char nodes of one style; null when memory runs out
// (nothing left behind) or name is empty.
CEq* word_nodes(TexParser& p, std::string_view name, SInt32 style, UInt32 flags) {
  if (!p.can_make(name.size())) return nullptr;
  CEq* first = nullptr;
  CEq* last = nullptr;
  for (const char c : name) {
    CEq* node = p.made(eq_create_node_char(EQCHAR_ONEBYTE, UInt8(c)));
    if (node == nullptr) {
      TexParser::dispose_list(first);
      return nullptr;
    }
    node->m_style = EQSTYLE(style);
    node->m_flags |= flags;
    if (first == nullptr) first = node;
    last = tex_splice(last, node);
  }
  return last;
}
}  // namespace

short TexParser::parser_action_70() {
  const SInt32 row = rhs(1, 1).as_number();
  if (row < 0 || UInt32(row) >= CEqn::m_EqFunctionMgr.GetCount()) return -1;
  const std::string_view name = (*CEqn::m_EqFunctionMgr.Element(UInt32(row)))->view();
  CEq* last = word_nodes(*this, name, (row << 8) + 1, 0);
  if (last == nullptr) return -1;
  yy_set_font(last);
  *C1_yyval = TexValue::Node(last);
  return 1;
}

short TexParser::parser_action_71() {
  TexValue& name = rhs(1, 1);
  const std::string_view word = name.kind == TexValue::Kind::Text ? name.text : "";
  CEq* last = nullptr;
  if (!word.empty()) {
    last = word_nodes(*this, word, kStyleOtherCommand, kTexMarkStyle);
    if (last == nullptr) return -1;
    yy_set_font(last);
  }
  discard(name);
  *C1_yyval = TexValue::Node(last);
  return 1;
}

short TexParser::parser_action_72() {
  CEq* node = made(eq_create_node_char(EQCHAR_SYMBOL, UInt16(rhs(1, 1).as_number())));
  if (node == nullptr) return -1;
  yy_set_font(node);
  *C1_yyval = TexValue::Node(node);
  return 1;
}

short TexParser::parser_action_73() {
  CEq* node = made(eq_make_mathstruct());
  if (node == nullptr) return -1;
  yy_set_font(node);
  *C1_yyval = TexValue::Node(node);
  return 1;
}

// ---- Spaces (rules 74 to 82) and long arrows (83 to 85) ----

short TexParser::parser_action_74() { return make_space(0, 1); }
short TexParser::parser_action_75() { return make_space(0, 1); }
short TexParser::parser_action_76() { return make_space(1, 1); }
short TexParser::parser_action_77() { return make_space(7, 1); }
short TexParser::parser_action_78() { return make_space(8, 1); }
// The thick space is the code the writer writes as "\\;".
short TexParser::parser_action_79() { return make_space(4, 1); }
short TexParser::parser_action_80() { return make_space(5, 1); }
short TexParser::parser_action_81() { return make_space(6, 1); }
short TexParser::parser_action_82() { return make_space(6, 2); }

namespace {
short long_arrow(TexParser& p, EQVARIABLE kind) {
  CEq* node = p.made(eq_create_node_variable(kind, 0));
  if (node == nullptr) return -1;
  *p.C1_yyval = TexValue::Node(node);
  return 1;
}
}  // namespace

short TexParser::parser_action_83() { return long_arrow(*this, EQVARIABLE_LEFTARROW); }
short TexParser::parser_action_84() { return long_arrow(*this, EQVARIABLE_RIGHTARROW); }
short TexParser::parser_action_85() { return long_arrow(*this, EQVARIABLE_LEFTRIGHTARROW); }

// ---- \big-type delimiters (rules 110 to 117): an ordinary character with a
// math class; the size is not kept ----

#define TEX_BIG_ACTION(r, mathClass)                    \
  short TexParser::parser_action_##r() {                \
    *C1_yyval = rhs(2, 2);                              \
    yy_set_char_style(C1_yyval->as_node(), mathClass);  \
    return 1;                                           \
  }
TEX_BIG_ACTION(110, 0)
TEX_BIG_ACTION(111, 0)
TEX_BIG_ACTION(112, 0)
TEX_BIG_ACTION(113, 0)
TEX_BIG_ACTION(114, 4)
TEX_BIG_ACTION(115, 4)
TEX_BIG_ACTION(116, 4)
TEX_BIG_ACTION(117, 4)
#undef TEX_BIG_ACTION

// ---- Delimiters (rules 118 to 135) ----

namespace {
constexpr int kDelimiterKinds[] = {3, 4, 5, 6, 33, 34, 7, 8, 9, 10, 22, 24, 11, 12, 13, 14, 39, 40};
}  // namespace

#define TEX_DELIMITER_ACTION(r) \
  short TexParser::parser_action_##r() { return make_stretchy(kDelimiterKinds[r - 118]); }
TEX_DELIMITER_ACTION(118)
TEX_DELIMITER_ACTION(119)
TEX_DELIMITER_ACTION(120)
TEX_DELIMITER_ACTION(121)
TEX_DELIMITER_ACTION(122)
TEX_DELIMITER_ACTION(123)
TEX_DELIMITER_ACTION(124)
TEX_DELIMITER_ACTION(125)
TEX_DELIMITER_ACTION(126)
TEX_DELIMITER_ACTION(127)
TEX_DELIMITER_ACTION(128)
TEX_DELIMITER_ACTION(129)
TEX_DELIMITER_ACTION(130)
TEX_DELIMITER_ACTION(131)
TEX_DELIMITER_ACTION(132)
TEX_DELIMITER_ACTION(133)
TEX_DELIMITER_ACTION(134)
TEX_DELIMITER_ACTION(135)
#undef TEX_DELIMITER_ACTION

// Rule 317: a plain TeX delimiter carrying its stretchy kind.
short TexParser::parser_action_317() { return make_stretchy(rhs(1, 1).as_number()); }

// ---- Alignment items (136, 137) and token-valued symbols ----

short TexParser::parser_action_136() {
  CEq* mark = made(eq_make_align());
  if (mark == nullptr) return -1;
  mark->m_value = 0;
  yy_set_font(mark);
  *C1_yyval = TexValue::Node(mark);
  return 1;
}

short TexParser::parser_action_137() {
  CEq* fill = made(eq_create_node_normal());
  if (fill == nullptr) return -1;
  fill->m_type = EQTYPE_HFILL;
  yy_set_font(fill);
  *C1_yyval = TexValue::Node(fill);
  return 1;
}

#define TEX_TOKEN_ACTION(r, token)                 \
  short TexParser::parser_action_##r() {           \
    *C1_yyval = TexValue::Number(token);           \
    return 1;                                      \
  }
TEX_TOKEN_ACTION(138, 307)
TEX_TOKEN_ACTION(139, 308)
TEX_TOKEN_ACTION(140, 305)
TEX_TOKEN_ACTION(141, 306)
TEX_TOKEN_ACTION(164, 257)
TEX_TOKEN_ACTION(165, 259)
TEX_TOKEN_ACTION(166, 261)
TEX_TOKEN_ACTION(167, 446)
TEX_TOKEN_ACTION(168, 450)
TEX_TOKEN_ACTION(169, 454)
TEX_TOKEN_ACTION(170, 458)
TEX_TOKEN_ACTION(171, 258)
TEX_TOKEN_ACTION(172, 260)
TEX_TOKEN_ACTION(173, 262)
TEX_TOKEN_ACTION(174, 447)
TEX_TOKEN_ACTION(175, 451)
TEX_TOKEN_ACTION(176, 455)
TEX_TOKEN_ACTION(177, 459)
#undef TEX_TOKEN_ACTION

// ---- Accent marks (rules 142 to 163, and 303 to 305 added after) ----

namespace {
struct AccentMark {
  int position, kind;
};
// Rules 142-155: \hat ... \bprime.
constexpr AccentMark kPrefixAccents[] = {{2, 12}, {2, 11}, {2, 4}, {2, 14}, {2, 15}, {2, 8}, {2, 9},
                                         {2, 10}, {2, 2},  {2, 3}, {2, 13}, {4, 0},  {4, 1}, {0, 16}};
// Rules 156-162: \sphat ... \spdddot.
constexpr int kPostfixKinds[] = {12, 11, 4, 14, 8, 9, 10};
}  // namespace

#define TEX_PREFIX_ACTION(r) \
  short TexParser::parser_action_##r() { return make_accent(kPrefixAccents[r - 142].position, kPrefixAccents[r - 142].kind); }
TEX_PREFIX_ACTION(142)
TEX_PREFIX_ACTION(143)
TEX_PREFIX_ACTION(144)
TEX_PREFIX_ACTION(145)
TEX_PREFIX_ACTION(146)
TEX_PREFIX_ACTION(147)
TEX_PREFIX_ACTION(148)
TEX_PREFIX_ACTION(149)
TEX_PREFIX_ACTION(150)
TEX_PREFIX_ACTION(151)
TEX_PREFIX_ACTION(152)
TEX_PREFIX_ACTION(153)
TEX_PREFIX_ACTION(154)
TEX_PREFIX_ACTION(155)
#undef TEX_PREFIX_ACTION

#define TEX_POSTFIX_ACTION(r) \
  short TexParser::parser_action_##r() { return make_accent(EQACCENT_RIGHT, kPostfixKinds[r - 156]); }
TEX_POSTFIX_ACTION(156)
TEX_POSTFIX_ACTION(157)
TEX_POSTFIX_ACTION(158)
TEX_POSTFIX_ACTION(159)
TEX_POSTFIX_ACTION(160)
TEX_POSTFIX_ACTION(161)
TEX_POSTFIX_ACTION(162)
#undef TEX_POSTFIX_ACTION

short TexParser::parser_action_163() {
  const SInt32 primes = rhs(1, 1).as_number();
  return make_accent(EQACCENT_RIGHT, primes >= ACCENT_PRIME && primes <= ACCENT_TRIPLEPRIME ? primes : ACCENT_PRIME);
}

short TexParser::parser_action_303() { return make_accent(EQACCENT_RIGHT, ACCENT_DEGREE); }
short TexParser::parser_action_304() { return make_accent(EQACCENT_UPPER, ACCENT_H); }
short TexParser::parser_action_305() { return make_accent(EQACCENT_UPPER, ACCENT_CIRCDOT); }

// \widehat and \widetriangle: the wide symbol the wide template draws.
namespace {
short wide_symbol(TexParser& p, UInt16 row) {
  CEq* node = p.made(eq_create_node());
  if (node == nullptr) return -1;
  node->m_type = EQTYPE_WIDE_SYMBOL;
  node->m_value = row;
  p.yy_set_font(node);
  *p.C1_yyval = TexValue::Node(node);
  return 1;
}
}  // namespace

short TexParser::parser_action_178() { return wide_symbol(*this, kSymbolWideHat); }
short TexParser::parser_action_179() { return wide_symbol(*this, kSymbolWideTriangle); }

// ---- Accented bases (182, 183) ----

namespace {
// The one character node of a box that holds nothing else; null otherwise.
CEq* lone_char(const CEq* base) {
  if (base == nullptr || base->m_type != EQTYPE_BOX) return nullptr;
  CEq* only = base->m_child;
  return only != nullptr && only->m_next == nullptr && only->m_type == EQTYPE_CHAR ? only : nullptr;
}

// \not before a group strikes the group out. A character's further
// accents stand in a group after it ("\not{\hat x}"): there \not stays
// that character's accent.
bool negates_group(const CEq* accent, const CEq* base) {
  if (base->m_type != EQTYPE_BOX || accent->m_subtype != EQACCENT_THROUGH || accent->GetParamLong(0) != ACCENT_NOT)
    return false;
  const CEq* character = lone_char(base);
  return character == nullptr || !texnode::has_accents(character);
}

void attach(CEq* character, CEq* accent) {
  switch (accent->m_subtype) {
    case EQACCENT_LEFT: eq_set_left_accent(character, accent); break;
    case EQACCENT_THROUGH: eq_set_through_accent(character, accent); break;
    case EQACCENT_RIGHT: eq_set_right_accent(character, accent); break;
    default: eq_set_upper_accent(character, accent); break;
  }
}
}  // namespace

// A template of kind holding box and then accent.
CEq* tex_accent_template(TexParser& p, EQTEMP kind, CEq* box, CEq* accent) {
  CEq* t = p.made(eq_create_node_template(kind));
  if (t == nullptr) return nullptr;
  eq_set_leaf(t, box);
  eq_set_append(box, accent);
  p.yy_set_font(t);
  return t;
}

short TexParser::parser_action_182() {
  CEq* base = rhs(1, 2).as_node();
  CEq* accent = rhs(2, 2).as_node();
  if (base == nullptr || accent == nullptr) return -1;
  if (CEq* character = lone_char(base)) {
    eq_delete(base);
    eq_set_right_accent(character, accent);
    *C1_yyval = TexValue::Node(character);
  } else if (base->m_type == EQTYPE_BOX) {
    CEq* t = tex_accent_template(*this, EQTEMP_RIGHT_ACCENT, base, accent);
    if (t == nullptr) return -1;
    *C1_yyval = TexValue::Node(t);
  } else {
    CEq* last = tex_last(base);
    eq_set_right_accent(last, accent);
    *C1_yyval = TexValue::Node(last);
  }
  return 1;
}

short TexParser::parser_action_183() {
  CEq* accent = rhs(1, 2).as_node();
  CEq* base = rhs(2, 2).as_node();
  if (base == nullptr || accent == nullptr) return -1;
  if (negates_group(accent, base)) {
    if (filled(eq_make_negate(EQVARIABLE_SLASH), {base}) < 0) return -1;
    dispose_tree(accent);  // once the rule holds: a failed rule's values are the parser's to free
    return 1;
  }
  if (CEq* character = lone_char(base)) {
    eq_delete(base);
    attach(character, accent);
    *C1_yyval = TexValue::Node(character);
  } else if (base->m_type == EQTYPE_BOX) {
    if (accent->m_subtype == EQACCENT_THROUGH) {
      // A box takes no other through accent: the mark is dropped, and freed.
      dispose_tree(accent);
      *C1_yyval = TexValue::Node(base);
      return 1;
    }
    const EQTEMP kind = accent->m_subtype == EQACCENT_LEFT ? EQTEMP_LEFT_ACCENT : EQTEMP_UPPER_ACCENT;
    CEq* t = tex_accent_template(*this, kind, base, accent);
    if (t == nullptr) return -1;
    *C1_yyval = TexValue::Node(t);
  } else {
    CEq* first = tex_first(base);
    attach(first, accent);
    *C1_yyval = TexValue::Node(first);
  }
  return 1;
}

// ---- The table ----

#define TEX_DECLARE_ACTION(r) &TexParser::parser_action_##r,
const TexParser::Action TexParser::parser_action_table[] = {
#include "texdialect/TexActionList.inc"
};
#undef TEX_DECLARE_ACTION
