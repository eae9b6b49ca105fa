// The kind of a file, from its type and creator and from its name, as opening
// a document and loading macro clips ask it. Names are compared upper-cased
// (in the C locale), so every extension compare ignores case.
//
// Files made by other programs carry no type: then the first bytes stand in,
// giving the type the program's own file of that kind would have (a PNG
// signature is 'PNGf', "%PDF-" is 'PDF ', and so on); the creator stays
// unknown.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "platform/base/MacTypes.h"
#include "platform/folders/Files.h"

class CFileInspector {
 public:
  // A file as the tests see it: its name, upper-cased, and its type and
  // creator, looked at once, when a test first needs them. Asking several
  // tests of one file (as opening does to find its route) costs one look.
  class File {
   public:
    File(const FSSpec& spec);  // NOLINT: every test takes a file spec as it stands
    const std::string& UpperName() const { return mUpperName; }
    bool EndsInAny(std::initializer_list<const char*> extensions) const;
    OSType Type() const { return Info().type; }
    OSType Creator() const { return Info().creator; }

   private:
    struct FinderInfo {
      OSType type = 0;
      OSType creator = 0;
    };
    const FinderInfo& Info() const;

    std::filesystem::path mPath;
    std::string mUpperName;
    mutable std::optional<FinderInfo> mInfo;
  };

  static bool isKVFDocument(const File& file);
  static bool isKVClip(const File& file);
  static bool isKVPict(const File& file);
  static bool isWMF(const File& file);
  static bool isKVEPS(const File& file);
  static bool isPDF(const File& file);
  static bool isSVG(const File& file);
  static bool isSpeechText(const File& file);
  static bool isAsciiMath(const File& file);
  static bool isTeX(const File& file);
  static bool isMathML(const File& file);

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
