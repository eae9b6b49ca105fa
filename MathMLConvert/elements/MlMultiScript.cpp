/*
 * Turns a base with any number of scripts on its left and right into MathML, KVF, LaTeX,
 * AsciiMath, WolframAlpha text and speech. The constructor makes two boxes for each script; the
 * template numbers, set afterwards, decide which of them are written. MathML, WolframAlpha and
 * speech ask for the simple shape of one right script first: without it MathML falls back to the
 * general element for many scripts, and the other two report the construct as not converted. LaTeX
 * and AsciiMath share one linear writer, to which each hands its own empty group and box writers.
 */
#include "MathMLConvert/elements/MlMultiScript.h"

#include <algorithm>
#include <functional>

#include "MathMLConvert/elements/MlStructureText.h"

namespace {

constexpr char kScriptConstruct[] = "script";

// A number outside 15 to 20, such as the 0 a script starts with, uses neither box, here or in
// UsesUp.
bool UsesDown(int number) {
  return number == kMlSubSuperscript || number == kMlSubscript || number == kMlLeftSubSuperscript ||
         number == kMlLeftSubscript;
}
bool UsesUp(int number) {
  return number == kMlSubSuperscript || number == kMlSuperscript || number == kMlLeftSubSuperscript ||
         number == kMlLeftSuperscript;
}
// Both side tests are range tests, so they rely on the enumerators staying consecutive: 15 to 17
// on the right, 18 to 20 on the left.
bool IsRight(int number) { return number >= kMlSubSuperscript && number <= kMlSuperscript; }
bool IsLeft(int number) { return number >= kMlLeftSubSuperscript && number <= kMlLeftSuperscript; }

// A script's box in MathML, or "none" where the script has no such box.
bool ScriptBoxMathML(bool used, CMlBox& box, CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent,
                     const st_export_param& params) {
  // The scripts of "mmultiscripts" are read in pairs, so an unused place must be filled. A lone
  // superscript gives "none" and then its box; without the filler it would be read as a subscript
  // and every later script would shift by one place.
  if (!used) {
    MlAppendElement(doc, parent, "none");
    return true;
  }
  return box.GenerateMathML(context, doc, parent, false, true, params);
}

// One script in a linear format: "_" and "^", each with the text of the box
// the script's number uses. A box's text is made only where it is written.
template <class WriteBox>
void WriteLinearScripts(MlStringSink& out, int number, CMlBox* down, CMlBox* up, const WriteBox& write) {
  // The subscript goes first, so number 15 gives "_", the down text, "^", the up text, while 17
  // gives only the last two.
  if (UsesDown(number)) {
    out.Write("_");
    write(out, down);
  }
  if (UsesUp(number)) {
    out.Write("^");
    write(out, up);
  }
}

}  // namespace

// A negative count is taken as 0. Both lists get their full size here and the class does not
// resize them later.
CMlMultiScript::CMlMultiScript(int leftCount, int rightCount)
    : m_vLeft(static_cast<std::size_t>(std::max(leftCount, 0))),
      m_vRight(static_cast<std::size_t>(std::max(rightCount, 0))) {
  m_iKind = kMlKindMultiScript;
  // The base and two boxes a script, in one allocation.
  m_vChildren.reserve(1 + 2 * (m_vLeft.size() + m_vRight.size()));
  m_pBaseBox = AddChild(std::make_unique<CMlBox>());
  // The child order is the base, then the left scripts, then the right ones, down before up. One
  // script on each side gives five children: base, left down, left up, right down, right up.
  for (ScriptList* side : {&m_vLeft, &m_vRight}) {
    for (Script& script : *side) {
      script.down = AddChild(std::make_unique<CMlBox>());
      script.up = AddChild(std::make_unique<CMlBox>());
    }
  }
}

// Tests only how many scripts there are, not their numbers, so a caller must still handle a number
// that is no right script. The pointer leads into m_vRight and is null for any other shape.
const CMlMultiScript::Script* CMlMultiScript::SingleRightScript() const {
  return m_vLeft.empty() && m_vRight.size() == 1 ? &m_vRight[0] : nullptr;
}

// ---------------------------------------------------------------- MathML

bool CMlMultiScript::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                    bool, const st_export_param& params) {
  CMlXMLElement target = MakePresentationSementics(contentMarkup, doc, parent);
  const Script* single = SingleRightScript();
  if (!single) return MultiscriptsMathML(context, doc, MlAppendElement(doc, target, "mmultiscripts"), params);
  const char* name = single->number == kMlSubSuperscript ? "msubsup"
                     : single->number == kMlSubscript    ? "msub"
                     : single->number == kMlSuperscript  ? "msup"
                                                         : nullptr;
  // A number that is no right script writes neither element nor base, and still counts as success.
  if (!name) return true;
  CMlXMLElement element = MlAppendElement(doc, target, name);
  // "msub", "msup" and "msubsup" know their children by position alone: base, subscript,
  // superscript. The calls must keep this order. The first box that fails ends the method, and
  // what was already appended is not removed here.
  if (!BaseMathML(context, doc, element, params)) return false;
  if (UsesDown(single->number) && !single->down->GenerateMathML(context, doc, element, false, true, params))
    return false;
  return !UsesUp(single->number) || single->up->GenerateMathML(context, doc, element, false, true, params);
}

