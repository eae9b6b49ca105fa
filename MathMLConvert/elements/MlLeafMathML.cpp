/*
 * Classifies a character as a MathML identifier, number, operator or text token and writes it as
 * an element under a parent node. The token name is chosen by range tables, first match winning,
 * with a second rule for signs that came from one-byte text. The writer then settles the parent,
 * wraps it in padding for some strut kinds, creates the token, puts changed font attributes on it,
 * and appends the character and an optional overlay. It reads the content markup flag only after
 * the strut step, which may clear it.
 */
#include "MathMLConvert/elements/MlLeafMathML.h"

#include <string_view>

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"

namespace {


// Both ends are inclusive, so a single character is a range with equal ends.
struct CodeRange {
  char32_t first, last;
};

// The letters (Unicode's L categories) of the blocks an equation writes
// letters from, and the ordinary symbols written as identifiers.
constexpr CodeRange kIdentifiers[] = {
    {'A', 'Z'},         {'a', 'z'},         {0xAA, 0xAA},       {0xB5, 0xB5},       {0xBA, 0xBA},
    {0xC0, 0xD6},       {0xD8, 0xF6},       {0xF8, 0x2AF},      {0x370, 0x374},     {0x376, 0x37D},
    {0x37F, 0x37F},     {0x386, 0x386},     {0x388, 0x3F5},     {0x3F7, 0x481},     {0x48A, 0x52F},
    {0x5D0, 0x5EA},     {0x2102, 0x2102},   {0x2107, 0x2107},   {0x210A, 0x2113},   {0x2115, 0x2115},
    {0x2119, 0x211D},   {0x2124, 0x2124},   {0x2126, 0x2126},   {0x2128, 0x2128},   {0x212A, 0x212D},
    {0x212F, 0x2139},   {0x213C, 0x213F},   {0x2145, 0x2149},   {0x214E, 0x214E},   {0x1D400, 0x1D7CB},
    {0x221E, 0x221E},   {0x2205, 0x2205},
};
constexpr CodeRange kDigits[] = {{'0', '9'}, {0x1D7CE, 0x1D7FF}};
// The signs of one-byte text beyond ASCII that the program spaces as
// operators: the binary plus-minus and division signs, the relations not
// equal, less or equal, greater or equal and almost equal.
constexpr std::u32string_view kOneByteOperators = U"\u00B1\u00F7\u2260\u2264\u2265\u2248";
// The diacritical marks, which an "mo" over or under a base makes its accent.
constexpr std::u32string_view kDiacriticalMarks = U"\u00A8\u00AF\u00B4\u00B8";
constexpr CodeRange kSpacingModifiers = {0x02B0, 0x02FF};

// The scan is linear and needs no sorted table: the identifiers end with U+221E and U+2205, after
// far higher codes.
template <std::size_t N>
bool InRanges(const CodeRange (&ranges)[N], char32_t code) {
  for (const CodeRange& r : ranges)
    if (code >= r.first && code <= r.last) return true;
  return false;
}

}  // namespace

// Returns the parent itself unless the kind is 4 to 6. Otherwise the token goes into an "mpadded"
// inside a presentation wrapper, and the caller's contentMarkup is cleared, so it must be read
// after this call.
CMlXMLElement MlStrutTarget(CMlBase& leaf, int strutKind, bool& contentMarkup, CMlXMLDocument& doc,
                            CMlXMLElement& parent) {
  if (!MlIsPaddingStrut(strutKind)) return parent;
  CMlXMLElement semantics = leaf.MakePresentationSementics(contentMarkup, doc, parent);
  CMlXMLElement padded = doc.CreateElement("mpadded");
  semantics.AppendChild(padded);
  // For content of width w, kind 4 makes a box of 2w with the content starting at 0.5w, which
  // centres it. Kind 5 leaves w blank on the right, and kind 6 shifts the content by w without
  // widening the box.
  if (strutKind == 4) padded.SetAttribute("lspace", ".5 width");
  if (strutKind == 4 || strutKind == 5) padded.SetAttribute("width", "2 width");
  if (strutKind == 6) padded.SetAttribute("lspace", "1 width");
  contentMarkup = false;
  return padded;
}

bool MlIsPaddingStrut(int strutKind) { return strutKind >= 4 && strutKind <= 6; }

