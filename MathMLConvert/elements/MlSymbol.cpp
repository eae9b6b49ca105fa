/*
 * Writes a single symbol, stored as an id, in each output format by looking up that id in the
 * entity tables. A lookup answers "?" where a format has no form, and each writer then tries its
 * own substitutes before it records a warning. The character derived from the id serves the MathML
 * token, the AsciiMath substitute and the test whether an overlay can be carried.
 */
#include "MathMLConvert/elements/MlSymbol.h"

#include <cstdlib>

#include "MathMLConvert/asciimath/AsciiMathTables.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlLeafMathML.h"
#include "MathMLConvert/elements/MlStructureText.h"
#include "MathMLConvert/elements/MlUnicode.h"

namespace {

constexpr int kUpperGreekStyle = 4, kLowerGreekStyle = 3;

const char kSymbolNotSupported[] = "The Symbol is not supported. Converted to '?'";
const char kSymbolNotConverted[] = "The Symbol was not converted";

// A text-format form: the column's text between blanks; a symbol without
// one is reported and leaves the blanks alone.
std::string PaddedForm(const CMlContext& context, const std::string& form, int symbolId) {
  // The blanks keep the form from joining its neighbours. Without a form they remain, so the texts
  // on either side stay apart.
  if (form != "?") return " " + form + " ";
  context.SetWarning(kSymbolNotConverted, std::to_string(symbolId));
  return "  ";
}

}  // namespace

// Mode 0 asks for the numeric entity, whose hexadecimal digits start at offset 2: "#x2211" gives
// 0x2211. Any other answer gives 0, which stands for no character.
char32_t CMlSymbol::Character() const {
  const std::string numeric = CMlEntities::GetSymbolEntity(m_iSymbol, 0);
  return numeric.rfind("#x", 0) == 0 ? std::strtoul(numeric.c_str() + 2, nullptr, 16) : 0;
}

bool CMlSymbol::IsUprightGreek(const CMlContext& context) const {
  const bool upper = CMlEntities::IsUpperGreek(m_iSymbol);
  if (!upper && !CMlEntities::IsLowerGreek(m_iSymbol)) return false;
  const CMlAttribute& a = Attribute();
  // A face set on the symbol itself decides alone. Upright means that neither bit of the mask 6 is
  // set: face 1 passes, face 3 does not.
  if (a.m_bSet && a.m_iFace > 0) return (a.m_iFace & 6) == 0;
  // No face of its own: its style's, when the settings say which.
  ststyle style{};
  // The style is read only if the settings supplied it; otherwise the answer is false and no
  // variant is forced.
  return context.Settings().GetNumberedStyle(upper ? kUpperGreekStyle : kLowerGreekStyle, style) &&
         (MlFaceOfStyle(style) & 6) == 0;
}

bool CMlSymbol::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool,
                               const st_export_param& params) {
  // A one-letter identifier is drawn italic unless it says otherwise.
  CMlXMLElement token =
      MlWriteEntityToken(context, *this, m_iStrut, Character(), MlTokenName(Character()),
                         CMlEntities::GetSymbolEntity(m_iSymbol, MlEntityModeBeforeOverlay(params, m_cOverlay)),
                         kSymbolNotSupported, m_iSymbol, doc, parent, contentMarkup, params, m_cOverlay);
  // Applies to presentation markup only, and a mathvariant the token already has is left as it is.
  if (!contentMarkup && !token.IsAttrValue("mathvariant") && IsUprightGreek(context))
    token.SetAttribute("mathvariant", "normal");
  return true;
}

// CarryOverlay has to run before GenerateMathML, which reads the stored overlay. On false nothing
// is stored, and the caller has to draw the overlay in another way.
bool CMlSymbol::CarryOverlay(char32_t overlay) {
  if (Character() == 0) return false;
  m_cOverlay = overlay;
  return true;
}

std::string CMlSymbol::GenerateKvf(CMlContext& context, const st_import_param& params) {
  // An id equal to the maximum still passes; a higher one becomes a "?" character in the error
  // colour. The colour is set before the attribute text is built so that it can appear there.
  if (m_iSymbol > context.m_iMaxSymbolId) {
    CMlAttribute& a = EditAttribute();
    a.m_uiColor = context.m_uiErrorColor;
    a.m_iColorIndex = context.Settings().GetColorIndex(context.m_uiErrorColor, true, params.nPlatform);
    context.SetWarning(kSymbolNotSupported, m_iSymbol);
    return "\\C" + GenerateKvfAttribute(params, 0, true) + "(?)";
  }
  return "\\S" + GenerateKvfAttribute(params, 0, true) + "(" + std::to_string(m_iSymbol) + ")";
}

// A form that is not a command (such as "=") is written bare: braces would
// turn a relation or operator into an ordinary symbol and lose its spacing.
std::string CMlSymbol::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  // Filled by the lookup with the packages the symbol would need; used only for the comment when
  // no form is found.
  unsigned long needed = 0;
  std::string latex = CMlEntities::GetSymbolLatex(m_iSymbol, params.ulPackages, needed);
  if (latex == "?") latex = CMlEntities::GetLatexReplaceableText(m_iSymbol);
  // Runs after the substitute text was tried, so that a substitute the wiki mode lacks is rejected
  // as well.
  if (latex != "?" && params.nMode == 2 && CMlEntities::IsWikiUnavailable(latex)) latex = "?";
  if (latex == "?") {
    std::string detail = std::to_string(m_iSymbol);
    if (MlLatexDocumentMode(params)) detail += GetAvailablePackageComment(static_cast<uint32_t>(needed));
    return MlLatexNotConverted(context, kSymbolNotConverted, detail, params);
  }
  return GenarateLatexAttribute(context, latex, params);
}

std::string CMlSymbol::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath&) {
  MlAsciiMathOwnSizeDropped(context, *this);
  std::string form = CMlEntities::GetSymbolAsciiMath(m_iSymbol);
  // A sign the symbol table names not is written as the reader's short
  // form of it ("'", "-+"), else as its character.
  if (const std::string_view alias = AsciiMathAliasOf(m_iSymbol); form == "?" && !alias.empty()) form = alias;
  if (form == "?") {
    const std::string character = CMlUnicode::AsciiMathCharacter(Character());
    if (!character.empty()) form = character;
  }
  return PaddedForm(context, form, m_iSymbol);
}

std::string CMlSymbol::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath&) {
  // Only the table is asked here; there is no alias or character to fall back on as in AsciiMath.
  return PaddedForm(context, CMlEntities::GetSymbolWolframAlpha(m_iSymbol), m_iSymbol);
}

std::string CMlSymbol::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  std::string spoken = AddDash(CMlEntities::GetMathSpeechFromSymbol(m_iSymbol, GetDash(params)), params, 0);
  // A missing word gives empty text with a warning, without the two blanks that the padded formats
  // leave.
  if (spoken != "?") return spoken;
  context.SetWarning(kSymbolNotConverted, std::to_string(m_iSymbol));
  return {};
}
