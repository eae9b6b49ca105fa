#include "model/kvf/KvfTokenizer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/alerts.h"
#include "platform/base/ByteBlocks.h"

namespace {

constexpr UInt16 kNotAllReadMessage = 32;  // "%s" stands for the reason
constexpr UInt16 kCautionAlert = 129;

constexpr std::string_view kUnclosedGroup = "a group that does not close";

bool is_high(unsigned char c) { return c >= 0x80; }

// White space as scanf skips it.
std::string_view skip_c_space(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  return s.substr(i);
}

// The byte at i of a range, 0 past its end (the text ends with a NUL).
unsigned char byte_at(const char* p, long len, long i) { return i < len ? static_cast<unsigned char>(p[i]) : 0; }

// The two-byte rule: a lead byte at i followed by one of `seconds`, with a
// byte of 0x80 or above, the end, or ")" after that.
bool is_two_byte(const char* p, long len, long i, const char* seconds) {
  if (!is_high(byte_at(p, len, i)) || i + 1 >= len) return false;
  const unsigned char second = byte_at(p, len, i + 1);
  if (second == 0 || std::strchr(seconds, second) == nullptr) return false;
  const unsigned char third = byte_at(p, len, i + 2);
  return third == 0 || is_high(third) || third == ')';
}

// The bytes a scan for a group's end has to look at: braces, the ends of
// the other groups, the backslash, and the lead bytes of 0x80 and above.
constexpr auto kScanStops = [] {
  std::array<bool, 256> stops{};
  for (unsigned char c : {'{', '}', ')', ']', '\\'}) stops[c] = true;
  for (int c = 0x80; c < 256; ++c) stops[size_t(c)] = true;
  return stops;
}();

// The bytes a plain group's cut stops at: the comma, either close, and those
// that make a group not plain (the backslash, braces, bytes of 0x80 and above).
constexpr auto kPlainGroupStops = [] {
  std::array<bool, 256> stops{};
  for (unsigned char c : {',', ')', ']', '\\', '{', '}'}) stops[c] = true;
  for (int c = 0x80; c < 256; ++c) stops[size_t(c)] = true;
  return stops;
}();

// The bytes the writer may escape: the reserved characters and those of
// 0x80 and above.
constexpr auto kWriterEscapes = [] {
  std::array<bool, 256> escapes{};
  for (unsigned char c : {'(', ')', ',', '[', '\\', ']', '{', '}'}) escapes[c] = true;
  for (int c = 0x80; c < 256; ++c) escapes[size_t(c)] = true;
  return escapes;
}();

// Passes the bytes from p on that a scan for `close` can step over in one
// go; returns where it has to look again (len or past it at the end). Long
// stretches of content hold a backslash every few bytes but rarely a brace:
// sixteen bytes at a time, a backslash matters only for the brace, close or
// high byte it may escape, which the run of backslashes before that byte
// tells (an odd run escapes it). p is where a character starts.
long skip_plain_bytes(const char* in, long len, long p, char close) {
#if defined(__SSE2__)
  const __m128i backslash = _mm_set1_epi8('\\'), open_brace = _mm_set1_epi8('{'), close_brace = _mm_set1_epi8('}'),
                own_close = _mm_set1_epi8(close);
  while (p + 16 <= len) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + p));
    const unsigned escapes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, backslash)));
    const __m128i braces = _mm_or_si128(_mm_cmpeq_epi8(v, open_brace), _mm_cmpeq_epi8(v, close_brace));
    // A high byte has its top bit set, which is what the mask takes.
    const unsigned stops =
        unsigned(_mm_movemask_epi8(_mm_or_si128(braces, _mm_cmpeq_epi8(v, own_close)))) | unsigned(_mm_movemask_epi8(v));
    // The byte after the block when none stops in it: the block's last bytes
    // may escape it.
    const unsigned at = stops != 0 ? unsigned(std::countr_zero(stops)) : 16;
    // The run of backslashes just before that byte, within the block (the
    // block starts a character, so a run that reaches its start is whole).
    const unsigned before = escapes & ((1u << at) - 1);
    const unsigned run_length = at == 0 ? 0 : unsigned(std::countl_one(before << (32 - at)));
    if (stops != 0 && run_length % 2 == 0) return p + at;
    p += at + (run_length % 2);  // past the stop an odd run escapes, or past the block
  }
