// PNG, JPEG and TIFF written into memory. libpng and libjpeg report errors
// by longjmp: the functions that call them keep no object with a destructor
// in the frame they jump back to.
#include "export/raster/ImageEncoders.h"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace imageio {
namespace {

// Builds the row table libjpeg wants: pointers into p.bytes, one stride apart, with no pixels
// copied. At 3 pixels of 3 channels the stride is 9, so row 2 starts at byte 18. The table is good
// only while p.bytes lives and is not resized. The const_cast is there because libjpeg takes rows
// as non-const.
std::vector<UInt8*> RowPointers(const Pixels& p) {
  std::vector<UInt8*> rows(size_t(p.height));
  const size_t stride = size_t(p.width) * size_t(p.channels);
  for (size_t v = 0; v < rows.size(); ++v) rows[v] = const_cast<UInt8*>(p.bytes.data()) + v * stride;
  return rows;
}

// Rows must be packed without padding: 10 x 4 pixels of 3 channels need exactly 120 bytes. The
// signs are tested first, so a negative side never reaches the size_t product.
bool Consistent(const Pixels& p, int channels) {
  return p.width > 0 && p.height > 0 && p.channels == channels &&
         p.bytes.size() == size_t(p.width) * size_t(p.height) * size_t(channels);
}

// ---- PNG ----

void PngQuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngQuietWarning(png_structp, png_const_charp) {}

// The exception must not pass through libpng's C frames, so it becomes a flag. png_error is called
// only after the catch block has ended, because it jumps away and would otherwise leave the
// handler unfinished.
void PngAppend(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  bool grown = true;
  try {
    out->insert(out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    grown = false;
  }
  if (!grown) png_error(png, "out of memory");
}

// An inch is 0.0254 m, so 300 dots per inch give 11811.02, rounded to 11811.
png_uint_32 PixelsPerMetre(int dotsPerInch) { return png_uint_32(std::lround(dotsPerInch / 0.0254)); }

// `row` holds one row of p; it is made outside, with no destructor in the
// frame libpng jumps back to.
bool WritePng(const PixelRows& p, const PngOptions& o, UInt8* row, Bytes* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngQuietError, PngQuietWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // One exit for two cases: no info structure, or a later libpng error that makes setjmp return a
  // second time with 1. Both pointers were set before setjmp and do not change until the final
  // destroy, so their values still hold after the jump.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, PngAppend, nullptr);
  const int colourType = p.channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Only pixels of exactly 255, 255, 255 turn transparent; 254, 255, 255 stays opaque. PNG forbids
  // this chunk beside a full alpha channel, hence the test for 3 channels.
  if (o.transparent_white && p.channels == 3) {
    png_color_16 white{};
    white.red = white.green = white.blue = 255;
    png_set_tRNS(png, info, nullptr, 0, &white);
  }
  if (p.dots_per_inch > 0) {
    const png_uint_32 ppm = PixelsPerMetre(p.dots_per_inch);
    png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
  }
  // An equation is flat paper with dark glyphs: unfiltered rows compress
  // better than the adaptive filters' choice, and choosing among them was most
  // of the time a large picture took (the fixtures, opaque and with alpha
  // alike: 11-20 % smaller files in half the time).
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  // Writes the chunks that precede the pixels, so size, transparency and resolution must be set by
  // now.
  png_write_info(png, info);
  for (int v = 0; v < p.height; ++v) {
    p.fill(v, row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// ---- JPEG ----

struct JpegErrors {
  // Must stay the first member: libjpeg hands back a pointer to the manager alone, and
  // JpegErrorExit casts it to the whole structure to reach the jump buffer.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg's own handler ends the process; this one returns to the setjmp in WriteJpeg.
void JpegErrorExit(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1); }
void JpegQuiet(j_common_ptr) {}

// Into a buffer that libjpeg allocates with malloc; the caller frees it.
bool WriteJpeg(const Pixels& p, const JOCTET* comment, unsigned commentLength, UInt8** rows,
               unsigned char** buffer, unsigned long* size) {
  jpeg_compress_struct c{};
  JpegErrors errors{};
  c.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegErrorExit;
  errors.manager.output_message = JpegQuiet;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&c);
    return false;
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, buffer, size);
  c.image_width = JDIMENSION(p.width);
  c.image_height = JDIMENSION(p.height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  // At 100 every quantization divisor is 1, the least loss this coder offers.
  jpeg_set_quality(&c, 100, TRUE);
  if (p.dots_per_inch > 0) {
    c.density_unit = 1;  // dots per inch
    // The JFIF fields hold 16 bits; without the cap, 65536 would wrap to 0. Set after
    // jpeg_set_defaults, which resets the density.
    c.X_density = c.Y_density = UINT16(std::min(p.dots_per_inch, 65535));
  }
  // The defaults store colour at half resolution in both directions. Equal factors keep it at full
  // resolution, so thin coloured strokes do not smear.
  for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);  // SOI and the JFIF APP0
  // A comment marker may only go between the start of compression and the first scanline.
  if (commentLength > 0) jpeg_write_marker(&c, JPEG_COM, comment, commentLength);
  while (c.next_scanline < c.image_height) jpeg_write_scanlines(&c, &rows[c.next_scanline], 1);
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return true;
}

// ---- TIFF ----

// A growing file in memory that libtiff reads, writes and seeks in.
struct TiffFile {
  Bytes* bytes;
  toff_t position = 0;
};

TiffFile& FileOf(thandle_t h) { return *static_cast<TiffFile*>(h); }

// Gives what is left when fewer than n bytes remain: with 100 bytes and the position at 90, a
// request for 20 returns 10. At or past the end it returns 0.
tmsize_t TiffRead(thandle_t h, void* buffer, tmsize_t n) {
  TiffFile& f = FileOf(h);
  if (n < 0 || f.position >= f.bytes->size()) return 0;
  const size_t count = std::min(size_t(n), size_t(f.bytes->size() - f.position));
  std::memcpy(buffer, f.bytes->data() + f.position, count);
  f.position += count;
  return tmsize_t(count);
}

tmsize_t TiffWrite(thandle_t h, void* buffer, tmsize_t n) {
  TiffFile& f = FileOf(h);
  if (n < 0) return -1;
  try {
    // Grows only when the write passes the end, so libtiff can go back and overwrite offsets in
    // place. With 100 bytes, 8 bytes written at 96 make 104. A gap left by a seek past the end is
    // filled with zeros.
    if (f.position + size_t(n) > f.bytes->size()) f.bytes->resize(f.position + size_t(n));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  std::memcpy(f.bytes->data() + f.position, buffer, size_t(n));
  f.position += toff_t(n);
  return n;
}

// Moves the position without growing the file. toff_t is unsigned, so a negative offset arrives as
// a huge value and steps backwards by wraparound.
toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
  TiffFile& f = FileOf(h);
  switch (whence) {
    case SEEK_SET: f.position = offset; break;
    case SEEK_CUR: f.position += offset; break;
    case SEEK_END: f.position = f.bytes->size() + offset; break;
    default: return toff_t(-1);
  }
  return f.position;
}

int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return FileOf(h).bytes->size(); }
// 0 tells libtiff that the file cannot be mapped, so it goes through TiffRead.
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}
// 1 marks the message as handled, which keeps libtiff from calling its global handlers too.
int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* OpenTiff(TiffFile& file) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, TiffQuiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, TiffQuiet, nullptr);
  TIFF* tiff = TIFFClientOpenExt("image", "w", &file, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                                 TiffUnmap, options);
  // libtiff has copied the handlers by now, so the options can go whether or not the open
  // succeeded.
  TIFFOpenOptionsFree(options);
  return tiff;
}

}  // namespace

