/*
 * Lays the document out at a fine rate, draws it into a recording port and turns the recorded
 * marks into one EPS text, returned as a handle. ExportEpsf puts the document under temporary
 * settings, then has an EpsExport measure it, lower the rate until it fits the drawing range, and
 * build the text. Writing the marks fills the font set and the procedure flags that the header and
 * prolog are printed from, so the body is made first although it stands last. eps_picture takes
 * the same path but hands the recorded marks to a callback. The export mode and the PDF switch are
 * globals that StEpsMode sets and puts back.
 */
#include "export/eps/EpsWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "editor/core/CEqEdit.h"
#include "export/eps/EpsColor.h"
#include "export/eps/ColorUse.h"
#include "export/marks/DisplayList.h"
#include "export/eps/EpsMarkWriter.h"
#include "export/eps/PsText.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "foundation/memory.h"
#include "foundation/sixbit.h"
#include "foundation/zip.h"
#include "model/kvf/KvfState.h"
#include "model/kvf/KvfWriter.h"
#include "platform/draw/ColorSync.h"
#include "platform/framework/core/UDrawingState.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "view/CEqPortDraw.h"
#include "view/EqPictureSetting.h"

namespace {

// -1 until a caller sets it. Mode 2, in a document not shown in gray, gives an RGB background and
// the process-colour comments; other modes paint the background in gray.
int gEpsMode = -1;
// While true, the user's copy rate scales the whole page; otherwise the scale stays 1.
bool gCallFromPDF = false;

// In percent, 100 being one layout unit a point, so 3200 gives 32 units a point.
constexpr int kBestRate = 3200;
// The drawing layer's coordinates are 16-bit.
constexpr double kDrawingRange = 32767;
// Layout units of slack around the box, and around the background.
constexpr SInt32 kBoxSlack = 3;
// Twice the box slack, so the painted background reaches past the unrounded bounding box and
// leaves no bare edge.
constexpr SInt32 kFrameSlack = 6;
// With the "%% " in front a line has 103 characters, well under the 255 a DSC line may have.
constexpr size_t kKvfLine = 100;
// A copy rate outside this range (a damaged preference file) is clamped.
constexpr int kLeastCopyRate = 50, kMostCopyRate = 300;
// The message that a font has no member of a style the text asks for.
constexpr UInt16 kCautionAlertID = 129;

HRect United(const HRect& a, const HRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

std::string F3(double v) { return ps::Fixed(v, 3); }
std::string F4(double v) { return ps::Fixed(v, 4); }

// The show-base switch: the EPS draws its own baseline under the
// SHOWBSLINE switch, so the pass must not draw the screen's.
class StNoBaseline {
 public:
  // The old value is saved in the initialisers, before the body clears the switch.
  explicit StNoBaseline(CEqn& doc) : m_doc(doc), m_saved(doc.m_show_base) { doc.m_show_base = 0; }
  ~StNoBaseline() { m_doc.m_show_base = m_saved; }
  StNoBaseline(const StNoBaseline&) = delete;
  StNoBaseline& operator=(const StNoBaseline&) = delete;

 private:
  CEqn& m_doc;
  UInt8 m_saved;
};

class StRecordingPort {
 public:
  explicit StRecordingPort(const Rect& bounds) : m_port(QDNewRecordingPort(&bounds)) {
    // A throw here skips the destructor, so DisposePort is not called for a port that was never
    // made.
    if (m_port == nullptr) throw MemoryFullError();
  }
  ~StRecordingPort() { DisposePort(m_port); }
  StRecordingPort(const StRecordingPort&) = delete;
  StRecordingPort& operator=(const StRecordingPort&) = delete;
  CGrafPtr get() const { return m_port; }

 private:
  CGrafPtr m_port;
};

// One export: the document laid out at the export rate and everything
// measured from it, in layout units unless said otherwise.
class EpsExport {
 public:
  // kvf: the comment block of the document's text, taken before the rate changes
  // (the text records the view rate).
  EpsExport(CEqEdit& doc, bool showBaseline, std::string kvf)
      : m_doc(doc), m_show_baseline(showBaseline), m_kvf(std::move(kvf)) {
    // Measured at the rate the document has now, so the caller must have set the export rate
    // before constructing this.
    Measure();
  }

  // Sets the largest rate at which the equation fits the drawing range.
  void FitRate();
  std::string Text(const char* title);
  void Picture(const std::function<void(const EpsPicture&)>& draw);
  // The font styles text asked for that its fonts have no member of.
  const std::vector<std::string>& MissingStyles() const { return m_text.missing_styles; }

 private:
  // Must run again after a change of rate: the bounds and the baseline are in layout units of the
  // current rate.
  void Measure();
  double Unit() const { return m_doc.m_view_rate / 100.0; }
  std::string Header(const char* title);
  std::string Background();
  std::unique_ptr<DisplayList> Record();
  std::string Body();
  std::string BodySetUp() const;
  // The colour a record's chain is set in: its node's colour, a background's
  // colour id for the fills.
  void ChainColour(EpsMarkWriter& writer, const EPSF& record) const;

  CEqEdit& m_doc;
  bool m_show_baseline;
  std::string m_kvf;
  // Set by Background and Body, and open to Header; read when Text asks for the prolog.
  EpsPrologFlags m_flags;
  // The writer holds a pointer to this, so the fonts and missing styles it meets collect here and
  // outlive it.
  EpsTextSetting m_text;
  HRect m_bounds, m_frame, m_all;  // F, G and their union U
  HRect m_eps_frame;               // the background: U grown by the margins and the slack
  double m_lm = 0, m_tm = 0, m_rm = 0, m_bm = 0;  // margins in points
  double m_scale = 1;                              // A: the copy rate for a PDF, else 1
  SInt32 m_baseline = 0;                           // the root's, absolute
};

void EpsExport::Measure() {
  m_doc.eq_get_all_frame(m_bounds, m_frame);
  m_all = United(m_bounds, m_frame);
  m_lm = m_doc.getBoundingBoxLeftMargin(HUnit::kPoint);
  m_tm = m_doc.getBoundingBoxTopMargin(HUnit::kPoint);
  m_rm = m_doc.getBoundingBoxRightMargin(HUnit::kPoint);
  m_bm = m_doc.getBoundingBoxBottomMargin(HUnit::kPoint);
  const double u = Unit();
  // Margins are points and need the factor u. With u = 32, a 2-point margin and a left edge at 0,
  // the frame's left is 0 - 64 - 6 = -70. The casts drop fractions of a unit, which the slack
  // absorbs.
  m_eps_frame = {SInt32(m_all.left - m_lm * u - kFrameSlack), SInt32(m_all.top - m_tm * u - kFrameSlack),
                 SInt32(m_all.right + m_rm * u + kFrameSlack), SInt32(m_all.bottom + m_bm * u + kFrameSlack)};
  // A rate of 150 gives 1.5; 20 is raised to 50 and gives 0.5.
  if (gCallFromPDF) m_scale = std::clamp<int>(CEqPref::sCopyRateStatus, kLeastCopyRate, kMostCopyRate) / 100.0;
  m_baseline = m_doc.m_root->m_bounds.top + m_doc.m_root->m_baseline;
}

// Estimates the rate from the present extent, then checks it by a real layout, since a new layout
// need not shrink in exact proportion. An extent of 50000 at 3200 gives 2000; if that still does
// not fit, 1900 is tried, and so on. The rate is never raised. At 100 the search ends even if the
// equation is too large, and Record then clamps the port.
void EpsExport::FitRate() {
  auto extent = [&] {
    return double(std::max(m_eps_frame.right - m_eps_frame.left, m_eps_frame.bottom - m_eps_frame.top));
  };
  const int from = m_doc.m_view_rate;
  for (int rate = std::min(from, eps_export_rate(extent() * kBestRate / from)); rate >= 100; rate -= 100) {
    // At the unchanged rate the constructor's measurements still hold, so no new layout is made.
    if (rate != m_doc.m_view_rate) {
      m_doc.eq_set_view_rate(SInt16(rate));
      Measure();
    }
    if (extent() <= kDrawingRange) return;
  }
}

std::string EpsExport::Header(const char* title) {
  const double u = Unit(), a = m_scale;
  const HRect& g = m_frame;
  const HRect& e = m_all;
  const bool minimumBox = CEqPref::sImpExpOptions == nullptr || CEqPref::sImpExpOptions->useMinimumBoundingBox != 0;
  // The setup maps y to flip - y. With top -100 and bottom 300, flip is 200: layout y 300 lands at
  // -100, and -100 at 300.
  const double flip = double(e.bottom) + e.top;  // the body mirrors y about half of this
  double llx, lly, urx, ury;
  if (minimumBox) {
    llx = ((g.left - kBoxSlack) / u - m_lm) * a;
    lly = ((flip - g.bottom - kBoxSlack) / u - m_bm) * a;
    urx = ((g.right + kBoxSlack) / u + m_rm) * a;
    ury = ((flip - g.top + kBoxSlack) / u + m_tm) * a;
  } else {
    // Mirroring maps the union onto itself, so its top and bottom serve directly as the lower and
    // upper limits. The frame alone, in the other branch, may sit off centre and has to go through
    // flip.
    llx = ((e.left - kBoxSlack) / u - m_lm) * a;
    lly = ((e.top - kBoxSlack) / u - m_bm) * a;
    urx = ((e.right + kBoxSlack) / u + m_rm) * a;
    ury = ((e.bottom + kBoxSlack) / u + m_tm) * a;
  }
  // Whole points rounded outward, at least one each way.
  const double bx = std::floor(llx), by = std::floor(lly);
  // Limits of -2.3 and 10.1 give -3 and 11; two equal limits of 4 give 4 and 5, so the box is
  // never empty.
  const double bX = std::max(std::ceil(urx), bx + 1), bY = std::max(std::ceil(ury), by + 1);

  std::string h = "%!PS-Adobe-3.0 EPSF-3.0\r";
  h += "%%BoundingBox: " + ps::Fixed(bx, 0) + " " + ps::Fixed(by, 0) + " " + ps::Fixed(bX, 0) + " " +
       ps::Fixed(bY, 0) + "\r";
  h += "%%HiResBoundingBox: " + F4(llx) + " " + F4(lly) + " " + F4(urx) + " " + F4(ury) + "\r";
  h += "%%Creator: Dezodavov Rire Edition Mac v9.77\r";
  if (title != nullptr) h += "%%Title: " + ps::DscText(ps::DscValue(title)) + "\r";
  const EpsServices& services = eps_services();
  EpsDate today;
  if (services.today != nullptr) {
    today = services.today();
  } else {
    // UTC, so the date does not depend on the machine's time zone. tm counts months from 0 and
    // years from 1900.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    today = {utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900};
  }
  h += "%%CreationDate: " + std::to_string(today.day) + "." + std::to_string(today.month) + "." +
       std::to_string(today.year) + "\r";
  if (const auto styleSetName = kvf_environment().style_set_name) {
    // A Pascal string: the length byte comes first, and a length of 0 leaves the comment out.
    Str255 name = {};
    styleSetName(name);
    if (name[0] != 0)
      h += "%%StyleSetName: " + ps::DscText(ps::DscValue(std::string(reinterpret_cast<const char*>(name + 1), name[0]))) + "\r";
  }
  h += m_text.fonts.Comments();
  if (gEpsMode == 2 && m_doc.m_gray_display == 0) {
    const UInt8 inks = usedCMYKColor(m_doc, h, m_flags);
    h += "%%DocumentProcessColors:";
    static const char* const kInks[] = {" Cyan", " Magenta", " Yellow", " Black"};
    // Bit 0 is cyan and bit 3 black, so a value of 9 writes " Cyan Black".
    for (int k = 0; k < 4; ++k)
      if (inks & (1 << k)) h += kInks[k];
    h += "\r";
  }
  const double offset = m_doc.eq_get_value(m_doc.spacing(Sp::kExportBaselineOffset), m_doc.eq_get_size_full());
  const SInt32 top = minimumBox ? g.top : e.top;
  h += "%%Baseline: " + F3(((m_baseline - top + kBoxSlack) / u + m_tm) * a + offset) + "\r";
  // Layout units: at 32 units a point, a height of 2304 is 72 points, or 1 inch at scale 1.
  const double height = std::abs(e.bottom - e.top), width = std::abs(e.right - e.left) + 2;
  h += "%%Dimensions: H=" + F3(height / (u * 72) * a) + "in, W=" + F3(width / (u * 72) * a) + "in\r";
  h += "%%  ( H=" + ps::Fixed(height / u * a, 2) + "pt, W=" + ps::Fixed(width / u * a, 2) + "pt )\r";
  h += "%%LanguageLevel: 2\r";
  // Either empty or ended by its own carriage return, so nothing is added after it.
  h += m_kvf;
  h += "%%EndComments\r";
  return h + BodySetUp();
}

// KVDEF is defined before the 40-entry dictionary opens, so it can still be found after the
// closing "end" in Text, when "restore" needs it. What the prolog defines goes into that
// dictionary.
std::string EpsExport::BodySetUp() const {
  const double u = Unit();
  const HRect& e = m_all;
  std::string s = "/KVDEF save def 40 dict begin\r" + m_text.fonts.Resources();
  if (gCallFromPDF && m_scale != 1.0) {
    // Rounded, not cut: 1.15 * 100 comes out just below 115 in floating point.
    const int rate = int(std::lround(m_scale * 100));
    s += F3(m_scale) + " " + F3(m_scale) + " scale   %% Rate = " + std::to_string(rate) + " %\r";
  }
  // Follows the scale, so the shift is scaled too, in step with the factor a in the header's box.
  s += F4(0) + " " + F4((double(e.bottom) + e.top) / u) + " translate\r 1 -1 scale\r";
  s += m_show_baseline ? "/SHOWBSLINE 1 def\r" : "/SHOWBSLINE 0 def\r";
  const double x1 = (e.left - 1) / u - m_lm, x2 = (e.right + 1) / u + m_rm, y = (m_baseline + 1) / u;
  // The drawing code is written whichever way the switch stands, and the interpreter tests it. A
  // red line .7 wide is drawn first, then a white one .1 wide along its middle, 0.2 points shorter
  // at each end.
  s += "SHOWBSLINE 1 eq {0 1.0 1.0 0 setcmykcolor .7 setlinewidth " + F3(x1) + " " + F3(y) + " moveto " + F3(x2) +
       " " + F3(y) + " lineto stroke \r 0 0 0 0 setcmykcolor .1 setlinewidth " + F3(x1 + 0.2) + " " + F3(y) +
       " moveto " + F3(x2 - 0.2) + " " + F3(y) + " lineto stroke} if\r";
  return s;
}

// Returns nothing when there is no colour to paint. The gsave and grestore keep the fill's colour
// out of the body.
std::string EpsExport::Background() {
  // Ids 0 and 1 are the factory colours for normal text and white.
  if (m_doc.m_back_color < 2 || m_doc.m_colors == nullptr) return {};
  COLOR_UNIT colour{};
  if (m_doc.m_colors->getByUID(m_doc.m_back_color, &colour) < 0) return {};
  const RGBColor shown = eq_display_color(m_doc, colour.rgb);
  std::string s = "gsave\r";
  if (gEpsMode == 2 && m_doc.m_gray_display == 0)
    s += ps::Short(shown.red / 65535.0) + " " + ps::Short(shown.green / 65535.0) + " " +
         ps::Short(shown.blue / 65535.0) + " setrgbcolor\r";
  else
    s += ps::Short(CMConvertRGBToGray(shown) / 65535.0) + " setgray\r";
  const double u = Unit();
  const HRect& f = m_eps_frame;
  s += F3(f.left / u) + " " + F3(f.top / u) + " " + F3(f.right / u) + " " + F3(f.bottom / u) + " BUZ0line\r";
  // Without the flag the prolog could lack BUZ0line, which the line above calls.
  m_flags.use(EpsProc::kLine);
  return s + "grestore\r";
}

std::unique_ptr<DisplayList> EpsExport::Record() {
  // The port's (0, 0) is the background's top-left.
  const SInt32 dh = m_eps_frame.left, dv = m_eps_frame.top;
  // At least 1, so an empty frame still gives a port, and at most 32767, so the cast to 16 bits
  // cannot overflow.
  const auto extent = [](SInt32 a, SInt32 b) { return SInt16(std::clamp<SInt32>(b - a, 1, SInt32(kDrawingRange))); };
  const Rect bounds{0, 0, extent(m_eps_frame.top, m_eps_frame.bottom), extent(m_eps_frame.left, m_eps_frame.right)};
  StRecordingPort port(bounds);
  CEqPortDraw drawer(&m_doc);
  std::unique_ptr<DisplayList> list;
  {
    StGrafPortSaver saved(port.get());
    StColorPenState colours;
    StColorPenState::Normalize();
    // Marks that erase paint the background colour, so it must be set before the drawing is
    // recorded.
    drawer.eq_apply_background_color();
    MarkRecorder recorder(port.get(), drawer);
    // With the frame's left at -70, dh is -70 and the root is drawn at +70, so layout -70 falls on
    // port 0.
    const HRect position{-dh, -dv, -dh, -dv};
    drawer.__eq_draw_all(m_doc.m_root, position, HRect{0, 0, bounds.right, bounds.bottom});
    // Built while the recorder still exists; dh and dv go along so that a reader can move the
    // marks back to layout coordinates.
    list = std::make_unique<DisplayList>(m_doc, recorder, dh, dv);
  }
  return list;
}

// The list is destroyed on return, so draw must not keep the picture or its marks.
void EpsExport::Picture(const std::function<void(const EpsPicture&)>& draw) {
  const std::unique_ptr<DisplayList> list = Record();
  draw(EpsPicture{m_doc, *list, Unit(), m_bounds, m_frame, m_all, m_eps_frame, m_lm, m_tm, m_rm, m_bm});
}

std::string EpsExport::Body() {
  const std::unique_ptr<DisplayList> list = Record();
  const SInt32 dh = list->dh(), dv = list->dv();
  std::string body;
  EpsMarkWriter writer(body, m_flags, Unit(), dh, dv);
  m_text.colour_mode = eps_colour_mode(m_doc);
  m_text.by_char = CEqPref::sImpExpOptions != nullptr && CEqPref::sImpExpOptions->epsSaveStringByChar != 0;
  // The shift is held between 0 and 1 point; at 0 the writer draws no second copy for bold.
  m_text.bold_shift = std::clamp(double(m_doc.getFakeBoldFaceShift(HUnit::kPoint)), 0.0, 1.0);
  writer.SetText(&m_text);
  // A chain takes its colour from its first record; the records after it follow through next.
  auto write = [&](const EPSF* record) {
    if (record != nullptr) ChainColour(writer, *record);
    for (; record != nullptr; record = record->next) writer.WriteNode(*record);
  };
  // Fills go first because PostScript paint is opaque and would cover marks written earlier.
  for (const EPSF* fill : list->fills()) write(fill);
  list->ForEachChain(write);
  return body;
}

// A box with content and a template are coloured by their background colour id, other nodes by
// their own. In a template of the box subtype the id comes from the second child, if there is one.
void EpsExport::ChainColour(EpsMarkWriter& writer, const EPSF& record) const {
  const CEq& node = *record.node;
  UInt32 id = node.m_color;
  if (node.m_type == EQTYPE_BOX && node.m_child != nullptr) {
    id = node.m_back_color;
  } else if (node.m_type == EQTYPE_TEMPLATE) {
    const CEq* frame = node.m_subtype == EQTEMP_TEMP_BOX && node.m_child != nullptr ? node.m_child->m_next : nullptr;
    id = frame != nullptr ? frame->m_back_color : node.m_back_color;
  }
  COLOR_UNIT colour{};
  // Black stands when the document has no colour table or the id is not in it.
  RGBColor shown{0, 0, 0};
  if (m_doc.m_colors != nullptr && m_doc.m_colors->getByUID(id, &colour) >= 0)
    shown = eq_display_color(m_doc, colour.rgb);
  writer.SetChainColour(epsf_save_color(m_doc, id), shown);
}

// The order of these calls matters: the header prints the fonts the body used, and the prolog is
// taken after all three have had their chance to set flags. Only the joining follows the order of
// the file.
std::string EpsExport::Text(const char* title) {
  std::string background = Background();
  std::string body = Body();
  std::string header = Header(title);
  return header + m_flags.prolog() + background + body + "end KVDEF restore\r";
}

// The comment block of the document's KVF text; none when the text cannot
// be packed.
std::string KvfBlock(CEqEdit& doc) {
  const std::string packed = eps_packed_kvf(doc);
  return packed.empty() ? std::string() : eps_kvf_block(packed);
}

// The rate an export lays the equation out at before it fits the drawing range.
int ExportRate() { return eps_services().rate > 0 ? std::min<int>(eps_services().rate, kBestRate) : kBestRate; }

}  // namespace

int ExportEpsf_getEPSMode() { return gEpsMode; }
void ExportEpsf_setEPSMode(int mode) { gEpsMode = mode; }
bool eps_call_from_pdf() { return gCallFromPDF; }

// The old values are kept in each object, so nested settings unwind in turn, also when an
// exception passes.
StEpsMode::StEpsMode(int mode, bool forPdf) : m_mode(gEpsMode), m_forPdf(gCallFromPDF) {
  gEpsMode = mode;
  gCallFromPDF = forPdf;
}
StEpsMode::~StEpsMode() {
  gEpsMode = m_mode;
  gCallFromPDF = m_forPdf;
}

// One object for the whole program; what a caller sets in it stays for later exports.
EpsServices& eps_services() {
  static EpsServices services;
  return services;
}

// Rounds down to whole hundreds, since rounding up could overflow the range: 40000 units give
// 2621, hence 2600. The negated test also sends a NaN to the best rate.
int eps_export_rate(double unitsAt3200) {
  if (!(unitsAt3200 > kDrawingRange)) return kBestRate;
  const int rate = int(std::floor(kBestRate * kDrawingRange / unitsAt3200 / 100)) * 100;
  return std::max(rate, 100);
}

std::string eps_packed_kvf(CEqn& doc) {
  HString text;
  eq_save_all(doc, text);
  const std::string_view bytes = text.view();
  Handle packed = zip(bytes.data(), UInt32(bytes.size()));
  if (packed == nullptr) return {};
  const SInt32 n = SInt32(GetHandleSize(packed));
  // Six bits a character make 4 characters of 3 bytes. This is 4n/3 rounded up, plus one: 10 bytes
  // get 15. The string is then cut to the count the encoder returns.
  std::string six(size_t(4 * n + 2) / 3 + 1, '\0');
  six.resize(size_t(make6BitData(reinterpret_cast<const unsigned char*>(*packed), six.data(), n)));
  DisposeHandle(packed);
  return six;
}

// 250 characters make lines of 100, 100 and 50. An empty string would still give the begin and end
// lines, which is why KvfBlock tests for it first.
std::string eps_kvf_block(const std::string& packed) {
  std::string block = "%%KVFDataBegin";
  for (size_t at = 0; at < packed.size(); at += kKvfLine) block += "\r%% " + packed.substr(at, kKvfLine);
  return block + "\r%%KVFDataEnd\r";
}

void eps_picture(CEqEdit& doc, const std::function<void(const EpsPicture&)>& draw) {
  if (doc.m_root == nullptr) return;
  eqview::StPictureSetting setting(doc, doc, SInt16(ExportRate()));
  // Declared after the rate setting, so it is undone first, while the document is still at the
  // export rate.
  StNoBaseline noBaseline(doc);
  if (doc.m_root == nullptr) return;
  EpsExport picture(doc, false, {});
  picture.FitRate();
  picture.Picture(draw);
}

Handle ExportEpsf(CEqEdit* document, const char* title) {
  if (document == nullptr || document->m_root == nullptr) return nullptr;
  // Read before StNoBaseline clears the switch; later it would be 0 in any case.
  const bool showBaseline = document->m_show_base != 0;
  // Packed before the setting below changes the rate, which the text records.
  std::string kvf = KvfBlock(*document);
  std::string text;
  std::vector<std::string> missing;
  {
    eqview::StPictureSetting setting(*document, *document, SInt16(ExportRate()));
    StNoBaseline noBaseline(*document);
    if (document->m_root == nullptr) return nullptr;
    EpsExport eps(*document, showBaseline, std::move(kvf));
    eps.FitRate();
    text = eps.Text(title);
    // Copied out, because the export and its list end with this scope.
    missing = eps.MissingStyles();
  }
  // Told once the document is back at its own rate and layout: an alert
  // runs the event loop, which may draw the document.
  if (!missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    CautionAlertToUser(kMessageStrings, msg::kNoPrinterStyle, names, kCautionAlertID);
  }
  // One byte more than the text, for the closing zero, so the handle's size is not the text's
  // length.
  Handle block = new_handle(SInt32(text.size() + 1));
  std::memcpy(*block, text.data(), text.size());
  (*block)[text.size()] = '\0';
  return block;
}
