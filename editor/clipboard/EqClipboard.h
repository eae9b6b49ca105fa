// The clipboard flavours of equations, what Copy leaves pending, and the
// scraps the editor reads and writes.
//
// Copy writes the program's own flavour 'KVFM' (the selection's KVF text)
// and, as the import/export options ask, text, TeX dialect text, a picture,
// JPEG and PNG images and one text form of the conversion engine; the PDF
// is made later from an EPS that Copy leaves pending. Paste reads them back
// (CAction_Paste.h). Drags and drops never touch the user's clipboard: they
// go through a private drag scrap, which Paste reads while a drop runs.
#pragma once

#include "platform/base/MacTypes.h"
#include "platform/memory/MacMemory.h"
#include "platform/scrap/Scrap.h"

class CEqEdit;

namespace edclip {

inline constexpr ScrapFlavorType kFlavorKVFM = FourCC("KVFM");
inline constexpr ScrapFlavorType kFlavorText = FourCC("TEXT");
inline constexpr ScrapFlavorType kFlavorUTF8 = FourCC("utf8");
inline constexpr ScrapFlavorType kFlavorURLName = FourCC("urln");
inline constexpr ScrapFlavorType kFlavorPICT = FourCC("PICT");
inline constexpr ScrapFlavorType kFlavorJPEG = FourCC("JPEG");
inline constexpr ScrapFlavorType kFlavorPNG = FourCC("PNGf");
inline constexpr ScrapFlavorType kFlavorPDF = FourCC("PDF ");
inline constexpr ScrapFlavorType kFlavorKVLP = FourCC("KVLP");
inline constexpr ScrapFlavorType kFlavorEMBO = FourCC("EMBO");
inline constexpr ScrapFlavorType kFlavorRTFD = FourCC("rtfd");

// The kinds of "Kind of Text format in Clipboard v7.5".
enum TextKind : SInt16 {
  kTextMathML = 1,
  kTextAMSLatex = 2,
  kTextLatex = 3,
  kTextTexDialect = 4,
  kTextMediaWiki = 5,
  kTextAsciiMath = 6,
  kTextSpeech = 7,
  kTextWolframAlpha = 8,
  kTextKVF = 10,
};

// The largest selection, in points, whose PDF Copy prepares.
inline constexpr SInt32 kMaxPdfPoints = 288;

// The scrap Paste reads: the clipboard, or the drag scrap while a drop
// runs (ScopedDropScrap); noErr or the scrap's error.
OSStatus PasteScrap(ScrapRef* scrap);

// While alive, Paste reads the drag scrap (GetDragScrap) and shows no
// failure alerts.
class ScopedDropScrap {
 public:
  ScopedDropScrap();
  ~ScopedDropScrap();
  ScopedDropScrap(const ScopedDropScrap&) = delete;
  ScopedDropScrap& operator=(const ScopedDropScrap&) = delete;

 private:
  UInt8 mWasDrop;
};

// ---- The PDF of a copy or a drag ----
// The PDF of edit's equation (its EPS through Ghostscript), made when a
// reader asks for the promised 'PDF ' flavour; false when it cannot be made.
bool PdfOfEquation(CEqEdit& edit, std::string* bytes);

}  // namespace edclip

// Set while a drop runs the paste: no beep and no failure alert.
extern UInt8 g_PastedFromDragAndDrop;
