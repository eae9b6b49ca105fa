// Token elements and the characters they hold: character runs, symbols,
// characters with a one-byte replacement, spaces, and an integral sign or a
// large operator standing alone, which takes the next element of its row.
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "MathMLConvert/core/MlAlphanumerics.h"
#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlAttribute.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlIntegral.h"
#include "MathMLConvert/elements/MlLeafMathML.h"
#include "MathMLConvert/elements/MlSpace.h"
#include "MathMLConvert/elements/MlSum.h"
#include "MathMLConvert/elements/MlSymbol.h"
#include "MathMLConvert/elements/MlThrough.h"
#include "MathMLConvert/elements/MlUnicode.h"
#include "MathMLConvert/mathml/MathMLReader.h"
#include "MathMLConvert/mathml/MathMLText.h"

namespace {

constexpr int kMathStyle = 0, kTextStyle = 7;

// Style numbers of the letter styles: the three alphabets, sans-serif and
// typewriter.

// The style number mathvariant gives a letter or digit: each letter style
// has every one (the program draws small letters and digits in the
// alphabets' fonts too).
int VariantStyle(const std::string& mathvariant, char c) {
  if (!MlIsAsciiLetter(c) && !MlIsAsciiDigit(c)) return -1;
  if (mathvariant == "sans-serif") return kMlSansSerif;
  if (mathvariant == "monospace") return kMlMonospace;
  if (mathvariant == "double-struck") return kMlDoubleStruck;
  if (mathvariant == "script") return kMlScript;
  if (mathvariant == "fraktur") return kMlFraktur;
  return -1;
}

// Text-style text as its words: the blanks around it (the source's layout)
// go, and its no-break spaces, which writers put for the spaces of TeX's
// \text{ if }, are the words' spaces. None for a text with any other
// character beyond ASCII, which is read character by character.
std::optional<std::string> ProseOf(const std::string& value) {
  static constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
  std::string prose = CMlMathML::RemoveSpace(value);
  for (std::size_t at = prose.find(kNoBreakSpace); at != std::string::npos; at = prose.find(kNoBreakSpace, at))
    prose.replace(at, kNoBreakSpace.size(), " ");
  if (prose.empty() || std::any_of(prose.begin(), prose.end(), [](char c) { return static_cast<unsigned char>(c) > 126; }))
    return std::nullopt;
  return prose;
}

}  // namespace

// ---------------------------------------------------------------- elements

bool CMlMathML::ReadMToken(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                           const MlFollowing& following) {
  // The invisible function application reads as nothing, and takes the
  // space a writer puts after it (Temml's \sin x): the program spaces a
  // function name itself.
  constexpr unsigned kFunctionApplication = 0x2061;
  if (following.next && following.consumed && NameOf(*following.next) == "mspace" && NameOf(element) == "mo") {
    const MlCharacters sign = CharactersOf(element);
    if (sign.count == 1 && sign.code == kFunctionApplication) return *following.consumed = true;
  }
  CMlAttribute own;
  if (!OwnAttribute(element, attribute, own)) return false;
  const std::string mathvariant = element.GetAttrValue("mathvariant");
  const CMlXMLNodeList children = element.GetNodeList();
  // Of the signs in the token's texts and named characters only the last
  // takes the next element as its operand.
  int taker = -1;
  for (int i = 0; i < children.GetLength(); ++i)
    if (LastOperatorSign(children.GetItem(i)) != -1) taker = i;
  for (int i = 0; i < children.GetLength(); ++i) {
    const CMlXMLNode child = children.GetItem(i);
    const MlFollowing mine = i == taker ? following : MlFollowing();
    if (child.GetNodeType() == 5) {
      if (!ReadEntity(child, own, parent, mine, mathvariant)) return false;
    } else if (MlIsXmlText(child)) {
      if (!ReadTextNode(child, own, parent, mine, mathvariant)) return false;
    } else if (IsElement(child)) {
      // Markup inside a token (KaTeX's and Temml's \mathop{X} is
      // <mo><mi>X</mi></mo>) is read as if it stood in the row: passing
      // over it would drop the content and still report success.
      if (!ReadNode(child, own, parent, MlFollowing())) return false;
    }
  }
  return true;
}

