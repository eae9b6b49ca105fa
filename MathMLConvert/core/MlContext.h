// What one conversion shares between its reader, its tree and its writer:
// its settings, the limits of the KVF text it writes, the DTD its XML parses
// may read, and its report (its error record and warnings). The conversion
// owns one context and hands it to every generator, so two conversions never
// see each other's values, whether one runs inside the other (KVF carried in
// MathML) or on another thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlPreference.h"
#include "MathMLConvert/core/MlXML.h"

class CMlContext {
 public:
  CMlContext() : m_pPreference(std::make_unique<CMlPreference>()) {}
  CMlContext(const CMlContext&) = delete;
  CMlContext& operator=(const CMlContext&) = delete;

  // The conversion's own settings, for a change: shared ones are copied
  // first. Reading goes through the const overload, which copies nothing.
  CMlPreference& Settings() {
    if (!m_pPreference) {
      m_pPreference = m_pShared->Clone();
      m_pShared.reset();
    }
    return *m_pPreference;
  }
  const CMlPreference& Settings() const { return m_pPreference ? *m_pPreference : *m_pShared; }
  // The settings' size `index` (CMlPreference::GetFontSize); false, with
  // error 3, when the settings lack it.
  bool FontSize(int index, double& value, std::string& unit) const {
    if (Settings().GetFontSize(index, value, unit)) return true;
    SetError(3, "CMlPreference::GetFontSize");
    return false;
  }
  // Starts again from empty settings (a reader's second read).
  void ResetSettings() { SetSettings(std::make_unique<CMlPreference>()); }
  void SetSettings(std::unique_ptr<CMlPreference> settings) {
    m_pPreference = std::move(settings);
    m_pShared.reset();
  }
  // Settings read for an earlier text, which other conversions may share:
  // copied only when this one changes them (most read them only).
  void ShareSettings(std::shared_ptr<const CMlPreference> settings) {
    m_pShared = std::move(settings);
    m_pPreference.reset();
  }
  // Whether the settings are still the shared ones given, unchanged.
  bool SharesSettings(const CMlPreference* settings) const { return !m_pPreference && m_pShared.get() == settings; }

  // The conversion's report. A step that only reads the context may still
  // fail or warn, so reporting is open to a const context too.
  //
  // Records an error, replacing any earlier one: a failed conversion
  // reports the error set last.
  void SetError(int code, const std::string& detail) const { m_Report.error.SetError(code, detail); }
  // Adds a warning; the conversion goes on.
  void SetWarning(const std::string& message, const std::string& detail) const {
    m_Report.warnings.SetWarning(message, detail);
  }
  void SetWarning(const std::string& message, int number) const { m_Report.warnings.SetWarning(message, number); }
  // The same, unless the conversion has recorded this warning already: for
  // losses every leaf of a kind would report alike.
  void SetWarningOnce(const std::string& message, const std::string& detail) const {
    m_Report.warnings.SetWarningOnce(message, detail);
  }
  const CMlError& Error() const { return m_Report.error; }
  const CMlWarning& Warnings() const { return m_Report.warnings; }
  CMlReport& Report() const { return m_Report; }

  // The folder of the bundled MathML DTD the conversion's XML parses read
  // (CMlXMLDocument); empty: every outside DTD is refused.
  std::string m_strDTDFolder = MlBundledDTDFolder();
  // The colour of a symbol that the KVF version being written lacks
  // (0xRRGGBB), and the highest symbol id that version knows.
  unsigned m_uiErrorColor = 0;
  int m_iMaxSymbolId = 0;
  // The character set of one-byte text above 0x7F: the creator's platform
  // (0 Windows code page 1252, 1 Mac OS Roman), which the KVF reader sets.
  int m_iTextPlatform = 1;
  // The two-letter language of the user ("ja", "ko", ...; empty for none):
  // the first choice of the encoding an importer writes East Asian
  // characters in as two-byte text (MlTwoByteText.h).
  std::string m_strLanguage;

 private:
  std::unique_ptr<CMlPreference> m_pPreference;  // null while the settings are shared
  std::shared_ptr<const CMlPreference> m_pShared;
  mutable CMlReport m_Report;
};

// What a part written ahead of its turn reports, held back until its turn:
// a writer that puts a later part's text first (a big operator's limits
// before its operand) keeps the order of the report the parts made when
// written in turn. Made before the later part; Hold after it; PutBack once
// the part whose turn came first is written.
class MlHeldReport {
 public:
  explicit MlHeldReport(const CMlContext& context)
      : m_report(context.Report()), m_mark(m_report.warnings.Entries().size()), m_error(m_report.error) {}
  MlHeldReport(const MlHeldReport&) = delete;
  MlHeldReport& operator=(const MlHeldReport&) = delete;

  void Hold() {
    m_warnings = m_report.warnings.TakeFrom(m_mark);
    m_partSetError = m_error.m_iCode != m_report.error.m_iCode || m_error.m_strDetail != m_report.error.m_strDetail;
    if (m_partSetError) std::swap(m_error, m_report.error);
  }
  void PutBack() {
    m_report.warnings.PutBack(std::move(m_warnings));
    if (m_partSetError) m_report.error = std::move(m_error);
  }

 private:
  CMlReport& m_report;
  std::size_t m_mark;
  CMlError m_error;  // the error before the part; after Hold, the part's when it set one
  bool m_partSetError = false;
  std::vector<CMlWarning::Entry> m_warnings;
};
