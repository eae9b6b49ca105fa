/*
 * Index text is split into entries whose names are checked before they become paths, and a
 * fixture's text then goes through LoadEquation into a document and through SaveEquation back to
 * text. Failed reads throw, while a malformed index text or a text without an equation gives
 * false. FirstDifference reports where two such texts part, and FixtureKvfEnvironment supplies the
 * fixed surroundings that make saved bytes comparable. The environment must be installed by the
 * caller; saving here doesn't do it.
 */
#include "tests/support/EquationFixtures.h"

#include <algorithm>
#include <stdexcept>

#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfWriter.h"
#include "platform/folders/Folders.h"
#include "tests/support/TestTrees.h"

namespace eqtest {

namespace {

// Far above the largest fixture; a bigger file is not one of ours.
constexpr size_t kMaxIndexBytes = 1 << 20;
constexpr size_t kMaxFixtureBytes = 16 << 20;

constexpr std::string_view kFixtureSuffix = ".kvf";

// A name that stays in its folder: no separator, no control character, no
// leading dot (which also rules out "." and "..").
bool IsPlainFixtureName(std::string_view name) {
  // Refusing a bare ".kvf" or anything shorter also keeps front() off an empty name and the
  // subtraction below from wrapping.
  if (name.size() <= kFixtureSuffix.size() || name.front() == '.') return false;
  if (name.substr(name.size() - kFixtureSuffix.size()) != kFixtureSuffix) return false;
  // Where char is signed, bytes from 0x80 up are negative; without the cast they would count as
  // control characters.
  for (const char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

std::string ReadFile(const std::filesystem::path& path, size_t max_size) {
  std::string bytes;
  const OSErr err = ReadWholeFile(path, max_size, &bytes);
  if (err != noErr) throw std::runtime_error("cannot read " + path.string() + " (error " + std::to_string(err) + ")");
  return bytes;
}

}  // namespace

std::filesystem::path EquationFixtureFolder() { return DZ_EQUATION_FIXTURES_DIR; }
// Needs the folder path without a trailing slash: parent_path() of "a/equations/" is
// "a/equations", not "a".
std::filesystem::path DrawingFixtureFolder() { return EquationFixtureFolder().parent_path() / "drawings"; }

bool ParseEquationIndex(std::string_view text, std::vector<EquationFixture>& out, std::string& error) {
  out.clear();
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a newline gives npos, and npos + 1 wraps to 0: nothing would be removed
    // and the loop would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    const size_t tab = line.find('\t');
    const std::string_view name = line.substr(0, tab);
    // For "a.kvf\troots" the tab is at 5, the name is "a.kvf" and the rest is the description,
    // which may hold further tabs.
    if (tab == std::string_view::npos || tab + 1 == line.size() || !IsPlainFixtureName(name)) {
      error = "bad index line: " + std::string(line);
      out.clear();
      return false;
    }
    out.push_back({std::string(name), std::string(line.substr(tab + 1))});
  }
  return true;
}

std::vector<EquationFixture> ReadEquationIndex(const std::filesystem::path& folder) {
  std::vector<EquationFixture> entries;
  std::string error;
  if (!ParseEquationIndex(ReadFile(folder / "INDEX", kMaxIndexBytes), entries, error))
    throw std::runtime_error((folder / "INDEX").string() + ": " + error);
  return entries;
}

std::string ReadEquationFixture(const EquationFixture& fixture, const std::filesystem::path& folder) {
  // Entries can also be built by hand, so the name is checked again here.
  if (!IsPlainFixtureName(fixture.file)) throw std::runtime_error("not a fixture name: " + fixture.file);
  return ReadFile(folder / fixture.file, kMaxFixtureBytes);
}

EquationFixture LargestEquationFixture(const std::filesystem::path& folder) {
  EquationFixture largest;
  uintmax_t most = 0;
  for (const EquationFixture& fixture : ReadEquationIndex(folder)) {
    const uintmax_t size = std::filesystem::file_size(folder / fixture.file);
    // On a tie the earlier entry stays. An empty index, or one of empty files, gives an entry with
    // no name, which ReadEquationFixture refuses.
    if (size > most) {
      most = size;
      largest = fixture;
    }
  }
  return largest;
}

bool LoadEquation(CEqn& doc, const std::string& text, bool layout) {
  CKvfReader reader(doc);
  CEq* root = reader.eq_load(text.c_str(), EQSIZE_FULL);
  if (root == nullptr) return false;
  // The tables go in before the content, so that a layout asked of SetContent finds the text's own
  // settings.
  eq_load_style_copy(doc, reader.tables());
  doc.SetContent(root, layout ? 1 : 0, CEqn::ChildArrays::kListed, reader.nudges());
  return true;
}

std::string SaveEquation(CEqn& doc) {
  HString text;
  eq_save_all(doc, text);
  return Str(text);
}

std::string FirstDifference(std::string_view expected, std::string_view actual) {
  if (expected == actual) return {};
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  // Up to 20 bytes of shared text lead in: a difference at 50 is shown from 30, one at 7 from 0.
  const size_t from = at > 20 ? at - 20 : 0;
  const auto excerpt = [from](std::string_view text) {
    std::string out = "\"";
    for (const char c : text.substr(std::min(from, text.size()), 80))
      out += c == '\r' ? std::string("\\r") : std::string(1, c);
    return out + "\"";
  };
  return "first difference at byte " + std::to_string(at) + "; from byte " + std::to_string(from) + " expected " +
         excerpt(expected) + ", got " + excerpt(actual);
}

void FixtureLocalTime(std::tm& now) {
  now = std::tm{};
  // tm_year counts from 1900 and tm_mon from 0, so 2 is March.
  now.tm_year = 2026 - 1900;
  now.tm_mon = 2;
  now.tm_mday = 9;
  now.tm_hour = 8;
  now.tm_min = 5;
  now.tm_sec = 7;
}

const KvfEnvironment& FixtureKvfEnvironment() {
  // Built on the first call and kept until the program ends, so its address can be handed to
  // kvf_set_environment.
  static const KvfEnvironment environment = [] {
    KvfEnvironment env;
    env.read_settings = [](KvfSettings& settings) { settings = KvfSettings(); };
    env.document_window = [](const CEqn&, Str255 title, Rect& bounds) {
      SetPascal(title, "Equation");
      bounds = {60, 80, 460, 720};
      return true;
    };
    env.style_set_name = [](Str255 name) { name[0] = 0; };
    env.local_time = FixtureLocalTime;
    return env;
  }();
  return environment;
}

}  // namespace eqtest
