// The engine's constant tables. The symbol and 8-bit character tables are
// generated (tools/symbols/); the others are short enough to stand here.
#include "MathMLConvert/core/MlEntities.h"

const stentitysymbol astEntitySymbol[741] = {
#include "MathMLConvert/core/MlEntitySymbolTable.inc"
};

#include "MathMLConvert/core/MlEntityUnicodeTable.inc"

// Stretchy characters of templates by KVF variable number. Variables 33, 34,
// 9, 10, 15, 16, 19 and 20 come twice: a lookup by number takes the later
// row, one by character the earlier. The over and under braces and
// parentheses are read in their old compatibility forms (U+FE35 to U+FE38)
// and written in the forms browsers draw (U+23DC to U+23DF). Entity names are those of the bundled MathML DTD:
// the white square and tortoise-shell brackets carry the names that DTD gives
// them (lobrk, lbbrk), the newer mathematical white brackets (which it does
// not name) and the triple bar (which no entity set names) a numeric form,
// and the double bar of variables 55 and 56 "Vert".
const stentitychar astEntityVariable[77] = {
    {0, 0, 1, "?"},          {1, 0x222B, 1, "int"},        {2, 0x222E, 2, "conint"},
    {3, 0x0028, 1, "lpar"},  {4, 0x0029, 2, "rpar"},       {5, 0x005B, 1, "lbrack"},
    {6, 0x005D, 2, "rbrack"}, {7, 0x007B, 1, "lcub"},      {8, 0x007D, 2, "rbrace"},
    {9, 0x2329, 1, "lang"},  {10, 0x232A, 1, "rang"},      {11, 0x230A, 1, "lfloor"},
    {12, 0x230B, 1, "rfloor"}, {13, 0x2308, 1, "lceil"},   {14, 0x2309, 1, "rceil"},
    {15, 0xFE37, 2, "OverBrace"}, {16, 0xFE38, 2, "UnderBrace"}, {17, 0x23B4, 1, "tbrk"},
    {18, 0x23B5, 1, "bbrk"}, {19, 0xFE35, 2, "OverParenthesis"}, {20, 0xFE36, 2, "UnderParenthesis"},
    {21, 0x002F, 1, "sol"},  {22, 0x007C, 2, "VerticalLine"}, {23, 0x2500, 1, "boxh"},
    {24, 0x2016, 2, "Vert"}, {25, 0x003D, 1, "equals"},    {26, 0x2191, 1, "uarr"},
    {27, 0x2193, 1, "darr"}, {28, 0x2195, 1, "varr"},      {29, 0x2190, 1, "larr"},
    {30, 0x2192, 1, "rarr"}, {31, 0x2194, 1, "harr"},      {32, 0x00F7, 1, "divide"},
    {33, 0x301A, 2, "lobrk"}, {34, 0x301B, 2, "robrk"},    {33, 0x27E6, 2, "#x27E6"},
    {34, 0x27E7, 2, "#x27E7"}, {9, 0x27E8, 2, "lang"},     {10, 0x27E9, 2, "rang"},
    {35, 0, 1, "?"},         {36, 0x2216, 1, "setmn"},     {37, 0x2A2F, 1, "Cross"},
    {38, 0, 1, "?"},         {39, 0x3014, 2, "lbbrk"},     {40, 0x3015, 2, "rbbrk"},
    {41, 0x02DC, 1, "tilde"}, {42, 0x0302, 2, "Hat"},      {43, 0x2232, 2, "cwconint"},
    {44, 0x2233, 2, "awconint"}, {45, 0x21C4, 1, "rlarr"}, {46, 0x21C4, 1, "rlarr"},
    {47, 0x21C4, 1, "rlarr"}, {48, 0x21CC, 1, "rlhar"},    {49, 0x21CC, 1, "rlhar"},
    {50, 0x21CC, 1, "rlhar"}, {51, 0x21BC, 1, "lharu"},    {52, 0x21BD, 1, "lhard"},
    {53, 0x21C0, 1, "rharu"}, {54, 0x21C1, 1, "rhard"},    {55, 0x2016, 2, "Vert"},
    {56, 0x2016, 2, "Vert"}, {57, 0x2980, 2, "#x2980"},      {58, 0, 1, "?"},
    {59, 0, 1, "?"},         {60, 0, 1, "?"},              {61, 0, 1, "?"},
    {62, 0, 1, "?"},         {63, 0x231C, 1, "ulcorn"},  {64, 0x231D, 1, "urcorn"},
    {65, 0x231E, 1, "dlcorn"}, {66, 0x231F, 1, "drcorn"}, {67, 0, 1, "?"},
    {68, 0, 1, "?"},         {15, 0x23DE, 2, "#x23DE"},    {16, 0x23DF, 2, "#x23DF"},
    {19, 0x23DC, 2, "#x23DC"}, {20, 0x23DD, 2, "#x23DD"},
};

