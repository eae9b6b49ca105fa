// The automatic math style: single letters become variables, digits numbers,
// known function names upright function text, Greek symbols the Greek styles,
// the operators the operator style, and a capital under a vector arrow the
// vector style. A node that carries an attribute set by hand is never touched.
#include <bitset>
#include <cstring>
#include <limits>
#include <string>

#include "model/CEqn.h"
#include "model/EqServices.h"

const char* const CEqn::m_FunctionTbl[kFunctionNameCount] = {
    "Im",      "Pr",       "Re",      "arccos",  "arccosh", "arccsc",  "arccsch",   "arcsec",    "arcsech",
    "arcsin",  "arcsinh",  "arctan",  "arctanh", "arg",     "bmod",    "cos",       "cosec",     "cosech",
    "cosh",    "cot",      "coth",    "cov",     "csc",     "csch",    "deg",       "det",       "dim",
    "exp",     "gcd",      "glb",     "hom",     "imz",     "inf",     "injlim",    "int",       "ker",
    "lg",      "lim",      "liminf",  "limsup",  "ln",      "log",     "max",       "min",       "mod",
    "pmod",    "projlim",  "rez",     "sec",     "sech",    "sin",     "sinh",      "sup",       "tan",
    "tanh",    "varinjlim", "varliminf", "varlimsup", "varprojlim",
};

const char* const CEqn::UC_GREEK_TBL[kUpperGreekCount] = {
    "\\Alpha", "\\Beta",    "\\Gamma", "\\Delta", "\\Epsilon", "\\Zeta",    "\\Eta",   "\\Theta", "\\Iota",
    "\\Kappa", "\\Lambda",  "\\Mu",    "\\Nu",    "\\Xi",      "\\Omicron", "\\Pi",    "\\Rho",   "\\Sigma",
    "\\Tau",   "\\Upsilon", "\\Phi",   "\\Chi",   "\\Psi",     "\\Omega",   "\\varUpsilon",
};

const char* const CEqn::LC_GREEK_TBL[kLowerGreekCount] = {
    "\\alpha",  "\\beta",   "\\gamma",    "\\delta",   "\\varepsilon", "\\zeta",     "\\eta",     "\\theta",
    "\\iota",   "\\kappa",  "\\lambda",   "\\mu",      "\\nu",         "\\xi",       "\\omicron", "\\pi",
    "\\rho",    "\\sigma",  "\\tau",      "\\upsilon", "\\phi",        "\\chi",      "\\psi",     "\\omega",
    "\\varphi", "\\varkappa", "\\varsigma", "\\varpi", "\\vartheta",   "\\epsilon",  "\\varpsi",
};

HStrMgr CEqn::m_EqFunctionMgr;
SInt32 CEqn::m_Max_FuncLen = 0;
SInt32 CEqn::m_FunctionTblHash[128] = {};
std::bitset<128 * 128> CEqn::m_FunctionStarts;
CEqCodeArray CEqn::m_UGreek_Tbl;
CEqCodeArray CEqn::m_LGreek_Tbl;

