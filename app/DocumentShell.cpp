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
#include "platform/framework/LWindow.h"
#include "platform/framework/UDesktop.h"
#include "platform/windows/MacWindows.h"
#include "view/CEqView.h"

namespace {

constexpr CommandT kQuitCommand = 10;
constexpr SInt16 kMargin = 16;

// The view of a shell window: draws the whole equation when asked to
// draw, and keeps the file it came from.
class ShellView : public CEqView {
 public:
  ShellView(const SPaneInfo& pane, const SViewInfo& image, std::string path)
      : CEqView(pane, image), mPath(std::move(path)) {}
  const std::string& Path() const { return mPath; }

  void DrawSelf() override { RedrawAll(); }

  void RedrawAll() {
    CEqEdit& doc = *GetEditor();
    doc.m_offscreen_valid = 0;
    doc.eq_set_all_flag(doc.m_root, EQFLAG_DRAWN, 0);
    eq_draw_equation(IsActive() ? 1 : 0);
  }

 private:
  std::string mPath;
};

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

ShellView* ViewOf(LWindow* window) {
  return window ? dynamic_cast<ShellView*>(window->FindPaneByID(CEqView::class_ID)) : nullptr;
}

// The window of an open file, or null.
LWindow* WindowOfFile(const std::string& path) {
  for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
    ShellView* view = ViewOf(LWindow::FetchWindowObject(w));
    if (view && std::filesystem::equivalent(view->Path(), path)) return LWindow::FetchWindowObject(w);
  }
  return nullptr;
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

}  // namespace

DocumentShell::DocumentShell() : LCommander(nullptr) {
  SetDefaultCommander(this);
  SwitchTarget(this);
  eq_use_layout_driver();
}

DocumentShell::~DocumentShell() {
  while (WindowRef w = GetWindowList()) {
    LWindow* window = LWindow::FetchWindowObject(w);
    if (!window) break;
    delete window;
  }
  SetDefaultCommander(nullptr);
}

bool DocumentShell::OpenDocument(const std::string& path) {
  if (LWindow* open = WindowOfFile(path)) {
    open->Select();
    return true;
  }
  std::string text;
  if (!ReadFile(path, text)) {
    std::fprintf(stderr, "dezodavov: cannot read %s\n", path.c_str());
    return false;
  }
  CEqEdit probe;
  CKvfReader reader(probe);
  CEq* root = reader.eq_load(text.c_str(), EQSIZE_FULL);
  if (!root) {
    std::fprintf(stderr, "dezodavov: %s is not an equation file\n", path.c_str());
    return false;
  }
  eq_dispose_all(root);

  SWindowInfo info;
  info.windowClass = kDocumentWindowClass;
  info.attributes = kWindowCloseBoxAttribute;
  const std::string title = FileName(path).substr(0, 255);
  info.title[0] = UInt8(title.size());
  std::copy(title.begin(), title.end(), info.title + 1);
  const SInt16 width = 480, height = 240;
  int windows = 0;
  for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) ++windows;
  const SInt16 staggered = SInt16(24 * (windows % 8));  // each new window a step down and right
  info.bounds = Rect{SInt16(60 + staggered), SInt16(60 + staggered), SInt16(60 + staggered + height),
                     SInt16(60 + staggered + width)};
  auto* window = new LWindow(info, this);
  SPaneInfo pane;
  pane.paneID = CEqView::class_ID;
  pane.superView = window;
  pane.width = width;
  pane.height = height;
  SViewInfo image;
  image.imageSize = SDimension32{width, height};
  auto* view = new ShellView(pane, image, path);
  CEqEdit& doc = *view->GetEditor();
  CKvfReader loader(doc);
  CEq* content = loader.eq_load(text.c_str(), EQSIZE_FULL);
  eq_load_style_copy(doc, loader.tables());
  doc.SetContent(content, 0);
  LayOut(doc);
  view->eq_offset_scroll(-kMargin, -kMargin);
  window->Show();
  window->Select();
  SwitchTarget(view);
  return true;
}

void DocumentShell::Reopen() {
  if (LWindow* front = UDesktop::FetchTopRegular()) front->Select();
}

void DocumentShell::Run() {
  while (mRunning) {
    try {
      ProcessNextEvent();
    } catch (...) {
      // An event whose handling failed is dropped; the loop goes on.
    }
  }
}

bool DocumentShell::ObeyCommand(CommandT command, void* ioParam) {
  if (command == kQuitCommand) {
    Quit();
    return true;
  }
  return LCommander::ObeyCommand(command, ioParam);
}

bool DocumentShell::HandleKeyPress(const EventRecord& event) {
  const UInt8 character = UInt8(event.message & charCodeMask);
  LWindow* front = UDesktop::FetchTopRegular();
  if (event.modifiers & cmdKey) {
    if (character == 'q') return ObeyCommand(kQuitCommand, nullptr);
    if (character == 'w' && front) return front->ProcessCommand(cmd_Close, nullptr);
    return false;
  }
  ShellView* view = ViewOf(front);
  if (!view || (event.modifiers & controlKey) || character < 0x20 || character == 0x7F) return false;
  AppendCharacter(*view->GetEditor(), character);
  view->RedrawAll();
  return true;
}
