#include "MathMLConvert/elements/MlCharacter.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlAttribute.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEncoding.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/core/MlSpeechNames.h"
#include "MathMLConvert/core/MlXML.h"
#include "MathMLConvert/elements/MlLeafMathML.h"
#include "MathMLConvert/elements/MlStructureText.h"
#include "MathMLConvert/elements/MlUnicode.h"

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool HasLetter(const std::string& text) {
  for (char c : text)
    if (MlIsAsciiLetter(c)) return true;
  return false;
}
bool HasUpperHalf(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}
std::string PaddedWhereLetters(const std::string& text) { return HasLetter(text) ? " " + text + " " : text; }

// The characters of a UTF-8 text, each one with its continuation bytes.
std::vector<std::string_view> Utf8Characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0, n = 1; i < text.size(); i += n) {
    for (n = 1; i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80;) ++n;
    out.push_back(text.substr(i, n));
  }
  return out;
}

constexpr int kFunctionStyle = 1, kVariableStyle = 2, kVectorStyle = 5, kTextStyle = 7;
constexpr int kBoldFace = 2, kItalicFace = 4;

// The character of a byte of one-byte text (platform not negative: a byte
// above 0x7F is in the creator's character set).
char32_t CodeOf(char c, int platform) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x80 || platform < 0) return byte;
  return static_cast<char32_t>(CMlEntities::GetUnicodeFromAscii(byte, platform));
}

// The characters with a meaning in KVF's grammar.
bool IsReserved(char c) { return c != '\0' && std::string_view("(),[\\]{}").find(c) != std::string_view::npos; }

// Two-byte text escaped as the model writes it: a reserved byte, and a byte
// of 0x80 or above right before one (it would read as a lead byte taking
// the escape as its second byte), get a backslash.
std::string EscapeWord(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool leadBeforeReserved =
        static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size() && IsReserved(text[i + 1]);
    if (IsReserved(text[i]) || leadBeforeReserved) out += '\\';
    out += text[i];
  }
  return out;
}

// Text for an XML text node: "&" is written "&amp;" because the last pass
// over the serialised MathML turns a doubled "&amp;amp;" back into "&amp;".
// A byte above 0x7F of one-byte text (platform not negative) is in the
// creator's character set and becomes its character in UTF-8, the
// engine's encoding.
std::string XmlText(std::string_view text, int platform) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const auto character = static_cast<char16_t>(
        byte >= 0x80 && platform >= 0 ? CMlEntities::GetUnicodeFromAscii(byte, platform) : 0);
    if (c == '&')
      out += "&amp;";
    else if (character != 0)
      out += MlUtf16ToUtf8(&character, 1);
    else
      out += c;
  }
  return out;
}

// A token's text. A blank alone would be trimmed away as the token's white
// space.
std::string TokenText(std::string_view text, int platform) {
  return text == " " ? "\u00A0" : XmlText(text, platform);
}

// The character of a small letter or digit of the three alphabets (their
// capitals are the entity tables'): the mathematical alphanumeric block,
// but for the script e, g and o, which Unicode keeps among the letterlike
// symbols; 0 where Unicode has none (script and fraktur digits).
char32_t AlphabetSmallOrDigit(int alphabet, char c) {
  if (MlIsAsciiDigit(c)) return alphabet == kMlDoubleStruck ? 0x1D7D8u + unsigned(c - '0') : 0;
  if (c < 'a' || c > 'z') return 0;
  switch (alphabet) {
    case kMlDoubleStruck: return 0x1D552u + unsigned(c - 'a');
    case kMlFraktur: return 0x1D51Eu + unsigned(c - 'a');
    case kMlScript: return c == 'e' ? 0x212Fu : c == 'g' ? 0x210Au : c == 'o' ? 0x2134u : 0x1D4B6u + unsigned(c - 'a');
    default: return 0;
  }
}

std::string AlphabetEntity(int alphabet, char c, int entityMode) {
  if (const char32_t code = AlphabetSmallOrDigit(alphabet, c)) return CMlEntities::NumericEntity(code);
  switch (alphabet) {
    case kMlDoubleStruck: return CMlEntities::GetBBEntity(c, entityMode);
    case kMlScript: return CMlEntities::GetCalEntity(c, entityMode);
    case kMlFraktur: return CMlEntities::GetFrakEntity(c, entityMode);
    default: return "?";
  }
}

// The mathvariant of the three alphabets, for a digit Unicode has no
// character of.
const char* AlphabetVariant(int alphabet) {
  switch (alphabet) {
    case kMlDoubleStruck: return "double-struck";
    case kMlScript: return "script";
    case kMlFraktur: return "fraktur";
    default: return nullptr;
  }
}

// The mathematical bold character of a letter or digit in a bold face, as
// a numeric reference; empty where the block has none (bold italic digits)
// or the face is not bold.
std::string BoldCharacterReference(int face, char c) {
  if (!(face & 2)) return {};
  const bool italic = face & 4;
  unsigned code = 0;
  if (MlIsAsciiLetter(c))
    code = (italic ? 0x1D468u : 0x1D400u) + (MlIsAsciiUpper(c) ? unsigned(c - 'A') : 26u + unsigned(c - 'a'));
  else if (MlIsAsciiDigit(c) && !italic)
    code = 0x1D7CEu + unsigned(c - '0');
  return code == 0 ? std::string() : CMlEntities::NumericEntity(code);
}

