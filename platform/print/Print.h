// The print service: runs a print job whose pages the caller draws with
// Cairo at the job's resolution.
//
// Headless by default: the print dialog's answer is scripted (none: every
// page, accepted) and the pages go into a PDF file (PrintToFile, for tests;
// none named prints nothing), so printing needs no display. A display backend
// installs a presenter that shows the desktop's print dialog.
#pragma once

#include <cairo.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/MacTypes.h"

struct PrintJob {
  std::string name;
  int pages = 1;
  double dpi = 300;
  double pageWidth = 612, pageHeight = 792;  // points (1/72 inch)
  // Draws page `page` (from 0) in device pixels at `dpi`, the origin at the
  // top left of the page's printable area.
  std::function<void(cairo_t* cr, int page, double dpi)> draw;
};

// The user cancelled the print dialog: the value of the framework's userCanceledErr.
inline constexpr OSStatus kPrintCancelled = -128;

struct PrintResult {
  OSStatus status = noErr;  // noErr, kPrintCancelled, or an error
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

// ---- The headless default ----

// What the user does in the print dialog: accept a range of pages (from 1;
// pages past the job's last do not exist and print nothing), cancel
// (kPrintCancelled), or the dialog fails with an error and its text.
struct PrintDialogAnswer {
  OSStatus status = noErr;
  int firstPage = 1, lastPage = INT_MAX;
  std::string error;
};
// The next answers, first in, first out; none left: every page, accepted.
void ScriptPrintDialog(PrintDialogAnswer answer);

// A job the headless default ran: its name and how many pages it printed.
struct PrintedJob {
  std::string name;
  int pagesPrinted = 0;
};
const std::vector<PrintedJob>& PrintJobsRun();
// Forgets the jobs run and the scripted answers.
void ResetPrintJobs();

// Where the headless default puts the pages, as a PDF written atomically;
// "" (the default) discards them. A job that prints no page writes nothing.
void PrintToFile(std::string path);
// Pages first to last (from 0, within the job) as a PDF document, each
// scaled from the job's pixels to points; "" when Cairo fails.
std::string PrintJobAsPdf(const PrintJob& job, int first, int last);
