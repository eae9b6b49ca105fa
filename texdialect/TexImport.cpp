#include "texdialect/TexImport.h"

#include <algorithm>
#include <vector>

#include "MathMLConvert/core/MlImportReader.h"
#include "model/CEqn.h"
#include "platform/base/LException.h"
#include "texdialect/TexBuilders.h"

namespace {

struct RootWord {
  std::string_view written, read;
};
// The same length each way: an index found open at the end of its formula
// goes back to its written word in place.
constexpr RootWord kRootWords[] = {{"\\sqrt[", "\\root{"}, {"\\csqrt[", "\\croot{"}};
static_assert(kRootWords[0].written.size() == kRootWords[0].read.size());
static_assert(kRootWords[1].written.size() == kRootWords[1].read.size());

struct OpenIndex {
  size_t at;  // where the read word stands in the output
  const RootWord* word;
  long depth;  // the brace depth the index opened at
};

// Each "]" became the five bytes "}\of ": an offset in the rewritten text
// back in the caller's.
size_t offset_in_given_text(size_t offset, const std::vector<size_t>& inserted) {
  size_t shift = 0;
  for (const size_t at : inserted) {
    if (at >= offset) break;
    shift += std::min<size_t>(4, offset - at);
  }
  return offset - shift;
}

// A LaTeX command with its argument's opening brace, the dialect's words
// of the same length, and what closes the argument.
struct ArgumentWord {
  std::string_view written, read;
  char close;
};
constexpr ArgumentWord kArgumentWords[] = {
    {"\\mathbf{", "{\\bf    ", '}'},     {"\\mathrm{", "{\\rm    ", '}'},
    {"\\mathit{", "{\\it    ", '}'},     {"\\textbf{", "{\\bf    ", '}'},
    {"\\textrm{", "{\\rm    ", '}'},     {"\\textit{", "{\\it    ", '}'},
    {"\\boldsymbol{", "{\\bf        ", '}'}, {"\\pmod{", "(\\mod ", ')'},
};
// LaTeX's words the dialect has under another name, of the same length.
struct Synonym {
  std::string_view written, read;
};
constexpr Synonym kSynonymWords[] = {{"\\bmod", "\\mod "}};

constexpr bool SameLengths() {
  for (const ArgumentWord& w : kArgumentWords)
    if (w.written.size() != w.read.size()) return false;
  for (const Synonym& w : kSynonymWords)
    if (w.written.size() != w.read.size()) return false;
  return true;
}
static_assert(SameLengths());

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string tex_rewrite_latex_arguments(std::string_view text) {
  std::string out(text);
  struct Open {
    long depth;  // inside the argument
    char close;
  };
  std::vector<Open> open;
  long depth = 0;
  for (size_t i = 0; i < out.size();) {
    const char c = out[i];
    if (c == '\\') {
      const auto word = std::find_if(std::begin(kArgumentWords), std::end(kArgumentWords), [&](const ArgumentWord& w) {
        return std::string_view(out).substr(i, w.written.size()) == w.written;
      });
      const auto synonym = std::find_if(std::begin(kSynonymWords), std::end(kSynonymWords), [&](const Synonym& w) {
        const std::string_view at = std::string_view(out).substr(i);
        return at.starts_with(w.written) && (at.size() == w.written.size() || !IsLetter(at[w.written.size()]));
      });
      if (word != std::end(kArgumentWords)) {
        out.replace(i, word->read.size(), word->read);
        open.push_back({++depth, word->close});
        i += word->read.size();
      } else if (synonym != std::end(kSynonymWords)) {
        out.replace(i, synonym->read.size(), synonym->read);
        i += synonym->read.size();
      } else {
        i += 2;  // a command's first byte, or an escaped one, is no structure
      }
      continue;
    }
    if (UInt8(c) >= 0x80) {  // a two-byte character: its second byte is no structure
      i += 2;
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}' && depth > 0) {
      if (!open.empty() && open.back().depth == depth) {
        out[i] = open.back().close;
        open.pop_back();
      }
      --depth;
    }
    if (c == '$') {
      open.clear();
      depth = 0;
    }
    ++i;
  }
  return out;
}

std::string tex_rewrite_root_indices(std::string_view text, std::vector<size_t>* inserted) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::vector<OpenIndex> open;
  long depth = 0;
  auto reopen_all = [&] {
    for (const OpenIndex& o : open) out.replace(o.at, o.word->read.size(), o.word->written);
    open.clear();
  };
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\\') {
      const RootWord* word = nullptr;
      for (const RootWord& w : kRootWords)
        if (text.substr(i, w.written.size()) == w.written) word = &w;
      if (word != nullptr) {
        open.push_back({out.size(), word, depth});
        out += word->read;
        i += word->written.size();
        continue;
      }
      // A command's first byte after the backslash is never a brace,
      // bracket or dollar of the text's structure.
      out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    if (UInt8(c) >= 0x80) {  // a two-byte character: its second byte is no structure
      out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}' && depth > 0) --depth;
    if (c == '$') {
      reopen_all();
      depth = 0;
    }
    if (c == ']' && !open.empty() && open.back().depth == depth) {
      open.pop_back();
      if (inserted != nullptr) inserted->push_back(out.size());
      out += "}\\of ";
      ++i;
      continue;
    }
    out += c;
    ++i;
  }
  reopen_all();
  return out;
}

TexReadResult tex_to_eq(std::string_view text, TexSymbolNames names) {
  TexReadResult result;
  try {
    CEqn document;
    std::vector<size_t> inserted;
    TexParser parser(document, tex_rewrite_root_indices(text, &inserted), names);
    const int outcome = parser.parse();
    result.errors = parser.errors();
    result.errors.first_offset = offset_in_given_text(result.errors.first_offset, inserted);
    if (outcome == 0 && result.errors.syntax_errors == 0) result.tree = parser.take_result();
    if (result.tree != nullptr) {
      yy_split_style_words(result.tree);
      document.eq_reset_all_array(result.tree);
      // Worded as the LaTeX reader words a command it keeps as text.
      for (const std::string& name : parser.unknown_commands())
        result.warnings.push_back(std::string(kMlCommandIgnored) + " : " + name);
    }
  } catch (const MemoryFullError&) {
    TexParser::dispose_tree(result.tree);
    result.tree = nullptr;
    result.errors.first = "Not enough memory to read the TeX text.";
    ++result.errors.count;
  }
  // A text without a formula ends the input at once: no tree, and the
  // caller still has something to say.
  if (result.tree == nullptr && result.errors.first.empty()) {
    result.errors.first = "The text holds no TeX formula.";
    result.errors.count = 1;
  }
  return result;
}

std::string tex_read_message(const TexReadErrors& errors) {
  std::string message = errors.first + " (at byte " + std::to_string(errors.first_offset) + ")";
  if (errors.count > 1) message += "; " + std::to_string(errors.count) + " messages in all";
  return message;
}
