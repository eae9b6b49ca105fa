// The reader of the TeX dialect: a hand-written lexer (TexLexer.cpp) feeding
// an LALR(1) parser that Bison generates from TexGrammar.y, whose rule
// actions (TexActions.cpp) build the node tree with the model's creators and
// the reader's own builders (TexBuilders.cpp).
//
// One TexParser reads one text. It holds every piece of reader state: the
// working text with the lexer's position and mode, the macro environments,
// the font definitions, the error record and the nodes under construction.
// It owns what it makes: whatever the outcome, everything but the tree handed
// out by take_result() is freed when the parser goes.
//
// The text comes from outside (paste, files), so every resource it can make
// the reader spend is bounded (kTex* below); passing a bound is an error
// that names the bound and the byte offset, and the parse yields no tree.
#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/HFontInfo.h"
#include "foundation/rbtree.h"
#include "model/CEq.h"
#include "model/kvf/KvfReader.h"
#include "texdialect/TexSymbolNames.h"

class CEqn;

// ---- Bounds on what one text may make the reader spend ----
inline constexpr size_t kTexMaxTextBytes = size_t(16) << 20;
inline constexpr size_t kTexMaxCommandBytes = 256;  // a command name with its backslash
inline constexpr size_t kTexMaxMacroBytes = size_t(64) << 10;  // a macro body or argument list
inline constexpr long kTexMaxExpansions = 10000;
inline constexpr size_t kTexMaxExpandedBytes = size_t(16) << 20;
// Groups nest as deep as KVF objects may.
inline constexpr long kTexMaxGroupDepth = kKvfMaxDepth;
// The parser's stack: room for the entries of kTexMaxGroupDepth nested
// groups, each of which takes a few (a command, its argument, the group's
// opening and its rows), and of what stands between them.
inline constexpr long kTexMaxStackDepth = 8 * kTexMaxGroupDepth + 256;
// Nodes and tree depth as the KVF reader allows them.
inline constexpr long kTexMaxNodes = KvfBudget().nodes;
inline constexpr long kTexMaxTreeDepth = kKvfMaxDepth;

// ---- Token numbers the lexer returns (the grammar's %token numbers) ----
enum TexToken : int {
  kTexEnd = -1,
  kTexAmpersand = 38,
  kTexLeft = 257,
  kTexRight = 258,
  kTexCr = 265,
  kTexMatrix = 267,
  kTexEqalign = 272,
  kTexMathstyle = 278,
  kTexFunctionName = 279,
  kTexOtherCmd = 280,
  kTexThickness = 293,
  kTexAbove = 294,
  kTexDef = 299,
  kTexGdef = 300,
  kTexLeftSub = 301,
  kTexLeftSup = 302,
  kTexSub = 303,
  kTexSup = 304,
  kTexLimits = 305,
  kTexNolimits = 306,
  kTexBareLimits = 307,
  kTexBareNolimits = 308,
  kTexParallel = 312,
  kTexText = 277,  // \text: its group is text, whose blanks are spaces
  // \big ... \Biggm: a delimiter of TeX's sizes, which the dialect does not keep.
  kTexFirstSizingWord = 445,
  kTexLastSizingWord = 460,
  kTexMathOpen = 317,
  kTexMathClose = 318,
  kTexGroupOpen = 319,
  kTexGroupClose = 320,
  kTexTextStart = 321,
  kTexTextEnd = 322,
  kTexFont = 345,
  kTexFontCmd = 346,
  kTexSizeCmd = 347,
  kTexRm = 348,
  kTexBf = 349,
  kTexIt = 350,
  kTexInt = 364,
  kTexThinspace = 391,
  kTexMedspace = 392,
  kTexThickspace = 393,
  kTexSpace = 394,
  kTexExcl = 397,
  kTexDot = 403,
  kTexPrimes = 415,
  kTexLparen = 418,
  kTexRparen = 419,
  kTexLbracket = 420,
  kTexRbracket = 421,
  kTexLbrace = 422,
  kTexRbrace = 423,
  kTexLangle = 425,
  kTexRangle = 426,
  kTexVert = 427,
  kTexDvert = 428,
  kTexChar = 479,
  kTexTwobyteChar = 480,
  kTexSymbol = 481,
  kTexTwobyteRun = 482,
  kTexCharRun = 483,
  // A delimiter of plain TeX the dialect has no command of its own for; its
  // value is the stretchy kind.
  kTexStretchyDelimiter = 495,
};

