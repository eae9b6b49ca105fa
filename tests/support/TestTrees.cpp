#include "tests/support/TestTrees.h"

#include <cstring>

#include "model/EqTree.h"

namespace eqtest {

CEq* Node(EQTYPE type, SInt32 subtype) {
  CEq* n = new CEq;
  n->m_type = type;
  n->m_subtype = subtype;
  if (type == EQTYPE_CHAR) n->SetFunctionIndex(-1);
  return n;
}

void Append(CEq* parent, CEq* child) {
  child->m_parent = parent;
  if (parent->m_child == nullptr) {
    parent->m_child = child;
    return;
  }
  CEq* last = parent->m_child;
  while (last->m_next != nullptr) last = last->m_next;
  last->m_next = child;
  child->m_prev = last;
}

void ReplaceFirstChild(CEq* parent, CEq* replacement) {
  CEq* old = parent->m_child;
  replacement->m_parent = parent;
  replacement->m_next = old->m_next;
  if (old->m_next != nullptr) old->m_next->m_prev = replacement;
  parent->m_child = replacement;
  old->m_next = nullptr;
  eq_dispose_all(old);
}

CEq* With(CEq* parent, std::initializer_list<CEq*> children) {
  for (CEq* c : children) Append(parent, c);
  return parent;
}

CEq* Char(unsigned char code, EQSTYLE style) {
  CEq* n = Node(EQTYPE_CHAR, EQCHAR_ONEBYTE);
  n->m_value = code;
  n->m_char_info.m_code = code;
  n->m_style = style;
  return n;
}

CEq* Symbol(UInt32 index, EQSTYLE style) {
  CEq* n = Node(EQTYPE_CHAR, EQCHAR_SYMBOL);
  n->m_value = SInt32(index);
  n->m_style = style;
  return n;
}

CEq* Box(std::initializer_list<CEq*> children) { return With(Node(EQTYPE_BOX, EQBOX_FULL), children); }

CEq* Template(EQTEMP kind, std::initializer_list<CEq*> children) {
  return With(Node(EQTYPE_TEMPLATE, kind), children);
}

void Text(CEq* box, const char* text) {
  // Each letter linked after the one before: a long text in one pass.
  CEq* last = box->m_child;
  while (last != nullptr && last->m_next != nullptr) last = last->m_next;
  for (const char* p = text; *p != 0; ++p) {
    CEq* letter = Char(static_cast<unsigned char>(*p));
    letter->m_parent = box;
    letter->m_prev = last;
    (last != nullptr ? last->m_next : box->m_child) = letter;
    last = letter;
  }
}

CEq* Child(CEq* parent, int n) {
  CEq* c = parent->m_child;
  while (c != nullptr && n-- > 0) c = c->m_next;
  return c;
}

long CountNodes(const CEq* n) {
  long count = 0;
  for (; n != nullptr; n = n->m_next) {
    ++count;
    count += CountNodes(n->m_child);
    if (n->m_type == EQTYPE_CHAR)
      for (const CEq* a = n->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) ++count;
  }
  return count;
}

std::string Str(const HString& s) { return std::string(s.view()); }
std::string Str(const unsigned char* pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

void SetPascal(unsigned char* out, const char* text) {
  out[0] = static_cast<unsigned char>(std::strlen(text));
  std::memcpy(out + 1, text, out[0]);
}

std::string Shape(const CEq* node) {
  std::string out;
  for (; node != nullptr; node = node->m_next) {
    out += "(" + std::to_string(node->m_type) + " " + std::to_string(node->m_subtype) + " " +
           std::to_string(node->m_value);
    for (const CEq* accent = node->m_accent_next; accent != nullptr; accent = accent->m_accent_next)
      out += " accent " + std::to_string(accent->m_subtype);
    out += Shape(node->m_child) + ")";
  }
  return out;
}

}  // namespace eqtest