// A WolframAlpha letter name: "\[ScriptCapitalL]" or "\[ScriptL]" (the
// small letter, named by its capital); no name is made up for anything else.
std::string WolframLetter(const char* family, std::string_view character) {
  if (character.size() != 1 || !MlIsAsciiLetter(character[0])) return std::string(character);
  const char c = character[0];
  return "\\[" + std::string(family) + (MlIsAsciiUpper(c) ? "Capital" : "") + Upper(c) + "]";
}

// A NUL, which no text form can carry, is left out: said in the format's
// name.
void NoteNulLeftOut(const CMlContext& context, const char* format) {
  context.SetWarning(kMlForBetterOutput, std::string(format) + " has no NUL character: left out");
}

// The run for LaTeX: its characters escaped, and each byte above 0x7F
// (one-byte text in the creator's character set) as the LaTeX form of its
// character, or what the Unicode leaf writes when the options have none.
std::string LatexRunText(const CMlContext& context, const std::string& text, const st_export_param_ltx& params) {
  MlLatexJoin out;
  std::string form;
  for (const char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\0') {
      NoteNulLeftOut(context, "LaTeX");
      continue;
    }
    if (byte < 0x80) {
      out += MlLatexCharacterForm(c);
      continue;
    }
    const auto code = static_cast<uint32_t>(CMlEntities::GetUnicodeFromAscii(byte, context.m_iTextPlatform));
    CMlUnicode::LatexForm(context, code, params, form);
    out += form;
  }
  return out.Take();
}

// The styles a text form may have no look of: their font or face, given
// by the document, reads back in the math style or the automatic one.
// AsciiMath has none of them; LaTeX has bold upright letters for vectors
// and "\text" for text.
struct NamedStyle {
  int style;
  const char* name;
  bool latexHasIt;
};
constexpr NamedStyle kStylesFormsMayLack[] = {
    {2, "variable", false}, {3, "lower-case Greek", false}, {4, "upper-case Greek", false},
    {5, "vector-matrix", true}, {7, "text", true}, {8, "user 1", false}, {9, "user 2", false},
};

// A run of letters in the variable style: what a plain letter of LaTeX or
// AsciiMath is, and reads back as.
bool AreVariableLetters(const CMlAttribute& attribute, std::string_view run) {
  return attribute.m_iStyle == kVariableStyle && !run.empty() && std::all_of(run.begin(), run.end(), MlIsAsciiLetter);
}

// The styles past the ten the program names (11 to 32) are the "other" ones.
constexpr int kLastNamedStyle = 10;

const NamedStyle* StyleFormsMayLack(int style) {
  for (const NamedStyle& row : kStylesFormsMayLack)
    if (row.style == style) return &row;
  static constexpr NamedStyle kOther{0, "other", false};
  return style > kLastNamedStyle && style < kMlDoubleStruck ? &kOther : nullptr;
}

const char* UnnamedStyleName(int style) {
  const NamedStyle* row = StyleFormsMayLack(style);
  return row ? row->name : nullptr;
}

}  // namespace

char MlWordStartBefore(const CMlTemplate& container) {
  constexpr int kWordRunsLookedBack = 64;
  const auto isLetter = [](char c) { return MlIsAsciiLetter(c); };
  char start = 0;
  const int last = container.GetNumOfChildren() - 1;
  for (int i = last; i >= 0 && i > last - kWordRunsLookedBack; --i) {
    const CMlBase* node = container.GetChild(static_cast<unsigned long>(i));
    // By kind, not by a cast: this runs for every run of letters read.
    const auto* c = node->m_iKind == kMlKindCharacter ? static_cast<const CMlCharacter*>(node) : nullptr;
    if (!c || c->m_bWord || c->m_strText.empty() || !std::all_of(c->m_strText.begin(), c->m_strText.end(), isLetter))
      break;
    start = c->m_strText[0];
  }
  return start;
}

bool MlAutomaticStyleSetsUpright(std::string_view run, const CMlTemplate& container) {
  if (run.empty() || !MlIsAsciiLetter(run[0])) return false;
  return MlIsAsciiUpper(run[0]) || MlIsAsciiUpper(MlWordStartBefore(container));
}

bool MlAutomaticStyleMakesAName(std::string_view run, const CMlTemplate& container) {
  // No name the program knows is longer.
  constexpr std::size_t kLongestName = 10;
  if (run.empty() || !std::all_of(run.begin(), run.end(), MlIsAsciiLetter)) return false;
  std::string before;
  for (int i = container.GetNumOfChildren() - 1; i >= 0 && before.size() < kLongestName; --i) {
    const CMlBase* node = container.GetChild(static_cast<unsigned long>(i));
    const auto* c = node->m_iKind == kMlKindCharacter ? static_cast<const CMlCharacter*>(node) : nullptr;
    if (!c || c->m_bWord || c->Attribute().m_bSet || c->m_strText.empty() ||
        !std::all_of(c->m_strText.begin(), c->m_strText.end(), MlIsAsciiLetter))
      break;
    before.insert(0, c->m_strText);
  }
  if (before.size() > kLongestName) before.erase(0, before.size() - kLongestName);
  const std::string word = before + std::string(run);
  // A name that ends in the run's letters.
  for (std::size_t from = 0; from < word.size(); ++from)
    for (std::size_t end = std::max(from, before.size()) + 1; end <= word.size() && end - from <= kLongestName; ++end)
      if (CMlEntities::IsFaceNoneString(word.substr(from, end - from))) return true;
  return false;
}

