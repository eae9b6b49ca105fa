// A place holder: a view that lends its place to another pane. The occupant
// moves into it, placed by the alignment, and goes back to where it was when
// it is removed or the place holder goes away.
//
// Either side may go first: an occupant deleted while inside is forgotten,
// and when its home view is deleted the occupant stays, to go with the place
// holder. Small attachments on the two panes tell the place holder.
#pragma once

#include "platform/framework/core/LView.h"

class LPlaceHolder : public LView {
 public:
  // Where the occupant goes in the frame.
  enum EAlignment : SInt16 { kAlignTopLeft = 0, kAlignCenter = 1, kAlignFill = 2 };

  LPlaceHolder(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, EAlignment alignment = kAlignTopLeft);
  // From a layout: the view's description, the alignment (16-bit).
  explicit LPlaceHolder(LStream* stream);
  // Gives the occupant back to its view when that is still there.
  ~LPlaceHolder() override;

  // Takes the pane in (any earlier occupant goes back first).
  void InstallOccupant(LPane* occupant);
  // Gives the occupant back to its view, or out of every view when it had
  // none or its view is gone; returns it (null: there was none).
  LPane* RemoveOccupant();
  LPane* GetOccupant() const { return mOccupant; }

 private:
  class Watch;
  friend class Watch;
  // A watched pane is being deleted.
  void Forget(const Watch* watch);
  void StopWatching();

  EAlignment mAlignment = kAlignTopLeft;
  LPane* mOccupant = nullptr;
  LView* mOccupantHome = nullptr;
  Watch* mOccupantWatch = nullptr;
  Watch* mHomeWatch = nullptr;
  SDimension16 mOccupantSize;
  SPoint32 mOccupantPlace;  // in its home view's image
};
