// File > Import TeX (command 32150): each chosen file, LaTeX or the
// program's TeX dialect, becomes a new document holding its first equation
// as every route reads it (exchange/LatexEquations.h), selected whole.
#pragma once

#include <string>

#include "platform/folders/Files.h"

class CEqDocument;

inline constexpr SInt32 kCmdImportTeX = 32150;

// The largest TeX file read: the reader takes no more text.
inline constexpr uintmax_t kMaxTeXFileBytes = uintmax_t(16) << 20;

class CImportTeX {
 public:
  explicit CImportTeX(CEqDocument* document) : mDocument(document) {}

  // Asks for the files and imports them in order. The first that cannot be
  // read or converted stops the import with one alert naming it and the
  // reason, and its new document is closed; the documents made before stay.
  // True when every file was imported (or the chooser was cancelled).
  bool import();

  // The whole file into text; false, with the reason and text left empty,
  // when it cannot be read or passes kMaxTeXFileBytes.
  static bool loadTeXFile(const FSSpec& file, std::string& text, std::string& reason);

 private:
  CEqDocument* mDocument;
};
