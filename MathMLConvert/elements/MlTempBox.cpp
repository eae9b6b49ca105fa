#include "MathMLConvert/elements/MlTempBox.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

constexpr int kTemplateFrame = 57;
constexpr int kVariableBox = 38;  // the frame's stretchy variable
const char kFrameBoxDetail[] = "Frame box";

struct Frame {
  int kind;
  const char* notation;
  // A two-sided frame drawn with fences and rules, around the braced
  // content; null for the frames drawn as a whole box.
  const char* latexBefore;
  const char* latexAfter;
  // A frame LaTeX has not, which it writes as a box or as a fence and a
  // rule; null where the box is the frame.
  const char* shapeNotInLatex;
  // A frame MathML has not, written with the notation of its look-alike;
  // null where the notation is the frame.
  const char* shapeNotInMathML;
};

constexpr Frame kFrames[] = {
    {0, "box", nullptr, nullptr, nullptr, nullptr},
    {1, "left top", "\\left|\\!{\\overline {\\,{", "}\\,}}\\right.", "frame of top and left rules", nullptr},
    {2, "actuarial", "\\left.{\\overline{\\,{", "}\\,}}\\!\\right|", "frame of top and right rules", nullptr},
    {3, "left bottom", "\\left|\\!{\\underline{\\,{", "}\\,}}\\right.", "frame of left and bottom rules", nullptr},
    {4, "right bottom", "\\left.{\\underline{\\,{", "}\\,}}\\!\\right|", "frame of right and bottom rules", nullptr},
    {5, "top bottom", nullptr, nullptr, "frame of top and bottom rules", nullptr},
    {6, "left right", nullptr, nullptr, "frame of left and right rules", nullptr},
    {7, "circle", nullptr, nullptr, "oval frame", nullptr},
    {8, "circle", nullptr, nullptr, "oval frame", "second oval frame"},
    {9, "circle", nullptr, nullptr, "rounded frame", "frame rounded as high as it is"},
    {10, "roundedbox", nullptr, nullptr, "rounded frame", nullptr},
    {11, "roundedbox", nullptr, nullptr, "rounded frame", "frame rounded by quarter arcs"},
    {12, "box", nullptr, nullptr, "outline frame", "outline frame"},
    {13, "box", nullptr, nullptr, "outline frame", "outline frame"},
    {14, "box", nullptr, nullptr, "outline frame", "outline frame"},
    {15, "box", nullptr, nullptr, "outline frame", "outline frame"},
    {37, "left top right", nullptr, nullptr, "frame open at the bottom", nullptr},
    {38, "left bottom right", nullptr, nullptr, "frame open at the top", nullptr},
};
constexpr Frame kOtherFrame = {-1, "box", nullptr, nullptr, nullptr, nullptr};

const Frame& FrameOf(int kind) {
  for (const Frame& f : kFrames)
    if (f.kind == kind) return f;
  return kOtherFrame;
}

}  // namespace

bool CMlTempBox::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                bool, const st_export_param& params) {
  const Frame& frame = FrameOf(m_iFrameKind);
  if (frame.shapeNotInMathML)
    context.SetWarning(kMlForBetterOutput, std::string("MathML has no ") + frame.shapeNotInMathML + ": written as menclose " +
                                               frame.notation);
  if (m_iExtraLines != 0)
    context.SetWarning(kMlForBetterOutput, "MathML has no lines drawn over a frame: written as the frame alone");
  CMlXMLElement target = parent;
  if (m_Background && !contentMarkup) {
    // MathML 2 has the background on a style: one around the frame alone.
    target = MlAppendElement(doc, parent, "mstyle");
    target.SetAttribute("mathbackground", HexColour(m_Background.rgb));
  }
  CMlXMLElement enclose = AppendStyled("menclose", contentMarkup, doc, target);
  enclose.SetAttribute("notation", frame.notation);
  return ContentMathML(context, doc, enclose, params);
}

std::string CMlTempBox::GenerateKvf(CMlContext& context, const st_import_param& params) {
  std::string numbers = std::to_string(kVariableBox) + "," + std::to_string(m_iFrameKind);
  if (m_iExtraLines != 0) numbers += "," + std::to_string(m_iExtraLines);
  return KvfTemplate(context, params, kTemplateFrame, "\\V", numbers);
}

// The content is written once, before the frame's warnings; the frame's
// opening goes before it where the frame is known beforehand, the colour box
// (rare) around it once written.
void CMlTempBox::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  const Frame& frame = FrameOf(m_iFrameKind);
  const bool document = MlLatexDocumentMode(params);
  const bool boxed = !frame.latexBefore && document;
  const std::size_t mark = out.Size();
  if (frame.latexBefore) out.Write(frame.latexBefore);
  if (boxed && !m_Background) out.Write("\\fbox{$");
  const std::size_t content = out.Size();
  out.Write("{");
  m_pBox->WriteLatex(context, params, out);
  out.Write("}");
  if ((frame.latexBefore || document) && m_iExtraLines != 0)
    context.SetWarning(kMlForBetterOutput, "LaTeX has no lines drawn over a frame: written as the frame alone");
  if (!boxed) NoteBackgroundDropped(context);
  if (!frame.latexBefore && !document) {
    // No frame in this form: the content alone, the loss named.
    WrapLatexAttribute(context, out, mark, params);
    out.Write(MlLatexNotConverted(context, kNotConverted, kFrameBoxDetail, params));
    return;
  }
  if (frame.latexBefore) {
    // The fence's bar and the rule do not meet as the frame's sides do.
    context.SetWarning(kMlForBetterOutput,
                       std::string("LaTeX has no ") + frame.shapeNotInLatex + ": written as a fence and a rule");
    out.Write(frame.latexAfter);
  } else if (frame.shapeNotInLatex) {
    context.SetWarning(kMlForBetterOutput, std::string("LaTeX has no ") + frame.shapeNotInLatex + ": written as a box");
  }
  if (boxed && !m_Background) out.Write("$}");
  if (boxed && m_Background) {
    // The frame is drawn in the frame's own colour.
    const CMlAttribute* style = Attribute().m_bSet ? &Attribute() : GetExistAttribute();
    std::string& text = out.Text();
    text.replace(content, std::string::npos,
                 LatexColourBox(context, text.substr(content), m_Background.rgb, style ? style->m_uiColor : 0, params));
  }
  WrapLatexAttribute(context, out, mark, params);
}

void CMlTempBox::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  NoteAsciiMathBackgroundDropped(context);
  WriteAsciiMathContentOnly(context, params, out, "frame");
}

void CMlTempBox::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  NoteBackgroundDropped(context);
  WriteContentOnly(&CMlBase::WriteWolframAlpha, context, params, out, kFrameBoxDetail);
}

void CMlTempBox::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  NoteBackgroundDropped(context);
  WriteContentOnly(&CMlBase::WriteMathSpeech, context, params, out, kFrameBoxDetail);
}
