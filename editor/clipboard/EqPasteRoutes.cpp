// From the clipboard's flavours to KVF text. The program's own flavour
// first, then the flavours of other programs in a fixed order; text is
// recognised by what it holds (MathType data, MediaWiki and "[math]" LaTeX,
// MathML, packed KVF, KVF text, LaTeX, AsciiMath or spoken text) and, as a
// last resort, taken as characters. Every read of outside data is bounded
// by what the flavour holds.
#include "editor/clipboard/EqPasteRoutes.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "editor/clipboard/CAction_Paste.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/core/EqEditorServices.h"
#include "editor/typing/EqKeyEntry.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "foundation/clipboard.h"
#include "foundation/sixbit.h"
#include "foundation/zip.h"
#include "model/EqSymbolTable.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/resources/Resources.h"
#include "platform/text/TextEncoding.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"

namespace edpaste {

namespace {

constexpr UInt32 kSlowMathMLTicks = 480;
// The embedded-data markers are looked for only where a whole comment block
// could still follow them.
constexpr size_t kMarkerTail = 100;
constexpr size_t kShortText = 21;
constexpr size_t kUnescapeLimit = 1023;
constexpr size_t kLiteralLimit = 254;
constexpr size_t kPlainTextLimit = 32767;

const CPref& options() { return CEqPref::sImpExpOptions != nullptr ? *CEqPref::sImpExpOptions : CPref::GetDefault(); }

bool contains(std::string_view text, std::string_view what, size_t from = 0) {
  return text.find(what, from) != std::string_view::npos;
}

// The position of marker in data at a position that leaves kMarkerTail
// bytes after it; npos when there is none (or data is too short for one).
size_t find_marker(std::string_view data, std::string_view marker) {
  if (data.size() < kMarkerTail + marker.size()) return std::string_view::npos;
  const size_t at = data.find(marker);
  return at != std::string_view::npos && at < data.size() - kMarkerTail ? at : std::string_view::npos;
}

// Text ends at its first NUL, or at the end of its block.
std::string up_to_nul(std::string_view data) { return std::string(data.substr(0, data.find('\0'))); }

// Packed KVF text (plain or web form, "KVF." ... ".kvf") unpacked and
// decompressed; false when it holds no equation.
bool unpack_kvf(std::string_view packed, std::string& kvf) {
  if (const size_t end = packed.find(".kvf"); end != std::string_view::npos) packed = packed.substr(0, end + 4);
  if (packed.empty() || packed.size() > size_t(kMaxDocumentTextBytes)) return false;
  std::string bytes(packed.size() * 6 / 8 + 1, '\0');
  const SInt32 n = make8BitData(packed.data(), reinterpret_cast<unsigned char*>(bytes.data()), SInt32(packed.size()));
  if (n <= 0) return false;
  Handle text = unzip(bytes.data(), UInt32(n));
  if (text == nullptr) return false;
  kvf = up_to_nul(std::string_view(*text, size_t(GetHandleSize(text))));
  DisposeHandle(text);
  return !kvf.empty();
}

// Item of list 203 shown with the engine's message and detail: the item is
// the format, the message and detail only its arguments.
void say_failure(UInt16 item, const EqTextReply& failure) {
  Str255 text{};
  GetIndString(text, pastemsg::kList, item);
  const std::string format(reinterpret_cast<const char*>(text + 1), text[0]);
  // The item holds at most two "%s" and no other conversion.
  std::string shown;
  size_t arg = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      shown += arg == 0 ? failure.message : arg == 1 ? failure.detail : std::string();
      ++arg;
      ++i;
    } else {
      shown += format[i];
    }
  }
  say_alert("%s", shown.c_str());
}

enum class R { kText, kStop, kNext };

class Run {
 public:
  Run(CAction_Paste& action, ScrapRef scrap) : m_Action(action), m_Edit(*action.m_Edit), m_Scrap(scrap) {}

