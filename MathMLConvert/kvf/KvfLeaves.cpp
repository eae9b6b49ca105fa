// The leaf items: character runs "\C", two-byte words "\W", symbols "\S",
// code points "\u" and spaces "\SP".
#include <algorithm>
#include <utility>

#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlImportReader.h"
#include "MathMLConvert/core/MlPreference.h"
#include "MathMLConvert/core/MlTwoByteText.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlSpace.h"
#include "MathMLConvert/elements/MlSymbol.h"
#include "MathMLConvert/elements/MlUnicode.h"
#include "MathMLConvert/kvf/KvfItems.h"

namespace kvfitems {

namespace {

// Style attributes by class of character.
constexpr int kLetterStyle = 2, kDigitStyle = 6, kOtherStyle = 0;
constexpr int kUpperGreekStyle = 4, kLowerGreekStyle = 3;
constexpr int kTextStyle = 7;

int CharacterStyle(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return kLetterStyle;
  if (c >= '0' && c <= '9') return kDigitStyle;
  return kOtherStyle;
}

// The face a style lends: for the text writers a letter's face of none is
// plain. A style the settings lack lends none.
int StyleFace(const CMlKvfReader& reader, int style) {
  const CMlAttribute& attribute = reader.StyleAttribute(style);
  if (!attribute.m_bSet) return 0;
  const int face = attribute.m_iFace;
  return reader.Policy().textFaces && face == 0 && style == kLetterStyle ? 1 : face;
}

// The record a character node of a class starts from: the item's list L
// when it is set, else the style's.
const CMlAttribute& CharacterRecord(const CMlKvfReader& reader, const CMlAttribute& list, int style) {
  return list.m_bSet ? list : reader.StyleAttribute(style);
}

// The face of a character node of a class whose record a started as
// CharacterRecord.
void SetCharacterFace(const CMlKvfReader& reader, const CMlAttribute& list, int style, const std::string& text,
                      bool singleClass, CMlAttribute& a) {
  if (!list.m_bSet) {
    if (singleClass && CMlEntities::IsFaceNoneString(text)) a.m_iFace = 0;
    return;
  }
  const int index = list.m_iStyle;
  if (index == -1) {
    if (a.m_iFace == 0) a.m_iFace = StyleFace(reader, style);
  } else if (index & 0x20) {
    a.m_iFace = 0;
  } else if (a.m_iFace == 0) {
    // Indexes outside the styles lend no face. A face of the item's own
    // stays: the program draws a bold letter of the math style bold.
    a.m_iFace = StyleFace(reader, index);
  }
}

// The font a two-byte run is drawn in: its own, else its style's (the text
// style unless its list names another).
std::string TwoByteFontName(CMlKvfReader& reader, std::string_view list) {
  constexpr std::size_t kStylePlace = 4, kFontPlace = 6;
  const kvfscan::FirstFields<kFontPlace> fields(list);
  const auto given = [&fields](std::size_t place) { return fields.size() >= place && !fields[place - 1].empty(); };
  std::string name;
  if (given(kFontPlace) &&
      std::as_const(reader.Context()).Settings().GetFontName(kvfscan::ReadInt(fields[kFontPlace - 1]), name))
    return name;
  const int style = given(kStylePlace) ? kvfscan::ReadInt(fields[kStylePlace - 1]) : kTextStyle;
  return reader.StyleAttribute(style).m_strFontName;
}

bool IsLetter(char c) { return CharacterStyle(c) == kLetterStyle; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// The style of a letter of an automatic run: with the document's capital
// words upright ("\NOUCVAR"), a word that begins with a capital is upright
// text of the math style, no variable.
int LetterStyle(const CMlKvfReader& reader, char wordStart) {
  return reader.CapitalWordsUpright() && IsCapital(wordStart) ? kOtherStyle : kLetterStyle;
}

// The style of a letter whose list gives no style: the program's automatic
// style (by its default preferences) makes no variable of a letter of the
// symbol size.
int OwnListLetterStyle(const CMlAttribute& list) {
  constexpr int kSymbolSize = 3;
  return list.m_iStyle == -1 && list.m_SizeRecord.index == kSymbolSize ? kOtherStyle : kLetterStyle;
}

CMlCharacter& AppendCharacter(CMlKvfReader& reader, const CMlAttribute& list, std::string&& text, int style,
                              bool singleClass, int strut, CMlTemplate& container) {
  // Letters the capital rule makes upright say their style, as letters
  // given the math style do: the writers set them upright by it.
  const bool uprightLetter = !list.m_bSet && style == kOtherStyle && !text.empty() && IsLetter(text[0]);
  CMlCharacter* node = container.AddChild(
      std::make_unique<CMlCharacter>(std::move(text), false, strut, CharacterRecord(reader, list, style)));
  SetCharacterFace(reader, list, style, node->m_strText, singleClass, node->EditAttribute());
  if (uprightLetter) node->EditAttribute().m_iStyle = kOtherStyle;
  return *node;
}

}  // namespace

bool ReadCharacter(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container) {
  // The characters of the run, escapes taken and the separating commas
  // dropped.
  std::string text;
  const std::size_t fields = kvfscan::AppendFieldsUnescaped(item.parameter, text);
  if (fields == 0) return reader.Fail(3, "ReadCharacter");
  // A comma of the text is written "\,": a bare one is left out (said once).
  if (fields > 1) reader.Context().SetWarningOnce("A comma in a run of characters not written as \\, is left out.", "\\C");
  const CMlAttribute& list = reader.GetAttribute(item.attribute);
  const int firstClass = CharacterStyle(text[0]);  // of the run's first byte (the NUL of an empty run)
  const bool singleClass =
      std::all_of(text.begin(), text.end(), [firstClass](char c) { return CharacterStyle(c) == firstClass; });
  // A run in the text style is prose ("(expand)", "ABab12"): one node,
  // which every form writes as one piece of text, not spelled out
  // character by character as a mixed run of math is.
  if (list.m_bSet && list.m_iStyle == kTextStyle) {
    AppendCharacter(reader, list, std::move(text), kOtherStyle, false, strut, container);
    return true;
  }
  char wordStart = reader.CapitalWordsUpright() && !list.m_bSet ? MlWordStartBefore(container) : 0;
  const auto styleOf = [&](std::size_t i) {
    if (!IsLetter(text[i])) return CharacterStyle(text[i]);
    if (i > 0 && !IsLetter(text[i - 1])) wordStart = 0;
    if (wordStart == 0) wordStart = text[i];
    return list.m_bSet ? OwnListLetterStyle(list) : LetterStyle(reader, wordStart);
  };
  if (singleClass) {
    const int style = text.empty() ? kOtherStyle : styleOf(0);
    AppendCharacter(reader, list, std::move(text), style, true, strut, container);
    return true;
  }
  for (std::size_t i = 0; i < text.size(); ++i)
    AppendCharacter(reader, list, std::string(1, text[i]), styleOf(i), false, strut, container).m_bRunContinued =
        i > 0;
  return true;
}

bool ReadWord(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container) {
  std::string bytes;
  kvfscan::AppendFieldsUnescaped(item.parameter, bytes);
  const std::string& language = reader.Context().m_strLanguage;
  const std::string font = TwoByteFontName(reader, item.attribute);
  const char* charset =
      MlTwoByteCharsetOfRun(font, language.empty() ? MlLanguageOfEnvironment() : language, bytes);
  // Two-byte characters take no attribute of their own; a lone last byte
  // is no character.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto* character = container.AddChild(std::make_unique<CMlCharacter>(bytes.substr(i, 2), true, strut));
    character->m_szTwoByteCharset = charset;
    character->m_bTwoByteInOneByteFont = !MlIsTwoByteScriptFont(font);
    character->m_bRunContinued = i > 0;
  }
  return true;
}

bool ReadSymbol(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container) {
  const CMlAttribute& list = reader.GetAttribute(item.attribute);
  if (item.parameter.empty()) return reader.Fail(3, "ReadSymbol");  // a list without fields
  kvfscan::ForEachField(item.parameter, [&](std::string_view piece) {
    const int id = kvfscan::ReadInt(piece);
    const bool upper = CMlEntities::IsUpperGreek(id), greek = upper || CMlEntities::IsLowerGreek(id);
    const int style = upper ? kUpperGreekStyle : greek ? kLowerGreekStyle : kOtherStyle;
    // The node is made with its record, which is then mended in place.
    CMlAttribute& a = container
                          .AddChild(std::make_unique<CMlSymbol>(id, strut,
                                                                list.m_bSet ? list : reader.StyleAttribute(style)))
                          ->EditAttribute();
    if (list.m_bSet && a.m_iFace == 0) a.m_iFace = reader.StyleAttribute(style).m_iFace;
    // Greek letters with no face of their own follow the writing platform's
    // habit in the text formats: italic on Windows, upright on the Mac.
    if (reader.Policy().textFaces && a.m_bSet && greek && a.m_iFace == 0) a.m_iFace = reader.Platform() == 0 ? 4 : 1;
    return true;
  });
  return true;
}

bool ReadUnicode(CMlKvfReader& reader, const kvfscan::Item& item, int strut, CMlTemplate& container) {
  const std::vector<std::string_view> pieces = kvfscan::SplitString(item.parameter);
  const CMlAttribute& list = reader.GetAttribute(item.attribute);
  if (pieces.empty()) return reader.Fail(3, "ReadUnicode");
  for (std::string_view piece : pieces) {
    const int code = kvfscan::ReadInt(piece);
    // Code points are whole: one that no character has is bad text.
    if (code < 0 || code > 0x10FFFF) return reader.Fail(3, "ReadUnicode");
    container.AddChild(std::make_unique<CMlUnicode>(static_cast<uint32_t>(code), strut))->SetAttribute(list);
  }
  return true;
}

bool ReadSpace(CMlKvfReader& reader, const kvfscan::Item& item, int, CMlTemplate& container) {
  const kvfscan::FirstFields<1> pieces(item.parameter);
  if (pieces.empty()) return reader.Fail(3, "ReadSpace");
  container.AddChild(std::make_unique<CMlSpace>(kvfscan::ReadInt(pieces[0])));
  return true;
}

}  // namespace kvfitems
