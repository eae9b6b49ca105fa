#include "MathMLConvert/core/MlPlainLeaves.h"

#include <memory>

#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlSymbol.h"

namespace {

bool IsLetterAlphabet(int style) { return style >= 0x21 && style <= 0x25; }

// A leaf that says its style's size fixes itself at that size: in a
// script it would not shrink. Only a size of its own is kept.
void DropStyleSize(CMlAttribute& a, const CMlAttribute& style) {
  if (a.m_bSet && a.m_dSize == style.m_dSize) {
    a.m_dSize = -1;
    a.m_strSizeUnit.clear();
    a.m_SizeRecord = {};
  }
}

}  // namespace

void MlReduceFontSuffixes(CMlAttribute& a) {
  static constexpr struct {
    std::string_view suffix;
    int bits;
  } kSuffixes[] = {{" Bold Italic", 6}, {" Italic", 4}, {" Bold", 2}};
  for (const auto& s : kSuffixes) {
    if (!a.m_strFontName.ends_with(s.suffix)) continue;
    if (a.m_iFace != -1 && (a.m_iFace & s.bits) == s.bits)
      a.m_iFace &= ~s.bits;
    else
      a.m_strFontName.resize(a.m_strFontName.size() - s.suffix.size());
  }
}

void MlTakeColour(CMlAttribute& attribute, const CMlAttribute& around) {
  if (!around.m_bSet) return;
  attribute.m_uiColor = around.m_uiColor;
  attribute.m_iColorIndex = around.m_iColorIndex;
}

CMlAttribute MlPlainCharacterAttribute(const CMlImportReader& reader, std::string_view text,
                                       const CMlAttribute& attribute, bool fontSuffixes) {
  int reference = 0;
  CMlAttribute a;
  if (attribute.m_bSet && IsLetterAlphabet(attribute.m_iStyle)) {
    reference = 2;
    a = reader.StyleAttribute(2);
    a.m_iStyle = attribute.m_iStyle;
    a.m_iFontIndex = -1;
    a.m_iFace = 0;
  } else {
    const char first = text.empty() ? '\0' : text[0];
    reference = MlIsAsciiLetter(first) ? 2 : MlIsAsciiDigit(first) ? 6 : 0;
    a = reader.StyleAttribute(reference);
  }
  if (attribute.m_bSet && attribute.m_iFace != -1 && attribute.m_iFace != a.m_iFace) a.m_iFace = attribute.m_iFace;
  MlTakeColour(a, attribute);
  if (fontSuffixes) MlReduceFontSuffixes(a);
  a.m_bSet = !(a == reader.StyleAttribute(reference) && a.m_iNudgeX == 0 && a.m_iNudgeY == 0);
  DropStyleSize(a, reader.StyleAttribute(reference));
  return a;
}

bool MlAppendCharacterAs(CMlImportReader& reader, std::string_view text, const CMlAttribute& attribute,
                         CMlTemplate& parent) {
  std::string run(text);
  for (char& c : run)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  CMlCharacter* node = reader.Append(parent, std::make_unique<CMlCharacter>(std::move(run), false, 0));
  if (!node) return false;
  node->SetAttribute(attribute);
  return true;
}

bool MlAppendPlainCharacter(CMlImportReader& reader, std::string_view text, const CMlAttribute& attribute,
                            CMlTemplate& parent, bool fontSuffixes) {
  CMlAttribute a = MlPlainCharacterAttribute(reader, text, attribute, fontSuffixes);
  MlKeepVariableStyle(a, attribute, text, parent);
  return MlAppendCharacterAs(reader, text, a, parent);
}

bool MlAppendPlainSymbol(CMlImportReader& reader, int symbolId, int kind, const CMlAttribute& attribute,
                         CMlTemplate& parent) {
  CMlAttribute a = attribute;
  if (a.m_bSet) {
    int reference = 0;
    if (CMlEntities::IsUpperGreek(symbolId)) reference = 4;
    else if (CMlEntities::IsLowerGreek(symbolId)) reference = 3;
    if (reference != 0 && a.m_iFace != -1) a.m_iFace &= ~4;
    if (a.IsEqualSizeFaceColor(reader.StyleAttribute(reference))) a.m_bSet = false;
    DropStyleSize(a, reader.StyleAttribute(reference));
  }
  CMlSymbol* node = reader.Append(parent, std::make_unique<CMlSymbol>(symbolId, kind));
  if (!node) return false;
  node->SetAttribute(a);
  return true;
}
