// The AsciiMath and WolframAlpha writers: the tree's text, in the
// delimiters of the options (AsciiMath) or bare (WolframAlpha).
#include "MathMLConvert/kvf/KvfExport.h"

namespace {

struct Delimiters {
  const char* open;
  const char* close;
};

// By delimiter type; any other type has none.
constexpr Delimiters kDelimiters[] = {{"", ""}, {"`", "`"}, {"amath ", " endamath"}, {"amath ", ""}};

const Delimiters& DelimitersOf(int16_t type) {
  return type >= 0 && type < int16_t(std::size(kDelimiters)) ? kDelimiters[type] : kDelimiters[0];
}

}  // namespace

CMlKvfAsciiMath::CMlKvfAsciiMath(const st_export_param_asciimath& params)
    : CMlKvfExport(kKvfAsciiMathPolicy, false), m_Params(params) {}

bool CMlKvfAsciiMath::OutputAsciiMath(std::string& out) {
  if (!Root()) return false;
  const Delimiters& d = DelimitersOf(m_Params.nDelimiter);
  out = d.open + Root()->GenerateAsciiMath(m_Context, m_Params) + d.close;
  return true;
}

bool CMlKvfAsciiMath::OutputWolframAlpha(std::string& out) {
  if (!Root()) return false;
  out = Root()->GenerateWolframAlpha(m_Context, m_Params);
  return true;
}
