#include "exchange/TextExports.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "exchange/ExportOptions.h"
#include "exchange/KVFile.h"
#include "foundation/HString.h"
#include "foundation/alerts.h"
#include "foundation/sixbit.h"
#include "model/CEqn.h"
#include "model/ColorTable.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfTokenizer.h"
#include "model/kvf/KvfWriter.h"
#include "preferences/CPref.h"
#include "texdialect/TexDialect.h"

namespace {

constexpr OSType kMathML = FourCC("MML "), kLatex = FourCC("LTeX"), kAmsLatex = FourCC("AMTX"),
                 kWiki = FourCC("WIKI"), kAsciiMath = FourCC("AMAT"), kSpeech = FourCC("SPCH");

constexpr char kProgram[] = "Dezodavov Rire Edition Mac v9.77";

const CPref& Options() { return CPref::GetDefault(); }

// Written straight into the text the conversion reads: no block between.
// Room for an equation's usual text (mostly its 4 KB of settings) is made
// at once, not grown to.
std::string KvfText(CEqn& document, bool compact) {
  constexpr size_t kUsualTextBytes = 8 * 1024;
  KvfWriteOptions options;
  options.compact = compact;
  std::string text;
  text.reserve(kUsualTextBytes);
  CKvfWriter(document, options).eq_save_all(text);
  return text;
}

// The local date and time as the creator comments give them ("%d.%d.%d
// %02d:%02d "), with the settings' number writer: every exported text
// makes one.
std::string Stamp() {
  std::tm now{};
  kvf_local_time(now);
  const auto two = [](int v) { return KvfPadded{v, 2, '0'}; };
  std::string text;
  kvf_cat(text, long(now.tm_year + 1900), '.', long(now.tm_mon + 1), '.', long(now.tm_mday), ' ', two(now.tm_hour),
          ':', two(now.tm_min), ' ');
  return text;
}

// The comment texts of a MathML or LaTeX export: the creator comment and
// the packed KVF data, when the data is asked for.
struct Carried {
  std::string creator, kvfData;
};
// The full text the conversion read is carried as it is, not written again.
Carried CarriedData(CEqn& document, const std::string& kvf, bool include, bool compact, const std::string& converter,
                    bool withCreator) {
  Carried c;
  if (!include) return c;
  c.kvfData = KVFWebText(compact ? KvfText(document, true) : kvf);
  if (!compact && withCreator) c.creator = converter + Stamp();
  return c;
}

// The same for a whole run: each export type makes its own once.
std::string CreatorText(bool leadingSpace, const char* converter) {
  return std::string(leadingSpace ? " " : "") + kProgram + converter;
}

bool ToMathML(CEqn& document, const std::string& kvf, MlTextSink& out) {
  const CPref& o = Options();
  const bool word = o.mathMLOptimizeForWord != 0;
  const st_export_param p = MathMLExportOptions(o);
  static const std::string converter = CreatorText(true, ", MathML 2.0 converter, ");
  Carried c = CarriedData(document, kvf, o.mathMLIncludeKVF != 0, o.mathMLIncludeCompactKVF != 0, converter, !word);
  std::string tex;
  if (o.mathMLIncludeTeX && !word) {
    HString text;
    if (text.attach(ExportTex(&document, document.m_root, 1))) tex = std::string(text.view());
  }
  return ExportToMathML(kvf, out, p, c.creator, c.kvfData, tex);
}

bool ToLatex(OSType type, CEqn& document, const std::string& kvf, std::string& out) {
  const CPref& o = Options();
  const st_export_param_ltx p = LatexExportOptions(o, int16_t(type == kLatex ? 0 : type == kAmsLatex ? 1 : 2));
  static const std::string kConverters[] = {CreatorText(false, ", LaTeX converter, "),
                                            CreatorText(false, ", AMS LaTeX converter, "),
                                            CreatorText(false, ", MediaWIKI(TeXvc) converter, ")};
  Carried c =
      CarriedData(document, kvf, o.texIncludeKVF != 0, o.texIncludeCompactKVF != 0, kConverters[p.nMode], true);
  return ExportToLatex(kvf, out, p, c.creator, c.kvfData, "");
}

bool ToAsciiMath(const std::string& kvf, std::string& out) {
  return ExportToAsciiMath(kvf, out, LinearExportOptions(Options()));
}

bool ToSpeech(const std::string& kvf, std::string& out) {
  return ExportToMathSpeech(kvf, out, SpeechExportOptions(Options()));
}

// Passes the text on, remembering whether the taker stopped it.
class WatchedSink : public MlTextSink {
 public:
  explicit WatchedSink(MlTextSink& out) : m_out(out) {}
  bool Write(std::string_view piece) override {
    m_stopped = m_stopped || !m_out.Write(piece);
    return !m_stopped;
  }
  bool Stopped() const { return m_stopped; }

