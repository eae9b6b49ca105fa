// The MathML writer: the tree's markup in "math" and "semantics" with the
// annotations, serialised, cleaned, and put out bare or in an XHTML page.
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/kvf/KvfExport.h"

namespace {

constexpr char kMathMLNamespace[] = "http://www.w3.org/1998/Math/MathML";
constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";
constexpr char kProductHost[] = "www.dezodavov.example";

enum NamespaceMode : int { kNoNamespace = 0, kPrefixM = 1, kDefaultNamespace = 2 };

// The namespace markup of the "math" element. Inside a page the math must
// be MathML whatever the option: without a declaration of its own it would
// take the page's XHTML namespace.
int MathNamespace(const st_export_param& params) {
  if (params.nNamespace == kPrefixM) return kPrefixM;
  if (params.nNamespace == kDefaultNamespace || params.nHTMLPage != 0) return kDefaultNamespace;
  return kNoNamespace;
}

}  // namespace

// MathJax 2.7.9 as the npm registry publishes it (the delivery network
// serves the package's files unchanged).
const CMlPageScript kMlMathJaxScript = {
    "https://cdn.jsdelivr.net/npm/mathjax@2.7.9/MathJax.js?config=TeX-AMS-MML_HTMLorMML",
    "sha384-vi9R4hb1goLJPJDHY+dOmXxcY3HGv6tJIwHxy5JunOTxJGHbsSuubPgl++SNxYYi"};

CMlKvf::CMlKvf(const st_export_param& params, std::string comment, std::string kvfAnnotation, std::string texAnnotation,
               CMlPageScript script)
    : CMlKvfExport(kKvfMathMLPolicy, params.nWarningComment == 1),
      m_Params(params),
      m_strComment(std::move(comment)),
      m_strKvfAnnotation(std::move(kvfAnnotation)),
      m_strTexAnnotation(std::move(texAnnotation)),
      m_Script(std::move(script)) {}

bool CMlKvf::OutputMathML(std::string& out) {
  if (!Root()) return false;
  const int ns = MathNamespace(m_Params);
  CMlXMLDocument doc(m_Context);
  if (ns == kPrefixM) doc.SetPrefix("m");
  if (!doc.CreateByRoot("root", "")) return false;
  CMlXMLElement root = doc.GetRootElement();
  CMlXMLElement math = doc.CreateElement("math");
  root.AppendChild(math);
  if (ns == kPrefixM) math.SetAttribute("xmlns:m", kMathMLNamespace);
  if (ns == kDefaultNamespace) math.SetAttribute("xmlns", kMathMLNamespace);
  // The document is one displayed equation: a browser draws a page's inline
  // math in the text style, its limits beside the sums.
  if (m_Params.nHTMLPage != 0) math.SetAttribute("display", "block");
  CMlXMLElement semantics = doc.CreateElement("semantics");
  math.AppendChild(semantics);
  if (!Root()->GenerateMathML(m_Context, doc, semantics, false, false, m_Params)) return false;

  const std::pair<const char*, const std::string*> annotations[] = {{"Dezodavov", &m_strKvfAnnotation},
                                                                      {"TeX", &m_strTexAnnotation}};
  for (const auto& [encoding, text] : annotations) {
    if (text->empty()) continue;
    CMlXMLElement annotation = doc.CreateElement("annotation");
    semantics.AppendChild(annotation);
    annotation.SetAttribute("encoding", encoding);
    annotation.AppendChild(doc.CreateTextNode(*text));
  }

  std::string xml;
  // A document that does not serialise is a failure (error 2 recorded),
  // never an empty equation.
  if (!doc.GetXML(m_Params.nFormatIndent == 1 ? 1 : 0, xml)) return false;
  std::string mathml = RemoveRoot(MlReplaceAmpUnicode(std::move(xml)), ns == kPrefixM);
  if (m_Params.nHTMLPage != 0)
    out = Page(mathml);
  else if (m_strComment.empty())
    out = std::move(mathml);  // a long equation's text is not copied again
  else
    out = "<!-- " + MlXmlCommentText(m_strComment) + " -->\n" + mathml;
  return true;
}

std::string CMlKvf::Page(const std::string& mathml) const {
  // The internal subset declares what the page uses beyond XHTML 1.1 and
  // MathML 2, so that the page is valid against its own DOCTYPE: the
  // script's integrity check, the direction of a right-to-left root, and
  // the prefix of prefixed MathML.
  const bool prefixed = MathNamespace(m_Params) == kPrefixM;
  std::string page =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\"  "
      "\"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\" [\n";
  if (prefixed) page += "<!ENTITY % MATHML.prefixed \"INCLUDE\">\n<!ENTITY % MATHML.prefix \"m\">\n";
  page += "<!ATTLIST script integrity CDATA #IMPLIED crossorigin CDATA #IMPLIED>\n";
  page += std::string("<!ATTLIST ") + (prefixed ? "m:" : "") + "mrow dir (ltr|rtl) #IMPLIED>\n]>\n";
  page += std::string("<html xmlns=\"") + kXhtmlNamespace + "\" xml:lang=\"en\">\n";
  page += "<head>\n";
  page += std::string("<title>Dezodavov Equation - ") + kProductHost + " </title>\n";
  page += "<script type=\"text/javascript\" src=\"" + MlXmlEscapedText(m_Script.address) + "\"";
  if (!m_Script.integrity.empty())
    page += " integrity=\"" + MlXmlEscapedText(m_Script.integrity) + "\" crossorigin=\"anonymous\"";
  page += "></script>\n</head>\n\n<body>\n\n";
  if (!m_strComment.empty()) page += "<!-- " + MlXmlCommentText(m_strComment) + " -->\n";
  return page + mathml + "\n\n</body>\n</html>\n";
}

std::string CMlKvf::RemoveRoot(std::string text, bool prefixed) {
  const std::string name = prefixed ? "m:math" : "math";
  const std::size_t start = text.find("<" + name);
  if (start != std::string::npos) text.erase(0, start);
  const std::string endTag = "</" + name + ">";
  const std::size_t end = text.find(endTag);
  if (end != std::string::npos) text.erase(end + endTag.size());
  return text;
}