#endif
  while (p < len && !kScanStops[static_cast<unsigned char>(in[p])]) ++p;
  return p;
}

}  // namespace

bool eq_save_is_reserved_symbol(short c) {
  switch (c) {
    case '(':
    case ')':
    case ',':
    case '[':
    case '\\':
    case ']':
    case '{':
    case '}':
      return true;
    default:
      return false;
  }
}

bool is_null_string(std::string_view text) {
  for (char c : text)
    if (!kvf_is_white(static_cast<unsigned char>(c))) return false;
  return true;
}

bool is_null_string(const char* text) { return text == nullptr || is_null_string(std::string_view(text)); }

void kvf_escape_text(std::string& out, std::string_view text, bool drop_controls, long max_bytes) {
  if (drop_controls) {
    std::string kept;
    for (char c : text)
      if (static_cast<unsigned char>(c) >= 0x20) kept += c;
    kvf_escape_text(out, kept, false, max_bytes);
    return;
  }
  // Most names need no escape: they are appended whole, as far as max_bytes allows.
  const auto may_escape = [](char c) { return kWriterEscapes[static_cast<unsigned char>(c)]; };
  if (std::none_of(text.begin(), text.end(), may_escape)) {
    out.append(text.substr(0, max_bytes < 0 ? text.size() : size_t(max_bytes)));
    return;
  }
  long written = 0;
  const size_t n = text.size();
  // The run of high bytes the current byte belongs to ends at run_end; every
  // byte of it is escaped when a reserved character follows the run.
  size_t run_end = 0;
  bool escape_run = false;
  // Bytes that need no escape are appended a stretch at a time.
  size_t stretch = 0;
  size_t i = 0;
  for (; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    bool escape = eq_save_is_reserved_symbol(c);
    if (is_high(c)) {
      if (i >= run_end) {
        run_end = i;
        while (run_end < n && is_high(static_cast<unsigned char>(text[run_end]))) ++run_end;
        escape_run = run_end < n && eq_save_is_reserved_symbol(static_cast<unsigned char>(text[run_end]));
      }
      escape = escape_run;
    }
    const long need = escape ? 2 : 1;
    if (max_bytes >= 0 && written + need > max_bytes) break;
    if (escape) {
      out.append(text.data() + stretch, i - stretch);
      out += '\\';
      stretch = i;
    }
    written += need;
  }
  out.append(text.data() + stretch, i - stretch);
}

void kvf_escape_text(HString& out, std::string_view text, bool drop_controls, long max_bytes) {
  std::string escaped;
  kvf_escape_text(escaped, text, drop_controls, max_bytes);
  out.ncat(escaped.data(), long(escaped.size()));
}

void kvf_escape_text(std::string& out, const unsigned char* pascal, bool drop_controls, long max_bytes) {
  if (pascal == nullptr) return;
  kvf_escape_text(out, std::string_view(reinterpret_cast<const char*>(pascal + 1), pascal[0]), drop_controls,
                  max_bytes);
}

bool kvf_scan_long(std::string_view text, long long& out) {
  std::string_view s = skip_c_space(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // Most numbers are a digit or two: read inline, not through from_chars.
  // Eighteen digits cannot overflow: only those past them are checked.
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  unsigned long long magnitude = 0;
  size_t digits = 0;
  for (const size_t safe = std::min<size_t>(s.size(), 18); digits < safe && is_digit(s[digits]); ++digits)
    magnitude = magnitude * 10 + static_cast<unsigned long long>(s[digits] - '0');
  for (; digits < s.size() && is_digit(s[digits]); ++digits)
    if (__builtin_mul_overflow(magnitude, 10ULL, &magnitude) ||
        __builtin_add_overflow(magnitude, static_cast<unsigned long long>(s[digits] - '0'), &magnitude))
      return false;
  if (digits == 0) return false;
  constexpr unsigned long long kMax = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
  if (magnitude > kMax + (negative ? 1 : 0)) return false;
  out = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
  return true;
}

bool kvf_scan_int(std::string_view text, SInt32& out) {
  long long v = 0;
  if (!kvf_scan_long(text, v) || v < std::numeric_limits<SInt32>::min() || v > std::numeric_limits<SInt32>::max())
    return false;
  out = static_cast<SInt32>(v);
  return true;
}

namespace {

// A number in the settings' usual form, digits with at most one point among
// them ("12", "5.8", "0.25"), of at most seven digits: as a whole number m
// with k digits after the point it is m / 10^k, and both are exact in a
// float, so the one rounding of the division is the rounding from_chars
// makes. False, out untouched, for any other form (a sign, an exponent, more
// digits), which from_chars reads.
bool scan_short_decimal(std::string_view s, float& out) {
  constexpr int kMostDigits = 7;
  constexpr float kPowersOfTen[kMostDigits + 1] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
  std::uint32_t whole = 0;
  int digits = 0, after_point = -1;
  size_t i = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '.' && after_point < 0) {
      after_point = 0;
      continue;
    }
    if (c < '0' || c > '9') break;
    if (++digits > kMostDigits) return false;
    whole = whole * 10 + std::uint32_t(c - '0');
    if (after_point >= 0) ++after_point;
  }
  if (digits == 0 || (i < s.size() && (s[i] == 'e' || s[i] == 'E'))) return false;
  out = float(whole) / kPowersOfTen[after_point < 0 ? 0 : after_point];
  return true;
}

}  // namespace

