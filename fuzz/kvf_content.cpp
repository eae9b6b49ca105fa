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
  if (n->m_type == EQTYPE_BOX)
    for (SInt32 which = 1; which <= 2; ++which) out += " ls" + std::to_string(n->GetLineSpacing(which).value());
  if (n->m_flags & EQFLAG_FONT) out += " font " + std::string(n->m_char_info.m_name.view());
  out += '\n';
  if (n->m_type == EQTYPE_CHAR)
    for (const CEq* a = n->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) DescribeNode(a, depth + 1, out);
  Describe(n->m_child, depth + 1, out);
}

void Describe(const CEq* first, int depth, std::string& out) {
  for (const CEq* n = first; n != nullptr; n = n->m_next) DescribeNode(n, depth, out);
}

// The content a tree read from text writes and what the tree carries, with
// the tree freed; false when nothing was read.
bool Rewrite(CEqn& doc, const std::string& text, std::string& written, std::string& carried) {
  CEq* root = eq_load(doc, text.c_str(), EQSIZE_FULL);
  if (root == nullptr) return false;
  written = Content(doc, root);
  carried.clear();
  Describe(root, 0, carried);
  eq_dispose_all(root);
  return true;
}

std::string Wrapped(const std::string& content) { return "\\CONTENT\r{\r" + content + "\r}\r"; }

// A tree written and read back carries what it carried before.
void LoadAndWrite(CEqn& doc, const std::string& text) {
  std::string written, carried, rewritten, carried_again;
  if (!Rewrite(doc, text, written, carried)) return;
  if (!Rewrite(doc, Wrapped(written), rewritten, carried_again)) std::abort();
  if (carried_again != carried) {
    std::fprintf(stderr, "read:\n%s\nwritten: %s\nread back:\n%s\n", carried.c_str(), written.c_str(),
                 carried_again.c_str());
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
