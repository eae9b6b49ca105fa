/*
 * Runs a print job through an installed presenter or, with none set, through a headless path that
 * takes the next scripted dialog answer and may render the pages to a PDF. The setters fill one
 * static PrintState that RunPrintJob reads, so they have to be called before the job they are
 * meant for.
 */
#include "platform/print/Print.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/folders/Folders.h"

namespace {

struct PrintState {
  PrintPresenter* presenter = nullptr;
  std::string file;
  std::deque<PrintDialogAnswer> answers;
  std::vector<PrintedJob> run;
};

PrintState& State() {
  static PrintState state;
  return state;
}

cairo_status_t Append(void* pdf, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(pdf)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// An empty queue gives a default answer: noErr and pages 1 to INT_MAX, which RunHeadless cuts down
// to the whole job.
PrintDialogAnswer NextAnswer() {
  PrintState& s = State();
  if (s.answers.empty()) return {};
  PrintDialogAnswer answer = std::move(s.answers.front());
  s.answers.pop_front();
  return answer;
}

// The scripted dialog, then the pages asked for that the job has.
PrintResult RunHeadless(const PrintJob& job) {
  const PrintDialogAnswer answer = NextAnswer();
  if (answer.status != noErr) return {answer.status, answer.error};
  // Pages 2 to 9 of a 5-page job give first 1, last 4 and 4 printed; pages 7 to 9 give 6, 4 and 0.
  const int first = std::max(answer.firstPage, 1) - 1;
  const int last = std::min(answer.lastPage, job.pages) - 1;
  const int printed = std::max(last - first + 1, 0);
  // Recorded before any writing, so a job counts even when its file fails; a cancelled one has
  // returned already.
  State().run.push_back({job.name, printed});
  if (printed == 0 || State().file.empty()) return {};
  const std::string pdf = PrintJobAsPdf(job, first, last);
  if (pdf.empty()) return {ioErr, "The pages could not be made."};
  const OSErr err = WriteFileAtomically(State().file, pdf);
  if (err != noErr) return {err, "The printed pages could not be written."};
  return {};
}

}  // namespace

std::string PrintJobAsPdf(const PrintJob& job, int first, int last) {
  std::string pdf;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Append, &pdf, job.pageWidth, job.pageHeight);
  cairo_t* cr = cairo_create(surface);
  for (int page = first; page <= last; ++page) {
    cairo_save(cr);
    // At 300 dpi the factor is 0.24, so pixel 2550 lands on point 612. The save and restore keep
    // the factors from multiplying page after page.
    cairo_scale(cr, 72.0 / job.dpi, 72.0 / job.dpi);
    if (job.draw) job.draw(cr, page, job.dpi);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing sends the rest of the document through Append, so the status is read after it and
  // before the surface is destroyed.
  cairo_surface_finish(surface);
  const bool failed = cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return failed ? std::string() : pdf;
}

PrintResult RunPrintJob(const PrintJob& job) {
  // Written as a negation so that a NaN resolution is refused too.
  if (job.pages < 1 || !(job.dpi > 0)) return {paramErr, "The print job has no pages."};
  if (PrintPresenter* presenter = State().presenter) return presenter->Run(job);
  return RunHeadless(job);
}

void SetPrintPresenter(PrintPresenter* presenter) { State().presenter = presenter; }
void PrintToFile(std::string path) { State().file = std::move(path); }
void ScriptPrintDialog(PrintDialogAnswer answer) { State().answers.push_back(std::move(answer)); }
const std::vector<PrintedJob>& PrintJobsRun() { return State().run; }

// The presenter and the output file stay as they were set.
void ResetPrintJobs() {
  State().answers.clear();
  State().run.clear();
}
