/*
 * Reads a short text into an equation tree and writes a tree back as text, so that tests can state
 * equations as strings. ParseTree runs a recursive Reader whose single position only moves on as
 * marks are accepted, apart from one step back before a nested multibox. Root chooses between a
 * box and a multibox, Row fills a box item by item, and Item calls Multibox and Row again for
 * nested slots. ShowTree goes the other way through ShowNode, ShowRow and ShowSlot and leaves the
 * tree unchanged.
 */
#include "tests/editor/EditedTrees.h"

#include <cstdio>
#include <cstdlib>

#include "model/EqBuilders.h"
#include "model/EqSymbolTable.h"
#include "model/EqTree.h"
#include "tests/support/TestTrees.h"

namespace edtest {
namespace {

struct SymbolName {
  UInt16 row;
  const char* name;
};
// Only these symbols can be read, while showing takes names from the symbol table. The names carry
// their backslash because the reader compares them with the text from the backslash on.
constexpr SymbolName kSymbols[] = {{kSymbolPlus, "\\plus"}, {kSymbolMinus, "\\minus"}, {kSymbolEqual, "\\equal"}};

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  CEq* Root() {
    CEq* root = Peek('{') ? Multibox() : Row(eqtest::Box());
    // Row stops at a closing mark without taking it, so a stray one, as in "ab}", leaves text over
    // and the whole reading fails.
    if (root == nullptr || at_ != text_.size()) {
      eq_dispose_all(root);
      return nullptr;
    }
    return root;
  }

 private:
  bool Peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++at_;
    return true;
  }

  CEq* Multibox() {
    Take('{');
    CEq* multibox = eq_create_node(EQALIGN_H_EQUAL, EQALIGN_V_BASELINE);
    // The body runs before the first test for a bar, so even "{}" gives one line, an empty box,
    // and "{ab|}" gives two.
    do eqtest::Append(multibox, Row(eqtest::Box()));
    while (Take('|'));
    if (!Take('}')) {
      eq_dispose_all(multibox);
      return nullptr;
    }
    return multibox;
  }

  // Reads items into box up to a closing mark.
  CEq* Row(CEq* box) {
    while (at_ < text_.size() && !Peek('|') && !Peek('}') && !Peek(')')) {
      CEq* item = Item(box);
      if (item == nullptr) {
        eq_dispose_all(box);
        return nullptr;
      }
      // Getting box itself back means the item was an accent, already attached to the last node,
      // so there is nothing to append.
      if (item != box) eqtest::Append(box, item);
    }
    return box;
  }

  // The next item, or box itself when the item was an accent on its last
  // node.
  CEq* Item(CEq* box) {
    const char c = text_[at_++];
    if (c == '^') {
      CEq* last = box->m_child;
      while (last != nullptr && last->m_next != nullptr) last = last->m_next;
      return eq_make_upper_accent(last, ACCENT(0)) != nullptr ? box : nullptr;
    }
    if (c == '_') return eq_make_space(0);
    if (c == '{') {
      --at_;
      return Multibox();
    }
    // Without the opening bracket R and A are ordinary characters: "AB" gives two of them, "A(B)"
    // a template over B.
    if ((c == 'R' || c == 'A') && Take('(')) {
      CEq* t = c == 'R' ? eq_make_sqrt() : eq_make_temp_upper_accent(ACCENT(0));
      if (Peek('{')) {
        // Lines in the slot: the multibox is the slot.
        CEq* lines = Multibox();
        if (lines == nullptr) {
          eq_dispose_all(t);
          return nullptr;
        }
        eqtest::ReplaceFirstChild(t, lines);
      } else {
        Row(t->m_child);
      }
      if (!Take(')')) {
        eq_dispose_all(t);
        return nullptr;
      }
      return t;
    }
    if (c == '\\') {
      for (const SymbolName& s : kSymbols) {
        const std::string name = s.name;
        // The position is already past the backslash, hence the two corrections by one. For
        // "\plus" at the start of the text it is 1: the comparison starts at 0, and adding 5 - 1
        // moves it to 5, just after the name.
        if (text_.compare(at_ - 1, name.size(), name) == 0) {
          at_ += name.size() - 1;
          return eq_create_node_char(EQCHAR_SYMBOL, s.row);
        }
      }
      return nullptr;
    }
    if (c == '<') {
      const size_t end = text_.find('>', at_);
      if (end == std::string::npos) return nullptr;
      const unsigned long code = std::strtoul(text_.substr(at_, end - at_).c_str(), nullptr, 16);
      at_ = end + 1;
      return eq_create_node_char(EQCHAR_TWOBYTE, UInt16(code));
    }
    return eq_create_node_char(EQCHAR_ONEBYTE, UInt8(c));
  }