// A value on the parser's stack: a node (or list), a token number, an
// integer, or a text the value owns (the runs, unknown commands and font
// names the lexer hands over). Plain data: the generated parser copies it
// bytewise, and the parser object frees what a discarded value still owns.
struct TexValue {
  enum class Kind : UInt8 { None, Node, Number, Real, Text };
  Kind kind = Kind::None;
  union {
    CEq* node;
    SInt32 number;
    float real;  // \size in points
    char* text;  // NUL-terminated, from new[]
  };
  TexValue() : node(nullptr) {}
  static TexValue Node(CEq* n) {
    TexValue v;
    v.kind = n ? Kind::Node : Kind::None;
    v.node = n;
    return v;
  }
  static TexValue Number(SInt32 n) {
    TexValue v;
    v.kind = Kind::Number;
    v.number = n;
    return v;
  }
  static TexValue Real(float r) {
    TexValue v;
    v.kind = Kind::Real;
    v.real = r;
    return v;
  }
  // A value owning a copy of text.
  static TexValue Text(std::string_view text);
  CEq* as_node() const { return kind == Kind::Node ? node : nullptr; }
  SInt32 as_number() const { return kind == Kind::Number ? number : 0; }
};

// The messages of one parse: they are collected, not shown; the caller
// shows the first (with its offset) once.
struct TexReadErrors {
  std::string first;       // the first message's text; empty when none
  size_t first_offset = 0; // the byte offset it refers to
  long count = 0;          // every message given
  long syntax_errors = 0;  // "TeX Syntax error!" messages (they void the result)
};

// A macro: its name with the backslash, and its body.
struct YYDEF {
  std::string name;
  std::string body;
};
using YYDEFList = std::vector<YYDEF>;  // the newest definition last

// A group environment: the font in force and the macros defined in it.
struct YYENV {
  HFontInfo font;
  YYDEFList defs;
  // A face switch was given here or around: characters take the style that
  // face stands for, where one does.
  bool face_given = false;
};

// A \font definition: the command word without its backslash and the font
// name given.
struct YYFONTDEF {
  std::string name;
  std::string value;
};
SInt16 compare_font_def(const void* key, const void* data);
SInt16 compare_font_name(const void* key, const void* data);
void free_font_def(const void* data);

class TexParser {
 public:
  // Reads text for document (whose tables answer the symbol, function and
  // size questions; it is not changed).
  TexParser(CEqn& document, std::string_view text, TexSymbolNames names = TexSymbolNames::kAbbreviated);
  ~TexParser();
  TexParser(const TexParser&) = delete;
  TexParser& operator=(const TexParser&) = delete;

  // Runs the parse once: 0 accepted (see result()), 1 abandoned, a negative
  // value when a rule's action failed, 2 when a bound was passed. Rethrows
  // an exception that left an action (out of memory) after freeing
  // everything.
  int parse();
  // The root box of an accepted parse without errors; null otherwise. The
  // caller owns it after take_result().
  CEq* result() const { return hEqTex; }
  CEq* take_result();
  const TexReadErrors& errors() const { return m_errors; }
  // The commands of LaTeX handed over (TexSymbolNames::kWhole) that the
  // dialect does not read whole, each once, in the order met: those it does
  // not know, which the tree shows as written, and the sizing words
  // ("\big"), whose delimiter it reads in its own size.
  const std::vector<std::string>& unknown_commands() const { return m_unknown_commands; }
  // The sibling links the parse walked to build its lists: the work of
  // building rows, which grows with their length (a walk along the row per
  // item would grow with its square).
  long links_walked() const { return m_links_walked; }

