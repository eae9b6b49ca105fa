// Panes: rectangles of a window that draw themselves and take clicks.
//
// Coordinates. A pane's frame is kept in port coordinates: those of its
// window's port with (0, 0) at the window's top-left. Each view has an image
// (what it shows, of which the frame reveals a part) and its own local
// coordinates, in which its image's top-left is (0, 0). A pane that is not a
// view draws and takes clicks in the local coordinates of its view.
//
// States. A pane is visible, active and enabled when it is so itself and its
// view is too; a pane that is so itself while its view is not is latent, and
// becomes so as soon as its view does (SuperShow, SuperActivate, SuperEnable).
#pragma once

#include "platform/draw/Quickdraw.h"
#include "platform/framework/core/FrameworkTypes.h"
#include "platform/framework/core/LAttachable.h"
#include "platform/windows/MacWindows.h"

class LStream;
class LView;

class LPane : public virtual LAttachable {
 public:
  // Visible and enabled, in no view.
  LPane();
  explicit LPane(const SPaneInfo& info);
  // From a layout: the pane's description, put into the default view.
  explicit LPane(LStream* stream);
  // Leaves its view.
  ~LPane() override;

  PaneIDT GetPaneID() const { return mPaneID; }
  void SetPaneID(PaneIDT id) { mPaneID = id; }
  SInt32 GetUserCon() const { return mUserCon; }
  void SetUserCon(SInt32 userCon) { mUserCon = userCon; }
  // This pane when it has the id; a view also searches its panes, depth first.
  virtual LPane* FindPaneByID(PaneIDT id);
  // The pane's text (a window's title, a caption's words): none in the base.
  virtual StringPtr GetDescriptor(Str255 outDescriptor) const;
  virtual void SetDescriptor(ConstStr255Param descriptor) {}

  // After a whole layout is built: FinishCreateSelf of every pane, views'
  // panes before the view itself.
  virtual void FinishCreate();

