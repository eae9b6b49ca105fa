/*
 * Turns a row of child nodes into MathML, KVF, LaTeX, AsciiMath, WolframAlpha text and speech, and
 * does so too for two wrappers: a slot that sets its content at a given size, and a phantom that
 * keeps room without ink. The writers append to one sink shared by the whole tree, so code that
 * wraps text already written takes a mark first and touches only what follows it. A slot holds a
 * single box and leaves the content to it, adding only its own template, style or size.
 * WolframAlpha text passes through a small state machine, because what a child means there can
 * depend on the children before it.
 */
#include "MathMLConvert/core/MlBox.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"

bool CMlBox::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                            bool wrapRow, const st_export_param& params) {
  // Content markup has no place for a presentation style, so it goes straight to the template's
  // generator, as does a box with nothing of its own to show.
  if (contentMarkup || !HasOwnStyle()) return CMlTemplate::GenerateMathML(context, doc, parent, contentMarkup, wrapRow, params);
  CMlXMLElement style = AppendOwnStyle(doc, parent);
  // No row is asked for here: an mstyle takes any number of children and treats them as one row.
  return CMlTemplate::GenerateMathML(context, doc, style, false, false, params);
}

bool CMlBox::GeneratePieceMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, std::size_t first,
                                 std::size_t last, const st_export_param& params) {
  // Each piece gets a style element of its own, because one element cannot span the cells a line
  // is cut into. The range is passed on unchanged.
  CMlXMLElement target = HasOwnStyle() ? AppendOwnStyle(doc, parent) : parent;
  return GenerateChildrenMathML(context, doc, target, first, last, false, false, params);
}

// Only the colour answer counts; a differing size or face does not make a style here.
bool CMlBox::HasOwnStyle() const {
  bool colour, size, face;
  CheckAttributeChange(colour, size, face, false);
  return m_Background || colour;
}

// MathML 2 has the background on a style (and tokens) only.
CMlXMLElement CMlBox::AppendOwnStyle(CMlXMLDocument& doc, CMlXMLElement& parent) const {
  bool colour, size, face;
  CheckAttributeChange(colour, size, face, false);
  CMlXMLElement style = doc.CreateElement("mstyle");
  if (m_Background) style.SetAttribute("mathbackground", HexColour(m_Background.rgb));
  if (colour) style.SetAttribute("mathcolor", GetColor());  // black too, where the colour around is another
  parent.AppendChild(style);
  return style;
}

std::string CMlBox::GenerateKvf(CMlContext& context, const st_import_param& params) {
  if (!m_Background) return CMlTemplate::GenerateKvf(context, params);
  return "\\B" + WithKvfBackground({}, m_Background.index) + "{" + JoinChildren(&CMlBase::GenerateKvf, context, params) +
         "}";
}

std::string CMlBox::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

void CMlBox::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  // Marks where this box's text starts, so siblings already in the output stay outside the
  // wrapping. The order nests the results: the row, then the colour, face and size around it, then
  // the background box outermost.
  const std::size_t mark = out.Size();
  WriteLatexRow(context, params, out);
  WrapLatexAttribute(context, out, mark, params);
  if (m_Background) {
    std::string& text = out.Text();
    // substr copies the tail before replace changes the string, so LatexColourBox never reads text
    // that is being overwritten.
    text.replace(mark, std::string::npos,
                 LatexColourBox(context, text.substr(mark), m_Background.rgb, std::nullopt, params));
  }
}

void CMlBox::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  WriteInAsciiMathColour(out, [&] { WriteAsciiMathRow(context, params, out); });
}

void CMlBox::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  WriteMathSpeechRow(context, params, out);
}

namespace {

// A box's WolframAlpha text, child by child, written into the output.
// Once a limit is recognised, everything after it is the limit's body,
// which follows "limit" once the box is done; a logarithm takes the next
// text that is not empty as its argument; a partial derivative takes the
// rest of the box (or of the limit's body) in brackets.
class WolframAlphaBoxText {
 public:
  explicit WolframAlphaBoxText(MlStringSink& out) : m_out(out) {}

  // Only the first limit is recognised; a later one is written into the body like any other child.
  // The limit node itself writes nothing here: its condition is kept for Finish, and text written
  // before it stays ahead of the word "limit".
  void Add(CMlBase& child, CMlContext& context, const st_export_param_asciimath& params) {
    if (!m_bLimit && child.m_iKind == kMlKindScript) {
      auto* limit = dynamic_cast<CMlWolframAlphaLimit*>(&child);
      if (limit && limit->CheckGenerateWolframAlphaLimit(context, params, m_strCondition)) {
        m_bLimit = true;
        return;
      }
    }
    // Text a logarithm waits for is looked at whole; any other is written
    // in place.
    if (m_bLogBase || m_bLogArgument || child.m_iKind == kMlKindMultiScript) {
      // A multiscript also comes this way, since it may be a logarithm to a base, whose own text
      // must be held back until its argument is known.
      AddWhole(child, child.GenerateWolframAlpha(context, params), context, params);
      return;
    }
    MlStringSink& target = Target();
    const std::size_t mark = target.Size();
    child.WriteWolframAlpha(context, params, target);
    Written(child, std::string_view(target.Text()).substr(mark));
  }

