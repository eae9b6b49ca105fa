// A place holder: a view that lends its place to another pane. The occupant
// moves into it, placed by the alignment, and goes back to where it was when
// it is removed or the place holder goes away.
#pragma once

#include "platform/framework/core/LView.h"

class LPlaceHolder : public LView {
 public:
  // Where the occupant goes in the frame.
  enum EAlignment : SInt16 { kAlignTopLeft = 0, kAlignCenter = 1, kAlignFill = 2 };

  LPlaceHolder(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, EAlignment alignment = kAlignTopLeft);
  // From a layout: the view's description, the alignment (16-bit).
  explicit LPlaceHolder(LStream* stream);
  // Gives the occupant back to its view (one without a view goes with it).
  ~LPlaceHolder() override;

  // Takes the pane in (any earlier occupant goes back first).
  void InstallOccupant(LPane* occupant);
  // Gives the occupant back to its view; returns it (null: there was none).
  LPane* RemoveOccupant();
  LPane* GetOccupant() const { return mOccupant; }

 private:
  EAlignment mAlignment = kAlignTopLeft;
  LPane* mOccupant = nullptr;
  LView* mOccupantHome = nullptr;
  SDimension16 mOccupantSize;
  SPoint32 mOccupantPlace;  // in its home view's image
};
