// PDF files: the equation's EPS converted by Ghostscript, then the
// equation's comment block (its measurements and its packed KVF text) put
// before the PDF's last "startxref", where the readers of embedded data find
// it. Bytes inserted there move none of the offsets the PDF holds.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "export/eps/EpsWriter.h"
#include "platform/memory/MacMemory.h"

class CEqEdit;

// The PDF of the EPS, in a new block owned by the caller; null when there is
// no EPS or the conversion failed (told in an alert). The EPS block is taken
// over and disposed of. Without an editor the PDF is returned as
// Ghostscript wrote it.
Handle EPSToPDF(CEqEdit* editor, Handle eps);

// Ghostscript's own start-up takes about as long as the program's: a run
// that knows a PDF is coming starts it early, while it reads and lays out
// the equation, and the next conversion on this thread takes it. One waits
// at a time; starting another while one waits does nothing. Dropping ends
// the one waiting (a run that ends without using it).
void StartPdfConverterAhead();
void DropPdfConverterAhead();

// For the making of a PDF: colour, pictures at the copy scale, and no
// two-byte fonts embedded; all three put back on every path.
class StPdfSetting {
 public:
  StPdfSetting();
  ~StPdfSetting();
  StPdfSetting(const StPdfSetting&) = delete;
  StPdfSetting& operator=(const StPdfSetting&) = delete;

 private:
  StEpsMode mMode;
  UInt8 mEmbed;
};

// Installs the editor's makers of the copied selection's EPS (in the PDF
// settings) and of its PDF.
void eq_use_clipboard_pdf();

// ---- Steps, for their tests ----

// The most a conversion may take and write.
inline constexpr int kPdfTimeOutSeconds = 20;
inline constexpr size_t kMaxPdfBytes = 64u << 20;

// The EPS's size and baseline in points, as its header gives them (the
// high-resolution bounding box and the baseline comment), so that the PDF
// says what the EPS does; false when the header lacks either.
struct PdfMeasures {
  double width = 0, height = 0, baseline = 0;
};
bool pdf_measures_of_eps(std::string_view eps, PdfMeasures& out);

// The comment block: a carriage return, then each line ending in one.
// copyScale 100 writes no "%%Scale" line.
std::string pdf_comment_block(const std::tm& now, int copyScale, const PdfMeasures& measures,
                              const std::string& packed);

// Puts the block before the last "startxref" of the PDF (searched in all of
// its bytes, NULs included), or at its end without one.
void pdf_insert_block(std::string& pdf, std::string_view block);