  R Start(PasteText& out) {
    if (g_convert_TeX != 0 && m_Edit.m_Selection.active != 0) return ConvertTypedTex(out);
    if (g_Paste_as_Text != 0) return LiteralRoute(out);
    return MainOrder(out);
  }

 private:
  bool drop() const { return g_PastedFromDragAndDrop != 0; }

  bool has(ScrapFlavorType type) {
    Boolean present = false;
    return ScrapHasFlavor(m_Scrap, type, &present) == noErr && present;
  }
  bool read(ScrapFlavorType type, std::string& data) {
    if (!has(type)) return false;
    Handle h = nullptr;
    if (GetScrapFlavorDataH(m_Scrap, type, &h) != noErr || h == nullptr) return false;
    data.assign(*h, size_t(GetHandleSize(h)));
    DisposeHandle(h);
    return true;
  }
  R text(PasteText& out, std::string kvf, bool alreadyKvf) {
    out.kvf = std::move(kvf);
    out.already_kvf = alreadyKvf;
    return R::kText;
  }

  R FinalFailure() {
    if (!drop()) {
      SysBeep(1);
      NoteAlertToUser(pastemsg::kList, pastemsg::kNothingPasteable);
    }
    return R::kStop;
  }

  // ---- The order of flavours ----
  R MainOrder(PasteText& out) {
    // The literal route comes back here when it finds no text; a second
    // pass would only meet the same text again.
    if (++m_Passes > 1) return FinalFailure();
    const CPref& o = options();
    std::string data;
    if (read(edclip::kFlavorKVFM, data)) return text(out, data, true);
    if (!has(edclip::kFlavorKVFM) && o.mathTypeUseMathMLOverMTEF != 0 && read(edclip::kFlavorKVLP, data))
      return Recognise(data, true, out);
    R r = R::kNext;
    if (read(edclip::kFlavorURLName, data) && (r = UrlName(data, out)) != R::kNext) return r;
    if (read(edclip::kFlavorEMBO, data) && (r = Embo(data, out)) != R::kNext) return r;
    for (ScrapFlavorType picture : {edclip::kFlavorPICT, edclip::kFlavorPNG, edclip::kFlavorJPEG}) {
      if (!has(picture)) continue;
      if (read(picture, data) && (r = Picture(data, out)) != R::kNext) return r;
      break;
    }
    if (read(edclip::kFlavorPDF, data) && (r = Pdf(data, out)) != R::kNext) return r;
    if (read(edclip::kFlavorRTFD, data) && (r = Rtfd(data, out)) != R::kNext) return r;
    if (read(edclip::kFlavorText, data) && !data.empty()) {
      m_MacRomanText = true;
      return Recognise(data, false, out);
    }
    if (read(edclip::kFlavorUTF8, data) && !data.empty()) {
      m_Utf8Seen = true;
      return Recognise(data, false, out);
    }
    return FinalFailure();
  }

  R UrlName(std::string data, PasteText& out) {
    while (!data.empty() && data.back() == '\0') data.pop_back();
    if (data.size() <= kUnescapeLimit) {
      const size_t nul = std::min(data.find('\0'), data.size());
      std::replace_if(data.begin(), data.begin() + std::ptrdiff_t(nul), [](char c) { return c == '\n' || c == '\r'; },
                      ' ');
      PercentUnescape(data);
    }
    if (const size_t at = data.find("LaTeX Code:"); at != std::string::npos) data.replace(at, 11, " ");
    switch (Latex(data, pastemsg::kLatexFailed, out)) {
      case LatexResult::kDone: return R::kText;
      // Its "$$" piece is no equation either: nothing to insert.
      case LatexResult::kPieceFailed:
        say_failure(pastemsg::kLatexFailed, m_PieceFailure);
        return R::kStop;
      default: return R::kNext;
    }
  }

  R Embo(const std::string& data, PasteText& out) {
    if (const size_t at = find_marker(data, "\\INFORMATION"); at != std::string::npos)
      return text(out, up_to_nul(std::string_view(data).substr(at)), true);
    const auto mathtype = eq_editor_services().read_mathtype;
    if (mathtype == nullptr) return R::kNext;
    std::string kvf;
    if (mathtype(data, kvf)) return text(out, kvf, false);
    say_failure(pastemsg::kEmboFailed, EqTextReply{});
    return R::kNext;
  }

