// The leaves of the LaTeX reader: characters and symbols, and the reduction
// of a leaf's attribute against the style it has anyway, so the KVF text
// carries only what differs.
//
// Text is UTF-8. A character becomes, in this order of preference: a letter
// of a mathematical alphabet (𝐀, 𝔅, ℝ) as its font command makes it; a
// symbol of the symbol table; one-byte text of the target's character set;
// East Asian two-byte text in its encoding's font (MlTwoByteText.h); a
// Unicode leaf.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "MathMLConvert/core/MlAlphanumerics.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlPlainLeaves.h"
#include "MathMLConvert/core/MlUtf8.h"
#include "MathMLConvert/core/MlXML.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlSymbol.h"
#include "MathMLConvert/elements/MlUnicode.h"
#include "MathMLConvert/latex/MlLatex.h"

namespace {

std::string CodePointName(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
}

// The math style: the document's plain upright style, in which a letter
// keeps the spacing of a variable (the function style would space it as a
// function name).
constexpr int kMathStyle = 0;

bool IsUprightLetter(std::string_view text, int face, bool prose) {
  return !text.empty() && MlIsAsciiLetter(text[0]) && (face == 1 || (face == 2 && !prose));
}

// The style a leaf's text is measured against: letters (2, or the math style
// when upright, plain or bold math: the variable style would set them
// italic), digits (6), anything else (0).
int ReferenceStyleOfText(std::string_view text, int face, bool prose) {
  if (IsUprightLetter(text, face, prose)) return kMathStyle;
  if (!text.empty() && MlIsAsciiLetter(text[0])) return 2;
  if (!text.empty() && MlIsAsciiDigit(text[0])) return 6;
  return 0;
}

int ReferenceStyleOfSymbol(int symbolId) {
  if (CMlEntities::IsUpperGreek(symbolId)) return 4;
  if (CMlEntities::IsLowerGreek(symbolId)) return 3;
  return 0;
}

bool HasNudge(const CMlAttribute& a) { return a.m_iNudgeX != 0 || a.m_iNudgeY != 0; }

// What a leaf writes of its attribute: nothing when it agrees with the
// reference in size, face and colour and is not moved; else the size and
// face only where they differ.
void ReduceAgainst(CMlAttribute& a, const CMlAttribute& reference) {
  if (!a.m_bSet) return;
  if (a.IsEqualSizeFaceColor(reference) && !HasNudge(a)) {
    a.m_bSet = false;
    return;
  }
  if (a.m_dSize == reference.m_dSize) a.m_dSize = -1;
  if (a.m_iFace == reference.m_iFace) a.m_iFace = -1;
}

}  // namespace

CMlAttribute CMlLatex::GetCharacterAttribute(std::string_view text, const CMlAttribute& attribute) {
  CMlAttribute a = attribute;
  // Letters are italic unless a letter style (bit 0x20 of the style
  // number) or the text style says otherwise.
  if (!text.empty() && MlIsAsciiLetter(text[0]) && a.m_iFace == 0 && a.m_iStyle != kLatexTextStyle &&
      (a.m_iStyle == -1 || (a.m_iStyle & 0x20) == 0))
    a.m_iFace = 4;
  const bool inProse = a.m_bSet && a.m_iStyle == kLatexTextStyle;
  // An upright letter names its style, not a font: a font of its own would
  // not follow the document's styles.
  if (IsUprightLetter(text, a.m_iFace, inProse) && a.m_iStyle == -1) a.m_iStyle = kMathStyle;
  const CMlAttribute& reference = StyleAttribute(ReferenceStyleOfText(text, a.m_iFace, inProse));
  MlReduceFontSuffixes(a);
  if (a.m_bSet && a == reference && !HasNudge(a)) a.m_bSet = false;
  // Prose and function names keep their style whatever their face: reduced
  // away, they would read as math (a name spaced as a variable).
  const bool ownStyle = a.m_iStyle == kLatexTextStyle || a.m_iStyle == kLatexFunctionStyle;
  const CMlAttribute prose = a.m_bSet && ownStyle ? a : CMlAttribute();
  ReduceAgainst(a, reference);
  if (prose.m_bSet && !a.m_bSet) {
    a = prose;
    a.m_dSize = -1;
  }
  if (a.m_bSet && reference.m_strFontName != a.m_strFontName)
    a.m_iFontIndex = Context().Settings().GetFontNameIndex(a.m_strFontName, true);
  return a;
}

bool CMlLatex::CreateSymbol(int symbolId, int characterKind, const CMlAttribute& attribute, CMlTemplate& parent) {
  const int style = ReferenceStyleOfSymbol(symbolId);
  CMlAttribute a = attribute;
  // A Greek letter is upright in its own style; an italic given with it
  // is the style's.
  if (a.m_bSet && style != 0 && a.m_iFace != -1) a.m_iFace &= ~4;
  // A symbol keeps its own style inside prose.
  if (a.m_iStyle == kLatexTextStyle) a.m_iStyle = -1;
  ReduceAgainst(a, StyleAttribute(style));
  CMlSymbol* node = Append(parent, std::make_unique<CMlSymbol>(symbolId, characterKind));
  if (!node) return false;
  node->SetAttribute(a);
  return true;
}

