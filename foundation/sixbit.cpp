#include "foundation/sixbit.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "foundation/zip.h"

namespace {

constexpr char kBase = 0x30;

constexpr char ToWeb(char c) {
  switch (c) {
    case '<': return '(';
    case '>': return ')';
    case '@': return '*';
    case '\\': return '|';
    default: return c;
  }
}

// The character of each six-bit value, plain and in the web form.
using SixBitAlphabet = std::array<char, 64>;

constexpr SixBitAlphabet MakeAlphabet(bool web) {
  SixBitAlphabet alphabet{};
  for (size_t v = 0; v < alphabet.size(); ++v) alphabet[v] = web ? ToWeb(char(kBase + v)) : char(kBase + v);
  return alphabet;
}

constexpr SixBitAlphabet kPlainAlphabet = MakeAlphabet(false);
constexpr SixBitAlphabet kWebAlphabet = MakeAlphabet(true);

SInt32 Pack(const unsigned char* src, char* dst, SInt32 n, const SixBitAlphabet& a) {
  if (src == nullptr || dst == nullptr || n < 1) return 0;
  char* out = dst;
  SInt32 i = 0;
  for (; i + 2 < n; i += 3) {
    const unsigned b0 = src[i], b1 = src[i + 1], b2 = src[i + 2];
    *out++ = a[b0 >> 2];
    *out++ = a[((b0 & 3) << 4) | (b1 >> 4)];
    *out++ = a[((b1 & 15) << 2) | (b2 >> 6)];
    *out++ = a[b2 & 63];
  }
  if (n - i == 1) {
    *out++ = a[src[i] >> 2];
    *out++ = a[(src[i] & 3) << 4];
  } else if (n - i == 2) {
    const unsigned b0 = src[i], b1 = src[i + 1];
    *out++ = a[b0 >> 2];
    *out++ = a[((b0 & 3) << 4) | (b1 >> 4)];
    *out++ = a[(b1 & 15) << 2];
  }
  return SInt32(out - dst);
}

char FromWeb(char c) {
  switch (c) {
    case '(': return '<';
    case ')': return '>';
    case '*': return '@';
    case '|': return '\\';
    default: return c;
  }
}

bool IsCarrierNoise(char c) { return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20 || c == 0x25; }

}  // namespace

SInt32 make6BitData(const unsigned char* src, char* dst, SInt32 n) { return Pack(src, dst, n, kPlainAlphabet); }

SInt32 make8BitData(const char* src, unsigned char* dst, SInt32 n) {
  if (src == nullptr || dst == nullptr) return 0;
  std::string values;
  if (n >= 4 && std::memcmp(src, "KVF.", 4) == 0) {
    values.reserve(size_t(n) - 4);
    for (SInt32 i = 4; i < n; ++i)
      if (!IsCarrierNoise(src[i])) values += FromWeb(src[i]);
    if (values.size() >= 4 && values.compare(values.size() - 4, 4, ".kvf") == 0) values.resize(values.size() - 4);
  } else if (n > 0) {
    values.assign(src, size_t(n));
  }
  for (char& c : values) c = char(c - kBase);

  unsigned char* out = dst;
  const size_t count = values.size();
  size_t i = 0;
  auto s = [&](size_t k) { return unsigned(UInt8(values[k])); };
  for (; i + 3 < count; i += 4) {
    *out++ = UInt8(s(i) << 2 | ((s(i + 1) >> 4) & 3));
    *out++ = UInt8(s(i + 1) << 4 | ((s(i + 2) >> 2) & 15));
    *out++ = UInt8(s(i + 2) << 6 | (s(i + 3) & 63));
  }
  if (count - i >= 2) *out++ = UInt8(s(i) << 2 | ((s(i + 1) >> 4) & 3));
  if (count - i == 3) *out++ = UInt8(s(i + 1) << 4 | ((s(i + 2) >> 2) & 15));
  *out = 0;
  return SInt32(out - dst);
}

SInt32 make6BitWebData(const unsigned char* src, char* dst, SInt32 n) {
  if (src == nullptr || dst == nullptr) return 0;
  std::memcpy(dst, "KVF.", 4);
  const SInt32 packed = Pack(src, dst + 4, n, kWebAlphabet);
  std::memcpy(dst + 4 + packed, ".kvf", 5);
  return packed + 8;
}

namespace {

// An equation's text is packed anew at every export and copy, and in a
// batch export the packing was a sixth of each file's time. Up to this
// length it packs at level 1, the compressor's single-pass matcher: over the
// equation fixtures (4 KB on average, mostly settings) 56 % less time than
// level 5 for 9 % more packed bytes; levels 2 to 4 save a tenth of the time
// for 7 % more bytes.
constexpr UInt32 kSmallText = 64 * 1024;
constexpr int kSmallTextLevel = 1;

int WebDataLevel(UInt32 length) { return length <= kSmallText ? kSmallTextLevel : kZipLevel; }

// Where the settings section ("\SETTING", then its braces) lies in a text;
// empty when there is none. The settings hold no nested braces, and a part
// found wrongly only packs less well, never differently when read back.
struct Section {
  size_t at = 0, size = 0;
};

Section SettingsSection(std::string_view text) {
  constexpr std::string_view kCommand = "\\SETTING";
  const size_t at = text.find(kCommand);
  if (at == std::string_view::npos) return {};
  const size_t open = text.find_first_not_of(" \t\r\n", at + kCommand.size());
  if (open == std::string_view::npos || text[open] != '{') return {};
  const size_t close = text.find('}', open);
  if (close == std::string_view::npos) return {};
  return {at, close + 1 - at};
}

// A small text's settings, byte-equal from text to text of one program, are
// packed once per thread and reused; the packing was a third of a batch
// export's time per file.
Handle PackText(std::string_view text) {
  const UInt32 n = UInt32(text.size());
  const char* data = text.empty() ? "" : text.data();
  const Section settings = n <= kSmallText ? SettingsSection(text) : Section{};
  if (settings.size == 0) return zip(data, n, WebDataLevel(n));
  return zipReusing(data, n, UInt32(settings.at), UInt32(settings.size));
}

}  // namespace

std::string KVFWebText(std::string_view text) {
  if (text.size() > kMaxDocumentTextBytes) return {};
  const std::unique_ptr<char*, void (*)(Handle)> packed(PackText(text), DisposeHandle);
  if (packed == nullptr) return {};
  const Size m = GetHandleSize(packed.get());
  std::string web;
  try {
    web.resize(size_t((4 * m + 2) / 3 + 9));
  } catch (const std::bad_alloc&) {
    return {};
  }
  web.resize(size_t(make6BitWebData(reinterpret_cast<unsigned char*>(*packed), web.data(), SInt32(m))));
  return web;
}

Handle MakeKVFWebData(HString text) {
  const std::string web = KVFWebText(text.view());
  if (web.empty()) return nullptr;
  Handle block = NewHandle(Size(web.size()));
  if (block == nullptr) return nullptr;
  std::memcpy(*block, web.data(), web.size());
  return block;
}
