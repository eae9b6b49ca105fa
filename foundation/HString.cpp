/*
 * Keeps a text in one relocatable block with its length beside it, and converts between C, Pascal
 * and decimal forms. Text brought in by copy, cat and assignment goes through ncopy or ncat, which
 * check the length, resize the block, move the bytes and write the final NUL; formatted text is
 * first built in the shared buffer and then handed to the same two. Resizing unlocks the block and
 * may move it, so these edits clear m_locked and pointers taken earlier go stale. The Pascal and
 * decimal helpers write into buffers whose room the caller must provide.
 */
#include "foundation/HString.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "foundation/alerts.h"
#include "platform/text/TextEncoding.h"

namespace {

constexpr UInt32 kFormatStep = 0x8000;

// The shared formatting buffer: a locked block that only grows, in whole steps.
Handle gFormatBuffer = nullptr;
// Zero exactly while there is no buffer: the two are set together and released together.
UInt32 gFormatSize = 0;

void SetUpFormatBuffer() {
  if (gFormatBuffer != nullptr) return;
  gFormatBuffer = NewHandleClear(kFormatStep);
  if (gFormatBuffer == nullptr) return;  // the next string tries again
  HLock(gFormatBuffer);
  gFormatSize = kFormatStep;
}

// Grows the buffer to the first whole step that holds `need` bytes.
bool GrowFormatBuffer(UInt64 need) {
  if (gFormatBuffer == nullptr) SetUpFormatBuffer();
  if (gFormatBuffer == nullptr) return false;
  if (need <= gFormatSize) return true;
  // Rounds up to whole steps: a need of 40000 gives 65536, while 65536 stays 65536.
  const UInt64 size = (need + kFormatStep - 1) / kFormatStep * kFormatStep;
  if (size > UInt64(kMaxBlockSize)) return false;
  // The block must be unlocked to be free to move while it grows. It is locked again whether or
  // not that worked, and gFormatSize changes only on success, so after a failure the old size
  // still describes the block.
  HUnlock(gFormatBuffer);
  SetHandleSize(gFormatBuffer, Size(size));
  const bool ok = MemError() == noErr;
  HLock(gFormatBuffer);
  if (ok) gFormatSize = UInt32(size);
  return ok;
}

// Where p lies inside the block h, or -1: a text taken from the block itself is
// found again after the block is resized (and perhaps moved).
long OffsetInto(const char* p, Handle h) {
  if (h == nullptr || p == nullptr) return -1;
  const char* begin = *h;
  return p >= begin && p < begin + GetHandleSize(h) ? long(p - begin) : -1;
}

// Numbers in the program's text are those of the "C" locale, whatever
// locale a library or a desktop toolkit may have set: every formatting runs
// with the "C" locale on its thread.
class CLocaleScope {
 public:
  // The thread's former locale comes back on every way out of the scope, early returns and
  // exceptions included.
  CLocaleScope() : m_previous(uselocale(c_locale())) {}
  ~CLocaleScope() { uselocale(m_previous); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  // Made once; should it fail, uselocale(0) changes nothing.
  static locale_t c_locale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
  }
  locale_t m_previous;
};

// The largest length accepted is 2147483646, so that the n + 1 in resize, which makes room for the
// NUL, still fits an SInt32.
SInt32 CheckedLength(UInt64 n) {
  if (n >= UInt64(std::numeric_limits<SInt32>::max())) throw MemoryFullError();
  return SInt32(n);
}

}  // namespace

HString::HString(const HString& other) {
  initial();
  if (other.m_text != nullptr) {
    // Each string disposes its own m_text in the destructor, so the copy needs a block of its own.
    copy_handle(other.m_text, &m_text);
    HUnlock(m_text);
    m_len = other.m_len;
  }
}

HString::HString(const char* text) {
  initial();
  // ncopy takes the bytes as they are; copy(text) would read them as a format.
  if (text != nullptr) ncopy(text, long(std::strlen(text)));
}

HString::HString(const unsigned char* pascal) {
  initial();
  if (pascal != nullptr) copy(pascal);
}

HString::~HString() { dispose_handle(m_text); }

// Forgets m_text without releasing it, so it is for a string that owns no block yet; empty() is
// the one that releases.
void HString::initial() {
  m_text = nullptr;
  m_len = 0;
  m_locked = 0;
  SetUpFormatBuffer();
  s_format_buffer_set_up = gFormatBuffer != nullptr;
}

void HString::empty() {
  dispose_handle(m_text);
  m_text = nullptr;
  m_len = 0;
  m_locked = 0;
}

