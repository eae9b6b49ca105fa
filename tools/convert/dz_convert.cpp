// dz_convert FROM TO [--lines] [--index N] [FILE]
//
// Converts the text of FILE (or of the standard input) with the conversion
// engine (LaTeX as the program reads it, LatexEquations.h): FROM
// latex, mathml, asciimath, speech or kvf; TO kvf, mathml, latex, asciimath or speech.
// With --lines every line is a text of its own and gets one result; --index
// picks the math piece of a LaTeX text or the math element of a MathML text
// (1 the first). A text that fails
// gives "ERROR code message: detail" in place of its result; warnings go to
// the standard error. Exit status: 0 all converted, 1 any failed (a FILE
// that is no file, or cannot be read, among them), 2 usage.
// An imported text goes to the writers as the program hands it on: opened
// as a document (which fills in the settings the import leaves out) and
// saved again.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "exchange/LatexEquations.h"
#include "model/CEqn.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/TestDocuments.h"

namespace {

// A reader that fails says why: "code message: detail".
using Reader = bool (*)(const std::string& text, std::string& kvf, int index, std::string& failure);
using Writer = bool (*)(const std::string& kvf, std::string& out);

// Targets of the import readers: the Mac program of version 9.77.
st_import_param ImportParams(int index) {
  st_import_param p{};
  p.nPlatform = 1;
  p.nVersion = 977;
  p.nMathIndex = static_cast<int16_t>(index);
  return p;
}

// LaTeX as the program reads it, by the one reading of Paste, Open and
// Import (LatexEquations.h).
bool FromLatex(const std::string& text, std::string& kvf, int index, std::string& failure) {
  LatexEquation equation = ReadLatexEquation(text, index);
  for (const std::string& warning : equation.warnings) std::cerr << "warning: " << warning << "\n";
  kvf = std::move(equation.kvf);
  if (!equation) failure = std::to_string(equation.code) + " " + equation.message + ": " + equation.detail;
  return bool(equation);
}

void PrintEngineWarnings() {
  for (const CMlWarning::Entry& w : MlLastReport().warnings.Entries())
    std::cerr << "warning: " << w.message << " : " << w.detail << "\n";
}

// The engine's reason for its last failure.
std::string EngineFailure() {
  const CMlError& e = MlLastReport().error;
  return std::to_string(e.m_iCode) + " " + e.GetErrorMessage() + ": " + e.m_strDetail;
}

// An engine reader's outcome: what it left out, or why it failed.
bool EngineRead(bool read, std::string& failure) {
  if (read)
    PrintEngineWarnings();
  else
    failure = EngineFailure();
  return read;
}

bool FromMathML(const std::string& text, std::string& kvf, int index, std::string& failure) {
  return EngineRead(ImportFromMathML(text, kvf, ImportParams(index)), failure);
}

bool FromAsciiMath(const std::string& text, std::string& kvf, int index, std::string& failure) {
  return EngineRead(ImportFromAsciiMath(text, kvf, ImportParams(index)), failure);
}

// Spoken text as a pasted text is read: letters, digits and a few marks.
bool FromSpeech(const std::string& text, std::string& kvf, int index, std::string& failure) {
  return EngineRead(ImportFromMathSpeech(text, kvf, ImportParams(index)), failure);
}

// The text as the model saves it after opening it; false when the model
// finds no equation in it.
bool AsDocument(const std::string& kvf, std::string& saved) {
  CEqn doc;
  if (!eqtest::LoadEquation(doc, kvf)) return false;
  saved = eqtest::SaveEquation(doc);
  return true;
}

bool FromKvf(const std::string& text, std::string& kvf, int, std::string&) {
  kvf = text;
  return true;
}

// The KVF text as read: an import's output, or the given text.
bool ToKvf(const std::string& kvf, std::string& out) {
  out = kvf;
  return true;
}

bool ToMathML(const std::string& kvf, std::string& out) {
  st_export_param p{};
  p.nNamespace = 2;
  p.nReserved = 1;
  return ExportToMathML(kvf, out, p, "", "", "");
}

bool ToLatex(const std::string& kvf, std::string& out) {
  st_export_param_ltx p{};
  p.nMode = 4;
  p.ulPackages = 0xFFFFFFFF;
  std::strncpy(p.szLineEnd, "\n", sizeof p.szLineEnd - 1);
  return ExportToLatex(kvf, out, p, "", "", "");
}

bool ToAsciiMath(const std::string& kvf, std::string& out) { return ExportToAsciiMath(kvf, out, {0, 1}); }

bool ToSpeech(const std::string& kvf, std::string& out) {
  return ExportToMathSpeech(kvf, out, st_export_param_mathspeech{});
}

struct ReaderName {
  std::string_view name;
  Reader read;
};
constexpr ReaderName kReaders[] = {
    {"latex", FromLatex}, {"mathml", FromMathML}, {"asciimath", FromAsciiMath}, {"speech", FromSpeech}, {"kvf", FromKvf},
};

struct WriterName {
  std::string_view name;
  Writer write;
};
constexpr WriterName kWriters[] = {
    {"kvf", ToKvf}, {"mathml", ToMathML}, {"latex", ToLatex}, {"asciimath", ToAsciiMath}, {"speech", ToSpeech},
};

int Usage() {
  std::cerr << "usage: dz_convert FROM TO [--lines] [--index N] [FILE]\n"
               "  FROM: latex, mathml, asciimath, speech, kvf\n"
               "  TO: kvf, mathml, latex, asciimath, speech\n";
  return 2;
}

// One text converted: its result, or the error line; false on failure.
bool ConvertOne(const std::string& text, Reader read, Writer write, int index, std::ostream& out) {
  std::string kvf, document, result, failure;
  if (!read(text, kvf, index, failure)) {
    out << "ERROR " << failure << "\n";
    return false;
  }
  if (read != FromKvf && write != ToKvf) {
    if (!AsDocument(kvf, document)) {
      out << "ERROR the model opens no equation in the imported text\n";
      return false;
    }
    kvf = document;
  }
  const bool written = write(kvf, result);
  if (written && write != ToKvf) PrintEngineWarnings();
  if (!written) {
    out << "ERROR " << EngineFailure() << "\n";
    return false;
  }
  out << result;
  if (result.empty() || result.back() != '\n') out << "\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  eqtest::UseFactoryDocumentState();
  kvf_set_environment(&eqtest::FixtureKvfEnvironment());
  Reader read = nullptr;
  Writer write = nullptr;
  for (const ReaderName& r : kReaders)
    if (r.name == argv[1]) read = r.read;
  for (const WriterName& w : kWriters)
    if (w.name == argv[2]) write = w.write;
  if (!read || !write) return Usage();

  bool lines = false;
  int index = 1;
  const char* file = nullptr;
  for (int i = 3; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--lines") {
      lines = true;
    } else if (arg == "--index" && i + 1 < argc) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || n < 1 || n > 32767) return Usage();
      index = static_cast<int>(n);
    } else if (!file && !arg.empty() && arg[0] != '-') {
      file = argv[i];
    } else {
      return Usage();
    }
  }

  std::ifstream input;
  if (file) {
    std::error_code error;
    if (std::filesystem::exists(file, error) && !std::filesystem::is_regular_file(file, error)) {
      std::cerr << "dz_convert: " << file << ": not a file\n";
      return 1;
    }
    input.open(file, std::ios::binary);
    if (!input) {
      std::cerr << "dz_convert: " << file << ": " << std::strerror(errno) << "\n";
      return 1;
    }
  }
  std::istream& in = file ? input : std::cin;
  bool allConverted = true;
  if (lines) {
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      allConverted = ConvertOne(line, read, write, index, std::cout) && allConverted;
    }
  } else {
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    allConverted = ConvertOne(text, read, write, index, std::cout);
  }
  return allConverted ? 0 : 1;
}
