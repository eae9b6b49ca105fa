// The lexer of the TeX dialect: cuts the working text into the grammar's
// tokens, one per call. What a byte means depends on the last token (scripts,
// delimiters after \left, one-character arguments, spaces after big
// operators) and on whether the lexer is inside a formula. It also reads
// \def, \gdef and \font and expands macros into the text in front of it.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "MathMLConvert/core/LatexSynonyms.h"
#include "model/CEqn.h"
#include "model/EqPlugIn.h"
#include "texdialect/TexCommandTable.h"
#include "texdialect/TexReader.h"

namespace {

// ASCII classes on unsigned bytes, whatever the locale.
bool is_blank(UInt8 c) { return c <= 0x20; }
bool is_letter(UInt8 c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(UInt8 c) { return c >= '0' && c <= '9'; }
bool is_high(UInt8 c) { return c >= 0x80; }
bool is_line_end(UInt8 c) { return c == '\n' || c == '\r'; }

bool is_delimiter_command(int token) { return token >= 257 && token <= 262; }
bool in_delimiter_context(int token) {
  switch (token) {
    case 446: case 447: case 450: case 451: case 454: case 455: case 458: case 459: return true;
    default: return is_delimiter_command(token);
  }
}
bool after_group_open(int token) { return token == kTexMathOpen || token == kTexGroupOpen; }

// The symbol rows of the delimiter commands read outside a fence.
struct DelimiterSymbol {
  int token;
  SInt32 row;
};
constexpr DelimiterSymbol kDelimiterSymbols[] = {
    {418, 359}, {419, 550}, {420, 307}, {421, 522}, {422, 306}, {423, 521}, {425, 302}, {426, 519},
    {427, 698}, {428, 484}, {429, 338}, {430, 529}, {431, 308}, {432, 523}, {435, 357}, {436, 549},
};
constexpr SInt32 kSymbolRowVert = 698;

// The delimiters of plain TeX that the dialect reads by their stretchy kind
// after \left and \right.
struct PlainDelimiter {
  const char* name;
  SInt32 kind;
};
constexpr PlainDelimiter kPlainDelimiters[] = {
    {"/", EQVARIABLE_SLASH},                   {"\\backslash", EQVARIABLE_BACKSLASH},
    {"\\uparrow", EQVARIABLE_UPARROW},         {"\\downarrow", EQVARIABLE_DOWNARROW},
    {"\\updownarrow", EQVARIABLE_UPDOWNARROW},
};
SInt32 plain_delimiter_kind(std::string_view name) {
  for (const PlainDelimiter& d : kPlainDelimiters)
    if (name == d.name) return d.kind;
  return -1;
}
constexpr SInt32 kSymbolRowDoubleVert = 54;

// The byte after a backslash that makes a short space, and its token.
int short_space_token(UInt8 c) {
  switch (c) {
    case '!': return 397;
    case ',': return 391;
    case '0': return 389;
    case '1': return 390;
    case ';': return 393;
    case '>': return 392;
    default: return is_blank(c) ? 394 : 0;
  }
}

}  // namespace

bool yy_is_only_one_char_command(int token) {
  switch (token) {
    case 263: case 264: case 266: case 289: case 301: case 302: case 303: case 304:
    case 484: case 485: case 486: case 487:
      return true;
    default: return token >= 398 && token <= 417;
  }
}

bool yy_is_large_op(int token) { return (token >= 363 && token <= 386) || (token >= 488 && token <= 491); }

TexValue TexValue::Text(std::string_view text) {
  TexValue v;
  v.kind = Kind::Text;
  v.text = new char[text.size() + 1];
  std::memcpy(v.text, text.data(), text.size());
  v.text[text.size()] = '\0';
  return v;
}

// ---- Scanners over the working text ----

// Past blanks and comments (a % up to the line end, which is then a blank).
size_t TexParser::skip_control(size_t pos) const {
  while (pos < size()) {
    if (is_blank(at(pos))) {
      ++pos;
    } else if (at(pos) == '%') {
      while (pos < size() && !is_line_end(at(pos))) ++pos;
    } else {
      break;
    }
  }
  return pos;
}

// A backslash and the letters after it into out; its length, or -1 when pos
// holds no backslash or the letters run to the end of the text. A name
// longer than kTexMaxCommandBytes passes a bound.
long TexParser::get_command(size_t pos, std::string& out) {
  out.clear();
  if (pos >= size() || at(pos) != '\\') return -1;
  size_t end = pos + 1;
  while (end < size() && is_letter(at(end))) {
    if (end - pos >= kTexMaxCommandBytes) {
      limit("TeX command name limit", offset_of(pos));
      return -1;
    }
    ++end;
  }
  if (end >= size()) return -1;
  out.assign(m_text.begin() + long(pos), m_text.begin() + long(end));
  return long(end - pos);
}

// The writer's names with underscores ("\unsupported\_template"): each
// escaped underscore and the letters after it, taken as part of the
// command's name, which is read back as its text.
std::string TexParser::escaped_underscore_words() {
  std::string more;
  while (yy_pos + 2 < size() && at(yy_pos) == '\\' && at(yy_pos + 1) == '_' && is_letter(at(yy_pos + 2))) {
    size_t end = yy_pos + 2;
    while (end < size() && is_letter(at(end)) && more.size() + (end - yy_pos) < kTexMaxCommandBytes) ++end;
    more += '_';
    more.append(m_text.begin() + long(yy_pos + 2), m_text.begin() + long(end));
    yy_pos = end;
  }
  return more;
}

// The writer's form of a function name that is no command of its own, as
// TeX sets it: "{\rm rank}\nolimits" from pos, just past a "\mathop". The
// position after it with the name's letters in word; 0 when pos holds
// anything else.
size_t TexParser::operator_word_end(size_t pos, std::string& word) const {
  constexpr std::string_view kOpen = "{\\rm ", kClose = "}\\nolimits";
  const auto holds = [&](size_t from, std::string_view what) {
    if (from > size() || size() - from < what.size()) return false;
    for (size_t i = 0; i < what.size(); ++i)
      if (m_text[from + i] != what[i]) return false;
    return true;
  };
  if (!holds(pos, kOpen)) return 0;
  size_t end = pos + kOpen.size();
  while (end < size() && is_letter(at(end)) && end - pos - kOpen.size() < kTexMaxCommandBytes) ++end;
  const size_t letters = end - pos - kOpen.size();
  if (letters == 0 || !holds(end, kClose)) return 0;
  const size_t after = end + kClose.size();
  if (after < size() && is_letter(at(after))) return 0;
  word.assign(m_text.begin() + long(pos + kOpen.size()), m_text.begin() + long(end));
  return after;
}

// The bracketed body at pos (brackets excluded) into out; the bytes taken,
// brackets included; 0 when pos holds no open or close never comes. A
// backslash keeps the byte after it; braces nest whatever the brackets.
size_t TexParser::get_body(size_t pos, char open, char close, std::string& out, bool& tooLong) const {
  out.clear();
  tooLong = false;
  if (pos >= size() || m_text[pos] != open) return 0;
  long depth = 0;
  for (size_t i = pos + 1; i < size(); ++i) {
    const char c = m_text[i];
    if (c == close && depth == 0) return i - pos + 1;
    if (i - pos > kTexMaxMacroBytes) {
      tooLong = true;
      return 0;
    }
    if (c == '\\' && i + 1 < size()) {
      out += c;
      out += m_text[++i];
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}') --depth;
    out += c;
  }
  out.clear();
  return 0;
}

// A number at pos (sign, then digits and points, or a point and digits) and
// an optional unit after it; the unit is read past and not used. False when
// the text is no number a size can be (out of range included).
bool TexParser::get_number(size_t& pos, double& number) const {
  pos = skip_control(pos);
  bool negative = false;
  if (pos < size() && at(pos) == '+') {
    ++pos;
  } else if (pos < size() && at(pos) == '-') {
    negative = true;
    ++pos;
  }
  std::string digits;
  if (pos < size() && is_digit(at(pos))) {
    while (pos < size() && (is_digit(at(pos)) || at(pos) == '.')) digits += char(at(pos++));
  } else if (pos < size() && at(pos) == '.') {
    digits += char(at(pos++));
    while (pos < size() && is_digit(at(pos))) digits += char(at(pos++));
  }
  number = 0;
  if (!digits.empty()) {
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() && end == digits.data() && digits != ".") return false;
    if (ec == std::errc::result_out_of_range) return false;
  }
  if (negative) number = -number;
  // The unit: blanks, then pt, mm, in or q.
  size_t unit = pos;
  while (unit < size() && is_blank(at(unit))) ++unit;
  auto next_is = [&](const char* word) {
    for (size_t i = 0; word[i]; ++i)
      if (unit + i >= size() || m_text[unit + i] != word[i]) return false;
    return true;
  };
  if (next_is("pt") || next_is("mm") || next_is("in")) {
    pos = unit + 2;
  } else if (next_is("q")) {
    pos = unit + 1;
  } else {
    pos = unit;
  }
  return std::isfinite(number) && std::fabs(number) <= 32767.0;
}

