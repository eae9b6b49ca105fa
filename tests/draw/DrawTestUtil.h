// Helpers of the drawing tests: a small white world and its pixels as text.
#pragma once

#include <string>

#include "platform/draw/Quickdraw.h"

namespace dztest {

// A world over (0, 0, width, height), made current; disposed by the destructor,
// which also resets the drawing library's process-wide state. It draws by the
// exact pixel rules unless `smooth` asks for smooth shapes, as new ports draw.
class World {
 public:
  World(SInt16 width, SInt16 height, bool smooth = false);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  GWorldPtr get() const { return m_world; }
  // One line per row: '#' black, '.' white, 'o' any other colour.
  std::string Art() const;
  // Pixels of rows top..bottom-1, columns left..right-1.
  std::string Art(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) const;
  long Count(UInt32 pixel) const;

 private:
  GWorldPtr m_world = nullptr;
  SInt16 m_width, m_height;
};

// Joins rows written one per argument with newlines, for readable tables.
std::string Rows(std::initializer_list<const char*> rows);

}  // namespace dztest
