// The pane of a document window that shows one equation. It owns the
// document's editor and the port drawer that draws it (the editor's drawing
// interface), keeps the work rectangle the size of its frame, and scrolls:
// the drawer's scroll operations move the pane's image.
//
// Scrolling moves the framework's image location only: after focusing,
// (0, 0) stays at the top-left corner of the view's frame and the drawer
// subtracts its scroll offset itself.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/core/CEqEdit.h"
#include "platform/framework/core/LActiveScroller.h"
#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LDropArea.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/LPeriodical.h"
#include "platform/framework/core/LView.h"
#include "platform/scrap/DragItems.h"
#include "view/CEqPortDraw.h"
#include "view/EqDragAndDrop.h"

class CEqView : public LView, public LCommander, public LPeriodical, public LDropArea {
 public:
  static constexpr PaneIDT class_ID = FourCC("EQVW");

  // From the document window's layout.
  explicit CEqView(LStream* stream);
  CEqView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo);
  ~CEqView() override;

  CEqEdit* GetEditor() const { return m_editor.get(); }

  // How every caller changes the equation or the caret (keys, menus,
  // palettes, tool windows, clicks and drops): the caret is hidden, command
  // runs on the editor, then FinishCommand. The command's result.
  enum class ReferenceX { kUpdate, kKeep };
  UInt8 RunCommand(const std::function<UInt8(CEqEdit&)>& command, ReferenceX referenceX = ReferenceX::kUpdate);
  // The one sequence after a command: the attributes at the caret, the
  // caret rectangle and (unless the command keeps it, as Up and Down do) the
  // reference x are recomputed, the image takes the root box's size, the
  // scroll follows the caret, the equation is redrawn by the incremental
  // pass (only what the command changed is drawn anew), the caret is shown
  // and the window's lines about the character at the caret are refreshed.
  // Called by itself only where the command ran already: after a click
  // (which hides and shows the caret itself), and after a command passed up
  // the chain, which may have closed the window.
  void FinishCommand(ReferenceX referenceX = ReferenceX::kUpdate);
  CEqPortDraw& Drawer() const { return *m_drawer; }
  // Draws with another drawer (a test's probe, say); the view owns it.
  void SetDrawer(std::unique_ptr<CEqPortDraw> drawer);
  void SetScroller(LActiveScroller* scroller) { m_scroller = scroller; }

  // ---- Framework ----
  bool FocusDraw(LPane* subPane = nullptr) override;
  void SuperActivate() override;
  void SuperDeactivate() override;
  void Deactivate() override;
  void SpendTime(const EventRecord& event) override;
  void SavePlace(LStream* stream) override;
  void RestorePlace(LStream* stream) override;
  void ScrollImageBy(SInt32 dx, SInt32 dy, Boolean refresh) override;
  void ResizeFrameBy(SInt16 dw, SInt16 dh, Boolean refresh) override;

  // ---- Mouse and context menu (EqViewMouse.cpp) ----
  // A mouse-down: a shift-click, a context menu (Control alone), or a click
  // that the time and place of the last one make a double or triple click,
  // else the start of a drag. A click ends the typing run.
  void Click(SMouseDownEvent& event) override;
  // Draws the whole equation, the caret hidden meanwhile.
  void DrawSelf() override;
  // The context menu: copies of the editing menu's (130) items of undo,
  // redo, cut, copy, paste and paste as text, the Copy As submenu (menu id
  // 1) of its copy-as items, its Speak, and the item of menu 135 with
  // command 10620, each found by its command; no pop-up without menu 130.
  struct ContextMenu {
    std::unique_ptr<LMenu> popUp;
    std::unique_ptr<LMenu> copyAs;
    LMenu* menu141 = nullptr;  // the bar's, or null
  };
  ContextMenu BuildContextMenu();
  // The last mouse-down in any view: its time, global place, and whether it
  // made a double click.
  struct ClickRecord {
    UInt32 when = 0;
    Point where;
    UInt8 doubleClick = 0;
  };
  static ClickRecord& LastClick();

  // ---- Drag and drop (EqDragAndDrop.cpp) ----
  // Whether a dragged item has a flavour a drop takes.
  static bool ItemIsAcceptable(const DragItem& item);
  // The drop area's: an item of a drag, read whole.
  bool ItemIsAcceptable(DragRef drag, DragItemRef item) override;
  bool ReceiveDragItem(DragRef drag, DragAttributes attributes, DragItemRef item, Rect& itemBounds) override;
  // Whether Option was held when the drag began or when it was dropped.
  static bool CheckForOptionKey(const DropInfo& drop);
  // One dropped item, at the caret or over the selection; false when
  // nothing of it could be used (string 4 of list 203 is shown).
  bool ReceiveDragItem(const DragItem& item, const DropInfo& drop);
  // A press in the selection: a drag once the mouse moves (true), else
  // false and the press is a click.
  bool ClickToDrag(const EventRecord& mouseDown);
  bool CreateDragEvent(const EventRecord& mouseDown);
  // The drag's record: the selection's picture, outline, TeX and text forms
  // and PDF; the selection's KVF text goes to the drag scrap. False when
  // there is no selection or no picture.
  bool GetDragItems(CEqEdit* editor, KVFlavorData& record);
  // The drag this process is running, by the number its 'kvap' flavour
  // carries (0: none); a 'kvap' of any other number is not taken.
  static UInt32 LiveDragToken();
  // The editor whose selection the running drag carries, when `dragFlavor`
  // (the bytes of a 'kvap' flavour) names that drag; null for any other
  // (another process's, an earlier drag's, bytes of another size).
  static CEqEdit* LiveDragEditor(const std::string& dragFlavor);

  // ---- Selection highlight primitives and the modified mark ----
  // Whether a box of node's subtree has a background colour.
  static bool isBackgroundColorUsedInside(CEq* node);
  void InvertRgn(RgnHandle region);
  // Frames region with a pen pattern and mode; the caller saves the pen.
  void FrameRgn(RgnHandle region, Pattern** pattern, short mode);
  void SetDirty(unsigned char dirty);
  bool IsDirty() const { return m_dirty != 0; }

  // ---- Scrolling, as the drawer asks it ----
  // Scrolls as little as shows the caret, with the node before it, or the
  // moving end of the selection; draws nothing. The scroll unit (an arrow
  // step, a wheel notch) becomes one line of the equation's text at the
  // view rate.
  void AdjustScroll();
  // What AdjustScroll shows, in the image's coordinates: as much of the
  // whole (the caret's line down its box, and the node before it) as the
  // window holds, and always its core (the caret and a line of text before
  // it on the box's baseline); none without a caret box.
  struct ScrollTarget {
    struct Span {
      SInt32 low, high;
    };
    HRect whole, core;
  };
  std::optional<ScrollTarget> CaretScrollTarget() const;
  std::optional<HRect> CaretTarget() const;  // the whole
  // Scrolls the image by (dx, dy) pixels, no further than the equation's
  // far edge meets the work area's, and never before its start.
  void OffsetScroll(long dx, long dy);

 protected:
  // The editor operations a click runs.
  virtual bool EditorClick(HPoint point);
  virtual void EditorDoubleClick();
  virtual void EditorTripleClick();
  virtual void EditorShiftClick();
  virtual void EditorDrag();

 private:
  bool PasteDrop();
  void DropButton(const std::string& button);
  HPoint ImagePoint(const SMouseDownEvent& event) const;
  bool SelectionShown() const;
  void ForgetSelectionRegion();
  void FollowClick(const EventRecord& mac, HPoint point, bool needsCaretFrame);
  void ContextMenuClick(HPoint point, Point globalWhere);
  void FinishClick(const EventRecord& mac);
  void InitEqView();
  // Scroll offset := frame location minus image location.
  void SyncScrollOffset();
  void AdjustScrollBarsAndUnfocus();
  // Pulls the scroll back inside the image (after it shrank or the window
  // grew); whether it moved.
  bool ScrollIntoImage();
  // One line of the equation's text at the view rate: the scroll unit.
  SInt32 ScrollLine() const;
  void UpdateScrollUnit();

  std::unique_ptr<CEqEdit> m_editor;      // the document shown
  std::unique_ptr<CEqPortDraw> m_drawer;  // draws it into the pane
  LActiveScroller* m_scroller = nullptr;
  UInt8 m_dirty = 0;
};
