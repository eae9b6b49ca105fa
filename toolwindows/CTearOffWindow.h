// A palette grid torn off into a floating window ('town', layout 5000): the
// grid's picture shown for good, the cell under the resting pointer framed,
// a clicked item inserted into the front document through its palette strip
// (Command: put on the user toolbar's list). The window keeps its record in
// the torn-off list of its palette current and leaves the list when it
// closes; Option on the close box closes every torn-off window.
#pragma once

#include <vector>

#include "platform/framework/core/LWindow.h"
#include "platform/picture/Pictures.h"

class CEqPaletteStrip;

class CTearOffWindow : public LWindow {
 public:
  static constexpr ClassIDT class_ID = FourCC("town");
  static constexpr ResIDT kLayoutID = 5000;

  explicit CTearOffWindow(LStream* stream);
  ~CTearOffWindow() override;

  // The grid of palette kind (1 template, 0 symbol) and row (0-17 for
  // templates; 18-35, or the top button 0-17, for symbols), at bounds
  // (global); slot is the creator's number. Nothing without a picture.
  void SetPopType(UInt8 kind, SInt16 row, PicHandle picture, const Rect& bounds, UInt32 slot);
  // The first cell holding a local point, or -1.
  SInt16 GetSelectedButton(Point local) const;
  const std::vector<Rect>& Cells() const { return mCells; }
  SInt16 Row() const { return mRow; }
  UInt8 Kind() const { return mKind; }

  void DrawSelf() override;
  void ClickSelf(const SMouseDownEvent& event) override;
  void MouseWithin(Point portPoint, const EventRecord& event) override;
  void MouseLeave() override;
  void WindowDragged() override;
  void ClickInGoAway(const EventRecord& event) override;
  // Closes the window as its close box does, without tracking it.
  void GoAway();
  // The close command closes it the same way.
  void AttemptClose() override { GoAway(); }
  // Typing goes to the front document's equation.
  void BeTarget() override;
  bool HandleKeyPress(const EventRecord& event) override;

 private:
  void calcButtonPallets();
  void MakeGWorld();
  // The top button within its palette, and the palette's strip in the front
  // document window ('nilP' without one).
  SInt16 TopButton() const;
  CEqPaletteStrip& Strip() const;
  void UseItem(SInt16 cell, EventModifiers modifiers);
  // Drags the cell's item out; false when no drag could be made.
  bool DragCell(SInt16 cell, const EventRecord& press);
  void DrawCell(SInt16 cell, bool pushed);
  void DrawBorder(const Rect& r, bool pushed, bool raised);
  // The window's frame into its list's record.
  void RecordBounds();

  std::vector<Rect> mCells;
  UInt32 mSlot = 0;
  PicHandle mPicture = nullptr;  // not owned
  SInt16 mRow = 0;
  UInt8 mKind = 1;
  Rect mPictureFrame{};
  SInt16 mHovered = -1;
  GWorldPtr mWorld = nullptr;
};

// Makes the window of a grid for the application's tear-off maker: from
// layout 5000, configured and shown; null when it cannot be made.
LWindow* MakeTearOffPaletteWindow(LCommander* super, SInt16 kind, SInt16 row, Handle picture, const Rect& frame,
                                  UInt32 slot);
