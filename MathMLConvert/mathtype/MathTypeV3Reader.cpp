// MTEF version 3 object records: lines, characters, templates (their bodies
// in MathTypeV3Templates.cpp), piles, matrices and embellishments, and the
// records that change the style of what follows (rulers, fonts, sizes).
//
// A version 3 tag holds the record type in its low nibble and the record's
// options in its high nibble. Nudges, tab stops, sizes and embellishment
// kinds are read as version 5 reads them.
#include <string>

#include "MathMLConvert/core/MlAlign.h"
#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/elements/MlUnicode.h"
#include "MathMLConvert/mathtype/MathTypeRecords.h"
#include "MathMLConvert/mathtype/MlMathType.h"

namespace {

// The record types of version 3 alone.
enum V3RecordType : int { kFont = 8, kRejected = 15 };

// Option bits of the tag's high nibble (not those of version 5).
enum V3Option : int {
  kV3OptAuto = 0x1,         // a character styled by the typeface alone
  kV3OptEmbellished = 0x2,  // a character's embellishment list follows
  kV3OptTabStops = 0x2,     // a line's or pile's tab-stop list follows
  kV3OptNudge = 0x8,
};
constexpr int kTemplateCount = 49;
constexpr int kVariationLimit = 10;
// FONT names longer than this are cut; the record still ends at its NUL.
constexpr std::size_t kLongestFontName = 250;

int Type(int tag) { return tag & 0x0F; }
int Options(int tag) { return tag >> 4; }

// The KVF style of the text, function, variable and number typefaces
// (1, 2, 3 and 8) when the character does not follow them automatically.
int TypefaceStyle(int typeface) {
  switch (typeface) {
    case 1: return 7;
    case 2: return 1;
    case 3: return 2;
    default: return 6;
  }
}

constexpr int kVectorP = 193;  // the vector typeface's only character: p
constexpr int kSpaceTypeface = 24;
constexpr unsigned kSpaceMtcodes = 0xEF00;  // version 5 names the same spaces so

}  // namespace

bool CMlMathType::Read_v3(CMlAttribute& attr, CMlTemplate& root) {
  m_bVersion3 = true;
  // Version, platform, product, product version and subversion.
  for (int i = 0; i < 5; ++i) Read_byte();
  const bool ok = !m_bCut ? Read_v3_elements(attr, &root, true, true) == kRead : Malformed("Read_v3") == kRead;
  m_vFontDef.clear();
  m_bVersion3 = false;
  return ok;
}

// ---------------------------------------------------------------- lists

int CMlMathType::Read_v3_elements(CMlAttribute& attr, CMlTemplate* parent, bool create, bool top) {
  return ReadList(attr, parent, create, top);
}

int CMlMathType::Read_v3_element(CMlAttribute& attr, CMlTemplate* parent, bool create) {
  CMlAttribute copy = attr;
  int a;
  while ((a = Read_v3_attribute(copy)) == 2) {
  }
  if (a < 0) return kFailed;
  if (a == 0) return kDataEnd;
  const int tag = Read_byte();
  const int type = Type(tag);
  const bool inPile = parent != nullptr && parent->m_iKind == kMlKindMultiLine;
  // A pile holds lines only: anything else would be a line of no box.
  if (inPile && type != mathtype::kLine && type != mathtype::kEndRecord) return Malformed("Read_v3_pile");
  const int r = Read_v3_object(type, Options(tag), copy, parent, create);
  // Every line of a pile starts from the pile's attribute.
  if (!(type == mathtype::kLine && inPile)) attr = copy;
  return r;
}