  R Picture(const std::string& data, PasteText& out) {
    m_PictureSeen = true;
    const auto reader = eq_editor_services().kvf_from_picture;
    if (reader == nullptr) return R::kNext;
    Handle block = NewHandle(Size(data.size()));
    if (block == nullptr) return R::kNext;
    std::copy(data.begin(), data.end(), *block);
    std::string kvf;
    if (reader(block)) kvf = up_to_nul(std::string_view(*block, size_t(GetHandleSize(block))));
    DisposeHandle(block);
    return kvf.empty() ? R::kNext : text(out, kvf, true);
  }

  // The packed KVF text of EPS or PDF text; false when it carries none.
  bool EmbeddedKvf(const std::string& data, std::string& kvf) {
    const auto reader = eq_editor_services().kvf_from_eps_or_pdf;
    std::string packed;
    if (reader == nullptr || !reader(data, packed)) return false;
    return unpack_kvf(packed, kvf);
  }

  R Pdf(const std::string& data, PasteText& out) {
    if (data.empty()) return R::kStop;
    std::string kvf;
    if (EmbeddedKvf(data, kvf)) return text(out, kvf, true);
    if (eq_editor_services().kvf_from_eps_or_pdf != nullptr && !m_PictureSeen && !drop())
      NoteAlertToUser(kMessageStrings, msg::kPdfWithoutEquation);
    return R::kNext;
  }

  R Rtfd(const std::string& data, PasteText& out) {
    std::string kvf;
    if (find_marker(data, "%%KVFDataBegin") != std::string::npos) {
      if (EmbeddedKvf(data, kvf)) return text(out, kvf, true);
      return R::kNext;
    }
    return Picture(data, out);
  }

  // ---- LaTeX ----
  // kPieceFailed: a "$$" piece that no reader read; m_PieceFailure says why.
  enum class LatexResult { kDone, kFailed, kPieceFailed, kNoReader };

  // LaTeX as every route reads it. A refusal of the LaTeX reader is shown
  // with the route's item; a "$$" piece no reader read is left to the route.
  LatexResult Latex(const std::string& latex, UInt16 item, PasteText& out) {
    const auto reader = eq_editor_services().read_latex;
    if (reader == nullptr) return LatexResult::kNoReader;
    std::string kvf;
    bool pieceRefused = false;
    m_PieceFailure = EqTextReply{};
    if (!reader(latex, kvf, pieceRefused, m_PieceFailure)) {
      if (pieceRefused) return LatexResult::kPieceFailed;
      say_failure(item, m_PieceFailure);
      return LatexResult::kFailed;
    }
    text(out, kvf, false);
    return LatexResult::kDone;
  }

  // ---- Text ----
  R Recognise(std::string data, bool fromKvlp, PasteText& out) {
    if (data.size() < kShortText) return Linear(up_to_nul(data), out);
    if (data.size() <= kUnescapeLimit && !fromKvlp && PercentUnescape(data)) m_Utf8Seen = true;
    std::replace(data.begin(), data.end(), '\0', ' ');
    const CPref& o = options();
    const EqEditorServices& seam = eq_editor_services();
    if (o.useMTEFIfFound != 0 && seam.read_mathtype != nullptr &&
        (contains(data, "MathType!MTEF!") || contains(data, "MathType@MTEF@"))) {
      std::string kvf;
      if (seam.read_mathtype(data, kvf)) return text(out, kvf, false);
    }
    if (const size_t at = data.find("<math>"); at != std::string::npos && !contains(data, "<m", at + 1)) {
      if (Latex(ReaderText(data), pastemsg::kLatexFailed, out) == LatexResult::kDone) return R::kText;
      return Linear(data, out);
    }
    if (const size_t at = data.find("[math]"); at != std::string::npos && !contains(data, "<m")) {
      const size_t from = at + 6;
      const size_t end = std::min(data.find("[/math", from), data.size());
      if (Latex(ReaderText(data.substr(from, end - from)), pastemsg::kLatexFailed, out) == LatexResult::kDone)
        return R::kText;
      return Linear(data, out);
    }
    if (contains(data, "<math") || contains(data, "<m:math") || contains(data, "<mml:math")) return MathML(data, fromKvlp, out);
    return Linear(data, out);
  }

