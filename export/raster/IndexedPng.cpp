// Palette PNG: the chunks written here, the rows' stream joined from bands
// compressed on helper threads.
#include "export/raster/IndexedPng.h"

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "foundation/zip.h"

namespace imageio {
namespace {

void PutBigEndian(Bytes& out, UInt32 v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(UInt8(v >> shift));
}

void PutChunk(Bytes& out, const char (&type)[5], const UInt8* data, size_t size) {
  PutBigEndian(out, UInt32(size));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  PutBigEndian(out, libdeflate_crc32(0, out.data() + typeAt, 4 + size));
}

void PutChunk(Bytes& out, const char (&type)[5], const Bytes& data) { PutChunk(out, type, data.data(), data.size()); }

// libdeflate's level 2, the fastest here on an equation's rows (the 32x32
// matrix's 8.3 MB: 14 ms against 23 ms at level 6, for 8 % more bytes).
constexpr int kLevel = 2;

// Each thread keeps its compressor: the tables are made once.
libdeflate_compressor* ThreadsCompressor() {
  struct Free {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
  };
  thread_local std::unique_ptr<libdeflate_compressor, Free> compressor(libdeflate_alloc_compressor(kLevel));
  return compressor.get();
}

}  // namespace

// A band compressed: a raw deflate stream, joinable unless it is the last,
// and the Adler-32 and length of its bytes.
struct IndexedPngStream::Compressed {
  bool ok = false;
  std::string stream;
  uLong adler = 1;
  size_t size = 0;
};

namespace {

void Compress(const Bytes& band, bool last, IndexedPngStream::Compressed& out) {
  // Each thread compresses into room of its own, kept: a band's bound is
  // touched once a thread, not once a band, and only what the stream
  // takes is copied out.
  thread_local std::string room;
  libdeflate_compressor* compressor = ThreadsCompressor();
  out.adler = libdeflate_adler32(1, band.data(), band.size());
  out.size = band.size();
  if (compressor == nullptr) return;
  try {
    const size_t bound = libdeflate_deflate_compress_bound(compressor, band.size());
    if (room.size() < bound) room.resize(bound);
    out.stream.assign(room.data(),
                      libdeflate_deflate_compress(compressor, band.data(), band.size(), room.data(), room.size()));
    out.ok = !out.stream.empty() && (last || MakeDeflateStreamJoinable(out.stream, band.size()));
  } catch (const std::bad_alloc&) {
  }
}

// The last band is cut into pieces of whole rows, one for each thread that
// compresses: it is compressed once every row is drawn, and nothing else
// is left to do meanwhile. A piece is of at least this many bytes, which
// compress to a stream little longer than as part of the band.
constexpr size_t kLeastPiece = 240 * 1024;

std::vector<Bytes> Pieces(Bytes band, size_t stride, size_t threads) {
  const size_t rows = band.size() / stride;
  const size_t pieces = std::clamp<size_t>(band.size() / kLeastPiece, 1, std::min(threads, rows));
  std::vector<Bytes> out;
  if (pieces == 1) {
    out.push_back(std::move(band));
    return out;
  }
  for (size_t k = 0; k < pieces; ++k) {
    const size_t first = rows * k / pieces, end = rows * (k + 1) / pieces;
    out.emplace_back(band.begin() + ptrdiff_t(first * stride), band.begin() + ptrdiff_t(end * stride));
  }
  return out;
}

}  // namespace

// The bands waiting and done, and the helper threads that compress them;
// with no helper (one band, or none could start) the bands are compressed
// when the file is finished.
class IndexedPngStream::Compressing {
 public:
  ~Compressing() { Stop(); }

  void Add(Bytes band, bool last, size_t stride) {
    std::unique_lock lock(mMutex);
    // With no helper (a single band) the band stays whole: its stream is
    // the one compressed at once.
    std::vector<Bytes> pieces = last && !mHelpers.empty() ? Pieces(std::move(band), stride, mHelpers.size() + 1)
                                                          : std::vector<Bytes>{};
    if (pieces.empty()) pieces.push_back(std::move(band));
    for (size_t k = 0; k < pieces.size(); ++k) {
      mBands.emplace_back();
      mWaiting.push_back({std::move(pieces[k]), mBands.size() - 1, last && k + 1 == pieces.size()});
    }
    if (!last && mHelpers.empty()) StartHelpers();  // more bands follow: this one is compressed beside them
    mWake.notify_all();
  }

  Bytes Spare() {
    std::lock_guard lock(mMutex);
    if (mSpare.empty()) return {};
    Bytes band = std::move(mSpare.back());
    mSpare.pop_back();
    return band;
  }