  // A reference, not a copy: the text has to outlive the Reader, as it does in ParseTree, where
  // the Reader is a temporary.
  const std::string& text_;
  size_t at_ = 0;
};

std::string ShowRow(const CEq* box);
std::string ShowNode(const CEq* n);

// A template's slot: a box, or a multibox of lines.
std::string ShowSlot(const CEq* slot) {
  return slot != nullptr && slot->m_type == EQTYPE_MULTIBOX ? ShowNode(slot) : ShowRow(slot);
}

// Any other template: its slots that are boxes, in child order.
std::string ShowSlots(const CEq* t) {
  std::string out;
  // Opens the list before the first slot and becomes a comma afterwards: slots a and b give
  // "(a,b)", and a template without box slots gives "()".
  const char* separator = "(";
  for (const CEq* slot = t->m_child; slot != nullptr; slot = slot->m_next) {
    if (slot->m_type != EQTYPE_BOX && slot->m_type != EQTYPE_MULTIBOX) continue;
    out += separator + ShowSlot(slot);
    separator = ",";
  }
  return (out.empty() ? "(" : out) + ")";
}

std::string ShowNode(const CEq* n) {
  switch (n->m_type) {
    case EQTYPE_MULTIBOX: {
      std::string out = "{";
      for (const CEq* line = n->m_child; line != nullptr; line = line->m_next)
        out += ShowRow(line) + (line->m_next != nullptr ? "|" : "");
      return out + "}";
    }
    case EQTYPE_SPACE:
      return "_";
    case EQTYPE_TEMPLATE:
      if (n->m_subtype == EQTEMP_SQRT) return "R(" + ShowSlot(n->m_child) + ")";
      if (n->m_subtype == EQTEMP_UPPER_ACCENT) return "A(" + ShowSlot(n->m_child) + ")";
      return "T" + std::to_string(n->m_subtype) + ShowSlots(n);
    case EQTYPE_CHAR: {
      std::string out;
      if (n->m_subtype == EQCHAR_ONEBYTE) {
        out = char(n->m_value);
      } else if (n->m_subtype == EQCHAR_TWOBYTE) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "<%04X>", unsigned(n->m_value));
        out = hex;
      } else {
        const bool known = n->m_value >= 0 && UInt32(n->m_value) < kEqSymbolCount;
        out = known ? CEqnSymbolTables::m_EqSymbolTbl[n->m_value].name : "\\?";
      }
      // Accents are written for characters only. Those on a space or a template do not show, so
      // comparing texts cannot detect them.
      for (const CEq* a = n->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) out += "^";
      return out;
    }
    default:
      return "?";
  }
}

std::string ShowRow(const CEq* box) {
  std::string out;
  for (const CEq* n = box != nullptr ? box->m_child : nullptr; n != nullptr; n = n->m_next) out += ShowNode(n);
  return out;
}

}  // namespace

CEq* ParseTree(const std::string& text) { return Reader(text).Root(); }

std::string ShowTree(const CEq* root) {
  // Keeps a missing tree apart from an empty box, which shows as an empty string.
  if (root == nullptr) return "(none)";
  return root->m_type == EQTYPE_MULTIBOX ? ShowNode(root) : ShowRow(root);
}

CEq* Line(CEqEdit& edit, int n) {
  CEq* root = edit.m_root;
  return root->m_type == EQTYPE_MULTIBOX ? eqtest::Child(root, n) : root;
}

CEq* NodeAt(CEq* box, int k) { return k < 0 ? nullptr : eqtest::Child(box, k); }

}  // namespace edtest