bool kvf_scan_float(std::string_view text, float& out) {
  std::string_view s = skip_c_space(text);
  if (scan_short_decimal(s, out)) return true;
  // from_chars takes no plus sign; a minus it reads itself.
  if (!s.empty() && s[0] == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s[0] == '-') return false;
  }
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || end == s.data() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// ---- Parameters ----

namespace {

// Which backslashes escape the byte after them: every one (parameters), or
// only those before a byte the writer escapes, a reserved character or one
// of 0x80 and above (titles, which older files wrote without escapes).
enum class Escapes { kEvery, kWritten };

bool escapes(Escapes which, unsigned char next) {
  return which == Escapes::kEvery || eq_save_is_reserved_symbol(next) || is_high(next);
}

// Walks a group's text taking escapes and two-byte characters as data: each
// data byte goes to put; with cut_commas, each other comma calls end_part.
template <typename Put, typename EndPart>
void unescape(std::string_view body, Escapes which, bool cut_commas, Put put, EndPart end_part) {
  const char* p = body.data();
  const long len = long(body.size());
  for (long i = 0; i < len; ++i) {
    const char c = p[i];
    if (c == ',' && cut_commas) {
      end_part();
    } else if (c == '\\' && i + 1 >= len) {
      // A last backslash escapes nothing: a title keeps it as text.
      if (which == Escapes::kWritten) put(c);
    } else if (c == '\\' && escapes(which, static_cast<unsigned char>(p[i + 1]))) {
      put(p[++i]);
    } else if (is_two_byte(p, len, i, "\\")) {
      put(c);
      put(p[++i]);
    } else {
      put(c);
    }
  }
}

}  // namespace

std::string kvf_unescape(std::string_view text) {
  // Without a backslash every byte is data, a two-byte character's too.
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  std::string out;
  unescape(text, Escapes::kWritten, false, [&out](char c) { out += c; }, [] {});
  return out;
}

KvfParams& KvfParams::operator=(const KvfParams& other) {
  if (this == &other) return *this;
  m_count = other.m_count;
  m_in_place = other.m_in_place;
  m_in_place_size = other.m_in_place_size;
  m_far_bytes = other.m_far_bytes;
  m_far_starts = other.m_far_starts;
  point_at_texts();
  if (m_count > 0) {
    const size_t* from = other.starts();
    if (m_far_starts.empty()) std::memcpy(m_near_starts, from, sizeof(size_t) * size_t(m_count + 1));
    if (m_in_place == nullptr && m_far_bytes.empty()) std::memcpy(m_near_bytes, other.bytes(), from[m_count]);
  }
  return *this;
}

void KvfParams::cut(std::string_view body) {
  m_count = 0;
  m_in_place = nullptr;
  m_far_bytes.clear();
  m_far_starts.clear();
  if (body.empty()) return;
  // Every comma may end a part; each part takes at most its own bytes and a NUL.
  const size_t items = 1 + size_t(std::count(body.begin(), body.end(), ','));
  const size_t most = body.size() + items;
  char* out = m_near_bytes;
  if (most > kNearBytes) {
    m_far_bytes.resize(most);
    out = m_far_bytes.data();
  }
  size_t* starts = m_near_starts;
  if (items > kNearItems) {
    m_far_starts.resize(items + 1);
    starts = m_far_starts.data();
  }
  point_at_texts();
  size_t at = 0;
  size_t n = 0;
  starts[0] = 0;
  unescape(
      body, Escapes::kEvery, true, [&](char c) { out[at++] = c; },
      [&] {
        out[at++] = 0;
        starts[++n] = at;
      });
  out[at++] = 0;
  starts[++n] = at;
  m_count = SInt32(n);
}

