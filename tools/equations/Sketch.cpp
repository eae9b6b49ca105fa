#include "tools/equations/Sketch.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/EqTree.h"

namespace sketch {

namespace {

[[noreturn]] void Fault(const std::string& what) {
  std::fprintf(stderr, "equation_fixtures: %s\n", what.c_str());
  std::exit(2);
}

// A builder's node; a refused call is a fault of the generator.
CEq* Made(CEq* node, const char* what) {
  if (node == nullptr) Fault(std::string("no node from ") + what);
  return node;
}

CEq* SymbolCharacter(UInt16 index) { return Made(eq_create_node_char(EQCHAR_SYMBOL, index), "a symbol"); }

void Link(CEq* parent, CEq* node) {
  if (node->m_parent != nullptr || node->m_prev != nullptr || node->m_next != nullptr) Fault("a node was used twice");
  if (parent->m_child == nullptr)
    eq_set_leaf(parent, node);
  else
    eq_set_append(parent->m_child, node);
}

bool IsSlot(const CEq* node) { return node->m_type == EQTYPE_BOX || node->m_type == EQTYPE_MULTIBOX; }

// The formatting recorded since the last Finish.
std::vector<std::function<void()>>& Pending() {
  static std::vector<std::function<void()>> pending;
  return pending;
}

// Sets one attribute of a node and the flag that says it was set by hand.
template <typename Field, typename Value>
void SetByHand(CEq* n, Field CEq::*field, Value value, UInt32 flag) {
  n->*field = value;
  n->m_flags |= flag;
}

Seq Record(const Seq& nodes, std::function<void(CEq*)> change) {
  Pending().push_back([nodes, change] {
    for (CEq* n : nodes.nodes()) change(n);
  });
  return nodes;
}

// The automatic math style of every box, as the editor runs it after a
// change by hand.
void CheckMathStyle(CEqn& doc, CEq* node) {
  for (CEq* n = node; n != nullptr; n = n->m_next) {
    if (n->m_type == EQTYPE_BOX) doc.eq_check_all_math_style(n);
    CheckMathStyle(doc, n->m_child);
  }
}

}  // namespace

Seq::Seq(const char* typed) : Seq(Typed(typed)) {}

Seq::Seq(std::initializer_list<Seq> parts) {
  for (const Seq& part : parts) m_nodes.insert(m_nodes.end(), part.m_nodes.begin(), part.m_nodes.end());
}

UInt16 SymbolIndex(const char* name) {
  for (UInt32 i = 0; i < kEqSymbolCount; ++i)
    if (std::strcmp(CEqn::m_EqSymbolTbl[i].name, name) == 0) return UInt16(i);
  Fault(std::string("no symbol ") + name);
}

CEq* Char(unsigned char code) { return Made(eq_create_node_char(EQCHAR_ONEBYTE, code), "a character"); }

CEq* TwoByte(unsigned short code) { return Made(eq_create_node_char(EQCHAR_TWOBYTE, code), "a character"); }

CEq* Sym(const char* name) { return SymbolCharacter(SymbolIndex(name)); }

CEq* WideSymbol(const char* name) {
  CEq* wide = Bare(EQTYPE_WIDE_SYMBOL);
  wide->m_value = SymbolIndex(name);
  return wide;
}

CEq* Bare(EQTYPE type) {
  CEq* node = Made(eq_create_node(), "a node");
  node->m_type = type;
  return node;
}

namespace {

// The keys that type a symbol rather than their one-byte character.
struct SymbolKey {
  char key;
  UInt16 symbol;
};
constexpr SymbolKey kSymbolKeys[] = {{'+', kSymbolPlus}, {'-', kSymbolMinus}, {'=', kSymbolEqual}};

CEq* TypedKey(char key) {
  for (const SymbolKey& k : kSymbolKeys)
    if (k.key == key) return SymbolCharacter(k.symbol);
  return Char(static_cast<unsigned char>(key));
}

}  // namespace

Seq Typed(const char* text) {
  std::vector<CEq*> nodes;
  for (const char* p = text; *p != 0; ++p) {
    if (*p == ' ') continue;
    if (*p != '\\') {
      nodes.push_back(TypedKey(*p));
      continue;
    }
    std::string name = "\\";
    while (std::isalpha(static_cast<unsigned char>(p[1]))) name += *++p;
    if (p[1] == ' ') ++p;
    nodes.push_back(Sym(name.c_str()));
  }
  return Seq(std::move(nodes));
}

CEq* Accented(CEq* character, EQACCENT position, ACCENT kind) {
  CEq* accent = nullptr;
  switch (position) {
    case EQACCENT_LEFT: accent = eq_make_left_accent(character, kind); break;
    case EQACCENT_RIGHT: accent = eq_make_right_accent(character, kind); break;
    case EQACCENT_THROUGH: accent = eq_make_through_accent(character, kind); break;
    default: accent = eq_make_upper_accent(character, kind); break;
  }
  Made(accent, "an accent");
  return character;
}

short BraceValue(EQVARIABLE kind) {
  static const char* const kBraces[] = {"\\overbrace",    "\\underbrace", "\\overbracket",
                                        "\\underbracket", "\\overparen",  "\\underparen"};
  if (kind < EQVARIABLE_OVERBRACE || kind > EQVARIABLE_UNDERPAREN) return 0;
  return short(SymbolIndex(kBraces[kind - EQVARIABLE_OVERBRACE]));
}

CEq* Box(const Seq& content, EQBOX kind) {
  CEq* box = Made(eq_create_node(kind), "a box");
  Put(box, content);
  return box;
}

CEq* Lines(std::initializer_list<Seq> lines, EQALIGN_H h, EQALIGN_V v) {
  CEq* multibox = Made(eq_create_node(h, v), "a multibox");
  for (const Seq& line : lines) Link(multibox, Box(line));
  return multibox;
}

void Put(CEq* box, const Seq& content) {
  for (CEq* n : content.nodes()) Link(box, n);
}

CEq* Fill(CEq* tmpl, std::initializer_list<Seq> slots) {
  CEq* slot = tmpl->m_child;
  for (const Seq& content : slots) {
    if (slot == nullptr || !IsSlot(slot))
      Fault("more contents than slots in template " + std::to_string(tmpl->m_subtype));
    if (content.nodes().empty()) Fault("an empty slot in template " + std::to_string(tmpl->m_subtype));
    Put(slot, content);
    slot = slot->m_next;
  }
  if (slot != nullptr && IsSlot(slot)) Fault("an unfilled slot in template " + std::to_string(tmpl->m_subtype));
  return tmpl;
}

CEq* Hand(EQTEMP kind, std::initializer_list<CEq*> children) {
  CEq* tmpl = Made(eq_create_node(kind, false), "a template");
  tmpl->m_size = EQSIZE_FULL;
  for (CEq* child : children) Link(tmpl, child);
  return tmpl;
}

CEq* Stretchy(EQVARIABLE kind, short value) { return Made(eq_create_node(kind, value), "a stretchy symbol"); }

CEq* Matrix(int columns, const std::vector<Seq>& cells, EQALIGN_H h, EQALIGN_V v) {
  const int count = int(cells.size());
  if (columns < 1 || count % columns != 0) Fault("a matrix whose cells do not fill its rows");
  CEq* matrix = Made(eq_make_matrix(columns, count / columns, h, v), "a matrix");
  // The tree holds columns of cells; the cells come row after row.
  int column = 0;
  for (CEq* c = matrix->m_child; c != nullptr; c = c->m_next, ++column) {
    int row = 0;
    for (CEq* box = c->m_child; box != nullptr; box = box->m_next, ++row) Put(box, cells[row * columns + column]);
  }
  return matrix;
}

CEq* Space(char kind) { return Made(eq_make_space(kind), "a space"); }

CEq* Paren(const Seq& body) { return Fill(eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN), {body}); }
CEq* Frac(const Seq& numerator, const Seq& denominator) {
  return Fill(eq_make_vertical_fraction(EQVARIABLE_LINE2), {denominator, numerator});
}
CEq* Sup(const Seq& script) { return Fill(eq_make_superscript(), {script}); }
CEq* Sub(const Seq& script) { return Fill(eq_make_subscript(), {script}); }
CEq* SubSup(const Seq& sub, const Seq& sup) { return Fill(eq_make_subscript_superscript(), {sub, sup}); }
CEq* Sqrt(const Seq& radicand) { return Fill(eq_make_sqrt(), {radicand}); }

