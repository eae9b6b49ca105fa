// The attributes at the caret, or those common to the selection, that new
// nodes take and the menus show.
#pragma once

#include "foundation/HFontInfo.h"
#include "foundation/HString.h"
#include "model/EqKinds.h"

struct EqCurrentStyle {
  // Bits of uniformMask: which attributes hold.
  enum : UInt32 {
    kUniformSize = 0x01,
    kUniformStyle = 0x02,
    kUniformFontName = 0x08,
    kUniformFontSize = 0x10,
    kUniformFace = 0x20,
    kUniformColor = 0x40,
    kUniformAlignH = 0x80,
    kUniformAlignV = 0x100,
    kUniformAtCaret = 0x7F,
  };
  // The flag bits of a node that say which attributes it was given by hand;
  // new nodes take them from the node at the caret.
  static constexpr UInt32 kExplicitAttributeFlags = 0x3010FE;
  // What the alignment queries answer when there is nothing to align.
  static constexpr EQALIGN_H kNoAlignH = EQALIGN_H(3);
  static constexpr EQALIGN_V kNoAlignV = EQALIGN_V(0);

  EQSIZE size = EQSIZE(0);
  EQSTYLE style = EQSTYLE(0);
  HFontInfo font;
  UInt32 flags = 0;        // the explicit-attribute bits of the node at the caret
  UInt32 uniformMask = 0;  // kUniform* bits
  UInt32 color = 0;        // 0 for a selection of mixed colours
  HString fontName;        // empty for a selection of mixed fonts
  float fontSize = 0;
  SInt16 face = 0;
  EQALIGN_H alignH = kNoAlignH;
  EQALIGN_V alignV = kNoAlignV;
};
