/*
 * Loads and saves a record of options in a key/value preference domain. Tables tie each key to a
 * factory value and to either a field of the record or a static byte of CEqPref, and three small
 * visitors set, read or write a key according to the type of its target. Factory values go in
 * first and the domain's values over them, so a key that is missing or of no use keeps its factory
 * value. Saving hands over all the keys and then synchronizes the domain, which is the step whose
 * failure the user is told about.
 */
#include "preferences/CPref.h"

#include <limits>
#include <variant>

#include "foundation/alerts.h"
#include "platform/prefstore/PrefStore.h"
#include "preferences/CEqPref.h"

// The view's show options: statics of the settings, stored in the domain.
UInt8 CEqPref::sRembemberShowOptions, CEqPref::sShowCursor, CEqPref::sShowCurrentCharInfo, CEqPref::sShowEmptyBox,
    CEqPref::sShowControl, CEqPref::sShowBaseline, CEqPref::sShowBounds, CEqPref::sShowFrames,
    CEqPref::sShowNudgedParts, CEqPref::sShowNestLevel, CEqPref::sShowMaxWidthLine, CEqPref::sShowBoldLargeSymbol,
    CEqPref::sShowCenterLine, CEqPref::sShowMasterBaseline, CEqPref::sShowMasterCenterLine,
    CEqPref::sRembemberViewRate;