Seq Styled(const Seq& nodes, EQSTYLE style) {
  return Record(nodes, [style](CEq* n) {
    if (n->m_type == EQTYPE_CHAR) SetByHand(n, &CEq::m_style, style, EQFLAG_STYLE);
  });
}

Seq Sized(const Seq& nodes, EQSIZE size) {
  return Record(nodes, [size](CEq* n) { SetByHand(n, &CEq::m_size, size, EQFLAG_SIZE); });
}

Seq Colored(const Seq& nodes, UInt32 color) {
  return Record(nodes, [color](CEq* n) { SetByHand(n, &CEq::m_color, color, EQFLAG_COLOR); });
}

Seq Classed(const Seq& nodes, EQPART part) {
  return Record(nodes, [part](CEq* n) { SetByHand(n, &CEq::m_part, part, EQFLAG_PART); });
}

Seq Nudged(const Seq& nodes, SInt32 h, SInt32 v) {
  return Record(nodes, [h, v](CEq* n) { n->m_nudge = {h, v}; });
}

Seq Font(const Seq& nodes, const char* name, float size, short face) {
  return Record(nodes, [name, size, face](CEq* n) {
    if (name != nullptr && *name != 0) {
      n->m_char_info.m_name = name;
      n->m_flags |= EQFLAG_FONT;
    }
    if (size > 0) {
      n->m_char_info.m_size = size;
      n->m_flags |= EQFLAG_FONT_SIZE;
    }
    if (face != 0) {
      n->m_char_info.m_face = face;
      n->m_flags |= EQFLAG_FACE;
    }
  });
}

Seq Format(const Seq& nodes, std::function<void(CEq*)> change) { return Record(nodes, std::move(change)); }

void Finish(CEqn& doc, CEq* root) {
  doc.set_default(EQSIZE_FULL, root);
  for (const auto& change : Pending()) change();
  Pending().clear();
  CheckMathStyle(doc, root);
  doc.SetContent(root, 0);
}

}  // namespace sketch
