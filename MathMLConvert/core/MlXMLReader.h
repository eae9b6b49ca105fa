// Reading a text into the engine's tree (MlXML.h), the one part of the XML
// layer that needs the XML library. It lives in the program's XML reading
// module (platform/base/ProgramModule.h), loaded by the first parse, so a
// process that only builds and writes documents (every export of a KVF file)
// never maps the library. A program that links MlXMLReader.cpp itself
// (tests, benches, fuzzers) reads with its own copy.
#pragma once

#include <memory>
#include <string>

struct CMlReport;
class MlBuiltTree;

// Reads the text (a MathML text the reader prepared when `mathml`, see
// CMlXMLDocument::CreateByMathML) into `read`, resolving only the DTD files
// of `dtdFolder`. False, with error 1 or 2 in the report, when it cannot;
// refused outside resources are counted in the report either way.
extern "C" [[gnu::weak]] bool dz_ml_read_xml(const std::string& text, bool mathml, const std::string& dtdFolder,
                                             CMlReport& report, std::unique_ptr<MlBuiltTree>& read);
using MlXmlRead = bool (*)(const std::string&, bool, const std::string&, CMlReport&, std::unique_ptr<MlBuiltTree>&);
inline constexpr const char* kMlXmlReadEntry = "dz_ml_read_xml";

// The detail of a parse that could not start: the XML library is missing
// or would not start.
inline constexpr const char* kMlXmlReaderMissing = "because the program's XML reader could not start";

// The process's reader, found once: its own, else the module's; null when the
// module cannot be loaded.
MlXmlRead MlXmlReader();
