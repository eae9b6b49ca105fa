// Copy: the selection on the clipboard in the program's own flavour and in
// the flavours the import/export options ask for; Copy as a text format;
// the PDF that Copy leaves pending. What other libraries make (pictures,
// images, EPS and PDF, the text formats) comes through the editor's seam;
// a flavour whose maker is missing is left out.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "editor/core/CEqEdit.h"
#include "editor/clipboard/EqClipboard.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/core/EqEditorServices.h"
#include "editor/core/EqWorkingCopy.h"
#include "foundation/alerts.h"
#include "foundation/sixbit.h"
#include "foundation/zip.h"
#include "model/kvf/KvfState.h"
#include "model/kvf/KvfWriter.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"

namespace {

constexpr UInt16 kNoPictureMessage = 57;
constexpr UInt16 kTooLargeForPdfMessage = 68;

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
    NoteAlertToUser(kMessageStrings, kTooLargeForPdfMessage);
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

bool CEqEdit::ed_can_copy_selection() const {
  if (m_Selection.active == 0) return false;
  if (m_Caret.node != nullptr && m_Caret.node->m_parent != nullptr &&
      (m_Caret.node->m_parent->m_type == EQTYPE_TEMPLATE || m_Caret.node->m_parent->m_type == EQTYPE_CHAR))
    return false;
  return !(m_Selection.start.box == m_Selection.end.box && m_Selection.start.box != nullptr && m_Selection.start.box->m_child == nullptr);
}

bool CEqEdit::selection_text(HString& kvf) {
  if (!ed_can_copy_selection()) return false;
  return ed_block_to_export(kvf) && !kvf.is_empty();
}

// ---- Copy ----

bool CEqEdit::ed_copy() {
  HString kvf;
  if (!selection_text(kvf)) return false;
  const CPref& o = options();
  ScrapRef scrap = nullptr;
  OSStatus err = start_clipboard(kvf, &scrap);
  if (err == noErr && o.clipPutText != 0 && o.clipTextKind == edclip::kTextKVF)
    err = put(scrap, edclip::kFlavorText, kvf.view());
  if (err != noErr) return false;

  const EqEditorServices& seam = eq_editor_services();
  try {
    std::unique_ptr<CEqEdit> copy = ed_working_copy(*this, kvf);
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
        NoteAlertToUser(kMessageStrings, kNoPictureMessage);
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
    if (o.clipPutText != 0) copy_text_kind(o.clipTextKind, CopyTarget::kCopyFlavor, nullptr);
  } catch (...) {
    return false;
  }
  return true;
}

bool CEqEdit::ed_not_make_picture_copy() {
  HString kvf;
  if (!selection_text(kvf)) return false;
  ScrapRef scrap = nullptr;
  return start_clipboard(kvf, &scrap) == noErr;
}

// ---- Copy as a text format ----

bool CEqEdit::copy_text_kind(SInt16 kind, CopyTarget target, Handle out) {
  switch (kind) {
    case edclip::kTextMathML: return copy_as_mathml(target, out);
    case edclip::kTextAMSLatex: return copy_as_latex(1, target, out);
    case edclip::kTextLatex: return copy_as_latex(0, target, out);
    case edclip::kTextTexDialect: return copy_as_tex(false, target, out);
    case edclip::kTextMediaWiki: return copy_as_latex(2, target, out);
    case edclip::kTextAsciiMath: return copy_as_text(EqTextFormat::kAsciiMath, target, out);
    case edclip::kTextSpeech: return copy_as_text(EqTextFormat::kSpeech, target, out);
    case edclip::kTextWolframAlpha: return copy_as_text(EqTextFormat::kWolframAlpha, target, out);
    default: return false;
  }
}

// The common start: the selection's text, and in the clipboard form a
// clipboard holding it as 'KVFM'.
bool CEqEdit::start_copy_as(CopyTarget target, HString& kvf) {
  if (!selection_text(kvf)) return false;
  ScrapRef scrap = nullptr;
  return target != CopyTarget::kClipboard || start_clipboard(kvf, &scrap) == noErr;
}

// The common end: the text into the block, or onto the clipboard as 'TEXT'.
bool CEqEdit::finish_copy_as(CopyTarget target, Handle out, std::string_view text) {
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
static bool write_format(const std::string& kvf, const EqTextRequest& request, EqTextReply& reply, bool note) {
  const auto write = eq_editor_services().write_text;
  if (write == nullptr) return false;
  if (!write(kvf, request, reply)) {
    say_alert("Error while exporting!! %s %s", reply.message.c_str(), reply.detail.c_str());
    return false;
  }
  // Warnings quote the equation's own text: never a format.
  if (!reply.warnings.empty()) note ? say_notify("%s", reply.warnings.c_str()) : say_alert("%s", reply.warnings.c_str());
  return true;
}

bool CEqEdit::copy_as_mathml(CopyTarget target, Handle out) {
  HString kvf;
  if (!start_copy_as(target, kvf)) return false;
  const CPref& o = options();
  EqTextRequest request;
  request.format = EqTextFormat::kMathML;
  if (o.mathMLIncludeCompactKVF == 0 && o.mathMLOptimizeForWord == 0)
    request.comment = header_comment(", MathML 2.0 converter, ");
  if (o.mathMLIncludeKVF != 0) request.kvf_data = packed_kvf(*this, kvf, o.mathMLIncludeCompactKVF != 0);
  if (o.mathMLIncludeTeX != 0 && o.mathMLOptimizeForWord == 0) request.tex_text = tex_dialect_of(*this, kvf, true);
  EqTextReply reply;
  return write_format(std::string(kvf.view()), request, reply, true) && finish_copy_as(target, out, reply.text);
}

bool CEqEdit::copy_as_latex(int mode, CopyTarget target, Handle out) {
  HString kvf;
  if (!start_copy_as(target, kvf)) return false;
  const CPref& o = options();
  static constexpr const char* kConverters[] = {", LaTeX converter, ", ", AMS LaTeX converter, ",
                                                ", MediaWIKI(TeXvc) converter, "};
  EqTextRequest request;
  request.format = EqTextFormat::kLatex;
  request.mode = mode == 8 ? 4 : mode;
  if (o.texIncludeKVF != 0 && request.mode != 4) {
    if (o.texIncludeCompactKVF == 0 && request.mode >= 0 && request.mode <= 2)
      request.comment = header_comment(kConverters[request.mode]);
    request.kvf_data = packed_kvf(*this, kvf, o.texIncludeCompactKVF != 0);
  }
  EqTextReply reply;
  if (!write_format(std::string(kvf.view()), request, reply, true)) return false;
  if (mode == 8) reply.text = "[math]" + std::string(tex_new_line(o.texNewLineMark)) + reply.text + "[/math]";
  return finish_copy_as(target, out, reply.text);
}

bool CEqEdit::copy_as_tex(bool minimal, CopyTarget target, Handle out) {
  HString kvf;
  if (!start_copy_as(target, kvf)) return false;
  std::string tex;
  try {
    tex = tex_dialect_of(*this, kvf, minimal);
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

bool CEqEdit::copy_as_text(EqTextFormat format, CopyTarget target, Handle out) {
  HString kvf;
  if (!start_copy_as(target, kvf)) return false;
  EqTextRequest request;
  request.format = format;
  EqTextReply reply;
  return write_format(std::string(kvf.view()), request, reply, false) && finish_copy_as(target, out, reply.text);
}

bool CEqEdit::ed_copyAsMathML(Handle out) { return copy_as_mathml(target_of(out), out); }
bool CEqEdit::ed_copyAsLaTeX(int mode, Handle out) { return copy_as_latex(mode, target_of(out), out); }
bool CEqEdit::ed_copyAsTeX(bool minimal, Handle out) { return copy_as_tex(minimal, target_of(out), out); }
bool CEqEdit::ed_copyAsAsciiMath(Handle out) { return copy_as_text(EqTextFormat::kAsciiMath, target_of(out), out); }
bool CEqEdit::ed_copyAsSpeechText(Handle out) { return copy_as_text(EqTextFormat::kSpeech, target_of(out), out); }
bool CEqEdit::ed_copyAsWolframAlpha(Handle out) {
  return copy_as_text(EqTextFormat::kWolframAlpha, target_of(out), out);
}
bool CEqEdit::ed_copy_text_kind(SInt16 kind, Handle out) { return copy_text_kind(kind, target_of(out), out); }