namespace {

using Field = std::variant<UInt8 CPref::*, SInt16 CPref::*, SInt32 CPref::*, std::string CPref::*, UInt8*>;

// The field's type decides how a key is stored: bytes as booleans, the two integer types as
// numbers, strings as text. A member pointer applies to the record passed in, but a UInt8* names
// one static that all CPref objects share.
struct Key {
  const char* key;
  Field field;
  SInt32 factory;
  // Needed for each string field, because SetFactory assigns this pointer to the string and a null
  // one is not allowed there. For such rows the number before it is not used.
  const char* factoryText = nullptr;
};

using R = CPref;
// The key text is what finds a saved value again, so changing a letter makes the stored value
// unreachable. That includes the space at the end of the MTEF key for MathML or TeX.
const Key kRecordKeys[] = {
    {"Use Compact KVF format", &R::useCompactKVF, 1},
    {"Use Bitmap PICT", &R::useBitmapPICT, 1},
    {"Image resolution info", &R::imageResolution, 144},
    {"Shift default baseline in PICT", &R::pictBaselineShift, 0},
    {"White Background", &R::whiteBackground, 0},
    {"Use RGB color in EPS", &R::epsUseRGB, 0},
    {"Save string by char in EPS", &R::epsSaveStringByChar, 1},
    {"Embed 2-byte fonts in EPS", &R::epsEmbedTwoByteFonts, 0},
    {"Include PICT preview in EPS", &R::epsIncludePICTPreview, 1},
    {"Include MathML data in EPS", &R::epsIncludeMathML, 0},
    {"Use Minimum Bounding Box", &R::useMinimumBoundingBox, 1},
    {"MathML Export format", &R::mathMLExportFormat, 2},
    {"MathML Output Entity", &R::mathMLOutputEntity, 0},
    {"Include Dezodavov data in MathML", &R::mathMLIncludeKVF, 1},
    {"Include Compact Dezodavov data in MathML", &R::mathMLIncludeCompactKVF, 0},
    {"Include TeX annotation in MathML", &R::mathMLIncludeTeX, 0},
    {"Use Contents Markup when export MathML", &R::mathMLContentMarkup, 0},
    {"Include HTML Header in MathML", &R::mathMLIncludeHTMLHeader, 1},
    {"Insert Warning comments in MathML", &R::mathMLInsertWarnings, 1},
    {"Optimize MathML for MS Word", &R::mathMLOptimizeForWord, 0},
    {"Format and Indent MathML", &R::mathMLFormatAndIndent, 1},
    {"Minimize Use of Attr", &R::mathMLMinimizeAttributes, 1},
    {"Open all math tags in each window", &R::mathMLOpenAllInWindows, 0},
    {"Use Dezodavov data if found in MathML", &R::mathMLUseKVFIfFound, 1},
    {"Use TeX annotation if found in MathML", &R::mathMLUseTeXIfFound, 0},
    {"Ignore DTD path located over the internet", &R::mathMLIgnoreDTDOverInternet, 1},
    {"Include Dezodavov data in TeX", &R::texIncludeKVF, 1},
    {"Include Compact Dezodavov data in TeX", &R::texIncludeCompactKVF, 0},
    {"Insert Warning comments in TeX", &R::texInsertWarnings, 1},
    {"Include documentclass command in TeX", &R::texIncludeDocumentClass, 1},
    {"Math mode in TeX", &R::texMathMode, 0},
    {"New Line mark in TeX", &R::texNewLineMark, 0},
    {"AMS Package for LaTeX export", &R::texAMSPackages, 0},
    {"Open all TeX blocks in each window", &R::texOpenAllInWindows, 0},
    {"Use Dezodavov data if found in TeX", &R::texUseKVFIfFound, 1},
    {"Use MathML data over MTEF if found in MathType", &R::mathTypeUseMathMLOverMTEF, 0},
    {"Use MTEF data if found in MathML or TeX ", &R::useMTEFIfFound, 1},
    {"Put PICT format in Clipboard", &R::clipPutPICT, 0},
    {"Put PDF format in Clipboard", &R::clipPutPDF, 0},
    {"Put Text format in Clipboard", &R::clipPutText, 0},
    {"Put JPEG format in Clipboard", &R::clipPutJPEG, 1},
    {"Put urln format in Clipboard", &R::clipPutURLName, 0},
    {"Kind of Text format in Clipboard v7.5", &R::clipTextKind, 2},
    {"AsciiMath Delimiter Type", &R::asciiMathDelimiter, 1},
    {"AsciiMath Omit Asterisk", &R::asciiMathOmitAsterisk, 1},
    {"Speech Read By Word", &R::speechReadByWord, 1},
    {"Speech Read By Whole Number", &R::speechReadByWholeNumber, 1},
    {"Speech All End Clause", &R::speechAllEndClause, 0},
    {"Speech Last End Clause", &R::speechLastEndClause, 0},
    {"Speech Dash Between Words", &R::speechDashBetweenWords, 1},
    {"Speech TTS Service", &R::speechTTSService, 0},
    {"Speech TTS Custom Link", &R::speechTTSCustomLink, 0, kFactoryTTSLink},
    {"SVG Embed Used Fonts", &R::svgEmbedUsedFonts, 0},
    {"SVG Add XML Header", &R::svgAddXMLHeader, 1},
    {"Preferences.SaveAs.NameFormat.UseDefault", &R::saveAsNameUseDefault, 1},
    {"Preferences.SaveAs.NameFormat.UserDefined", &R::saveAsNameFormat, 0, "{DOCNAME} {Y}{M2}{D2}-{#3}"},
    {"Preferences.SaveAs.NameFormat.NextValue", &R::saveAsNextValue, 1},
    {"Preferences.SaveAs.Location.UseDefault", &R::saveAsLocationUseDefault, 0},
    {"Preferences.SaveAs.Location.Path", &R::saveAsLocationPath, 0, ""},
    {"Preferences.BatchConvert.NameFormat.UseDefault", &R::batchNameUseDefault, 1},
    {"Preferences.BatchConvert.NameFormat.UserDefined", &R::batchNameFormat, 0, "{DOCNAME}-Converted-{#3}"},
    {"Preferences.BatchConvert.NameFormat.NextValue", &R::batchNextValue, 1},
    {"Preferences.BatchConvert.Location.UseDefault", &R::batchLocationUseDefault, 0},
    {"Preferences.BatchConvert.Location.Path", &R::batchLocationPath, 0, ""},
    {"Preferences.BatchConvert.Log", &R::batchLog, 1},
    {"Preferences.ExtractWord.Image", &R::extractWordImage, 1},
};

// Kept out of kShowKeys because ReadPref_Current has to read it first: its value decides whether
// that table is read at all.
const Key kRememberShow = {"Remember Show Options", &CEqPref::sRembemberShowOptions, 0};
const Key kShowKeys[] = {
    {"Show Cursor", &CEqPref::sShowCursor, 1},
    {"Show Char Info", &CEqPref::sShowCurrentCharInfo, 1},
    {"Show Empty Box", &CEqPref::sShowEmptyBox, 1},
    {"Show Controls", &CEqPref::sShowControl, 1},
    {"Show Baselines", &CEqPref::sShowBaseline, 0},
    {"Show Bounds", &CEqPref::sShowBounds, 0},
    {"Show Frames", &CEqPref::sShowFrames, 0},
    {"Show Nudged Parts", &CEqPref::sShowNudgedParts, 0},
    {"Show Nest Level", &CEqPref::sShowNestLevel, 0},
    {"Show Max Width Line", &CEqPref::sShowMaxWidthLine, 0},
    {"Show Bold Large Symbol", &CEqPref::sShowBoldLargeSymbol, 0},
    {"Show Center Line", &CEqPref::sShowCenterLine, 0},
    {"Show Master Baseline", &CEqPref::sShowMasterBaseline, 0},
    {"Show Master Center Line", &CEqPref::sShowMasterCenterLine, 0},
};
const Key kRememberViewRate = {"Remember View Rate", &CEqPref::sRembemberViewRate, 0};

// Adding or removing a key stops the build until kPrefDomainKeyCount is changed to match.
static_assert(std::size(kRecordKeys) + 1 + std::size(kShowKeys) + 1 == kPrefDomainKeyCount);

// Visits the whole domain, for the factory values and for saving. Reading does not use it, since
// there the show keys depend on a condition.
template <class F>
void ForEachKey(F f) {
  for (const Key& k : kRecordKeys) f(k);
  f(kRememberShow);
  for (const Key& k : kShowKeys) f(k);
  f(kRememberViewRate);
}

void SetFactory(CPref& r, const Key& k) {
  std::visit(
      [&](auto field) {
        using F = decltype(field);
        // The static bytes are written through the pointer and leave r untouched; the other two
        // branches need the record. The last one narrows the 32-bit factory number to the type of
        // the field.
        if constexpr (std::is_same_v<F, UInt8*>) *field = UInt8(k.factory);
        else if constexpr (std::is_same_v<F, std::string CPref::*>) r.*field = k.factoryText;
        else r.*field = static_cast<std::remove_reference_t<decltype(r.*field)>>(k.factory);
      },
      k.field);
}

bool ReadKey(CPref& r, const Key& k) {
  return std::visit(
      [&](auto field) -> bool {
        using F = decltype(field);
        // The type of the target selects the GetValueForKey overload. It returns false and leaves
        // the target alone if the domain has no usable value.
        if constexpr (std::is_same_v<F, UInt8*>) return CPref::GetValueForKey(k.key, *field);
        else return CPref::GetValueForKey(k.key, r.*field);
      },
      k.field);
}

void WriteKey(CPref& r, const Key& k) {
  std::visit(
      [&](auto field) {
        using F = decltype(field);
        // As in ReadKey, the overload follows from the type, so a key is written in the same form
        // in which it will be read.
        if constexpr (std::is_same_v<F, UInt8*>) CPref::SetValueForKey(k.key, *field);
        else CPref::SetValueForKey(k.key, r.*field);
      },
      k.field);
}

template <class N>
Boolean GetNumber(const char* key, N& value) {
  Boolean valid = false;
  const CFIndex n = CFPreferencesGetAppIntegerValue(key, kPrefDomainID, &valid);
  // A number the field cannot hold is not taken.
  if (!valid || n < std::numeric_limits<N>::min() || n > std::numeric_limits<N>::max()) return false;
  value = N(n);
  return true;
}

// Takes 64 bits so that both integer sizes can share it without loss.
void SetNumber(const char* key, SInt64 value) {
  const PrefValue v = PrefValue::Integer(value);
  CFPreferencesSetAppValue(key, &v, kPrefDomainID);
}

}  // namespace

