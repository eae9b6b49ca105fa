// The matrix template (47): a grid of cell boxes, each with its own
// alignment and the rules below and right of it.
#pragma once

#include <vector>

#include "MathMLConvert/core/MlBox.h"

struct st_matrixproperty {
  int horizontal;  // 0 left, 2 right, any other value centre
  int vertical;    // 1 top, 2 bottom, any other value none
  bool lineBelow;  // a rule between this cell's row and the next
  bool lineRight;  // a rule between this cell's column and the next
};

class CMlMatrix : public CMlTemplate {
 public:
  static constexpr int kTemplateNumber = 47;
  // The largest number of rows and of columns the editor's matrices have.
  static constexpr int kMaxSize = 32;

  // Makes the cell boxes column by column, each column top to bottom, every
  // cell with the default alignments and no rules. A count below 1 makes a
  // matrix without cells (0 by 0), which every format writes empty.
  CMlMatrix(int rows, int columns, int verticalAlignment, int horizontalAlignment);

  int GetRows() const { return m_iRows; }
  int GetColumns() const { return m_iColumns; }
  // Null outside the matrix.
  CMlBox* GetElementBox(int row, int column) const;
  const st_matrixproperty* GetProperty(int row, int column) const;
  // The default and every cell's horizontal alignment.
  void AlignColumns(int horizontalAlignment);
  // Outside the matrix nothing changes.
  void SetProperty(int row, int column, int horizontalAlignment, int verticalAlignment, bool lineBelow, bool lineRight);

  // KVF text from the Mac at version 510 or later gives a column's
  // alignments vertical first; older text and Windows text horizontal first.
  static bool ColumnAlignmentVerticalFirst(int platform, int version) { return platform == 1 && version >= 510; }

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  // "(a,b),(c,d)": the rows without the invisible brackets around them,
  // for a fence whose brackets are the matrix's own.
  void WriteAsciiMathRows(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) const;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override;

 private:
  struct Cell {
    CMlBox* box;  // owned by the child list
    st_matrixproperty property;
  };
  const Cell& At(int row, int column) const { return m_vColumns[column][row]; }
  bool Contains(int row, int column) const { return row >= 0 && row < m_iRows && column >= 0 && column < m_iColumns; }
  bool AnyLineBelow(int row) const;
  bool AnyLineRight(int column) const;
  bool AnyLineBetweenRows() const;
  template <class WriteTable>
  void WriteAsciiMathCells(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out,
                           WriteTable&& writeTable) const;
  std::string KvfRules() const;
  std::string LatexColumns() const;

  int m_iRows;
  int m_iColumns;
  int m_iDefaultVertical;
  int m_iDefaultHorizontal;
  std::vector<std::vector<Cell>> m_vColumns;  // cell (r, c) is m_vColumns[c][r]
};