// Scripts with nothing before them hang on an empty row, which takes no
// room, as they are drawn.
bool CMlMultiScript::BaseMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& element,
                                const st_export_param& params) {
  // The row also holds the first position: without it the first script would be read as the base.
  if (m_pBaseBox->m_vChildren.empty()) {
    MlAppendElement(doc, element, "mrow");
    return true;
  }
  return m_pBaseBox->GenerateMathML(context, doc, element, false, true, params);
}

// The base, the right scripts' pairs, and after "mprescripts" the left ones.
bool CMlMultiScript::MultiscriptsMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement element,
                                        const st_export_param& params) {
  if (!BaseMathML(context, doc, element, params)) return false;
  auto pairs = [&](const ScriptList& side, bool (*onSide)(int)) {
    for (const Script& s : side) {
      // A script whose number belongs to the other side, or to none, is left out with both its
      // places, so the pairs after it stay whole.
      if (!onSide(s.number)) continue;
      if (!ScriptBoxMathML(UsesDown(s.number), *s.down, context, doc, element, params) ||
          !ScriptBoxMathML(UsesUp(s.number), *s.up, context, doc, element, params))
        return false;
    }
    return true;
  };
  if (!pairs(m_vRight, IsRight)) return false;
  // "mprescripts" turns every pair after it into a left script, so the right pairs must be
  // complete before it is written.
  if (m_vLeft.empty()) return true;
  MlAppendElement(doc, element, "mprescripts");
  return pairs(m_vLeft, IsLeft);
}

// ---------------------------------------------------------------- KVF

// The script templates around the base's items, which stand bare.
std::string CMlMultiScript::GenerateKvf(CMlContext& context, const st_import_param& params) {
  const std::string attribute = GenerateKvfTemplateAttribute(params);
  // The number goes into the text as it is, with no test of the side. The down box is written for
  // the side's two numbers that have a subscript, the up box for every number but the
  // subscript-only one.
  auto scripts = [&](const ScriptList& side, int downOnly, int both) {
    std::string out;
    for (const Script& s : side) {
      const std::string down = s.number == downOnly || s.number == both ? s.down->GenerateKvf(context, params) : "";
      const std::string up = s.number == downOnly ? "" : s.up->GenerateKvf(context, params);
      out += "\\T" + attribute + "(" + std::to_string(s.number) + "){" + down + up + "}";
    }
    return out;
  };
  const std::string base = m_pBaseBox->GenerateKvf(context, params);
  // Takes off the first three characters and the last one of the base's text, which leaves its
  // items bare: a text of 10 characters keeps the 6 from offset 3. The size test is needed because
  // the length is unsigned: with 3 characters, 3 - 4 would wrap to a huge count, and a start
  // beyond the end would throw.
  const std::string bare = base.size() >= 4 ? base.substr(3, base.size() - 4) : "";
  return scripts(m_vLeft, kMlLeftSubscript, kMlLeftSubSuperscript) + bare +
         scripts(m_vRight, kMlSubscript, kMlSubSuperscript);
}

void CMlMultiScript::SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1,
                                             const double& size2, const std::string& unit2) {
  // The base keeps the level the caller came with and the scripts get one more: entered with 1,
  // the base has 1 and all script boxes 2, including boxes their script does not use.
  m_pBaseBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  ++level;
  for (const ScriptList* side : {&m_vLeft, &m_vRight}) {
    for (const Script& s : *side) {
      s.down->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
      s.up->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    }
  }
  // The level is the caller's own variable, so it must be put back, or whatever the caller sizes
  // next would count as a script too.
  --level;
}

// ---------------------------------------------------------------- LaTeX and AsciiMath