void TexParser::drop_consumed() {
  m_text.erase(m_text.begin(), m_text.begin() + long(yy_pos));
  m_consumed += yy_pos > m_expansion_ahead ? yy_pos - m_expansion_ahead : 0;
  m_expansion_ahead = yy_pos > m_expansion_ahead ? 0 : m_expansion_ahead - yy_pos;
  yy_pos = 0;
}

void TexParser::limit(const char* message, size_t offset) {
  if (m_limit_passed) return;
  m_limit_passed = true;
  ++m_errors.count;
  if (m_errors.first.empty()) {
    m_errors.first = message;
    m_errors.first_offset = offset;
  }
}

// ---- Macros and font definitions ----

const YYDEF* TexParser::yy_is_all_def(const std::string& name) const {
  for (auto env = yy_stack_env.rbegin(); env != yy_stack_env.rend(); ++env)
    for (auto def = (*env)->defs.rbegin(); def != (*env)->defs.rend(); ++def)
      if (def->name == name) return &*def;
  for (auto def = yy_gdef.rbegin(); def != yy_gdef.rend(); ++def)
    if (def->name == name) return &*def;
  return nullptr;
}

SInt16 compare_font_def(const void* key, const void* data) {
  const int c = static_cast<const YYFONTDEF*>(key)->name.compare(static_cast<const YYFONTDEF*>(data)->name);
  return SInt16(c < 0 ? -1 : c > 0 ? 1 : 0);
}

