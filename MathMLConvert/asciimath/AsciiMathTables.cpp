#include "MathMLConvert/asciimath/AsciiMathTables.h"

#include "MathMLConvert/asciimath/MlAsciiMath.h"

// Each alias names its symbol by id: the engine's table spells these
// symbols differently ("cap", "le"), so the short form is read here.
const AsciiMathAlias kAsciiMathAliases[20] = {
    {"nnn", "bigcap", 84, 0},  {"uuu", "bigcup", 86, 0}, {"nn", "cap", 128, 0},    {"uu", "cup", 147, 0},
    {"times", "xx", 464, 0},   {"->", "rarr", 401, 0},   {"<-", "larr", 201, 0},   {"|->", "brarr", 286, 0},
    {">->", "trarr", 556, 0},  {"...", "ldots", 246, 0}, {"CC", "bbbC", -1, 'C'},  {"NN", "bbbN", -1, 'N'},
    {"QQ", "bbbQ", -1, 'Q'},   {"RR", "bbbR", -1, 'R'},  {"ZZ", "bbbZ", -1, 'Z'},  {"<=>", "hArr", 21, 0},
    {"=>", "rArr", 37, 0},     {">=", "ge", 198, 0},     {"<=", "le", 257, 0},     {"to", "rarr", 401, 0},
};

using K = AsciiMathKind;
const AsciiMathCommand kAsciiMathCommands[41] = {
    {"stackrel", 2, K::kStackrel}, {"sqrt", 1, K::kRoot},       {"root", 2, K::kRoot},
    {"^", 1, K::kSuper},           {"_", 1, K::kSub},           {"bar", 1, K::kAccent},
    {"ul", 1, K::kUnderline},      {"hat", 1, K::kAccent},      {"vec", 1, K::kAccent},
    {"dot", 1, K::kAccent},        {"ddot", 1, K::kAccent},     {"dddot", 1, K::kAccent},
    {"//", 1, K::kSlashFraction},  {"/", 1, K::kFraction},      {"\\ ", 0, K::kSpace},
    {"quad", 0, K::kSpace},        {"qquad", 0, K::kSpace},     {"and", 0, K::kStandard},
    {"or", 0, K::kStandard},       {"if", 0, K::kStandard},     {"sinh", 0, K::kStandard},
    {"cosh", 0, K::kStandard},     {"tanh", 0, K::kStandard},   {"sin", 0, K::kStandard},
    {"cos", 0, K::kStandard},      {"tan", 0, K::kStandard},    {"csc", 0, K::kStandard},
    {"sec", 0, K::kStandard},      {"cot", 0, K::kStandard},    {"log", 0, K::kStandard},
    {"ln", 0, K::kStandard},       {"det", 0, K::kStandard},    {"dim", 0, K::kStandard},
    {"lim", 0, K::kStandard},      {"mod", 0, K::kStandard},    {"gcd", 0, K::kStandard},
    {"lcm", 0, K::kStandard},      {"Lim", 0, K::kStandard},    {"min", 0, K::kStandard},
    {"max", 0, K::kStandard},      {"text", 1, K::kTextCommand},
};

const std::string_view g_AsciiMathOpenFence[13] = {"{:",     "(:",       "(",   "[",  "{",        "langle",  "lfloor",
                                                   "lceiling", "|__",    "|~",  "|",  "ulcorner", "llcorner"};
const std::string_view g_AsciiMathCloseFence[13] = {":}",     ":)",       ")",   "]",  "}",        "rangle",  "rfloor",
                                                    "rceiling", "__|",    "~|",  "|",  "urcorner", "lrcorner"};

const AsciiMathModifier kAsciiMathModifiers[6] = {
    {"bbb", 0x21, -1}, {"bb", -1, 2}, {"cc", 0x22, -1}, {"tt", 0x25, -1}, {"fr", 0x23, -1}, {"sf", 0x24, -1},
};

namespace {

struct FenceVariable {
  std::string_view name;
  int variable;
};
constexpr FenceVariable kFenceVariables[] = {
    {"(", 3},         {")", 4},         {"[", 5},          {"]", 6},          {"{", 7},       {"}", 8},
    {"langle", 9},    {"(:", 9},        {"rangle", 10},    {":)", 10},        {"lfloor", 11}, {"|__", 11},
    {"rfloor", 12},   {"__|", 12},      {"lceiling", 13},  {"|~", 13},        {"rceiling", 14}, {"~|", 14},
    {"|", 22},        {"ulcorner", 63}, {"urcorner", 64},  {"llcorner", 65},  {"lrcorner", 66},
};

}  // namespace

int AsciiMathFenceVariable(std::string_view fence) {
  for (const FenceVariable& row : kFenceVariables)
    if (row.name == fence) return row.variable;
  return -1;
}