  // Call once, after the last Add. The flush comes first so that a waiting logarithm lands inside
  // the bracket, and the limit comes last because it copies m_body, which must be complete by
  // then. A body "x" with condition "c" gives "limit x as c".
  void Finish() {
    Flush();
    if (m_bDerivative) (m_bDerivativeInLimit ? m_body : m_out).Write("]");
    if (m_bLimit) m_out.Write("limit " + m_body.Text() + " as " + m_strCondition);
  }

 private:
  MlStringSink& Target() { return m_bLimit ? m_body : m_out; }

  void AddWhole(CMlBase& child, const std::string& own, CMlContext& context,
                const st_export_param_asciimath& params) {
    if (child.m_iKind == kMlKindMultiScript) {
      auto* log = dynamic_cast<CMlWolframAlphaLog*>(&child);
      std::string base;
      if (log && log->CheckIsWolframAlphaLog(context, params, base)) {
        // A logarithm still waiting is written out before its base and text are replaced by the
        // new one's.
        Flush();
        m_strLogBase = base;
        m_strLogOwn = own;
        m_bLogBase = true;
        return;
      }
    }
    Append(own);
    Written(child, own);
  }

  // What the child's own text starts: the argument of a logarithm, the
  // operand of a partial derivative.
  void Written(const CMlBase& child, std::string_view own) {
    // The match is exact, blanks included. For a fraction that wrote "D" followed by a child "x",
    // the output grows as "D", "D[", "D[x", and Finish closes it to "D[x]".
    if (child.m_iKind == kMlKindCharacter && own == " log ") m_bLogArgument = true;
    if (child.m_iKind == kMlKindFraction && own == "D") {
      // `own` may be a view into this same output, which can move its storage when it grows, so it
      // must not be read after this write.
      Target().Write("[");
      m_bDerivative = true;
      m_bDerivativeInLimit = m_bLimit;
    }
  }

  // Empty text leaves a waiting logarithm waiting. With base "2", the text " x " becomes "Log[2,
  // x]"; after a plain " log ", "x" becomes "(x)", while text that already opens with a
  // parenthesis is kept as it is.
  void Append(std::string text) {
    if (!text.empty() && m_bLogBase) {
      text = "Log[" + CMlBase::TrimBlanks(m_strLogBase) + ", " + CMlBase::TrimBlanks(text) + "]";
      m_bLogBase = false;
    } else if (!text.empty() && m_bLogArgument) {
      if (text[0] != '(') text = "(" + text + ")";
      m_bLogArgument = false;
    }
    Target().Write(text);
  }

  // A logarithm to a base that found no argument stands as it writes itself.
  void Flush() {
    // A plain " log " needs no such step, since it is already in the output when it starts to
    // wait.
    if (!m_bLogBase) return;
    m_bLogBase = false;
    Target().Write(m_strLogOwn);
  }

  MlStringSink& m_out;
  // Used only once m_bLimit is set; until then everything goes to m_out.
  MlStringSink m_body;
  std::string m_strCondition;
  // Meaningful only while m_bLogBase is set: the base, and the node's own text in case no argument
  // follows.
  std::string m_strLogBase, m_strLogOwn;
  bool m_bLimit = false, m_bLogArgument = false, m_bLogBase = false;
  bool m_bDerivative = false, m_bDerivativeInLimit = false;
};

}  // namespace

std::string CMlBox::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteWolframAlpha(context, params, out); });
}

void CMlBox::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  NoteBackgroundDropped(context);
  WolframAlphaBoxText text(out);
  for (const auto& child : m_vChildren) text.Add(*child, context, params);
  text.Finish();
}

bool CMlBox::HasSingleLetter() const {
  return m_vChildren.size() == 1 &&
         (m_vChildren[0]->m_iKind == kMlKindSymbol || m_vChildren[0]->m_iKind == kMlKindCharacter);
}

// The base class is built before the members, so the child list is ready when the box is added to
// it.
CMlSlot::CMlSlot(int templateNumber) : m_iTemplate(templateNumber), m_pBox(AddChild(std::make_unique<CMlBox>())) {}

