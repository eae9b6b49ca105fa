/*
 * Writes a radical, with or without an index, as presentation or content MathML, KVF, LaTeX,
 * AsciiMath, WolframAlpha text and speech. Both boxes exist from construction on, and the template
 * number given there decides whether the index is used and which way the sign opens. For the text
 * formats other than KVF, the Generate methods only collect what their Write partners put into an
 * output. LaTeX, AsciiMath and speech want the index before the radicand, yet write the radicand
 * first and insert the index at a remembered offset.
 */
#include "MathMLConvert/elements/MlRoot.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

// The radical sign's stretchy kind in KVF text.
constexpr int kSquareRootSign = 0, kRightToLeftSquareRootSign = 62;

// LaTeX and AsciiMath have only the root that opens to the right.
void WarnOfReverseRoot(const CMlContext& context, const char* format) {
  context.SetWarning(kMlForBetterOutput, std::string(format) + " has no reverse root: written as a root");
}

}  // namespace

// The members are initialised in the order they are declared, so the radicand is the first child
// and the index the second.
CMlRoot::CMlRoot(int templateNumber)
    : m_iTemplate(templateNumber),
      m_pRadicand(AddChild(std::make_unique<CMlBox>())),
      m_pIndex(AddChild(std::make_unique<CMlBox>())) {}

// ---------------------------------------------------------------- MathML

// Content markup: "apply" of "root", with the index as its "degree".
bool CMlRoot::ContentMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent,
                            const st_export_param& params) {
  if (!IsSquare() && !HasIndex()) return true;
  CMlXMLElement apply = MlAppendElement(doc, parent, "apply");
  MlAppendElement(doc, apply, "root");
  // The degree stands before the radicand. A "root" without one means a square root in content
  // markup, so square roots leave it out.
  if (HasIndex()) {
    CMlXMLElement degree = MlAppendElement(doc, apply, "degree");
    if (!m_pIndex->GenerateMathML(context, doc, degree, true, true, params)) return false;
  }
  return m_pRadicand->GenerateMathML(context, doc, apply, true, true, params);
}

bool CMlRoot::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool,
                             const st_export_param& params) {
  // The export setting alone chooses content markup; the contentMarkup argument only reaches the
  // wrapper made for presentation markup below.
  if (params.nContentMarkup != 0) return ContentMathML(context, doc, parent, params);
  if (!IsSquare() && !HasIndex()) return true;
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  // The direction is set on a row around the radical, so that it covers the sign and its contents
  // together.
  if (IsRightToLeft()) {
    target = MlAppendElement(doc, target, "mrow");
    target.SetAttribute("dir", "rtl");
  }
  CMlXMLElement radical = MlAppendElement(doc, target, IsSquare() ? "msqrt" : "mroot");
  if (!m_pRadicand->GenerateMathML(context, doc, radical, false, true, params)) return false;
  // "mroot" takes the radicand first and the index second, the reverse of the reading order: a
  // cube root of x has the children x, 3.
  return IsSquare() || m_pIndex->GenerateMathML(context, doc, radical, false, true, params);
}

// ---------------------------------------------------------------- KVF

std::string CMlRoot::GenerateKvf(CMlContext& context, const st_import_param& params) {
  std::string out = "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplate) + ", 0){" +
                    m_pRadicand->GenerateKvf(context, params);
  // The index box of a square root exists but is not written.
  if (HasIndex()) out += m_pIndex->GenerateKvf(context, params);
  // The sign's kind is not the template number: templates 61 and 62 both take kind 62, and 11 and
  // 12 both take 0.
  const int sign = IsRightToLeft() ? kRightToLeftSquareRootSign : kSquareRootSign;
  return out + "\\V" + GenerateKvfAttribute(params, 1, true) + "(" + std::to_string(sign) + ")}";
}

// ---------------------------------------------------------------- text formats

