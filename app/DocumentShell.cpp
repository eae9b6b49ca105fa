#include "app/DocumentShell.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "layout/CEqnLayout.h"
#include "layout/EqLayout.h"
#include "model/EqTree.h"
#include "model/kvf/KvfReader.h"
#include "platform/framework/core/LDocument.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/windows/MacWindows.h"
#include "view/CEqView.h"

namespace {

constexpr SInt16 kMargin = 16;
constexpr ResIDT kFileMenuID = 129;

// The view of a shell window: draws the whole equation when asked to draw.
class ShellView : public CEqView {
 public:
  using CEqView::CEqView;

  void DrawSelf() override { RedrawAll(); }

  void RedrawAll() {
    CEqEdit& doc = *GetEditor();
    doc.m_offscreen_valid = 1;  // straight into the window, every node
    doc.eq_set_all_flag(doc.m_root, EQFLAG_DRAWN, 0);
    Drawer().eq_draw_equation(IsActive() ? 1 : 0);
  }
};

// An equation file in its window.
class ShellDocument : public LSingleDoc {
 public:
  ShellDocument(LCommander* super, const FSSpec& spec) : LSingleDoc(super), mSpec(spec) { SetSpecified(true); }

  bool UsesFileSpec(const FSSpec& spec) const override { return FSpSameFile(spec, mSpec); }
  ShellView* View() const { return mWindow ? dynamic_cast<ShellView*>(mWindow->FindPaneByID(CEqView::class_ID)) : nullptr; }

 private:
  FSSpec mSpec;
};

bool ReadFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Lays the equation out at 100 % from scratch.
void LayOut(CEqEdit& doc) {
  doc.eq_set_view_rate(100);
  doc.eq_set_all_flag(doc.m_root, kEqStateRecalc, 1);
  doc.eq_calc_all(doc.m_root);
  doc.eq_register_all_nudge(doc.m_root);
}

// The last row of the equation: where typing goes.
CEq* LastRow(CEq* root) {
  CEq* row = root;
  for (CEq* last = root->m_child; last; last = last->m_child) {
    while (last->m_next) last = last->m_next;
    if (last->m_type != EQTYPE_BOX) break;
    row = last;
  }
  return row;
}

// Adds a character at the end of the equation, as typing at its end would.
void AppendCharacter(CEqEdit& doc, UInt8 character) {
  CEq* row = LastRow(doc.m_root);
  CEq* node = eq_create_node_char(EQCHAR_ONEBYTE, character);
  if (!node) return;
  CEq* last = row->m_child;
  while (last && last->m_next) last = last->m_next;
  if (last)
    eq_set_insert_next(last, node);
  else
    eq_set_leaf(row, node);
  doc.set_default(EQSIZE_FULL, node);
  doc.eq_set_all_flag(node, kEqStateNew, 1);
  doc.eq_reset_all_array(node);
  doc.eq_reset_array(row);
  CEqnLayout(doc).set_recalc_flag(node);
  doc.eq_calc(doc.m_root);
}

// The window of a new document, a step down and right of the last one.
LWindow* MakeDocumentWindow(LCommander* document, const std::string& title) {
  SWindowInfo info;
  info.windowClass = kDocumentWindowClass;
  info.attributes = kWindowCloseBoxAttribute;
  const std::string shown = title.substr(0, 255);
  info.title[0] = UInt8(shown.size());
  std::copy(shown.begin(), shown.end(), info.title + 1);
  const SInt16 width = 480, height = 240;
  int windows = 0;
  for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) ++windows;
  const SInt16 staggered = SInt16(24 * (windows % 8));
  info.bounds = Rect{SInt16(60 + staggered), SInt16(60 + staggered), SInt16(60 + staggered + height),
                     SInt16(60 + staggered + width)};
  auto* window = new LWindow(info, document);
  // The equation a margin in from the window's edges, growing with the window.
  SPaneInfo pane;
  pane.paneID = CEqView::class_ID;
  pane.superView = window;
  pane.left = kMargin;
  pane.top = kMargin;
  pane.width = SInt16(width - 2 * kMargin);
  pane.height = SInt16(height - 2 * kMargin);
  pane.bindings = SBooleanRect{true, true, true, true};
  SViewInfo image;
  image.imageSize = SDimension32{pane.width, pane.height};
  auto* view = new ShellView(pane, image);
  view->SetSuperCommander(window);  // keys and commands the view leaves go to the window, then the document
  return window;
}

