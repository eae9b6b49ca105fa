// Another program on the desktop, as the desktop tests need one: a plain
// GTK client that asks the clipboard for an image, as a drawing program's
// Paste does, and writes what it got as a PNG file.
//
//   paste_image OUT.png   prints "image WIDTH HEIGHT" and writes OUT.png,
//                         or prints "no image" and exits with 1
#include <gtk/gtk.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2 || !gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "usage: paste_image OUT.png (on a display)\n");
    return 2;
  }
  GdkPixbuf* image = gtk_clipboard_wait_for_image(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  if (image == nullptr) {
    std::puts("no image");
    return 1;
  }
  std::printf("image %d %d\n", gdk_pixbuf_get_width(image), gdk_pixbuf_get_height(image));
  GError* error = nullptr;
  const bool saved = gdk_pixbuf_save(image, argv[1], "png", &error, nullptr);
  if (!saved) std::fprintf(stderr, "%s\n", error ? error->message : "not saved");
  g_clear_error(&error);
  g_object_unref(image);
  return saved ? 0 : 1;
}