 private:
  MlTextSink& m_out;
  bool m_stopped = false;
};

// MathML goes out as it is made; the other texts are made whole first.
bool MakeText(OSType type, CEqn& document, const std::string& kvf, MlTextSink& out) {
  if (type == kMathML) return ToMathML(document, kvf, out);
  std::string text;
  bool done = false;
  if (type == kAsciiMath)
    done = ToAsciiMath(kvf, text);
  else if (type == kSpeech)
    done = ToSpeech(kvf, text);
  else
    done = ToLatex(type, document, kvf, text);
  return done && out.Write(text);
}

// Into a text, or false with out untouched.
template <class Make>
bool MadeWhole(std::string& out, Make make) {
  MlStringSink text;
  if (!make(text)) return false;
  out = std::move(text.Text());
  return true;
}

}  // namespace

bool IsEngineExportType(OSType type) {
  static constexpr OSType kTypes[] = {kMathML, kLatex, kAmsLatex, kWiki, kAsciiMath, kSpeech};
  return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

bool MakeEngineExport(OSType type, CEqn& document, MlTextSink& out) {
  const std::string kvf = KvfText(document, false);
  if (kvf.empty()) return false;
  WatchedSink watched(out);
  if (!MakeText(type, document, kvf, watched)) {
    // A taker that stopped says why itself.
    if (watched.Stopped()) return false;
    const CMlError& error = MlLastReport().error;
    const std::string message = "Error while exporting!! " + error.Explained();
    say_alert("%s", message.c_str());
    return false;
  }
  // A notice for MathML and LaTeX, an alert for AsciiMath and spoken text.
  ShowEngineWarnings(type == kAsciiMath || type == kSpeech);
  return true;
}

bool MakeEngineExport(OSType type, CEqn& document, std::string& out) {
  return MadeWhole(out, [&](MlTextSink& text) { return MakeEngineExport(type, document, text); });
}

std::string MakeTeXDialectText(CEqn& document) {
  std::vector<TexLoss> losses;
  const std::unique_ptr<char*, void (*)(Handle)> block(ExportTex(&document, document.m_root, 0, &losses), DisposeHandle);
  if (block == nullptr) return {};
  // The text ends at its NUL.
  std::string text(*block, strnlen(*block, size_t(GetHandleSize(block.get()))));
  if (text.empty()) return {};
  std::vector<std::string> warnings;
  for (const TexLoss& loss : losses) warnings.push_back(loss.message + " : " + loss.detail);
  ShowReaderWarnings(warnings, false);
  return text;
}

bool IsTextOfKVFType(OSType type) { return type == kTeXDialectType || IsEngineExportType(type); }

EngineText MakeTextExportOfKVF(OSType type, const std::string& kvfText, MlTextSink& out) {
  // The texts are made from the tree and its tables alone: nothing is laid out.
  CEqn document(CEqn::Layout::kNone);
  document.m_colors = std::make_unique<CColorTable>();
  CKvfReader reader(document);
  CEq* root = reader.eq_load(kvfText.c_str(), EQSIZE_FULL);
  if (root == nullptr) return EngineText::kNoEquation;
  eq_load_style_copy(document, reader.tables());
  document.SetContent(root, 0, CEqn::ChildArrays::kListed, reader.nudges());
  if (type == kTeXDialectType) {
    const std::string text = MakeTeXDialectText(document);
    return text.empty() || out.Write(text) ? EngineText::kMade : EngineText::kFailed;
  }
  return MakeEngineExport(type, document, out) ? EngineText::kMade : EngineText::kFailed;
}

EngineText MakeTextExportOfKVF(OSType type, const std::string& kvfText, std::string& out) {
  EngineText made = EngineText::kFailed;
  MadeWhole(out, [&](MlTextSink& text) {
    made = MakeTextExportOfKVF(type, kvfText, text);
    return made == EngineText::kMade;
  });
  return made;
}

namespace {

EngineWarningsTaker gWarningsTaker = nullptr;

}  // namespace

void SetEngineWarningsTaker(EngineWarningsTaker taker) { gWarningsTaker = taker; }

void ShowEngineWarnings(bool asAlert) { ShowReaderWarnings(EngineWarningLines(), asAlert); }

std::vector<std::string> EngineWarningLines() {
  std::vector<std::string> lines;
  for (const CMlWarning::Entry& e : MlLastReport().warnings.Entries()) lines.push_back(e.message + " : " + e.detail);
  return lines;
}

void ShowReaderWarnings(const std::vector<std::string>& warnings, bool asAlert) {
  if (warnings.empty()) return;
  if (gWarningsTaker != nullptr) {
    gWarningsTaker(warnings);
    return;
  }
  std::string text;
  for (const std::string& w : warnings) text += w + '\n';
  if (asAlert)
    say_alert("%s", text.c_str());
  else
    say_notify("%s", text.c_str());
}
