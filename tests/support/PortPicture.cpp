#include "tests/support/PortPicture.h"

#include <cairo.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace dztest {

bool WritePortPng(CGrafPtr port, const std::string& path) {
  // Only into the output folder (TestOutput.h): a relative path would land
  // in whatever folder the test is run from.
  if (!std::filesystem::path(path).is_absolute()) return false;
  PixMapHandle pm = GetGWorldPixMap(port);
  if (pm == nullptr || *pm == nullptr || !LockPixels(pm)) return false;
  const Rect& r = (*pm)->bounds;
  // The world's pixels are 32-bit 0x00RRGGBB words, which is cairo's RGB24.
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(GetPixBaseAddr(pm)),
                                                           CAIRO_FORMAT_RGB24, r.right - r.left, r.bottom - r.top,
                                                           GetPixRowBytes(pm));
  const std::string part = path + ".part";
  const bool written = cairo_surface_write_to_png(s, part.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  UnlockPixels(pm);
  std::error_code ec;
  if (written) std::filesystem::rename(part, path, ec);
  return written && !ec;
}

bool PortMatchesPng(CGrafPtr port, const std::string& path, std::string& why) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    why = "cannot read " + path;
    return false;
  }
  cairo_surface_flush(png);
  Rect bounds;
  GetPortBounds(port, &bounds);
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  bool same = cairo_image_surface_get_width(png) == width && cairo_image_surface_get_height(png) == height;
  if (!same) why = "the sizes differ";
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  for (int y = 0; same && y < height; ++y) {
    const auto* row = reinterpret_cast<const UInt32*>(data + size_t(y) * size_t(stride));
    for (int x = 0; same && x < width; ++x) {
      const UInt32 want = row[x] & 0xFFFFFF;
      const UInt32 got = QDGetPixel(port, SInt16(bounds.left + x), SInt16(bounds.top + y));
      if (want == got) continue;
      same = false;
      why = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
    }
  }
  cairo_surface_destroy(png);
  return same;
}

std::vector<UInt32> PortPixels(CGrafPtr port) {
  Rect bounds;
  GetPortBounds(port, &bounds);
  std::vector<UInt32> pixels;
  pixels.reserve(size_t(bounds.right - bounds.left) * size_t(bounds.bottom - bounds.top));
  for (SInt16 v = bounds.top; v < bounds.bottom; ++v)
    for (SInt16 h = bounds.left; h < bounds.right; ++h) pixels.push_back(QDGetPixel(port, h, v));
  return pixels;
}

}  // namespace dztest
