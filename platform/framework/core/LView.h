// Views: panes that hold panes and show an image larger than their frame.
//
// The image location is where the image's top-left lies in port
// coordinates; the scroll position, frame location minus image location, is
// how far the image is scrolled. The port origin is what focusing sets as
// the port's origin so that local coordinates are image coordinates; it is
// computed from the image location when the view is made, moved or scrolled
// through its own calls (CalcPortOrigin).
//
// A view owns its panes and deletes them with itself; panes are made with new.
#pragma once

#include <vector>

#include "platform/base/LException.h"
#include "platform/framework/core/LPane.h"

class LView : public LPane {
 public:
  LView();
  LView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo);
  // From a layout: the pane's description, then the view's.
  explicit LView(LStream* stream);
  ~LView() override;

  LPane* FindPaneByID(PaneIDT id) override;
  const std::vector<LPane*>& GetSubPanes() const { return mSubPanes; }
  void FinishCreate() override;

  // ---- Image ----
  void GetImageSize(SDimension32& outSize) const { outSize = mImageSize; }
  void GetImageLocation(SPoint32& outLocation) const { outLocation = mImageLocation; }
  void GetScrollPosition(SPoint32& outPosition) const;
  void GetScrollUnit(SPoint32& outUnit) const { outUnit = mScrollUnit; }
  void SetScrollUnit(const SPoint32& unit) { mScrollUnit = unit; }
  Point GetPortOrigin() const { return mPortOrigin; }
  // Resizing the image tells the view around it (SubImageChanged).
  virtual void ResizeImageTo(SInt32 width, SInt32 height, Boolean refresh);
  void ResizeImageBy(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh);
  // Scrolls the image (right and down for positive deltas); the panes move
  // with it.
  virtual void ScrollImageBy(SInt32 leftDelta, SInt32 topDelta, Boolean refresh);
  void ScrollImageTo(SInt32 left, SInt32 top, Boolean refresh);
  // Scrolls no further than the image reaches; false when it did not move.
  bool ScrollPinnedImageBy(SInt32 leftDelta, SInt32 topDelta, Boolean refresh);
  // A view inside this one changed the size of its image.
  virtual void SubImageChanged(LView* subView) {}

  // ---- Place and size: the panes follow ----
  void ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) override;
  void MoveBy(SInt32 horizDelta, SInt32 vertDelta, Boolean refresh) override;
  void AdaptToSuperImageMove(SInt32 dh, SInt32 dv) override;
  // The view's image and its panes go with it, and its panes take on the
  // states of their new surroundings.
  void PutInside(LView* view) override;
  // Makes one of its panes fill its frame across, down or both; the pane
  // keeps its place and size the other way. Nothing for another view's pane.
  virtual void ExpandSubPane(LPane* subPane, Boolean horizontally, Boolean vertically);

  // ---- Coordinates: its own, from its port origin ----
  void PortToLocalPoint(Point& ioPoint) const override;
  void LocalToPortPoint(Point& ioPoint) const override;
  // The last of its visible panes (drawn last, so on top) that a port point
  // hits, or null; the deepest pane at that point, or null.
  LPane* FindSubPaneHitBy(SInt32 horizPort, SInt32 vertPort) const;
  LPane* FindDeepSubPaneContaining(SInt32 horizPort, SInt32 vertPort) const;

  // ---- States: passed on to the panes ----
  void Show() override;
  void Hide() override;
  void SuperShow() override;
  void SuperHide() override;
  void Activate() override;
  void Deactivate() override;
  void SuperActivate() override;
  void SuperDeactivate() override;
  void Enable() override;
  void Disable() override;
  void SuperEnable() override;
  void SuperDisable() override;

  // ---- Drawing ----
  // Itself, then its panes in order.
  void Draw(RgnHandle superDrawRgn) override;
  // Its port, with its port origin as origin and clipped to what it reveals.
  bool FocusDraw(LPane* subPane = nullptr) override;
  // Forgets the focus when it is that view's (null: any view's). The port
  // keeps its origin and clip; code that set them puts them back itself.
  static void OutOfFocus(LView* view);
  static LView* GetInFocusView() { return sInFocus; }

  // ---- Clicks: the pane hit gets the click ----
  void Click(SMouseDownEvent& event) override;

  // ---- Places: the frame, the scroll position, then each pane's place ----
  void SavePlace(LStream* stream) override;
  void RestorePlace(LStream* stream) override;

 protected:
  void CalcPortOrigin();
  // ExpandSubPane leaving margins (top, left, bottom, right) inside the frame.
  void ExpandSubPaneWithin(LPane* subPane, Boolean horizontally, Boolean vertically, const Rect& margins);

  SDimension32 mImageSize;
  SPoint32 mImageLocation;  // port coordinates
  SPoint32 mScrollUnit{1, 1};
  Point mPortOrigin;

 private:
  friend class LPane;
  void InitView(const SViewInfo& info);
  void AddSubPane(LPane* pane);
  void RemoveSubPane(LPane* pane);
  template <class F>
  void ForEachSubPane(F f) const;
  // Calls a state change on each pane.
  void PassOn(void (LPane::*call)());

  std::vector<LPane*> mSubPanes;
  static inline LView* sInFocus = nullptr;
};

// A view's description in a layout, after its pane's: image width and height,
// scroll position h and v, scroll unit h and v (32-bit each).
LStream& operator<<(LStream& stream, const SViewInfo& info);
LStream& operator>>(LStream& stream, SViewInfo& info);

// The pane of that id in the view, as a T; throws 'nilP' when it is missing
// or of another class (a layout that does not fit the code using it).
template <class T>
T* RequirePane(LView& view, PaneIDT id) {
  auto* pane = dynamic_cast<T*>(view.FindPaneByID(id));
  if (pane == nullptr) LException::Throw(kNilPointerError);
  return pane;
}
