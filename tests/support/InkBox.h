// The ink of a picture as another program renders it: a gray image read
// from a PGM file, and the box of its dark pixels, to compare the size at
// which an equation came out on paper with its picture.
#pragma once

#include <string>

namespace dztest {

struct GrayImage {
  int width = 0, height = 0;
  std::string pixels;  // one byte a pixel, row by row, 0 black
  unsigned char at(int h, int v) const { return static_cast<unsigned char>(pixels[size_t(v) * width + h]); }
};

// Reads a binary 8-bit PGM; false when it is not one.
bool ReadPgm(const std::string& path, GrayImage* image);

// Renders the first page of a PDF with pdftoppm at `dpi` into a gray image;
// false, with the tool's words in *why, when it cannot.
bool RenderPdfPage(const std::string& pdf, int dpi, GrayImage* image, std::string* why);

// The box of the pixels darker than middle gray: left, top, right, bottom
// (right and bottom past the last), all 0 when there are none.
struct InkBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};
InkBox InkBoxOf(const GrayImage& image);

}  // namespace dztest
