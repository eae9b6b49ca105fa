// TeX dialect text into a document: opening a TeX file and File > Import
// TeX. The reader gives a tree or its messages; the editor takes the tree as
// its whole content, with the default styles of each place.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/CEqApp.h"
#include "app/CEqDocument.h"
#include "app/CImportTeX.h"
#include "editor/CEqEdit.h"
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

bool CEqDocument::LoadTeXText(const std::string& text, bool selectAll, std::string& message) {
  CEqEdit* editor = GetEditor();
  if (editor == nullptr) return false;
  TexReadResult read = tex_to_eq(text);
  if (!read) {
    message = tex_read_message(read.errors);
    return false;
  }
  CEq* root = read.tree;
  editor->SetContent(root, 1);
  editor->ed_select_all();
  editor->ed_block_set_default_style();
  editor->m_Block = selectAll ? 1 : 0;
  editor->m_Status |= CEqEdit::kStatusStyleStale;
  editor->eq_calc_all(editor->m_root);
  ShowContent();
  return true;
}

bool CEqDocument::ReadTeX(std::unique_ptr<KVFile>& file, const FSSpec& spec) {
  std::string text, reason;
  if (!CImportTeX::loadTeXFile(spec, text, reason)) {
    say_alert("%s: %s", FSpFileName(spec).c_str(), reason.c_str());
    return false;
  }
  if (!LoadTeXText(text, false, reason)) {
    say_alert("%s", reason.c_str());
    return false;
  }
  SetModified(false);
  SetTitle(MacRomanTitle(FSpFileName(spec)));
  // The document is not the TeX file: Save asks for a file of its own.
  mFile = std::move(file);
  mFileType = kKVFDocumentType;
  SetSpecified(false);
  return true;
}

bool CImportTeX::import() {
  std::vector<FSSpec> files;
  if (!ChooseFilesToOpen(&files)) return true;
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