ShellDocument* FrontDocument() {
  LWindow* front = UDesktop::FetchTopRegular();
  return front ? dynamic_cast<ShellDocument*>(front->GetSuperCommander()) : nullptr;
}

}  // namespace

DocumentShell::DocumentShell() { eq_use_layout_driver(); }

DocumentShell::~DocumentShell() = default;

void DocumentShell::OpenDocument(FSSpec* spec) {
  for (LCommander* sub : GetSubCommanders())
    if (auto* open = dynamic_cast<ShellDocument*>(sub); open && open->UsesFileSpec(*spec)) {
      open->GetWindow()->Select();
      return;
    }
  const std::string name = FSpFileName(*spec);
  std::string text;
  if (!ReadFile(spec->path, text)) {
    std::fprintf(stderr, "dezodavov: cannot read %s\n", spec->path.c_str());
    return;
  }
  CEqEdit probe;
  CKvfReader reader(probe);
  CEq* root = reader.eq_load(text.c_str(), EQSIZE_FULL);
  if (!root) {
    std::fprintf(stderr, "dezodavov: %s is not an equation file\n", spec->path.c_str());
    return;
  }
  eq_dispose_all(root);

  auto* document = new ShellDocument(this, *spec);
  LWindow* window = MakeDocumentWindow(document, name);
  document->SetWindow(window);
  ShellView* view = document->View();
  CEqEdit& doc = *view->GetEditor();
  CKvfReader loader(doc);
  CEq* content = loader.eq_load(text.c_str(), EQSIZE_FULL);
  eq_load_style_copy(doc, loader.tables());
  doc.SetContent(content, 0);
  LayOut(doc);
  window->Show();
  window->Select();
  SwitchTarget(view);
}

void DocumentShell::MakeMenuBar() {
  mMenuBar = std::make_unique<LMenuBar>();
  auto file = std::make_unique<LMenu>(kFileMenuID, "File");
  file->AppendItem(SMenuItem{"Open\xC9", 'O', 0, kNoMark, true, 0, cmd_Open});
  file->AppendItem(SMenuItem{"Close", 'W', 0, kNoMark, true, 0, cmd_Close});
  file->AppendItem(SMenuItem{"-", 0, 0, kNoMark, false, 0, cmd_Nothing});
  file->AppendItem(SMenuItem{"Quit", 'Q', 0, kNoMark, true, 0, cmd_Quit});
  mMenuBar->InstallMenu(std::move(file), 0);
}

void DocumentShell::PrintDocument(FSSpec*) {
  std::fprintf(stderr, "dezodavov: printing is not available yet\n");
}

void DocumentShell::ProcessNextEvent() {
  LDocApplication::ProcessNextEvent();
  while (!mPendingEvents.empty()) {
    const AppleEvent event = std::move(mPendingEvents.front());
    mPendingEvents.pop_front();
    AppleEvent reply;
    ReceiveAppleEvent(event, reply);
  }
}

void DocumentShell::DoReopenApp() {
  if (LWindow* front = UDesktop::FetchTopRegular()) front->Select();
}

bool DocumentShell::HandleKeyPress(const EventRecord& event) {
  const UInt8 character = UInt8(event.message & charCodeMask);
  ShellDocument* document = FrontDocument();
  ShellView* view = document ? document->View() : nullptr;
  if (!view || (event.modifiers & (cmdKey | controlKey)) || character < 0x20 || character == 0x7F)
    return LDocApplication::HandleKeyPress(event);
  AppendCharacter(*view->GetEditor(), character);
  view->RedrawAll();
  return true;
}