long KvfParams::cut_plain(const char* text, long len, char close) {
  m_count = 0;
  m_in_place = nullptr;
  m_far_bytes.clear();
  m_far_starts.clear();
  size_t n = 0;
  m_near_starts[0] = 0;
  for (long i = 0; i < len; ++i) {
    const char c = text[i];
    if (!kPlainGroupStops[static_cast<unsigned char>(c)]) continue;
    if (c == close) {
      // An empty group has no parameters.
      if (i > 0) m_near_starts[++n] = size_t(i) + 1;
      m_count = SInt32(n);
      m_in_place = m_bytes = text;
      m_in_place_size = size_t(i);
      m_starts = m_near_starts;
      return i;
    }
    if (c == ',') {
      if (n + 1 >= kNearItems) return -1;
      m_near_starts[++n] = size_t(i) + 1;
      continue;
    }
    // The other kind of group's close is data; an escape, a brace or a byte
    // of 0x80 and above makes no plain group.
    if (c != ')' && c != ']') return -1;
  }
  return -1;
}

void KvfParams::get_pascal(SInt32 i, unsigned char* out, UInt8 max_len) const {
  const std::string_view t = text(i);
  const size_t n = t.size() < max_len ? t.size() : max_len;
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, t.data(), n);
}

SInt32 get_parameter(const HString& body, HString& out) {
  const KvfParams params(body.view());
  for (SInt32 i = 0; i < params.count(); ++i) {
    const std::string_view t = params.text(i);
    out.ncat(t.data(), long(t.size()));
    out.cat('\0');
  }
  return params.count();
}

// ---- The cursor ----

void KvfCursor::set(const char* text, long len) {
  m_in = text;
  m_len = text != nullptr && len > 0 ? len : 0;
  m_pos = 0;
  m_text = m_in;
  m_text_len = m_len;
  m_closes.clear();
}

void KvfCursor::skip_byte() {
  if (m_pos < m_len) ++m_pos;
  skip_control_char();
}

bool KvfCursor::get_command(HString& name) {
  name.empty();
  std::string_view view;
  if (!get_command(view)) return false;
  name.ncopy(view.data(), long(view.size()));
  return true;
}

// A scan's steps depend on the byte under it and the two after it (the
// two-byte rule), and the end of the range only through those: two scans
// that start at the same byte take the same steps as long as the bytes they
// look at lie inside both ranges. The last byte a scan looks at before its
// close is the close itself, unless the step before the close began with a
// byte of 0x80 and above: that step looked one byte past the close (a lead
// byte before a close at the very end of a range takes the close as its
// second byte). So the close a scan found for a brace it passed holds for a
// later scan from that brace in any range that reaches the close, or one byte
// further for a close that a lead byte leans on. Each brace's close is thus
// found once, however deep the groups nest and however the reader narrows.
// A scan that reaches the end of its range without the close notes that
// for its brace and for every brace still open on its way: a later scan
// from one of them in a range with the same end takes the same steps and
// finds none either, nor does one in a shorter range when no step from
// the brace on began with a byte of 0x80 and above. Groups that never
// close are thus searched to the end once, not once a level.
namespace {
constexpr UInt32 kLeansOnNextByte = KvfBraceNotes::kLeansOnNextByte;
constexpr UInt32 kNoCloseBefore = KvfBraceNotes::kNoCloseBefore;
constexpr UInt32 kDistance = KvfBraceNotes::kDistance;
std::atomic<long> g_bytes_scanned{0};
constexpr auto count_bits = KvfBraceNotes::count_bits;
static_assert(count_bits(0) == 0 && count_bits(~uint64_t(0)) == 64 && count_bits(0x8000000000000101u) == 3);

// The note of a close distance bytes after its brace; a distance the note
// cannot hold is not noted.
void set_note(UInt32& note, long distance, bool leans_on_next) {
  if (distance <= long(kDistance)) note = UInt32(distance) | (leans_on_next ? kLeansOnNextByte : 0);
}

// The note that a brace does not close within distance bytes; a close
// already noted is kept (it holds in longer ranges, this in shorter ones).
void set_no_close_note(UInt32& note, long distance, bool only_that_end) {
  if ((note == 0 || (note & kNoCloseBefore) != 0) && distance <= long(kDistance))
    note = UInt32(distance) | kNoCloseBefore | (only_that_end ? kLeansOnNextByte : 0);
}

// Counts the bytes a scan stepped over and gives back its answer.
long scanned(long open_at, long end, long answer) {
  g_bytes_scanned.fetch_add(end - open_at, std::memory_order_relaxed);
  return answer;
}
}  // namespace

