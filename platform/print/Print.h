// The print service: runs a print job whose pages the caller draws with
// Cairo at the job's resolution.
//
// Headless by default: the pages go into a PDF file (PrintToFile, for tests;
// none named prints nothing), so printing needs no display. A display backend
// installs a presenter that shows the desktop's print dialog.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "platform/base/MacTypes.h"

struct PrintJob {
  std::string name;
  int pages = 1;
  double dpi = 300;
  double pageWidth = 612, pageHeight = 792;  // points (1/72 inch)
  // Draws page `page` (from 0) in device pixels at `dpi`, the origin at the
  // page's top left.
  std::function<void(cairo_t* cr, int page, double dpi)> draw;
};

struct PrintResult {
  OSStatus status = noErr;  // noErr, -128 when the user cancelled, or an error
  std::string error;        // the error's text, for the user
};

PrintResult RunPrintJob(const PrintJob& job);

class PrintPresenter {
 public:
  virtual ~PrintPresenter() = default;
  virtual PrintResult Run(const PrintJob& job) = 0;
};
// null restores the headless default.
void SetPrintPresenter(PrintPresenter* presenter);

// Where the headless default puts the pages, as a PDF written atomically;
// "" (the default) discards them.
void PrintToFile(std::string path);
// The pages as a PDF document: each page scaled from the job's pixels to points.
std::string PrintJobAsPdf(const PrintJob& job);