void MlSayVariableStyle(CMlAttribute& attribute) {
  if (!attribute.m_bSet) attribute = CMlAttribute();
  attribute.m_bSet = true;
  attribute.m_iStyle = kVariableStyle;
  attribute.m_iFace = -1;
  attribute.m_bAutomaticFace = true;
}

void MlKeepVariableStyle(CMlAttribute& reduced, const CMlAttribute& given, std::string_view run,
                         const CMlTemplate& container) {
  const bool ownStyle = given.m_bSet && given.m_iStyle != -1;
  if (!reduced.m_bSet && !ownStyle && MlAutomaticStyleSetsUpright(run, container)) MlSayVariableStyle(reduced);
}

int CMlCharacter::SpecialAlphabet() const {
  const CMlAttribute& a = Attribute();
  return a.m_bSet && a.m_iStyle != -1 && (a.m_iStyle & 0x20) ? a.m_iStyle : 0;
}

// ---------------------------------------------------------------- MathML

int CMlCharacter::TextPlatform(const CMlContext& context) const { return m_bWord ? -1 : context.m_iTextPlatform; }

bool CMlCharacter::WritesOneMathMLElement(const CMlContext& context, bool contentMarkup) const {
  return WritesOneMathMLElement(contentMarkup, TextPlatform(context));
}

bool CMlCharacter::CarryOverlay(char32_t overlay) {
  if (m_strText.size() != 1 || IsTwoByteText()) return false;
  m_cOverlay = overlay;
  return true;
}

bool CMlCharacter::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                  bool, const st_export_param& params) {
  // XML cannot hold a NUL: the text carries U+FFFD in its place.
  if (m_strText.find('\0') != std::string::npos)
    context.SetWarning(kMlForBetterOutput, "MathML has no NUL character: written as the replacement character U+FFFD");
  CMlXMLElement target = MlStrutTarget(*this, m_iStrut, contentMarkup, doc, parent);
  if (IsTwoByteText()) {
    AppendTwoByteText(context, doc, target, params);
    return true;
  }
  if (SpecialAlphabet()) {
    AppendAlphabetTokens(doc, target, contentMarkup, params, TextPlatform(context));
    return true;
  }
  WarnOfOtherStyle(context);
  const std::string styleFont = StyleFontNamed(context);
  if (styleFont.empty()) {
    AppendRunToken(doc, target, contentMarkup, params, TextPlatform(context));
    return true;
  }
  CMlXMLElement inFont = doc.CreateElement("mstyle");
  target.AppendChild(inFont);
  SetFontFamily(inFont, styleFont);
  AppendRunToken(doc, inFont, contentMarkup, params, TextPlatform(context));
  return true;
}

// The styles past the ten the program names have no form of their own:
// their font is named, but the style reads back as the one of the token.
void CMlCharacter::WarnOfOtherStyle(const CMlContext& context) const {
  if (!Attribute().m_bSet || Attribute().m_iStyle <= kLastNamedStyle) return;
  const char* name = UnnamedStyleName(Attribute().m_iStyle);
  if (!name) return;
  const std::string face = Attribute().m_iFace != 0 ? GetFontFace() : "normal";
  context.SetWarningOnce(kMlForBetterOutput, std::string("MathML has no ") + name + " style: written as " + face + " text");
}

// A style drawn in a font other than the math style's (a user style in
// Courier, Latin letters in the Greek face) names its font, as an item's own
// font is named: written in its face alone the run would read back in the
// math font. Function and text styles come back as themselves. Empty when
// there is no such font to name.
std::string CMlCharacter::StyleFontNamed(const CMlContext& context) const {
  const int style = Attribute().m_iStyle;
  if (!Attribute().m_bSet || style <= 0 || style == kFunctionStyle || style == kTextStyle) return {};
  if (Attribute().m_iFontIndex != -1 && !Attribute().m_strFontName.empty()) return {};  // its own font is named
  if (std::none_of(m_strText.begin(), m_strText.end(), [](char c) { return MlIsAsciiLetter(c) || MlIsAsciiDigit(c); }))
    return {};
  ststyle own{}, math{};
  if (!context.Settings().GetNumberedStyle(style, own) || !context.Settings().GetNumberedStyle(0, math)) return {};
  if (own.fontName[0] == '\0' || std::string_view(own.fontName) == math.fontName) return {};
  return own.fontName;
}

bool CMlCharacter::IsTwoByteText() const { return m_bWord && HasUpperHalf(m_strText); }

bool CMlCharacter::TwoByteTextInUtf8(std::string& text) const {
  return m_szTwoByteCharset && MlConvertEncoding(m_strText, m_szTwoByteCharset, "UTF-8", text);
}

