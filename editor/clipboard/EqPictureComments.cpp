/*
 * Builds the data of picture comments as byte vectors and records them in the open picture. The
 * builders touch no picture: an empty vector is how they say there is nothing to write, and
 * WriteComment skips it. SetPenRatio runs both steps for line widths; the other builders leave the
 * comment's kind and the write to their caller.
 */
#include "editor/clipboard/EqPictureComments.h"

#include <cmath>
#include <memory>
#include <new>

#include "foundation/sixbit.h"
#include "foundation/zip.h"
#include "platform/draw/QDRecording.h"

namespace eqpict {

namespace {

// Any two values, the same in every picture; nothing reads them back.
constexpr FourCharCode kFixedMark1 = FourCC("DZEQ");
constexpr FourCharCode kFixedMark2 = FourCC("PICT");

class Bytes {
 public:
  explicit Bytes(size_t reserve) { m_bytes.reserve(reserve); }
  Bytes& raw(const char* text, size_t n) {
    m_bytes.insert(m_bytes.end(), text, text + n);
    return *this;
  }
  // High byte first whatever the host's order: 0x0102 is stored as 01 02. A negative SInt16 cast
  // to UInt16 keeps its two's complement bits, so -3 becomes FF FD.
  Bytes& u16(UInt16 v) {
    m_bytes.push_back(UInt8(v >> 8));
    m_bytes.push_back(UInt8(v));
    return *this;
  }
  Bytes& u32(UInt32 v) { return u16(UInt16(v >> 16)).u16(UInt16(v)); }
  Bytes& zeros(size_t n) {
    m_bytes.insert(m_bytes.end(), n, 0);
    return *this;
  }
  // Moves the bytes out, so it comes last in a chain.
  std::vector<UInt8> take() { return std::move(m_bytes); }

 private:
  std::vector<UInt8> m_bytes;
};

// Lets a unique_ptr own a Handle, so each return below, the one after bad_alloc included, disposes
// it.
struct HandleDisposer {
  void operator()(char** h) const { DisposeHandle(h); }
};

}  // namespace

std::vector<UInt8> baseline_comment(SInt16 base) {
  return Bytes(14).raw("\xB7xpr", 4).zeros(2).u16(UInt16(base)).zeros(6).take();
}

std::vector<UInt8> size_comment(SInt16 base, SInt16 width, SInt16 height) {
  return Bytes(24)
      .raw("BWKV", 4)
      .u16(UInt16(base))
      .zeros(4)
      .u16(UInt16(width))
      .u16(UInt16(height))
      .u32(kFixedMark1)
      .u32(kFixedMark2)
      .zeros(2)
      .take();
}

std::vector<UInt8> equation_comment(const char* text, size_t length) {
  if (text == nullptr || length == 0 || length > UInt32(-1)) return {};
  std::unique_ptr<char*, HandleDisposer> packed(zip(text, UInt32(length)));
  if (packed == nullptr) return {};
  const SInt32 compressed = SInt32(GetHandleSize(packed.get()));
  // Four characters for every three bytes, a last partial group included.
  const SInt32 sixBitSize = (compressed + 2) / 3 * 4;
  // Checked before anything is allocated. The frame takes 26 bytes, leaving 32741; as sizes go in
  // fours, the largest that fits is 32740, from 24555 compressed bytes.
  if (sixBitSize > kMaxCommentSize - kClipMagicSize - kClipEndSize) return {};
  try {
    std::vector<UInt8> data(size_t(kClipMagicSize + sixBitSize + kClipEndSize));
    std::copy(kClipMagic, kClipMagic + kClipMagicSize, data.begin());
    const SInt32 written = make6BitData(reinterpret_cast<const unsigned char*>(*packed),
                                        reinterpret_cast<char*>(data.data() + kClipMagicSize), compressed);
    // Cut to the count really written, so the end mark follows the last packed character directly.
    data.resize(size_t(kClipMagicSize + written));
    data.insert(data.end(), kClipEnd, kClipEnd + kClipEndSize);
    return data;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

// A ratio of 0.25 gives v = 25 and h = 100; 0.004 rounds to 0 and gives no comment.
std::vector<UInt8> line_width_comment(double ratio) {
  // The receiver reads the point's v / h; a point is stored v first.
  const auto hundredths = UInt16(SInt32(std::round(ratio * 100.0)));
  if (hundredths == 0) return {};
  return Bytes(4).u16(hundredths).u16(100).take();
}

// The size limit also keeps the SInt16 cast below from wrapping.
void WriteComment(SInt16 kind, const std::vector<UInt8>& data) {
  if (data.empty() || data.size() > size_t(kMaxCommentSize)) return;
  Handle h = NewHandle(Size(data.size()));
  if (h == nullptr) return;
  std::copy(data.begin(), data.end(), reinterpret_cast<UInt8*>(*h));
  PicComment(kind, SInt16(data.size()), h);
  DisposeHandle(h);
}

}  // namespace eqpict

void SetPenRatio(double ratio) { eqpict::WriteComment(eqpict::kLineWidthComment, eqpict::line_width_comment(ratio)); }