// The symbol of the name, or, for a name the symbol table lacks, the
// character the DTD gives it. An integral or large-operator sign reads as
// its character does, as the template that takes the next element: by its
// name alone it would be a plain sign.
bool CMlMathML::ReadEntity(const CMlXMLNode& entity, const CMlAttribute& attribute, CMlTemplate* parent,
                           const MlFollowing& following, const std::string& mathvariant) {
  const int id = LastOperatorSign(entity) == -1 ? CMlEntities::GetSymbolId(entity.GetNodeName()) : -1;
  if (id != -1) return CreateSymbol(id, attribute, parent);
  const CMlXMLNodeList replacement = entity.GetNodeList();
  for (int k = 0; k < replacement.GetLength(); ++k)
    if (MlIsXmlText(replacement.GetItem(k)) &&
        !ReadTextNode(replacement.GetItem(k), attribute, parent, following, mathvariant))
      return false;
  return true;
}

// Text is upright prose in the text style: read as letters, it would be
// drawn as italic variables.
bool CMlMathML::ReadMText(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                          const MlFollowing&) {
  CMlAttribute text = attribute;
  text.m_iStyle = kTextStyle;
  if (text.m_iFace == -1) text.m_iFace = 0;
  return ReadMToken(element, text, parent, MlFollowing());
}

bool CMlMathML::ReadMTokenAlone(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                                const MlFollowing&) {
  return ReadMToken(element, attribute, parent, MlFollowing());
}

namespace {

// TeX's spaces as other writers round their widths, each the kind our
// LaTeX import gives the command.
struct TexSpaceWidth {
  std::string_view width;
  const char* command;
};
constexpr TexSpaceWidth kTexSpaceWidths[] = {
    {"0.1667em", "\\,"}, {"0.167em", "\\,"}, {"0.2222em", "\\:"}, {"0.222em", "\\:"},
    {"0.2778em", "\\;"}, {"0.278em", "\\;"}, {"2em", "\\qquad"},
};

// MathML 2's named spaces (one to seven eighteenths of an em) as the widths
// they read as: thin, medium and thick are TeX's spaces as writers round
// them, the others the nearest width the space table holds. "negative"
// before a name is the same width back.
struct NamedSpace {
  std::string_view name;
  const char* width;
};
constexpr NamedSpace kNamedSpaces[] = {
    {"veryverythinmathspace", "0.06em"}, {"verythinmathspace", "0.125em"}, {"thinmathspace", "0.1667em"},
    {"mediummathspace", "0.2222em"},     {"thickmathspace", "0.2778em"},   {"verythickmathspace", "0.33em"},
    {"veryverythickmathspace", "0.33em"},
};

std::string WidthOfNamedSpace(const std::string& width) {
  constexpr std::string_view kNegative = "negative";
  const bool negative = width.starts_with(kNegative);
  const std::string_view name = negative ? std::string_view(width).substr(kNegative.size()) : width;
  for (const NamedSpace& row : kNamedSpaces)
    if (row.name == name) return (negative ? "-" : "") + std::string(row.width);
  return width;
}

}  // namespace

// A width the space table holds word for word (its negative kinds among
// them), one of TeX's spaces, or a named space is that space; any other
// width is left out with a warning, but a negative one, which is no space:
// the list it stands in moves the element after it back (BackSpaceOf). A
// line break the program has no form for within a row.
bool CMlMathML::ReadMSpace(const CMlXMLNode& element, const CMlAttribute&, CMlTemplate* parent, const MlFollowing&) {
  if (const std::string linebreak = element.GetAttrValue("linebreak"); linebreak == "newline")
    Warn(kMlIgnoredValue, "linebreak=" + linebreak);
  const std::string width = WidthOfNamedSpace(element.GetAttrValue("width"));
  if (width.empty()) return true;
  const int kind = SpaceKindOf(width);
  if (kind != -1) return CMlImportReader::Append(*parent, std::make_unique<CMlSpace>(kind)) != nullptr;
  if (width.front() != '-') Warn(kMlIgnoredValue, "width=" + width);
  return true;
}

int CMlMathML::SpaceKindOf(const std::string& width) const {
  if (const int kind = CMlSpace::GetEqSpace(width, Platform(), Version()); kind != -1) return kind;
  for (const TexSpaceWidth& tex : kTexSpaceWidths)
    if (tex.width == width) return CMlSpace::GetEqSpaceByLatex(tex.command, Platform(), Version());
  return -1;
}

