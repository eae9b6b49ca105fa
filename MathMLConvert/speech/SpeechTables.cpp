// The words of the spoken-math language, each table searched in row order.
#include "MathMLConvert/speech/MlMathSpeech.h"

// The number of each modifier is its row.
const SpeechWord astSpeechModifier[14] = {
    {"squared", 0},         {"cubed", 1},       {"over bar", 2},     {"vector", 3},        {"over tilde", 4},
    {"over dot", 5},        {"over double dot", 6}, {"over triple dot", 7}, {"over hat", 8},  {"over degree", 9},
    {"prime", 10},          {"double prime", 11},   {"triple prime", 12},   {"degree", 13},
};

// Spoken names of symbols that begin with "squared" and are no square.
const std::string_view astSpeechSquaredSymbol[4] = {"squared dot", "squared minus", "squared plus", "squared times"};

// Searched as whole words, so "sub" and "subscript" do not compete and the row order is free. The
// numbers 11 to 16 must stay on the ReadScript places of kReaders. "over" is reached only when no
// modifier such as "over bar" matched first.
const SpeechWord astSpeechCommand[21] = {
    {"fraction", kSpeechFraction},       {"vertical division", kSpeechDivision}, {"superscript", 11},
    {"subscript", 12},                   {"overscript", 13},                     {"underscript", 14},
    {"subsuperscript", 15},              {"underoverscript", 16},                {"sub", kSpeechSub},
    {"super", kSpeechSuper},             {"over", kSpeechOver},                  {"under", kSpeechUnder},
    {"squareroot", kSpeechSquareRoot},   {"root index", kSpeechRootIndex},       {"table", kSpeechTable},
    {"crossout", kSpeechCrossOut},       {"open", kSpeechFence},                 {"cuberoot", kSpeechCubeRoot},
    {"quadroot", kSpeechQuadRoot},       {"to the power of", kSpeechSuper},      {"binomial", kSpeechBinomial},
};

// Searched after the symbol names, which is why GetNextElement keeps "sum", "union" and
// "intersection" from being taken as symbols. The numbers 22 to 25 are places of ReadSum in
// kReaders.
const SpeechWord astSpeechOperator[13] = {
    {"sum", kSpeechSum},
    {"contour integral", kSpeechContourIntegral},
    {"double contour integral", kSpeechDoubleContourIntegral},
    {"triple contour integral", kSpeechTripleContourIntegral},
    {"integral", kSpeechIntegral},
    {"double integral", kSpeechDoubleIntegral},
    {"triple integral", kSpeechTripleIntegral},
    {"product", 22},
    {"coproduct", 23},
    {"intersection", 24},
    {"union", 25},
    {"space", kSpeechSpace},
    {"slash", kSpeechSlash},
};

// "right bracket" opens and "left bracket" closes as well: reversed
// interval brackets can be spoken. The spoken-text writer says "left
// ceiling": that name comes before "left ceil", which begins it.
const SpeechWord astSpeechLeftFence[15] = {
    {"left parenthesis", 3},   {"left bracket", 5},        {"left brace", 7},          {"left anglebracket", 9},
    {"vertical line", 22},     {"double vertical line", 24}, {"triple vertical line", 57}, {"right bracket", 6},
    {"left barred bracket", 33}, {"left floor", 11},       {"right floor", 12},        {"left ceiling", 13},
    {"right ceiling", 14},     {"left ceil", 13},          {"right ceil", 14},
};
// The number follows the spoken name, not the side: "left bracket" is 5 and "right bracket" is 6
// in both tables, so a closing "left bracket" carries the same number as an opening one.
const SpeechWord astSpeechRightFence[15] = {
    {"right parenthesis", 4},   {"right bracket", 6},        {"right brace", 8},          {"right anglebracket", 10},
    {"vertical line", 22},      {"double vertical line", 24}, {"triple vertical line", 57}, {"left bracket", 5},
    {"right barred bracket", 34}, {"left floor", 11},        {"right floor", 12},         {"left ceiling", 13},
    {"right ceiling", 14},      {"left ceil", 13},           {"right ceil", 14},
};

// The first number sets the arrows (43) apart from the other decorations (45). "bar" and the
// arrows have the same words in the over table, so the table searched, not the word, decides the
// side.
const SpeechDecoration astSpeechUnderDecoration[7] = {
    {"bar", 45, 23},        {"under curly bracket", 45, 16}, {"under parenthesis", 45, 20}, {"under bracket", 45, 18},
    {"right arrow", 43, 30}, {"left arrow", 43, 29},         {"right left arrow", 43, 31},
};
// Mirrors the under table with 46 for its 45 and 44 for its 43. "bar" and the arrows keep their
// second number, while the brackets differ: 15, 19 and 17 against 16, 20 and 18. "tilda" and "hat"
// have no under row.
const SpeechDecoration astSpeechOverDecoration[9] = {
    {"bar", 46, 23},        {"over curly bracket", 46, 15}, {"over parenthesis", 46, 19}, {"over bracket", 46, 17},
    {"tilda", 46, 41},      {"hat", 46, 42},                {"right arrow", 44, 30},      {"left arrow", 44, 29},
    {"right left arrow", 44, 31},
};
