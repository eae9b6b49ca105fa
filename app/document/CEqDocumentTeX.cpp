// TeX dialect text into a document: opening a TeX file and File > Import
// TeX. The reader gives a tree or its messages; the editor takes the tree as
// its whole content, with the default styles of each place.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/latex/LatexPieces.h"
#include "exchange/DollarPieces.h"
#include "exchange/EmbeddedEquations.h"
#include "exchange/TextExports.h"
#include "preferences/CPref.h"

#include "app/CEqApp.h"
#include "app/document/CEqDocument.h"
#include "app/document/CImportTeX.h"
#include "app/document/OpenDialog.h"
#include "editor/core/CEqEdit.h"
#include "foundation/alerts.h"
#include "texdialect/TexImport.h"
#include "view/CEqView.h"

bool CImportTeX::loadTeXFile(const FSSpec& file, std::string& text, std::string& reason) {
  text.clear();
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file.path, error);
  if (error) {
    reason = "it cannot be read";
    return false;
  }
  if (size > kMaxTeXFileBytes) {
    reason = "file too large";
    return false;
  }
  std::ifstream in(file.path, std::ios::binary);
  std::string bytes(size_t(size), '\0');
  if (!in || !in.read(bytes.data(), std::streamsize(bytes.size())) || in.peek() != std::char_traits<char>::eof()) {
    reason = "it cannot be read";
    return false;
  }
  text = std::move(bytes);
  return true;
}

bool CEqDocument::LoadTeXText(const std::string& text, bool selectAll, std::string& message,
                              TexSymbolNames names) {
  TexReadResult read = tex_to_eq(text, names);
  if (!read) {
    message = tex_read_message(read.errors);
    return false;
  }
  return TakeTeXTree(read.tree, selectAll, read.warnings);
}

bool CEqDocument::TakeTeXTree(CEq* root, bool selectAll, const std::vector<std::string>& warnings) {
  CEqEdit* editor = GetEditor();
  if (editor == nullptr) {
    TexParser::dispose_tree(root);
    return false;
  }
  const auto take = [&](CEqEdit& edit) -> UInt8 {
    edit.SetContent(root, 1);
    edit.ed_select_all();
    edit.ed_block_set_default_style();
    edit.m_Selection.active = selectAll ? 1 : 0;
    edit.m_Status |= CEqEdit::kStatusStyleStale;
    edit.eq_calc_all(edit.m_root);
    return 1;
  };
  // An import fills a document whose window is up already: the tree goes
  // in as a command's edit does, so the selection is drawn with it. An
  // opened file is drawn when its window first shows.
  if (selectAll) {
    mEqView->RunCommand(take);
  } else {
    take(*editor);
    ShowContent();
  }
  ShowReaderWarnings(warnings, false);
  return true;
}

namespace {

constexpr std::string_view kPackedMarker = "%Dezodavov KVF.";

// The program's own document packed into a comment of the text, to the
// end of its line; false when there is none or it does not unpack.
bool PackedKvfOfTeX(const std::string& text, std::string& kvf) {
  const size_t marker = text.find(kPackedMarker);
  if (marker == std::string::npos) return false;
  const size_t at = text.find("KVF.", marker);
  size_t end = text.find('\r', at);
  if (end == std::string::npos) end = text.find('\n', at);
  if (end == std::string::npos) end = text.size();
  return CLoadKVEPS::UnpackKVF(std::string_view(text).substr(at, end - at), kvf);
}

// The engine's parameters for piece ordinal of a file's text.
st_import_param PieceParams(int ordinal) {
  st_import_param params = ImportParamsForOpen();
  params.nMathIndex = static_cast<int16_t>(ordinal);
  return params;
}

// The reader's reason for a refusal, with the limit the text passed when
// that was it ("CMlLatex: more than 100000 nodes"); the name of the routine
// that stopped at malformed LaTeX tells a reader of the alert nothing.
std::string LatexRefusal(const std::string& message, const std::string& detail) {
  const bool overLimit = detail.find(": ") != std::string::npos;
  return overLimit ? message + " " + detail : message;
}

}  // namespace

bool CEqDocument::LoadDollarPiece(const std::string& piece, std::string& message) {
  DollarPieceReading reading = ReadDollarPiece(piece, ImportParamsForOpen());
  if (reading.tree != nullptr) return TakeTeXTree(reading.tree, false, reading.warnings);
  if (reading.kvf.empty()) {
    message = LatexRefusal(reading.message, reading.detail);
    return false;
  }
  if (!LoadKVFText(reading.kvf)) return false;
  ShowReaderWarnings(reading.warnings, false);
  return true;
}