// MathJax writes TeX's \! as a negative mspace in an mstyle, Temml as an
// empty mrow with a negative left margin.
int CMlMathML::BackSpaceOf(const CMlXMLNode& element, double size) const {
  const std::string name = NameOf(element);
  if (name == "mspace") {
    const std::string width = WidthOfNamedSpace(element.GetAttrValue("width"));
    return width.starts_with('-') && SpaceKindOf(width) == -1 ? NudgeOfLength(width, size) : 0;
  }
  if (name != "mstyle" && name != "mrow") return 0;
  const MlElementList children(element.GetNodeList(), 0);
  if (children.Count() == 1) return BackSpaceOf(children.Number(1), size);
  const std::string margin(MlCssValue(element.GetAttrValue("style"), "margin-left"));
  return children.Count() == 0 && margin.starts_with('-') ? NudgeOfLength(margin, size) : 0;
}

bool CMlMathML::ReadMS(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                       const MlFollowing&) {
  const auto quote = [&](const char* name) {
    const std::string value = element.GetAttrValue(name);
    return value.empty() ? std::string("\"") : value;
  };
  return CreateCharacter(quote("lquote"), attribute, parent) &&
         ReadMToken(element, attribute, parent, MlFollowing()) && CreateCharacter(quote("rquote"), attribute, parent);
}

// ---------------------------------------------------------------- text

bool CMlMathML::ReadTextNode(const CMlXMLNode& text, const CMlAttribute& attribute, CMlTemplate* parent,
                             const MlFollowing& following, const std::string& mathvariant) {
  // A function name written with a space inside ("lim sup") is the
  // program's one word ("limsup").
  if (const std::optional<MlLetters> word = MlLettersOf(text.GetNodeValue());
      word && word->spaced && CMlEntities::IsFaceNoneString(word->letters))
    return CreateCharacter(word->letters, attribute, parent);
  if (!text.IsMultiByte()) {
    const std::string trimmed = RemoveSpace(text.GetNodeValue());
    if (trimmed.empty()) return true;
    CMlAttribute copy = attribute;
    if (const int style = VariantStyle(mathvariant, trimmed[0]); style != -1) {
      copy.m_bSet = true;
      copy.m_iStyle = style;
    }
    return CreateCharacter(trimmed, copy, parent);
  }
  if (attribute.m_iStyle == kTextStyle)
    if (const std::optional<std::string> prose = ProseOf(text.GetNodeValue())) return CreateCharacter(*prose, attribute, parent);
  // Character by character. Of several integral signs or large operators
  // in one text only the last takes the next element as its operand.
  struct Character {
    unsigned code;
    std::string text;
    int at;  // where the search for it began, as LastOperatorSign counts
    bool blank = false;
  };
  std::vector<Character> characters;
  bool multiByte = false;
  unsigned code = 0;
  std::string character;
  int position = 0;
  // Text-style text keeps each stretch of blanks between its characters as
  // one blank, as renderers show an mtext; other tokens' blanks are layout.
  const bool keepsBlanks = attribute.m_iStyle == kTextStyle;
  for (int at = 0; !text.GetMultiByte(multiByte, code, character, position); at = position) {
    const bool afterBlanks = position - static_cast<int>(MlUtf8Of(code).size()) > at;
    if (keepsBlanks && afterBlanks && !characters.empty()) {
      // Before one-byte text the blank opens its run, as in a text of ASCII alone.
      if (code <= 126) character.insert(0, 1, ' ');
      else characters.push_back({' ', " ", at, true});
    }
    characters.push_back({code, character, at});
  }
  const int lastSign = LastOperatorSign(text);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const Character& c = characters[i];
    if (c.blank) {
      // In the text style and size, as the words around it: a blank of the
      // math style is no space.
      CMlAttribute copy = attribute;
      copy.m_dSize = -1;
      if (!Append(parent, std::make_unique<CMlCharacter>(c.text, false, 0), copy)) return false;
      continue;
    }
    // A character with a combining overlay after it is struck through by
    // the through accent the overlay draws. So is a relation: "=" and the
    // long solidus are "=" with the slash accent, which the program draws
    // otherwise than its not-equal sign (a writer's U+2260).
    // An overlay with no character before it in its text strikes the
    // item before it in the row (a writer's "=" then a lone long solidus
    // is not-equal), or an empty slot when there is none.
    if (const int accent = CMlThrough::AccentOfOverlay(c.code); accent != -1) {
      if (!StrikeLastItem(accent, *parent)) return false;
      continue;
    }
    CMlTemplate* into = parent;
    if (const int accent = i + 1 < characters.size() ? CMlThrough::AccentOfOverlay(characters[i + 1].code) : -1;
        accent != -1) {
      auto* strike = CMlImportReader::Append(*parent, std::make_unique<CMlThrough>(-1, accent));
      if (!strike) return false;
      into = strike->m_pBox;
      ++i;
    }
    if (!ReadCharacter(c.code, c.text, c.at == lastSign, attribute, into, following, mathvariant)) return false;
  }
  return true;
}

