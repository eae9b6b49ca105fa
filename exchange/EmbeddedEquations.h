// Readers of equation text embedded in other files: the KVF comment block of
// the program's EPS and PDF files, the KVF comment of its SVG files, the packed text of its PNG, JPEG, GIF and
// PICT files and clips, and the equation data other programs put into EPS
// files, metafiles and pictures. Each byte reader is a pure function over the
// bytes it is given: it never reads past them, never relies on a NUL after
// them, and answers with KVF text (or false).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "MathMLConvert/core/MlParam.h"
#include "platform/base/MacTypes.h"

// What every conversion of an opened file or its embedded data is told: the
// compact keywords option, the Mac platform, KVF version 977, the first math.
st_import_param ImportParamsForOpen();
// The same for MathML, with the ignore-DTD option and the bundled DTD's path.
st_import_param MathMLImportParams();

class CLoadKVEPS {
 public:
  // What getPICTClipVersion finds.
  enum ClipVersion {
    kNoClip = 0,
    kClip30 = 30,
    kClip35 = 35,
    kPackedText = 70,
    kMathType3 = 1030,
    kMathType5 = 1050,
    kMathType6 = 1060,
  };

  // The most of an EPS that is read; a PDF is read whole (within the
  // document file limit).
  static constexpr size_t kMaxEPSBytes = 204800;

  // ---- Files ----
  // KVF text from an EPS or PDF file: its comment block, else MathType data.
  static bool load(const std::filesystem::path& file, std::string& kvf);
  // The PostScript of an EPS (of a DOS EPS, its PostScript section) or a
  // whole PDF; false on a file error or when 99 bytes or fewer were read.
  static bool loadEPS(const std::filesystem::path& file, std::string& data);
  // KVF text from a metafile: the program's own compressed block after
  // "Dezodavov", else MathType data.
  static bool loadWMF(const std::filesystem::path& file, std::string& kvf);
  // KVF text from the program's SVG file (within the document file limit).
  static bool loadSVG(const std::filesystem::path& file, std::string& kvf);
  // KVF text from a picture or clip file (also PNG, JPEG and GIF files).
  static bool ConvertPICTFileToKVFM(const std::filesystem::path& file, std::string& kvf);

  // ---- Bytes ----
  // The bytes of an EPS or PDF (as loadEPS reads them) to KVF text.
  static bool loadFromEPSData(std::string_view data, std::string& kvf);
  // The packed text of the lines between a line that begins with
  // "%%KVFDataBegin" and one that begins with "%%KVFDataEnd" (or the end),
  // each without its leading spaces and '%'; false without such a block.
  static bool getKVDataFromKVEPS(std::string_view text, std::string& packed);
  // MathType's MathML in the comment lines after "%MathType!MathML!".
  static bool getMathTypeDataFromKVEPS(std::string_view text, std::string& mathml);
  // MathType's MathML with the spaces its comments lost put back.
  static std::string AddSpacetoMathTypeMathML(std::string_view mathml);
  // The first "<math display" ... "</math>" of the bytes converted.
  static bool ReadMathTypeMathMLToHandle(std::string_view data, std::string& kvf);
  static bool loadWMFData(std::string_view data, std::string& kvf);
  // The equation in the comment the program's SVG files carry as the root
  // element's first "KVFDATA" child, read with the bounded XML layer (no
  // DTD fetched, no entities of its own); false without one, or when its
  // text does not unpack to 10 bytes or more.
  static bool loadSVGData(std::string_view data, std::string& kvf);
  static int getPICTClipVersion(std::string_view data);
  static bool ReadClip30ToHandle(std::string_view data, std::string& kvf);
  static bool ReadClip35ToHandle(std::string_view data, std::string& kvf);
  static bool ReadKVF6bitToHandle(std::string_view data, std::string& kvf);
  static bool loadMathTypePICT(std::string_view data, std::string& kvf);
  static bool ConvertPICTClipToKVFM(std::string_view data, std::string& kvf);

  // Packed text (plain or web form, cut by its last byte or not) to KVF
  // text; false when it does not unpack and decompress.
  static bool UnpackKVF(std::string_view packed, std::string& kvf);

  // The MathML DTD the program carries (in its resources); false when it
  // is not there. Never a network address.
  static bool GetMathMLDTDPath(std::string& path);

  // Lines end at every CR and every LF; a last line without an end is not
  // counted. getLine gives line n (from 0), at most 255 bytes of it.
  static int getLineCount(std::string_view text);
  static std::string getLine(std::string_view text, int n);
};

namespace importmsg {

// A failed MathML import that took this many ticks is also reported as slow
// (pastemsg::kSlowMathML, foundation/MessageItems.h).
inline constexpr UInt32 kSlowTicks = 660;

}  // namespace importmsg