SInt16 compare_font_name(const void* key, const void* data) {
  const int c = static_cast<const YYFONTDEF*>(key)->value.compare(static_cast<const YYFONTDEF*>(data)->value);
  return SInt16(c < 0 ? -1 : c > 0 ? 1 : 0);
}

void free_font_def(const void* data) { delete static_cast<const YYFONTDEF*>(data); }

const std::string* TexParser::yy_is_font_def(const std::string& name) const {
  YYFONTDEF key{name, {}};
  const auto* found = static_cast<const YYFONTDEF*>(yy_font_def.Search(&key));
  return found ? &found->value : nullptr;
}

// \def or \gdef after its command word: the name, any parameter text up to
// the first {, and the braced body. False when a piece is missing.
bool TexParser::read_definition(int token) {
  size_t pos = skip_control(yy_pos);
  std::string name;
  const long length = get_command(pos, name);
  if (length < 0) return false;
  pos += size_t(length);
  while (pos < size() && m_text[pos] != '{') ++pos;
  std::string body;
  bool tooLong = false;
  const size_t taken = get_body(pos, '{', '}', body, tooLong);
  if (tooLong) limit("TeX macro body limit", offset_of(pos));
  if (taken == 0) return false;
  if (token == kTexDef) {
    if (yy_stack_env.empty()) return false;
    yy_env = yy_stack_env.back().get();
    yy_env->defs.push_back({std::move(name), std::move(body)});
  } else {
    yy_gdef.push_back({std::move(name), std::move(body)});
  }
  yy_pos = pos + taken;
  return true;
}