long kvf_bytes_scanned() { return g_bytes_scanned.load(std::memory_order_relaxed); }

void KvfBraceNotes::make(const char* text, long len) {
  m_words.assign(size_t(len) / 64 + 1, 0);
  m_ranks.assign(m_words.size(), 0);
  const size_t whole = size_t(len) / 64;
  for (size_t w = 0; w < whole; ++w) m_words[w] = BlockBytesEqual(text + 64 * w, '{');
  for (size_t at = 64 * whole; at < size_t(len); ++at)
    if (text[at] == '{') m_words[whole] |= uint64_t(1) << (at % 64);
  UInt32 braces = 0;
  for (size_t w = 0; w < m_words.size(); ++w) {
    m_ranks[w] = braces;
    braces += count_bits(m_words[w]);
  }
  m_notes.assign(braces, 0);
}

UInt32 KvfBraceNotes::rank(long at) const {
  const size_t w = size_t(at) / 64;
  if (w >= m_words.size()) return UInt32(m_notes.size());
  return m_ranks[w] + count_bits(m_words[w] & ((uint64_t(1) << (at % 64)) - 1));
}

const UInt32* KvfBraceNotes::slot(long at) const {
  const size_t w = size_t(at) / 64;
  if (w >= m_words.size() || !(m_words[w] & (uint64_t(1) << (at % 64)))) return nullptr;
  return &m_notes[rank(at)];
}

UInt32* KvfBraceNotes::slot(long at) { return const_cast<UInt32*>(std::as_const(*this).slot(at)); }

void KvfCursor::remember_close(long open_at, long close_at, bool leans_on_next) {
  if (m_text == nullptr) return;
  const long at = long(m_in - m_text) + open_at;
  if (at < 0 || at >= m_text_len) return;
  if (m_closes.empty()) m_closes.make(m_text, m_text_len);
  if (UInt32* note = m_closes.slot(at)) set_note(*note, close_at - open_at, leans_on_next);
}

void KvfCursor::note_close(const OpenBrace& open, long close_at, bool leans_on_next) {
  if (UInt32* note = m_closes.note(open.rank)) set_note(*note, close_at - long(open.at), leans_on_next);
}

void KvfCursor::note_no_close(long open_at, char close, long last_high_step) {
  if (m_text == nullptr || m_closes.empty()) return;
  if (close == '}') {
    const long at = long(m_in - m_text) + open_at;
    if (at >= 0 && at < m_text_len)
      if (UInt32* note = m_closes.slot(at)) set_no_close_note(*note, m_len - open_at, last_high_step >= 0);
  }
  for (const OpenBrace& open : m_open_braces) {
    const long at = long(open.at);
    if (UInt32* note = m_closes.note(open.rank)) set_no_close_note(*note, m_len - at, last_high_step > at);
  }
}

