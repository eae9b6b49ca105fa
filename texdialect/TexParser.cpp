// The parser object around the Bison-generated tables: the run of one
// parse, the error record, the dispatch of each rule to its action, and the
// ownership of everything a parse makes.
#include <algorithm>
#include <cstdio>
#include <new>

#include "model/CEqn.h"
#include "model/EqTree.h"
#include "platform/base/LException.h"
#include "texdialect/TexBuilders.h"
#include "texdialect/TexGrammar.hpp"
#include "texdialect/TexImport.h"
#include "texdialect/TexReader.h"

namespace {
// Shared by all parsers in the process and kept from one parse to the next until test_fail_rule()
// is called again.
int g_fail_rule = 0;
bool g_fail_by_throwing = false;
}  // namespace

void TexParser::test_fail_rule(int rule, bool throwing) {
  g_fail_rule = rule;
  g_fail_by_throwing = throwing;
}

TexParser::TexParser(CEqn& document, std::string_view text, TexSymbolNames names)
    : __eqn(document), m_input_size(text.size()), m_symbol_names(names) {
  // Checked before the text is copied or rewritten. A text of exactly 16,777,216 bytes still
  // passes; one byte more leaves m_text empty, and parse() returns 2 without starting.
  if (text.size() > kTexMaxTextBytes) {
    limit("TeX text size limit", kTexMaxTextBytes);
    return;
  }
  // LaTeX handed over: its commands of one argument in the dialect's words.
  const std::string read = names == TexSymbolNames::kWhole ? tex_rewrite_latex_arguments(text) : std::string(text);
  m_text.assign(read.begin(), read.end());
}

TexParser::~TexParser() {
  dispose_tree(hEqTex);
}

CEq* TexParser::take_result() {
  CEq* root = hEqTex;
  hEqTex = nullptr;
  return root;
}

int TexParser::parse() {
  if (m_limit_passed) return 2;
  // tex_links_walked() is a running total, so this parse's share is the difference.
  const long walkedBefore = tex_links_walked();
  int result = tex_yyparse(*this);
  m_links_walked = tex_links_walked() - walkedBefore;
  if (m_action_result < 0) result = m_action_result;
  // Bison returns 2 when its own stack runs out, but here 2 is kept for a passed bound, so the
  // code becomes 1.
  if (result == 2 && !m_limit_passed) result = 1;
  // A tree deeper than the model's readers and writers take is refused.
  if (result == 0 && hEqTex != nullptr && tree_depth(hEqTex) > kTexMaxTreeDepth)
    limit("TeX nesting limit", offset_of(yy_pos));
  if (m_limit_passed) result = 2;
  // Syntax errors void the tree even when the generated parser recovered and returned 0.
  if (result != 0 || m_errors.syntax_errors > 0) {
    dispose_tree(hEqTex);
    hEqTex = nullptr;
  }
  yy_stack_env.clear();
  // Rethrown last, so that the tree and the open environments are already freed.
  if (m_exception) std::rethrow_exception(m_exception);
  return result;
}

// Walks with its own stack, as a deep tree could exhaust the call stack. The root counts as 1, and
// the walk stops at the first node past the bound, so a larger result only means "too deep".
long TexParser::tree_depth(CEq* root) {
  long deepest = 0;
  std::vector<std::pair<CEq*, long>> stack{{root, 1}};
  while (!stack.empty()) {
    auto [n, depth] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, depth);
    if (deepest > kTexMaxTreeDepth) break;
    for (CEq* c = n->m_child; c != nullptr; c = c->m_next) stack.push_back({c, depth + 1});
    if (n->m_phantom_box != nullptr) stack.push_back({n->m_phantom_box, depth + 1});
  }
  return deepest;
}

void TexParser::C1_yyerror(const char* message) {
  const bool syntax = std::string_view(message).starts_with("syntax error");
  const bool stack = std::string_view(message) == "memory exhausted";
  const char* text = syntax ? "TeX Syntax error!" : stack ? "TeX parser internal stack overflow." : message;
  if (syntax) {
    ++m_errors.syntax_errors;
    ++C1_pcyyerrct;
  }
  ++m_errors.count;
  if (m_errors.first.empty()) {
    m_errors.first = text;
    m_errors.first_offset = token_offset();
  }
}