// Two-byte text is one "mtext"; text of no encoding the reader found is
// left out with a warning, never written as bytes an XML reader cannot read.
void CMlCharacter::AppendTwoByteText(const CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& target,
                                     const st_export_param& params) {
  std::string text;
  if (!TwoByteTextInUtf8(text)) {
    context.SetWarning(kMlEquationNotConverted, "two-byte text");
    if (params.nWarningComment == 1) AppendWarningComment(kMlEquationNotConverted, 0, doc, target);
    return;
  }
  if (m_bTwoByteInOneByteFont && !m_bRunContinued)
    context.SetWarning(kMlForBetterOutput,
                       "MathML has no two-byte text drawn in a font of one-byte characters: written as its characters");
  CMlXMLElement token = doc.CreateElement("mtext");
  target.AppendChild(token);
  SetTokenStyle(token, false, false, params);
  token.AppendChild(doc.CreateTextNode(XmlText(text, -1)));
  doc.PackLeaf(token);
}

// With fewer attributes asked for, a face the token takes anyway (italic
// for a single letter in "mi") is left out; any other is kept, or a bold
// vector would be drawn as a plain variable.
void CMlCharacter::SetTokenStyle(CMlXMLElement& token, bool writeFace, bool italicByDefault,
                                 const st_export_param& params) const {
  bool colourChanged, sizeChanged, faceChanged;
  CheckAttributeChange(colourChanged, sizeChanged, faceChanged, false);
  const std::string variant = Attribute().m_iFace != 0 ? GetFontFace() : std::string();
  const bool tokensOwn = italicByDefault && variant == "italic";
  if (writeFace && !variant.empty() && (params.nMinimizeAttr == 0 || !tokensOwn))
    token.SetAttribute("mathvariant", variant);
  if (sizeChanged && Attribute().m_dSize > 0 && Attribute().m_strSizeUnit != "%")
    token.SetAttribute("mathsize", GetFontSize());
  if (colourChanged && Attribute().m_uiColor != 0) token.SetAttribute("mathcolor", GetColor());
  SetOwnFont(token);
}

// One token per character: letters and digits of the alphabet as their
// characters, anything else as itself, each in the token of its kind.
// Sans-serif and monospace have no entities and are written as their
// variant, and so is a digit of an alphabet Unicode gives no digits.
void CMlCharacter::AppendAlphabetTokens(CMlXMLDocument& doc, CMlXMLElement& target, bool contentMarkup,
                                        const st_export_param& params, int platform) {
  const int alphabet = SpecialAlphabet();
  if (alphabet == kMlSansSerif || alphabet == kMlMonospace) EditAttribute().m_iFace = 1;
  for (char c : m_strText) {
    const std::string entity = AlphabetEntity(alphabet, c, MlEntityModeBeforeOverlay(params, m_cOverlay));
    CMlXMLElement token =
        doc.CreateElement(contentMarkup ? "ci" : MlIsAsciiLetter(c) ? "mi" : MlOneByteTokenName(CodeOf(c, platform)));
    target.AppendChild(token);
    bool colourChanged, sizeChanged, faceChanged;
    CheckAttributeChange(colourChanged, sizeChanged, faceChanged, false);
    if (contentMarkup && (colourChanged || sizeChanged)) {
      CMlXMLElement inner = doc.CreateElement("mi");
      token.AppendChild(inner);
      token = inner;
    }
    const bool italicByDefault = !contentMarkup && MlIsAsciiLetter(c);
    SetTokenStyle(token, entity == "?" || faceChanged, italicByDefault, params);
    if (alphabet == kMlSansSerif || alphabet == kMlMonospace)
      token.SetAttribute("mathvariant", alphabet == kMlSansSerif ? "sans-serif" : "monospace");
    else if (entity == "?" && MlIsAsciiDigit(c))
      token.SetAttribute("mathvariant", AlphabetVariant(alphabet));
    if (entity != "?")
      AppendEntityReference(entity, doc, token);
    else
      token.AppendChild(doc.CreateTextNode(XmlText(std::string_view(&c, 1), platform)));
    MlAppendOverlay(*this, doc, token, m_cOverlay);
    doc.PackLeaf(token);
  }
}

// Content markup: the whole run in one token named by its first character.
// Presentation markup: a run in the text style (or two-byte text) is one
// "mtext" and a function name one "mi"; any other run is cut into tokens as
// readers take them: each letter its own "mi" (a run of variables is read,
// and drawn italic, letter by letter), each number one "mn", each blank an
// "mtext" and every other character its own "mo".
template <class Emit>
void CMlCharacter::ForEachRunToken(int platform, Emit emit) const {
  const std::string_view text = m_strText;
  if ((m_bWord && HasUpperHalf(m_strText)) || Attribute().m_iStyle == kTextStyle) return emit("mtext", text);
  if (Attribute().m_iStyle == kFunctionStyle || CMlEntities::IsFaceNoneString(m_strText)) return emit("mi", text);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i + 1;
    const char* name = "mtext";
    if (MlIsAsciiDigit(text[i])) {
      while (end < text.size() && (MlIsAsciiDigit(text[end]) ||
                                   (text[end] == '.' && end + 1 < text.size() && MlIsAsciiDigit(text[end + 1]))))
        ++end;
      name = "mn";
    } else if (text[i] != ' ') {
      name = MlOneByteTokenName(CodeOf(text[i], platform));
    }
    emit(name, text.substr(i, end - i));
    i = end;
  }
}