// \font\name="Font name": a later \name switches to that font.
bool TexParser::read_font_definition() {
  size_t pos = skip_control(yy_pos);
  std::string name;
  const long length = get_command(pos, name);
  if (length < 0) return false;
  pos = skip_control(pos + size_t(length));
  if (pos >= size() || m_text[pos] != '=') return false;
  pos = skip_control(pos + 1);
  std::string value;
  bool tooLong = false;
  const size_t taken = get_body(pos, '"', '"', value, tooLong);
  if (tooLong) limit("TeX macro body limit", offset_of(pos));
  if (taken == 0 || value.empty()) return false;
  auto definition = std::make_unique<YYFONTDEF>(YYFONTDEF{name.substr(1), value});
  if (auto* existing = static_cast<YYFONTDEF*>(yy_font_def.Search(definition.get())))
    existing->value = std::move(value);
  else if (yy_font_def.Insert(definition.get()))
    definition.release();
  yy_pos = pos + taken;
  return true;
}

// Inserts the expansion of macro with the argument text (null: none) at the
// position; false when a bound is passed.
bool TexParser::expand(const YYDEF& macro, const std::string* arguments, size_t at) {
  if (++m_expansions > kTexMaxExpansions) {
    limit("TeX macro expansion limit", offset_of(at));
    return false;
  }
  const size_t budget = kTexMaxExpandedBytes - m_expanded_bytes;
  std::string expansion;
  if (arguments == nullptr) {
    expansion = macro.body;
  } else {
    std::vector<std::string_view> args;
    std::string_view rest(*arguments);
    while (args.size() < 9) {
      const size_t comma = rest.find(',');
      if (comma == std::string_view::npos) break;
      args.push_back(rest.substr(0, comma));
      rest.remove_prefix(comma + 1);
    }
    args.push_back(rest);
    for (size_t i = 0; i < macro.body.size(); ++i) {
      const char c = macro.body[i];
      if (c == '#' && i + 1 < macro.body.size() && is_digit(UInt8(macro.body[i + 1]))) {
        const size_t n = size_t(macro.body[++i] - '0');
        if (n < args.size()) expansion.append(args[n]);
      } else {
        expansion += c;
      }
      if (expansion.size() > budget) break;
    }
  }
  if (expansion.size() > budget) {
    limit("TeX macro expansion limit", offset_of(at));
    return false;
  }
  m_expanded_bytes += expansion.size();
  yy_pos = at;
  drop_consumed();
  m_text.insert(m_text.begin(), expansion.begin(), expansion.end());
  m_expansion_ahead += expansion.size();
  return true;
}

// ---- Tokens ----

int TexParser::finish(int token, TexValue& value, bool remember) {
  (void)value;
  if (remember) yy_char = token;
  return token;
}

// A run of two-byte characters (a high byte and the byte after it), blanks
// and comments between pairs skipped: 480 for one, 482 for several.
int TexParser::lex_twobyte(TexValue& value) {
  std::string run;
  size_t pos = yy_pos;
  while (pos < size() && is_high(at(pos))) {
    if (pos + 1 >= size()) {
      limit("TeX text ends inside a two-byte character", offset_of(pos));
      return kTexEnd;
    }
    run += m_text[pos];
    run += m_text[pos + 1];
    pos = skip_control(pos + 2);
  }
  yy_pos = pos;
  if (run.size() == 2) {
    value = TexValue::Number(SInt32((UInt8(run[0]) << 8) | UInt8(run[1])));
    return finish(kTexTwobyteChar, value);
  }
  value = TexValue::Text(run);
  return finish(kTexTwobyteRun, value);
}