bool EncodePng(const Pixels& pixels, const PngOptions& options, Bytes& out) {
  out.clear();
  if (!Consistent(pixels, 3) && !Consistent(pixels, 4)) return false;
  const size_t stride = size_t(pixels.width) * size_t(pixels.channels);
  const auto copy = [&pixels, stride](int v, UInt8* row) {
    std::memcpy(row, pixels.bytes.data() + size_t(v) * stride, stride);
  };
  return EncodePng(PixelRows{pixels.width, pixels.height, pixels.channels, pixels.dots_per_inch, copy}, options, out);
}

bool EncodePng(const PixelRows& rows, const PngOptions& options, Bytes& out) {
  out.clear();
  if (rows.width <= 0 || rows.height <= 0 || (rows.channels != 3 && rows.channels != 4) || !rows.fill) return false;
  std::vector<UInt8> row(size_t(rows.width) * size_t(rows.channels));
  // PngAppend adds to out as libpng produces data, so after a failure out may hold the start of a
  // file.
  return WritePng(rows, options, row.data(), &out);
}

bool EncodeJpeg(const Pixels& pixels, std::string_view comment, Bytes& out) {
  out.clear();
  if (!Consistent(pixels, 3) || comment.size() > kMaxJpegComment) return false;
  std::vector<UInt8*> rows = RowPointers(pixels);
  // Null and zero make libjpeg allocate the buffer itself.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool written = WriteJpeg(pixels, reinterpret_cast<const JOCTET*>(comment.data()), unsigned(comment.size()),
                                 rows.data(), &buffer, &size);
  if (written) out.assign(buffer, buffer + size);
  std::free(buffer);
  return written;
}

bool EncodeTiff(const Pixels& pixels, Bytes& out) {
  out.clear();
  if (!Consistent(pixels, 3)) return false;
  TiffFile file{&out};
  TIFF* tiff = OpenTiff(file);
  if (tiff == nullptr) return false;
  // Stops at the first field refused. The strip size comes last because libtiff works it out from
  // the width, depth and samples set before it.
  bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(pixels.width)) &&
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(pixels.height)) &&
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3) &&
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
  if (ok && pixels.dots_per_inch > 0)
    ok = TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(pixels.dots_per_inch)) &&
         TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(pixels.dots_per_inch)) &&
         TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  const size_t stride = size_t(pixels.width) * 3;
  // Rows go in order from the top, as LZW strips cannot be written at random.
  for (int v = 0; ok && v < pixels.height; ++v)
    ok = TIFFWriteScanline(tiff, const_cast<UInt8*>(pixels.bytes.data()) + size_t(v) * stride, uint32_t(v), 0) == 1;
  // Written explicitly because TIFFClose returns no result that could report a failure.
  ok = ok && TIFFWriteDirectory(tiff);
  TIFFClose(tiff);
  return ok;
}

}  // namespace imageio
