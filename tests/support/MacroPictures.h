// Macros as a test writes them into a user data folder before the program
// starts: a block of bytes, and a picture whose equation comment carries a
// KVF text (as far as a clip file needs one).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "editor/clipboard/EqPictureComments.h"
#include "foundation/memory.h"

namespace dztest {

inline Handle BlockOf(const std::string& bytes) {
  Handle h = new_handle(SInt32(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

inline Handle PictureWithText(const std::string& kvf) {
  const std::vector<UInt8> comment = eqpict::equation_comment(kvf.data(), kvf.size());
  return BlockOf(std::string(10, '\0') + std::string(comment.begin(), comment.end()));
}

}  // namespace dztest
