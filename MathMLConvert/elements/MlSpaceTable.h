// The space table: every space kind's form in each output format and the
// KVF versions from which a reader may produce it; and the size table that
// maps widths to kinds.
#pragma once

struct stspace {
  int kind;
  char width[20];  // MathML
  char latex[20];
  char wiki[20];  // MediaWiki
  int blanks;     // AsciiMath: backslash-blank pairs
  int minWindows;
  int minMac;
};

struct stspacesize {
  int kind;
  double largest;  // the widest value that rounds up to this kind
  int minWindows;
  int minMac;
};

extern const stspace astSpace[40];
// Rows 0 to 6 in em, 7 to 11 in pt, each group in rising width; 12 to 17
// the negative pt kinds, in rising size.
extern const stspacesize astSpaceSize[18];

// The first row of the kind; null when none.
const stspace* FindSpaceRow(int kind);
