/*
 * Holds the fixed vocabulary that the tokeniser compares with the text, and a few lookups over it.
 * The tokeniser walks the alias, command and modifier tables from the top and stops at the first
 * row whose name stands at the position, so row order decides how a text is cut. Fences go by
 * index instead: a fence is kept as a row number of the opening table and one of the closing
 * table. The functions read constant data only and share no other state. The array sizes stand in
 * the header too, so adding a row means changing both places.
 */
#include "MathMLConvert/asciimath/AsciiMathTables.h"

#include <algorithm>
#include <iterator>

#include "MathMLConvert/asciimath/MlAsciiMath.h"

// Each alias names its symbol by id: the engine's table spells these
// symbols differently ("cap", "le") or not at all ("'", "-+"), so the short
// form is read here. "lt" and "gt" are the signs a page's markup would take
// for tags; "|==" is the double-barred turnstile, not the table's "models".
// The reference parser's other names follow: its LaTeX-like words the
// engine spells otherwise ("le", "iff", "lceiling"), its own words ("lamda",
// "mlt", "!sub"), and its angle brackets and ceiling signs standing alone.
// A longer name comes before a shorter one it begins with.
const AsciiMathAlias kAsciiMathAliases[62] = {
    {"nnn", "bigcap", 84, 0},  {"uuu", "bigcup", 86, 0}, {"nn", "cap", 128, 0},    {"uu", "cup", 147, 0},
    {"times", "xx", 464, 0},   {"->>", "twoheadrightarrow", 477, 0}, {"->", "rarr", 401, 0},
    {"<-", "larr", 201, 0},    {"|->", "brarr", 286, 0}, {">->>", "\u2916", -1, 0}, {">->", "trarr", 556, 0},
    {"...", "ldots", 246, 0},
    {"CC", "bbbC", -1, 'C'},   {"NN", "bbbN", -1, 'N'},  {"QQ", "bbbQ", -1, 'Q'},  {"RR", "bbbR", -1, 'R'},
    {"ZZ", "bbbZ", -1, 'Z'},   {"<=>", "hArr", 21, 0},   {"=>", "rArr", 37, 0},    {">=", "ge", 198, 0},
    {"<=", "le", 257, 0},      {"to", "rarr", 401, 0},   {"lt=", "le", 257, 0},    {"gt=", "ge", 198, 0},
    {"lt", "<", 574, 0},       {"gt", ">", 575, 0},      {"divide", "-:", 169, 0}, {"'", "prime", 388, 0},
    {"-+", "mp", 293, 0},      {"|==", "vDash", 500, 0}, {"|><|", "bowtie", 104, 0}, {"|><", "ltimes", 284, 0},
    {"><|", "rtimes", 411, 0},
    {"-lt", "prec", 380, 0},   {"/_\\", "triangle", 467, 0}, {":'", "because", 80, 0},
    {"<<", "langle", 241, 0},  {">>", "rangle", 392, 0}, {"lceiling", "lceil", 245, 0}, {"rceiling", "rceil", 396, 0},
    {"le", "le", 257, 0},      {"iff", "hArr", 21, 0},   {"implies", "rArr", 37, 0}, {"dArr", "Downarrow", 9, 0},
    {"lamda", "lambda", 240, 0}, {"Lamda", "Lambda", 19, 0}, {"mlt", "ll", 269, 0}, {"mgt", "gg", 202, 0},
    {"ddag", "ddag", 158, 0},  {"dag", "dag", 154, 0},
    {"!sube", "nsubseteq", 329, 0}, {"!supe", "nsupseteq", 333, 0}, {"!sub", "nsubset", 557, 0},
    {"!sup", "nsupset", 558, 0}, {"!-=", "nequiv", 564, 0},
    {"notsubseteq", "nsubseteq", 329, 0}, {"notsupseteq", "nsupseteq", 333, 0}, {"notsubset", "nsubset", 557, 0},
    {"notsupset", "nsupset", 558, 0}, {"notequiv", "nequiv", 564, 0}, {"o-", "ominus", 349, 0},
    // The reference parser's epsilon is the open one (its "epsi").
    {"epsilon", "epsi", 501, 0},
};

// Reads the alias table backwards, from symbol to short form. Several rows may name one symbol and
// the earliest wins: 401 stands at "->" and again at "to", so the answer is "->"; 257 gives "<="
// rather than "lt=" or "le". Reordering rows therefore changes what a writer puts out.
std::string_view AsciiMathAliasOf(int symbol) {
  // The symbol has to be a real id: -1 marks a row without one, and ">->>" is such a row with no
  // letter either, so -1 would find it.
  for (const AsciiMathAlias& alias : kAsciiMathAliases)
    if (alias.letter == 0 && alias.symbol == symbol) return alias.from;
  return {};
}

