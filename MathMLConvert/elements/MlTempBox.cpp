#include "MathMLConvert/elements/MlTempBox.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

constexpr int kTemplateFrame = 57;
constexpr int kVariableBox = 38;  // the frame's stretchy variable

struct Frame {
  int kind;
  const char* notation;
  // The rules of a frame of sides (a full box is all four); none for the
  // frames of other shapes.
  unsigned sides;
  // A frame LaTeX has not, which it writes as a box; null where LaTeX
  // draws the frame.
  const char* shapeNotInLatex;
  // A frame MathML has not, written with the notation of its look-alike;
  // null where the notation is the frame.
  const char* shapeNotInMathML;
};

constexpr unsigned kLeft = CMlTempBox::kLeft, kTop = CMlTempBox::kTop, kRight = CMlTempBox::kRight,
                   kBottom = CMlTempBox::kBottom;
constexpr unsigned kAllSides = kLeft | kTop | kRight | kBottom;

constexpr Frame kFrames[] = {
    {0, "box", kAllSides, nullptr, nullptr},
    {1, "left top", kLeft | kTop, nullptr, nullptr},
    {2, "actuarial", kTop | kRight, nullptr, nullptr},
    {3, "left bottom", kLeft | kBottom, nullptr, nullptr},
    {4, "right bottom", kRight | kBottom, nullptr, nullptr},
    {5, "top bottom", kTop | kBottom, nullptr, nullptr},
    {6, "left right", kLeft | kRight, nullptr, nullptr},
    {7, "circle", 0, "oval frame", nullptr},
    {8, "circle", 0, "oval frame", "second oval frame"},
    {9, "circle", 0, "rounded frame", "frame rounded as high as it is"},
    {10, "roundedbox", 0, "rounded frame", nullptr},
    {11, "roundedbox", 0, "rounded frame", "frame rounded by quarter arcs"},
    {12, "box", 0, "outline frame", "outline frame"},
    {13, "box", 0, "outline frame", "outline frame"},
    {14, "box", 0, "outline frame", "outline frame"},
    {15, "box", 0, "outline frame", "outline frame"},
    {37, "left top right", kLeft | kTop | kRight, nullptr, nullptr},
    {38, "left bottom right", kLeft | kBottom | kRight, nullptr, nullptr},
};
constexpr Frame kOtherFrame = {-1, "box", kAllSides, nullptr, nullptr};

const Frame& FrameOf(int kind) {
  for (const Frame& f : kFrames)
    if (f.kind == kind) return f;
  return kOtherFrame;
}

// A frame of some sides is a table of one cell with those rules around it,
// in every LaTeX mode: "|" beside the column, "\hline" above and below the
// row.
void WriteSidesOpening(MlStringSink& out, unsigned sides) {
  out.Write("\\begin{array}{");
  out.Write(sides & kLeft ? "|c" : "c");
  out.Write(sides & kRight ? "|}" : "}");
  if (sides & kTop) out.Write("\\hline ");
}

void WriteSidesClosing(MlStringSink& out, unsigned sides) {
  if (sides & kBottom) out.Write("\\\\\\hline");
  out.Write("\\end{array}");
}

}  // namespace

unsigned CMlTempBox::SidesOf(int kind) { return FrameOf(kind).sides; }

// The frame's notation, then the lines drawn over it; a line on a side the
// frame draws already adds nothing.
std::string CMlTempBox::MathMLNotation() const {
  const Frame& frame = FrameOf(m_iFrameKind);
  std::string notation = frame.notation;
  for (const Line& line : kLines)
    if ((m_iExtraLines & line.bit) && !(line.side & frame.sides)) notation += std::string(" ") + line.notation;
  return notation;
}

bool CMlTempBox::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                bool, const st_export_param& params) {
  const Frame& frame = FrameOf(m_iFrameKind);
  if (frame.shapeNotInMathML)
    context.SetWarning(kMlForBetterOutput, std::string("MathML has no ") + frame.shapeNotInMathML + ": written as menclose " +
                                               frame.notation);
  CMlXMLElement target = parent;
  if (m_Background && !contentMarkup) {
    // MathML 2 has the background on a style: one around the frame alone.
    target = MlAppendElement(doc, parent, "mstyle");
    target.SetAttribute("mathbackground", HexColour(m_Background.rgb));
  }
  CMlXMLElement enclose = AppendStyled("menclose", contentMarkup, doc, target);
  enclose.SetAttribute("notation", MathMLNotation());
  return ContentMathML(context, doc, enclose, params);
}

std::string CMlTempBox::GenerateKvf(CMlContext& context, const st_import_param& params) {
  std::string numbers = std::to_string(kVariableBox) + "," + std::to_string(m_iFrameKind);
  if (m_iExtraLines != 0) numbers += "," + std::to_string(m_iExtraLines);
  return KvfTemplate(context, params, kTemplateFrame, "\\V", numbers);
}

int CMlTempBox::KindOfSides(unsigned sides) {
  if (sides == 0) return -1;
  for (const Frame& f : kFrames)
    if (f.sides == sides) return f.kind;
  return -1;
}

// The content is written once, before the frame's warnings; the frame's
// opening goes before it where the frame is known beforehand, the colour box
// (rare) around it once written.
void CMlTempBox::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  const Frame& frame = FrameOf(m_iFrameKind);
  const bool document = MlLatexDocumentMode(params);
  // The full box is an "\fbox" (which reads back as it), the frames of
  // other shapes too, with their warning.
  const bool sided = frame.sides != 0 && frame.sides != kAllSides;
  const bool boxed = !sided && document;
  const std::size_t mark = out.Size();
  if (sided) WriteSidesOpening(out, frame.sides);
  if (boxed && !m_Background) out.Write("\\fbox{$");
  const std::size_t content = out.Size();
  out.Write("{");
  m_pBox->WriteLatex(context, params, out);
  out.Write("}");
  if ((sided || document) && m_iExtraLines != 0)
    context.SetWarning(kMlForBetterOutput, "LaTeX has no lines drawn over a frame: written as the frame alone");
  if (!boxed) NoteBackgroundDropped(context);
  if (!sided && !document) {
    // No frame in this form: the content alone, the loss named.
    WrapLatexAttribute(context, out, mark, params);
    NoteLatexWrittenAsContent(context, "frame in MediaWiki", params, out);
    return;
  }
  if (sided) WriteSidesClosing(out, frame.sides);
  if (frame.shapeNotInLatex)
    context.SetWarning(kMlForBetterOutput, std::string("LaTeX has no ") + frame.shapeNotInLatex + ": written as a box");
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
  WriteContentOnly(&CMlBase::WriteWolframAlpha, context, params, out, "WolframAlpha", "frame");
}

void CMlTempBox::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  NoteBackgroundDropped(context);
  WriteContentOnly(&CMlBase::WriteMathSpeech, context, params, out, "spoken text", "frame");
}
