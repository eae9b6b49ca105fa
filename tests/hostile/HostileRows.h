// Inputs of a megabyte or less that once cost seconds or hundreds of
// megabytes, each with the reading that must refuse it or read it as its row
// says. The hostile-input test reads them in a child process and bounds how
// far its memory grows; bench/hostile_bench.cpp times them against the goal
// of a second each.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlXML.h"
#include "foundation/zip.h"
#include "layout/EqLayout.h"
#include "model/CEqn.h"
#include "model/EqTree.h"
#include "model/kvf/ContentText.h"
#include "model/kvf/KvfReader.h"
#include "platform/picture/Pictures.h"
#include "platform/prefstore/PrefStore.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/HostileInputs.h"
#include "tests/support/TestDocuments.h"
#include "texdialect/TexImport.h"

namespace hostile {

inline bool Refused(Handle h) {
  if (h == nullptr) return true;
  DisposeHandle(h);
  return false;
}

// Plays the picture into a port of 400 x 300 pixels, which it may cover or
// decode pixels for 64 times over, and one largest bitmap more.
inline bool PictureRefused(const std::string& bytes) {
  Rect r{0, 0, 300, 400};
  GWorldPtr world = nullptr;
  if (NewGWorld(&world, 32, &r, nullptr, nullptr, 0) != noErr) return false;
  SetGWorld(world, nullptr);
  const OSErr err = DrawPictureData(bytes.data(), bytes.size(), &r);
  DisposeGWorld(world);
  return err == pictureDataErr;
}

// A whole load: the tree of the content, or null.
inline bool KvfRead(const std::string& text) {
  eqtest::UseFactoryDocumentState();
  CEqn doc;
  CKvfReader reader(doc);
  CEq* root = reader.eq_load(text.c_str(), EQSIZE_FULL);
  eq_dispose_all(root);
  return root != nullptr;
}

// Plain text pasted: made into content and read as a document would be.
inline bool PastedAndRead(const std::string& text) {
  Handle h = NewHandle(Size(text.size()));
  std::memcpy(*h, text.data(), text.size());
  HString content;
  ConvertTextToContent(h, content);
  DisposeHandle(h);
  return KvfRead("\\SETTING{}" + std::string(content.view()));
}

// The engine's import settings the rows read with.
inline st_import_param ImportParams() {
  st_import_param params{};
  params.nPlatform = 1;
  params.nVersion = 977;
  params.nMathIndex = 1;
  return params;
}

// MathML through the engine's XML layer (parsed and written again) and its
// MathML reader: every identifier comes through.
inline bool MathMLReadAndWritten(const std::string& text) {
  size_t identifiers = 0;
  for (size_t at = text.find("<mi>"); at != std::string::npos; at = text.find("<mi>", at + 1)) ++identifiers;
  CMlXMLDocument doc;
  std::string xml, kvf;
  return doc.CreateByXML(text) && doc.GetXML(0, xml) && xml.size() == text.size() &&
         ImportFromMathML(text, kvf, ImportParams()) && size_t(std::count(kvf.begin(), kvf.end(), 'x')) >= identifiers;
}

// TeX-dialect text read and given the default styles of its places, as
// opening a TeX file does; every letter comes through.
inline bool TeXDialectStyled(const std::string& text) {
  eqtest::UseFactoryDocumentState();
  TexReadResult read = tex_to_eq(text, TexSymbolNames::kWhole);
  if (!read) return false;
  CEqn doc;
  doc.m_no_uc_variable = 1;
  doc.set_default(EQSIZE_FULL, read.tree);
  size_t letters = 0;
  for (const CEq* n = read.tree->m_child; n != nullptr; n = n->m_next) letters += n->m_type == EQTYPE_CHAR;
  TexParser::dispose_tree(read.tree);
  return letters > 0;
}

// The engine's KVF text loaded into a document and laid out, as opening a
// file does.
inline bool LoadedAndLaidOut(const std::string& kvf) {
  eqtest::UseFactoryDocumentState();
  eq_use_layout_driver();
  CEqn doc;
  return eqtest::LoadEquation(doc, kvf, true) && doc.m_root->m_child != nullptr;
}

inline bool SpeechOpened(const std::string& text) {
  std::string kvf;
  return ImportFromMathSpeech(text, kvf, ImportParams()) && LoadedAndLaidOut(kvf);
}

inline std::string Repeated(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

struct Row {
  const char* what;
  std::string input;
  std::function<bool(const std::string&)> refusedOrRead;  // true when it went as described
};

inline std::vector<Row> Rows() {
  return {
    {"1 MB picture of 16-megapixel packed bitmaps: refused once its pixels pass the budget",
     hostile::PictureOfBitmaps(1 << 20), PictureRefused},
    {"256 KB picture of them: refused", hostile::PictureOfBitmaps(256 << 10), PictureRefused},
    {"packed block of 200 MB of zeros (about 200 KB): refused before inflating",
     hostile::PackedZeros(200u << 20),
     [](const std::string& b) { return Refused(unzip(b.data(), UInt32(b.size()))); }},
    {"packed block of the longest document (16 MB of zeros): read", hostile::PackedZeros(kMaxDocumentTextBytes),
     [](const std::string& b) { return !Refused(unzip(b.data(), UInt32(b.size()))); }},
    {"100,000 nested boxes (400 KB): read to the nesting limit", hostile::NestedBoxes(100000), KvfRead},
    {"250,000 nested boxes (1 MB): read to the nesting limit", hostile::NestedBoxes(250000), KvfRead},
    {"MathML of 160 KB, 16,000 comments among 3,300 identifiers: parsed, written again and imported",
     hostile::MathMLWithComments(160 << 10), MathMLReadAndWritten},
    {"MathML of 1 MB, 105,000 comments among 21,000 identifiers: parsed, written again and imported",
     hostile::MathMLWithComments(1 << 20), MathMLReadAndWritten},
    {"TeX dialect, a word of 40,000 letters (40 KB): read and styled",
     "$$" + std::string(40000, 'a') + "$$", TeXDialectStyled},
    {"TeX dialect, a word of 200,000 letters beginning with a capital (200 KB): read and styled",
     "$$B" + std::string(199999, 'a') + "$$", TeXDialectStyled},
    {"TeX dialect, 10,000 nested \\begin{matrix} (260 KB): read and styled",
     "$$" + Repeated("\\begin{matrix}", 10000) + "x" + Repeated("\\end{matrix}", 10000) + "$$", TeXDialectStyled},
    {"TeX dialect, a\\over 100,000 times (700 KB): refused at the nesting limit",
     "$" + Repeated("a\\over ", 100000) + "a$",
     [](const std::string& text) {
       TexReadResult read = tex_to_eq(text, TexSymbolNames::kWhole);
       return !read && read.errors.first == "TeX nesting limit";
     }},
    {"spoken \"x to the power of\" 10,000 times (180 KB): read, loaded and laid out",
     Repeated("x to the power of ", 10000), SpeechOpened},
    {"64 KB of spaces pasted as text: read", std::string(64 << 10, ' '), PastedAndRead},
    {"64 KB of line breaks pasted as text: read", std::string(64 << 10, '\r'), PastedAndRead},
    {"key/value domain of 15 texts of 64,000 bytes (960 KB): read", hostile::DomainOfStrings(15, 64000),
     [](const std::string& b) {
       PrefDictionary dict;
       return ParsePropertyList(b, &dict) && dict.size() == 15;
     }},
  };
}

}  // namespace hostile
