// END-TO-END: every equation fixture written as MathML (bare; prefixed with
// entity names; an XHTML page with entity names; content markup), read back,
// opened and saved as a document, and written again gives the same MathML
// after canonicalisation, and the presentation forms read back to the
// fixture's tree. The table lists what cannot come back, each with what is
// in the way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/MathMLConvert/MathMLImportSupport.h"
#include "tests/MathMLConvert/XmlCheck.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestTrees.h"

namespace {

namespace fs = std::filesystem;

struct Form {
  const char* name;
  st_export_param params;
  bool prefixed;
  bool presentation;  // the tree must come back too
};

st_export_param Params(int16_t ns, int16_t entities, int16_t page, int16_t content) {
  st_export_param p{};
  p.nNamespace = ns;
  p.nEntityMode = entities;
  p.nHTMLPage = page;
  p.nContentMarkup = content;
  return p;
}

const Form kForms[] = {
    {"bare", Params(0, 0, 0, 0), false, true},
    {"m: with entity names", Params(1, 2, 0, 0), true, true},
    {"XHTML page with entity names", Params(0, 2, 1, 0), false, true},
    {"content markup", Params(0, 0, 0, 1), false, false},
};

struct NotKept {
  const char* file;
  const char* form;  // a form's name
  const char* why;
};
#include "tests/MathMLConvert/MathMLRoundTripExceptions.inc"
#include "tests/MathMLConvert/MathMLRoundTripContentExceptions.inc"

// xmllint's canonical form of the text, its entities read from the bundled
// DTD (the page names its own, found through the system's catalogue).
std::string Canonical(const std::string& mathml, const Form& form) {
  const std::string text = form.params.nHTMLPage ? mathml : WithMathMLDoctype(mathml, form.prefixed);
  const fs::path in = fs::temp_directory_path() / ("dz_mml_rt_" + std::to_string(getpid()) + ".xml");
  const fs::path out = fs::temp_directory_path() / ("dz_mml_rt_" + std::to_string(getpid()) + ".c14n");
  std::ofstream(in, std::ios::binary) << text;
  const int status = dztest::RunWithFiles({"xmllint", "--nonet", "--loaddtd", "--noent", "--c14n", in.string()},
                                          "/dev/null", out.string());
  std::ifstream read(out, std::ios::binary);
  std::string canonical(std::istreambuf_iterator<char>(read), {});
  fs::remove(in);
  fs::remove(out);
  return status == 0 ? canonical : "(xmllint refused it)";
}

constexpr char kNotOpened[] = "the model opens nothing";

std::string TreeOf(const std::string& kvf) {
  CEqn doc;
  return eqtest::LoadEquation(doc, kvf) ? eqtest::Shape(doc.m_root) : kNotOpened;
}

// The import as the program keeps it: opened, then saved as a document.
std::string Saved(const std::string& kvf) {
  CEqn doc;
  return eqtest::LoadEquation(doc, kvf) ? eqtest::SaveEquation(doc) : std::string();
}

// What is in the way of one fixture in one form; empty when it comes back.
std::string WhatDiffers(const std::string& kvf, const Form& form) {
  std::string first, imported, second;
  if (!ExportToMathML(kvf, first, form.params, "", "", "")) return "not written";
  const mathmltest::Imported in = mathmltest::Import(first);
  if (!in.ok) return "not read: " + in.detail + "\n" + first;
  const std::string tree = TreeOf(in.kvf);
  if (tree == kNotOpened) return tree;
  if (form.presentation && tree != TreeOf(kvf)) return "another tree:\n" + TreeOf(kvf) + "\n" + tree;
  if (!ExportToMathML(Saved(in.kvf), second, form.params, "", "", "")) return "not written again";
  if (first != second && Canonical(first, form) != Canonical(second, form))
    return "other MathML:\n" + first + "\n" + second;
  return {};
}

class MathMLRoundTrip : public mathmltest::ImportTest {};

TEST_F(MathMLRoundTrip, FixturesComeBackInEveryForm) {
  std::set<std::pair<std::string, std::string>> listed;
  for (const NotKept& row : kNotKept) listed.insert({row.file, row.form});
  for (const NotKept& row : kContentNotKept) listed.insert({row.file, row.form});
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    const std::string kvf = eqtest::ReadEquationFixture(fixture);
    for (const Form& form : kForms) {
      SCOPED_TRACE(fixture.file + ", " + form.name);
      const std::string differs = WhatDiffers(kvf, form);
      if (listed.count({fixture.file, form.name}))
        EXPECT_NE(differs, "") << "comes back now: take it off the table";
      else
        EXPECT_EQ(differs, "");
    }
  }
}

}  // namespace
