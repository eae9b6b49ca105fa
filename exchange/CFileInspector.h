// The kind of a file, from its type and creator and from its name, as opening
// a document and loading macro clips ask it. Names are compared upper-cased
// (in the C locale), so every extension compare ignores case.
//
// Files made by other programs carry no type: then the first bytes stand in,
// giving the type the program's own file of that kind would have (a PNG
// signature is 'PNGf', "%PDF-" is 'PDF ', and so on); the creator stays
// unknown.
#pragma once

#include <string>

#include "platform/base/MacTypes.h"
#include "platform/folders/Files.h"

class CFileInspector {
 public:
  static bool isKVFDocument(const FSSpec& spec);
  static bool isKVClip(const FSSpec& spec);
  static bool isKVPict(const FSSpec& spec);
  static bool isWMF(const FSSpec& spec);
  static bool isKVEPS(const FSSpec& spec);
  static bool isPDF(const FSSpec& spec);
  static bool isSVG(const FSSpec& spec);
  static bool isSpeechText(const FSSpec& spec);
  static bool isAsciiMath(const FSSpec& spec);
  static bool isTeX(const FSSpec& spec);
  static bool isMathML(const FSSpec& spec);

  // Whether the name ends in ext exactly (case counts); a name equal to the
  // extension counts.
  static bool isFileExtension(const std::string& name, const char* ext);

  // The math type of a file: its type when it is a picture, EPS, PDF or SVG
  // type, else by its extension; false (and 0) when neither says.
  static bool getMathFileType(const FSRef& file, OSType* out);

  // The type and creator the file has, or stands in for; false (both 0)
  // when the file gives neither.
  static bool GetFinderInfo(const std::filesystem::path& path, OSType* type, OSType* creator);
  // The type that the first bytes of a file stand for, or 0.
  static OSType SniffFileType(std::string_view head);
};
