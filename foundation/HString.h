// HString: the program's text class. A byte string (Mac OS Roman) in a
// relocatable block that always ends with a NUL; printf-style copy and cat
// format through one buffer shared by every string of the process, and
// write numbers as the "C" locale does whatever the process's locale.
//
// Beside it: the Pascal-string helpers (a length byte and at most 255 bytes),
// the decimal writer float2str, and the Mac OS Roman / Unicode maps.
//
// Single-threaded: formatted copy and cat share the formatting buffer, so one
// runs at a time and no argument may point into that buffer.
#pragma once

#include <cstdarg>
#include <string_view>

#include "foundation/memory.h"

#if defined(__GNUC__)
#define DZ_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define DZ_PRINTF_FORMAT(fmt, first)
#endif

class HString {
 public:
  // Empty, with no block; sets up the shared formatting buffer when it is
  // missing. Inline, the buffer's state asked of a flag: every node of a tree
  // holds a name.
  HString() {
    if (!s_format_buffer_set_up) initial();
  }
  HString(const HString& other);
  // The C text unchanged: a per-cent sign is an ordinary byte.
  HString(const char* text);
  HString(const unsigned char* pascal);
  virtual ~HString();

  // Clears the fields and sets up the shared formatting buffer when missing.
  void initial();
  // Releases the block: no block, length 0.
  void empty();
  // Gives the block to the caller, who then owns it; the string is left empty.
  Handle detach();
  // Adopts a block holding a NUL-terminated text; false for null.
  bool attach(char** block);

  // Replacing the text.
  bool copy(const char* format, ...) DZ_PRINTF_FORMAT(2, 3);
  bool copy(const unsigned char* pascal);
  bool copy(char c);
  bool ncopy(const char* p, long n);
  bool copy(const HString& other);
  HString& operator=(const char* text);
  HString& operator=(const unsigned char* pascal);
  HString& operator=(const HString& other);

  // Appending.
  bool cat(char c);
  bool ncat(const char* p, long n);
  bool cat(const char* format, ...) DZ_PRINTF_FORMAT(2, 3);
  bool cat(const unsigned char* pascal);
  bool cat(const HString& other);

  bool is_empty() const;
  signed char characterAtIndex(long i) const;
  long length() const { return m_len; }
  Handle handle() const { return m_text; }
  // The text without locking: valid until the string next changes.
  std::string_view view() const;

  void lock();
  void unlock();
  // The text while the string is locked through lock(); otherwise null.
  char* get_ptr();

  // Removes the bytes from first up to, not including, end; the block keeps
  // its size. Refused when first or end is not below the length, or end < first.
  bool del(long first, long end);
  // The first min(length, 255) bytes as a Pascal string; false when cut.
  bool to_pascal(unsigned char* out);
  bool to_c(char* out);

  // strcmp of the texts (low 16 bits); 0 whenever either side is empty, so an
  // empty string equals every string.
  SInt16 compare(const char* text) const;
  SInt16 compare(const HString& other) const;

  // The shared formatting buffer's size in bytes (0 before the first string),
  // and a test hook that releases it so the next string starts afresh.
  static UInt32 format_buffer_size();
  static void release_format_buffer();

 private:
  bool format(bool append, const char* format, va_list args) DZ_PRINTF_FORMAT(3, 0);
  void ensure_block();
  // Sets the block to n text bytes and a NUL; throws kMemoryFull.
  void resize(SInt32 n);

  Handle m_text = nullptr;
  SInt32 m_len = 0;
  SInt16 m_locked = 0;
  // Set when initial() finds the formatting buffer there, cleared when it is
  // released; while clear, a new string asks initial().
  static inline bool s_format_buffer_set_up = false;
};

bool operator==(const HString& a, const char* b);
bool operator!=(const HString& a, const char* b);
bool operator==(const HString& a, const HString& b);
bool operator!=(const HString& a, const HString& b);
bool operator>(const HString& a, const HString& b);
bool operator<(const HString& a, const HString& b);

// Pascal strings. c2pas and pas2c convert in place.
void c2pas(char* s);
void convertToPascalString(char* s);
char* pas2c(char* s);
char* convertToCString(char* s);
unsigned char* PStrCopy(unsigned char* dst, const unsigned char* src);
unsigned char* PStrCat(unsigned char* dst, const unsigned char* src);
// The text of a Pascal string.
inline std::string_view PStrView(const unsigned char* p) { return {reinterpret_cast<const char*>(p + 1), p[0]}; }
// Sets a Pascal string to `text`, cut to `maxLength` bytes (255 at most).
void PStrSet(unsigned char* out, std::string_view text, size_t maxLength);
void removeLeadingAndTrailingSpaces(unsigned char* p);

// x in decimal with at most n decimals (trailing zeros dropped); returns the
// number of characters written. out must hold the digits, sign, point and NUL.
int float2str(float x, unsigned n, char* out, bool plus);
// Reverses a C string in place, a leading sign staying where it is.
void __str_rev(char* s);

// Mac OS Roman byte of a code point (0 when it has none), and back (0 above 255).
UInt8 Unicode2MacRoman(UInt32 u);
UInt32 MacRoman2Unicode(UInt32 b);
