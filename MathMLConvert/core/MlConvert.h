// The conversion engine's entry functions: the only way the rest of the
// program reaches it. Each converts in one go, in a conversion of its own,
// and reports by its result: true when out holds the converted text; false,
// out untouched, with the call's report (MlLastReport) saying why. Warnings
// may stand after either result. A text is read within the budget of the
// model's reader (KvfReadBudget); one that nests deeply converts on a thread
// of its own with a stack for the deepest.
#pragma once

#include <string>

#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlImportReader.h"
#include "MathMLConvert/core/MlParam.h"
#include "MathMLConvert/core/MlTextSink.h"
#include "MathMLConvert/kvf/KvfExport.h"

// What the calling thread's last entry call reported: its error record
// (GetErrorMessage and the detail say why a call failed) and its warnings
// (OutputToString, after either result). Each entry function sets it as it
// returns; it stays until the thread's next call.
const CMlReport& MlLastReport();
// Empties it: a caller whose callee may or may not convert tells by it
// whether one did.
void MlForgetLastReport();

// KVF text to MathML, or to an XHTML page (params.nHTMLPage) that loads
// the script. The comment becomes an XML comment before the math, the two
// annotation texts annotations of its "semantics"; each only when not empty.
bool ExportToMathML(const std::string& kvf, std::string& out, const st_export_param& params,
                    const std::string& comment, const std::string& kvfAnnotation, const std::string& texAnnotation,
                    const CMlPageScript& script = kMlMathJaxScript);
// The same text handed to the sink piece by piece as it is made, never held
// whole (a long run's MathML is many times its KVF). On failure the sink may
// have taken part of the text; false also when the sink stopped.
bool ExportToMathML(const std::string& kvf, MlTextSink& out, const st_export_param& params,
                    const std::string& comment, const std::string& kvfAnnotation, const std::string& texAnnotation,
                    const CMlPageScript& script = kMlMathJaxScript);

// KVF text to LaTeX. Mode 4 (bare text) converts as LaTeX (mode 0) and
// leaves the formula unwrapped. The three texts become comment lines of
// the article form.
bool ExportToLatex(const std::string& kvf, std::string& out, const st_export_param_ltx& params,
                   const std::string& translator, const std::string& kvfData, const std::string& texText);

// KVF text to AsciiMath, and to WolframAlpha input; every run of blanks in
// the result is one blank.
bool ExportToAsciiMath(const std::string& kvf, std::string& out, const st_export_param_asciimath& params);
bool ExportToWolframAlpha(const std::string& kvf, std::string& out, const st_export_param_asciimath& params);

// KVF text to English spoken text, as the text-to-speech command reads it.
bool ExportToMathSpeech(const std::string& kvf, std::string& out, const st_export_param_mathspeech& params);

// MathML text (of any encoding its XML declaration names, or UTF-16) to
// KVF text for the platform and version of the parameters; the math
// element numbered params.nMathIndex (from 1) is read. Characters the
// engine's tables lack are written as East Asian two-byte text where an
// encoding takes them, chosen first by the language ("ja", "ko"; by default
// the environment's: MlTwoByteText.h), else as the character's Unicode
// item (which the document, lacking its glyph, opens as "?", saying so).
bool ImportFromMathML(const std::string& text, std::string& out, const st_import_param& params,
                      const std::string& language = MlLanguageOfEnvironment());

// LaTeX to KVF text: the math piece params.nMathIndex names (1 the first;
// a text without delimiters is read as one inline piece). A "$$" piece is
// not converted: more becomes true, rest holds it with its "$$" pair and
// out an empty equation. East Asian characters become two-byte text, its
// encoding chosen first by the language ("ja", "ko"), by default the
// environment's.
bool ImportFromLatex(const std::string& text, std::string& out, const st_import_param& params, bool& more,
                     std::string& rest, const std::string& language = MlLanguageOfEnvironment());

// A "$$" piece that ImportFromLatex handed back in rest (its "$$" pair
// there or not), read as LaTeX display math.
bool ImportFromLatexDisplay(const std::string& piece, std::string& out, const st_import_param& params,
                            const std::string& language = MlLanguageOfEnvironment());

// The number of LaTeX math pieces of the text, as ImportFromLatex numbers
// them; with retry a text without pieces counts 1 when "$" text "$" holds
// one. The creator in params plays no part. False only without memory.
bool GetNumOfMathInLatex(const std::string& text, const st_import_param& params, unsigned short& count, bool retry);

// Whether a text (pasted, or a file's) is LaTeX: none with AsciiMath's
// "amath" or, without a "$", a pair of backquotes early on; then any math
// piece, or else a backslash before anything but a blank or a digit.
bool IsLatexString(const std::string& text);

// AsciiMath to KVF text: the math pieces of the text (between backquotes,
// or "amath" and "endamath"; a text without them is read whole), a line of
// math for each input line that holds pieces. Printable ASCII, TAB, LF, CR
// and other characters in well-formed UTF-8 are AsciiMath: any other text
// (another control byte, a byte of no UTF-8 character) is refused with
// error 17.
// East Asian characters become two-byte text as ImportFromLatex makes it
// in the environment's language.
bool ImportFromAsciiMath(const std::string& text, std::string& out, const st_import_param& params);

// English spoken math to KVF text. With params.nAnyText 0 only letters,
// digits, blanks, ",", "." and "?" are allowed (error 18 at any other
// byte); with 1 other printable characters are read as characters and
// bytes above 0x7E are skipped with a warning.
bool ImportFromMathSpeech(const std::string& text, std::string& out, const st_import_param& params);

// MathType equation data (MTEF in its text form, a PICT picture, a
// placeable or standard metafile, or raw) to KVF text. language as for
// ImportFromMathML. A negative length is error 13.
bool ImportFromMathType(const char* data, int length, std::string& out, const st_import_param& params,
                        const std::string& language = {});
