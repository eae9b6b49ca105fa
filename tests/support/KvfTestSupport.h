// A document fixture for KVF text: the environment of the writer and reader
// (settings, document windows, style-set name, clock) is the test's own, and
// the fixture keeps what its last load found.
#pragma once

#include <string>

#include "model/kvf/KvfReader.h"
#include "model/EqTree.h"
#include "model/kvf/KvfWriter.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"

namespace kvftest {

struct Environment {
  KvfSettings settings;
  bool has_window = false;
  const CEqn* window_doc = nullptr;  // the document the window shows; null: any
  std::string title;
  Rect bounds = {0, 0, 0, 0};
  std::string style_set;
  std::tm now{};
  int forgot_newer = 0;
  int forgot_older = 0;
};

inline Environment& Env() {
  static Environment env;
  return env;
}

inline const KvfEnvironment& TestEnvironment() {
  static const KvfEnvironment env{[](KvfSettings& s) { s = Env().settings; },
                                  [](bool newer) { ++(newer ? Env().forgot_newer : Env().forgot_older); },
                                  [](const CEqn& doc, Str255 title, Rect& bounds) {
                                    if (!Env().has_window) return false;
                                    if (Env().window_doc != nullptr && Env().window_doc != &doc) return false;
                                    eqtest::SetPascal(title, Env().title.c_str());
                                    bounds = Env().bounds;
                                    return true;
                                  },
                                  [](Str255 name) { eqtest::SetPascal(name, Env().style_set.c_str()); },
                                  [](std::tm& now) { now = Env().now; }};
  return env;
}

class KvfTest : public eqtest::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    Env() = Environment();
    eqtest::FixtureLocalTime(Env().now);
    kvf_set_environment(&TestEnvironment());
  }
  void TearDown() override {
    kvf_set_environment(nullptr);
    DocumentTest::TearDown();
  }

  // Loads text into doc and keeps what the load found; the tree (null while
  // no content object can be read) is freed.
  void Load(CEqn& doc, const std::string& text) { eq_dispose_all(LoadTree(doc, text)); }
  // The same, the tree the caller's.
  CEq* LoadTree(CEqn& doc, const std::string& text, const KvfBudget& budget = KvfBudget()) {
    CKvfReader reader(doc, budget);
    CEq* root = reader.eq_load(text.c_str(), EQSIZE_FULL);
    Keep(reader);
    return root;
  }
  bool LoadHeader(CEqn& doc, const std::string& text) {
    CKvfReader reader(doc);
    const bool read = reader.eq_load_header_only(text.c_str());
    Keep(reader);
    return read;
  }
  // What the last load found.
  const KvfLoadTables& Tables() const { return m_tables; }
  SInt32 Version() const { return m_tables.version(); }
  std::string MissingFonts() const { return std::string(m_missing_fonts.view()); }
  static std::string Settings(const std::string& lines) { return "\\SETTING\r{\r" + lines + "}\r\r"; }
  static std::string Info(const std::string& version) {
    return "\\INFORMATION\r{\r\\CREATOR(test)\r\\VERSION(" + version + ")\r}\r\r";
  }
  static size_t AlertCount(SInt16 id) {
    size_t n = 0;
    for (const ShownAlert& a : AlertsShown()) n += a.alertID == id;
    return n;
  }

 private:
  void Keep(const CKvfReader& reader) {
    m_tables = reader.tables();
    m_missing_fonts = reader.missing_fonts();
  }
  KvfLoadTables m_tables{};
  HString m_missing_fonts;
};

}  // namespace kvftest