// The number is how many elements ReadCommandWord reads after the name, and how many slots it
// leaves when the text ends early. "/" and "//" have 1 because only the denominator follows them;
// NumeratorPass supplies the numerator from the tokens before. Names are matched as prefixes, so a
// longer one must stand above a shorter one it begins with: with "sin" above "sinh", "sinh x"
// would be cut into "sin" and a stray "h". "sqrt" and "root" share a kind and differ in their
// count.
const AsciiMathCommand kAsciiMathCommands[90] = {
    {"stackrel", 2, kAsciiMathOverset}, {"sqrt", 1, kAsciiMathRoot},       {"root", 2, kAsciiMathRoot},
    {"^", 1, kAsciiMathSuper},           {"_", 1, kAsciiMathSub},           {"bar", 1, kAsciiMathAccent},
    {"ul", 1, kAsciiMathUnderline},      {"hat", 1, kAsciiMathAccent},      {"vec", 1, kAsciiMathAccent},
    {"dot", 1, kAsciiMathAccent},        {"ddot", 1, kAsciiMathAccent},     {"dddot", 1, kAsciiMathAccent},
    {"//", 1, kAsciiMathSlashFraction},  {"/", 1, kAsciiMathFraction},      {"\\ ", 0, kAsciiMathSpace},
    {"quad", 0, kAsciiMathSpace},        {"qquad", 0, kAsciiMathSpace},     {"and", 0, kAsciiMathStandard},
    {"or", 0, kAsciiMathStandard},       {"if", 0, kAsciiMathStandard},     {"sinh", 0, kAsciiMathStandard},
    {"cosh", 0, kAsciiMathStandard},     {"tanh", 0, kAsciiMathStandard},   {"sin", 0, kAsciiMathStandard},
    {"cos", 0, kAsciiMathStandard},      {"tan", 0, kAsciiMathStandard},    {"csch", 0, kAsciiMathStandard},
    {"csc", 0, kAsciiMathStandard},      {"sech", 0, kAsciiMathStandard},   {"sec", 0, kAsciiMathStandard},
    {"coth", 0, kAsciiMathStandard},     {"cot", 0, kAsciiMathStandard},    {"arcsin", 0, kAsciiMathStandard},
    {"arccos", 0, kAsciiMathStandard},   {"arctan", 0, kAsciiMathStandard}, {"exp", 0, kAsciiMathStandard},
    {"log", 0, kAsciiMathStandard},      {"ln", 0, kAsciiMathStandard},     {"det", 0, kAsciiMathStandard},
    {"dim", 0, kAsciiMathStandard},      {"lim", 0, kAsciiMathStandard},    {"mod", 0, kAsciiMathStandard},
    {"gcd", 0, kAsciiMathStandard},      {"lcm", 0, kAsciiMathStandard},    {"lub", 0, kAsciiMathStandard},
    {"glb", 0, kAsciiMathStandard},      {"Lim", 0, kAsciiMathStandard},    {"min", 0, kAsciiMathStandard},
    {"max", 0, kAsciiMathStandard},      {"Sinh", 0, kAsciiMathStandard},   {"Cosh", 0, kAsciiMathStandard},
    {"Tanh", 0, kAsciiMathStandard},     {"Sin", 0, kAsciiMathStandard},    {"Cos", 0, kAsciiMathStandard},
    {"Tan", 0, kAsciiMathStandard},      {"Cot", 0, kAsciiMathStandard},    {"Sec", 0, kAsciiMathStandard},
    {"Csc", 0, kAsciiMathStandard},      {"Arcsin", 0, kAsciiMathStandard}, {"Arccos", 0, kAsciiMathStandard},
    {"Arctan", 0, kAsciiMathStandard},   {"Log", 0, kAsciiMathStandard},    {"Ln", 0, kAsciiMathStandard},
    {"text", 1, kAsciiMathTextCommand},  {"mbox", 1, kAsciiMathTextCommand}, {"obrace", 1, kAsciiMathBrace},
    {"ubrace", 1, kAsciiMathBrace},      {"overbrace", 1, kAsciiMathBrace}, {"underbrace", 1, kAsciiMathBrace},
    {"norm", 1, kAsciiMathNorm},         {"abs", 1, kAsciiMathNorm},        {"Abs", 1, kAsciiMathNorm},
    {"floor", 1, kAsciiMathNorm},        {"ceil", 1, kAsciiMathNorm},       {"overline", 1, kAsciiMathUnderline},
    {"underline", 1, kAsciiMathUnderline}, {"overset", 2, kAsciiMathOverset}, {"underset", 2, kAsciiMathUnderset},
    {"cancel", 1, kAsciiMathCancel},     {"tilde", 1, kAsciiMathAccent},    {"overarc", 1, kAsciiMathOverArc},
    {"overparen", 1, kAsciiMathOverArc}, {"color", 2, kAsciiMathColour},    {"frac", 2, kAsciiMathFrac},
    {"arcsec", 0, kAsciiMathStandard},   {"arccsc", 0, kAsciiMathStandard}, {"arccot", 0, kAsciiMathStandard},
    {"enspace", 0, kAsciiMathSpace},     {"id", 2, kAsciiMathWrapper},      {"class", 2, kAsciiMathWrapper},
};

