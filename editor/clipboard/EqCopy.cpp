// Copy: the selection on the clipboard in the program's own flavour and in
// the flavours the import/export options ask for; Copy as a text format;
// the PDF that Copy leaves pending. What other libraries make (pictures,
// images, EPS and PDF, the text formats) comes through the editor's seam;
// a flavour whose maker is missing is left out.
#include "editor/clipboard/EqCopy.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "editor/clipboard/EqClipboard.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/core/EqEditorServices.h"
#include "editor/core/EqWorkingCopy.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "foundation/sixbit.h"
#include "foundation/zip.h"
#include "model/kvf/KvfState.h"
#include "model/kvf/KvfWriter.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"


namespace {

const CPref& options() { return CEqPref::sImpExpOptions != nullptr ? *CEqPref::sImpExpOptions : CPref::GetDefault(); }

OSStatus put(ScrapRef scrap, ScrapFlavorType type, std::string_view bytes) {
  return PutScrapFlavor(scrap, type, kScrapFlavorMaskNone, Size(bytes.size()), bytes.data());
}

OSStatus put(ScrapRef scrap, ScrapFlavorType type, Handle block) {
  if (block == nullptr) return paramErr;
  HLock(block);
  const OSStatus err = PutScrapFlavor(scrap, type, kScrapFlavorMaskNone, GetHandleSize(block), *block);
  HUnlock(block);
  return err;
}

// Clears the clipboard and puts the KVF text as 'KVFM'; the scrap in *scrap.
OSStatus start_clipboard(const HString& kvf, ScrapRef* scrap) {
  OSStatus err = ClearCurrentScrap();
  if (err == noErr) err = GetCurrentScrap(scrap);
  if (err == noErr) err = put(*scrap, edclip::kFlavorKVFM, kvf.view());
  return err;
}

struct HandleOwner {
  Handle h = nullptr;
  ~HandleOwner() {
    if (h != nullptr) DisposeHandle(h);
  }
};

// ---- The PDF, promised ----

// Promises the PDF of copy's equation on the clipboard: Ghostscript runs
// only when a reader (this program or another) first asks for it. The size
// is measured in points (the bounds at the view rate, times 100 / rate), so
// that every rate measures alike; a selection over 288 points is refused.
void promise_pdf(ScrapRef scrap, std::unique_ptr<CEqEdit> copy) {
  const EqEditorServices& seam = eq_editor_services();
  if (seam.make_eps == nullptr || seam.make_pdf == nullptr || copy == nullptr || copy->m_root == nullptr) return;
  const HRect& b = copy->m_root->m_bounds;
  const SInt32 rate = copy->m_view_rate > 0 ? copy->m_view_rate : 100;
  const double width = std::abs(double(b.right) - double(b.left)) * 100.0 / rate;
  const double height = std::abs(double(b.bottom) - double(b.top)) * 100.0 / rate;
  if (width > edclip::kMaxPdfPoints || height > edclip::kMaxPdfPoints) {
    NoteAlertToUser(kMessageStrings, msg::kTooLargeForPdf);
    return;
  }
  std::shared_ptr<CEqEdit> equation(std::move(copy));
  PutScrapFlavorPromise(scrap, edclip::kFlavorPDF, kScrapFlavorMaskNone,
                        [equation](std::string* bytes) { return edclip::PdfOfEquation(*equation, bytes); });
}

// ---- Texts the text formats carry along ----

// "Dezodavov Rire Edition Mac v9.77, <converter>, <date and time>".
std::string header_comment(const char* converter) {
  std::tm now{};
  if (const auto clock = kvf_environment().local_time) {
    clock(now);
  } else {
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
  }
  char date[64];
  std::snprintf(date, sizeof date, "%d.%d.%d %02d:%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                now.tm_hour, now.tm_min);
  return std::string("Dezodavov Rire Edition") + " Mac " + "v9.77" + converter + date;
}

// The selection's KVF text (its compact form when asked), compressed and
// packed as web text ("KVF." ... ".kvf"); empty when it cannot be made.
std::string packed_kvf(CEqEdit& edit, const HString& kvf, bool compact) {
  HString text;
  if (compact) {
    CKvfWriter writer(edit, KvfWriteOptions{true, 0});
    if (!kvf_save_selection(writer, edit.ed_selection(), text)) return {};
  } else {
    text.copy(kvf);
  }
  HandleOwner web;
  web.h = MakeKVFWebData(text);
  if (web.h == nullptr) return {};
  return std::string(*web.h, size_t(GetHandleSize(web.h)));
}

// The TeX dialect text of a working copy of the selection; empty when none.
std::string tex_dialect_of(CEqEdit& edit, const HString& kvf, bool minimal) {
  const auto write = eq_editor_services().write_tex_dialect;
  if (write == nullptr) return {};
  std::unique_ptr<CEqEdit> copy = ed_working_copy(edit, kvf);
  HString tex;
  if (copy == nullptr || !write(*copy, copy->m_root, minimal, tex)) return {};
  return std::string(tex.view());
}

// The new-line text of "New Line mark in TeX".
const char* tex_new_line(SInt16 mark) {
  switch (mark) {
    case 1: return "\r";
    case 2: return "\r\n";
    default: return "\n";
  }
}

// ---- Copy as a text format ----

// Where a copy-as routine puts its text: the clipboard (cleared, 'KVFM'
// first), the clipboard Copy has filled ('TEXT' added), or a block.
enum class CopyTarget { kClipboard, kCopyFlavor, kBlock };
CopyTarget target_of(Handle out) { return out == nullptr ? CopyTarget::kClipboard : CopyTarget::kBlock; }

bool selection_text(CEqEdit& e, HString& kvf) {
  if (!ed_can_copy_selection(e)) return false;
  return e.ed_block_to_export(kvf) && !kvf.is_empty();
}

// The common start: the selection's text, and in the clipboard form a
// clipboard holding it as 'KVFM'.
bool start_copy_as(CEqEdit& e, CopyTarget target, HString& kvf) {
  if (!selection_text(e, kvf)) return false;
  ScrapRef scrap = nullptr;
  return target != CopyTarget::kClipboard || start_clipboard(kvf, &scrap) == noErr;
}

// The common end: the text into the block, or onto the clipboard as 'TEXT'.
bool finish_copy_as(CopyTarget target, Handle out, std::string_view text) {
  if (target == CopyTarget::kBlock) {
    if (out == nullptr) return false;
    SetHandleSize(out, Size(text.size()));
    if (MemError() != noErr) return false;
    if (!text.empty()) std::copy(text.begin(), text.end(), *out);
    return true;
  }
  ScrapRef scrap = nullptr;
  return GetCurrentScrap(&scrap) == noErr && put(scrap, edclip::kFlavorText, text) == noErr;
}

// Runs the text format's writer; warnings shown as a note (MathML and
// LaTeX) or a caution (the others), a failure as a caution.
bool write_format(const std::string& kvf, const EqTextRequest& request, EqTextReply& reply, bool note) {
  const auto write = eq_editor_services().write_text;
  if (write == nullptr) return false;
  if (!write(kvf, request, reply)) {
    say_alert("Error while exporting!! %s", reply.explained.c_str());
    return false;
  }
  // Warnings quote the equation's own text: never a format.
  if (!reply.warnings.empty()) note ? say_notify("%s", reply.warnings.c_str()) : say_alert("%s", reply.warnings.c_str());
  return true;
}

bool copy_as_mathml(CEqEdit& e, CopyTarget target, Handle out) {
  HString kvf;
  if (!start_copy_as(e, target, kvf)) return false;
  const CPref& o = options();
  EqTextRequest request;
  request.format = EqTextFormat::kMathML;
  if (o.mathMLIncludeCompactKVF == 0 && o.mathMLOptimizeForWord == 0)
    request.comment = header_comment(", MathML 2.0 converter, ");
  if (o.mathMLIncludeKVF != 0) request.kvf_data = packed_kvf(e, kvf, o.mathMLIncludeCompactKVF != 0);
  if (o.mathMLIncludeTeX != 0 && o.mathMLOptimizeForWord == 0) request.tex_text = tex_dialect_of(e, kvf, true);
  EqTextReply reply;
  return write_format(std::string(kvf.view()), request, reply, true) && finish_copy_as(target, out, reply.text);
}

bool copy_as_latex(CEqEdit& e, int mode, CopyTarget target, Handle out) {
  HString kvf;
  if (!start_copy_as(e, target, kvf)) return false;
  const CPref& o = options();
  static constexpr const char* kConverters[] = {", LaTeX converter, ", ", AMS LaTeX converter, ",
                                                ", MediaWIKI(TeXvc) converter, "};
  EqTextRequest request;
  request.format = EqTextFormat::kLatex;
  request.mode = mode == 8 ? 4 : mode;
  if (o.texIncludeKVF != 0 && request.mode != 4) {
    if (o.texIncludeCompactKVF == 0 && request.mode >= 0 && request.mode <= 2)
      request.comment = header_comment(kConverters[request.mode]);
    request.kvf_data = packed_kvf(e, kvf, o.texIncludeCompactKVF != 0);
  }
  EqTextReply reply;
  if (!write_format(std::string(kvf.view()), request, reply, true)) return false;
  if (mode == 8) reply.text = "[math]" + std::string(tex_new_line(o.texNewLineMark)) + reply.text + "[/math]";
  return finish_copy_as(target, out, reply.text);
}

bool copy_as_tex(CEqEdit& e, bool minimal, CopyTarget target, Handle out) {
  HString kvf;
  if (!start_copy_as(e, target, kvf)) return false;
  std::string tex;
  try {
    tex = tex_dialect_of(e, kvf, minimal);
  } catch (...) {
    return false;
  }
  if (tex.empty()) return false;
  tex.push_back('\0');  // the TeX dialect travels with its NUL
  if (target == CopyTarget::kBlock) return finish_copy_as(target, out, tex);
  ScrapRef scrap = nullptr;
  if (GetCurrentScrap(&scrap) != noErr) return false;
  put(scrap, edclip::kFlavorText, tex);
  return put(scrap, edclip::kFlavorURLName, tex) == noErr;
}

bool copy_as_text(CEqEdit& e, EqTextFormat format, CopyTarget target, Handle out) {
  HString kvf;
  if (!start_copy_as(e, target, kvf)) return false;
  EqTextRequest request;
  request.format = format;
  EqTextReply reply;
  return write_format(std::string(kvf.view()), request, reply, false) && finish_copy_as(target, out, reply.text);
}

bool copy_text_kind(CEqEdit& e, SInt16 kind, CopyTarget target, Handle out) {
  switch (kind) {
    case edclip::kTextMathML: return copy_as_mathml(e, target, out);
    case edclip::kTextAMSLatex: return copy_as_latex(e, 1, target, out);
    case edclip::kTextLatex: return copy_as_latex(e, 0, target, out);
    case edclip::kTextTexDialect: return copy_as_tex(e, false, target, out);
    case edclip::kTextMediaWiki: return copy_as_latex(e, 2, target, out);
    case edclip::kTextAsciiMath: return copy_as_text(e, EqTextFormat::kAsciiMath, target, out);
    case edclip::kTextSpeech: return copy_as_text(e, EqTextFormat::kSpeech, target, out);
    case edclip::kTextWolframAlpha: return copy_as_text(e, EqTextFormat::kWolframAlpha, target, out);
    default: return false;
  }
}

}  // namespace

namespace edclip {

bool PdfOfEquation(CEqEdit& edit, std::string* bytes) {
  const EqEditorServices& seam = eq_editor_services();
  if (seam.make_eps == nullptr || seam.make_pdf == nullptr || edit.m_root == nullptr) return false;
  HandleOwner eps, pdf;
  eps.h = seam.make_eps(edit, edit.m_root);
  if (eps.h == nullptr) return false;
  pdf.h = seam.make_pdf(edit, eps.h);
  if (pdf.h == nullptr) return false;
  bytes->assign(*pdf.h, size_t(GetHandleSize(pdf.h)));
  return true;
}

}  // namespace edclip

// ---- The selection test ----

bool ed_can_copy_selection(const CEqEdit& e) {
  if (e.m_Selection.active == 0) return false;
  if (e.m_Caret.node != nullptr && e.m_Caret.node->m_parent != nullptr &&
      (e.m_Caret.node->m_parent->m_type == EQTYPE_TEMPLATE || e.m_Caret.node->m_parent->m_type == EQTYPE_CHAR))
    return false;
  return !(e.m_Selection.start.box == e.m_Selection.end.box && e.m_Selection.start.box != nullptr &&
           e.m_Selection.start.box->m_child == nullptr);
}

// ---- Copy ----

bool ed_copy(CEqEdit& e) {
  HString kvf;
  if (!selection_text(e, kvf)) return false;
  const CPref& o = options();
  ScrapRef scrap = nullptr;
  OSStatus err = start_clipboard(kvf, &scrap);
  if (err == noErr && o.clipPutText != 0 && o.clipTextKind == edclip::kTextKVF) err = put(scrap, edclip::kFlavorText, kvf.view());
  if (err != noErr) return false;

  const EqEditorServices& seam = eq_editor_services();
  try {
    std::unique_ptr<CEqEdit> copy = ed_working_copy(e, kvf);
    if (copy == nullptr) return false;
    if (o.clipPutURLName != 0 && seam.write_tex_dialect != nullptr) {
      HString tex;
      if (seam.write_tex_dialect(*copy, copy->m_root, true, tex)) {
        std::string bytes(tex.view());
        bytes.push_back('\0');  // receivers of 'urln' read up to its NUL
        err = put(scrap, edclip::kFlavorURLName, bytes);
      }
    }
    HandleOwner picture;
    const bool wants_picture = o.clipPutPICT != 0 || o.clipPutJPEG != 0;
    if (wants_picture && seam.make_picture != nullptr) {
      picture.h = reinterpret_cast<Handle>(seam.make_picture(*copy, &kvf));
      if (picture.h == nullptr) {
        NoteAlertToUser(kMessageStrings, msg::kNoPicture);
        return false;
      }
      if (o.clipPutPICT != 0) {
        if (put(scrap, edclip::kFlavorPICT, picture.h) != noErr) return false;
        err = noErr;
      }
    }
    if (o.clipPutJPEG != 0 && picture.h != nullptr) {
      HandleOwner packed;
      packed.h = MakeKVFWebData(kvf);
      HString web;
      if (packed.h != nullptr && web.ncopy(*packed.h, GetHandleSize(packed.h))) {
        const auto image = [&](Handle (*make)(PicHandle, const HString&), ScrapFlavorType type) {
          if (make == nullptr) return;
          HandleOwner made;
          made.h = make(reinterpret_cast<PicHandle>(picture.h), web);
          if (made.h != nullptr) err = put(scrap, type, made.h);
        };
        image(seam.make_jpeg, edclip::kFlavorJPEG);
        image(seam.make_png, edclip::kFlavorPNG);
      }
      if (err != noErr) return false;
    }
    if (o.clipPutPDF != 0) promise_pdf(scrap, std::move(copy));
    if (o.clipPutText != 0) copy_text_kind(e, o.clipTextKind, CopyTarget::kCopyFlavor, nullptr);
  } catch (...) {
    return false;
  }
  return true;
}

bool ed_not_make_picture_copy(CEqEdit& e) {
  HString kvf;
  if (!selection_text(e, kvf)) return false;
  ScrapRef scrap = nullptr;
  return start_clipboard(kvf, &scrap) == noErr;
}

bool ed_copyAsMathML(CEqEdit& e, Handle out) { return copy_as_mathml(e, target_of(out), out); }
bool ed_copyAsLaTeX(CEqEdit& e, int mode, Handle out) { return copy_as_latex(e, mode, target_of(out), out); }
bool ed_copyAsTeX(CEqEdit& e, bool minimal, Handle out) { return copy_as_tex(e, minimal, target_of(out), out); }
bool ed_copyAsAsciiMath(CEqEdit& e, Handle out) {
  return copy_as_text(e, EqTextFormat::kAsciiMath, target_of(out), out);
}
bool ed_copyAsSpeechText(CEqEdit& e, Handle out) { return copy_as_text(e, EqTextFormat::kSpeech, target_of(out), out); }
bool ed_copyAsWolframAlpha(CEqEdit& e, Handle out) {
  return copy_as_text(e, EqTextFormat::kWolframAlpha, target_of(out), out);
}
bool ed_copy_text_kind(CEqEdit& e, SInt16 kind, Handle out) { return copy_text_kind(e, kind, target_of(out), out); }
