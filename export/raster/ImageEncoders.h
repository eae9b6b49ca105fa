// The standard image formats written in memory by their reference libraries:
// PNG (libpng; palette images: IndexedPng.h), JPEG (libjpeg) and TIFF
// (libtiff), from 8-bit pixels.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/MacTypes.h"

namespace imageio {

using Bytes = std::vector<UInt8>;

// Pixels of 8-bit channels, rows top to bottom, no padding.
struct Pixels {
  int width = 0, height = 0;
  int channels = 3;  // 3: red, green, blue; 4: with alpha after them
  Bytes bytes;       // width x height x channels
  // The resolution each format records, the same on both axes (PNG pHYs in
  // pixels per metre, the JFIF density and the TIFF resolution in dots per
  // inch); 0 records none.
  int dots_per_inch = 0;
};

struct PngOptions {
  // tRNS naming white (255, 255, 255) as the transparent colour (RGB only).
  bool transparent_white = false;
};

// A PNG of the pixels (colour type 2 or 6, 8 bits, not interlaced), with
// only the chunks the options ask for; false when libpng fails.
bool EncodePng(const Pixels& pixels, const PngOptions& options, Bytes& out);

// Pixels made one row at a time, top to bottom, as the encoder takes them:
// `fill` writes row v (width x channels bytes, no padding) at `row`. A large
// picture is then never held a second time as a whole.
struct PixelRows {
  int width = 0, height = 0;
  int channels = 3;
  int dots_per_inch = 0;
  std::function<void(int v, UInt8* row)> fill;
};
bool EncodePng(const PixelRows& rows, const PngOptions& options, Bytes& out);

// A baseline JPEG of RGB pixels at quality 100 with every component at full
// resolution (no chroma subsampling). A comment, when given, becomes one COM
// segment right after SOI and the JFIF APP0. False when libjpeg fails or the
// comment is longer than kMaxJpegComment.
inline constexpr size_t kMaxJpegComment = 65533;
bool EncodeJpeg(const Pixels& pixels, std::string_view comment, Bytes& out);

// A TIFF of RGB pixels: 8 bits a sample, contiguous, LZW; false when libtiff
// fails.
bool EncodeTiff(const Pixels& pixels, Bytes& out);

}  // namespace imageio
