// The document's equation as MathML, LaTeX (plain, AMS, MediaWiki),
// AsciiMath or spoken text through the conversion engine, with the export
// records filled from the import/export options, and as the TeX dialect.
#pragma once

#include <string>
#include <vector>

#include "MathMLConvert/core/MlTextSink.h"
#include "platform/base/MacTypes.h"
#include "platform/folders/Folders.h"

class CEqn;

// Whether the type is one of the engine's: 'MML ', 'LTeX', 'AMTX', 'WIKI',
// 'AMAT', 'SPCH'.
bool IsEngineExportType(OSType type);

// The text of the equation as the type; false when the engine failed (its
// error shown as "Error while exporting!! %s %s") or the equation is empty.
// The warnings of a conversion that worked are shown in a notice.
bool MakeEngineExport(OSType type, CEqn& document, std::string& out);
// The same text handed to the sink as it is made: MathML is never held
// whole, the other types are made whole and handed on. False also when the
// sink stopped the text (the sink says why: no alert is shown).
bool MakeEngineExport(OSType type, CEqn& document, MlTextSink& out);

// The engine's text handed to a file being written (FileBytesMaker's taker),
// noting whether any of it came.
class FileTextSink : public MlTextSink {
 public:
  explicit FileTextSink(const FileBytesMaker::Taker& take) : m_take(take) {}
  bool Write(std::string_view piece) override {
    m_took = m_took || !piece.empty();
    return m_take(piece);
  }
  bool TookSome() const { return m_took; }

 private:
  const FileBytesMaker::Taker& m_take;
  bool m_took = false;
};

// The TeX dialect's text of the document's equation; empty when there is
// none. What the dialect cannot carry is shown as the engine's warnings are,
// once there is a text.
std::string MakeTeXDialectText(CEqn& document);

// Whether MakeTextExportOfKVF makes the type: the engine's and the TeX dialect.
bool IsTextOfKVFType(OSType type);

// The text of the equation a KVF document text holds, as the type, made as
// the document saves it, but with no window: the text is read into a document
// of its own (no editor: no caret, no undo), nothing laid out and nothing drawn. kNoEquation when the text
// gives none (what the reader said stays shown); kMade with nothing written
// when the type has no text for the equation.
enum class EngineText { kNoEquation, kFailed, kMade };
EngineText MakeTextExportOfKVF(OSType type, const std::string& kvfText, std::string& out);
EngineText MakeTextExportOfKVF(OSType type, const std::string& kvfText, MlTextSink& out);

// The warnings the engine recorded in its last conversion, shown to the
// user: in a notice, or in an alert when asked. A run with nobody to read
// them (the command line) installs a taker, which gets them instead, whole,
// one text a warning ("message : detail"); null puts the notice back.
using EngineWarningsTaker = void (*)(const std::vector<std::string>& warnings);
void SetEngineWarningsTaker(EngineWarningsTaker taker);
void ShowEngineWarnings(bool asAlert);
// The engine's last warnings, "message : detail" each.
std::vector<std::string> EngineWarningLines();
// Warnings of another reader ("message : detail" each), shown the same way.
void ShowReaderWarnings(const std::vector<std::string>& warnings, bool asAlert);