// A run of plain characters, blanks and comments between them skipped, up
// to a byte that ends it: 479 for one, 483 for several.
int TexParser::lex_run(TexValue& value, bool inFormula) {
  auto ends_run = [inFormula](UInt8 c) {
    if (is_high(c) || c == '$') return true;
    if (!inFormula) return false;
    switch (c) {
      case '&': case '\'': case '\\': case '^': case '_': case '{': case '}': return true;
      default: return false;
    }
  };
  std::string run;
  size_t pos = yy_pos;
  // In a \text group blanks are spaces, a run of them one.
  const bool text = in_text();
  while (pos < size() && !ends_run(at(pos))) {
    if (text && (is_blank(at(pos)) || at(pos) == '%')) {
      const size_t after = skip_control(pos);
      if (is_blank(at(pos))) run += ' ';
      pos = after;
      continue;
    }
    run += m_text[pos];
    pos = text ? pos + 1 : skip_control(pos + 1);
  }
  yy_pos = pos;
  if (run.size() == 1) {
    value = TexValue::Number(UInt8(run[0]));
    return finish(kTexChar, value);
  }
  value = TexValue::Text(run);
  return finish(kTexCharRun, value);
}

SInt32 TexParser::symbol_row(const std::string& name) {
  if (m_symbol_names == TexSymbolNames::kAbbreviated) return yy_is_symbol(&__eqn, name.c_str());
  if (const SInt32 row = yy_is_symbol_exactly(&__eqn, name.c_str()); row >= 0) return row;
  return FindLatexSynonym(name, [&](std::string_view same) {
    return int(yy_is_symbol_exactly(&__eqn, std::string(same).c_str()));
  });
}

int TexParser::C1_yylex(TexValue& value) {
  value = TexValue();
  if (m_limit_passed) return kTexEnd;
  if (!m_started) {
    m_started = true;
    size_t pos = 0;
    while (pos < size() && m_text[pos] != '$') ++pos;
    if (pos >= size()) return kTexEnd;
    if (pos + 1 < size() && m_text[pos + 1] == '$') ++pos;
    yy_pos = pos;
    m_token_start = pos;
    return finish(kTexTextStart, value);
  }
  const int token = lex_loop(value);
  if (m_limit_passed) {
    discard(value);
    return kTexEnd;
  }
  return token;
}

