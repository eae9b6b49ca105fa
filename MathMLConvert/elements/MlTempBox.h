// An expression in a frame (KVF template 57): a full or partial frame, a
// circle or a rounded box, by its frame kind.
#pragma once

#include "MathMLConvert/elements/MlDecoration.h"

class CMlTempBox : public CMlDecoration {
 public:
  // extraLines: the lines drawn over the frame (its KVF bits), 0 for none.
  explicit CMlTempBox(int frameKind, int extraLines = 0) : m_iFrameKind(frameKind), m_iExtraLines(extraLines) {}

  // An "menclose" whose notation names the frame, or the nearest frame
  // MathML has, with a warning.
  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  // The sides a frame may have, as bits.
  enum Side : unsigned { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };
  // The lines drawn over a frame, one KVF bit each, by the menclose
  // notation that draws them: the strikes, and the sides drawn again.
  struct Line {
    int bit;
    const char* notation;
    unsigned side;  // the frame's side the line is drawn on; 0 for a strike
  };
  static constexpr Line kLines[] = {
      {0x01, "horizontalstrike", 0}, {0x02, "verticalstrike", 0}, {0x04, "updiagonalstrike", 0},
      {0x08, "downdiagonalstrike", 0}, {0x10, "top", kTop},         {0x20, "bottom", kBottom},
      {0x40, "left", kLeft},           {0x80, "right", kRight},
  };
  // The sides of a frame kind; 0 for a frame of another shape (or none).
  static unsigned SidesOf(int kind);
  // The frame kind drawn with exactly these sides (all four: the box); -1
  // for none.
  static int KindOfSides(unsigned sides);

  // LaTeX: the frames of two or three sides as a table of one cell with
  // those rules, in every mode; every other frame as an "\fbox", which only
  // the document modes have. The other text formats have no frames: the
  // content alone, with a warning.
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override;

  int m_iFrameKind;
  int m_iExtraLines;

 private:
  std::string MathMLNotation() const;
};
