// What the MTEF version 3 and version 5 readers share: the record types
// both number alike, the empty-line option, the matrix limit, the decodings
// of the pile and matrix bytes and the fixed template sizes. In namespace
// mathtype (the tests' MTEF writer has namespace mtef); a reader's file
// names what it takes with using-declarations.
#pragma once

namespace mathtype {

// Types 8 and 15 and those above mean different records in the two versions.
enum RecordType : int {
  kEndRecord = 0,
  kLine = 1,
  kChar = 2,
  kTmpl = 3,
  kPile = 4,
  kMatrix = 5,
  kEmbell = 6,
  kRuler = 7,
  kSize = 9,
  kFull = 10,
  kSubSym = 14,
};

// A LINE with these options alone is empty and has no object list.
inline constexpr int kLineNull = 0x01;
inline constexpr int kMatrixLimit = 31;

inline int Signed(int byte) { return byte >= 128 ? byte - 256 : byte; }

// A pile's alignments as the multi-line node numbers them; -1 outside.
inline int PileHorizontal(int byte) {
  constexpr int map[] = {-1, 0, 1, 2, 3, 5};
  return byte >= 1 && byte <= 5 ? map[byte] : -1;
}
inline int VerticalJustification(int byte) {
  constexpr int map[] = {1, 0, 2};
  return byte >= 0 && byte <= 2 ? map[byte] : -1;
}
inline int MatrixHorizontal(int byte) { return byte >= 0 && byte <= 3 ? byte : byte == 4 ? 5 : -1; }

// Template families whose subobject count does not hang on the variation.
inline int One(int) { return 1; }
inline int Two(int) { return 2; }
inline int Three(int) { return 3; }
inline int Four(int) { return 4; }

}  // namespace mathtype