bool TexParser::reduce(int rule, int length, TexValue* top, TexValue& value) {
  C1_yypvt = top;
  C1_yyval = &value;
  hE = hE1 = hE2 = hB = hB1 = hA = nullptr;
  short result = -1;
  // The rule under test skips its action when it is not to throw, which leaves result at -1.
  if ((rule != g_fail_rule || g_fail_by_throwing) && rule >= 0 && rule < kTexRuleCount) {
    try {
      if (rule == g_fail_rule) throw MemoryFullError();
      result = (this->*parser_action_table[rule])();
    } catch (...) {
      // Kept for parse() to rethrow, so that no exception unwinds through the generated parser.
      m_exception = std::current_exception();
      result = -1;
    }
  }
  if (result >= 0) return true;
  char message[40];
  std::snprintf(message, sizeof message, "Parsing err at %d.", rule);
  C1_yyerror(message);
  m_action_result = result;
  // The generated parser leaves a failed rule's right-hand side alone.
  for (int k = 1; k <= length; ++k) discard(top[k - length]);
  return false;
}

void TexParser::discard(TexValue& value) {
  switch (value.kind) {
    case TexValue::Kind::Node: {
      // An action may already have linked the node under another, so the whole structure is freed
      // from its topmost parent.
      CEq* n = value.node;
      while (n->m_parent != nullptr) n = n->m_parent;
      dispose_list(n);
      break;
    }
    case TexValue::Kind::Text: delete[] value.text; break;
    default: break;
  }
  // Emptied so that discarding the same value again frees nothing.
  value = TexValue();
}

CEq* TexParser::made(CEq* node) {
  if (node == nullptr) return nullptr;
  // A template from a model builder counts as one node here, whatever slots it brings.
  if (++m_nodes > kTexMaxNodes) {
    dispose_tree(node);
    limit("TeX node limit", offset_of(yy_pos));
    return nullptr;
  }
  return node;
}

bool TexParser::can_make(size_t count) {
  // made() can push m_nodes past the bound; without the min the difference would be negative and
  // wrap to a huge size_t. With three nodes left, a count of 3 passes and 4 is refused.
  if (count <= size_t(kTexMaxNodes - std::min(m_nodes, kTexMaxNodes))) return true;
  limit("TeX node limit", token_offset());
  return false;
}

void TexParser::dispose_tree(CEq* node) {
  std::vector<CEq*> stack;
  if (node != nullptr) stack.push_back(node);
  while (!stack.empty()) {
    CEq* n = stack.back();
    stack.pop_back();
    for (CEq* c = n->m_child; c != nullptr; c = c->m_next) stack.push_back(c);
    // Cleared once the children are on the stack, so that eq_dispose_all() neither recurses into
    // them nor frees them twice.
    n->m_child = nullptr;
    if (n->m_phantom_box != nullptr) stack.push_back(n->m_phantom_box);
    n->m_phantom_box = nullptr;
    eq_dispose_all(n);
  }
}

void TexParser::dispose_list(CEq* node) {
  if (node == nullptr) return;
  while (node->m_prev != nullptr) node = node->m_prev;
  while (node != nullptr) {
    CEq* next = node->m_next;
    dispose_tree(node);
    node = next;
  }
}

// ---- Environments ----

void TexParser::push_env(std::unique_ptr<YYENV> env) {
  // Taken before the move empties env; the object itself stays put when the vector grows.
  yy_env = env.get();
  yy_stack_env.push_back(std::move(env));
  yy_style_flag = 0;
}

void TexParser::pop_env() {
  if (!yy_stack_env.empty()) yy_stack_env.pop_back();
  yy_env = GetStackValue();
}

int TexParser::next_token(TexValue& value) {
  try {
    return C1_yylex(value);
  } catch (...) {
    // Out of memory in the lexer: the parse ends; parse() frees what it
    // made and passes the exception on.
    m_exception = std::current_exception();
    // Makes parse() take its failure path and free the tree before it rethrows.
    m_limit_passed = true;
    value = TexValue();
    return kTexEnd;
  }
}
