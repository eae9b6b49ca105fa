// Palette PNG files (colour type 3, 8 bits), written here chunk by chunk,
// their rows compressed by libdeflate: a quarter of the bytes of truecolour
// with alpha, compressed several times faster than libpng's zlib does.
#pragma once

#include <memory>

#include "export/raster/ImageEncoders.h"

namespace imageio {

// An image of at most 256 colours held as the rows a PNG compresses: each
// row its filter byte (0: none) and then a colour's index a pixel.
struct IndexedImage {
  int width = 0, height = 0;
  int dots_per_inch = 0;  // as Pixels's
  Bytes palette;          // red, green, blue a colour
  Bytes opacity;          // an alpha a colour (tRNS); empty when all are opaque
  Bytes rows;             // height x (1 + width)
};

// A palette PNG of the image, not interlaced, with tRNS when the colours
// have opacities and pHYs for the resolution. False for an image that is
// not whole or has more than 256 colours, or without memory.
bool EncodeIndexedPng(const IndexedImage& image, Bytes& out);

// The same file written as its rows come, a band of whole rows at a time:
// each band compressed on a thread of its own while the next is made, and
// the bands' streams joined into the one a PNG holds, so that the rows are
// never all held at once, nor compressed only once they all are. A single
// band is compressed on the caller's thread.
class IndexedPngStream {
 public:
  IndexedPngStream(int width, int height, int dotsPerInch);
  ~IndexedPngStream();
  IndexedPngStream(const IndexedPngStream&) = delete;
  IndexedPngStream& operator=(const IndexedPngStream&) = delete;

  // The next band, its rows in order; false once any band failed.
  bool Add(Bytes band);
  // The buffer of a band already compressed, its bytes as they were (empty
  // when none is done yet): a band made in it is made without memory new
  // to the process, which the system hands out a page fault at a time.
  Bytes SpareBand();
  // The file, with the palette (and opacities) of the indices the rows
  // hold, once every row was added: false on failure.
  bool Finish(const Bytes& palette, const Bytes& opacity, Bytes& out);

  struct Compressed;

 private:
  class Compressing;
  const int mWidth, mHeight, mDotsPerInch;
  size_t mRowsAdded = 0;
  std::unique_ptr<Compressing> mCompressing;
};

}  // namespace imageio