int TexParser::lex_loop(TexValue& value) {
  const bool textOpens = std::exchange(m_text_opens, false);
  for (;;) {
    // A blank in text is a space, which the run that begins with it keeps.
    if (!in_text() || (yy_pos < size() && at(yy_pos) == '%')) yy_pos = skip_control(yy_pos);
    m_token_start = yy_pos;
    if (yy_char == kTexTextEnd) return kTexEnd;
    if (yy_pos >= size()) {
      yy_pos = size() + 1;
      m_token_start = size();
      return finish(kTexTextEnd, value);
    }
    const UInt8 c = at(yy_pos);
    if (is_high(c)) {
      if (!yy_is_only_one_char_command(yy_char)) return lex_twobyte(value);
      if (yy_pos + 1 >= size()) {
        limit("TeX text ends inside a two-byte character", offset_of(yy_pos));
        return kTexEnd;
      }
      value = TexValue::Number(SInt32((c << 8) | at(yy_pos + 1)));
      yy_pos += 2;
      return finish(kTexTwobyteChar, value);
    }
    if (yy_flag == kTexMathClose) {
      if (c == '$') {
        ++yy_pos;
        if (yy_pos < size() && m_text[yy_pos] == '$') ++yy_pos;
        yy_flag = kTexMathOpen;
        return finish(kTexMathOpen, value);
      }
      if (yy_is_only_one_char_command(yy_char)) {
        ++yy_pos;
        value = TexValue::Number(c);
        return finish(kTexChar, value);
      }
      return lex_run(value, false);
    }
    // Inside a formula.
    if (yy_char == kTexAbove) {
      // The rule's thickness: an integer, the letters and digits after it
      // read past (a unit).
      const size_t start = yy_pos;
      std::string digits;
      size_t end = start;
      if (end < size() && (m_text[end] == '-' || m_text[end] == '+')) digits += m_text[end++];
      while (end < size() && is_digit(at(end)) && digits.size() < 32) digits += m_text[end++];
      SInt32 thickness = 0;
      const char* first = digits.data() + (!digits.empty() && digits[0] == '+' ? 1 : 0);
      const auto [ptr, ec] = std::from_chars(first, digits.data() + digits.size(), thickness);
      if (ec != std::errc() || ptr != digits.data() + digits.size()) return kTexEnd;
      yy_pos = end;
      while (yy_pos < size() && (is_letter(at(yy_pos)) || is_digit(at(yy_pos)))) ++yy_pos;
      value = TexValue::Number(thickness);
      return finish(kTexThickness, value);
    }
    if (in_delimiter_context(yy_char)) {
      int delimiter = 0;
      switch (c) {
        case '(': delimiter = kTexLparen; break;
        case ')': delimiter = kTexRparen; break;
        case '.': delimiter = kTexDot; break;
        case '<': delimiter = kTexLangle; break;
        case '>': delimiter = kTexRangle; break;
        case '[': delimiter = kTexLbracket; break;
        case ']': delimiter = kTexRbracket; break;
        case '|': delimiter = kTexVert; break;
        case '/':
          value = TexValue::Number(plain_delimiter_kind("/"));
          delimiter = kTexStretchyDelimiter;
          break;
        case '\\':
          if (yy_pos + 1 >= size()) return kTexEnd;
          switch (m_text[yy_pos + 1]) {
            case '{': delimiter = kTexLbrace; break;
            case '|': delimiter = kTexDvert; break;
            case '}': delimiter = kTexRbrace; break;
            default: break;
          }
          if (delimiter) ++yy_pos;
          break;
        default: break;
      }
      if (delimiter) {
        ++yy_pos;
        return finish(delimiter, value);
      }
    }
    switch (c) {
      case '$':
        ++yy_pos;
        if (yy_pos < size() && m_text[yy_pos] == '$') ++yy_pos;
        yy_flag = kTexMathClose;
        m_text_depth = 0;
        return finish(kTexMathClose, value);
      case '&':
        ++yy_pos;
        return finish(kTexAmpersand, value);
      case '\'': {
        SInt32 primes = 5;
        ++yy_pos;
        for (int more = 0; more < 2; ++more) {
          const size_t next = skip_control(yy_pos);
          if (next >= size() || m_text[next] != '\'') break;
          yy_pos = next + 1;
          ++primes;
        }
        value = TexValue::Number(primes);
        return finish(kTexPrimes, value, false);
      }
      case '{':
        if (++m_group_depth > kTexMaxGroupDepth) {
          limit("TeX group nesting limit", offset_of(yy_pos));
          return kTexEnd;
        }
        if (textOpens && m_text_depth == 0) m_text_depth = m_group_depth;
        ++yy_pos;
        return finish(kTexGroupOpen, value);
      case '}':
        close_group();
        ++yy_pos;
        return finish(kTexGroupClose, value);
      case '^':
        ++yy_pos;
        return finish(after_group_open(yy_char) ? kTexLeftSup : kTexSup, value);
      case '_':
        ++yy_pos;
        return finish(after_group_open(yy_char) ? kTexLeftSub : kTexSub, value);
      case '\\': {
        if (yy_pos + 1 >= size()) return kTexEnd;
        const UInt8 next = at(yy_pos + 1);
        if (const int space = short_space_token(next)) {
          yy_pos += 2;
          if (yy_is_large_op(yy_char)) continue;
          return finish(space, value);
        }
        switch (next) {
          case '$': case '&': case '\'': case '^': case '_': case '{': case '}':
            yy_pos += 2;
            value = TexValue::Number(next);
            return finish(kTexChar, value);
          case '\\':
            yy_pos += 2;
            return line_break(value);
          case '|':
            yy_pos += 2;
            return finish(is_delimiter_command(yy_char) ? kTexDvert : kTexParallel, value);
          default: break;
        }
        std::string name;
        if (get_command(yy_pos, name) < 0) return kTexEnd;
        const int token = lex_command(value, name);
        // In text the blanks after a control word end it, as in TeX.
        if (in_text() && name.size() > 1) yy_pos = skip_control(yy_pos);
        if (token != 0) return token;
        continue;
      }
      default:
        if (yy_is_only_one_char_command(yy_char)) {
          ++yy_pos;
          value = TexValue::Number(c);
          return finish(kTexChar, value);
        }
        return lex_run(value, true);
    }
  }
}