// Left scripts hang on an empty group before the base; the first right
// script on the base, later ones on an empty group of their own. The base
// is made first, as it always was: before left scripts, into a text of its
// own, and in place where none comes before it (a base or a script can hold
// the rest of a deep equation).
void CMlMultiScript::WriteLinear(MlStringSink& out, const char* emptyGroup, const BoxWriter& base,
                                 const BoxWriter& script) const {
  if (m_vLeft.empty()) {
    base(out, m_pBaseBox);
  } else {
    const std::string baseText = MlWrittenText([&](MlStringSink& text) { base(text, m_pBaseBox); });
    for (const Script& s : m_vLeft) {
      if (!IsLeft(s.number)) continue;
      out.Write(emptyGroup);
      WriteLinearScripts(out, s.number, s.down, s.up, script);
    }
    out.Write(baseText);
  }
  for (std::size_t i = 0; i < m_vRight.size(); ++i) {
    const Script& s = m_vRight[i];
    if (!IsRight(s.number)) continue;
    // The test is on the position, not on what was written. Right scripts 16 and 17 give the base,
    // "_" with its box, the empty group, "^" with its box; the group keeps the second script from
    // joining the first.
    if (i != 0) out.Write(emptyGroup);
    WriteLinearScripts(out, s.number, s.down, s.up, script);
  }
}

std::string CMlMultiScript::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  // The base is grouped like the scripts, because LaTeX hangs a script on the last token only: in
  // ab^2 the power belongs to b alone.
  const BoxWriter braced = [&](MlStringSink& out, CMlBox* box) {
    out.Write(PutLatexParenthesis(box->GenerateLatex(context, params), 1));
  };
  const std::string text = MlWrittenText([&](MlStringSink& out) { WriteLinear(out, "{}", braced, braced); });
  return GenarateLatexAttribute(context, text, params);
}

std::string CMlMultiScript::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

// The empty group is AsciiMath's invisible one, "{::}", on either side.
void CMlMultiScript::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params,
                                    MlStringSink& out) {
  // The base stands as a plain row, but a script is grouped: AsciiMath takes only the next single
  // expression after "_" or "^".
  const BoxWriter row = [&](MlStringSink& text, CMlBox* box) { box->WriteAsciiMathRow(context, params, text); };
  const BoxWriter grouped = [&](MlStringSink& text, CMlBox* box) {
    WriteInAsciiMathParenthesis(text, [&] { box->WriteAsciiMathRow(context, params, text); });
  };
  WriteLinear(out, "{::}", row, grouped);
}

// ---------------------------------------------------------------- WolframAlpha and spoken text

std::string CMlMultiScript::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  const Script* s = SingleRightScript();
  if (!s) return MlStructureNotConverted(context, kScriptConstruct);
  // Here the result is empty, without the report made for the wrong shape above.
  if (!IsRight(s->number)) return {};
  std::string base = m_pBaseBox->GenerateWolframAlpha(context, params);
  // Without parentheses a power after a longer base would apply to its last factor only: ab^(2)
  // instead of (ab)^(2).
  if (!m_pBaseBox->HasSingleLetter()) base = "(" + base + ")";
  auto grouped = [&](CMlBox* box) { return PutAsciiMathParenthesis(box->GenerateWolframAlpha(context, params)); };
  // A logarithm to a base that no argument follows.
  if (s->number == kMlSubscript && base == " log ") return " log" + grouped(s->down);
  return MlWrittenText([&](MlStringSink& out) {
    out.Write(base);
    WriteLinearScripts(out, s->number, s->down, s->up,
                       [&](MlStringSink& text, CMlBox* box) { text.Write(grouped(box)); });
  });
}

// The output "base" is the logarithm's base, taken from the subscript, and not the text of the
// base box. It is left untouched when the answer is false.
bool CMlMultiScript::CheckIsWolframAlphaLog(CMlContext& context, const st_export_param_asciimath& params,
                                            std::string& base) {
  const Script* s = SingleRightScript();
  if (!s || s->number != kMlSubscript || m_pBaseBox->GenerateWolframAlpha(context, params) != " log ") return false;
  base = s->down->GenerateWolframAlpha(context, params);
  return true;
}

std::string CMlMultiScript::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  // Made before the shape is tested, so the base is generated even where its text is then dropped.
  const std::string base = m_pBaseBox->GenerateMathSpeech(context, params);
  const Script* s = SingleRightScript();
  if (!s) return MlStructureNotConverted(context, kScriptConstruct);
  switch (s->number) {
    case kMlSubSuperscript:
      return base + AddDash("sub", params, 3) + s->down->GenerateMathSpeech(context, params) +
             AddDash("super", params, 3) + s->up->GenerateMathSpeech(context, params) +
             MlSpokenClosing("end subsuper", params);
    case kMlSubscript:
      return base + AddDash("sub", params, 3) + s->down->GenerateMathSpeech(context, params) +
             MlSpokenClosing("end sub", params);
    case kMlSuperscript: {
      // The spoken text is compared whole: only a power that reads exactly "2" or "3" gets the
      // short wording, and anything longer is spoken as "to the power of", closed by a comma.
      const std::string power = s->up->GenerateMathSpeech(context, params);
      if (power == "2") return base + AddDash("squared", params, 1) + " ";
      if (power == "3") return base + AddDash("cubed", params, 1);
      return base + AddDash("to the power of", params, 3) + power + ",";
    }
    default:
      return {};
  }
}