long KvfCursor::scan_for_close(long open_at, char close) {
  if (m_closes.empty() && m_text_len > 0) m_closes.make(m_text, m_text_len);
  // The range's offset in the text, where the notes count braces.
  const long base = long(m_in - m_text);
  // The open braces met on the way, innermost last, each noted when its
  // close is met.
  std::vector<OpenBrace>& open = m_open_braces;
  open.clear();
  const bool skip_plain = kScanStops[static_cast<unsigned char>(close)];
  // Where the last step began with a byte of 0x80 and above, -1 for none;
  // the same for a two-byte character's step.
  long high_step = -1, last_high_step = -1;
  // Blocks of 64 bytes with no byte of 0x80 and above are taken whole: their
  // escapes, braces and closes found from bit masks. A block that holds such
  // a byte is stepped through (the two-byte rule), up to here.
  long stepwise_until = 0;
  for (long p = open_at + 1; p < m_len;) {
    if (p >= stepwise_until && p + 64 <= m_len && high_step != p - 1) {
      const char* block = m_in + p;
      if (BlockHighBytes(block) == 0) {
        bool escapes_next = false;
        const uint64_t escaped = BlockEscapedBytes(BlockBytesEqual(block, '\\'), escapes_next);
        const uint64_t braces = BlockBytesEqual(block, '{');
        // A brace's rank: the block's first rank and the braces before it
        // in the block, escaped or not, as the notes count them.
        const UInt32 first_rank = (braces & ~escaped) != 0 ? m_closes.rank(base + p) : 0;
        uint64_t marks = (braces | BlockBytesEqual(block, '}') | BlockBytesEqual(block, close)) & ~escaped;
        for (; marks != 0; marks &= marks - 1) {
          const int in_block = std::countr_zero(marks);
          const long at = p + in_block;
          const char c = m_in[at];
          if (c == close && open.empty()) {
            if (close == '}') remember_close(open_at, at, false);
            return scanned(open_at, at, at);
          }
          if (c == '{') {
            open.push_back({UInt32(at), first_rank + count_bits(braces & ((uint64_t(1) << in_block) - 1))});
          } else if (c == '}' && !open.empty()) {
            note_close(open.back(), at, false);
            open.pop_back();
          }
        }
        p += 64 + (escapes_next ? 1 : 0);
        continue;
      }
      stepwise_until = p + 64;
    }
    // Bytes that can neither end, open, escape nor begin a two-byte
    // character are passed in one go.
    if (skip_plain) p = skip_plain_bytes(m_in, m_len, p, close);
    if (p >= m_len) break;
    const unsigned char c = static_cast<unsigned char>(m_in[p]);
    if (is_two_byte(m_in, m_len, p, "\\{}")) {
      last_high_step = p;
      p += 2;
      continue;
    }
    if (c == '\\') {
      p += 2;
      continue;
    }
    const bool leans = high_step == p - 1;
    if (c == static_cast<unsigned char>(close) && open.empty()) {
      if (close == '}') remember_close(open_at, p, leans);
      return scanned(open_at, p, p);
    }
    if (c == '{') open.push_back({UInt32(p), m_closes.rank(base + p)});
    if (c == '}' && !open.empty()) {
      note_close(open.back(), p, leans);
      open.pop_back();
    }
    if (is_high(c)) high_step = last_high_step = p;
    ++p;
  }
  note_no_close(open_at, close, last_high_step);
  return scanned(open_at, m_len, -1);
}

bool KvfCursor::get_body_range(char open, char close, long& start, long& size) {
  if (peek() != static_cast<unsigned char>(open)) return false;
  const long end = find_close(m_pos, close);
  if (end < 0) return false;
  start = m_pos + 1;
  size = end - start;
  m_pos = end + 1;
  skip_control_char();
  return true;
}

bool KvfCursor::get_line_body_range(char open, char close, long& start, long& size) {
  if (peek() != static_cast<unsigned char>(open)) return false;
  const char* const first = m_in + m_pos + 1;
  const char* const line_end = std::find_if(first, m_in + m_len, [](char c) { return c == '\r' || c == '\n'; });
  long end = find_close(m_pos, close);
  if (end < 0 || m_in + end > line_end) {
    const char* last = std::find(std::make_reverse_iterator(line_end), std::make_reverse_iterator(first), close).base();
    end = long((last != first ? last - 1 : line_end) - m_in);
  }
  start = m_pos + 1;
  size = end - start;
  m_pos = end < m_len ? end + 1 : end;
  skip_control_char();
  return true;
}

bool KvfCursor::get_same_body_range(char open, std::string_view body, char close, long& start, long& size) {
  const long n = long(body.size());
  if (peek() != static_cast<unsigned char>(open) || m_pos + n + 2 > m_len || m_in[m_pos + 1 + n] != close ||
      std::memcmp(m_in + m_pos + 1, body.data(), body.size()) != 0)
    return false;
  // A body of bytes below 0x80 is scanned byte by byte or block by block
  // alike, and the scan that found its close looked at no byte after it.
  long at = 0;
  for (; at + kByteBlock <= n; at += kByteBlock)
    if (BlockHighBytes(body.data() + at) != 0) return false;
  if (std::any_of(body.begin() + at, body.end(), [](char c) { return is_high(static_cast<unsigned char>(c)); }))
    return false;
  start = m_pos + 1;
  size = n;
  m_pos = start + n + 1;
  skip_control_char();
  return true;
}

