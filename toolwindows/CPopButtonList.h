// A palette strip of the document window: a row of top buttons, one per
// palette row, each opening a pop-up grid of that row's items when pressed.
// The grid is drawn straight into the window's pixels over whatever lies
// under it, which is saved first and put back when the grid closes. One
// press is one call (Pop_Click) that polls the mouse and the event queue
// until a cell is chosen or the grid closes; the keyboard opens a grid the
// same way (a press with delaySelect set) and picks cells by their numbers.
//
// The template and the symbol strip differ only in what a chosen item does
// (PaletteStrips.h).
#pragma once

#include <vector>

#include "foundation/HOffScreen.h"
#include "foundation/HOwningArrays.h"
#include "platform/framework/core/LView.h"
#include "platform/picture/Pictures.h"
#include "toolwindows/NumberLabels.h"

class LWindow;

class CPopButtonList : public LView {
 public:
  // Top buttons are 30 pixels square, 34 apart from h 4; grid cells are
  // 30 apart after a 1-pixel margin, under an 11-pixel tear-off strip.
  static constexpr SInt16 kTopSize = 30;
  static constexpr SInt16 kTopPitch = 34;
  static constexpr SInt16 kTopLeft = 4;
  static constexpr SInt16 kCellPitch = 30;
  static constexpr SInt16 kGridGap = 4;  // between a top button and its grid
  static constexpr SInt16 kTearOffStrip = 11;
  // The hint labels: 36 numbers, then the same with the shift mark.
  static constexpr SInt16 kLabelsPerShift = 36;
  static constexpr SInt16 kNoCell = -1;
  static constexpr SInt16 kGridClosed = 100;  // pressed top button once a grid closed

  explicit CPopButtonList(LStream* stream);
  ~CPopButtonList() override;

  // The item (top button, cell) chosen: inserted, or registered on the user
  // toolbar. True when it was.
  virtual bool Do(short top, short item);
  virtual bool Do_Register(short top, short item);
  // Opens a grid from the keyboard; true when an item was chosen.
  virtual bool DoPopButtonKey(const SMouseDownEvent& press);

  // ---- Geometry ----
  void Pop_Initial(UInt32 count);
  UInt32 GetButtonCount() const { return mButtonCount; }
  // The top button containing a local point, or -1.
  SInt16 Pop_Select(Point local) const;
  const Rect& TopRect(SInt16 top) const { return mTopRects[size_t(top)]; }
  // The palette row a top button stands for (0-35).
  SInt16 RowOf(SInt16 top) const { return SInt16(top + (mTemplates ? 0 : kSymbolRowOffset)); }
  bool IsTemplatePalette() const { return mTemplates; }
  // The number of items of a top button's row: cells at or past it are no
  // cells.
  SInt16 ItemCount(SInt16 top) const;

  // ---- A press ----
  // Runs a whole press on a top button; true when an item was chosen.
  bool Pop_Click(SMouseDownEvent& event);
  // The cell the last press chose (-1: none).
  SInt16 ChosenCell() const { return mChosenCell; }

  // ---- Drawing ----
  void DrawSelf() override;
  void Pop_Update();
  // Shows or removes the number hints on the top buttons (cells false) or on
  // the cells of the open grid.
  void PopUpdateForToolTips(bool show, bool cells);
  bool HintsShown() const { return mHintsShown; }

  // A new picture of one item as its grid cell shows it (the user toolbar's
  // button); null when the grid picture is missing or memory runs out.
  PicHandle Make_Button(short top, short item) const;

  // The borders of buttons and cells, one pixel inside r: pushed, light gray
  // top and left edges; raised, light gray bottom and right; white to clear.
  static constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
  static constexpr RGBColor kLightGray{0x9D00, 0x9D00, 0x9D00};
  static void DrawBorder(const Rect& r, const RGBColor& topLeft, const RGBColor& bottomRight);

  // True when the modifiers hold Command and none of Shift, Option, Control.
  static bool Is_Register_Key(EventModifiers modifiers);

  void MouseWithin(Point portPoint, const EventRecord& event) override;
  void MouseLeave() override;

 protected:
  static constexpr SInt16 kSymbolRowOffset = 18;
  static constexpr RGBColor kFrameGray{0x8500, 0x8500, 0x8500};  // around an open grid
  static constexpr RGBColor kBlack{0, 0, 0};
  // The icons and grid pictures the strip shows; set by the subclass.
  void SetArt(const HCIconMgr* icons, const HHandleMgr* grids, bool templates);
  void ClickSelf(const SMouseDownEvent& event) override;

 private:
  class Press;
  friend class Press;

  // The grid picture of a top button (with its tear-off strip); null none.
  PicHandle GridPicture(SInt16 top) const;
  // The grid's rectangle in port coordinates, from the top button's bottom
  // edge (without the gap), right and bottom grown by 1, kept inside the
  // window; `shift` receives how far it was moved left.
  Rect GridRect(SInt16 top, SInt16* shift = nullptr) const;
  // Moves r left so that it ends 15 pixels inside the front window.
  static SInt16 KeepInsideWindow(Rect& r);
  // Port rectangle of a top button.
  Rect PortRect(SInt16 top) const;
  // The grid torn off by a Command or Control press: its window below the
  // grid, under the menu bar.
  void TearOffAtOnce(SInt16 top);
  // The grid's window placed at frame (global, the tear-off strip's band
  // taken off, the top at least lowestTop) through the application.
  void TearOff(SInt16 top, Rect frame, SInt16 lowestTop);

  void Pop_Draw_Top(bool pressed, SInt16 top);
  void Pop_Draw_Sub(SInt16 top);
  // The cells of the open grid: origins (port) of the first `count` cells.
  void SetSubButtonCells(SInt16 top);
  void DrawTopHint(SInt16 top);
  void DrawCellHints();
  void DrawLabel(SInt16 label, const Rect& box, bool shifted, bool chosen);

  const HCIconMgr* mIcons = nullptr;
  const HHandleMgr* mGrids = nullptr;
  bool mTemplates = true;
  UInt32 mButtonCount = 0;
  std::vector<Rect> mTopRects;  // local
  std::vector<Rect> mCells;     // port rectangles of the open grid's cells
  SInt16 mChosenCell = kNoCell;
  SInt16 mPressedTop = -1;
  SInt16 mHoveredTop = -1;
  bool mHintsShown = false;
  NumberLabels mLabels;
};
