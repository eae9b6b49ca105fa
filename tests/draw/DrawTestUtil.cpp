#include "DrawTestUtil.h"

#include <gtest/gtest.h>

namespace dztest {

World::World(SInt16 width, SInt16 height, bool smooth) : m_width(width), m_height(height) {
  QDResetState();
  Rect r{0, 0, height, width};
  EXPECT_EQ(NewGWorld(&m_world, 0, &r, nullptr, nullptr, 0), noErr);
  EXPECT_TRUE(QDGetPortSmoothShapes(m_world));
  QDSetPortSmoothShapes(m_world, smooth);
  SetGWorld(m_world, nullptr);
}

World::~World() {
  DisposeGWorld(m_world);
  QDResetState();
}

std::string World::Art() const { return Art(0, 0, m_width, m_height); }

std::string World::Art(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) const {
  // Positions count from the port's top-left corner, wherever its origin is.
  Rect port;
  GetPortBounds(m_world, &port);
  std::string s;
  for (SInt16 v = top; v < bottom; ++v) {
    for (SInt16 h = left; h < right; ++h) {
      UInt32 p = QDGetPixel(m_world, SInt16(h + port.left), SInt16(v + port.top));
      s += p == 0 ? '#' : p == 0xFFFFFF ? '.' : 'o';
    }
    s += '\n';
  }
  return s;
}

long World::Count(UInt32 pixel) const {
  long n = 0;
  for (SInt16 v = 0; v < m_height; ++v)
    for (SInt16 h = 0; h < m_width; ++h) n += QDGetPixel(m_world, h, v) == pixel;
  return n;
}

std::string Rows(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) s += std::string(r) + "\n";
  return s;
}

}  // namespace dztest
