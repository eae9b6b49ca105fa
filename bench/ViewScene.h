// The scene of the view benchmarks: a window with an equation view at 100 %
// showing a 1,000-node equation of ten rows, laid out and drawn once.
#pragma once

#include "layout/EqLayout.h"
#include "platform/framework/core/LWindow.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/TestTrees.h"
#include "view/CEqView.h"

namespace benchscene {

constexpr int kRows = 10;
constexpr int kCharsPerRow = 97;  // 1 + 10 x (template + box + 97) = 1,000 nodes

// The i-th character of a row: a variable, as the automatic style leaves it.
inline CEq* RowChar(int i) {
  static const char kText[] = "x+2y=(a-b)c";
  CEq* c = eqtest::Char(static_cast<unsigned char>(kText[i % (sizeof kText - 1)]), EQSTYLE_VARIABLE);
  c->SetFunctionIndex(-1);
  return c;
}

struct ViewScene {
  ViewScene() {
    eqtest::UseFactoryDocumentState();
    eq_use_layout_driver();
    SWindowInfo info;
    info.bounds = Rect{40, 40, 40 + 400, 40 + 800};
    window = new LWindow(info);
    SPaneInfo pane;
    pane.superView = window;
    pane.width = 800;
    pane.height = 400;
    view = new CEqView(pane, SViewInfo());
    window->Show();
    CEqEdit& edit = *view->GetEditor();
    edit.eq_set_view_rate(100);
    CEq* root = eqtest::Box();
    for (int r = 0; r < kRows; ++r) {
      CEq* box = eqtest::Box();
      for (int i = 0; i < kCharsPerRow; ++i) eqtest::Append(box, RowChar(i));
      eqtest::Append(root, eqtest::Template(EQTEMP_EQUATION, {box}));
    }
    edit.SetContent(root, 1);
    edit.m_offscreen_valid = 0;
    view->Drawer().eq_draw_equation(1);
  }
  ~ViewScene() { delete window; }
  ViewScene(const ViewScene&) = delete;
  ViewScene& operator=(const ViewScene&) = delete;

  CEqEdit& Editor() const { return *view->GetEditor(); }
  // The box of row r.
  CEq* Row(int r) const { return eqtest::Child(Editor().m_root, r)->m_child; }

  LWindow* window;
  CEqView* view;
};

}  // namespace benchscene
