// The tokens of KVF text: commands, groups, parameters and numbers, read
// through a cursor over bytes that come from outside (files, the clipboard,
// drags, annotations of exported files), so every step checks the bounds of
// the range it reads. The writer's escaping lives here too, beside the rules
// it has to satisfy.
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/HString.h"
#include "platform/base/MacTypes.h"

// The characters that have a meaning in the grammar: ( ) , [ \ ] { }.
bool eq_save_is_reserved_symbol(short c);

// White space of the grammar: TAB, LF, CR and space (no other byte).
inline bool kvf_is_white(unsigned char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// The bytes of a command name: the letters and "&". A table, as the name of
// every object read is measured by it.
inline constexpr auto kKvfCommandLetters = [] {
  std::array<bool, 256> letters{};
  for (int c = 'A'; c <= 'Z'; ++c) letters[size_t(c)] = letters[size_t(c - 'A' + 'a')] = true;
  letters['&'] = true;
  return letters;
}();
inline bool kvf_is_command_letter(unsigned char c) { return kKvfCommandLetters[c]; }

// True for null, empty, or only TAB, LF, CR and space.
bool is_null_string(const char* text);
bool is_null_string(std::string_view text);

// Appends a name (style, font, colour) or a title so that cutting the group
// into parameters gives it back byte for byte: a backslash goes before every
// reserved character, and before every byte of a run of bytes of 0x80 and
// above that stands right before one (such a byte followed by an escaping
// backslash would otherwise read as the lead byte of a two-byte character).
// Bytes below 0x20 are dropped when drop_controls is set. At most max_bytes
// are appended, never cutting an escape pair in two.
void kvf_escape_text(std::string& out, std::string_view text, bool drop_controls, long max_bytes = -1);
void kvf_escape_text(HString& out, std::string_view text, bool drop_controls, long max_bytes = -1);
// The same over a Pascal string.
void kvf_escape_text(std::string& out, const unsigned char* pascal, bool drop_controls, long max_bytes = -1);

// The writer's pieces: a character or a text as it stands, an integer in
// decimal as printf's "%d", "%ld" and "%lu" write it. kvf_cat appends its
// pieces in one go, without going through printf; kvf_put writes one piece at
// p and returns the end, kvf_most_bytes is the most a piece can take.
template <typename T>
concept KvfInteger = std::integral<T> && !std::same_as<T, char> && !std::same_as<T, bool>;

inline constexpr size_t kvf_most_bytes(char) { return 1; }
inline constexpr size_t kvf_most_bytes(std::string_view s) { return s.size(); }
template <KvfInteger T>
constexpr size_t kvf_most_bytes(T) {
  return 20;  // the digits and sign of a 64-bit number
}

inline char* kvf_put(char* p, char c) {
  *p = c;
  return p + 1;
}
inline char* kvf_put(char* p, std::string_view s) {
  if (!s.empty()) std::memcpy(p, s.data(), s.size());
  return p + s.size();
}
// Most numbers of a text are below 100: their digits are written at once.
template <KvfInteger T>
char* kvf_put(char* p, T v) {
  if (const auto small = static_cast<unsigned long long>(v); small < 100) {
    if (small >= 10) *p++ = char('0' + small / 10);
    *p = char('0' + small % 10);
    return p + 1;
  }
  return std::to_chars(p, p + kvf_most_bytes(v), v).ptr;
}

// Numbers of the settings: as printf's "%g" (KvfGeneral), "%.Nf" (KvfFixed)
// and "%0Nd" or "%Nd" (KvfPadded) write them in the "C" locale.
struct KvfGeneral {
  double value;
};
struct KvfFixed {
  double value;
  int digits;  // after the point, 0 to 9
};
struct KvfPadded {
  long value;
  int width;  // at most 20
  char fill;  // '0' or ' '
};

inline constexpr size_t kvf_most_bytes(KvfGeneral) { return 16; }  // "-1.23457e+308"
inline constexpr size_t kvf_most_bytes(KvfFixed) { return 330; }   // 309 digits, a sign, a point and nine
inline constexpr size_t kvf_most_bytes(KvfPadded) { return 20; }

// A float that a decimal of at most four places and six digits reads back
// to ("5.8", "0.25", "-7.5"; the settings' other numbers), as "%g" writes
// it: that decimal; null for any other value.
char* kvf_put_short_decimal(char* p, double x);
// A whole number of up to six digits (most of the settings' numbers) is
// written by "%g" as its digits alone, a short decimal as above; the general
// form's own path costs ten times as much. Negative zero keeps its sign there.
inline char* kvf_put(char* p, KvfGeneral v) {
  const double x = v.value;
  if (std::fabs(x) < 1e6 && x == std::trunc(x) && !(x == 0 && std::signbit(x)))
    return std::to_chars(p, p + kvf_most_bytes(v), long(x)).ptr;
  if (char* end = kvf_put_short_decimal(p, x)) return end;
  return std::to_chars(p, p + kvf_most_bytes(v), x, std::chars_format::general, 6).ptr;
}
inline char* kvf_put(char* p, KvfFixed v) {
  return std::to_chars(p, p + kvf_most_bytes(v), v.value, std::chars_format::fixed, v.digits).ptr;
}
char* kvf_put(char* p, KvfPadded v);

// Numbers after a comma each, ",7,0,-1": a row of a table in one piece.
template <KvfInteger T>
struct KvfCommaList {
  const T* values;
  size_t count;
};
template <KvfInteger T>
constexpr size_t kvf_most_bytes(KvfCommaList<T> list) {
  return list.count * (1 + kvf_most_bytes(T()));
}
template <KvfInteger T>
char* kvf_put(char* p, KvfCommaList<T> list) {
  for (size_t i = 0; i < list.count; ++i) p = kvf_put(kvf_put(p, ','), long(list.values[i]));
  return p;
}

// The writer puts its text together in a std::string (which grows by
// doubling) and hands it to an HString once: an HString's block is resized
// to the byte at every append. A line's pieces are put together on the stack
// and appended in one go (making room in the string first would clear it
// byte by byte); a longer line, or one with a fixed-point number (which may
// take hundreds of bytes), is written into the string itself.
inline constexpr size_t kKvfLineBytes = 512;
template <typename... Pieces>
void kvf_cat(std::string& out, const Pieces&... pieces) {
  const size_t most = (kvf_most_bytes(pieces) + ... + 0);
  if constexpr (!(std::same_as<Pieces, KvfFixed> || ...)) {
    if (most <= kKvfLineBytes) {
      char line[kKvfLineBytes];
      char* p = line;
      ((p = kvf_put(p, pieces)), ...);
      out.append(line, size_t(p - line));
      return;
    }
  }
  const size_t at = out.size();
  out.resize(at + most);
  char* p = out.data() + at;
  ((p = kvf_put(p, pieces)), ...);
  out.resize(size_t(p - out.data()));
}
// A lone text (most commands are one) is appended as it stands: the general
// form above would measure it twice and clear room for it first.
inline void kvf_cat(std::string& out, const char* text) { out.append(text); }
template <typename... Pieces>
void kvf_cat(HString& out, const Pieces&... pieces) {
  std::string text;
  kvf_cat(text, pieces...);
  out.ncat(text.data(), long(text.size()));
}

// Numbers as the C library's scanf reads "%d", "%ld" and "%f" in the "C"
// locale: leading white space, a sign, digits (and for "%f" a point and an
// exponent); the number ends where it cannot go on. False when the text does
// not begin with a number, or when the number does not fit or is not finite.
bool kvf_scan_int(std::string_view text, SInt32& out);
bool kvf_scan_long(std::string_view text, long long& out);
bool kvf_scan_float(std::string_view text, float& out);
// A text of one to nine digits and nothing else, the usual number of the
// settings and the attribute lists, read inline: the scans above give it the
// same value (a float takes the nearest, as from_chars rounds). False,
// out untouched, for any other text.
inline bool kvf_read_digits(std::string_view text, SInt32& out) {
  if (text.empty() || text.size() > 9) return false;
  SInt32 v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

// The text of a title or creator line, uncut, with the writer's escapes
// taken as data: a backslash before a reserved character or a byte of 0x80
// and above. Any other backslash is text (older files wrote titles without
// escapes).
std::string kvf_unescape(std::string_view text);

// The parameters of a parenthesised or bracketed group: cut at every comma
// that is not escaped, a backslash taking the next byte as data, a lead byte
// of 0x80 or above taking an escaping-looking backslash as its second byte
// when the byte after is 0x80 or above, the end, or ")". An empty group has
// no parameters. A group the cursor reads with no escape, brace or byte of
// 0x80 and above (nearly every one) is cut in place: its texts are views
// into the bytes read, valid while they are. Any other group's texts are
// copies, each followed by a NUL, kept in the object itself for a short
// group and on the heap for a long one.
class KvfParams {
 public:
  KvfParams() = default;
  explicit KvfParams(std::string_view body) { cut(body); }
  KvfParams(const KvfParams& other) { *this = other; }
  KvfParams& operator=(const KvfParams& other);
  void cut(std::string_view body);
  // Cuts the group whose bytes begin at text, before its close is known,
  // when the group is plain: no escape, brace or byte of 0x80 or above
  // before its close (the first one), and no more parameters than the
  // object lists itself. Such a group cuts as cut() cuts its body, found in
  // the same pass, its texts left where they are. The close's offset, or -1
  // (and no parameters) for any other group.
  long cut_plain(const char* text, long len, char close);

  SInt32 count() const { return m_count; }
  // The text of parameter i; empty past the end.
  std::string_view text(SInt32 i) const {
    if (i < 0 || i >= m_count) return std::string_view();
    const size_t* s = starts();
    return std::string_view(bytes() + s[i], s[i + 1] - s[i] - 1);
  }
  // Absent: past the end, empty, or only white space.
  bool blank(SInt32 i) const { return is_null_string(text(i)); }
  // Numbers; most parameters of an attribute list are left empty, so an
  // empty one is answered here, without a call.
  bool get_int(SInt32 i, SInt32& out) const {
    const std::string_view t = text(i);
    return kvf_read_digits(t, out) || (!t.empty() && kvf_scan_int(t, out));
  }
  bool get_long(SInt32 i, long long& out) const {
    const std::string_view t = text(i);
    SInt32 digits = 0;
    if (kvf_read_digits(t, digits)) return out = digits, true;
    return !t.empty() && kvf_scan_long(t, out);
  }
  bool get_float(SInt32 i, float& out) const {
    const std::string_view t = text(i);
    SInt32 digits = 0;
    if (kvf_read_digits(t, digits)) return out = float(digits), true;
    return !t.empty() && kvf_scan_float(t, out);
  }
  // Parameter i as a Pascal string cut to max_len (at most 255) bytes.
  void get_pascal(SInt32 i, unsigned char* out, UInt8 max_len) const;
  // Whether the group was cut in place, and then its bytes between open and
  // close.
  bool in_place() const { return m_in_place != nullptr; }
  std::string_view in_place_body() const { return std::string_view(m_in_place, m_in_place_size); }

 private:
  static constexpr size_t kNearBytes = 240;
  static constexpr size_t kNearItems = 24;
  const char* bytes() const { return m_bytes; }
  const size_t* starts() const { return m_starts; }
  // Points bytes() and starts() at where the texts now lie: the text itself,
  // the object, or the heap. Kept in two fields, as every parameter read
  // asks them.
  void point_at_texts() {
    m_bytes = m_in_place != nullptr ? m_in_place : m_far_bytes.empty() ? m_near_bytes : m_far_bytes.data();
    m_starts = m_far_starts.empty() ? m_near_starts : m_far_starts.data();
  }

  SInt32 m_count = 0;
  // Parameter i is bytes()[starts()[i]] up to the byte before starts()[i + 1]
  // (its comma, its close or its NUL).
  const char* m_in_place = nullptr;  // a plain group's bytes, its texts not copied
  size_t m_in_place_size = 0;
  char m_near_bytes[kNearBytes];
  size_t m_near_starts[kNearItems + 1];
  std::vector<char> m_far_bytes;
  std::vector<size_t> m_far_starts;
  const char* m_bytes = m_near_bytes;
  const size_t* m_starts = m_near_starts;
};

// The stored form of get_parameter: the parameters one after the other, each
// ended by a NUL; returns their number.
SInt32 get_parameter(const HString& body, HString& out);

// A note for each "{" of a text: where it closes (the distance; 0 for not
// known; the top bit for a close that leans on the byte after it), or that
// it does not close before the end of a range a scan reached (the distance
// to that end, with kNoCloseBefore; the top bit when the scan stepped on a
// byte of 0x80 and above after the brace, so that the answer holds for a
// range ending at that very byte only). The notes
// are found by the brace's rank among the text's braces, so they take four
// bytes a brace and a fifth of a byte a byte of text, rather than four bytes
// a byte: on a first reading every fresh page is a cost of its own.
class KvfBraceNotes {
 public:
  bool empty() const { return m_words.empty(); }
  void clear() {
    m_words.clear();
    m_ranks.clear();
    m_notes.clear();
  }
  // Places for the braces of the text, each note 0.
  void make(const char* text, long len);
  // The note of the brace at offset at; null where no brace stands.
  const UInt32* slot(long at) const;
  UInt32* slot(long at);
  // The braces before offset at, which is the rank of a brace standing there.
  UInt32 rank(long at) const;
  // The note of the brace of that rank; null past the last brace.
  UInt32* note(UInt32 rank) { return rank < m_notes.size() ? &m_notes[rank] : nullptr; }
  // The note of the brace at offset at as it stands (0 where no brace stands
  // or none is noted yet). Inline, its block's word read once: every group
  // a reader opens asks it.
  UInt32 noted(long at) const {
    const size_t w = size_t(at) / 64;
    if (w >= m_words.size()) return 0;
    const uint64_t word = m_words[w], bit = uint64_t(1) << (at % 64);
    return (word & bit) != 0 ? m_notes[m_ranks[w] + count_bits(word & (bit - 1))] : 0;
  }
  // The bits set in word, in a few register steps: the baseline target has
  // no POPCNT, and std::popcount is then a library call on every note.
  static constexpr UInt32 count_bits(uint64_t word) {
    word -= (word >> 1) & 0x5555555555555555u;
    word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return UInt32((word * 0x0101010101010101u) >> 56);
  }
  // A note's top bit: the close leans on the byte after it (or, with
  // kNoCloseBefore, the scan stepped on a byte of 0x80 and above).
  static constexpr UInt32 kLeansOnNextByte = 0x80000000u;
  // The brace does not close before the distance noted.
  static constexpr UInt32 kNoCloseBefore = 0x40000000u;
  static constexpr UInt32 kDistance = kNoCloseBefore - 1;

 private:
  std::vector<uint64_t> m_words;  // a bit for each "{", 64 bytes of text a word
  std::vector<UInt32> m_ranks;    // the braces before each word
  std::vector<UInt32> m_notes;
};

// A cursor over a range of bytes. Reading a group narrows the cursor to the
// group's bytes and puts the old range back afterwards (KvfNarrow).
class KvfCursor {
 public:
  KvfCursor() = default;
  // The whole of text, of len bytes.
  void set(const char* text, long len);

  const char* in() const { return m_in; }
  long pos() const { return m_pos; }
  long len() const { return m_len; }
  void set_pos(long pos) { m_pos = pos < 0 ? 0 : pos > m_len ? m_len : pos; }
  bool at_end() const { return m_pos >= m_len; }
  // The next byte, or -1 at the end.
  int peek() const { return m_pos < m_len ? static_cast<unsigned char>(m_in[m_pos]) : -1; }
  // Moves past the byte under the cursor and the white space after it.
  void skip_byte();

  // Moves past TAB, LF, CR and space; the new offset, or -1 at the end.
  // Inline: it is asked after every command and group.
  long skip_control_char() {
    while (m_pos < m_len && kvf_is_white(static_cast<unsigned char>(m_in[m_pos]))) ++m_pos;
    return m_pos < m_len ? m_pos : -1;
  }
  // At "\": the command name into name (an empty name for a backslash that no
  // letter follows), then past white space; true. False, nothing consumed,
  // at the end or when the next byte is not "\".
  bool get_command(HString& name);
  // The same with the name as a view into the text (valid while it is).
  // Inline: every object and settings item begins with one.
  bool get_command(std::string_view& name) {
    if (peek() != '\\') {
      name = std::string_view();
      return false;
    }
    const long start = m_pos + 1;
    long p = start;
    while (p < m_len && kvf_is_command_letter(static_cast<unsigned char>(m_in[p]))) ++p;
    name = std::string_view(m_in + start, size_t(p - start));
    m_pos = p;
    skip_control_char();
    return true;
  }
  // At open: the size of the group up to its matching close, the cursor past
  // it and the white space after. 0 with the cursor unchanged when open is
  // not next or close is missing; 0 with the cursor moved for an empty group.
  long get_body_size(char open, char close);
  // Like get_body_size, the bytes between (escapes kept) as a view into the
  // text in body (valid while it is); false, body empty, when the group is
  // not there or does not close, after the caution alert (shown once per
  // load).
  bool get_body(char open, char close, std::string_view& body);
  // The group's range without copying: its first byte's offset and size.
  bool get_body_range(char open, char close, long& start, long& size);
  // The same for a group that ends on its own line, as a title does (older
  // files did not escape a backslash, so "\TITLE(C:\)" must not reach into
  // the next line): the close the scan finds when it lies on the group's
  // line, else the last close of that line, else the line's end.
  bool get_line_body_range(char open, char close, long& start, long& size);
  // At open: when the group's bytes are those of body (a group's bytes as
  // get_body_range found them in some text) and close follows them, the
  // range get_body_range gives, found by comparing instead of scanning for
  // the close. Only a body with no byte of 0x80 and above is taken (the
  // two-byte rule may look past a close); else, and when the bytes differ,
  // false with nothing consumed.
  bool get_same_body_range(char open, std::string_view body, char close, long& start, long& size);
  // Reads a parameter group into params; false (with the alert) as get_body.
  // A plain group (nearly every one) is cut inline, in the pass that finds
  // its close; any other goes through the scan.
  bool get_params(char open, char close, KvfParams& params) {
    if (peek() != static_cast<unsigned char>(open)) return get_scanned_params(open, close, params);
    const long close_at = params.cut_plain(m_in + m_pos + 1, m_len - m_pos - 1, close);
    if (close_at < 0) return get_scanned_params(open, close, params);
    m_pos += close_at + 2;
    skip_control_char();
    return true;
  }
  // At open: when the group's bytes are those of body, a plain group's, and
  // close follows them, moves past the group and the white space after it
  // as get_params does; else false, nothing consumed.
  bool skip_same_group(char open, std::string_view body, char close);
  // Skips the groups of a command that the reader does not know.
  void skip_unsupport_command();

  // Where the caution alert records that it was shown (null shows it every
  // time; a flag already set shows none), and where the first reason is
  // kept, shown or not (null: nowhere).
  void set_alert_flag(bool* shown, std::string* first_reason = nullptr) {
    m_alert_shown = shown;
    m_first_reason = first_reason;
  }
  // The caution alert that not all of the text could be read, naming why
  // ("a group that does not close").
  void caution(std::string_view reason);
  // The cautions asked for so far, shown or not: whether a stretch of text
  // was read without one.
  long cautions() const { return m_cautions; }

 private:
  friend class KvfNarrow;
  // get_params for a group that is not plain (or not there).
  bool get_scanned_params(char open, char close, KvfParams& params);
  // The offset of the group's closing character, or -1 when it has none: a
  // brace's close (or its want of one) an earlier scan noted, else found by
  // a scan.
  long find_close(long open_at, char close) {
    const long known = close == '}' ? known_close(open_at) : kCloseNotKnown;
    return known != kCloseNotKnown ? known : scan_for_close(open_at, close);
  }
  long scan_for_close(long open_at, char close);
  // The close of the brace at offset open_at as an earlier scan found it,
  // when that answer holds in the current range: its offset, -1 when it has
  // none in the range, kCloseNotKnown when the notes do not tell.
  static constexpr long kCloseNotKnown = -2;
  long known_close(long open_at) const {
    const long at = long(m_in - m_text) + open_at;
    if (at < 0 || at >= m_text_len) return kCloseNotKnown;
    const UInt32 note = m_closes.noted(at);
    if (note == 0) return kCloseNotKnown;
    const long distance = long(note & KvfBraceNotes::kDistance);
    const bool top_bit = (note & KvfBraceNotes::kLeansOnNextByte) != 0;
    if ((note & KvfBraceNotes::kNoCloseBefore) != 0) {
      // A shorter range takes the same steps up to its end when no step
      // began with a byte of 0x80 and above (only those look ahead).
      const long scanned_to = open_at + distance;
      return m_len == scanned_to || (m_len < scanned_to && !top_bit) ? -1 : kCloseNotKnown;
    }
    const long close_at = open_at + distance;
    const long needs = top_bit ? close_at + 1 : close_at;
    return needs < m_len ? close_at : kCloseNotKnown;
  }
  // leans_on_next: the scan looked at the byte after the close (see known_close).
  void remember_close(long open_at, long close_at, bool leans_on_next);
  // A brace a scan passed, with its rank among the text's braces (found
  // from the block it stands in, not looked up brace by brace). Eight bytes,
  // as a text of unclosed groups holds one for each of its braces: the
  // offset in the range, which like the ranks is counted in 32 bits (texts
  // are read to 16 MB).
  struct OpenBrace {
    UInt32 at;
    UInt32 rank;
  };
  void note_close(const OpenBrace& open, long close_at, bool leans_on_next);
  // A scan reached the end of the range without the close of the brace at
  // open_at, nor of the braces still open on its way; last_high_step is
  // where its last step on a byte of 0x80 and above began (-1: none).
  void note_no_close(long open_at, char close, long last_high_step);

  const char* m_in = nullptr;
  long m_pos = 0;
  long m_len = 0;
  bool* m_alert_shown = nullptr;
  std::string* m_first_reason = nullptr;
  long m_cautions = 0;
  // The whole text, of which m_in is a part.
  const char* m_text = nullptr;
  long m_text_len = 0;
  // A scan for a group's end passes every group nested in it: it notes where
  // each of their braces closes, so that reading a nested group does not
  // scan its bytes again. Made at the first scan of each text.
  KvfBraceNotes m_closes;
  std::vector<OpenBrace> m_open_braces;
};

// The bytes the cursors of this process have stepped over looking for
// where groups close: what bounds the work of reading a text (a text whose
// groups were each searched to its end would count its bytes once per level).
long kvf_bytes_scanned();

// Narrows a cursor to a sub-range of its text for its lifetime. Inline:
// every group a reader opens narrows.
class KvfNarrow {
 public:
  KvfNarrow(KvfCursor& cursor, long start, long size)
      : m_cursor(cursor), m_in(cursor.m_in), m_pos(cursor.m_pos), m_len(cursor.m_len) {
    if (start < 0 || start > m_len) start = m_len;
    if (size < 0 || size > m_len - start) size = m_len - start;
    cursor.m_in = m_in + start;
    cursor.m_len = size;
    cursor.m_pos = 0;
  }
  ~KvfNarrow() {
    m_cursor.m_in = m_in;
    m_cursor.m_pos = m_pos;
    m_cursor.m_len = m_len;
  }
  KvfNarrow(const KvfNarrow&) = delete;
  KvfNarrow& operator=(const KvfNarrow&) = delete;

 private:
  KvfCursor& m_cursor;
  const char* m_in;
  long m_pos;
  long m_len;
};
