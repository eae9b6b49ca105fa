#include "MathMLConvert/kvf/KvfPageStyle.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "MathMLConvert/core/MlNumber.h"
#include "MathMLConvert/core/MlXML.h"
#include "MathMLConvert/core/MlXMLBuilt.h"
#include "MathMLConvert/elements/MlLongArrow.h"

namespace {

// The thickness of a fraction bar in the math fonts browsers use.
constexpr char kRule[] = "0.067em";

// The bracket: a rule over the dividend and one down its left side.
std::string LongDivisionRule() {
  return std::string("menclose[notation~=\"longdiv\"] { border-top: ") + kRule + " solid; border-left: " + kRule +
         " solid; padding: 0.1em 0 0.15em 0.25em; }\n";
}

// An arrow drawn through the middle of its content (the centre arrow's
// notations): a shaft and a head at the end, or ends, it points to, in the
// content's colour.
struct CentreArrow {
  const char* notation;
  bool left, right;  // the ends with a head
};
constexpr CentreArrow kCentreArrows[] = {
    {"rightarrow", false, true}, {"leftarrow", true, false}, {"leftrightarrow", true, true}};

// The head of each end is a wedge of a conic gradient from its tip; the
// shaft stops short of each head's wide end.
std::string CentreArrowRule(const CentreArrow& arrow) {
  constexpr char kLeftHead[] = "conic-gradient(from 68deg at 0% 50%, currentColor 44deg, transparent 0)";
  constexpr char kRightHead[] = "conic-gradient(from 248deg at 100% 50%, currentColor 44deg, transparent 0)";
  constexpr char kHeadSize[] = "0.4em 0.4em";
  std::string images, sizes, places;
  const auto layer = [&](const std::string& image, const std::string& size, const std::string& place) {
    const char* comma = images.empty() ? "" : ", ";
    images += comma + image;
    sizes += comma + size;
    places += comma + place;
  };
  if (arrow.left) layer(kLeftHead, kHeadSize, "left center");
  if (arrow.right) layer(kRightHead, kHeadSize, "right center");
  const bool both = arrow.left && arrow.right;
  layer("linear-gradient(currentColor, currentColor)",
        std::string(both ? "calc(100% - 0.6em) " : "calc(100% - 0.3em) ") + kRule,
        both ? "center" : arrow.right ? "left center" : "right center");
  return std::string("menclose[notation=\"") + arrow.notation + "\"] { padding: 0 0.2em; background-repeat: no-repeat; " +
         "background-image: " + images + "; background-size: " + sizes + "; background-position: " + places + "; }\n";
}

// A frame or a strike, by the words of its notation: each side word a
// border of its own, the box and round words all four (rounded by a
// quarter of the height, or as high as it is), each strike a rule painted
// through the content. One rule for each notation the math uses, its
// declarations those of all of its words; empty for a notation with a word
// that is neither (a centre arrow's, the long division's).
std::string FrameRule(const std::string& notation) {
  struct Word {
    const char* word;
    const char* sides;    // the sides the word draws, of "trbl"
    const char* radius;   // the corners' rounding; null: square
    const char* strike;   // the image painted through the content; null: none
    const char* size;     // its size
  };
  static constexpr char kUp[] = "linear-gradient(to top right, transparent calc(50% - 0.034em), currentColor 0, "
                                "currentColor calc(50% + 0.034em), transparent 0)";
  static constexpr char kDown[] = "linear-gradient(to bottom right, transparent calc(50% - 0.034em), currentColor 0, "
                                  "currentColor calc(50% + 0.034em), transparent 0)";
  static constexpr char kBar[] = "linear-gradient(currentColor, currentColor)";
  static constexpr Word kWords[] = {
      {"box", "trbl", nullptr, nullptr, nullptr},
      {"roundedbox", "trbl", "0.25em", nullptr, nullptr},
      {"circle", "trbl", "50%", nullptr, nullptr},
      {"top", "t", nullptr, nullptr, nullptr},
      {"right", "r", nullptr, nullptr, nullptr},
      {"bottom", "b", nullptr, nullptr, nullptr},
      {"left", "l", nullptr, nullptr, nullptr},
      {"actuarial", "tr", nullptr, nullptr, nullptr},
      {"updiagonalstrike", "", nullptr, kUp, "100% 100%"},
      {"downdiagonalstrike", "", nullptr, kDown, "100% 100%"},
      {"horizontalstrike", "", nullptr, kBar, "100% 0.067em"},
      {"verticalstrike", "", nullptr, kBar, "0.067em 100%"},
  };
  static constexpr std::pair<char, const char*> kSides[] = {
      {'t', "top"}, {'r', "right"}, {'b', "bottom"}, {'l', "left"}};
  if (notation.find_first_not_of("abcdefghijklmnopqrstuvwxyz ") != std::string::npos) return {};
  std::string sides;
  const char* radius = nullptr;
  std::string images, sizes;
  std::istringstream in(notation);
  for (std::string word; in >> word;) {
    const auto known = std::find_if(std::begin(kWords), std::end(kWords), [&](const Word& w) { return word == w.word; });
    if (known == std::end(kWords)) return {};
    sides += known->sides;
    if (known->radius) radius = known->radius;
    if (known->strike) {
      images += (images.empty() ? "" : ", ") + std::string(known->strike);
      sizes += (sizes.empty() ? "" : ", ") + std::string(known->size);
    }
  }
  std::string css;
  for (const auto& [side, name] : kSides)
    if (sides.find(side) != std::string::npos) css += std::string(" border-") + name + ": " + kRule + " solid;";
  if (!sides.empty()) css += " padding: 0.1em 0.2em;";
  if (radius) css += std::string(" border-radius: ") + radius + ";";
  // Longhands: a background colour the frame has stays.
  if (!images.empty())
    css += " background-image: " + images + "; background-size: " + sizes +
           "; background-position: center; background-repeat: no-repeat;";
  return css.empty() ? css : "menclose[notation=\"" + notation + "\"] {" + css + " }\n";
}

// Every fraction is stacked as the program stacks it, the displayed one as
// tightly as one in a table's cell or another fraction: the gaps of a
// browser's compact fraction are the program's, those of its displayed one
// three times as wide. The parts keep the size around them (a script-sized
// fraction is written as a full-sized mfrac), which a browser's own MathML
// sets a script size down in a compact fraction, and are drawn as the
// equation around them is (a sum in a numerator keeps its limits over and
// under it).
std::string FractionRule() {
  return "mfrac { math-style: compact; }\nmfrac > * { math-style: normal; math-depth: inherit; }\n";
}

// A long arrow reaches past its wider label by the program's 10 points at
// each end: padded by that reach, the labels are what a browser stretches
// the arrow over.
std::string LongArrowRule() {
  return std::string(".") + kMlPageLongArrowClass + " > :not(:first-child) { padding: 0 10pt; }\n";
}

// The page's fallback font (tools/fonts/build_page_font.py): the signs no
// common math font has, drawn and stretched by the font's own MATH table.
constexpr char kFallbackFont[] =
#include "MathMLConvert/kvf/KvfPageFont.inc"
    ;
constexpr char kFallbackFamily[] = "KVPage";
constexpr char32_t kFallbackCharacters[] = {0x2980};  // the triple vertical bar
constexpr char kFallbackClass[] = "dz-fallback-font";

// A token in the fallback font takes it first, so that a browser stretches
// the sign from its table; the math font follows for anything else.
std::string FallbackFontRule() {
  return std::string("@font-face { font-family: ") + kFallbackFamily + "; src: url(\"data:font/ttf;base64," +
         kFallbackFont + "\"); }\n." + kFallbackClass + " { font-family: " + kFallbackFamily + ", math; }\n";
}

// An accent beside its base (a prime, or a reversed prime on the left) is
// drawn at the base's size, beside its top: a script's size and raise
// would draw it small and high, the prime glyph standing high of itself.
std::string SideAccentRule() {
  return "msup > mo[accent=\"true\"]:last-child, mmultiscripts > mo[accent=\"true\"]:last-child "
         "{ math-depth: inherit; position: relative; top: 0.4em; }\n";
}

// The character a token holds as its one numeric reference ("&#x2980;", as
// the writers put it in a text node); 0 for any other content.
char32_t ReferencedCharacter(const CMlXMLNode& token) {
  if (token.GetChildCount() != 1 || token.GetChild(0).GetNodeType() != 3) return 0;
  const std::string text = token.GetChild(0).GetNodeValue();
  if (text.size() < 5 || text.rfind("&#x", 0) != 0 || text.back() != ';') return 0;
  std::uint32_t code = 0;
  const char* const end = text.data() + text.size() - 1;
  const auto [stop, error] = std::from_chars(text.data() + 3, end, code, 16);
  return error == std::errc() && stop == end ? code : 0;
}

// The element's name without its prefix ("m:" in prefixed pages), read in
// place: the walk looks at every element's.
std::string_view LocalName(const CMlXMLNode& element) {
  const std::string_view name = element.GetBuilt()->name;
  return name.substr(name.find(':') + 1);  // the whole name when there is no prefix
}

// The last element among the node's children; null when it has none.
CMlXMLNode LastElement(const CMlXMLNode& node) {
  for (int i = node.GetChildCount() - 1; i >= 0; --i)
    if (node.GetChild(i).GetNodeType() == 1) return node.GetChild(i);
  return {};
}

// The words of an attribute's value, when each is one of those MathML
// gives it.
bool WordsAmong(const std::string& value, std::initializer_list<std::string_view> allowed,
                std::vector<std::string>& words) {
  std::istringstream in(value);
  for (std::string word; in >> word;) {
    if (std::find(allowed.begin(), allowed.end(), word) == allowed.end()) return false;
    words.push_back(word);
  }
  return !words.empty();
}

// The rules that draw one lines attribute's value. The n-th word is the
// line after the n-th row or column, the last word that of every later one;
// none is drawn after the last. Each line is the border of the cells before
// it.
void AppendLineRules(const std::string& attribute, const std::string& value, std::string& css) {
  std::vector<std::string> words;
  if (!WordsAmong(value, {"none", "solid", "dashed"}, words)) return;
  const bool columns = attribute == "columnlines";
  for (std::size_t n = 1; n <= words.size(); ++n) {
    const std::string& word = words[n - 1];
    if (word == "none") continue;
    // The last word stands for its line and every later one.
    const std::string nth = ":nth-child(" + std::string(n == words.size() ? "n+" : "") + std::to_string(n) +
                            "):not(:last-child)";
    css += "mtable[" + attribute + "=\"" + value + "\"] > mtr" + (columns ? " > mtd" + nth : nth + " > mtd") +
           " { border-" + (columns ? "right" : "bottom") + ": " + kRule + " " + word + "; }\n";
  }
}

// The rules that set a table's columns as its columnalign says: the n-th
// word for the n-th column, the last for every later one. A cell's math is
// a block, which Chromium moves by its own "-webkit-" alignments only; the
// plain value stands for the others.
void AppendColumnAlignRules(const std::string& value, std::string& css) {
  std::vector<std::string> words;
  if (!WordsAmong(value, {"left", "center", "right"}, words)) return;
  for (std::size_t n = 1; n <= words.size(); ++n)
    css += "mtable[columnalign=\"" + value + "\"] > mtr > mtd:nth-child(" + (n == words.size() ? "n+" : "") +
           std::to_string(n) + ") { text-align: " + words[n - 1] + "; text-align: -webkit-" + words[n - 1] + "; }\n";
}

}  // namespace