int CMlMathML::LastOperatorSign(const CMlXMLNode& node) const {
  if (node.GetNodeType() == 5) {
    const CMlXMLNodeList replacement = node.GetNodeList();
    for (int k = 0; k < replacement.GetLength(); ++k)
      if (LastOperatorSign(replacement.GetItem(k)) != -1) return 0;
    return -1;
  }
  if (!MlIsXmlText(node)) return -1;
  bool multiByte = false;
  unsigned code = 0;
  std::string character;
  int position = 0, last = -1;
  for (int at = 0; !node.GetMultiByte(multiByte, code, character, position); at = position)
    if (IsOperatorSign(ReplaceOmmlCode(code))) last = at;
  return last;
}

bool CMlMathML::IsOperatorSign(unsigned code) const {
  st_convertintegraldata integral{};
  st_convertsumdata sum{};
  return CMlEntities::GetImportIntegralData(code, Platform(), Version(), integral) ||
         CMlEntities::GetImportSumData(code, Platform(), Version(), sum);
}

bool CMlMathML::ReadCharacter(unsigned code, const std::string& text, bool takesOperand,
                              const CMlAttribute& attribute, CMlTemplate* parent, const MlFollowing& following,
                              const std::string& mathvariant) {
  const int platform = Platform(), version = Version();
  if (code <= 126) {
    CMlAttribute copy = attribute;
    if (const int style = VariantStyle(mathvariant, static_cast<char>(code)); style != -1) {
      copy.m_bSet = true;
      copy.m_iStyle = style;
    }
    return CreateCharacter(text, copy, parent);
  }
  bool made = false;
  if (!CreateAlphanumeric(code, attribute, parent, made)) return false;
  if (made) return true;
  // An ordinary sign of one-byte text in an "mtext" (a bullet) is that
  // character, not the operator the symbol table makes of it.
  if (attribute.m_iStyle == kTextStyle && MlIsOrdinaryOneByteSign(code) &&
      CMlEntities::GetAsciiFromUnicode(code, platform, version) != 0)
    return CreateOneByteCharacter(code, parent);

  code = ReplaceOmmlCode(code);
  st_convertintegraldata integral{};
  st_convertsumdata sum{};
  int space = -1;
  if (!m_bSignsAsSymbols && CMlEntities::GetImportIntegralData(code, platform, version, integral)) {
    auto* node = CMlImportReader::Append(
        *parent, std::make_unique<CMlIntegral>(30, integral.object, integral.first, integral.second));
    if (!node) return false;
    return !takesOperand || ReadOperand(node->GetIntegrandBox(), attribute, following);
  }
  if (!m_bSignsAsSymbols && CMlEntities::GetImportSumData(code, platform, version, sum)) {
    auto* node = CMlImportReader::Append(*parent, std::make_unique<CMlSum>(35, sum.symbolId));
    if (!node) return false;
    return !takesOperand || ReadOperand(node->GetOperandBox(), attribute, following);
  }
  // A sign the symbol table has is that symbol however it is written; its
  // entity name reads so too. Only other characters with a one-byte form
  // (accented letters, quotes) are text.
  if (const int id = CMlEntities::GetSymbolId(static_cast<unsigned long>(code)); id != -1)
    return CreateSymbol(id, attribute, parent);
  if (CMlEntities::GetAsciiFromUnicode(code, platform, version) != 0) return CreateOneByteCharacter(code, parent);
  if (CMlEntities::GetImportSpaceData(code, platform, version, space)) {
    return CMlImportReader::Append(*parent, std::make_unique<CMlSpace>(space)) != nullptr;
  }
  if (const std::optional<MlStyledLetter> capital = MlLetterlikeCapital(code, platform, version))
    return CreateStyledLetter(*capital, attribute, parent);
  const std::string replacement = CMlEntities::GetReplaceableText(code);
  if (replacement.empty()) return true;
  if (replacement != "?") return CreateCharacter(replacement, attribute, parent);
  return CreateUnknown(code, attribute, parent);
}

