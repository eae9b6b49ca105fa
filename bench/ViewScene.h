// The scene of the view benchmarks: a window with an equation view at 100 %
// showing an equation, laid out and drawn once: rows of a thousand nodes and
// more, or a document read from KVF text.
#pragma once

#include <cstdlib>
#include <string>

#include "layout/EqLayout.h"
#include "platform/framework/core/LWindow.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/TestTrees.h"
#include "view/CEqView.h"

namespace benchscene {

constexpr int kCharsPerRow = 97;
constexpr int kNodesARow = 2 + kCharsPerRow;  // template + box + its characters

// The i-th character of a row: a variable, as the automatic style leaves it.
inline CEq* RowChar(int i) {
  static const char kText[] = "x+2y=(a-b)c";
  CEq* c = eqtest::Char(static_cast<unsigned char>(kText[i % (sizeof kText - 1)]), EQSTYLE_VARIABLE);
  c->SetFunctionIndex(-1);
  return c;
}

// Rows of kCharsPerRow characters, each in an equation template, side by
// side in the root box: 1 + rows x kNodesARow nodes.
inline CEq* Rows(int rows) {
  CEq* root = eqtest::Box();
  for (int r = 0; r < rows; ++r) {
    CEq* box = eqtest::Box();
    for (int i = 0; i < kCharsPerRow; ++i) eqtest::Append(box, RowChar(i));
    eqtest::Append(root, eqtest::Template(EQTEMP_EQUATION, {box}));
  }
  return root;
}

struct ViewScene {
  // The equation of rows rows.
  explicit ViewScene(int rows) : ViewScene() {
    Editor().SetContent(Rows(rows), 1);
    Show();
  }
  // The equation a KVF text holds; aborts when it holds none.
  explicit ViewScene(const std::string& kvf) : ViewScene() {
    if (!eqtest::LoadEquation(Editor(), kvf, true)) std::abort();
    Show();
  }
  ~ViewScene() { delete window; }
  ViewScene(const ViewScene&) = delete;
  ViewScene& operator=(const ViewScene&) = delete;

  CEqEdit& Editor() const { return *view->GetEditor(); }
  // The box of row r.
  CEq* Row(int r) const { return eqtest::Child(Editor().m_root, r)->m_child; }

  LWindow* window;
  CEqView* view;

 private:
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
    Editor().eq_set_view_rate(100);
  }
  void Show() {
    CEqEdit& edit = Editor();
    edit.m_offscreen_valid = 0;
    view->Drawer().eq_draw_equation(1);
  }
};

}  // namespace benchscene
