// A stack of lines (the KVF multibox "\M"): one box per line, all lines with
// one horizontal and one vertical alignment, optionally aligned at marks.
#pragma once

#include <vector>

#include "MathMLConvert/core/MlBox.h"

class CMlMultiLine : public CMlTemplate {
 public:
  // The horizontal alignments at each line's first relation ("="): a line
  // without one kept where it is, or moved to the relations' column. Lines
  // aligned at marks take the first, so that the cells before a mark end
  // where the relation after it begins.
  static constexpr int kAtRelationsKeepingOthers = 3, kAtRelationsMovingOthers = 4;

  // Makes the line boxes, in order, as the node's children.
  CMlMultiLine(int horizontalAlignment, int verticalAlignment, int lineCount);

  // For a node made with no lines whose lines were then appended as its
  // children: every child becomes a line, in child order.
  void SetLinesLater();

  // The lines are a box of their own (the multi-lined box template) in the
  // document: the text forms write them as lines and say the box is lost.
  void MarkAsBox() { m_bBox = true; }

  int GetHorizontalAlignment() const { return m_iHorizontal; }
  int GetVerticalAlignment() const { return m_iVertical; }
  int GetLineCount() const { return static_cast<int>(m_vLines.size()); }
  CMlBase* GetLine(int i) const { return i >= 0 && i < GetLineCount() ? m_vLines[i] : nullptr; }

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;

 private:
  bool UnderRoot() const;
  // The warning that the box around the lines is not kept, in the format's
  // words.
  void NoteBoxLost(const CMlContext& context, const char* format) const;
  bool GenerateAlignedMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& table,
                             const st_export_param& params);
  std::string LatexLine(CMlContext& context, CMlBase& line, const st_export_param_ltx& params) const;
  // Whether the lines align at a sign (a relation, "." or ","): the
  // program's own alignment, which a mark's columns keep.
  bool AtSign() const;
  bool AlignsAtSign() const;
  bool WritesPairedArray(const st_export_param_ltx& params) const;
  std::string LineAtSignLatex(CMlContext& context, CMlTemplate& line, const st_export_param_ltx& params) const;
  std::string SignAlignedLatex(CMlContext& context, const st_export_param_ltx& params) const;
  std::string AlignedLatexLine(CMlContext& context, CMlBase& line, const st_export_param_ltx& params,
                               std::size_t& pieces) const;

  int m_iHorizontal;
  int m_iVertical;
  std::vector<CMlBase*> m_vLines;  // owned by the child list
  bool m_bBox = false;
};