CEqDocument::LatexForms CEqDocument::TakeLatexKVF(const std::string& text, const KvfTake& take) {
  LatexForms forms;
  std::string kvf;
  forms.packed = CPref::GetDefault().texUseKVFIfFound != 0 && PackedKvfOfTeX(text, kvf) && take(kvf);
  forms.read = forms.packed || TakeMathTypeKVF(text, "MathType!MTEF!", take);
  if (forms.read) return forms;
  if (!ImportFromLatex(text, kvf, PieceParams(1), forms.more, forms.rest))
    forms.refusal = LatexRefusal(MlLastReport().error.GetErrorMessage(), MlLastReport().error.m_strDetail);
  else if (!forms.more)
    forms.read = take(kvf);
  return forms;
}

bool CEqDocument::ReadLatex(std::unique_ptr<KVFile>& file, const FSSpec& spec) {
  std::string text, reason;
  if (!CImportTeX::loadTeXFile(spec, text, reason)) {
    say_alert("%s: %s", FSpFileName(spec).c_str(), reason.c_str());
    return false;
  }
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  const LatexForms forms = TakeLatexKVF(text, [this](const std::string& kvf) { return LoadKVFText(kvf); });
  // A "$$" piece, or no piece the LaTeX reader takes: the TeX dialect reader
  // on what is left. When neither reads the text, the LaTeX reader's reason
  // is the one that fits a .tex file.
  if (forms.more) return ReadDollarPieceText(forms.rest, file, spec);
  if (!forms.read && FirstLatexPieceIsInAGroup(text)) {
    // The dialect would begin at that piece's "$" inside the text's group
    // ("\text{if $b$}"): a fragment, not the equation.
    say_alert("%s", forms.refusal.c_str());
    return false;
  }
  if (!forms.read) return ReadTeXText(text, file, spec, forms.refusal);
  SetModified(false);
  SetTitle(MacRomanTitle(FSpFileName(spec)));
  SetSpecified(true);
  mFileType = kLatexDocumentType;
  if (!forms.packed) ShowEngineWarnings(false);
  if (CPref::GetDefault().texOpenAllInWindows != 0) OpenFurtherPieces(text, FSpFileName(spec));
  return true;
}

// Each further piece the reader takes becomes a document of its own, until
// the first it cannot read; a piece in the TeX dialect is passed over. The
// pieces are counted once, so no search runs past the last.
void CEqDocument::OpenFurtherPieces(const std::string& text, const std::string& name) {
  unsigned short count = 0;
  if (!GetNumOfMathInLatex(text, PieceParams(1), count, false)) return;
  const int last = std::min<int>(count, std::numeric_limits<int16_t>::max());
  std::string kvf, rest;
  bool more = false;
  for (int ordinal = 2; ordinal <= last; ++ordinal) {
    if (!ImportFromLatex(text, kvf, PieceParams(ordinal), more, rest)) break;
    if (more || kvf.empty()) continue;
    auto* document = new CEqDocument(GetSuperCommander(), nullptr);
    if (!document->LoadKVFText(kvf.c_str())) {
      document->Close();
      continue;
    }
    document->SetModified(false);
    document->SetTitle(MacRomanTitle(name + " #" + std::to_string(ordinal)));
  }
}

bool CEqDocument::ReadTeXText(const std::string& text, std::unique_ptr<KVFile>& file, const FSSpec& spec,
                              const std::string& earlierRefusal) {
  std::string reason;
  if (!LoadTeXText(text, false, reason, TexSymbolNames::kWhole)) {
    say_alert("%s", (earlierRefusal.empty() ? reason : earlierRefusal).c_str());
    return false;
  }
  FinishTeXDocument(file, spec);
  return true;
}

bool CEqDocument::ReadDollarPieceText(const std::string& piece, std::unique_ptr<KVFile>& file, const FSSpec& spec) {
  std::string reason;
  if (!LoadDollarPiece(piece, reason)) {
    say_alert("%s", reason.c_str());
    return false;
  }
  FinishTeXDocument(file, spec);
  return true;
}

void CEqDocument::FinishTeXDocument(std::unique_ptr<KVFile>& file, const FSSpec& spec) {
  SetModified(false);
  SetTitle(MacRomanTitle(FSpFileName(spec)));
  // The document is not the TeX file: Save asks for a file of its own.
  mFile = std::move(file);
  mFileType = kKVFDocumentType;
  SetSpecified(false);
}

bool CImportTeX::import() {
  HConditionalDialogs::LFileChooser chooser;
  std::string formatName = "TeX", second;
  if (!chooser.AskOpenFile(formatName, second)) return true;
  const std::vector<FSSpec> files = chooser.GetFileDescList();
  LCommander* super = mDocument != nullptr ? mDocument->GetSuperCommander() : nullptr;
  for (const FSSpec& file : files) {
    auto* document = new CEqDocument(super, nullptr);
    std::string text, reason;
    const bool read = loadTeXFile(file, text, reason);
    if (!read || !document->LoadTeXText(text, true, reason)) {
      say_alert("The TeX file \"%s\" could not be imported: %s", FSpFileName(file).c_str(), reason.c_str());
      document->Close();
      return false;
    }
  }
  return true;
}
