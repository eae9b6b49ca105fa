// Names that LaTeX's kernel and amsmath define as exact synonyms of other
// names ("\le" is "\leq"). A reader whose tables hold one name of a pair
// reads the other as that one; the LaTeX reader and the TeX dialect reader
// (on LaTeX handed over to it) share the list.
#pragma once

#include <string_view>
#include <utility>

inline constexpr std::pair<std::string_view, std::string_view> kLatexSynonyms[] = {
    {"\\le", "\\leq"},         {"\\ge", "\\geq"},        {"\\ne", "\\neq"},
    {"\\to", "\\rightarrow"},  {"\\gets", "\\leftarrow"}, {"\\lvert", "\\vert"},
    {"\\rvert", "\\vert"},     {"\\lVert", "\\Vert"},     {"\\rVert", "\\Vert"},     {"\\|", "\\Vert"},
    {"\\dots", "\\ldots"},     {"\\dotsc", "\\ldots"},    {"\\dotsb", "\\cdots"},
    {"\\iff", "\\Longleftrightarrow"}, {"\\land", "\\wedge"}, {"\\lor", "\\vee"},
    {"\\lnot", "\\neg"},      {"\\intop", "\\int"},  {"\\ointop", "\\oint"},
};

// The first synonym of name for which found(synonym) gives a value that is
// not negative; -1 when none does. Each pair is tried both ways.
template <typename Find>
int FindLatexSynonym(std::string_view name, Find found) {
  for (const auto& [one, other] : kLatexSynonyms) {
    const std::string_view same = name == one ? other : name == other ? one : std::string_view();
    if (same.empty()) continue;
    if (const int row = found(same); row >= 0) return row;
  }
  return -1;
}