std::size_t CMlCharacter::ScriptBaseStart() const {
  // A word set in a style of its own other than the variables' (the math
  // style's upright "csch", a user style) reads as one name.
  const int style = Attribute().m_iStyle;
  if (m_bWord || (style >= 0 && style != kVariableStyle && !SpecialAlphabet())) return 0;
  std::size_t start = 0;
  // Token boundaries do not depend on the character set.
  ForEachRunToken(0, [&](const char*, std::string_view token) {
    start = static_cast<std::size_t>(token.data() - m_strText.data());
  });
  // A run that ends in a name (a sin, arg max) is drawn with the name
  // upright and whole: the name is the base.
  constexpr std::size_t kLongestName = 7;
  for (std::size_t length = std::min(kLongestName, m_strText.size() - 1); length >= 2 && start > 0; --length)
    if (CMlEntities::IsFaceNoneString(m_strText.substr(m_strText.size() - length))) return m_strText.size() - length;
  return start;
}

bool CMlCharacter::WritesOneMathMLElement(bool contentMarkup, int platform) const {
  if (contentMarkup || MlIsPaddingStrut(m_iStrut)) return true;
  if (SpecialAlphabet()) return m_strText.size() == 1;
  int tokens = 0;
  ForEachRunToken(platform, [&tokens](const char*, std::string_view) { ++tokens; });
  return tokens == 1;
}

void CMlCharacter::AppendRunToken(CMlXMLDocument& doc, CMlXMLElement& target, bool contentMarkup,
                                  const st_export_param& params, int platform) {
  if (contentMarkup) return AppendContentToken(doc, target, params, platform);
  bool colourChanged, sizeChanged, faceChanged;
  CheckAttributeChange(colourChanged, sizeChanged, faceChanged, false);
  // Tokens of one name and length class in a row look alike but for their
  // text, unless the character itself gives its token a look (a bold
  // character, a fence kept at its size): a long run of letters is made one
  // token and copies of it.
  std::string_view lastName;
  bool lastSingle = false;
  ForEachRunToken(platform, [&](const char* name, std::string_view text) {
    const bool single = text.size() == 1;
    // With fewer attributes asked for, a bold letter or digit is written as
    // its mathematical bold character: browsers that draw no variant but
    // "normal" draw that bold too, and the readers take it back as the
    // letter in the bold face.
    const std::string bold = params.nMinimizeAttr != 0 && faceChanged && single
                                 ? BoldCharacterReference(Attribute().m_iFace, text[0])
                                 : std::string();
    const bool ownLook = !bold.empty() || std::string_view(name) == "mo";
    if (!ownLook && name == lastName && single == lastSingle && doc.RepeatLastLeaf(target, TokenText(text, platform)))
      return;
    AppendToken(doc, target, name, text, faceChanged, bold, params, platform);
    lastName = ownLook ? std::string_view() : name;
    lastSingle = single;
  });
}

void CMlCharacter::AppendToken(CMlXMLDocument& doc, CMlXMLElement& target, const char* name, std::string_view text,
                               bool faceChanged, const std::string& bold, const st_export_param& params,
                               int platform) {
  CMlXMLElement token = doc.CreateElement(name);
  target.AppendChild(token);
  // A single letter in "mi" is drawn italic unless told otherwise; an
  // upright run cut into letters must say so.
  const bool italicByDefault = std::string_view(name) == "mi" && text.size() == 1;
  SetTokenStyle(token, faceChanged && bold.empty(), italicByDefault, params);
  if (italicByDefault && Attribute().m_bSet && (Attribute().m_iFace & 6) == 0)
    token.SetAttribute("mathvariant", "normal");
  if (text.size() == 1) MlKeepTypedSize(token, name, CodeOf(text[0], platform));
  if (!bold.empty())
    AppendEntityReference(bold, doc, token);
  else
    token.AppendChild(doc.CreateTextNode(TokenText(text, platform)));
  MlAppendOverlay(*this, doc, token, m_cOverlay);
  doc.PackLeaf(token);
}

void CMlCharacter::AppendContentToken(CMlXMLDocument& doc, CMlXMLElement& target, const st_export_param& params,
                                      int platform) {
  const bool number = MlIsAsciiDigit(m_strText.empty() ? '\0' : m_strText[0]);
  CMlXMLElement token = doc.CreateElement(number ? "cn" : "ci");
  target.AppendChild(token);
  bool colourChanged, sizeChanged, faceChanged;
  CheckAttributeChange(colourChanged, sizeChanged, faceChanged, false);
  if (colourChanged || sizeChanged || faceChanged) {
    CMlXMLElement inner = doc.CreateElement(number ? "mn" : "mi");
    token.AppendChild(inner);
    token = inner;
  }
  SetTokenStyle(token, faceChanged, !number && m_strText.size() == 1 && MlIsAsciiLetter(m_strText[0]), params);
  token.AppendChild(doc.CreateTextNode(XmlText(m_strText, platform)));
}

// ---------------------------------------------------------------- KVF

