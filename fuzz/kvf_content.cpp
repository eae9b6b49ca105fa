// The KVF reader's content objects over arbitrary bytes: the bytes as a whole
// text and as the body of a content section; what the writer makes of each
// tree read must read back and write again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/CEqn.h"
#include "model/EqServices.h"
#include "model/EqTree.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfWriter.h"

namespace {

CEqn& Document() {
  static CEqn* doc = [] {
    static EqModelSettings settings;
    settings.checkMissingFonts = 0;
    eq_set_settings_reader([](EqModelSettings& s) { s = settings; });
    return new CEqn;
  }();
  return *doc;
}

std::string Content(CEqn& doc, CEq* root) {
  CKvfWriter::reset_font_index();
  CKvfWriter w(doc);
  HString out;
  w.eq_save_box(out, root);
  return std::string(out.view());
}

// Text with its control and upper-half bytes as <XX>, for the report of a
// text that does not read back to itself.
std::string Printable(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "<%02X>", c);
    out += c >= 32 && c < 127 ? std::string(1, char(c)) : std::string(hex);
  }
  return out;
}

// The content a tree read from text writes, with the tree freed; null when
// nothing was read.
bool Rewrite(CEqn& doc, const std::string& text, std::string& written) {
  CEq* root = eq_load(doc, text.c_str(), EQSIZE_FULL);
  if (root == nullptr) return false;
  written = Content(doc, root);
  eq_dispose_all(root);
  return true;
}

std::string Wrapped(const std::string& content) { return "\\CONTENT\r{\r" + content + "\r}\r"; }

// Arbitrary bytes may give nodes attributes the text cannot carry (a style
// the reader would not give that character again), so the first text written
// may differ from the next; from then on, what the writer wrote must read
// back to a tree that writes the same text.
void LoadAndWrite(CEqn& doc, const std::string& text) {
  std::string first, second, third;
  if (!Rewrite(doc, text, first)) return;
  if (!Rewrite(doc, Wrapped(first), second) || !Rewrite(doc, Wrapped(second), third)) std::abort();
  if (third != second) {
    std::fprintf(stderr, "written:   %s\nrewritten: %s\n", Printable(second).c_str(), Printable(third).c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  CEqn& doc = Document();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // The text holds no NUL; the reader sees up to the first one.
  bytes = bytes.substr(0, bytes.find('\0'));
  LoadAndWrite(doc, bytes);
  LoadAndWrite(doc, "\\CONTENT\r{\r" + bytes + "\r}\r");
  return 0;
}