std::string MlPageStyleSheet(CMlXMLNode& math) {
  bool longDivision = false, sideAccent = false, fraction = false, longArrow = false, fallbackFont = false;
  std::set<const CentreArrow*> arrows;
  std::set<std::string> frames;
  std::set<std::pair<std::string, std::string>> lines;  // attribute and value, each once
  std::set<std::string> alignments, zeroSpacings;
  // Walked with a stack of its own: a deep equation must not deepen the
  // call stack.
  std::vector<CMlXMLNode> pending{math};
  while (!pending.empty()) {
    const CMlXMLNode node = pending.back();
    pending.pop_back();
    const std::string_view local = LocalName(node);
    if (local == "menclose") {
      const std::string notation = node.GetAttrValue("notation");
      if (notation.find("longdiv") != std::string::npos) longDivision = true;
      for (const CentreArrow& arrow : kCentreArrows)
        if (notation == arrow.notation) arrows.insert(&arrow);
      frames.insert(notation);
    }
    if (local == "mfrac") fraction = true;
    if (node.GetAttrValue("class") == kMlPageLongArrowClass) longArrow = true;
    const char32_t character = ReferencedCharacter(node);
    if (std::find(std::begin(kFallbackCharacters), std::end(kFallbackCharacters), character) !=
        std::end(kFallbackCharacters)) {
      CMlXMLElement(node.GetBuilt()).SetAttribute("class", kFallbackClass);
      fallbackFont = true;
    }
    if (local == "msup" || local == "mmultiscripts") {
      const CMlXMLNode script = LastElement(node);
      if (!script.IsNull() && LocalName(script) == "mo" && script.GetAttrValue("accent") == "true") sideAccent = true;
    }
    if (local == "mtable")
      for (const char* attribute : {"rowlines", "columnlines"})
        if (node.IsAttrValue(attribute)) lines.emplace(attribute, node.GetAttrValue(attribute));
    if (local == "mtable" && node.IsAttrValue("columnalign")) alignments.insert(node.GetAttrValue("columnalign"));
    if (local == "mtable" && MlIsZeroLength(node.GetAttrValue("columnspacing")))
      zeroSpacings.insert(node.GetAttrValue("columnspacing"));
    for (int i = node.GetChildCount() - 1; i >= 0; --i)
      if (node.GetChild(i).GetNodeType() == 1) pending.push_back(node.GetChild(i));
  }
  std::string css = std::string(longDivision ? LongDivisionRule() : "") + (sideAccent ? SideAccentRule() : "");
  for (const CentreArrow* arrow : arrows) css += CentreArrowRule(*arrow);
  for (const std::string& notation : frames) css += FrameRule(notation);
  if (fraction) css += FractionRule();
  if (longArrow) css += LongArrowRule();
  if (fallbackFont) css += FallbackFontRule();
  for (const auto& [attribute, value] : lines) AppendLineRules(attribute, value, css);
  for (const std::string& value : alignments) AppendColumnAlignRules(value, css);
  for (const std::string& value : zeroSpacings)
    css += "mtable[columnspacing=\"" + value + "\"] > mtr > mtd { padding-left: 0; padding-right: 0; }\n";
  return css.empty() ? css : "<style type=\"text/css\">\n" + css + "</style>\n";
}
