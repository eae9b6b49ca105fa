// Runs pdflatex over a document, from an argument vector, in a
// folder of its own under the build folder.
#pragma once

#include <cstdlib>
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
// Without halting, pdflatex goes on past each error to the end.
inline bool PdflatexCompilesDocument(const std::string& name, const std::string& document, std::string& log,
                                     bool halt = true) {
  const std::filesystem::path dir = std::filesystem::path(dztest::TestOutputPath("latex_" + name + "/" + name + ".tex")).parent_path();
  std::ofstream(dir / (name + ".tex"), std::ios::binary) << document;
  std::vector<std::string> args = {PdflatexPath(), "-interaction=nonstopmode", "-no-shell-escape",
                                    "-output-directory=" + dir.string(), (dir / (name + ".tex")).string()};
  if (halt) args.insert(args.begin() + 1, "-halt-on-error");
  const bool typeset = dztest::RunQuietly(args);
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

// The lines of the document at which pdflatex, run without halting, met an
// error: the "l.N" line after each "! " message of the log.
inline std::vector<int> PdflatexErrorLines(const std::string& log) {
  std::vector<int> lines;
  std::istringstream in(log);
  bool inError = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("! ", 0) == 0) inError = true;
    if (inError && line.rfind("l.", 0) == 0) {
      lines.push_back(std::atoi(line.c_str() + 2));
      inError = false;
    }
  }
  return lines;
}