  // The zlib stream of every band, in order: false when one failed.
  bool Join(Bytes& stream) {
    while (TakeAndCompress()) {  // beside the helpers, or in place of none
    }
    Stop();
    // Deflate, a 32 KB window, the fastest compression (FCHECK makes the
    // pair a multiple of 31).
    stream = {0x78, 0x01};
    uLong adler = 1;
    for (const Compressed& band : mBands) {
      if (!band.ok) return false;
      stream.insert(stream.end(), band.stream.begin(), band.stream.end());
      adler = adler32_combine(adler, band.adler, z_off_t(band.size));
    }
    PutBigEndian(stream, UInt32(adler));
    return true;
  }

 private:
  struct Job {
    Bytes band;
    size_t index;
    bool last;
  };

  void StartHelpers() {
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const unsigned helpers = std::clamp(processors - 1, 1u, 3u);
    try {
      while (mHelpers.size() < helpers) mHelpers.emplace_back([this] { Help(); });
    } catch (const std::system_error&) {
      // those there take the bands, or Join does
    }
  }

  void Help() {
    for (;;) {
      {
        std::unique_lock lock(mMutex);
        mWake.wait(lock, [this] { return !mWaiting.empty() || mStopping; });
        if (mWaiting.empty()) return;
      }
      TakeAndCompress();
    }
  }

  // Compresses the band waiting first, its buffer kept for another: false
  // when none is waiting.
  bool TakeAndCompress() {
    std::unique_lock lock(mMutex);
    if (mWaiting.empty()) return false;
    Job job = std::move(mWaiting.front());
    mWaiting.pop_front();
    Compressed& out = mBands[job.index];  // a deque: the place stays as bands are added
    lock.unlock();
    Compress(job.band, job.last, out);
    lock.lock();
    mSpare.push_back(std::move(job.band));
    return true;
  }

  void Stop() {
    {
      std::lock_guard lock(mMutex);
      mStopping = true;
    }
    mWake.notify_all();
    for (std::thread& helper : mHelpers) helper.join();
    mHelpers.clear();
  }

  std::mutex mMutex;
  std::condition_variable mWake;
  std::deque<Compressed> mBands;
  std::deque<Job> mWaiting;
  std::vector<Bytes> mSpare;  // bands compressed, their buffers kept for the next
  std::vector<std::thread> mHelpers;
  bool mStopping = false;
};

IndexedPngStream::IndexedPngStream(int width, int height, int dotsPerInch)
    : mWidth(width), mHeight(height), mDotsPerInch(dotsPerInch), mCompressing(std::make_unique<Compressing>()) {}

IndexedPngStream::~IndexedPngStream() = default;

bool IndexedPngStream::Add(Bytes band) {
  const size_t stride = 1 + size_t(mWidth);
  if (band.empty() || band.size() % stride != 0) return false;
  mRowsAdded += band.size() / stride;
  if (mRowsAdded > size_t(mHeight)) return false;
  try {
    mCompressing->Add(std::move(band), mRowsAdded == size_t(mHeight), stride);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

Bytes IndexedPngStream::SpareBand() { return mCompressing->Spare(); }

namespace {

bool WriteIndexedPng(int width, int height, int dotsPerInch, const Bytes& palette, const Bytes& opacity,
                     const Bytes& stream, Bytes& out) {
  static const UInt8 kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBigEndian(header, UInt32(width));
  PutBigEndian(header, UInt32(height));
  header.insert(header.end(), {8, PNG_COLOR_TYPE_PALETTE, 0, 0, 0});  // 8 bits, deflate, filtered, progressive
  out.assign(std::begin(kSignature), std::end(kSignature));
  PutChunk(out, "IHDR", header);
  if (dotsPerInch > 0) {
    const UInt32 perMetre = UInt32(std::lround(dotsPerInch / 0.0254));
    Bytes resolution;
    PutBigEndian(resolution, perMetre);
    PutBigEndian(resolution, perMetre);
    resolution.push_back(PNG_RESOLUTION_METER);
    PutChunk(out, "pHYs", resolution);
  }
  PutChunk(out, "PLTE", palette);
  if (!opacity.empty()) PutChunk(out, "tRNS", opacity);
  PutChunk(out, "IDAT", stream);
  PutChunk(out, "IEND", nullptr, 0);
  return true;
}

}  // namespace

bool IndexedPngStream::Finish(const Bytes& palette, const Bytes& opacity, Bytes& out) {
  out.clear();
  const size_t colours = palette.size() / 3;
  const bool whole = mWidth > 0 && mHeight > 0 && mRowsAdded == size_t(mHeight) && colours >= 1 && colours <= 256 &&
                     palette.size() == 3 * colours && opacity.size() <= colours;
  try {
    Bytes stream;
    if (whole && mCompressing->Join(stream))
      return WriteIndexedPng(mWidth, mHeight, mDotsPerInch, palette, opacity, stream, out);
  } catch (const std::bad_alloc&) {
  }
  out.clear();
  return false;
}

bool EncodeIndexedPng(const IndexedImage& image, Bytes& out) {
  IndexedPngStream png(image.width, image.height, image.dots_per_inch);
  return png.Add(image.rows) && png.Finish(image.palette, image.opacity, out);
}

}  // namespace imageio
