// Reading the TeX dialect into a new tree: the entry that paste, opening a
// TeX file and File > Import TeX share. The text is only read (it comes back
// to the caller as it was); the outcome is one value, a tree or the
// reader's messages, which the caller shows once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "texdialect/TexReader.h"

class CEq;

struct TexReadResult {
  CEq* tree = nullptr;   // the root box; the caller owns it (TexParser::dispose_tree)
  TexReadErrors errors;  // when there is no tree: at least one message
  // With a tree: what the caller shows beside it ("message : detail"), one
  // a command of LaTeX handed over that the dialect does not know.
  std::vector<std::string> warnings;
  explicit operator bool() const { return tree != nullptr; }
};

// Reads text (in a document of the default tables, made for the read);
// names says how a command finds a symbol.
TexReadResult tex_to_eq(std::string_view text, TexSymbolNames names = TexSymbolNames::kAbbreviated);

// The text with each optional root index written the way the grammar reads
// it: "\sqrt[n]" becomes "\root{n}\of " and "\csqrt[n]" "\croot{n}\of ",
// where the "]" is the first at the index's own brace depth in the same
// formula; an index that does not close is left as it stands. One pass.
// inserted, when asked, gets the output offset of each "}\of " written.
std::string tex_rewrite_root_indices(std::string_view text, std::vector<size_t>* inserted = nullptr);

// LaTeX's commands that the dialect writes otherwise, put in its words:
// "\mathbf{x}" becomes "{\bf x}" (also "\mathrm", "\mathit", "\textbf",
// "\textrm", "\textit", "\boldsymbol"), "\pmod{n}" becomes "(\mod n)" and
// "\bmod" "\mod". Each word keeps its length, blanks filling, so offsets in
// the result are offsets in the text. An argument that does not close keeps
// its brace. One pass.
std::string tex_rewrite_latex_arguments(std::string_view text);

// The one line a caller shows for a failed read: the first message, where
// it stood and how many there were.
std::string tex_read_message(const TexReadErrors& errors);