bool CMlSlot::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool,
                             const st_export_param& params) {
  CMlXMLElement target = MakePresentationSementics(contentMarkup, doc, parent);
  CMlXMLElement style = doc.CreateElement("mstyle");
  target.AppendChild(style);
  if (m_iTemplate == kMlSymbolSizedSlot) {
    // A percentage is taken of the surrounding size: 10pt outside gives 14.5pt inside.
    style.SetAttribute("mathsize", "145%");
    context.SetWarning("For better output", "MathML has no symbol-sized slot: written as its content at 145%");
  } else {
    // Script level 0 sets the content at full size wherever it stands.
    style.SetAttribute("scriptlevel", "0");
  }
  // The content is written as presentation markup even when content markup was asked for, because
  // it stands inside an mstyle.
  return m_pBox->GenerateMathML(context, doc, style, false, false, params);
}

std::string CMlSlot::GenerateKvf(CMlContext& context, const st_import_param& params) {
  return "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplate) + "){" +
         m_pBox->GenerateKvf(context, params) + "}";
}

std::string CMlSlot::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

void CMlSlot::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  if (m_iTemplate == kMlSymbolSizedSlot) {
    // The symbol slot is written 1.4 times the size around it.
    if (const CMlAttribute* outer = GetExistAttribute()) {
      // Works on a copy, so the ancestor keeps its size. Each call starts again from the ancestor:
      // 10 gives 14 every time, not 14 and then 19.6. The box's whole record is replaced and stays
      // so after the call. Without a styled ancestor the box keeps its record.
      CMlAttribute larger = *outer;
      if (larger.m_dSize > 0) larger.m_dSize *= 1.4;
      m_pBox->SetAttribute(larger);
    }
    m_pBox->WriteLatex(context, params, out);
    return;
  }
  // The outer braces form a LaTeX group, so what the slot command switches on ends with the slot.
  out.Write(std::string("{") + kMlLatexFullSizedSlot + "{");
  m_pBox->WriteLatex(context, params, out);
  out.Write("}}");
}

std::string CMlSlot::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

// AsciiMath has no slot: its content stands in the line without the room
// the slot keeps around it, a symbol in the slot for a symbol in the size
// of the line.
void CMlSlot::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  // 58 and 59 are the values of kMlFullSizedSlot and kMlSymbolSizedSlot. The text is the same for
  // both; only the warning differs.
  if (m_iTemplate == 58) context.SetWarning("For better output", "AsciiMath has no full-sized slot: written as its content");
  if (m_iTemplate == 59)
    context.SetWarning("For better output", "AsciiMath has no symbol-sized slot: written as its content");
  m_pBox->WriteAsciiMath(context, params, out);
}

std::string CMlSlot::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteWolframAlpha(context, params, out); });
}

void CMlSlot::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  // Going through the box means limits, logarithms and derivatives inside the slot are recognised
  // on their own, apart from those in the line around it.
  m_pBox->WriteWolframAlpha(context, params, out);
}

std::string CMlSlot::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteMathSpeech(context, params, out); });
}

void CMlSlot::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  WriteMathSpeechRow(context, params, out);
}

bool CMlPhantom::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                bool wrapRow, const st_export_param& params) {
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  if (m_Extent == kHeightOnly) {
    // Zero width on the mpadded leaves the height and depth of its content in force, so the
    // phantom inside still props up the line without widening it.
    CMlXMLElement padded = doc.CreateElement("mpadded");
    padded.SetAttribute("width", "0");
    target.AppendChild(padded);
    target = padded;
  }
  CMlXMLElement phantom = doc.CreateElement("mphantom");
  target.AppendChild(phantom);
  return CMlTemplate::GenerateMathML(context, doc, phantom, contentMarkup, wrapRow, params);
}

std::string CMlPhantom::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  const std::string command = m_Extent == kHeightOnly ? "\\vphantom{" : "\\phantom{";
  // The attribute wrapping goes around the phantom command, so a size of the phantom's own also
  // governs the room it keeps.
  return GenarateLatexAttribute(context, command + CMlTemplate::GenerateLatex(context, params) + "}", params);
}

// The model's phantom holds its content in a box of its own.
std::string CMlPhantom::GenerateKvf(CMlContext& context, const st_import_param& params) {
  return (m_Extent == kHeightOnly ? "\\VP" : "\\HP") + CMlTemplate::GenerateKvf(context, params);
}

std::string CMlPhantom::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath&) { return {}; }

void CMlPhantom::SetPhantomColor(unsigned colour, int colourIndex, bool) {
  // The caller's force is ignored and true is passed on instead.
  CMlTemplate::SetPhantomColor(colour, colourIndex, true);
}