  R MathML(std::string data, bool fromKvlp, PasteText& out) {
    const CPref& o = options();
    const size_t annotation = data.find("<annotation");
    if (o.mathMLUseKVFIfFound != 0 && annotation != std::string::npos) {
      const size_t at = data.find("KVF.", annotation);
      std::string kvf;
      if (at != std::string::npos && unpack_kvf(std::string_view(data).substr(at), kvf)) return text(out, kvf, true);
    }
    if (o.mathMLUseTeXIfFound != 0 && annotation != std::string::npos) {
      const size_t tex = data.find("TeX\"", annotation);
      const size_t open = tex == std::string::npos ? tex : data.find('>', tex);
      const size_t close = open == std::string::npos ? open : data.find("</annotation", open);
      if (close != std::string::npos) {
        const size_t n = close - open - 1;
        if (n >= 1 && n <= 51199 &&
            Latex(data.substr(open + 1, n), pastemsg::kLatexFailed, out) == LatexResult::kDone)
          return R::kText;
      }
    }
    const auto reader = eq_editor_services().read_mathml;
    if (reader == nullptr) return Linear(data, out);
    const UInt32 start = TickCount();
    std::string kvf;
    EqTextReply failure;
    if (reader(MathMLText(data, fromKvlp), kvf, failure)) return text(out, kvf, false);
    if (TickCount() - start >= kSlowMathMLTicks) NoteAlertToUser(pastemsg::kList, pastemsg::kSlowMathML);
    // A broken XML text is told by its place ("at line 2, column 10: ..."),
    // any other failure by what the reader found.
    say_alert("Error while importing MathML.\nMake sure it has all the required tags and valid expressions. Or try "
              "again with a different text encoding from your editor.\n\n%s",
              failure.explained.c_str());
    return Linear(data, out);
  }

  // The engine reads UTF-8: the 'utf8' flavour when the clipboard has it
  // (Mac OS Roman has no ∈, so a ∈ survives only there), else the text as
  // the readers take it. MathType's own MathML stays as read.
  std::string MathMLText(const std::string& data, bool fromKvlp) {
    std::string utf8;
    if (!fromKvlp && read(edclip::kFlavorUTF8, utf8) && !utf8.empty()) return utf8;
    return ReaderText(data);
  }

  R Linear(std::string data, PasteText& out) {
    std::string kvf;
    if (const size_t at = data.find("KVF."); at != std::string::npos &&
                                             unpack_kvf(std::string_view(data).substr(at), kvf))
      return text(out, kvf, true);
    if (const size_t info = data.find("\\INFORMATION"); info != std::string::npos) {
      const size_t content = data.find("\\CONTENT", info);
      if (content != std::string::npos && contains(data, "\\B", content)) return text(out, data, true);
    }
    if (IsLiteral(data)) return LiteralRoute(out);
    if (MacRomanText()) {
      // An en dash and a middle dot are typed as minus and times. Only in
      // Mac OS Roman: in UTF-8 these bytes begin letters (Cyrillic among
      // them).
      for (char& c : data) {
        if (UInt8(c) == 0xD0) c = '-';
        if (UInt8(c) == 0xE1) c = '*';
      }
      data = ReaderText(data);
    }
    const EqEditorServices& seam = eq_editor_services();
    if (seam.is_latex_text != nullptr && seam.is_latex_text(data)) {
      const LatexResult latex = Latex(data, pastemsg::kLinearLatexFailed, out);
      if (latex == LatexResult::kDone) return R::kText;
      if (latex == LatexResult::kPieceFailed) say_failure(pastemsg::kLinearLatexFailed, m_PieceFailure);
    } else if (seam.read_linear_text != nullptr && seam.read_linear_text(data, kvf)) {
      return text(out, kvf, false);
    }
    if (IsPlainText(data) && m_Action.ConvertTextClipToKVFM(data) == noErr) return text(out, data, false);
    return FinalFailure();
  }