// Anything outside both tables becomes an operator: U+221E gives "mi", "7" gives "mn", "+" gives
// "mo".
const char* MlTokenName(char32_t code) {
  if (InRanges(kIdentifiers, code)) return "mi";
  if (InRanges(kDigits, code)) return "mn";
  return "mo";
}

// U+00A9 passes and becomes "mtext"; U+00B1 stays "mo" as a listed operator, U+02C6 as a modifier,
// and "+" because it is ASCII.
bool MlIsOrdinaryOneByteSign(char32_t code) {
  const bool diacritical = kDiacriticalMarks.find(code) != std::u32string_view::npos ||
                           (code >= kSpacingModifiers.first && code <= kSpacingModifiers.last);
  return code > 0x7F && std::string_view(MlTokenName(code)) == "mo" && !diacritical &&
         kOneByteOperators.find(code) == std::u32string_view::npos;
}

const char* MlOneByteTokenName(char32_t code) { return MlIsOrdinaryOneByteSign(code) ? "mtext" : MlTokenName(code); }

// An "mo" fence stretches to its neighbours by default, so a typed one needs the attribute to keep
// its size.
void MlKeepTypedSize(CMlXMLElement& token, const char* name, char32_t code) {
  static constexpr std::u32string_view kStretchyFences =
      U"()[]{}|\u2016\u2223\u2225\u2308\u2309\u230A\u230B\u2329\u232A\u27E6\u27E7\u27E8\u27E9";
  if (std::string_view(name) == "mo" && kStretchyFences.find(code) != std::u32string_view::npos)
    token.SetAttribute("stretchy", "false");
}

CMlXMLElement MlWriteEntityToken(const CMlContext& context, CMlBase& leaf, int strutKind, char32_t code,
                                 const char* tokenName, std::string entity, const std::string& message, int number,
                                 CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                 const st_export_param& params, char32_t overlay) {
  // "?" marks a character without an entity. It is reported, then replaced by the question mark's
  // own numeric reference so that the token is still written.
  if (entity == "?") {
    if (params.nWarningComment == 1) leaf.AppendWarningComment(message, number, doc, parent);
    context.SetWarning(message, number);
    entity = "#x003F";
  }
  CMlXMLElement target = MlStrutTarget(leaf, strutKind, contentMarkup, doc, parent);
  CMlXMLElement token = doc.CreateElement(contentMarkup ? "ci" : tokenName);
  target.AppendChild(token);
  bool colourChanged, sizeChanged, faceChanged;
  leaf.CheckAttributeChange(colourChanged, sizeChanged, faceChanged, false);
  // A "ci" with font changes gets an inner "mi" to carry them, and that inner element is then what
  // is filled and returned.
  if (contentMarkup && (colourChanged || sizeChanged || faceChanged)) {
    CMlXMLElement inner = doc.CreateElement("mi");
    token.AppendChild(inner);
    token = inner;
  }
  if (faceChanged && !leaf.GetFontFace().empty()) token.SetAttribute("mathvariant", leaf.GetFontFace());
  // A size relative to the script size is the script level's own, which a
  // reader applies already: written again it would compound.
  if (sizeChanged && leaf.Attribute().m_dSize > 0 && leaf.Attribute().m_strSizeUnit != "%")
    token.SetAttribute("mathsize", leaf.GetFontSize());
  if (colourChanged && leaf.Attribute().m_uiColor != 0) token.SetAttribute("mathcolor", leaf.GetColor());
  leaf.SetOwnFont(token);
  if (!contentMarkup) MlKeepTypedSize(token, tokenName, code);
  leaf.AppendEntityReference(entity, doc, token);
  // A combining mark applies to the character before it, so the overlay must follow the base
  // within the same token.
  MlAppendOverlay(leaf, doc, token, overlay);
  return token;
}

// Callers need this mode when they look up the base's entity, since the token writer receives that
// entity ready-made.
int MlEntityModeBeforeOverlay(const st_export_param& params, char32_t overlay) {
  return overlay != 0 ? 0 : params.nEntityMode;
}

void MlAppendOverlay(CMlBase& leaf, CMlXMLDocument& doc, CMlXMLElement& token, char32_t overlay) {
  if (overlay != 0) leaf.AppendEntityReference(CMlEntities::NumericEntity(overlay), doc, token);
}
