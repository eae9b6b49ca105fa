// The print presenter: the desktop's print dialog (GtkPrintOperation), modal
// over the front window. Each page is drawn by the job in device pixels at
// its resolution, scaled to points, from the top left of the printable area.
#include <cstdio>
#include <string>

#include "platform/display/gtk/GtkBackend.h"
#include "platform/print/Print.h"

namespace dzgtk {
namespace {

void DrawPage(GtkPrintOperation*, GtkPrintContext* context, gint page, gpointer data) {
  const PrintJob& job = *static_cast<const PrintJob*>(data);
  if (!job.draw) return;
  cairo_t* cr = gtk_print_context_get_cairo_context(context);
  cairo_save(cr);
  cairo_scale(cr, 72.0 / job.dpi, 72.0 / job.dpi);
  job.draw(cr, page, job.dpi);
  cairo_restore(cr);
}

// The result of a finished operation; the export's file is put in place only
// when it is complete.
PrintResult Finish(GtkPrintOperationResult result, GError* error, const std::string& exported) {
  const std::string partial = exported + ".part";
  switch (result) {
    case GTK_PRINT_OPERATION_RESULT_APPLY:
    case GTK_PRINT_OPERATION_RESULT_IN_PROGRESS:
      if (!exported.empty() && std::rename(partial.c_str(), exported.c_str()) != 0)
        return {ioErr, "The printed pages could not be written."};
      return {};
    case GTK_PRINT_OPERATION_RESULT_CANCEL: std::remove(partial.c_str()); return {kPrintCancelled, ""};
    case GTK_PRINT_OPERATION_RESULT_ERROR: break;
  }
  if (!exported.empty()) std::remove(partial.c_str());
  return {ioErr, error ? error->message : "The document could not be printed."};
}

class DesktopPrint final : public PrintPresenter {
 public:
  PrintResult Run(const PrintJob& job) override {
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_job_name(operation, job.name.c_str());
    gtk_print_operation_set_n_pages(operation, job.pages);
    gtk_print_operation_set_unit(operation, GTK_UNIT_POINTS);
    g_signal_connect(operation, "draw-page", G_CALLBACK(DrawPage), const_cast<PrintJob*>(&job));

    GtkPrintOperationAction action = GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG;
    const char* exportTo = g_getenv("DZ_PRINT_EXPORT");
    const std::string exported = exportTo ? exportTo : "";
    if (!exported.empty()) {
      gtk_print_operation_set_export_filename(operation, (exported + ".part").c_str());
      action = GTK_PRINT_OPERATION_ACTION_EXPORT;
    }
    GError* error = nullptr;
    const GtkPrintOperationResult result = gtk_print_operation_run(operation, action, FrontDesktopWindow(), &error);
    const PrintResult outcome = Finish(result, error, exported);
    g_clear_error(&error);
    g_object_unref(operation);
    return outcome;
  }
};

}  // namespace

PrintPresenter& PrintOfDesktop() {
  static DesktopPrint presenter;
  return presenter;
}

}  // namespace dzgtk