CPref& CPref::GetDefault() {
  // A local static is made at the first call, so the record is ready even for initializers of
  // other files that run before main, as sImpExpOptions does.
  static CPref* record = [] {
    auto* r = new CPref();  // lives until the program ends
    r->FactorySettings();
    r->ReadPref_Current();
    return r;
  }();
  return *record;
}

void CPref::ReloadDefault() {
  CPref& r = GetDefault();
  // Factory values go in first because the read leaves a field alone when its key is absent;
  // without this a removed key would keep its old value. The record is refilled in place, so
  // pointers to it remain valid.
  r.FactorySettings();
  r.ReadPref_Current();
}

void CPref::FactorySettings() {
  // Also resets the show options, which are statics of CEqPref. Calling this on a second CPref
  // object therefore changes what the whole program sees.
  ForEachKey([&](const Key& k) { SetFactory(*this, k); });
}

Boolean CPref::ReadPref_Current() {
  bool found = false;
  // The |= still reads each key after one has been found; a short-circuiting || would stop at the
  // first.
  for (const Key& k : kRecordKeys) found |= ReadKey(*this, k);
  found |= ReadKey(*this, kRememberShow);
  // With the option off, saved show settings are passed over and the statics keep what they had,
  // which after FactorySettings is the factory choice. SavePref writes them all the same.
  if (CEqPref::sRembemberShowOptions)
    for (const Key& k : kShowKeys) found |= ReadKey(*this, k);
  found |= ReadKey(*this, kRememberViewRate);
  // The unsigned cast lets one test catch negative values too: -1 becomes 65535 and ends as 300. A
  // value of 144 is left alone.
  if (UInt16(imageResolution) >= 300) imageResolution = 300;
  // True if at least one key was read, so false means the domain gave nothing usable.
  return found;
}