long KvfCursor::get_body_size(char open, char close) {
  long start = 0, size = 0;
  return get_body_range(open, close, start, size) ? size : 0;
}

bool KvfCursor::get_body(char open, char close, std::string_view& body) {
  long start = 0, size = 0;
  body = std::string_view();
  if (!get_body_range(open, close, start, size)) {
    caution(kUnclosedGroup);
    return false;
  }
  body = std::string_view(m_in + start, size_t(size));
  return true;
}

bool KvfCursor::get_scanned_params(char open, char close, KvfParams& params) {
  long start = 0, size = 0;
  if (!get_body_range(open, close, start, size)) {
    caution(kUnclosedGroup);
    return false;
  }
  params.cut(std::string_view(m_in + start, size_t(size)));
  return true;
}

bool KvfCursor::skip_same_group(char open, std::string_view body, char close) {
  const long size = long(body.size());
  if (peek() != static_cast<unsigned char>(open) || m_pos + size + 2 > m_len || m_in[m_pos + 1 + size] != close ||
      std::memcmp(m_in + m_pos + 1, body.data(), body.size()) != 0)
    return false;
  m_pos += size + 2;
  skip_control_char();
  return true;
}

void KvfCursor::skip_unsupport_command() {
  if (skip_control_char() < 0) return;
  if (peek() == '{') {
    get_body_size('{', '}');
    return;
  }
  if (peek() == '[') {
    get_body_size('[', ']');
    if (peek() == '{') {
      get_body_size('{', '}');
      return;
    }
    if (peek() != '(') return;
  }
  if (peek() == '(') {
    get_body_size('(', ')');
    if (peek() == '{') get_body_size('{', '}');
  }
}

void KvfCursor::caution(std::string_view reason) {
  ++m_cautions;
  if (m_first_reason != nullptr && m_first_reason->empty()) *m_first_reason = reason;
  if (m_alert_shown != nullptr) {
    if (*m_alert_shown) return;
    *m_alert_shown = true;
  }
  CautionAlertToUser(kMessageStrings, kNotAllReadMessage, reason, kCautionAlert);
}

// The decimal m / 10^k that reads back to the float (both exact in a float,
// one rounding: as from_chars reads it) lies within half a float step of it,
// far nearer than half a step of six digits: it is the float rounded to six
// digits, and with the fewest places it has no trailing zero, as "%g" drops
// them.
char* kvf_put_short_decimal(char* p, double x) {
  const float f = float(x);
  const double magnitude = std::fabs(x);
  if (double(f) != x || !(magnitude < 1e5)) return nullptr;
  constexpr int kMostPlaces = 4;
  constexpr long kScales[kMostPlaces + 1] = {1, 10, 100, 1000, 10000};
  constexpr long kMostWhole = 1000000;  // six digits
  for (int places = 1; places <= kMostPlaces; ++places) {
    const long scale = kScales[places];
    const long whole = long(magnitude * double(scale) + 0.5);
    if (whole >= kMostWhole) return nullptr;
    if (whole == 0 || float(whole) / float(scale) != std::fabs(f)) continue;
    if (x < 0) *p++ = '-';
    p = std::to_chars(p, p + 20, whole / scale).ptr;
    *p++ = '.';
    long fraction = whole % scale;
    for (int d = places - 1; d >= 0; --d, fraction /= 10) p[d] = char('0' + fraction % 10);
    return p + places;
  }
  return nullptr;
}

char* kvf_put(char* p, KvfPadded v) {
  char digits[20];
  const bool negative = v.value < 0;
  const unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(v.value) : static_cast<unsigned long>(v.value);
  char* const end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  const long length = long(end - digits) + (negative ? 1 : 0);
  // printf puts the sign before zeros, after blanks.
  if (negative && v.fill == '0') *p++ = '-';
  for (long i = length; i < v.width; ++i) *p++ = v.fill;
  if (negative && v.fill != '0') *p++ = '-';
  std::memcpy(p, digits, size_t(end - digits));
  return p + (end - digits);
}