std::string CMlCharacter::GenerateKvf(CMlContext&, const st_import_param& params) {
  const std::string attribute = GenerateKvfAttribute(params, 0, true);
  if (m_bWord) return "\\W" + attribute + "(" + EscapeWord(m_strText) + ")";
  // A backslash before each mark a run's text would otherwise end or split.
  constexpr std::string_view kMarks = "\\,(){}[]";
  std::string out = "\\C" + attribute + "(";
  out.reserve(out.size() + 2 * m_strText.size() + 1);
  for (char c : m_strText) {
    if (kMarks.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  out += ')';
  return out;
}

// ---------------------------------------------------------------- LaTeX

// Every character TeX gives a meaning is escaped, so document text never
// runs commands; the container separates a control word from a following
// letter, so the run needs no braces.
std::string CMlCharacter::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  // pdfLaTeX sets no East Asian characters without packages of the script.
  if (IsTwoByteText()) return MlLatexNotConverted(context, kMlEquationNotConverted, "two-byte text", params);
  // A word of a letter alphabet ("\mathbb{sin}") keeps its alphabet: it is
  // no function name.
  const bool functionName = Attribute().m_bSet && !SpecialAlphabet() && CMlEntities::IsFaceNoneString(m_strText);
  if (functionName && Attribute().m_iFace == 0) return MlLatexFunctionName(m_strText, params.ulPackages);
  // The LaTeX reader gives "\sin" the plain face (1): written as the command
  // too, in its colour and size, it reads back to itself, not "\mathrm{sin}".
  // Only a bare command reads back so ("\operatorname" is not read, and
  // "\bmod" reads as a spaced "mod").
  std::string function;
  if (functionName && Attribute().m_iFace == 1 && m_strText != "bmod")
    function = MlLatexFunctionName(m_strText, params.ulPackages);
  const bool plainFunctionName = function == "\\" + m_strText;
  if (const int alphabet = SpecialAlphabet(); alphabet == kMlDoubleStruck || alphabet == kMlScript)
    return LatexAlphabetPieces(context, params);
  const int nudgeX = Attribute().m_iNudgeX;
  if (m_bRunContinued) EditAttribute().m_iNudgeX = 0;
  const bool italicDigits = !plainFunctionName && DrawsDigitsItalic(context);
  std::string run = plainFunctionName ? function
                    : italicDigits    ? LatexRunWithItalicDigits(context, params)
                                      : LatexRunText(context, m_strText, params);
  if (Attribute().m_iStyle == kTextStyle && (Attribute().m_iFace & 6) == 0 && HasLetter(m_strText))
    run = LatexProse(run, params);
  const bool asText = run.starts_with("\\text{");
  std::string out = GenarateLatexAttribute(context, run, params);
  if (m_bRunContinued) EditAttribute().m_iNudgeX = nudgeX;
  if (!italicDigits) WarnOfStyleLatexLacks(context, out, asText);
  return out;
}

// A run of the variable style drawn italic in the math style's font: TeX
// sets its letters so, and its digits in \mathit, which read back as italic
// digits of the math style, the same drawing.
bool CMlCharacter::DrawsDigitsItalic(const CMlContext& context) const {
  return StyleDrawnInFace(context, kVariableStyle, kItalicFace) &&
         std::all_of(m_strText.begin(), m_strText.end(), [](char c) { return MlIsAsciiLetter(c) || MlIsAsciiDigit(c); });
}

// Whether the run is of the style, drawn in the math style's font in the
// face alone (bold or italic), which a text form's face stands for.
bool CMlCharacter::StyleDrawnInFace(const CMlContext& context, int style, int face) const {
  constexpr int kBoldOrItalic = 6;
  const CMlAttribute& a = Attribute();
  return a.m_bSet && a.m_iStyle == style && (a.m_iFace & kBoldOrItalic) == face && StyleFontNamed(context).empty();
}

std::string CMlCharacter::LatexRunWithItalicDigits(const CMlContext& context, const st_export_param_ltx& params) const {
  MlLatexJoin out;
  for (std::size_t at = 0; at < m_strText.size();) {
    const bool digits = MlIsAsciiDigit(m_strText[at]);
    std::size_t end = at;
    while (end < m_strText.size() && MlIsAsciiDigit(m_strText[end]) == digits) ++end;
    const std::string piece = LatexRunText(context, m_strText.substr(at, end - at), params);
    out += digits ? "\\mathit{" + piece + "}" : piece;
    at = end;
  }
  return out.Take();
}

// A run of the double-struck or script alphabet one character at a time,
// each in its own form (the style's command for a capital, another font or
// the character itself for the others), as a run the readers cut at each
// change of form comes back the same; the run's nudge before its first
// character only.
std::string CMlCharacter::LatexAlphabetPieces(CMlContext& context, const st_export_param_ltx& params) {
  const int nudgeX = Attribute().m_iNudgeX;
  std::string out;
  for (std::size_t i = 0; i < m_strText.size(); ++i) {
    if (i > 0 || m_bRunContinued) EditAttribute().m_iNudgeX = 0;
    out += GenarateLatexAttribute(context, LatexRunText(context, m_strText.substr(i, 1), params), params);
  }
  EditAttribute().m_iNudgeX = nudgeX;
  return out;
}

// Prose in the text style is AMS "\text", which reads back as the text
// style, where its characters stand in text mode as they are (nothing
// escaped). Otherwise it is upright math: a run that begins with no letter
// ("(expand)") is made upright whole here, one that begins with a letter
// gets its "\mathrm" with the style's face.
std::string CMlCharacter::LatexProse(const std::string& run, const st_export_param_ltx& params) const {
  if ((params.ulPackages & kMlAmsPackage) && run == m_strText) return "\\text{" + run + "}";
  return MlIsAsciiLetter(m_strText[0]) ? run : "\\mathrm{" + run + "}";
}

// A style whose font and face LaTeX cannot name reads back in the math
// style: the writer says so where it writes the run in a look-alike. Letters
// of the variable style are LaTeX's own letters, read back as variables.
// Prose reads back in the text style as AMS "\\text" alone (asText).
void CMlCharacter::WarnOfStyleLatexLacks(const CMlContext& context, const std::string& written, bool asText) const {
  if (!Attribute().m_bSet || AreVariableLetters(Attribute(), m_strText)) return;
  const NamedStyle* style = StyleFormsMayLack(Attribute().m_iStyle);
  if (!style) return;
  const bool prose = style->style == kTextStyle && HasLetter(m_strText);
  if (style->latexHasIt && !(prose && !asText)) return;
  const char* form = written.starts_with("\\mathrm{")   ? "upright text"
                     : written.starts_with("\\mathbf{") ? "bold text"
                     : written.starts_with("\\mathit{") ? "italic text"
                                                        : "plain text";
  context.SetWarningOnce(kMlForBetterOutput, std::string("LaTeX has no ") + style->name + " style: written as " + form +
                                                 GetAvailablePackageComment(prose ? kMlAmsPackage : 0));
}

// ---------------------------------------------------------------- AsciiMath

namespace {

// Quoted text reads back as prose in the text style, as every AsciiMath
// program reads it: the text style comes back; another style written so
// (upright letters, which AsciiMath has no other form of) does not. A run
// of no style of its own is left to the automatic style, as before, and
// letters of the variable style are AsciiMath's own letters.
void WarnOfStyleAsciiMathLacks(const CMlContext& context, const CMlAttribute& attribute, const std::string& run,
                               const std::string& written, bool twoByte) {
  if (AreVariableLetters(attribute, run)) return;
  const std::string text = CMlBase::TrimBlanks(written);
  const bool quoted = text.starts_with('"');
  if (attribute.m_bSet && attribute.m_iStyle == kTextStyle && quoted) return;
  if (const char* name = attribute.m_bSet ? UnnamedStyleName(attribute.m_iStyle) : nullptr) {
    const char* form = text.starts_with("bb") ? "bold text" : quoted ? "quoted text" : "plain text";
    context.SetWarningOnce(kMlForBetterOutput, std::string("AsciiMath has no ") + name + " style: written as " + form);
  } else if (quoted && attribute.m_bSet && !twoByte) {
    context.SetWarningOnce(kMlForBetterOutput, "AsciiMath has no upright letters: written as quoted text");
  }
}

// AsciiMath reads every bracket outside quotes as a fence, which the
// reader gives back as a fence template, not as the characters.
void WarnOfBracketCharacters(const CMlContext& context, const std::string& written) {
  if (CMlBase::TrimBlanks(written).starts_with('"') || written.find_first_of("()[]{}") == std::string::npos) return;
  context.SetWarningOnce(kMlForBetterOutput, "AsciiMath has no bracket characters: written as a fence");
}

}  // namespace

std::string CMlCharacter::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  std::string text = AsciiMathText(context, params);
  // The vector style drawn bold reads back as the bold letters it is written as.
  const bool boldAsDrawn = StyleDrawnInFace(context, kVectorStyle, kBoldFace) && TrimBlanks(text).starts_with("bb");
  if (!boldAsDrawn) WarnOfStyleAsciiMathLacks(context, Attribute(), m_strText, text, IsTwoByteText());
  WarnOfBracketCharacters(context, text);
  return text;
}