Handle HString::detach() {
  Handle h = m_text;
  if (h != nullptr) HUnlock(h);
  m_text = nullptr;
  m_len = 0;
  m_locked = 0;
  return h;
}

bool HString::attach(char** block) {
  if (block == nullptr) return false;
  // Adopting the block the string already holds must not dispose it first.
  if (block != m_text) dispose_handle(m_text);
  m_text = block;
  const Size size = GetHandleSize(block);
  // The length is taken from the block's size, not by searching for the NUL, so the NUL has to be
  // the last byte: a block of 6 bytes gives length 5.
  m_len = size > 0 ? SInt32(size - 1) : 0;
  HUnlock(block);
  m_locked = 0;
  return true;
}

void HString::ensure_block() {
  if (m_text == nullptr) m_text = new_handle(0);
}

void HString::resize(SInt32 n) {
  ensure_block();
  HUnlock(m_text);
  set_handle_size(m_text, n + 1);
}

bool HString::ncopy(const char* p, long n) {
  if (p == nullptr || n < 0) return false;
  const SInt32 len = CheckedLength(UInt64(n));
  std::string keep;
  // When p points into this string's own block, resizing could cut off or move the source, so the
  // bytes are first set aside in keep, which lives until the memcpy.
  if (OffsetInto(p, m_text) >= 0) p = (keep.assign(p, size_t(n))).data();
  resize(len);
  std::memcpy(*m_text, p, size_t(len));
  (*m_text)[len] = 0;
  m_locked = 0;
  m_len = len;
  return true;
}

bool HString::ncat(const char* p, long n) {
  if (p == nullptr || n < 0) return false;
  // Added in 64 bits, so the sum cannot wrap before it is checked.
  const SInt32 len = CheckedLength(UInt64(m_len) + UInt64(n));
  // An offset is enough here, with no copy aside, because growing keeps the old bytes. Appending
  // "abc" to itself finds offset 0, grows to length 6 and copies 3 bytes from the block's new
  // place to offset 3.
  const long inside = OffsetInto(p, m_text);
  resize(len);
  const char* from = inside >= 0 ? *m_text + inside : p;
  std::memmove(*m_text + m_len, from, size_t(n));
  (*m_text)[len] = 0;
  m_locked = 0;
  m_len = len;
  return true;
}

bool HString::copy(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = this->format(false, format, args);
  va_end(args);
  return ok;
}

bool HString::cat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = this->format(true, format, args);
  va_end(args);
  return ok;
}

// The shared buffer grows to hold the whole string being built, and nothing
// is written past it. A format without a conversion is its own text and is
// taken as it stands; any other is formatted once into the buffer, and a
// second time only when the buffer was too small for the formatted text.
bool HString::format(bool append, const char* format, va_list args) {
  if (format == nullptr) return false;
  const UInt64 base = append ? UInt64(m_len) : 0;
  // strcspn stops at the first per-cent sign or at the end, so a NUL at that place means there is
  // no conversion.
  const size_t plain = std::strcspn(format, "%");
  if (format[plain] == 0) {
    if (!GrowFormatBuffer(base + plain + 1)) {
      say_alert("Buffer overflow.");
      return false;
    }
    return append ? ncat(format, long(plain)) : ncopy(format, long(plain));
  }
  if (gFormatBuffer == nullptr) SetUpFormatBuffer();
  const CLocaleScope c_locale;
  const UInt32 had = gFormatBuffer != nullptr ? gFormatSize : 0;
  va_list first;
  // vsnprintf uses up the list it is given, and args may be needed for a second pass.
  va_copy(first, args);
  // Without a buffer the size is 0, and the call only measures the text.
  const int n = std::vsnprintf(had != 0 ? *gFormatBuffer : nullptr, had, format, first);
  va_end(first);
  if (n < 0) return false;
  // Appending counts the text already held: with had at 32768, a length of 32760 and 20 new bytes
  // need 32781, so the buffer grows to 65536. The 20 bytes had fitted, though, and are not
  // formatted again.
  const UInt64 need = base + UInt64(n) + 1;
  if (need > had) {
    if (!GrowFormatBuffer(need)) {
      say_alert("Buffer overflow.");
      return false;
    }
    // Growing keeps the bytes: only a text that was cut is formatted again.
    if (UInt64(n) + 1 > had) std::vsnprintf(*gFormatBuffer, gFormatSize, format, args);
  }
  return append ? ncat(*gFormatBuffer, n) : ncopy(*gFormatBuffer, n);
}

