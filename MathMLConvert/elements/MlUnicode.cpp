/*
 * Writes one character, held as a code point, in the markup, text and spoken formats. Apart from
 * KVF, which writes the bare number, each format draws on the symbol tables of CMlEntities and on
 * three alphabets of capitals. MathML, LaTeX and AsciiMath ask the symbol table first;
 * WolframAlpha and spoken text ask the alphabets first. A "?" from a lookup means no form was
 * found, and leads to the next fallback. A text format left with nothing records a warning with
 * the decimal code point.
 */
#include "MathMLConvert/elements/MlUnicode.h"

#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/core/MlXML.h"
#include "MathMLConvert/elements/MlLeafMathML.h"

namespace {

const char kUnicodeNotSupported[] = "The Unicode is not supported. Converted to '?'";

// A capital of the double-struck, script and fraktur alphabets (most of
// them outside the first plane), in every format.
struct Alphabet {
  // The reference to an array of exactly 26 makes a table of another size fail to compile, which
  // the fixed loop in FindLetter relies on.
  const stentityletter (&letters)[26];
  std::string (*entity)(char, int);
  const char* latex;
  // Zero means no package is needed; otherwise any one of these bits is enough.
  unsigned long packages;
  const char* asciimath;
  const char* wolfram;
  const char* spoken;
};

const Alphabet kAlphabets[] = {
    {astEntityBB, CMlEntities::GetBBEntity, "\\mathbb", kMlBlackboardPackages, "bbb", "DoubleStruck", "double-struck"},
    {astEntityCal, CMlEntities::GetCalEntity, "\\mathcal", 0, "cc", "Script", "script"},
    {astEntityFrak, CMlEntities::GetFrakEntity, "\\mathfrak", kMlBlackboardPackages, "fr", "Gothic", "german"},
};

struct Letter {
  const Alphabet* alphabet = nullptr;
  char capital = 0;
};

// The index in the table gives the letter: index 17 is 'A' + 17, 'R'. With no match alphabet is
// null, which callers must test before using either field.
Letter FindLetter(uint32_t code) {
  for (const Alphabet& a : kAlphabets)
    for (int i = 0; i < 26; ++i)
      if (a.letters[i].unicode == code) return {&a, static_cast<char>('A' + i)};
  return {};
}

// Returns empty text so that a generator can warn and return in one expression.
std::string Reported(const CMlContext& context, uint32_t code) {
  context.SetWarning(kMlUnicodeNotConverted, std::to_string(code));
  return {};
}

}  // namespace

bool CMlUnicode::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool,
                                const st_export_param& params) {
  std::string entity = CMlEntities::GetMathMLEntityFromUnicode(m_uiCode, params.nEntityMode);
  // Only a character of the one-byte sets is one-byte text in the program.
  const char* token = entity == "?" ? MlTokenName(m_uiCode) : MlOneByteTokenName(m_uiCode);
  const Letter letter = FindLetter(m_uiCode);
  // This must follow the choice of token, which depends on whether the symbol table itself gave
  // "?".
  if (entity == "?" && letter.alphabet) entity = letter.alphabet->entity(letter.capital, params.nEntityMode);
  MlWriteEntityToken(context, *this, m_iStrut, m_uiCode, token, entity, kUnicodeNotSupported, static_cast<int>(m_uiCode),
                     doc, parent, contentMarkup, params);
  return true;
}

std::string CMlUnicode::GenerateKvf(CMlContext&, const st_import_param& params) {
  // The code point is written in decimal, so U+211D ends in "(8477)".
  return "\\u" + GenerateKvfAttribute(params, 0, true) + "(" + std::to_string(m_uiCode) + ")";
}

// A form that is not a command is written bare, as for symbols.
std::string CMlUnicode::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  std::string text;
  return LatexForm(context, m_uiCode, params, text) ? GenarateLatexAttribute(context, text, params) : text;
}

bool CMlUnicode::LatexForm(const CMlContext& context, uint32_t code, const st_export_param_ltx& params,
                           std::string& out) {
  unsigned long needed = 0;
  std::string latex = CMlEntities::GetLatexSymbolFromUnicode(code, params.ulPackages, needed);
  const Letter letter = FindLetter(code);
  if (latex == "?" && letter.alphabet) {
    needed = letter.alphabet->packages;
    // If no listed package is loaded, latex stays "?" and needed still names the packages for the
    // warning.
    if (needed == 0 || (needed & params.ulPackages))
      latex = std::string(letter.alphabet->latex) + "{" + letter.capital + "}";
  }
  // The table's text forms (\text{\'{e}}) are amsmath's: any document
  // that loads it writes them.
  const bool amsmath = params.nMode == kMlAmsLatex || (params.nMode == kMlLatex && (params.ulPackages & kMlAmsPackage));
  if (latex != "?" && amsmath) {
    out = latex;
    return true;
  }
  // A form that was found but lacks amsmath also ends here, so that package joins the ones
  // reported.
  if (params.nMode != 1) needed |= kMlAmsPackage;
  std::string detail = std::to_string(code);
  if (MlLatexDocumentMode(params)) detail += GetAvailablePackageComment(static_cast<uint32_t>(needed));
  out = MlLatexNotConverted(context, kMlUnicodeNotConverted, detail, params);
  return false;
}

std::string CMlUnicode::AsciiMathCharacter(uint32_t code) {
  std::string out;
  // Surrogates, D800 to DFFF, are no characters and have no valid UTF-8.
  if (code >= 0x80 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) MlAppendUtf8(out, code);
  return out;
}

std::string CMlUnicode::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath&) {
  std::string form = CMlEntities::GetAsciiMathSymbolFromUnicode(m_uiCode);
  const Letter letter = FindLetter(m_uiCode);
  // A double-struck R becomes "bbbR".
  if (form == "?" && letter.alphabet) form = letter.alphabet->asciimath + std::string(1, letter.capital);
  if (form == "?") form = AsciiMathCharacter(m_uiCode);
  return form.empty() ? Reported(context, m_uiCode) : form;
}

std::string CMlUnicode::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath&) {
  const Letter letter = FindLetter(m_uiCode);
  // A double-struck R becomes "\[DoubleStruckCapitalR]".
  if (letter.alphabet) return "\\[" + std::string(letter.alphabet->wolfram) + "Capital" + letter.capital + "]";
  const int symbol = CMlEntities::GetSymbolId(static_cast<unsigned long>(m_uiCode));
  // A negative id means no symbol, so it must not reach the lookup.
  const std::string form = symbol < 0 ? "?" : CMlEntities::GetSymbolWolframAlpha(symbol);
  return form == "?" ? Reported(context, m_uiCode) : form;
}

std::string CMlUnicode::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  const std::string dash = GetDash(params);
  const Letter letter = FindLetter(m_uiCode);
  // The letter itself is given in lower case, after the word "capital": 'R' becomes 'r'.
  if (letter.alphabet)
    return AddDash(std::string(letter.alphabet->spoken) + " capital", params, 0) + dash +
           static_cast<char>(letter.capital - 'A' + 'a');
  const int symbol = CMlEntities::GetSymbolId(static_cast<unsigned long>(m_uiCode));
  if (symbol < 0) return Reported(context, m_uiCode);
  return AddDash(CMlEntities::GetMathSpeechFromSymbol(symbol, dash), params, 0);
}