int CMlMathType::Read_v3_object(int type, int options, CMlAttribute& attr, CMlTemplate* parent, bool create) {
  switch (type) {
    case mathtype::kEndRecord: return kEnd;
    case mathtype::kLine: return Read_v3_line(attr, parent, options, create);
    case mathtype::kChar: return Read_v3_char(attr, parent, options, create);
    case mathtype::kTmpl: return Read_v3_templ(attr, parent, options, create);
    case mathtype::kPile: return Read_v3_pile(attr, parent, options, create);
    case mathtype::kMatrix: return Read_v3_matrix(attr, parent, options, create);
    case mathtype::kEmbell: return Read_v3_embell(attr, parent, options, create, true);
    default: return Malformed("Read_v3_element");
  }
}

// ---------------------------------------------------------------- style records

int CMlMathType::Read_v3_attribute(CMlAttribute& attr) {
  if (m_iOffset >= Get_length()) return 0;
  const int type = Type(Try_byte(0));
  if (type < mathtype::kRuler || type == kRejected) return 1;
  ++m_iOffset;
  if (type == mathtype::kRuler) {
    SkipTabStops();
  } else if (type == kFont) {
    if (Read_v3_font() != 1) return kFailed;
  } else if (type == mathtype::kSize) {
    Read_v5_size(attr);  // the same forms in both versions
  } else {
    SetSize(attr, GetFontSize(type - mathtype::kFull, 2, m_dFullSize));  // FULL to SUBSYM
  }
  if (m_bCut) return Malformed("Read_v3_element");
  return 2;
}

int CMlMathType::Read_v3_font() {
  Read_byte();  // typeface
  Read_byte();  // style
  std::string name;
  for (;;) {
    const int b = Try_byte(0);
    if (b < 0) return Malformed("Read_v3_element");
    ++m_iOffset;
    if (b == 0) break;
    if (name.size() < kLongestFontName) name += char(b);
  }
  // Kept as the format defines it; no version 3 record names a font by place.
  m_vFontDef.push_back(std::move(name));
  return 1;
}

// ---------------------------------------------------------------- objects

int CMlMathType::Read_v3_line(CMlAttribute& attr, CMlTemplate* parent, int options, bool create) {
  if (options == mathtype::kLineNull) return kRead;
  Level level(*this);
  if (!level.ok()) return kFailed;
  CMlAttribute a = attr;
  if (options & kV3OptNudge) Read_v5_nudge_position(a);
  if (options & kV3OptTabStops) SkipTabStops();
  if (m_bCut) return Malformed("Read_v3_element");
  CMlBox* box = nullptr;
  if (create && (box = Make<CMlBox>("CMlMathType::Read_v3_line", *parent, &a)) == nullptr) return kFailed;
  if (Try_byte(0) >= 0 && Type(Try_byte(0)) == mathtype::kEndRecord) {
    ++m_iOffset;
    return kRead;
  }
  return Read_v3_elements(a, box, create);
}

int CMlMathType::Read_v3_char(CMlAttribute& attr, CMlTemplate* parent, int options, bool create) {
  CMlAttribute a = attr;
  if (options & kV3OptNudge) Read_v5_nudge_position(a);
  const int typeface = Read_byte();
  const int low = Read_byte();
  const int high = Read_byte();
  if (m_bCut) return Malformed("Read_v3_element");
  const bool embellished = options & kV3OptEmbellished;
  if (create) {
    CMlTemplate* target = embellished ? Read_v3_EmbellFromCharOption(a, parent) : parent;
    if (target == nullptr || !MakeCharacter3(typeface, options, low, high, a, *target)) return kFailed;
  }
  if (!embellished) return kRead;
  // The list may hold characters with lists of their own.
  Level level(*this);
  if (!level.ok()) return kFailed;
  CMlAttribute list = a;
  return Read_v3_elements(list, nullptr, false);
}