bool CMlMathML::ReadOperand(CMlBox* box, const CMlAttribute& attribute, const MlFollowing& following) {
  if (!following.next) return true;
  if (!ReadNode(*following.next, attribute, box, MlFollowing())) return false;
  if (following.consumed) *following.consumed = true;
  return true;
}

bool CMlMathML::CreateAlphanumeric(unsigned code, const CMlAttribute& attribute, CMlTemplate* parent, bool& made) {
  constexpr unsigned kBlockFirst = 0x1D400, kBlockLast = 0x1D7FF;
  const std::optional<MlStyledLetter> letter = MlAlphanumericLetter(code);
  made = letter || (code >= kBlockFirst && code <= kBlockLast);
  if (!made) return true;
  if (!letter) return CreateUnknown(code, attribute, parent);
  return CreateStyledLetter(*letter, attribute, parent);
}

bool CMlMathML::CreateStyledLetter(const MlStyledLetter& letter, const CMlAttribute& attribute, CMlTemplate* parent) {
  CMlAttribute copy = attribute;
  if (letter.Greek()) {
    copy.m_bSet = true;
    copy.m_iFace = letter.face;
    return ReadCharacter(letter.base, MlUtf8Of(letter.base), false, copy, parent, MlFollowing(), {});
  }
  if (letter.face != -1) copy.m_iFace = letter.face;
  if (letter.style != -1) copy.m_iStyle = letter.style;
  return CreateCharacter(std::string(1, static_cast<char>(letter.base)), copy, parent);
}

bool CMlMathML::CreateOneByteCharacter(unsigned code, CMlTemplate* parent) {
  if (!Append(parent, std::make_unique<CMlUnicode>(code, 0), StyleAttribute(kTextStyle))) return false;
  Context().Settings().ChangeTextStyleFontName(static_cast<short>(Platform()), Version());
  return true;
}

bool CMlMathML::CreateUnknown(unsigned code, const CMlAttribute& attribute, CMlTemplate* parent) {
  bool made = false;
  if (!AppendTwoByteCharacter(code, attribute, *parent, made)) return false;
  if (made) return true;
  // Measured as any other sign: its style's size and face are not restated.
  CMlAttribute own = attribute;
  Reconcile(own, StyleAttribute(0));
  return Append(parent, std::make_unique<CMlUnicode>(code, 0), own) != nullptr;
}

bool CMlMathML::StrikeLastItem(int accent, CMlTemplate& parent) {
  auto strike = std::make_unique<CMlThrough>(-1, accent);
  if (parent.GetNumOfChildren() > 0) strike->m_pBox->AddChild(parent.RemoveLastChild());
  return CMlImportReader::Append(parent, std::move(strike)) != nullptr;
}

// ---------------------------------------------------------------- node makers

bool CMlMathML::CreateCharacter(const std::string& text, const CMlAttribute& attribute, CMlTemplate* parent) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = MlNextCodePoint(text, i);
    if (c > 126 || CMlEntities::GetImportSymbolByLatex(std::string(1, static_cast<char>(c))) != -1)
      return CreateMixedText(text, attribute, parent);
  }
  return CreateRun(text, attribute, parent);
}

// Signs become symbols and every other character a node of its own; one
// beyond ASCII that no symbol stands for is read as a token's text reads it.
bool CMlMathML::CreateMixedText(const std::string& text, const CMlAttribute& attribute, CMlTemplate* parent) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = MlNextCodePoint(text, i);
    const std::string character = text.substr(start, i - start);
    if (c < 127) {
      const int id = CMlEntities::GetImportSymbolByLatex(character);
      if (id != -1) {
        if (!CreateSymbol(id, attribute, parent)) return false;
      } else if (!Append(parent, std::make_unique<CMlCharacter>(character, false, 0), attribute)) {
        return false;
      }
    } else if (const int id = CMlEntities::GetSymbolId(static_cast<unsigned long>(c)); id != -1) {
      if (!Append(parent, std::make_unique<CMlSymbol>(id, 0), attribute)) return false;
    } else if (!ReadCharacter(c, character, false, attribute, parent, MlFollowing(), {})) {
      return false;
    }
  }
  return true;
}