// The index is braced inside the brackets, so that a "]" in it cannot end
// the optional argument. The radicand is written first (its warnings come
// first); the index goes in before it.
std::string CMlRoot::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

void CMlRoot::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  // The output may already hold text of earlier items; the mark tells WrapLatexAttribute where
  // this root's own text begins.
  const std::size_t mark = out.Size();
  if (IsSquare() || HasIndex()) {
    if (IsRightToLeft()) WarnOfReverseRoot(context, "LaTeX");
    out.Write("\\sqrt");
    const std::size_t radicand = out.Size();
    out.Write("{");
    m_pRadicand->WriteLatex(context, params, out);
    out.Write("}");
    // The index is made as a string of its own, since writing it to the output would put it at the
    // end. In an output that was empty, "\sqrt{x}" has the offset 5, and the index 3 makes it
    // "\sqrt[{3}]{x}". An offset stays valid while the text grows, where a pointer or iterator
    // might not.
    if (HasIndex()) out.Text().insert(radicand, "[{" + m_pIndex->GenerateLatex(context, params) + "}]");
  }
  WrapLatexAttribute(context, out, mark, params);
}

std::string CMlRoot::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

void CMlRoot::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  if (!IsSquare() && !HasIndex()) return;
  if (IsRightToLeft()) WarnOfReverseRoot(context, "AsciiMath");
  out.Write(IsSquare() ? "sqrt" : "root");
  const std::size_t radicand = out.Size();
  WriteInAsciiMathParenthesis(out, [&] { m_pRadicand->WriteAsciiMath(context, params, out); });
  // AsciiMath reads the index first, as in root(3)(x), so it goes in right after the word "root",
  // ahead of the radicand's parentheses.
  if (HasIndex()) out.Text().insert(radicand, PutAsciiMathParenthesis(m_pIndex->GenerateAsciiMath(context, params)));
}

// The n-th root as the power 1/n, the exponent grouped whole: x^(1/(n)).
std::string CMlRoot::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteWolframAlpha(context, params, out); });
}

void CMlRoot::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  if (!IsSquare() && !HasIndex()) return;
  if (IsSquare()) out.Write("sqrt");
  // The parentheses are needed for an indexed root as well, so that the power after them covers
  // the whole radicand, as in (a+b)^(1/(3)).
  WriteInAsciiMathParenthesis(out, [&] { m_pRadicand->WriteWolframAlpha(context, params, out); });
  if (IsSquare()) return;
  // The inner pair keeps a longer index in the denominator: without it n+1 would read as 1/n + 1.
  out.Write("^(1/(");
  m_pIndex->WriteWolframAlpha(context, params, out);
  out.Write("))");
}

std::string CMlRoot::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteMathSpeech(context, params, out); });
}

void CMlRoot::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  if (!IsSquare() && !HasIndex()) return;
  if (IsSquare()) {
    out.Write(AddDash("squareroot", params, 2));
    m_pRadicand->WriteMathSpeech(context, params, out);
    out.Write(MlSpokenClosing("end squareroot", params));
    return;
  }
  // The spoken opening names the index: it goes in before the radicand.
  const std::size_t radicand = out.Size();
  m_pRadicand->WriteMathSpeech(context, params, out);
  // The index is compared as spoken text, so only an exact "3" or "4" gets a word of its own. An
  // index of 2 is spoken in the general form, with the index named between "root index" and
  // "root".
  const std::string index = m_pIndex->GenerateMathSpeech(context, params);
  std::string opening;
  if (index == "3")
    opening = AddDash("cuberoot", params, 2);
  else if (index == "4")
    opening = AddDash("quadroot", params, 2);
  else
    opening = AddDash("root index", params, 2) + index + AddDash("root", params, 3);
  // Everything written since the offset was taken belongs to the radicand, so the opening lands
  // directly before it and after any earlier text.
  out.Text().insert(radicand, opening);
  out.Write(MlSpokenClosing("end root", params));
}