  // ---- Place and size ----
  LView* GetSuperView() const { return mSuperView; }
  // Moves the pane into a view, at the end of its panes, keeping its place
  // relative to the image it is in.
  virtual void PutInside(LView* view);
  void GetFrameSize(SDimension16& outSize) const { outSize = mFrameSize; }
  void GetFrameLocation(SPoint32& outLocation) const { outLocation = mFrameLocation; }
  void GetFrameBinding(SBooleanRect& outBinding) const { outBinding = mFrameBinding; }
  void SetFrameBinding(const SBooleanRect& binding) { mFrameBinding = binding; }
  virtual void ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh);
  void ResizeFrameTo(SInt16 width, SInt16 height, Boolean refresh);
  virtual void MoveBy(SInt32 horizDelta, SInt32 vertDelta, Boolean refresh);
  // Places the frame's top-left at a point of the view's image.
  void PlaceInSuperImageAt(SInt32 horizOffset, SInt32 vertOffset, Boolean refresh);
  // The view's frame was resized: the pane follows by its bindings.
  virtual void AdaptToSuperFrameSize(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh);
  // The view's image moved by (dh, dv) in port coordinates: the pane moves with it.
  virtual void AdaptToSuperImageMove(SInt32 dh, SInt32 dv);

  // ---- Coordinates ----
  // The frame as a rectangle; false when it does not fit 16-bit coordinates.
  bool CalcPortFrameRect(Rect& outRect) const;
  bool CalcLocalFrameRect(Rect& outRect) const;
  // The part of the frame that its views leave in sight, in port
  // coordinates; false when none is.
  bool CalcRevealedRect(Rect& outRect) const;
  virtual void PortToLocalPoint(Point& ioPoint) const;
  virtual void LocalToPortPoint(Point& ioPoint) const;
  void GlobalToPortPoint(Point& ioPoint) const;
  void PortToGlobalPoint(Point& ioPoint) const;
  bool PointIsInFrame(SInt32 horizPort, SInt32 vertPort) const;
  // Whether a click at this port point is the pane's: visible and in its frame.
  virtual bool IsHitBy(SInt32 horizPort, SInt32 vertPort);

  // The port and window it draws in (none outside a window).
  virtual GrafPtr GetMacPort() const;
  virtual WindowRef GetMacWindow() const;

  // ---- States ----
  virtual void Show();
  virtual void Hide();
  bool IsVisible() const { return mVisible == ETriState::On; }
  virtual void SuperShow();
  virtual void SuperHide();
  virtual void Activate();
  virtual void Deactivate();
  bool IsActive() const { return mActive == ETriState::On; }
  virtual void SuperActivate();
  virtual void SuperDeactivate();
  virtual void Enable();
  virtual void Disable();
  bool IsEnabled() const { return mEnabled == ETriState::On; }
  virtual void SuperEnable();
  virtual void SuperDisable();

  // ---- Drawing ----
  // Draws the pane when it is visible, its frame meets the region (port
  // coordinates; null: everywhere) and its attachments agree (msg_DrawOrPrint).
  virtual void Draw(RgnHandle superDrawRgn);
  virtual void DrawSelf() {}
  // Makes the pane's drawing go to its port in its view's coordinates,
  // clipped to what the view reveals; false when nothing can be seen.
  virtual bool FocusDraw(LPane* subPane = nullptr);
  // The colours to draw in: the view's, black on white at the top.
  virtual void ApplyForeAndBackColors() const;
  // Marks what is seen of the frame (or of a local rectangle of it) to be
  // drawn at the window's next update; DontRefresh takes that back.
  virtual void Refresh();
  virtual void RefreshRect(const Rect& localRect);
  virtual void DontRefresh();
  // Draws what is marked in the window now.
  virtual void UpdatePort();

  // ---- Clicks ----
  // Puts the local point in the event and, when the attachments agree
  // (msg_Click) and the pane is enabled, calls ClickSelf.
  virtual void Click(SMouseDownEvent& event);
  virtual void ClickSelf(const SMouseDownEvent& event) {}

  // ---- The pointer (LMouseTracker): it came over the pane, moves over it,
  // left it; points in port coordinates ----
  virtual void MouseEnter(Point portPoint, const EventRecord& event) {}
  virtual void MouseWithin(Point portPoint, const EventRecord& event) {}
  virtual void MouseLeave() {}

  // ---- Places ----
  // Writes and reads back the frame's size and place in the view's image.
  virtual void SavePlace(LStream* stream);
  virtual void RestorePlace(LStream* stream);

  // The view that panes read from a layout go into.
  static LView* GetDefaultView() { return sDefaultView; }
  static void SetDefaultView(LView* view) { sDefaultView = view; }

 protected:
  virtual void FinishCreateSelf() {}
  virtual void ShowSelf() {}
  virtual void HideSelf() {}
  virtual void ActivateSelf() {}
  virtual void DeactivateSelf() {}
  virtual void EnableSelf() {}
  virtual void DisableSelf() {}
  // Whether the view this pane goes into is visible, active, enabled (a pane
  // without a view: as a window, on its own).
  bool SuperIsVisible() const;
  bool SuperIsActive() const;
  bool SuperIsEnabled() const;
  // Marks a port rectangle of its window to be drawn again.
  void InvalPortRect(const Rect& portRect) const;

  PaneIDT mPaneID = PaneIDT_Undefined;
  SDimension16 mFrameSize;
  SPoint32 mFrameLocation;  // port coordinates
  SBooleanRect mFrameBinding;
  SInt32 mUserCon = 0;
  LView* mSuperView = nullptr;
  ETriState mVisible = ETriState::Off;
  ETriState mActive = ETriState::Off;
  ETriState mEnabled = ETriState::Off;

 private:
  friend class LView;
  void InitPane(const SPaneInfo& info);

  static inline LView* sDefaultView = nullptr;
};

// A pane's description in a layout, in this order: id (32-bit), width and
// height (16-bit), visible and enabled (8-bit), the bindings left, top, right,
// bottom (8-bit), left and top in the view's image (32-bit), user constant
// (32-bit).
LStream& operator<<(LStream& stream, const SPaneInfo& info);
LStream& operator>>(LStream& stream, SPaneInfo& info);