// Compares the whole word and its case, which is why "lim" and "Lim" are both listed. These words
// are also in kAlone below: they take limits, yet do not bind the expression after them as "sin"
// does.
bool AsciiMathIsUnderOverWord(std::string_view word) {
  static constexpr std::string_view kWords[] = {"lim", "Lim", "min", "max"};
  return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

// Decides how far a fraction reaches. In "log_2 x/5" the numerator is all of "log_2 x", because
// "log" is a function word; in "lim_(x->0) x/5" it is the "x" alone.
bool AsciiMathIsFunctionWord(std::string_view word) {
  // A new kAsciiMathStandard row counts as a function unless it is listed here as well. Without
  // "and" in this list, "x and y/2" would take "and y" as its numerator instead of "y".
  static constexpr std::string_view kAlone[] = {"and", "or",  "if",  "dim", "lim", "Lim",
                                                "mod", "lub", "glb", "min", "max"};
  // Looks for the exact name, not a prefix, so the order of the command rows has no effect here.
  const auto command = std::find_if(std::begin(kAsciiMathCommands), std::end(kAsciiMathCommands),
                                    [&](const AsciiMathCommand& row) { return row.name == word; });
  // The test against the end comes first because the row may only be read when one was found. The
  // kind then drops commands that are no upright words: "sqrt" is in the table but gives false.
  return command != std::end(kAsciiMathCommands) && command->kind == kAsciiMathStandard &&
         std::find(std::begin(kAlone), std::end(kAlone), word) == std::end(kAlone);
}

// Tests the letter alone; the tokeniser checks for the parenthesis itself. So "f(x)/2" divides the
// whole application, while "f x/2" divides only the "x".
bool AsciiMathIsOneLetterFunction(std::string_view word) { return word == "f" || word == "g"; }

// "<<" and ">>" are the angle brackets, as MathJax reads them.
const std::string_view g_AsciiMathOpenFence[14] = {"{:",     "(:",       "(",   "[",  "{",        "langle",  "lfloor",
                                                   "lceiling", "|__",    "|~",  "|",  "ulcorner", "llcorner", "<<"};
// Positions matter as well as order: the tokeniser has 0 for the invisible fence and 10 for the
// bar written in as constants, so both rows must keep their places in the two tables. The two
// sides of a fence may come from different rows: "[0,1)" opens with row 3 and closes with row 2.
const std::string_view g_AsciiMathCloseFence[14] = {":}",     ":)",       ")",   "]",  "}",        "rangle",  "rfloor",
                                                    "rceiling", "__|",    "~|",  "|",  "urcorner", "lrcorner", ">>"};

// The LaTeX-named forms first: "mathbb" is no "bb" after "math"; a longer
// name before a shorter one it begins with.
const AsciiMathModifier kAsciiMathModifiers[19] = {
    {"mathbb", 0x21, -1}, {"mathbf", -1, 2},   {"mathcal", 0x22, -1}, {"mathtt", 0x25, -1},
    {"mathfrak", 0x23, -1}, {"mathsf", 0x24, -1}, {"bbsfit", 0x24, 6}, {"bbsf", 0x24, 2},
    {"bbit", -1, 6},      {"bbcc", 0x22, 2},   {"bbfr", 0x23, 2},     {"bbb", 0x21, -1},
    {"bb", -1, 2},        {"bold", -1, 2},     {"cc", 0x22, -1},      {"tt", 0x25, -1},
    {"fr", 0x23, -1},     {"sfit", 0x24, 4},   {"sf", 0x24, -1},
};

namespace {

struct FenceVariable {
  std::string_view name;
  int variable;
};
// Different spellings of one fence share a number: "langle", "(:" and "<<" are all 9. "|" has a
// single row, 22, as it is the same name on both sides. The names are distinct and compared whole,
// so rows may stand in any order.
constexpr FenceVariable kFenceVariables[] = {
    {"(", 3},         {")", 4},         {"[", 5},          {"]", 6},          {"{", 7},       {"}", 8},
    {"langle", 9},    {"(:", 9},        {"<<", 9},         {"rangle", 10},    {":)", 10},       {">>", 10},        {"lfloor", 11}, {"|__", 11},
    {"rfloor", 12},   {"__|", 12},      {"lceiling", 13},  {"|~", 13},        {"rceiling", 14}, {"~|", 14},
    {"|", 22},        {"ulcorner", 63}, {"urcorner", 64},  {"llcorner", 65},  {"lrcorner", 66},
};

}  // namespace

// Takes the name, not the row index that a token stores, so a caller looks the index up in the
// opening or closing table first.
int AsciiMathFenceVariable(std::string_view fence) {
  for (const FenceVariable& row : kFenceVariables)
    if (row.name == fence) return row.variable;
  // "{:" and ":}" have no row on purpose and end here, so the result does not tell an invisible
  // fence from an unknown name.
  return -1;
}