  // "_", "^", or an address: pasted as its own characters.
  static bool IsLiteral(const std::string& data) {
    if (data.size() > kLiteralLimit) return false;
    const auto blank = [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; };
    const size_t first = std::find_if_not(data.begin(), data.end(), blank) - data.begin();
    const size_t last = data.size() - size_t(std::find_if_not(data.rbegin(), data.rend(), blank) - data.rbegin());
    const std::string_view t = first < last ? std::string_view(data).substr(first, last - first) : std::string_view();
    return t == "_" || t == "^" || t.starts_with("http") || t.starts_with("www") || t.starts_with("ftp");
  }
  static bool IsPlainText(const std::string& data) {
    return data.size() <= kPlainTextLimit && std::all_of(data.begin(), data.end(), [](char c) {
             const UInt8 b = UInt8(c);
             return (b >= 0x20 && b <= 0x7F) || b == '\t' || b == '\n' || b == '\r';
           });
  }

  // The clipboard's text taken as characters: 'urln', 'TEXT', or 'utf8'
  // (made Mac OS Roman); the order of flavours when there is none.
  R LiteralRoute(PasteText& out) {
    std::string data;
    if (read(edclip::kFlavorURLName, data)) data = up_to_nul(data);
    if (data.empty() && read(edclip::kFlavorText, data)) data = up_to_nul(data);
    if (data.empty() && read(edclip::kFlavorUTF8, data)) {
      std::string roman;
      data = Utf8ToMacRoman(up_to_nul(data), &roman) ? roman : std::string();
    }
    if (data.empty()) return MainOrder(out);
    if (m_Action.ConvertTextClipToKVFM(data) != noErr) return R::kStop;
    return text(out, data, false);
  }

  // ---- Typed TeX ----
  R ConvertTypedTex(PasteText& out) {
    std::string tex;
    if (!TypedTexText(tex)) {
      SysBeep(1);
      return R::kStop;
    }
    switch (Latex(tex, pastemsg::kTypedTexFailed, out)) {
      case LatexResult::kDone: return R::kText;
      case LatexResult::kPieceFailed: NoteAlertToUser(pastemsg::kList, pastemsg::kNoTexEquation); return R::kStop;
      default: return R::kStop;
    }
  }

  // The selected characters as TeX text, opened by "$" (and closed when
  // only the opening one is there); false when no character is selected.
  bool TypedTexText(std::string& tex);

  CAction_Paste& m_Action;
  CEqEdit& m_Edit;
  ScrapRef m_Scrap;
  EqTextReply m_PieceFailure;  // why the last LaTeX was not read
  int m_Passes = 0;
  bool m_PictureSeen = false;
  bool m_Utf8Seen = false;
  bool m_MacRomanText = false;  // the text came from 'TEXT'

  // 'TEXT' holds Mac OS Roman; percent escapes and 'utf8' made it UTF-8.
  bool MacRomanText() const { return m_MacRomanText && !m_Utf8Seen; }
  // Text as the readers take it: UTF-8.
  std::string ReaderText(const std::string& data) const { return MacRomanText() ? MacRomanToUtf8(data) : data; }
};

// A typed character as TeX: its own code; a symbol its name, but the
// symbols that "+", "-" and "=" type their characters (a value out of the
// table adds nothing).
std::string character_tex(const CEq& n) {
  if (n.m_subtype != EQCHAR_SYMBOL) return std::string(1, char(UInt8(n.m_value)));
  switch (n.m_value) {
    case kSymbolPlus: return "+";
    case kSymbolMinus: return "-";
    case kSymbolEqual: return "=";
    default: break;
  }
  if (n.m_value < 0 || UInt32(n.m_value) >= kEqSymbolCount) return {};
  const char* name = CEqnSymbolTables::m_EqSymbolTbl[n.m_value].name;
  return name != nullptr ? name : "";
}

