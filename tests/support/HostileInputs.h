// Inputs of a megabyte or less built to make a reader work hard: each is
// made here rather than kept as a file. The hostile-input tests read them
// under a time and memory limit, and the fuzz seed generator writes them out
// as seeds, so the fuzzers start from the inputs whose size matters.
#pragma once

#include <string>
#include <vector>

#include "platform/base/MacTypes.h"

namespace hostile {

// A version 2 picture (frame 0, 0, 256, 256) of at most `bytes` bytes:
// packed one-bit bitmaps of 4096 x 4096 pixels (41 KB each) copied into a
// corner of the frame.
std::string PictureOfBitmaps(size_t bytes);

// The program's compressed block of `claimed` zero bytes, whole and sound:
// about a thousandth of that in size.
std::string PackedZeros(UInt32 claimed);

// KVF text whose content is `depth` boxes each nested in the last ("\B{").
std::string NestedBoxes(size_t depth);

// A MathML text of at most `bytes` bytes: one row of identifiers, each
// followed by five comments.
std::string MathMLWithComments(size_t bytes);

// The content group of a KVF document (what follows its settings): a box of
// `runs` one-letter runs, each followed by a horizontal fill, which the
// engine skips with a warning (a comment in MathML).
std::string RunsWithFills(size_t runs);

// A property list of the key/value domain holding `keys` string values of
// `valueBytes` bytes each.
std::string DomainOfStrings(size_t keys, size_t valueBytes);

// Every input above at its hostile size, by the fuzz target that reads it.
struct Seed {
  const char* target;  // fuzz target without its "fuzz_" prefix
  const char* name;
  std::string bytes;
};
std::vector<Seed> FuzzSeeds();

}  // namespace hostile
