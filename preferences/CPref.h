// The key/value settings of the program's domain in the preference store: the
// options of copying, exporting and importing, the naming and placing of
// files made by Save As and by batch conversion, spoken text, SVG output, and
// the view's show options (which live in statics of CEqPref).
#pragma once

#include <string>

#include "platform/base/MacTypes.h"

inline constexpr const char kPrefDomainID[] = "com.Brantwell.Dezodavov_Rire.Defaults";
inline constexpr int kPrefDomainKeyCount = 82;

// The options of copying, exporting and importing, read and changed by the
// clipboard, the exporters, the conversion engine and their options dialog.
struct ImportExportOption {
  UInt8 useCompactKVF;
  UInt8 useBitmapPICT;
  SInt16 imageResolution;  // dots per inch, at most 300
  SInt16 pictBaselineShift;  // tenths
  UInt8 whiteBackground;
  UInt8 epsUseRGB;
  UInt8 epsSaveStringByChar;
  UInt8 epsEmbedTwoByteFonts;
  UInt8 epsIncludePICTPreview;
  UInt8 epsIncludeMathML;
  UInt8 useMinimumBoundingBox;
  SInt16 mathMLExportFormat;
  SInt16 mathMLOutputEntity;
  UInt8 mathMLIncludeKVF;
  UInt8 mathMLIncludeCompactKVF;
  UInt8 mathMLIncludeTeX;
  UInt8 mathMLContentMarkup;
  UInt8 mathMLIncludeHTMLHeader;
  UInt8 mathMLInsertWarnings;
  UInt8 mathMLOptimizeForWord;
  UInt8 mathMLFormatAndIndent;
  UInt8 mathMLMinimizeAttributes;
  UInt8 mathMLOpenAllInWindows;
  UInt8 mathMLUseKVFIfFound;
  UInt8 mathMLUseTeXIfFound;
  UInt8 mathMLIgnoreDTDOverInternet;
  UInt8 texIncludeKVF;
  UInt8 texIncludeCompactKVF;
  UInt8 texInsertWarnings;
  UInt8 texIncludeDocumentClass;
  SInt16 texMathMode;
  SInt16 texNewLineMark;
  SInt32 texAMSPackages;
  UInt8 texOpenAllInWindows;
  UInt8 texUseKVFIfFound;
  UInt8 mathTypeUseMathMLOverMTEF;
  UInt8 useMTEFIfFound;
  UInt8 clipPutPICT;
  UInt8 clipPutPDF;
  UInt8 clipPutText;
  UInt8 clipPutJPEG;
  UInt8 clipPutURLName;
  SInt16 clipTextKind;
  SInt16 asciiMathDelimiter;
  UInt8 asciiMathOmitAsterisk;
  SInt16 speechReadByWord;
  SInt16 speechReadByWholeNumber;
  SInt16 speechAllEndClause;
  SInt16 speechLastEndClause;
  SInt16 speechDashBetweenWords;
  SInt16 speechTTSService;  // 0 system synthesizer, 1 the outside page, 2 the user's link
  std::string speechTTSCustomLink;  // UTF-8; the spoken text is appended
  UInt8 svgEmbedUsedFonts;  // SVG text as glyph outlines
  UInt8 svgAddXMLHeader;
};

class CPref : public ImportExportOption {
 public:
  // The one record; the first call makes it from the factory values and then
  // the stored ones.
  static CPref& GetDefault();
  // Fills the record again as the first call does (tests: a new process).
  static void ReloadDefault();

  void FactorySettings();
  // True when at least one key was found.
  Boolean ReadPref_Current();
  // Writes all keys and synchronises the domain; the synchronisation's result,
  // a failure told to the user (the changes would be lost unseen).
  Boolean SavePref();

  // Change value only when the key is there in a readable form; tell whether it was.
  static Boolean GetValueForKey(const char* key, unsigned char& value);
  static Boolean GetValueForKey(const char* key, short& value);
  static Boolean GetValueForKey(const char* key, SInt32& value);
  static Boolean GetValueForKey(const char* key, std::string& value);
  static void SetValueForKey(const char* key, unsigned char& value);
  static void SetValueForKey(const char* key, short& value);
  static void SetValueForKey(const char* key, SInt32& value);
  static void SetValueForKey(const char* key, std::string& value);

  UInt8 saveAsNameUseDefault;
  std::string saveAsNameFormat;
  SInt32 saveAsNextValue;
  UInt8 saveAsLocationUseDefault;
  std::string saveAsLocationPath;
  UInt8 batchNameUseDefault;
  std::string batchNameFormat;
  SInt32 batchNextValue;
  UInt8 batchLocationUseDefault;
  std::string batchLocationPath;
  UInt8 batchLog;
  UInt8 extractWordImage;

 private:
  CPref() = default;
};

// The factory address of the outside text-to-speech page.
inline constexpr const char kFactoryTTSLink[] = "https://tts.example.com/speak?text=";