// The letter in the alphabet's face and style, as \mathbf, \mathfrak and
// the others set it (an italic letter is math's own).
bool CMlLatex::CreateStyledLetter(const MlStyledLetter& letter, const CMlAttribute& attribute, CMlTemplate& parent) {
  CMlAttribute a = attribute;
  a.m_bSet = true;
  if (letter.style != -1 && AlphabetsAllowed()) {
    a.m_iStyle = letter.style;
    a.m_iFace = 1;
  }
  if (letter.face != -1) a.m_iFace = letter.face;
  if (!letter.Greek()) return CreateCharacter(std::string(1, static_cast<char>(letter.base)), a, parent);
  std::string sign;
  MlAppendUtf8(sign, letter.base);
  return CreateCharacter(sign, a, parent);
}

bool CMlLatex::CreateFunctionName(std::string_view name, CMlTemplate& parent) {
  return Append(parent, std::make_unique<CMlCharacter>(std::string(name), false, 0)) != nullptr;
}

bool CMlLatex::CreateCharacter(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent) {
  // A control character is a blank, as the tokeniser reads it; a text that
  // keeps its blanks (verbatim) has a space there. The model holds no
  // control bytes as text: a NUL makes the document unreadable, and 1 to 4
  // read back as the first byte of a two-byte code.
  std::string blanked;
  if (std::any_of(text.begin(), text.end(), [](char c) { return c != ' ' && MlIsBlank(c); })) {
    blanked.assign(text);
    std::replace_if(blanked.begin(), blanked.end(), MlIsBlank, ' ');
    text = blanked;
  }
  bool perCharacter = false;
  for (char c : text)
    perCharacter = perCharacter || static_cast<unsigned char>(c) >= 0x80 ||
                   CMlEntities::GetImportSymbolByLatex(std::string(1, c)) >= 0;
  // Every one-byte character of the text is measured as the whole text.
  const CMlAttribute textAttribute = GetCharacterAttribute(text, attribute);
  auto appendRun = [&](std::string run, bool word, CMlAttribute a) {
    // Letters are variables, as LaTeX sets them: said where the automatic
    // style would set them upright or take them for a function name.
    MlKeepVariableStyle(a, attribute, run, parent);
    const bool styleLeftOpen = !a.m_bSet || (a.m_iStyle == -1 && a.m_iFace == -1);
    if (styleLeftOpen && !(attribute.m_bSet && attribute.m_iStyle != -1) && MlAutomaticStyleMakesAName(run, parent))
      MlSayVariableStyle(a);
    CMlCharacter* node = Append(parent, std::make_unique<CMlCharacter>(std::move(run), word, 0));
    if (node) node->SetAttribute(a);
    return node != nullptr;
  };
  auto appendUnicode = [&](uint32_t code) {
    CMlUnicode* node = Append(parent, std::make_unique<CMlUnicode>(code, 0));
    if (node) node->SetAttribute(textAttribute);
    return node != nullptr;
  };
  // A character past the first plane, which no leaf holds, is a red "?".
  auto appendUnknown = [&](uint32_t code) {
    Warn(kMlUnicodeNotConverted, CodePointName(code));
    CMlAttribute a = textAttribute;
    a.m_bSet = true;
    a.m_uiColor = Context().m_uiErrorColor;
    a.m_iColorIndex = ColourIndex(a.m_uiColor);
    return a.m_iColorIndex >= 0 && appendRun("?", false, a);
  };
  if (!perCharacter) return appendRun(std::string(text), false, textAttribute);

  for (std::size_t position = 0; position < text.size();) {
    const std::size_t start = position;
    uint32_t code = 0;
    bool ok = true;
    if (!MlDecodeUtf8(text, position, code)) {
      Warn(kMlUnicodeNotConverted, "byte " + std::to_string(static_cast<unsigned char>(text[start])) + " is no UTF-8");
      ok = appendUnicode(kMlReplacementCharacter);
    } else if (code < 0x80) {
      const int symbol = CMlEntities::GetImportSymbolByLatex(std::string(1, static_cast<char>(code)));
      ok = symbol >= 0 ? CreateSymbol(symbol, 0, attribute, parent)
                       : appendRun(std::string(1, static_cast<char>(code)), false, textAttribute);
    } else if (const std::optional<MlStyledLetter> letter = MlStyledLetterOf(code, Platform(), Version())) {
      ok = CreateStyledLetter(*letter, attribute, parent);
    } else if (const int symbol = CMlEntities::GetSymbolId(static_cast<unsigned long>(code)); symbol >= 0) {
      ok = CreateSymbol(symbol, 0, attribute, parent);
    } else if (const char byte = CMlEntities::GetAsciiFromUnicode(code, Platform(), Version()); byte != 0) {
      ok = appendRun(std::string(1, byte), false, textAttribute);
    } else {
      bool made = false;
      ok = AppendTwoByteCharacter(code, attribute, parent, made);
      if (ok && !made) ok = code <= 0xFFFF ? appendUnicode(code) : appendUnknown(code);
    }
    if (!ok) return false;
  }
  return true;
}
