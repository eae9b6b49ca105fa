// The space table: every space kind's form in each output format and the
// KVF versions from which a reader may produce it.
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

extern const stspace astSpace[30];

// The first row of the kind; null when none.
const stspace* FindSpaceRow(int kind);