namespace {

bool is_letter(SInt32 c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_upper(SInt32 c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(SInt32 c) { return c >= 'a' && c <= 'z'; }
bool is_digit(SInt32 c) { return c >= '0' && c <= '9'; }

bool has_attributes(const CEq* n) { return (n->m_flags & kEqMathStyleAttributeMask) != 0; }

bool is_onebyte(const CEq* n) { return n->m_type == EQTYPE_CHAR && n->m_subtype == EQCHAR_ONEBYTE; }

// A one-byte letter the rules may restyle.
bool plain_letter(const CEq* n) {
  return n != nullptr && is_onebyte(n) && is_letter(n->m_value) && !has_attributes(n);
}

bool function_letter(const CEq* n) { return plain_letter(n) && n->m_style == EQSTYLE_FUNCTION; }

// Whether the function, variable and number styles apply at a size class.
bool style_applies(SInt32 size, SInt16 settings) {
  switch (size) {
    case EQSIZE_SUBSCRIPT: return (settings & kAutoStyleAtSize1) != 0;
    case EQSIZE_SUBSUBSCRIPT: return (settings & kAutoStyleAtSize2) != 0;
    case EQSIZE_SYMBOL: return (settings & kAutoStyleAtSize3) != 0;
    default: return true;
  }
}

void mark_recalc(CEq* n) { n->m_flags |= kEqStateRecalc; }

SInt32 symbol_index(const char* name) {
  for (UInt32 i = 0; i < kEqSymbolCount; ++i)
    if (std::strcmp(CEqnSymbolTables::m_EqSymbolTbl[i].name, name) == 0) return SInt32(i);
  return -1;
}

void fill_greek(CEqCodeArray& table, const char* const* names, SInt32 count) {
  table.Delete(0, table.GetCount());
  for (SInt32 i = 0; i < count; ++i) {
    const SInt32 index = symbol_index(names[i]);
    if (index < 0) continue;
    const UInt32 code = UInt32(index);
    table.Append(&code, 1);
  }
  table.Sort();
}

}  // namespace

// ---- Class set-up ----

SInt16 CEqn::eq_prepare_function_table() {
  m_EqFunctionMgr.Destroy();
  m_Max_FuncLen = 0;
  for (const char* name : m_FunctionTbl) {
    HString* entry = new HString(name);
    m_EqFunctionMgr.Append(&entry, 1);
    m_Max_FuncLen = std::max<SInt32>(m_Max_FuncLen, SInt32(std::strlen(name)));
  }
  m_EqFunctionMgr.Sort();
  for (SInt32& h : m_FunctionTblHash) h = 0;
  m_FunctionStarts.reset();
  bool seen[128] = {};
  for (UInt32 i = 0; i < m_EqFunctionMgr.GetCount(); ++i) {
    const std::string_view name = (*m_EqFunctionMgr.Element(i))->view();
    if (name.size() >= 2 && static_cast<unsigned char>(name[0]) < 128 && static_cast<unsigned char>(name[1]) < 128)
      m_FunctionStarts.set(static_cast<unsigned char>(name[0]) * 128 + static_cast<unsigned char>(name[1]));
    const unsigned char c = static_cast<unsigned char>(name[0]);
    if (c < 128 && !seen[c]) {
      seen[c] = true;
      m_FunctionTblHash[c] = SInt32(i);
    }
  }
  return 1;
}

SInt16 CEqn::eq_prepare_greek_table() {
  fill_greek(m_UGreek_Tbl, UC_GREEK_TBL, kUpperGreekCount);
  fill_greek(m_LGreek_Tbl, LC_GREEK_TBL, kLowerGreekCount);
  return 1;
}

// ---- Function names ----

bool CEqn::eq_is_function_str(const char* text, long& index, long& length) {
  index = 0;
  length = 0;
  if (text == nullptr || text[0] == 0 || !starts_function(text[0], text[1])) return false;
  // Names are Pascal strings, so the text matters up to 256 bytes (a name and
  // the byte after it); measuring all of it would make a long run quadratic.
  return eq_is_function_str(std::string_view(text, strnlen(text, 256)), index, length);
}

bool CEqn::longest_function_at(std::string_view text, long& index, long& length) {
  const unsigned char first = static_cast<unsigned char>(text[0]);
  const size_t text_length = text.size();
  long best = -1;
  long best_length = 0;
  for (UInt32 i = UInt32(m_FunctionTblHash[first]); i < m_EqFunctionMgr.GetCount(); ++i) {
    const std::string_view name = (*m_EqFunctionMgr.Element(i))->view();
    if (name.empty() || static_cast<unsigned char>(name[0]) != first) break;
    if (name.size() > text_length || std::memcmp(name.data(), text.data(), name.size()) != 0) continue;
    // "Im" is not the start of "Image".
    if (is_upper(static_cast<unsigned char>(name[0])) && name.size() < text_length &&
        is_lower(static_cast<unsigned char>(text[name.size()])))
      continue;
    if (best < 0 || long(name.size()) > best_length) {
      best = long(i);
      best_length = long(name.size());
    }
  }
  if (best < 0) return false;
  index = best;
  length = best_length;
  return true;
}

bool CEqn::eq_is_function(CEq* node, long& index, long& length) {
  index = 0;
  length = 0;
  std::string text;
  for (CEq* n = node; n != nullptr && SInt32(text.size()) < m_Max_FuncLen && plain_letter(n); n = n->m_next) {
    text += char(n->m_value);
    // A letter with accents ends the word.
    if (n->GetAccentInfo()->first != nullptr) break;
  }
  if (text.empty()) return false;
  return eq_is_function_str(text.c_str(), index, length);
}

namespace {

thread_local long t_word_links_walked = 0;

bool is_onebyte_letter(const CEq* n) { return n != nullptr && is_onebyte(n) && is_letter(n->m_value); }

// How far a question walks back before it looks ahead for the nodes kept: a
// key's pass starts at most two function names' length before the letters
// the keys before it asked.
constexpr long kNearLinks = 32;

}  // namespace

// Back from n over the letters before it, at most `most` links: to a node
// kept, to the word's first letter, or to where the walk stopped.
const CEq* CEqWordCase::walk_back(const CEq* n, long most) const {
  long links = 0;
  for (; links < most && !kept(n) && is_onebyte_letter(n->m_prev); ++links) n = n->m_prev;
  t_word_links_walked += links;
  return n;
}

// Whether a node kept follows n within the same word, near it.
bool CEqWordCase::kept_ahead(const CEq* n) const {
  for (long links = 0; links < kNearLinks && is_onebyte_letter(n->m_next); ++links) {
    ++t_word_links_walked;
    n = n->m_next;
    if (kept(n)) return true;
  }
  return false;
}

bool CEqWordCase::starts_upper(const CEq* node) {
  if (node == nullptr) return false;
  const CEq* n = walk_back(node, kNearLinks);
  const bool far = !kept(n) && is_onebyte_letter(n->m_prev);
  if (far && is_onebyte_letter(node) && kept_ahead(node)) {
    // node is the leftmost letter known now; nothing after it stays kept.
    m_leftmost = m_asked = node;
    return m_upper;
  }
  if (far) n = walk_back(n, std::numeric_limits<long>::max());
  if (!kept(n)) {
    // n begins the word (or is node itself, which is no letter).
    m_upper = is_onebyte(n) && is_upper(n->m_value);
    m_leftmost = n;
  }
  m_asked = node;
  return m_upper;
}

long CEqWordCase::links_walked() { return t_word_links_walked; }

bool CEqn::isFirstCharUpperForWord(CEq* node) { return CEqWordCase().starts_upper(node); }

// ---- The rules ----

CEq* CEqn::apply_function_style(CEq* node, long count, long index, SInt16 settings) {
  CEq* n = node;
  for (long i = 0; i < count && n != nullptr; ++i, n = n->m_next) {
    if (style_applies(n->m_size, settings)) {
      n->m_style = EQSTYLE_FUNCTION;
      n->SetFunctionIndex(SInt32(index));
    } else {
      n->m_style = EQSTYLE_MATH;
      n->SetFunctionIndex(-1);
    }
    mark_recalc(n);
  }
  return n;
}

void CEqn::apply_char_rules(CEq* n, SInt16 settings, CEqWordCase& word) {
  const SInt32 code = n->m_value;
  // A capital under a vector arrow is a vector, for good.
  const CEq* holder = n->m_parent != nullptr ? n->m_parent->m_parent : nullptr;
  if (holder != nullptr && holder->m_type == EQTYPE_TEMPLATE && holder->m_subtype == EQTEMP_OVERARROW &&
      is_upper(code)) {
    n->m_flags |= EQFLAG_STYLE;
    n->m_style = EQSTYLE_VECTOR;
    return;
  }
  const bool applies = style_applies(n->m_size, settings);
  if (is_letter(code) && (settings & kAutoStyleVariables)) {
    n->m_style = applies && !(m_no_uc_variable && word.starts_upper(n)) ? EQSTYLE_VARIABLE : EQSTYLE_MATH;
  } else if (is_digit(code) && code < 256 && (settings & kAutoStyleNumbers)) {
    n->m_style = applies ? EQSTYLE_NUMBER : EQSTYLE_MATH;
  } else {
    n->m_style = EQSTYLE_MATH;
  }
  mark_recalc(n);
  n->SetFunctionIndex(-1);
}

CEq* CEqn::eq_check_all_math_style(CEq* box) {
  if (box == nullptr || box->m_child == nullptr) return nullptr;
  const SInt16 settings = eq_settings().autoApplyStyle;
  CEqWordCase word;
  for (CEq* n = box->m_child; n != nullptr;) {
    if (has_attributes(n)) {
      n = n->m_next;
      continue;
    }
    const SInt32 code = n->m_value;
    if (is_onebyte(n) && (is_letter(code) || is_digit(code))) {
      if (n->m_style & kStyleKeptBit) {
        n = n->m_next;
        continue;
      }
      long index = 0, length = 0;
      if ((settings & kAutoStyleFunctions) && eq_is_function(n, index, length)) {
        n = apply_function_style(n, length, index, settings);
        continue;
      }
      apply_char_rules(n, settings, word);
    } else if (n->m_type == EQTYPE_CHAR) {
      if (n->m_subtype == EQCHAR_SYMBOL) {
        const UInt32 value = UInt32(code);
        if (value == kSymbolEqual || value == kSymbolMinus || value == kSymbolPlus)
          n->m_style = EQSTYLE_OPERATOR;
        else if (m_LGreek_Tbl.Contains(value))
          n->m_style = EQSTYLE_LGREEK;
        else if (m_UGreek_Tbl.Contains(value))
          n->m_style = EQSTYLE_UGREEK;
        else
          n->m_style = EQSTYLE_MATH;
      } else if (n->m_subtype == EQCHAR_TWOBYTE) {
        n->m_style = EQSTYLE_TEXT;
      } else if (code == 45 || code == 208 || code == 209 || code == 301 || code == 464 || code == 465) {
        n->m_style = EQSTYLE_TEXT;
      } else if (code == '<' || code == '>') {
        n->m_style = EQSTYLE_OPERATOR;
      } else if (!(n->m_style & kStyleKeptBit)) {
        n->m_style = EQSTYLE_MATH;
      }
    } else if (!(n->m_style & kStyleKeptBit)) {
      n->m_style = EQSTYLE_MATH;
    }
    n = n->m_next;
  }
  return box->m_child;
}

CEq* CEqn::eq_check_math_style(CEq* box, CEq* node) {
  if (box == nullptr) return nullptr;
  if (node == nullptr) node = box->m_child;
  if (node == nullptr) return nullptr;
  if (plain_letter(node)) return ___check_math_style(box, node);
  CEq* start = node;
  if (plain_letter(node->m_prev)) start = ___check_math_style(box, node->m_prev);
  if (node->m_next != nullptr) ___check_math_style(box, node->m_next);
  return start;
}

CEq* CEqn::___check_math_style(CEq* box, CEq* node) {
  if (box == nullptr || node == nullptr) return nullptr;
  const SInt16 settings = eq_settings().autoApplyStyle;
  const bool functions = (settings & kAutoStyleFunctions) != 0;
  CEqWordCase own;
  CEqWordCase& word = m_typing_word != nullptr ? *m_typing_word : own;

  // Restyles the letters from n on, up to a name already recognised.
  auto restyle_from = [&](CEq* n) {
    while (plain_letter(n)) {
      long index = 0, length = 0;
      if (functions && eq_is_function(n, index, length)) {
        if (n->GetFunctionIndex() == index && !(n->m_flags & kEqStateRecalc)) break;
        n = apply_function_style(n, length, index, settings);
        continue;
      }
      apply_char_rules(n, settings, word);
      n = n->m_next;
    }
  };

  // 1. The start: the first of the letters just typed.
  CEq* start = node;
  if (node->m_flags & EQFLAG_ADDED) {
    for (CEq* p = node->m_prev; plain_letter(p) && (p->m_flags & EQFLAG_ADDED); p = p->m_prev) {
      mark_recalc(p);
      start = p;
    }
  } else if (node->GetFunctionIndex() != -1 && has_attributes(node)) {
    // A letter taken out of a function name by hand: the rest of the name
    // stands on its own now.
    restyle_from(node->m_next);
  }

  // 2. Back to the beginning of the word, or of the function name before it.
  CEq* s = start;
  if (!function_letter(s)) {
    for (SInt32 steps = 0; steps < m_Max_FuncLen && plain_letter(s->m_prev) && !function_letter(s->m_prev); ++steps) {
      s = s->m_prev;
      mark_recalc(s);
    }
  }
  if (function_letter(s) || function_letter(s->m_prev)) {
    const SInt32 index = function_letter(s) ? s->GetFunctionIndex() : s->m_prev->GetFunctionIndex();
    while (function_letter(s->m_prev) && s->m_prev->GetFunctionIndex() == index) {
      s = s->m_prev;
      mark_recalc(s);
    }
  }

  // 3. Restyle the word from there.
  restyle_from(s);
  return s;
}
