// Runs pdflatex over a document, from an argument vector, in a
// folder of its own under the build folder.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MathMLConvert/core/MlParam.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"

// LaTeX parameters of a mode with package bits, warning comments on or off
// and a line end.
inline st_export_param_ltx LatexParams(int mode, uint32_t packages, int comments = 0, const char* lineEnd = "\n") {
  st_export_param_ltx p{};
  p.nMode = static_cast<int16_t>(mode);
  p.ulPackages = packages;
  p.nWarningComment = static_cast<int16_t>(comments);
  std::strncpy(p.szLineEnd, lineEnd, sizeof p.szLineEnd - 1);
  return p;
}

// The pdflatex program; empty when it is not installed.
inline std::string PdflatexPath() { return dztest::InstalledProgram("pdflatex"); }

// True when pdflatex typesets the whole document without an error; the log
// is handed back for the failure message. The files stay in the folder
// latex_<name> of the build folder so that a person can look at them.
inline bool PdflatexCompilesDocument(const std::string& name, const std::string& document, std::string& log) {
  const std::filesystem::path dir = std::filesystem::path(dztest::TestOutputPath("latex_" + name + "/" + name + ".tex")).parent_path();
  std::ofstream(dir / (name + ".tex"), std::ios::binary) << document;
  const bool typeset = dztest::RunQuietly({PdflatexPath(), "-interaction=nonstopmode", "-halt-on-error",
                                           "-no-shell-escape", "-output-directory=" + dir.string(),
                                           (dir / (name + ".tex")).string()});
  std::ifstream in(dir / (name + ".log"));
  std::ostringstream text;
  text << in.rdbuf();
  log = text.str();
  return typeset;
}

// True when pdflatex typesets the body in an article with the packages.
inline bool PdflatexCompiles(const std::string& name, const std::string& packages, const std::string& body,
                             std::string& log) {
  return PdflatexCompilesDocument(
      name, "\\documentclass{article}\n" + packages + "\\begin{document}\n" + body + "\\end{document}\n", log);
}