  // ---- The lexer (TexLexer.cpp) ----
  // The next token and its value; kTexEnd at the end of input.
  int C1_yylex(TexValue& value);
  // C1_yylex for the generated parser: no exception leaves it.
  int next_token(TexValue& value);
  // The byte offset of the last token's start in the text given (inside a
  // macro's expansion: the end of the call).
  size_t token_offset() const { return offset_of(m_token_start); }
  size_t offset_of(size_t pos) const {
    const size_t offset = m_consumed + (pos > m_expansion_ahead ? pos - m_expansion_ahead : 0);
    return offset < m_input_size ? offset : m_input_size;
  }

  // ---- What the grammar's driver calls ----
  void C1_yyerror(const char* message);
  // Runs rule r's action on the right-hand side ending at top (values
  // top[1 - n] ... top[0]) with the result in value; false ends the parse.
  bool reduce(int rule, int length, TexValue* top, TexValue& value);
  // Frees what a value discarded by the parser still owns.
  void discard(TexValue& value);

  // Test hook: the action of this rule fails as a builder that ran out of
  // memory would (0: none), or throws as the memory functions do.
  static void test_fail_rule(int rule, bool throwing = false);

  // ---- Node helpers shared by the actions and builders ----
  CEqn& document() { return __eqn; }
  // Counts a node the reader made against kTexMaxNodes; null (and the
  // error) past it. Every node the reader makes passes through here.
  CEq* made(CEq* node);
  // False (and the error) when count more nodes would pass kTexMaxNodes:
  // a long run is refused before its nodes are made.
  bool can_make(size_t count);
  // False (and the error) when item, an infix operator about to follow
  // `before` (the row's last node, or null) in its row, makes that row's
  // chain of them nest deeper than kTexMaxTreeDepth.
  bool infix_chain_fits(const CEq* item, const CEq* before);
  // Frees node with all it owns, however deep (the model's disposal
  // recurses); null is ignored.
  static void dispose_tree(CEq* node);
  // dispose_tree of every member of node's sibling list.
  static void dispose_list(CEq* node);
  // Records a bound passed at offset; the lexer then ends the input.
  void limit(const char* message, size_t offset);
  bool limit_passed() const { return m_limit_passed; }

  // ---- Environments (TexActions.cpp) ----
  YYENV* GetStackValue() { return yy_stack_env.empty() ? nullptr : yy_stack_env.back().get(); }
  void push_env(std::unique_ptr<YYENV> env);
  void pop_env();
  const YYDEF* yy_is_all_def(const std::string& name) const;
  const std::string* yy_is_font_def(const std::string& name) const;
  // The symbol-table row a command name (with its backslash) stands for,
  // by the names the parser was given; -1 for none.
  SInt32 symbol_row(const std::string& name);
  void yy_set_font(CEq* node);
  bool take_face_as_style(CEq* character);

  // ---- Rule actions (TexActions.cpp; tx3's rules go through the same table) ----
  using Action = short (TexParser::*)();
  TexValue* C1_yypvt = nullptr;  // top of the right-hand side
  TexValue* C1_yyval = nullptr;  // the left-hand side's value
  // The k-th (1-based) symbol of a rule of n symbols.
  TexValue& rhs(int k, int n) { return C1_yypvt[k - n]; }
  CEq* hE = nullptr;  // scratch registers of the actions, cleared before each
  CEq* hE1 = nullptr;
  CEq* hE2 = nullptr;
  CEq* hB = nullptr;
  CEq* hB1 = nullptr;
  CEq* hA = nullptr;
  int C1_pcyerrfl = 0;
  long C1_pcyyerrct = 0;

#define TEX_DECLARE_ACTION(r) short parser_action_##r();
#include "texdialect/TexActionList.inc"
#undef TEX_DECLARE_ACTION