// An empty Pascal string is refused like null, and the old text stays.
bool HString::copy(const unsigned char* pascal) {
  if (pascal == nullptr || pascal[0] == 0) return false;
  return ncopy(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

bool HString::copy(char c) { return ncopy(&c, 1); }

bool HString::copy(const HString& other) {
  if (is_empty() && other.is_empty()) return false;
  // Copying a string to itself works, because ncopy notices that the source lies in its own block.
  if (other.m_text != nullptr) ncopy(*other.m_text, other.m_len);
  return true;
}

HString& HString::operator=(const char* text) {
  if (text != nullptr) ncopy(text, long(std::strlen(text)));
  return *this;
}

HString& HString::operator=(const unsigned char* pascal) {
  copy(pascal);
  return *this;
}

HString& HString::operator=(const HString& other) {
  copy(other);
  return *this;
}

bool HString::cat(char c) { return ncat(&c, 1); }

bool HString::cat(const unsigned char* pascal) {
  if (pascal == nullptr) return false;
  return ncat(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

bool HString::cat(const HString& other) {
  if (is_empty() && other.is_empty()) return false;
  if (other.m_text != nullptr) ncat(*other.m_text, other.m_len);
  return true;
}

bool HString::is_empty() const { return m_text == nullptr || m_len == 0; }

signed char HString::characterAtIndex(long i) const {
  if (m_text == nullptr || i < 0 || i >= m_len) return 0;
  // Bytes from 128 up come out negative: 142 is returned as -114.
  return static_cast<signed char>((*m_text)[i]);
}

std::string_view HString::view() const {
  return m_text == nullptr ? std::string_view() : std::string_view(*m_text, size_t(m_len));
}

void HString::lock() {
  if (m_text == nullptr) return;
  HLock(m_text);
  // A flag, not a count: one unlock undoes any number of locks.
  m_locked = 1;
}

void HString::unlock() {
  if (m_text == nullptr) return;
  HUnlock(m_text);
  m_locked = 0;
}

char* HString::get_ptr() { return m_text != nullptr && m_locked == 1 ? *m_text : nullptr; }

bool HString::del(long first, long end) {
  if (first < 0 || first >= m_len || end >= m_len || end < first) return false;
  char* text = *m_text;
  // The + 1 brings the NUL along. Deleting 1 to 3 from "abcdef" moves the 4 bytes "def" and NUL to
  // offset 1, leaving "adef" with length 4.
  std::memmove(text + first, text + end, size_t(m_len - end + 1));
  m_len -= SInt32(end - first);
  HUnlock(m_text);
  m_locked = 0;
  return true;
}

bool HString::to_pascal(unsigned char* out) {
  if (out == nullptr) return false;
  // The length byte can say no more than 255: a text of 300 bytes is cut to 255 and the result is
  // false. out needs n + 1 bytes.
  const long n = m_len < 255 ? m_len : 255;
  out[0] = UInt8(n);
  if (n > 0) std::memcpy(out + 1, *m_text, size_t(n));
  if (m_text != nullptr) HUnlock(m_text);
  m_locked = 0;
  return m_len < 256;
}

// out must hold length() + 1 bytes.
bool HString::to_c(char* out) {
  if (out == nullptr) return false;
  if (m_len > 0) std::memcpy(out, *m_text, size_t(m_len));
  out[m_len] = 0;
  if (m_text != nullptr) HUnlock(m_text);
  m_locked = 0;
  return true;
}

SInt16 HString::compare(const char* text) const {
  // Only a null text counts as empty on the right: "abc" against "" goes on to strcmp and compares
  // greater.
  if (m_len == 0 || text == nullptr) return 0;
  return SInt16(std::strcmp(*m_text, text));
}

SInt16 HString::compare(const HString& other) const {
  if (m_len == 0 || other.m_len == 0) return 0;
  return SInt16(std::strcmp(*m_text, *other.m_text));
}

UInt32 HString::format_buffer_size() { return gFormatSize; }

void HString::release_format_buffer() {
  DisposeHandle(gFormatBuffer);
  gFormatBuffer = nullptr;
  gFormatSize = 0;
  s_format_buffer_set_up = false;
}

bool operator==(const HString& a, const char* b) { return a.compare(b) == 0; }
bool operator!=(const HString& a, const char* b) { return a.compare(b) != 0; }
bool operator==(const HString& a, const HString& b) { return a.compare(b) == 0; }
bool operator!=(const HString& a, const HString& b) { return a.compare(b) != 0; }
bool operator>(const HString& a, const HString& b) { return a.compare(b) > 0; }
bool operator<(const HString& a, const HString& b) { return a.compare(b) < 0; }

void c2pas(char* s) {
  if (s == nullptr) return;
  size_t n = std::strlen(s);
  UInt8 lengthByte = UInt8(n);
  if (n >= 255) {
    n = 255;
    lengthByte = 254;
  }
  // The length byte takes the room of the NUL: "abc" and its NUL fill 4 bytes, and so do the 3 and
  // "abc". The result has no NUL.
  std::memmove(s + 1, s, n);
  s[0] = char(lengthByte);
}

void convertToPascalString(char* s) { c2pas(s); }

char* pas2c(char* s) {
  if (s == nullptr) return nullptr;
  const size_t n = UInt8(s[0]);
  std::memmove(s, s + 1, n);
  s[n] = 0;
  return s;
}

char* convertToCString(char* s) { return pas2c(s); }

// maxLength counts text bytes without the length byte, so out needs one byte more. text must not
// overlap out.
void PStrSet(unsigned char* out, std::string_view text, size_t maxLength) {
  const size_t n = std::min({text.size(), maxLength, size_t(255)});
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, text.data(), n);
}

unsigned char* PStrCopy(unsigned char* dst, const unsigned char* src) {
  if (dst != nullptr && src != nullptr) std::memmove(dst, src, size_t(src[0]) + 1);
  return dst;
}

unsigned char* PStrCat(unsigned char* dst, const unsigned char* src) {
  if (dst == nullptr || src == nullptr) return dst;
  // The combined length must stay within 255 and dst must have room for it. src may be dst itself:
  // "ab" becomes "abab".
  std::memmove(dst + 1 + dst[0], src + 1, src[0]);
  dst[0] = UInt8(dst[0] + src[0]);
  return dst;
}

// Blanks are tab, line feed, return and space. Trailing ones go first, by lowering the length byte
// alone, so a text of blanks is already empty before the loop that shifts bytes.
void removeLeadingAndTrailingSpaces(unsigned char* p) {
  if (p == nullptr) return;
  auto blank = [](unsigned char c) { return c == 9 || c == 10 || c == 13 || c == 32; };
  while (p[0] > 0 && blank(p[p[0]])) --p[0];
  while (p[0] > 0 && blank(p[1])) {
    std::memmove(p + 1, p + 2, size_t(p[0]) - 1);
    --p[0];
  }
}

int float2str(float value, unsigned n, char* out, bool plus) {
  if (out == nullptr) return 0;
  double x = value;
  // Zero, infinities and NaN are all written as "0", without a plus sign even when plus is set.
  if (x == 0 || !std::isfinite(x)) {
    out[0] = '0';
    out[1] = 0;
    return 1;
  }
  char* p = out;
  if (x < 0) {
    *p++ = '-';
    x = -x;
  } else if (plus) {
    *p++ = '+';
  }
  double i = std::trunc(x);
  // Rounds by adding slightly more than half a unit of the last decimal; the digits are then
  // simply cut. With n = 1, 1.25 gives f = 0.305 and "1.3", while 9.96 gives 1.015, which carries
  // into the whole part and ends as "10".
  double f = x - i + 0.55 / std::pow(10.0, double(n));
  if (f >= 1) {
    i += 1;
    f -= 1;
  }
  char* digits = p;
  // Digits come out lowest first, 120 as "021", and are reversed afterwards from digits, which
  // lies past the sign. Testing at the end gives a whole part of 0 its one digit.
  do {
    *p++ = char('0' + int(std::fmod(i, 10.0)));
    i = std::trunc(i / 10);
  } while (i >= 1);
  *p = 0;
  __str_rev(digits);
  if (f != 0 && n != 0) {
    *p++ = '.';
    for (unsigned k = 0; k < n; ++k) {
      f *= 10;
      const int d = int(f);
      *p++ = char('0' + d);
      f -= d;
    }
    while (p[-1] == '0') --p;
    // The zeros stop at the point at the latest, so those of the whole part are kept: "100.00"
    // becomes "100." and then "100".
    if (p[-1] == '.') --p;
  }
  *p = 0;
  return int(p - out);
}

void __str_rev(char* s) {
  if (s == nullptr) return;
  if (*s == '+' || *s == '-') ++s;
  size_t n = std::strlen(s);
  // The n > 1 test also keeps n - 1 - a from wrapping below zero for an empty text.
  for (size_t a = 0; n > 1 && a < n - 1 - a; ++a) std::swap(s[a], s[n - 1 - a]);
}

UInt8 Unicode2MacRoman(UInt32 u) {
  const int b = UnicodeToMacRoman(u);
  return b < 0 ? 0 : UInt8(b);
}

// The range is tested before the cast, which would otherwise turn 321 into 65.
UInt32 MacRoman2Unicode(UInt32 b) { return b > 255 ? 0 : MacRomanToUnicode(UInt8(b)); }