// clang-format off
const stmodeldecoration astModelDecoration[26] = {
    {69, 0x27E7},  {70, 0x27E6},  // white square brackets
    {71, 0x23E1},  {72, 0x23E0},  // tortoise shell brackets
    {73, 0xFE40},  {74, 0xFE3F},  // angle brackets, horizontal forms
    {75, 0x25BF},  {76, 0x25B5},  // small triangles: U+25B3 is the wide one
    {77, 0x2323},  {78, 0x2322},  // smile, frown
    {79, 0x2B2D},  {80, 0x25AD},  // horizontal ellipse, rectangle
    {81, 0x2026},  {82, 0x2508},  // ellipsis, quadruple dash
    {83, 0x2B0F},  {84, 0x2B0E},  // arrows bent at a tip
    {85, 0x2B11},  {86, 0x2B10},
    {87, 0x21C8},  {88, 0x21CA},  // paired arrows
    {89, 0x2294},  {90, 0x2293},  // square cup, square cap
    {91, 0x2AF2},  {92, 0x2AF5},  // barred parallel, barred triple bar
    {93, 0x223F},  // sine wave
    {94, 0x25C7},  // white diamond
};
// clang-format on

const stentitychar astEntityAccent[30] = {
    {0, 0, 1, "?"},           {1, 0, 1, "?"},          {2, 0x00AF, 1, "macr"},   {3, 0x2192, 1, "rarr"},
    {4, 0x02DC, 1, "tilde"},  {5, 0x2032, 1, "prime"}, {6, 0x2033, 1, "Prime"},  {7, 0x2034, 1, "tprime"},
    {8, 0x02D9, 1, "dot"},    {9, 0x00A8, 1, "die"},   {10, 0x20DB, 2, "tdot"},  {11, 0x02C7, 2, "caron"},
    {12, 0x0302, 2, "Hat"},   {13, 0x02D8, 1, "breve"}, {14, 0x00B4, 1, "acute"}, {15, 0x0060, 1, "grave"},
    {16, 0x2035, 1, "bprime"}, {17, 0, 1, "?"},        {18, 0, 1, "?"},          {19, 0x02DD, 1, "dblac"},
    {20, 0x00B0, 1, "deg"},   {21, 0x00B0, 1, "deg"},  {22, 0, 1, "?"},          {23, 0, 1, "?"},
    {24, 0, 1, "?"},          {25, 0x2322, 1, "frown"}, {26, 0x2194, 1, "harr"},  {27, 0x2190, 1, "larr"},
    {28, 0x21C0, 1, "rharu"}, {29, 0x21BC, 1, "lharu"},
};

const stentitychar astEntityOtherSymbol[12] = {
    {0, 0x222B, 1, "int"},      {0, 0x222C, 2, "Int"},      {0, 0x222D, 2, "iiint"}, {0, 0x222E, 2, "oint"},
    {0, 0x222F, 2, "Conint"},   {0, 0x2230, 2, "Cconint"},  {0, 0x2232, 2, "cwconint"},
    {0, 0x2233, 2, "awconint"}, {0, 0x2192, 1, "rarr"},     {0, 0x2190, 1, "larr"},  {0, 0x21C0, 1, "rharu"},
    {0, 0x21BD, 1, "lhard"},
};

const stlatexpackage astLatexPackage[13] = {
    {0x001, "AMS-Latex"}, {0x004, "latexsym"}, {0x008, "mathabxm"},  {0x010, "txfonts"},  {0x020, "pxfonts"},
    {0x040, "wasysym"},   {0x080, "MnSymbol"}, {0x100, "mathdesign"}, {0x200, "eurosym"}, {0x400, "textcomp"},
    {0x800, "fontenc"},   {0x1000, "mathtools"}, {0x2000, "cancel"},
};

const st_convertintegraldata astEntityIntegral[8] = {
    {0, 1, true, 0x222B, 200, 440, "\\int", "?", "int"},
    {0, 2, true, 0x222C, 200, 440, "\\iint", "?", "?"},
    {0, 3, true, 0x222D, 200, 440, "\\iiint", "?", "?"},
    {1, 1, true, 0x222E, 200, 440, "\\oint", "?", "oint"},
    {1, 2, true, 0x222F, 200, 440, "\\oiint", "?", "?"},
    {1, 3, true, 0x2230, 200, 440, "\\oiiint", "?", "?"},
    {43, 1, false, 0x2232, 372, 554, "\\ointclockwise", "\\lcircleleftint", "?"},
    {44, 1, false, 0x2233, 372, 554, "\\ointctrclockwise", "\\rcirclerightint", "?"},
};

// The n-ary operators (U+22C2, U+22C3, U+2A00 to U+2A06) are the large
// operators; the binary signs (U+2229, U+222A, U+2295 ...) stand between two
// operands and read as the symbol table's signs.
const st_convertsumdata astEntitySum[12] = {
    {450, 0x2211, 200, 440, "\\sum", "sum"},         {389, 0x220F, 200, 440, "\\prod", "prod"},
    {145, 0x2210, 200, 440, "\\coprod", "?"},        {84, 0x22C2, 200, 440, "\\bigcap", "bigcap"},
    {86, 0x22C3, 200, 440, "\\bigcup", "bigcup"},    {90, 0x2A06, 200, 440, "\\bigsqcup", "bigsqcup"},
    {96, 0x22C0, 200, 440, "\\bigwedge", "bigwedge"}, {95, 0x22C1, 200, 440, "\\bigvee", "bigvee"},
    {94, 0x2A04, 200, 440, "\\biguplus", "?"},       {87, 0x2A00, 200, 440, "\\bigodot", "?"},
    {88, 0x2A01, 200, 440, "\\bigoplus", "?"},       {89, 0x2A02, 200, 440, "\\bigotimes", "?"},
};
