// A small language for writing equations down the way a user builds them:
// typed characters, templates from the model's builders with their slots
// filled, and formatting applied by hand afterwards.
//
//   Row({"x", Sup("2"), "+", Frac("a", "b")})
//
// Nodes are made as the expressions are evaluated and linked into the slots
// they are handed to; an equation ends as the root box of a document
// (Finish), which owns every node.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "model/CEqn.h"
#include "model/EqBuilders.h"

namespace sketch {

// Sibling nodes not yet linked into a box.
class Seq {
 public:
  Seq() = default;
  Seq(CEq* node) : m_nodes{node} {}  // NOLINT: a node is a sequence of one
  Seq(const char* typed);            // NOLINT: typed text, see Typed
  Seq(std::initializer_list<Seq> parts);
  explicit Seq(std::vector<CEq*> nodes) : m_nodes(std::move(nodes)) {}
  const std::vector<CEq*>& nodes() const { return m_nodes; }

 private:
  std::vector<CEq*> m_nodes;
};

// Characters as typed: letters, digits and punctuation become one-byte
// characters, "+", "-" and "=" their symbols, "\name" the symbol of that name
// (a blank after the name ends it); other blanks only separate.
Seq Typed(const char* text);
// One one-byte character, whatever its code.
CEq* Char(unsigned char code);
// One two-byte character: the two bytes of the East Asian script, first byte high.
CEq* TwoByte(unsigned short code);
// The character of a symbol, by its name in the symbol table ("\\alpha").
CEq* Sym(const char* name);
// A wide symbol (the accent of a wide-hat template), by its symbol's name.
CEq* WideSymbol(const char* name);
// A node of a type that has no creator of its own (tab, fill).
CEq* Bare(EQTYPE type);
// The symbol-table index of a name; a name the table lacks is a fault of the
// generator and ends it.
UInt16 SymbolIndex(const char* name);

// Attaches an accent of that kind at that place of a character; the character.
CEq* Accented(CEq* character, EQACCENT position, ACCENT kind);

// The value the editor gives the stretchy symbol of a horizontal brace,
// bracket or parenthesis (kinds 15-20): the index of its symbol; 0 for every
// other kind.
short BraceValue(EQVARIABLE kind);

// A box of that kind (a slot, a line, the root) holding content.
CEq* Box(const Seq& content, EQBOX kind = EQBOX_FULL);
// A multibox of the given lines.
CEq* Lines(std::initializer_list<Seq> lines, EQALIGN_H h = EQALIGN_H_EQUAL, EQALIGN_V v = EQALIGN_V_BASELINE);
// Appends content to a box.
void Put(CEq* box, const Seq& content);
// Fills the slot boxes of a template made by a builder (its first children,
// in order) and returns the template. Slot order is the template's own: a
// stacked fraction, a division with a quotient and a reverse division with a
// quotient hold their lower box first.
CEq* Fill(CEq* tmpl, std::initializer_list<Seq> slots);
// A template of a kind no builder makes, from its children in slot order.
CEq* Hand(EQTEMP kind, std::initializer_list<CEq*> children);
// A stretchy symbol as a fixed child of a template.
CEq* Stretchy(EQVARIABLE kind, short value = 0);
// A matrix of rows given cell by cell, row after row (a cell may be empty).
CEq* Matrix(int columns, const std::vector<Seq>& cells, EQALIGN_H h = EQALIGN_H_CENTER,
            EQALIGN_V v = EQALIGN_V_BASELINE);
CEq* Space(char kind);

// The templates a user reaches for most.
CEq* Paren(const Seq& body);
CEq* Frac(const Seq& numerator, const Seq& denominator);
CEq* Sup(const Seq& script);
CEq* Sub(const Seq& script);
CEq* SubSup(const Seq& sub, const Seq& sup);
CEq* Sqrt(const Seq& radicand);

// ---- Formatting by hand ----
// Each takes effect when the equation is finished, after the default styles
// of the places the nodes stand in, as the format commands of the editor
// come after typing; each returns its nodes for use in place.
// A style set by hand applies to characters; other nodes are left alone.
Seq Styled(const Seq& nodes, EQSTYLE style);
Seq Sized(const Seq& nodes, EQSIZE size);
Seq Colored(const Seq& nodes, UInt32 color);
Seq Classed(const Seq& nodes, EQPART part);
Seq Nudged(const Seq& nodes, SInt32 h, SInt32 v);
// Own font name, size in points and face (each left alone when empty or 0).
Seq Font(const Seq& nodes, const char* name, float size = 0, short face = 0);
// Any other change to a node.
Seq Format(const Seq& nodes, std::function<void(CEq*)> change);

// Makes root the content of doc, gives every node the size and style of its
// place (as inserting does) and applies the formatting recorded since the
// last Finish.
void Finish(CEqn& doc, CEq* root);

}  // namespace sketch