int CMlMathType::Read_v3_templ(CMlAttribute& attr, CMlTemplate* parent, int options, bool create) {
  Level level(*this);
  if (!level.ok()) return kFailed;
  CMlAttribute a = attr;
  if (options & kV3OptNudge) Read_v5_nudge_position(a);
  const int selector = mathtype::Signed(Read_byte());
  const int variation = mathtype::Signed(Read_byte());
  const int templateOptions = mathtype::Signed(Read_byte());
  if (m_bCut || selector < 0 || selector >= kTemplateCount || variation < 0 || variation > kVariationLimit)
    return Malformed("Read_v3_templ");
  TemplateCall call{selector, variation, a, create ? parent : nullptr, create, templateOptions};
  if ((this->*kTemplates3[selector].read)(call) != kRead) return kFailed;
  if (SkipSurplusSlots() != kRead) return kFailed;
  if (Try_byte(0) < 0 || Type(Try_byte(0)) != mathtype::kEndRecord) return Malformed("Read_v3_templ");
  ++m_iOffset;
  return kRead;
}

int CMlMathType::Read_v3_pile(CMlAttribute& attr, CMlTemplate* parent, int options, bool create) {
  Level level(*this);
  if (!level.ok()) return kFailed;
  CMlAttribute a = attr;
  if (options & kV3OptNudge) Read_v5_nudge_position(a);
  if (options & kV3OptTabStops) SkipTabStops();
  const int horizontal = mathtype::PileHorizontal(mathtype::Signed(Read_byte()));
  const int vertical = mathtype::VerticalJustification(mathtype::Signed(Read_byte()));
  if (m_bCut || horizontal < 0 || vertical < 0) return Malformed("Read_v3_pile");
  return ReadPileLines(a, parent, create, horizontal, vertical);
}

int CMlMathType::Read_v3_matrix(CMlAttribute& attr, CMlTemplate* parent, int options, bool create) {
  Level level(*this);
  if (!level.ok()) return kFailed;
  CMlAttribute a = attr;
  if (options & kV3OptNudge) Read_v5_nudge_position(a);
  Read_byte();  // vertical alignment of the whole matrix
  const int horizontal = mathtype::MatrixHorizontal(mathtype::Signed(Read_byte()));
  const int vertical = mathtype::VerticalJustification(mathtype::Signed(Read_byte()));
  const int rows = mathtype::Signed(Read_byte());
  const int columns = mathtype::Signed(Read_byte());
  if (m_bCut || rows < 1 || columns < 1 || rows > mathtype::kMatrixLimit || columns > mathtype::kMatrixLimit ||
      horizontal < 0 || vertical < 0)
    return Malformed("Read_v3_matrix");
  return ReadMatrixCells(a, parent, create, rows, columns, horizontal, vertical);
}

int CMlMathType::Read_v3_embell(CMlAttribute& attr, CMlTemplate* parent, int options, bool create, bool placeholder,
                                CMlTemplate** box) {
  Level level(*this);
  if (!level.ok()) return kFailed;
  CMlAttribute a = attr;
  if (options & kV3OptNudge) Read_v5_nudge_position(a);
  const int type = mathtype::Signed(Read_byte());
  if (m_bCut) return Malformed("Read_v3_element");
  if (!create) return kRead;
  return MakeEmbellishment(type, false, a, *parent, placeholder, box, "Read_v3_embell");
}

CMlTemplate* CMlMathType::Read_v3_EmbellFromCharOption(const CMlAttribute& attr, CMlTemplate* parent) {
  const int start = m_iOffset;
  CMlAttribute copy = attr;
  // The record's style records, then its tag; false with the error.
  const auto recordAt = [&](int& tag) {
    int a;
    while ((a = Read_v3_attribute(copy)) == 2) {
    }
    if (a == 0) Malformed("Read_v3_EmbellFromCharOption");
    if (a != 1) return false;
    tag = Read_byte();
    return true;
  };
  std::vector<int> embellishments;
  for (;;) {
    const int at = m_iOffset;
    int tag = 0;
    if (!recordAt(tag)) return nullptr;
    if (Type(tag) != mathtype::kEmbell) break;
    embellishments.push_back(at);
    CMlAttribute plain;
    if (Read_v3_embell(plain, nullptr, Options(tag), false, false) != kRead) return nullptr;
  }
  // The first embellishment wraps the character; the last is outermost.
  CMlTemplate* current = parent;
  for (auto at = embellishments.rbegin(); at != embellishments.rend(); ++at) {
    m_iOffset = *at;
    int tag = 0;
    CMlTemplate* box = nullptr;
    if (!recordAt(tag) || Read_v3_embell(copy, current, Options(tag), true, false, &box) != kRead) return nullptr;
    if (box != nullptr) current = box;
  }
  m_iOffset = start;
  return current;
}