 private:
  friend struct TexLexer;
  // Lexer pieces (TexLexer.cpp).
  int lex_loop(TexValue& value);
  int lex_command(TexValue& value, const std::string& name);
  // Notes a command of LaTeX handed over that the dialect does not read whole.
  void note_not_read_whole(const std::string& name);
  int lex_run(TexValue& value, bool inFormula);
  int lex_twobyte(TexValue& value);
  int line_break(TexValue& value);
  bool read_definition(int token);
  bool read_font_definition();
  bool expand(const YYDEF& macro, const std::string* arguments, size_t at);
  int finish(int token, TexValue& value, bool remember = true);
  // Text access: the unread text is m_text[yy_pos...]; m_consumed counts
  // the bytes of the given text dropped from its front, and the first
  // m_expansion_ahead bytes of m_text are macro expansions.
  size_t size() const { return m_text.size(); }
  UInt8 at(size_t i) const { return UInt8(m_text[i]); }
  size_t skip_control(size_t pos) const;
  long get_command(size_t pos, std::string& out);
  std::string escaped_underscore_words();
  size_t operator_word_end(size_t pos, std::string& word) const;
  size_t get_body(size_t pos, char open, char close, std::string& out, bool& tooLong) const;
  bool get_number(size_t& pos, double& number) const;
  void drop_consumed();

  // Actions' shared pieces (TexActions.cpp).
  short close_env();
  short make_chars(const char* text, bool run);
  short make_space(char kind, int count);
  short make_accent(int position, int kind);
  short make_stretchy(int kind);
  // (TexStructureActions.cpp)
  short large_operator(CEq* node);
  short symbol_operator(UInt16 row);
  short template_value(CEq* t);
  short filled(CEq* t, std::initializer_list<CEq*> slots);
  short limited_operator(int rule);
  short bare_script(int length, int sub, int sup);
  short script_on_base(int length, int base, int sub, int sup, bool limits);
  short script_rule(int length, int sub, int sup, bool switched);
  short rdivision(CEq* arg, CEq* sub);
  short math_class(UInt16 value);
  short mathop(int length, int sub, int sup, bool switched);
  void take_operator_symbol(CEq* t);
  short arrow_scripts(int length, int sub, int sup);
  short arrow_mark(CEq* t);
  short labelled(CEq* t);
  short infix(CEq* t, SInt32 mode);
  short brace_infix();
  short stacked_with_delimiters(int length);
  short binomial();
  short root(CEq* t, SInt32 mode, CEq* radicand, CEq* index);
  short fence(CEq* left, CEq* right);
  short phantom(EQTYPE type);
  CEq* matrix_of(CEq* group);

  CEqn& __eqn;
  std::deque<char> m_text;   // the working text (macros expand into it)
  size_t yy_pos = 0;         // position in m_text
  bool m_started = false;    // the first token (321) was given
  size_t m_consumed = 0;
  size_t m_expansion_ahead = 0;
  size_t m_input_size = 0;
  long m_links_walked = 0;
  TexSymbolNames m_symbol_names = TexSymbolNames::kAbbreviated;
  size_t m_token_start = 0;
  int yy_char = 0;           // the last token remembered
  int yy_flag = kTexMathClose;  // 317 inside a formula, 318 outside
  UInt16 yy_style_flag = 0;
  long m_group_depth = 0;
  // The group depth a \text group opened at (0: outside text), and whether
  // the last token was \text, whose group opens next.
  long m_text_depth = 0;
  bool m_text_opens = false;
  bool in_text() const { return m_text_depth > 0 && m_group_depth >= m_text_depth; }
  void close_group();
  long m_expansions = 0;
  size_t m_expanded_bytes = 0;
  long m_nodes = 0;
  // How many infix operators each one in a row being read ends, counting
  // itself (a \over b \over c nests the first fraction in the second).
  std::unordered_map<const CEq*, long> m_infix_chain;
  bool m_limit_passed = false;
  std::vector<std::unique_ptr<YYENV>> yy_stack_env;
  YYENV* yy_env = nullptr;
  YYDEFList yy_gdef;
  HRBTree yy_font_def{compare_font_def, free_font_def};
  CEq* hEqTex = nullptr;
  CEq* m_lone_group = nullptr;  // the last formula's one braced group of lines
  TexReadErrors m_errors;
  std::vector<std::string> m_unknown_commands;
  std::unordered_set<std::string> m_unknown_command_set;
  std::exception_ptr m_exception;
  static const Action parser_action_table[];
  short m_action_result = 0;
  static long tree_depth(CEq* root);
};

// The number of rules of the grammar (the action table's size).
extern const int kTexRuleCount;

bool yy_is_only_one_char_command(int token);
bool yy_is_large_op(int token);