const CMlAttribute& CMlMathML::RunStyle(char first) const {
  return StyleAttribute(MlIsAsciiLetter(first) ? 2 : MlIsAsciiDigit(first) ? 6 : 0);
}

// A node's own attribute says only what its style attribute does not. A
// face equal to the style's stays written: an unset face is made plain once
// the whole tree is read, which would turn an italic letter of its own size
// or colour upright.
void CMlMathML::Reconcile(CMlAttribute& copy, const CMlAttribute& reference) const {
  if (!copy.m_bSet) return;
  if (copy.IsEqualSizeFaceColor(reference) && copy.m_iFontIndex == -1) {
    copy.m_bSet = false;
    return;
  }
  if (copy.m_dSize == reference.m_dSize) copy.m_dSize = -1;
}

// A character of its own size or colour whose face the source did not give
// keeps the face the program gives its kind (an italic variable, an upright
// digit or sign): a face written out draws it as plain text, spaced
// otherwise.
void CMlMathML::KeepAutomaticFace(CMlAttribute& copy) {
  if (!copy.m_bSet || copy.m_iStyle != -1 || copy.m_iFontIndex != -1) return;
  copy.m_iFace = -1;
  copy.m_bAutomaticFace = true;
}

bool CMlMathML::CreateRun(const std::string& text, const CMlAttribute& attribute, CMlTemplate* parent) {
  CMlAttribute copy = attribute;
  // A function name said upright (KaTeX's and MathJax's mathvariant="normal")
  // is left to the function style, which draws it upright and spaces it as
  // a function; the math style would make it a run of plain letters.
  if (copy.m_iFace == 0 && copy.m_iStyle == -1 && copy.m_iFontIndex == -1 && CMlEntities::IsFaceNoneString(text))
    copy.m_iFace = -1;
  // A lone letter is italic unless it has a style (an alphabet, the text style).
  if (text.size() == 1 && MlIsAsciiLetter(text[0]) && copy.m_iFace == -1 && copy.m_iStyle == -1) copy.m_iFace = 4;
  // A run of words is styled by its first word, not by a space before it.
  const std::size_t first = text.find_first_not_of(' ');
  const CMlAttribute& reference = RunStyle(first == std::string::npos ? ' ' : text[first]);
  // A font name's style suffix and the face bits say the same once.
  struct Suffix {
    std::string_view text;
    int bits;
  };
  static constexpr Suffix kSuffixes[] = {{" Bold Italic", 6}, {" Italic", 4}, {" Bold", 2}};
  for (const Suffix& s : kSuffixes) {
    if (!copy.m_strFontName.ends_with(s.text)) continue;
    if (copy.m_iFace != -1 && (copy.m_iFace & s.bits) == s.bits)
      copy.m_iFace &= ~s.bits;
    else
      copy.m_strFontName.resize(copy.m_strFontName.size() - s.text.size());
    break;
  }
  // A style (text, an alphabet) is the node's own, whatever its face.
  const bool ownStyle = copy.m_iStyle != -1;
  Reconcile(copy, reference);
  if (ownStyle) copy.m_bSet = true;
  if (copy.m_bSet && copy.m_strFontName != reference.m_strFontName)
    copy.m_iFontIndex = Context().Settings().GetFontNameIndex(copy.m_strFontName, true);
  // Letters said upright ("normal", "bold") take the math style, which
  // draws them as they stand: a face of their own is not enough, as the
  // variable style the program gives a letter would still draw it italic.
  // A font of their own draws them so already.
  if (copy.m_iFace != -1 && (copy.m_iFace & 4) == 0 && copy.m_iStyle == -1 && copy.m_iFontIndex == -1 &&
      std::any_of(text.begin(), text.end(), MlIsAsciiLetter)) {
    copy.m_bSet = true;
    copy.m_iStyle = kMathStyle;
  }
  if (attribute.m_iFace == -1) KeepAutomaticFace(copy);
  // A variable left to the automatic style says its style where the
  // program's defaults would draw it upright: a capital, which the program
  // draws upright as a run of its own (the document's "upright capitals"
  // switch), a letter in a word that begins with one, and a letter at the
  // symbol size, where the automatic style gives letters no variable style.
  constexpr int kSymbolSize = 3;
  const bool automatic = (!copy.m_bSet || copy.m_bAutomaticFace) && copy.m_iStyle == -1 && copy.m_iFontIndex == -1;
  if (automatic && text.size() == 1 && MlIsAsciiLetter(text[0]) && parent &&
      ((copy.m_dSize != -1 && copy.m_SizeRecord.index == kSymbolSize) || MlAutomaticStyleSetsUpright(text, *parent)))
    MlSayVariableStyle(copy);
  return Append(parent, std::make_unique<CMlCharacter>(text, false, 0), copy) != nullptr;
}