// The selected nodes in document order, a multibox line by line.
void collect_selected(CEqEdit& e, std::vector<CEq*>& nodes) {
  auto whole = [&](CEq* box) {
    if (box->m_type == EQTYPE_MULTIBOX) {
      for (CEq* line = box->m_child; line != nullptr; line = line->m_next)
        for (CEq* n = line->m_child; n != nullptr; n = n->m_next) nodes.push_back(n);
      return;
    }
    for (CEq* n = box->m_child; n != nullptr; n = n->m_next) nodes.push_back(n);
  };
  CEq* startBox = e.m_Selection.start.box;
  CEq* endBox = e.m_Selection.end.box;
  CEq* startNode = e.m_Selection.start.node;
  CEq* endNode = e.m_Selection.end.node;
  if (startBox == nullptr || endBox == nullptr) return;
  if (startBox == endBox) {
    if (startBox->m_type == EQTYPE_MULTIBOX || startNode == nullptr || endNode == nullptr) {
      // One edge at the box's start: from there to the other edge.
      if (startBox->m_type != EQTYPE_MULTIBOX && (startNode != nullptr || endNode != nullptr)) {
        CEq* last = startNode != nullptr ? startNode : endNode;
        for (CEq* n = startBox->m_child; n != nullptr; n = n->m_next) {
          nodes.push_back(n);
          if (n == last) break;
        }
        return;
      }
      whole(startBox);
      return;
    }
    if (CEqEdit::ed_get_node_index(startBox, endNode) < CEqEdit::ed_get_node_index(startBox, startNode))
      std::swap(startNode, endNode);
    for (CEq* n = startNode->m_next; n != nullptr; n = n->m_next) {
      nodes.push_back(n);
      if (n == endNode) break;
    }
    return;
  }
  const auto order = [](CEq* box) { return CEqEdit::ed_get_node_index(box->m_parent, box); };
  if (order(endBox) < order(startBox)) {
    std::swap(startBox, endBox);
    std::swap(startNode, endNode);
  }
  for (CEq* box = startBox; box != nullptr; box = box->m_next) {
    CEq* from = box == startBox ? (startNode != nullptr ? startNode->m_next : box->m_child) : box->m_child;
    for (CEq* n = from; n != nullptr; n = n->m_next) {
      if (box == endBox && endNode == nullptr) break;
      nodes.push_back(n);
      if (box == endBox && n == endNode) break;
    }
    if (box == endBox) break;
  }
}

bool Run::TypedTexText(std::string& tex) {
  std::vector<CEq*> nodes;
  collect_selected(m_Edit, nodes);
  auto first = std::find_if(nodes.begin(), nodes.end(), [](CEq* n) { return n->m_type == EQTYPE_CHAR; });
  if (first == nodes.end()) return false;
  if (UInt8((*first)->m_value) != '$') tex = "$";
  for (auto it = first; it != nodes.end(); ++it) {
    const CEq* n = *it;
    if (n->m_type == EQTYPE_SPACE) {
      tex += ' ';
    } else if (n->m_type == EQTYPE_CHAR) {
      tex += character_tex(*n);
    }
  }
  if (std::count(tex.begin(), tex.end(), '$') == 1) tex += '$';
  return true;
}

}  // namespace

bool PercentUnescape(std::string& text) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string roman;
  roman.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() + 0 && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      roman += char(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      roman += text[i];
    }
  }
  const std::string utf8 = MacRomanToUtf8(roman);
  if (utf8.empty() || utf8.size() > text.size() || utf8.size() > kUnescapeLimit + 1) return false;
  text = utf8;
  return true;
}

Outcome ReadClipboard(CAction_Paste& action, ScrapRef scrap, PasteText& out) {
  Run run(action, scrap);
  return run.Start(out) == R::kText ? Outcome::kText : Outcome::kFailed;
}

}  // namespace edpaste
