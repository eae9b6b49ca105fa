#include "tests/support/InkBox.h"

#include <algorithm>
#include <fstream>

#include "tests/support/OutsideReaders.h"

namespace dztest {

bool ReadPgm(const std::string& path, GrayImage* image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int depth = 0;
  in >> magic >> image->width >> image->height >> depth;
  in.get();
  if (!in || magic != "P5" || depth != 255 || image->width <= 0 || image->height <= 0) return false;
  image->pixels.assign(size_t(image->width) * size_t(image->height), '\0');
  in.read(image->pixels.data(), std::streamsize(image->pixels.size()));
  return bool(in);
}

bool RenderPdfPage(const std::string& pdf, int dpi, GrayImage* image, std::string* why) {
  const std::string stem = pdf + "-page";
  if (RunProgramWithOutput({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-singlefile", "-f", "1", "-l", "1", pdf,
                            stem},
                           why) != 0)
    return false;
  return ReadPgm(stem + ".pgm", image);
}

InkBox InkBoxOf(const GrayImage& image) {
  InkBox box{image.width, image.height, 0, 0};
  for (int v = 0; v < image.height; ++v)
    for (int h = 0; h < image.width; ++h)
      if (image.at(h, v) < 128) {
        box.left = std::min(box.left, h);
        box.top = std::min(box.top, v);
        box.right = std::max(box.right, h + 1);
        box.bottom = std::max(box.bottom, v + 1);
      }
  return box.right == 0 ? InkBox{} : box;
}

}  // namespace dztest
