#include "tests/support/HostileInputs.h"

#include <zlib.h>

#include <algorithm>

#include "platform/picture/PictFormat.h"

namespace hostile {

namespace {

constexpr SInt16 kSide = 4096;

void PutLE32(std::string& out, UInt32 v) {
  for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
}

// One PackBitsRect of a one-bit bitmap kSide pixels square: every row is
// 512 zero bytes packed as four runs of 128.
void PackedBitmap(pict::Writer& w) {
  w.U16(pict::kPackBitsRect);
  w.U16(kSide / 8);  // row bytes, no pixel map
  const Rect bounds{0, 0, kSide, kSide};
  w.R(bounds);
  w.R(bounds);                 // source
  w.R(Rect{0, 0, 16, 16});     // destination
  w.S16(0);                    // copy mode
  for (int row = 0; row < kSide; ++row) {
    w.U16(8);                  // packed length (row bytes above 250: two bytes)
    for (int run = 0; run < 4; ++run) w.U8(0x81), w.U8(0);
  }
}

}  // namespace

std::string PictureOfBitmaps(size_t bytes) {
  pict::Writer w;
  w.U16(0);
  w.R(Rect{0, 0, 256, 256});
  w.U16(pict::kVersion);
  w.U16(pict::kVersion2);
  w.U16(pict::kHeaderOp);
  w.S16(-2), w.S16(0), w.U32(0x00480000), w.U32(0x00480000);
  w.R(Rect{0, 0, 256, 256});
  w.U32(0);
  constexpr size_t kBitmapBytes = 30 + size_t(kSide) * 10, kEndBytes = 2;
  while (w.bytes.size() + kBitmapBytes + kEndBytes <= bytes) PackedBitmap(w);
  w.U16(pict::kOpEndPic);
  return std::string(w.bytes.begin(), w.bytes.end());
}

std::string PackedZeros(UInt32 claimed) {
  std::string out = "\x1F\x8B";
  PutLE32(out, claimed + 10);
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  static const Bytef kZeros[1 << 16] = {};
  Bytef buffer[1 << 16];
  uLong crc = crc32(0, nullptr, 0);
  UInt32 left = claimed;
  int flush = Z_NO_FLUSH;
  do {
    if (z.avail_in == 0 && left > 0) {
      const uInt n = uInt(std::min<UInt32>(left, sizeof kZeros));
      z.next_in = const_cast<Bytef*>(kZeros);
      z.avail_in = n;
      crc = crc32(crc, kZeros, n);
      left -= n;
    }
    flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    deflate(&z, flush);
    out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - z.avail_out);
  } while (flush != Z_FINISH || z.avail_out == 0);
  deflateEnd(&z);
  PutLE32(out, UInt32(crc));
  return out;
}

std::string NestedBoxes(size_t depth) {
  std::string text = "\\SETTING{}\\CONTENT{";
  text.reserve(text.size() + 4 * depth + 2);
  for (size_t i = 0; i < depth; ++i) text += "\\B{";
  text.append(depth, '}');
  text += "}";
  return text;
}

std::string MathMLWithComments(size_t bytes) {
  static const std::string kOpen = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow>",
                           kItem = "<mi>x</mi><!--c--><!--c--><!--c--><!--c--><!--c-->", kClose = "</mrow></math>";
  std::string text = kOpen;
  while (text.size() + kItem.size() + kClose.size() <= bytes) text += kItem;
  return text + kClose;
}

std::string RunsWithFills(size_t runs) {
  std::string text = "\\CONTENT{\\B{";
  for (size_t i = 0; i < runs; ++i) text += "\\C(x)\\HF(1)";
  return text + "}}";
}

std::string DomainOfStrings(size_t keys, size_t valueBytes) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  const std::string value(valueBytes, 'v');
  for (size_t i = 0; i < keys; ++i)
    text += "\t<key>key " + std::to_string(i) + "</key>\n\t<string>" + value + "</string>\n";
  text += "</dict>\n</plist>\n";
  return text;
}

namespace {

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The open route's first byte: the extension it gives the file
// (fuzz/open_document.cpp's table).
std::string Opened(char extension, const std::string& bytes) { return std::string(1, extension) + bytes; }
constexpr char kAsKvf = 0, kAsSpeech = 9, kAsAsciiMath = 10, kAsTeX = 12, kAsMathML = 13;

// A paste of the flavour (by its place in fuzz/paste_clipboard.cpp's table)
// whose bytes are repeated to a long paste.
std::string LongPaste(char flavour, const std::string& pattern) {
  std::string out = {'\x02', flavour, char(pattern.size() >> 8), char(pattern.size() & 0xFF)};
  return out + pattern;
}
constexpr char kTextFlavour = 1, kKvfFlavour = 0;

}  // namespace

std::vector<Seed> FuzzSeeds() {
  return {
      {"open_document", "asciimath-sqrt-20k", Opened(kAsAsciiMath, Repeat("sqrt ", 20000))},
      {"open_document", "latex-over-100k", Opened(kAsTeX, "$" + Repeat("a\\over ", 100000) + "a$")},
      {"open_document", "latex-letters-240k", Opened(kAsTeX, "\\[" + std::string(240000, 'x') + "\\]")},
      {"open_document", "speech-powers-10k", Opened(kAsSpeech, Repeat("x to the power of ", 10000) + "y")},
      {"open_document", "mathml-comments-256k", Opened(kAsMathML, MathMLWithComments(256 << 10))},
      {"open_document", "kvf-nested-boxes-100k", Opened(kAsKvf, NestedBoxes(100000))},
      {"open_document", "kvf-unclosed-boxes-300k", Opened(kAsKvf, "\\SETTING{}\\CONTENT{" + Repeat("\\B{", 300000))},
      {"update_reply", "nested-products-10k",
       "<?xml version=\"1.0\"?><versions>" + Repeat("<product os=\"mac\" name=\"Dezodavov Rire Edition\">", 10000)},
      {"paste_clipboard", "long-letters", LongPaste(kTextFlavour, "xy")},
      {"paste_clipboard", "long-sqrt", LongPaste(kTextFlavour, "\\sqrt{")},
      {"paste_clipboard", "long-kvf-boxes", LongPaste(kKvfFlavour, "\\B{")},
      {"pict_player", "bitmaps-256k", PictureOfBitmaps(256 << 10)},
      {"unzip", "zeros-200m", PackedZeros(200u << 20)},
      {"unzip", "zeros-16m", PackedZeros(16u << 20)},
      {"kvf_content", "nested-boxes-100k", NestedBoxes(100000)},
      {"kvf_header", "nested-boxes-100k", NestedBoxes(100000)},
      {"mathml_import", "comments-256k", "\x07" + MathMLWithComments((256 << 10) - 1)},
      {"mathml_xml", "comments-256k", "\x01" + MathMLWithComments((256 << 10) - 1)},
      {"kvf_engine", "runs-with-fills-256k", RunsWithFills(20000)},
      {"prefs_domain", "strings-1m", DomainOfStrings(16, 64 << 10)},
      {"text_paste", "spaces-1m", std::string(1 << 20, ' ')},
      {"text_paste", "lines-1m", std::string(1 << 20, '\r')},
  };
}

}  // namespace hostile
