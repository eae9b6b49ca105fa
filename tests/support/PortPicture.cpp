#include "tests/support/PortPicture.h"

#include <cairo.h>

#include <filesystem>
#include <system_error>

namespace dztest {

bool WritePortPng(CGrafPtr port, const std::string& path) {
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

}  // namespace dztest
