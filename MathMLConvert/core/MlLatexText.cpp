#include "MathMLConvert/core/MlLatexText.h"

#include <string_view>

#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlBase.h"
#include "MathMLConvert/core/MlContext.h"

namespace {

struct LatexCharacter {
  char character;
  const char* form;
};

// Math-mode forms of the characters TeX gives a meaning.
constexpr LatexCharacter kEscapes[] = {
    {'\\', "\\backslash"}, {'^', "\\hat{}"}, {'~', "\\tilde{}"}, {'#', "\\#"}, {'$', "\\$"},
    {'%', "\\%"},          {'&', "\\&"},     {'_', "\\_"},        {'{', "\\{"}, {'}', "\\}"},
};

constexpr std::string_view kUpright = "\\mathrm{";

// Whether a piece is a group of upright letters alone: "\mathrm{AB}".
bool IsUprightLetters(std::string_view piece) {
  if (piece.size() <= kUpright.size() + 1 || piece.substr(0, kUpright.size()) != kUpright || piece.back() != '}')
    return false;
  const std::string_view letters = piece.substr(kUpright.size(), piece.size() - kUpright.size() - 1);
  for (char c : letters)
    if (!MlIsAsciiLetter(c)) return false;
  return true;
}

// Whether the text ends with a control word: a backslash that is not itself
// escaped, followed by one letter or more.
bool EndsWithControlWord(std::string_view text) {
  std::size_t letters = 0;
  while (letters < text.size() && MlIsAsciiLetter(text[text.size() - 1 - letters])) ++letters;
  if (letters == 0) return false;
  std::size_t backslashes = 0;
  for (std::size_t i = text.size() - letters; i > 0 && text[i - 1] == '\\'; --i) ++backslashes;
  return backslashes % 2 == 1;
}

// LaTeX's own operators without argument, of the names the engine treats
// as functions.
constexpr std::string_view kLatexOperators[] = {
    "arccos", "arcsin", "arctan", "arg",    "bmod", "cosh", "cos", "coth", "cot", "csc", "deg", "det", "dim",
    "exp",    "gcd",    "hom",    "inf",    "ker",  "lg",   "liminf", "limsup", "lim", "ln", "log", "max", "min",
    "Pr",     "sec",    "sin",    "sinh",   "sup",  "tanh", "tan"};

}  // namespace

std::string_view MlLatexCharacterForm(const char& c) {
  for (const LatexCharacter& e : kEscapes)
    if (e.character == c) return e.form;
  return std::string_view(&c, 1);
}

std::string MlLatexEscape(const std::string& text) {
  MlLatexJoin out;
  for (const char& c : text) out += MlLatexCharacterForm(c);
  return out.Take();
}

// A piece is a whole form (never a lone backslash waiting for its word),
// so the text ends with a control word exactly when the piece does.
// Upright letters cut into one node each ("\mathrm{A}", "\mathrm{B}")
// are joined into one group, "\mathrm{AB}", as the readers give the run back.
void MlLatexJoiner::Joined(std::string& text, std::size_t mark) {
  if (mark >= text.size()) return;
  const bool uprightLetters = IsUprightLetters(std::string_view(text).substr(mark));
  if (uprightLetters && m_bEndsWithUprightLetters) {
    // The "}" closing the group before and the "\mathrm{" opening this one.
    text.erase(mark - 1, 1 + kUpright.size());
    return;
  }
  if (MlIsAsciiLetter(text[mark]) && m_bEndsWithControlWord) text.insert(mark, 1, ' ');
  m_bEndsWithControlWord = EndsWithControlWord(std::string_view(text).substr(mark));
  m_bEndsWithUprightLetters = uprightLetters;
}

std::string MlLatexFunctionName(const std::string& name, uint32_t packages) {
  for (std::string_view op : kLatexOperators)
    if (op == name) return "\\" + name;
  return ((packages & kMlAmsPackage) ? "\\operatorname{" : "\\mathrm{") + name + "}";
}

std::string MlLatexNotConverted(const CMlContext& context, const std::string& message, const std::string& detail,
                                const st_export_param_ltx& params) {
  context.SetWarning(message, detail);
  if (params.nWarningComment != 1) return {};
  return CMlBase::AppendLatexWarningComment(message, detail, MlFieldText(params.szLineEnd));
}

bool MlLatexDocumentMode(const st_export_param_ltx& params) { return params.nMode == 0 || params.nMode == 1; }
