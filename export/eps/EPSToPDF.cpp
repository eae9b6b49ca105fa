#include "export/eps/EPSToPDF.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "export/eps/EpsWriter.h"
#include "export/eps/PsText.h"
#include "foundation/alerts.h"
#include "model/kvf/KvfState.h"
#include "platform/process/ChildProcess.h"
#include "platform/base/LException.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"

namespace {

constexpr std::string_view kStartXref = "startxref";

// Ghostscript's PDF writer reading the EPS on its standard input; -dEPSCrop
// makes the page the bounding box, /prepress embeds every font (the standard
// 35 included) so the PDF looks the same everywhere. "-_" reads the input
// through a buffer, as a file; "-" would read it a byte a system call, for
// interactive use, and take five times as long as the whole conversion.
const std::vector<std::string> kGhostscript = {
    "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite", "-dEPSCrop", "-dPDFSETTINGS=/prepress",
    "-sOutputFile=-", "-_"};

// The numbers after `key` on the first header line that starts with it.
bool HeaderNumbers(std::string_view eps, std::string_view key, double* out, int count) {
  const size_t end = std::min(eps.size(), eps.find("%%EndComments"));
  for (size_t at = eps.find(key); at < end; at = eps.find(key, at + 1)) {
    if (at != 0 && eps[at - 1] != '\r' && eps[at - 1] != '\n') continue;
    const char* p = eps.data() + at + key.size();
    const char* last = eps.data() + std::min(eps.find_first_of("\r\n", at), eps.size());
    for (int k = 0; k < count; ++k) {
      while (p < last && *p == ' ') ++p;
      const auto [next, error] = std::from_chars(p, last, out[k]);
      if (error != std::errc()) return false;
      p = next;
    }
    return true;
  }
  return false;
}

// The Ghostscript started ahead on this thread, if any.
std::unique_ptr<StartedFilter>& ConverterAhead() {
  thread_local std::unique_ptr<StartedFilter> ahead;
  return ahead;
}

// The one waiting, or a new one.
std::unique_ptr<StartedFilter> TakeConverter() {
  StartPdfConverterAhead();
  return std::move(ConverterAhead());
}

void TellConversionFailed(const FilterRun& run) {
  if (run.outcome == FilterRun::Outcome::kNotInstalled) {
    say_alert("%s", "The PDF could not be made: Ghostscript (the program gs) is not installed.");
  } else {
    say_alert("%s", "The PDF could not be made: Ghostscript could not convert the equation.");
  }
}

}  // namespace

bool pdf_measures_of_eps(std::string_view eps, PdfMeasures& out) {
  double box[4], baseline = 0;
  if (!HeaderNumbers(eps, "%%HiResBoundingBox:", box, 4) || !HeaderNumbers(eps, "%%Baseline:", &baseline, 1))
    return false;
  out = {box[2] - box[0], box[3] - box[1], baseline};
  return true;
}

std::string pdf_comment_block(const std::tm& now, int copyScale, const PdfMeasures& m, const std::string& packed) {
  char date[64];
  std::snprintf(date, sizeof date, ", %d.%d.%d %02d:%02d ", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                now.tm_hour, now.tm_min);
  std::string block = "\r%%Creator: Dezodavov Rire Edition Mac v9.77" + std::string(date) + "\r";
  if (copyScale != 100) block += "%%Scale = " + std::to_string(copyScale) + " % \r";
  block += "%%BoundingBox: 0.000 0.000 " + ps::Fixed(m.width, 3) + " " + ps::Fixed(m.height, 3) + "\r";
  block += "%%Baseline: " + ps::Fixed(m.baseline, 3) + "\r";
  return block + eps_kvf_block(packed);
}

void pdf_insert_block(std::string& pdf, std::string_view block) {
  const size_t at = std::string_view(pdf).rfind(kStartXref);
  pdf.insert(at == std::string_view::npos ? pdf.size() : at, block);
}

Handle EPSToPDF(CEqEdit* editor, Handle eps) {
  if (eps == nullptr) return nullptr;
  const std::string_view text(*eps, strnlen(*eps, size_t(GetHandleSize(eps))));
  const FilterRun run = TakeConverter()->Finish(text, std::chrono::seconds(kPdfTimeOutSeconds), kMaxPdfBytes);
  PdfMeasures measures;
  const bool measured = pdf_measures_of_eps(text, measures);
  DisposeHandle(eps);
  if (!run.Succeeded() || run.output.compare(0, 5, "%PDF-") != 0) {
    TellConversionFailed(run);
    return nullptr;
  }
  std::string pdf = run.output;
  if (editor != nullptr && measured) {
    std::tm now{};
    kvf_local_time(now);  // the date a build asks for (SOURCE_DATE_EPOCH), as the KVF inside records
    pdf_insert_block(pdf, pdf_comment_block(now, CEqPref::sCopyRateStatus, measures, eps_packed_kvf(*editor)));
  }
  Handle block = new_handle(SInt32(pdf.size()));
  std::memcpy(*block, pdf.data(), pdf.size());
  return block;
}

void StartPdfConverterAhead() {
  std::unique_ptr<StartedFilter>& ahead = ConverterAhead();
  if (ahead == nullptr || !ahead->Running()) ahead = std::make_unique<StartedFilter>(kGhostscript);
}

void DropPdfConverterAhead() { ConverterAhead().reset(); }

StPdfSetting::StPdfSetting() : mMode(2, true), mEmbed(CPref::GetDefault().epsEmbedTwoByteFonts) {
  CPref::GetDefault().epsEmbedTwoByteFonts = 0;
}
StPdfSetting::~StPdfSetting() { CPref::GetDefault().epsEmbedTwoByteFonts = mEmbed; }

void eq_use_clipboard_pdf() {
  EqEditorServices& s = eq_editor_services();
  s.make_eps = [](CEqEdit& edit, CEq*) -> Handle {
    StPdfSetting setting;
    try {
      return ExportEpsf(&edit);
    } catch (const LException&) {
      return nullptr;
    }
  };
  // The caller keeps its EPS: the conversion is given a copy to take over.
  s.make_pdf = [](CEqEdit& edit, Handle eps) -> Handle {
    if (eps == nullptr) return nullptr;
    Handle copy = eps;
    if (HandToHand(&copy) != noErr) return nullptr;
    return EPSToPDF(&edit, copy);
  };
}