void TexParser::close_group() {
  if (m_group_depth > 0) --m_group_depth;
  if (m_group_depth < m_text_depth) m_text_depth = 0;
}

void TexParser::note_not_read_whole(const std::string& name) {
  if (m_symbol_names == TexSymbolNames::kWhole && m_unknown_command_set.insert(name).second)
    m_unknown_commands.push_back(name);
}

// After \\ or \cr: a line break, unless the formula or group closes
// right after it (which absorbs it).
int TexParser::line_break(TexValue& value) {
  yy_pos = skip_control(yy_pos);
  if (yy_pos < size() && m_text[yy_pos] == '$') {
    ++yy_pos;
    if (yy_pos < size() && m_text[yy_pos] == '$') ++yy_pos;
    yy_flag = kTexMathClose;
    m_text_depth = 0;
    return finish(kTexMathClose, value);
  }
  if (yy_pos < size() && m_text[yy_pos] == '}') {
    ++yy_pos;
    close_group();
    return finish(kTexGroupClose, value);
  }
  return finish(kTexCr, value);
}

// The command name at the position (backslash and letters); the token, or
// 0 when the command was consumed without one and scanning goes on.
int TexParser::lex_command(TexValue& value, const std::string& name) {
  {
    if (const YYDEF* macro = yy_is_all_def(name)) {
      size_t pos = skip_control(yy_pos + name.size());
      std::string arguments;
      bool hasArguments = false;
      bool tooLong = false;
      if (pos < size() && m_text[pos] == '(') {
        const size_t taken = get_body(pos, '(', ')', arguments, tooLong);
        if (tooLong) {
          limit("TeX macro argument limit", offset_of(pos));
          return kTexEnd;
        }
        if (taken > 0) {
          hasArguments = true;
          pos += taken;
        }
      }
      const YYDEF copy = *macro;  // the expansion may not outlive a redefinition
      if (!expand(copy, hasArguments ? &arguments : nullptr, pos)) return kTexEnd;
      return 0;
    }
    // \charNNN: the one-byte character of that decimal code.
    if (name == "\\char") {
      size_t end = yy_pos + name.size();
      std::string digits;
      while (end < size() && is_digit(at(end)) && digits.size() < 4) digits += m_text[end++];
      unsigned code = 0;
      const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
      if (!digits.empty() && ec == std::errc() && ptr == digits.data() + digits.size() && code <= 255) {
        yy_pos = end;
        value = TexValue::Number(SInt32(code));
        return finish(kTexChar, value);
      }
    }
  }
  if (name == "\\mathop") {
    // A function name the writer wrote as an operator: its function-style
    // letters, as "\rank" reads in the program's own texts.
    std::string word;
    if (const size_t end = operator_word_end(yy_pos + name.size(), word); end != 0) {
      yy_pos = end;
      value = TexValue::Text(word);
      return finish(kTexOtherCmd, value);
    }
  }
  if (const SInt32 row = yy_is_tex_command(name.c_str()); row >= 0) {
    const int token = CommandTbl[size_t(row)].token;
    yy_pos += name.size();
    m_text_opens = token == kTexText;
    if (token >= kTexFirstSizingWord && token <= kTexLastSizingWord) note_not_read_whole(name);
    if (token >= 470 && token <= 478) {
      yy_char = token;
      return 0;
    }
    switch (token) {
      case kTexEqalign:
        yy_char = token;
        return 0;
      case kTexCr:
        return line_break(value);
      case kTexMathstyle:
        yy_style_flag |= 1;
        return finish(token, value);
      case kTexDef:
      case kTexGdef:
        if (!read_definition(token)) return kTexEnd;
        yy_char = token;
        return 0;
      case kTexFont:
        if (!read_font_definition()) return kTexEnd;
        return 0;
      case kTexLimits:
        return finish(after_group_open(yy_char) ? kTexBareLimits : kTexLimits, value);
      case kTexNolimits:
        return finish(after_group_open(yy_char) ? kTexBareNolimits : kTexNolimits, value);
      case kTexSizeCmd: {
        size_t pos = skip_control(yy_pos);
        if (pos < size() && m_text[pos] == '=') pos = skip_control(pos + 1);
        if (pos >= size() || !(is_digit(at(pos)) || at(pos) == '+' || at(pos) == '-' || at(pos) == '.'))
          return kTexEnd;
        double points = 0;
        if (!get_number(pos, points)) return kTexEnd;
        yy_pos = pos;
        value = TexValue::Real(float(points));
        return finish(token, value, false);
      }
      case kTexRm: value = TexValue::Number(1); return finish(token, value, false);
      case kTexBf: value = TexValue::Number(2); return finish(token, value, false);
      case kTexIt: value = TexValue::Number(4); return finish(token, value, false);
      case kTexInt: {
        SInt32 count = 1;
        for (;;) {
          const size_t pos = skip_control(yy_pos);
          if (pos + 1 >= size() || m_text[pos] != '\\') break;
          if (short_space_token(at(pos + 1))) {
            yy_pos = pos + 2;
            continue;
          }
          std::string next;
          if (get_command(pos, next) < 0) break;
          const SInt32 nextRow = yy_is_tex_command(next.c_str());
          const int nextToken = nextRow >= 0 ? CommandTbl[size_t(nextRow)].token : 0;
          if (nextToken == kTexInt) {
            count = std::min<SInt32>(count + 1, 0x7FFF);
          } else if (!(nextToken >= 389 && nextToken <= 397)) {
            break;
          }
          yy_pos = pos + next.size();
        }
        value = TexValue::Number(count);
        return finish(token, value);
      }
      default:
        break;
    }
    if (token >= 389 && token <= 397) {
      if (yy_is_large_op(yy_char)) return 0;
      return finish(token, value);
    }
    if (token >= 418 && token <= 436 && token != 424 && token != 433 && token != 434) {
      if (is_delimiter_command(yy_char)) return finish(token, value);
      for (const DelimiterSymbol& d : kDelimiterSymbols)
        if (d.token == token) {
          value = TexValue::Number(d.row);
          return finish(kTexSymbol, value);
        }
    }
    if (token >= 437 && token <= 441) yy_style_flag |= 2;
    return finish(token, value);
  }
  const std::string word = name.substr(1);
  long index = 0, length = 0;
  if (!word.empty() && eq_is_function_str_plug_in(&__eqn, word.c_str(), &index, &length) &&
      size_t(length) == word.size()) {
    yy_pos += name.size();
    value = TexValue::Number(SInt32(index));
    return finish(kTexFunctionName, value);
  }
  if (const SInt32 kind = plain_delimiter_kind(name); kind >= 0 && in_delimiter_context(yy_char)) {
    yy_pos += name.size();
    value = TexValue::Number(kind);
    return finish(kTexStretchyDelimiter, value);
  }
  if (!word.empty()) {
    if (const SInt32 symbol = symbol_row(name); symbol >= 0) {
      yy_pos += name.size();
      if (is_delimiter_command(yy_char) && symbol == kSymbolRowDoubleVert) return finish(kTexDvert, value);
      if (is_delimiter_command(yy_char) && symbol == kSymbolRowVert) return finish(kTexVert, value);
      value = TexValue::Number(symbol);
      return finish(kTexSymbol, value);
    }
    if (const std::string* font = yy_is_font_def(word)) {
      yy_pos += name.size();
      value = TexValue::Text(*font);
      return finish(kTexFontCmd, value, false);
    }
  }
  yy_pos += name.size();
  // LaTeX handed over shows a command the dialect lacks as it was written,
  // and the reader says so.
  note_not_read_whole(name);
  value = TexValue::Text(m_symbol_names == TexSymbolNames::kWhole ? name : word + escaped_underscore_words());
  return finish(kTexOtherCmd, value);
}