std::string CMlCharacter::AsciiMathText(CMlContext& context, const st_export_param_asciimath&) {
  MlAsciiMathOwnSizeDropped(context, *this);
  const std::string text = TextInUtf8(context, "AsciiMath");
  // Quoted, two-byte text stands as the text it is.
  if (IsTwoByteText()) return text.empty() ? text : "\"" + text + "\"";
  if (const int alphabet = SpecialAlphabet()) {
    static constexpr const char* kPrefix[] = {"bbb", "cc", "fr", "sf", "tt"};
    if (alphabet < kMlDoubleStruck || alphabet > kMlMonospace) return {};
    std::string out;
    for (std::string_view c : Utf8Characters(text)) (out += kPrefix[alphabet - kMlDoubleStruck]) += c;
    return PaddedWhereLetters(out);
  }
  // Prose is quoted whatever it begins with: "(expand)" unquoted would
  // read as a bracketed product of six variables.
  if (Attribute().m_iStyle == kTextStyle && HasLetter(text) && text.find('"') == std::string::npos)
    return PaddedWhereLetters("\"" + text + "\"");
  if (text.empty() || !MlIsAsciiLetter(text[0])) return PaddedWhereLetters(text);
  switch (Attribute().m_iFace) {
    case 2: return PaddedWhereLetters("bb\"" + text + "\"");
    case 6: return PaddedWhereLetters(text.size() == 1 ? "bb" + text : "bb(" + text + ")");
    case 4: return PaddedWhereLetters(text);
    default: return PaddedWhereLetters(CMlEntities::IsFaceNoneString(text) ? text : "\"" + text + "\"");
  }
}

