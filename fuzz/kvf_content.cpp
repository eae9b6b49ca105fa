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
#include "platform/alerts/Alerts.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/FuzzOptions.h"

namespace {

// The text of a document holding root, as a save writes it, and its content
// alone.
std::string Saved(CEqn& doc, CEq* root, std::string& content) {
  CKvfWriter w(doc);
  HString body;
  w.eq_save_box(body, root);
  content = std::string(body.view());
  HString text;
  w.eq_save_information(text);
  w.eq_save_setting(text, EQCOLOR_SAVE_NONE);  // the font list of the content; the colours are the document's
  text.cat("\\CONTENT\r{\r");
  text.cat(body);
  text.cat("\r}\r");
  return std::string(text.view());
}

// What the text carries of a tree, one line per node. Styles and function
// indexes that no flag fixes are left out: the reader chooses them afresh
// for each run (an upper-half byte read from a one-byte run and the same byte
// read from a Unicode run get different styles), so they may change on the
// way through a text. So does a one-byte "=" or "+", which a one-byte run
// reads as its symbol, and a style given to a symbol.
void Describe(const CEq* first, int depth, std::string& out);

void DescribeNode(const CEq* n, int depth, std::string& out) {
  // A one-byte "=" or "+" is read back from a one-byte run as its symbol.
  SInt32 subtype = n->m_subtype, value = n->m_value;
  if (n->m_type == EQTYPE_CHAR && subtype == EQCHAR_ONEBYTE && (value == '=' || value == '+')) {
    subtype = EQCHAR_SYMBOL;
    value = value == '=' ? SInt32(kSymbolEqual) : SInt32(kSymbolPlus);
  }
  // A symbol's style is its own: symbol runs carry none.
  UInt32 flags = n->m_flags;
  if (n->m_type == EQTYPE_CHAR && subtype == EQCHAR_SYMBOL) flags &= ~UInt32(EQFLAG_STYLE);
  char line[160];
  std::snprintf(line, sizeof line, "%d.%d v%d z%d f%x n%d,%d c%u/%u", int(n->m_type), int(subtype), int(value),
                int(n->m_size), unsigned(flags), int(n->m_nudge.h), int(n->m_nudge.v),
                unsigned(n->m_color), unsigned(n->m_back_color));
  out.append(size_t(depth), ' ');
  out += line;
  if (flags & EQFLAG_STYLE) out += " s" + std::to_string(n->m_style);
  if (n->m_type == EQTYPE_TEMPLATE)
    out += " t" + std::to_string(n->GetTemplateAlign()) + "," + std::to_string(n->GetTemplateOption());
  if (n->m_type == EQTYPE_VARIABLE || n->m_type == EQTYPE_INTEGRAL || n->m_type == EQTYPE_LARGEOP)
    out += " p" + std::to_string(n->GetParamLong(0)) + "," + std::to_string(n->GetParamLong(1));
  for (SInt32 which = 1; n->m_type == EQTYPE_BOX && which <= 2; ++which) {
    // Line spacings travel with six significant digits, and only a spacing
    // that is there has a unit.
    const HUnit spacing = n->GetLineSpacing(which);
    std::snprintf(line, sizeof line, " ls%d,%g", spacing.value() != 0 ? int(spacing.unit()) : 0,
                  double(spacing.value()));
    out += line;
  }
  if (n->m_flags & EQFLAG_FONT) out += " font " + std::string(n->m_char_info.m_name.view());
  out += '\n';
  if (n->m_type == EQTYPE_CHAR)
    for (const CEq* a = n->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) DescribeNode(a, depth + 1, out);
  Describe(n->m_child, depth + 1, out);
}

void Describe(const CEq* first, int depth, std::string& out) {
  for (const CEq* n = first; n != nullptr; n = n->m_next) DescribeNode(n, depth, out);
}

// What a tree read from text carries, the content it writes and the text of
// a document holding it, with the tree freed; false when nothing was read.
bool Rewrite(CEqn& doc, const std::string& text, std::string& carried, std::string& content, std::string& saved) {
  CEq* root = eq_load(doc, text.c_str(), EQSIZE_FULL);
  if (root == nullptr) return false;
  carried.clear();
  Describe(root, 0, carried);
  saved = Saved(doc, root, content);
  eq_dispose_all(root);
  return true;
}

// A tree written and read back carries what it carried before.
void LoadAndWrite(CEqn& doc, const std::string& text) {
  std::string carried, written, saved, carried_again, rewritten, saved_again;
  if (!Rewrite(doc, text, carried, written, saved)) return;
  if (!Rewrite(doc, saved, carried_again, rewritten, saved_again)) std::abort();
  if (carried_again != carried) {
    std::fprintf(stderr, "read:\n%s\nwritten: %s\nread back:\n%s\n", carried.c_str(), written.c_str(),
                 carried_again.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=1048576", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (eqtest::UseFactoryDocumentState(), true);
  (void)installed;
  // A document of its own: the colours a text merges stay in its table.
  CEqn doc;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // The text holds no NUL; the reader sees up to the first one.
  bytes = bytes.substr(0, bytes.find('\0'));
  LoadAndWrite(doc, bytes);
  LoadAndWrite(doc, "\\CONTENT\r{\r" + bytes + "\r}\r");
  ResetAlerts();  // the headless alert service keeps every alert shown
  return 0;
}