int CMlMathType::Read_v3_attributeOfElement(CMlAttribute& attr, CMlBase* node, bool apply) {
  CMlAttribute copy = attr;
  int a;
  while ((a = Read_v3_attribute(copy)) == 2) {
  }
  if (a < 0) return kFailed;
  // The data ends where a template's character should stand.
  if (a == 0) return Malformed("Read_v3_attributeOfElement");
  if (apply && node != nullptr) node->SetAttribute(copy);
  const int tag = Read_byte();
  if (Type(tag) == kRejected) return Malformed("Read_v3_attributeOfElement");
  return Read_v3_object(Type(tag), Options(tag), copy, nullptr, false);
}

// ---------------------------------------------------------------- characters

bool CMlMathType::MakeCharacter3(int typeface, int options, int low, int high, CMlAttribute& attr,
                                 CMlTemplate& parent) {
  if (typeface <= 128) return CreateByteCharacter(low, attr, parent);
  const int w = typeface - 128;
  switch (w) {
    case 1:
    case 2:
    case 3:
    case 8:
      if (options & kV3OptAuto) {
        attr.m_iStyle = -1;
        if (w == 3) attr.m_iFace = (attr.m_iFace < 0 ? 0 : attr.m_iFace) | 4;
      } else {
        attr.m_iStyle = TypefaceStyle(w);
      }
      return CreateByteCharacter(low, attr, parent);
    case 4:
    case 5:
    case 6:
    case 11: {
      if (w == 11) attr.m_iStyle = 1;
      const int id = CMlEntities::GetSymbolIdByMathTypev3(static_cast<char>(w), static_cast<unsigned char>(low),
                                                          static_cast<char>(high));
      if (id >= 0) return CreateSymbol(id, 0, attr, parent);
      NotConverted("Symbol");
      return true;
    }
    case 7:
      attr.m_iStyle = 5;
      if (low == kVectorP) return CreateCharacter('p', attr, parent);
      NotConverted("Vector");
      return true;
    case 9:
    case 10:
      attr.m_iStyle = w == 9 ? 8 : 9;
      return CreateByteCharacter(low, attr, parent);
    case 12: return true;
    case 22: {
      if (CMlEntities::GetAsciiFromUnicode(unsigned(low), Platform(), Version()) == 0) {
        NotConverted("Unicode");
        return true;
      }
      CMlAttribute a = attr;
      a.m_iStyle = 7;
      if (Make<CMlUnicode>("CMlMathType::Read_v3_char", parent, &a, unsigned(low), 0) == nullptr) return false;
      Context().Settings().ChangeTextStyleFontName(static_cast<short>(Platform()), Version());
      return true;
    }
    case 23: return Make<CMlAlign>("CMlMathType::Read_v3_char", parent, nullptr) != nullptr;
    case kSpaceTypeface: return MakeSpace(kSpaceMtcodes | unsigned(low), parent);
    default: break;
  }
  NotConverted("Character");
  return true;
}

bool CMlMathType::CreateByteCharacter(int byte, const CMlAttribute& attr, CMlTemplate& parent) {
  // Control characters have no form a KVF text can hold.
  if (byte >= 0x20 && byte != 0x7F) return CreateCharacter(static_cast<unsigned char>(byte), attr, parent);
  NotConverted("Character");
  return CreateUnconvertible(attr, parent);
}
