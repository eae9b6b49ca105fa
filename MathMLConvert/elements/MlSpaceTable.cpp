#include "MathMLConvert/elements/MlSpaceTable.h"

// A MathML width is always a length. The widths are those the editor lays
// the kinds out with (an em being the font size): the LaTeX forms beside
// them are the nearest commands, not the same widths. The negative kinds
// (30 to 39) are fixed lengths in points and millimetres, written exactly;
// MediaWiki has only "\!" (a sixth of an em back) for them.
const stspace astSpace[40] = {
    {0, "0", " ", "", 0, 200, 440},
    {1, "1pt", "\\hspace{1pt}", "", 0, 200, 440},
    {2, "0.17em", "\\hspace{0.17em}", "\\,", 0, 200, 440},
    {3, "0.33em", "\\hspace{0.33em}", "\\;", 0, 200, 440},
    {4, "0.5em", "\\hspace{0.5em}", "\\,\\,\\,", 1, 200, 440},
    {5, "0.33em", "\\hspace{0.33em}", "\\;", 1, 200, 440},
    {6, "1em", "\\hspace{1em}", "\\quad", 1, 200, 440},
    // The thin space "\\," is kind 7, as the TeX dialect and MathML read it.
    {7, "0.125em", "\\,", "\\,", 0, 200, 440},
    {8, "0.25em", "\\hspace{0.25em}", "\\;", 0, 200, 440},
    {9, "0.125em", "\\,", "\\,", 0, 200, 440},
    {10, "0.17em", "\\:", "\\,", 0, 200, 440},
    {11, "0.25em", "\\>", "\\;", 0, 200, 440},
    {12, "0.33em", "\\;", "\\;", 0, 200, 440},
    {13, "0.5em", "\\quad", "\\quad", 1, 200, 440},
    {14, "1em", "\\qquad", "\\qquad", 1, 200, 440},
    {15, "2pt", "\\hspace{2pt}", "\\,", 0, 65535, 440},
    {16, "3pt", "\\hspace{3pt}", "\\,", 0, 65535, 440},
    {17, "4pt", "\\hspace{4pt}", "\\;", 1, 65535, 440},
    {18, "0.25mm", "\\hspace{0.25mm}", "", 0, 65535, 440},
    {19, "0.5mm", "\\hspace{0.5mm}", "", 0, 65535, 440},
    {20, "0.75mm", "\\hspace{0.75mm}", "\\,", 0, 65535, 440},
    {21, "1.0mm", "\\hspace{1.0mm}", "\\,", 0, 65535, 440},
    {22, "1.25mm", "\\hspace{1.25mm}", "\\;", 1, 65535, 440},
    {23, "0.5pt", "\\hspace{0.5pt}", "", 0, 65535, 440},
    {24, "0.125mm", "\\hspace{0.125mm}", "", 0, 65535, 440},
    {25, "0.06em", "\\hspace{0.06em}", "", 0, 65535, 440},
    {26, "0.06em", "\\hspace{0.06em}", "", 0, 65535, 440},
    {27, "0", " ", " ", 0, 65535, 440},
    {28, "0.5em", "\\quad", "\\quad", 1, 200, 440},
    {29, "0.25em", "\\hspace{0.25em}", "\\;", 0, 200, 440},
    {30, "-0.5pt", "\\hspace{-0.5pt}", "", 0, 65535, 440},
    {31, "-1pt", "\\hspace{-1pt}", "\\!", 0, 65535, 440},
    {32, "-1.5pt", "\\hspace{-1.5pt}", "\\!", 0, 65535, 440},
    {33, "-2pt", "\\hspace{-2pt}", "\\!", 0, 65535, 440},
    {34, "-3pt", "\\hspace{-3pt}", "\\!\\!", 0, 65535, 440},
    {35, "-4pt", "\\hspace{-4pt}", "\\!\\!", 0, 65535, 440},
    {36, "-0.125mm", "\\hspace{-0.125mm}", "", 0, 65535, 440},
    {37, "-0.25mm", "\\hspace{-0.25mm}", "", 0, 65535, 440},
    {38, "-0.375mm", "\\hspace{-0.375mm}", "\\!", 0, 65535, 440},
    {39, "-0.5mm", "\\hspace{-0.5mm}", "\\!", 0, 65535, 440},
};

const stspacesize astSpaceSize[18] = {
    {25, 0.06, 65535, 440}, {7, 0.125, 200, 440}, {2, 0.17, 200, 440}, {8, 0.25, 200, 440},
    {3, 0.33, 200, 440},    {4, 0.5, 200, 440},   {6, 1.0, 200, 440},
    {23, 0.5, 65535, 440},  {1, 1.0, 200, 440},   {15, 2.0, 65535, 440}, {16, 3.0, 65535, 440}, {17, 4.0, 65535, 440},
    {30, -0.5, 65535, 440}, {31, -1.0, 65535, 440}, {32, -1.5, 65535, 440}, {33, -2.0, 65535, 440},
    {34, -3.0, 65535, 440}, {35, -4.0, 65535, 440},
};

const stspace* FindSpaceRow(int kind) {
  for (const stspace& row : astSpace)
    if (row.kind == kind) return &row;
  return nullptr;
}