Boolean CPref::SavePref() {
  ForEachKey([&](const Key& k) { WriteKey(*this, k); });
  // The values set above are only pending until this call stores them, so its result decides
  // whether the save succeeded.
  if (CFPreferencesAppSynchronize(kPrefDomainID)) return true;
  // A domain that is too large gets a message of its own; other failures share the general one.
  NoteAlertToUser(kMessageStrings, PrefDomainSyncError() == kPrefDomainTooLargeErr ? kPrefMsgDomainTooLarge
                                                                                   : kPrefMsgCannotSaveDomain);
  return false;
}

Boolean CPref::GetValueForKey(const char* key, unsigned char& value) {
  Boolean valid = false;
  const Boolean b = CFPreferencesGetAppBooleanValue(key, kPrefDomainID, &valid);
  // The target always ends as 0 or 1, and is not touched when the key is absent or is no boolean.
  if (valid) value = b ? 1 : 0;
  return valid;
}

Boolean CPref::GetValueForKey(const char* key, short& value) { return GetNumber(key, value); }
Boolean CPref::GetValueForKey(const char* key, SInt32& value) { return GetNumber(key, value); }

Boolean CPref::GetValueForKey(const char* key, std::string& value) {
  const std::optional<PrefValue> v = CFPreferencesCopyAppValue(key, kPrefDomainID);
  // A value of another kind, such as a number under the same key, is treated as if it were
  // missing.
  if (!v || v->kind != PrefValue::Kind::kString) return false;
  value = v->text;
  return true;
}

void CPref::SetValueForKey(const char* key, unsigned char& value) {
  // Only zero or not zero is kept: a byte of 7 is stored as true and comes back as 1, so a byte
  // field cannot hold a choice among several values.
  const PrefValue v = PrefValue::Boolean(value != 0);
  CFPreferencesSetAppValue(key, &v, kPrefDomainID);
}

void CPref::SetValueForKey(const char* key, short& value) { SetNumber(key, value); }
void CPref::SetValueForKey(const char* key, SInt32& value) { SetNumber(key, value); }

void CPref::SetValueForKey(const char* key, std::string& value) {
  const PrefValue v = PrefValue::String(value);
  CFPreferencesSetAppValue(key, &v, kPrefDomainID);
}