// ---------------------------------------------------------------- WolframAlpha

std::string CMlCharacter::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath&) {
  const int alphabet = SpecialAlphabet();
  const std::string text = TextInUtf8(context, "WolframAlpha");
  if (!alphabet) return PaddedWhereLetters(text);
  std::string out;
  for (std::string_view c : Utf8Characters(text)) {
    switch (alphabet) {
      case kMlDoubleStruck: out += WolframLetter("DoubleStruck", c); break;
      case kMlScript: out += WolframLetter("Script", c); break;
      case kMlFraktur: out += WolframLetter("Gothic", c); break;
      case kMlSansSerif:
      case kMlMonospace: out += c; break;
      default: break;
    }
  }
  return PaddedWhereLetters(out);
}

// ---------------------------------------------------------------- spoken text

std::string CMlCharacter::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  int runKind = 0;
  return GenerateMathSpeech(context, params, runKind);
}

std::string CMlCharacter::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params,
                                             int& runKind) {
  runKind = 0;
  const std::string text = TextInUtf8(context, "spoken text");
  if (SpecialAlphabet()) return SpokenAlphabet(text, params);
  // Text is read as it is written, never spelled out.
  if (Attribute().m_iStyle == kTextStyle) return text;
  if (m_strText != ".") {
    const std::string translation = GetMathSpeechTranslation(m_strText);
    if (!translation.empty()) return AddDash(translation, params, 0);
  }
  return SpokenCharacters(text, params, runKind);
}

std::string CMlCharacter::TextInUtf8(const CMlContext& context, const char* format) const {
  if (IsTwoByteText()) {
    std::string text;
    if (!TwoByteTextInUtf8(text)) context.SetWarning(kMlEquationNotConverted, "two-byte text");
    return text;
  }
  std::string out;
  out.reserve(m_strText.size());
  for (char c : m_strText) {
    if (c == '\0') {
      NoteNulLeftOut(context, format);
    } else if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
    } else {
      const auto character = static_cast<char16_t>(CodeOf(c, TextPlatform(context)));
      out += MlUtf16ToUtf8(&character, 1);
    }
  }
  return out;
}

std::string CMlCharacter::SpokenAlphabet(const std::string& text, const st_export_param_mathspeech& params) const {
  const std::string dash = GetDash(params);
  std::string out;
  for (std::string_view character : Utf8Characters(text)) {
    const char c = character[0];
    std::string word =
        MlIsAsciiUpper(c) && params.nByWord == 0 ? "capital" + dash + MlLowerAscii(c) : std::string(character);
    if (SpecialAlphabet() == kMlFraktur) word = "german" + dash + word;
    out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

// Character by character: capitals named as such, punctuation by its name,
// bold and italic said before the character. The run kind tells whether
// the run is still a plain word (2) or number (1) that the container may
// glue to its neighbour.
std::string CMlCharacter::SpokenCharacters(const std::string& text, const st_export_param_mathspeech& params,
                                           int& runKind) const {
  const auto first = static_cast<unsigned char>(text.empty() ? '\0' : text[0]);
  if (first < '!' || first >= 127) return text;
  runKind = MlIsAsciiLetter(text[0]) ? 2 : MlIsAsciiDigit(text[0]) || text[0] == '.' ? 1 : 0;
  const std::string dash = GetDash(params);
  const bool byWord = params.nByWord != 0;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string word(1, c);
    // A character beyond ASCII is said as it is, whole.
    while (static_cast<unsigned char>(c) >= 0x80 && i + 1 < text.size() &&
           (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
      word += text[++i];
    if (!MlIsAsciiUpper(c) || byWord) {
      const std::string name = m_strText == "." ? std::string() : GetMathSpeechTranslationChar(word);
      if (!name.empty()) {
        word = AddDash(name, params, 0);
        runKind = 0;
      }
      if (runKind == 2 && !MlIsAsciiLetter(c)) runKind = 0;
      if (runKind == 1 && !MlIsAsciiDigit(c) && c != '.') runKind = 0;
    } else {
      word = "capital" + dash + MlLowerAscii(c);
      runKind = 0;
    }
    const char* faceWord = nullptr;
    if (Attribute().m_bSet && Attribute().m_iFace == 2) faceWord = "bold";
    if (Attribute().m_bSet && Attribute().m_iFace == 6) faceWord = "italic bold";
    if (Attribute().m_bSet && Attribute().m_iFace == 4 && !MlIsAsciiLetter(c)) faceWord = "italic";
    if (faceWord) {
      word = AddDash(faceWord, params, 0) + dash + word;
      runKind = 0;
    }
    out += (out.empty() ? "" : " ") + word;
  }
  if ((params.nByWord == 1 && runKind == 2) || (params.nWholeNumber == 1 && runKind == 1)) std::erase(out, ' ');
  return out;
}
