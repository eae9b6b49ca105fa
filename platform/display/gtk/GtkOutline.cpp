// The outline of a torn-off grid on the desktop: a pop-up window the size of
// the outline whose shape is only its one-pixel frame, moved with the
// pointer. The press that drags it holds the pointer (the toolkit's implicit
// grab), so the outline takes no input of its own.
#include <gtk/gtk.h>

#include <algorithm>

#include "platform/display/gtk/GtkBackend.h"
#include "platform/drag/OutlineDrag.h"

namespace {

gboolean PaintBlack(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  return TRUE;
}

class DesktopOutline : public OutlinePresenter {
 public:
  ~DesktopOutline() override {
    if (mWindow != nullptr) gtk_widget_destroy(mWindow);
  }

  void Show(const Rect& bounds) override {
    const int width = std::max(2, bounds.right - bounds.left), height = std::max(2, bounds.bottom - bounds.top);
    if (mWindow == nullptr) {
      mWindow = gtk_window_new(GTK_WINDOW_POPUP);
      gtk_widget_set_app_paintable(mWindow, TRUE);
      g_signal_connect(mWindow, "draw", G_CALLBACK(PaintBlack), nullptr);
    }
    if (width != mWidth || height != mHeight) {
      gtk_window_resize(GTK_WINDOW(mWindow), width, height);
      ShapeAsFrame(width, height);
      mWidth = width;
      mHeight = height;
    }
    gtk_window_move(GTK_WINDOW(mWindow), bounds.left, bounds.top);
    gtk_widget_show(mWindow);
  }

  void Hide() override {
    if (mWindow != nullptr) gtk_widget_hide(mWindow);
  }

 private:
  void ShapeAsFrame(int width, int height) {
    const cairo_rectangle_int_t outer{0, 0, width, height}, inner{1, 1, width - 2, height - 2};
    cairo_region_t* frame = cairo_region_create_rectangle(&outer);
    cairo_region_subtract_rectangle(frame, &inner);
    gtk_widget_shape_combine_region(mWindow, frame);
    cairo_region_destroy(frame);
  }

  GtkWidget* mWindow = nullptr;
  int mWidth = 0, mHeight = 0;
};

DesktopOutline* gOutline = nullptr;

}  // namespace

namespace dzgtk {

void StartOutlines() {
  gOutline = new DesktopOutline;
  SetOutlinePresenter(gOutline);
}

void StopOutlines() {
  SetOutlinePresenter(nullptr);
  delete gOutline;
  gOutline = nullptr;
}

}  // namespace dzgtk
