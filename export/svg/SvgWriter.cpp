/*
 * Writes an equation as an SVG document that carries its own packed text in a comment, and gets
 * that text back from such a document. epsf_save_svg packs the text first, then runs svg_save
 * inside eps_picture's callback. There the marks go through one SvgMarkWriter into two builders,
 * definitions and body, which are joined under the root once the writer has finished.
 * getKvfDataFromSVG relies on the comment standing directly under the root.
 */
#include "export/svg/SvgWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "MathMLConvert/core/MlXML.h"
#include "editor/core/CEqEdit.h"
#include "export/marks/DisplayList.h"
#include "export/eps/EpsWriter.h"
#include "export/svg/SvgMarkWriter.h"
#include "foundation/sixbit.h"
#include "model/kvf/KvfWriter.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "view/CEqPortDraw.h"

namespace {

// Layout units of slack around the frame, in the view box.
constexpr double kViewBoxSlack = 3;
// An export rate outside this range (damaged preferences) is clamped.
constexpr int kLeastRate = 50, kMostRate = 300;
constexpr const char* kXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr int kCommentNode = 8;

std::string Num(double v) { return SvgMarkWriter::Num(v); }

// The document's background colour over the whole picture; ids 0 and 1
// are the factory colours for normal text and white.
void Background(SvgXml& body, const CEqEdit& doc, double x, double y, double w, double h) {
  COLOR_UNIT colour{};
  // Without the rectangle the picture has no background of its own; a colour id missing from the
  // table ends the same way.
  if (doc.m_back_color < 2 || doc.m_colors == nullptr || doc.m_colors->getByUID(doc.m_back_color, &colour) < 0) return;
  const RGBColor c = eq_display_color(doc, colour.rgb);
  char fill[8];
  std::snprintf(fill, sizeof fill, "#%02x%02x%02x", c.red >> 8, c.green >> 8, c.blue >> 8);
  body.Empty("rect", {{"x", Num(x)}, {"y", Num(y)}, {"width", Num(w)}, {"height", Num(h)}, {"fill", fill}});
}

// The prefix of the document's ids, from its equation: two documents shown
// inline in one page never share an id unless they show the same equation.
std::string IdPrefix(const std::string& webText) {
  UInt32 hash = 2166136261u;  // FNV-1a
  for (unsigned char c : webText) hash = (hash ^ c) * 16777619u;
  char prefix[16];
  // The leading letters matter: an XML id may not begin with a digit, and the hash may.
  std::snprintf(prefix, sizeof prefix, "dz%08x-", hash);
  return prefix;
}

}  // namespace

SvgOptions svg_options() {
  const ImportExportOption* o = CEqPref::sImpExpOptions;
  SvgOptions options;
  // A percentage becomes a factor: 150 gives 1.5, and a damaged 20 is raised to 50, so 0.5.
  options.rate = std::clamp<int>(CEqPref::sExportRateStatus, kLeastRate, kMostRate) / 100.0;
  if (o == nullptr) return options;
  options.embed_glyphs = o->svgEmbedUsedFonts == 1;
  options.xml_header = o->svgAddXMLHeader != 0;
  options.pretty = o->mathMLFormatAndIndent == 1;
  return options;
}

bool svg_generator::svg_save(const EpsPicture& picture, const std::string& webText, std::string& out) const {
  out.clear();
  const double s = picture.units;
  const HRect& f = picture.all;  // everything the pass may ink
  // Dividing by s turns layout units into points; the margins are in points already. With s = 10,
  // left = 0 and lm = 2, x0 is (0 - 3) / 10 - 2 = -2.3.
  const double x0 = (f.left - kViewBoxSlack) / s - picture.lm, y0 = (f.top - kViewBoxSlack) / s - picture.tm;
  const double x1 = (f.right + kViewBoxSlack) / s + picture.rm, y1 = (f.bottom + kViewBoxSlack) / s + picture.bm;
  const double rate = std::clamp(m_options.rate, kLeastRate / 100.0, kMostRate / 100.0);

  SvgXml root(m_options.pretty);
  // Only width and height take the rate; the viewBox stays at 100 %, so the marks need no scaling.
  // A box 20 wide at rate 1.5 shows 30pt wide.
  root.Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                    {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
                    {"width", Num((x1 - x0) * rate) + "pt"},
                    {"height", Num((y1 - y0) * rate) + "pt"},
                    {"viewBox", Num(x0) + " " + Num(y0) + " " + Num(x1 - x0) + " " + Num(y1 - y0)}});
  if (!root.Comment(std::string(kSvgKvfKeyword) + webText)) return false;

  // Writing a mark can add a definition as well as an element, so the two are collected apart and
  // the definitions still come first.
  SvgXml defs(m_options.pretty, 2), body(m_options.pretty, 1);
  Background(body, picture.doc, x0, y0, x1 - x0, y1 - y0);
  SvgMarkWriter writer(body, defs, s, picture.list.dh(), picture.list.dv(), m_options.embed_glyphs, IdPrefix(webText));
  auto write = [&](const EPSF* record) {
    for (; record != nullptr; record = record->next)
      for (const Mark& mark : record->marks) writer.Write(mark);
  };
  // Later SVG elements paint over earlier ones, so these fills lie behind the chains.
  for (const EPSF* fill : picture.list.fills()) write(fill);
  picture.list.ForEachChain(write);
  // The writer may still hold back a last fill, which body.text() would lack if read before this
  // call.
  writer.Finish();

  if (!defs.empty()) {
    root.Open("defs", {});
    root.Raw(defs.text());
    root.Close();
  }
  root.Raw(body.text());
  root.Close();
  out = m_options.xml_header ? kXmlHeader + root.text() : root.text();
  return true;
}

bool svg_generator::getKvfDataFromSVG(std::string_view svg, std::string& webText) {
  svg = svg.substr(0, svg.find('\0'));
  if (svg.size() > CMlXMLDocument::kMaxTextBytes) return false;
  CMlXMLDocument doc;
  if (!doc.CreateByXML(std::string(svg))) return false;
  CMlXMLElement root = doc.GetRootElement();
  if (root.IsNull()) return false;
  // Comments nested deeper are not looked at, and the first match wins; webText changes only on a
  // match.
  for (int i = 0, n = root.GetChildCount(); i < n; ++i) {
    const CMlXMLNode child = root.GetChild(i);
    if (child.GetNodeType() != kCommentNode) continue;
    const std::string text = child.GetNodeValue();
    if (text.compare(0, kSvgKvfKeyword.size(), kSvgKvfKeyword) == 0) {
      webText = text.substr(kSvgKvfKeyword.size());
      return true;
    }
  }
  return false;
}

Handle epsf_save_svg(CEqEdit* document, const SvgOptions& options) {
  if (document == nullptr || document->m_root == nullptr) return nullptr;
  // The text records the view rate: taken before the export's rate is set.
  HString kvf;
  eq_save_all(*document, kvf);
  if (kvf.is_empty()) return nullptr;
  Handle packed = MakeKVFWebData(std::move(kvf));
  if (packed == nullptr) return nullptr;
  const std::string web(*packed, size_t(GetHandleSize(packed)));
  DisposeHandle(packed);
  std::string out;
  bool made = false;
  eps_picture(*document, [&](const EpsPicture& picture) { made = svg_generator(options).svg_save(picture, web, out); });
  if (!made || out.empty()) return nullptr;
  // The block holds the document's bytes with no NUL after them, so its length is known only from
  // the handle's size.
  Handle block = new_handle(SInt32(out.size()));
  std::memcpy(*block, out.data(), out.size());
  return block;
}
