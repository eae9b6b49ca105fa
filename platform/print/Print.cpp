#include "platform/print/Print.h"

#include <cairo-pdf.h>

#include <utility>

#include "platform/folders/Folders.h"

namespace {

PrintPresenter* gPresenter = nullptr;
std::string gFile;

cairo_status_t Append(void* pdf, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(pdf)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string PrintJobAsPdf(const PrintJob& job) {
  std::string pdf;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Append, &pdf, job.pageWidth, job.pageHeight);
  cairo_t* cr = cairo_create(surface);
  for (int page = 0; page < job.pages; ++page) {
    cairo_save(cr);
    cairo_scale(cr, 72.0 / job.dpi, 72.0 / job.dpi);
    if (job.draw) job.draw(cr, page, job.dpi);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool failed = cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return failed ? std::string() : pdf;
}

PrintResult RunPrintJob(const PrintJob& job) {
  if (job.pages < 1 || !(job.dpi > 0)) return {paramErr, "The print job has no pages."};
  if (gPresenter) return gPresenter->Run(job);
  if (gFile.empty()) return {};
  const std::string pdf = PrintJobAsPdf(job);
  if (pdf.empty()) return {ioErr, "The pages could not be made."};
  const OSErr err = WriteFileAtomically(gFile, pdf);
  if (err != noErr) return {err, "The printed pages could not be written."};
  return {};
}

void SetPrintPresenter(PrintPresenter* presenter) { gPresenter = presenter; }
void PrintToFile(std::string path) { gFile = std::move(path); }