bool CMlMathML::CreateSymbol(int id, const CMlAttribute& attribute, CMlTemplate* parent) {
  CMlAttribute copy = attribute;
  // A symbol keeps the face it is given (an italic Greek letter stays
  // italic), and without one takes its style's: an unset face would be made
  // plain once the tree is read.
  if (copy.m_bSet) {
    const bool upper = CMlEntities::IsUpperGreek(id), lower = CMlEntities::IsLowerGreek(id);
    const CMlAttribute& reference = StyleAttribute(upper ? 4 : lower ? 3 : 0);
    if (copy.m_iFace == -1) copy.m_iFace = reference.m_iFace;
    Reconcile(copy, reference);
    if (attribute.m_iFace == -1) KeepAutomaticFace(copy);
  }
  return Append(parent, std::make_unique<CMlSymbol>(id, 0), copy) != nullptr;
}

// ---------------------------------------------------------------- probes

unsigned CMlMathML::ReplaceOmmlCode(unsigned code) {
  static constexpr struct {
    unsigned from, to;
  } kRows[] = {// The lunate epsilon U+03F5 is the table's \epsilon and stays itself;
               // the other epsilons go to its \varepsilon: the open e (U+025B)
               // that Office math uses is not in the symbol table, so it came
               // in as "?".
               {0x2127, 0x03B5}, {0x03FC, 0x0131}, {0x2107, 0x0131},
               {0x2129, 0x03B9}, {0x212E, 0x2135}, {0x21C7, 0x03B5}, {0x220E, 0x25AA}, {0x2219, 0x00B7},
               // The dot operator, which TeX's \cdot is written with, is the
               // table's centred dot as the bullet operator is.
               {0x22C5, 0x00B7},
               {0x22C6, 0x2605}, {0x2A05, 0x2293},
               // The older right angle bracket, which the MathML 2 DTD gives
               // &rang;, is the mathematical one: the table has no symbol
               // of its own for it (the older left one has one).
               {0x232A, 0x27E9},
               // Other writers' characters for signs the table keeps under
               // another code: the set minus (\setminus) for the reverse
               // solidus operator; the black and white squares of
               // \blacksquare and \square in their other sizes; the sign
               // KaTeX and Temml write for \ncong.
               {0x2216, 0x29F5}, {0x25A0, 0x25AA}, {0x25FC, 0x25AA}, {0x25FB, 0x25A1}, {0x2246, 0x2247}};
  // The n-ary circled and union operators (U+2A00 to U+2A06 but U+2A05) stay
  // themselves: they are the large operators, the binary signs are not.
  for (const auto& row : kRows)
    if (row.from == code) return row.to;
  return code;
}

bool CMlMathML::GetCharacterValue(const CMlXMLNode& element, std::string& text, unsigned& code, int& count) const {
  const CMlXMLNodeList children = element.GetNodeList();
  for (int i = 0; i < children.GetLength(); ++i) {
    const CMlXMLNode child = children.GetItem(i);
    if (MlIsXmlText(child)) {
      if (count == 0) text.clear();
      bool multiByte = false;
      unsigned found = 0;
      std::string character;
      int position = 0;
      if (child.GetMultiByte(multiByte, found, character, position)) continue;
      if (count == 0) {
        text = character;
        code = found;
      }
      ++count;
    } else if (IsElement(child) || child.GetNodeType() == 5) {
      // A named character holds its text as the DTD gives it.
      GetCharacterValue(child, text, code, count);
    }
  }
  return true;
}

std::string CMlMathML::RemoveSpace(const std::string& text) {
  const auto blank = [](char c) { return c == '\n' || c == '\r' || c == ' '; };
  std::size_t first = 0, last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}
