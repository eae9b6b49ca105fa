// The colour picker presenter: the desktop's GtkColorChooserDialog, modal
// over the front window, without an alpha channel.
#include <algorithm>
#include <cmath>

#include "platform/display/gtk/GtkBackend.h"
#include "platform/nav/ColorPicker.h"

namespace dzgtk {
namespace {

double Unit(UInt16 channel) { return channel / 65535.0; }
UInt16 Channel(double unit) { return UInt16(std::lround(std::clamp(unit, 0.0, 1.0) * 65535.0)); }

class DesktopColorPicker final : public ColorPickerPresenter {
 public:
  std::optional<RGBColor> PickColor(const RGBColor& in) override {
    GtkWidget* dialog = gtk_color_chooser_dialog_new("Colour", FrontDesktopWindow());
    GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
    gtk_color_chooser_set_use_alpha(chooser, FALSE);
    const GdkRGBA start{Unit(in.red), Unit(in.green), Unit(in.blue), 1.0};
    gtk_color_chooser_set_rgba(chooser, &start);
    std::optional<RGBColor> picked;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
      GdkRGBA chosen;
      gtk_color_chooser_get_rgba(chooser, &chosen);
      picked = RGBColor{Channel(chosen.red), Channel(chosen.green), Channel(chosen.blue)};
    }
    gtk_widget_destroy(dialog);
    return picked;
  }
};

}  // namespace

ColorPickerPresenter& ColorPickerOfDesktop() {
  static DesktopColorPicker picker;
  return picker;
}

}  // namespace dzgtk
