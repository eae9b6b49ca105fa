/*
 * Turns the XML text of a property list into a dictionary of preference values, using the Xerces
 * SAX parser. The entry point at the end sets up a parser with one handler, which tracks the
 * nesting depth, gathers text and stores a value when its element closes. SAX callbacks return
 * nothing, so a refusal leaves them as a thrown StopParsing, which the entry point catches and
 * reports as false. Values collect in a local dictionary that reaches the caller only after the
 * whole document has parsed.
 */
#include "platform/prefstore/PlistReader.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace xc = xercesc;

namespace {

// Counted in UTF-8 bytes over the whole text of one key or value, however many pieces the parser
// delivers it in.
constexpr size_t kMaxValueText = 64 * 1024;
constexpr int kMaxDepth = 64;

struct StopParsing {};

std::string Utf8(const XMLCh* chars, XMLSize_t length) {
  if (length == 0) return {};
  xc::TranscodeToStr out(chars, length, "UTF-8");
  return std::string(reinterpret_cast<const char*>(out.str()), out.length());
}

// A name shorter than the word ends the loop, since its closing zero differs from the next letter,
// so nothing past it is read. The last test refuses longer names, such as "dictx" for "dict".
bool Is(const XMLCh* name, const char* ascii) {
  for (; *ascii != 0; ++name, ++ascii)
    if (*name != XMLCh(*ascii)) return false;
  return *name == 0;
}

bool ParseReal(std::string_view s, double* out) {
  s = PrefTrim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  // from_chars also takes "inf" and "nan", which isfinite refuses; the end test refuses trailing
  // text, as in "1.5x".
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(*out);
}

// Depth 1 is <plist>, 2 its <dict>, 3 the keys and values of that dictionary;
// anything deeper belongs to a value the store does not hold and is skipped.
class PlistHandler : public xc::DefaultHandler {
 public:
  explicit PlistHandler(PrefDictionary* out) : m_out(out) {}

  void startElement(const XMLCh*, const XMLCh* localname, const XMLCh* qname, const xc::Attributes&) override {
    const XMLCh* name = qname != nullptr ? qname : localname;
    if (++m_depth > kMaxDepth) throw StopParsing{};
    if (m_depth == 1) {
      if (!Is(name, "plist")) throw StopParsing{};
    } else if (m_depth == 2) {
      if (m_sawDict || !Is(name, "dict")) throw StopParsing{};
      m_sawDict = true;
    } else if (m_depth == 3) {
      m_text.clear();
      m_element = Is(name, "key") ? Element::kKey
                  : Is(name, "true") ? Element::kTrue
                  : Is(name, "false") ? Element::kFalse
                  : Is(name, "integer") ? Element::kInteger
                  : Is(name, "real") ? Element::kReal
                  : Is(name, "string") ? Element::kString
                                       : Element::kOther;
      // A key must be followed by its value, and a value preceded by a key.
      if ((m_element == Element::kKey) == m_haveKey) throw StopParsing{};
    } else if (m_depth == 4 && m_element != Element::kOther) {
      throw StopParsing{};  // markup inside a key or a simple value
    }
  }

  void endElement(const XMLCh*, const XMLCh*, const XMLCh*) override {
    // The depth drops for every closing element, but only one that closes at depth 3 completes a
    // key or a value; ends inside a skipped array or dictionary go no further.
    if (m_depth-- != 3) return;
    if (m_element == Element::kKey) {
      m_key = m_text;
      m_haveKey = true;
      return;
    }
    // The key is used up before its value is examined, so a return below drops this one pair and
    // the next key is still accepted. When a key occurs twice, the later value that parses
    // replaces the earlier one.
    m_haveKey = false;
    PrefValue v;
    switch (m_element) {
      case Element::kTrue:
      case Element::kFalse:
        if (!PrefTrim(m_text).empty()) throw StopParsing{};
        v = PrefValue::Boolean(m_element == Element::kTrue);
        break;
      case Element::kInteger:
        if (!PrefParseInteger(m_text, &v.integer)) return;  // that key only
        v.kind = PrefValue::Kind::kInteger;
        break;
      case Element::kReal:
        if (!ParseReal(m_text, &v.real)) return;
        v.kind = PrefValue::Kind::kReal;
        break;
      case Element::kString:
        v = PrefValue::String(m_text);
        break;
      default:
        return;
    }
    (*m_out)[m_key] = std::move(v);
  }

  void characters(const XMLCh* chars, const XMLSize_t length) override {
    if (m_depth < 3) {
      for (XMLSize_t i = 0; i < length; ++i)
        if (chars[i] != ' ' && chars[i] != '\t' && chars[i] != '\n' && chars[i] != '\r') throw StopParsing{};
      return;
    }
    if (m_depth != 3 || m_element == Element::kOther) return;
    // Tested before the conversion so that an oversized piece is not transcoded at all, and again
    // on the sum because one XMLCh can become up to three bytes.
    if (length > kMaxValueText) throw StopParsing{};
    m_text += Utf8(chars, length);
    if (m_text.size() > kMaxValueText) throw StopParsing{};
  }

  void endDocument() override {
    // Refuses a list without a dictionary, and one whose last key has no value.
    if (!m_sawDict || m_haveKey) throw StopParsing{};
  }

  // A property list declares nothing. Entities and attribute defaults of the
  // file's own would let a small file make the parser copy gigabytes (an
  // entity referenced in an attribute value, a default copied into every
  // element), so a file that declares them is refused where it does.
  void internalEntityDecl(const XMLCh* const, const XMLCh* const) override { throw StopParsing{}; }
  void externalEntityDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    throw StopParsing{};
  }
  void attributeDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const,
                     const XMLCh* const) override {
    throw StopParsing{};
  }

  // Every external entity and DTD resolves to nothing: nothing is fetched.
  xc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override {
    // The parser takes ownership of the returned source and deletes it, hence the new; the false
    // keeps that source from freeing the static buffer.
    static const XMLByte kNothing[1] = {0};
    return new xc::MemBufInputSource(kNothing, 0, "none", false);
  }

  void warning(const xc::SAXParseException&) override {}
  void error(const xc::SAXParseException&) override { throw StopParsing{}; }
  void fatalError(const xc::SAXParseException&) override { throw StopParsing{}; }

 private:
  enum class Element { kKey, kTrue, kFalse, kInteger, kReal, kString, kOther };
  PrefDictionary* m_out;
  int m_depth = 0;
  bool m_sawDict = false;
  // Set from the end of a key to the end of its value. Two keys in a row are refused because it is
  // still set when the second one starts.
  bool m_haveKey = false;
  Element m_element = Element::kOther;
  std::string m_key;
  std::string m_text;
};

void InitXerces() {
  static std::once_flag once;
  std::call_once(once, [] { xc::XMLPlatformUtils::Initialize(); });
}

}  // namespace

bool dz_read_property_list(std::string_view bytes, PrefDictionary* out) {
  InitXerces();
  PrefDictionary dict;
  try {
    std::unique_ptr<xc::SAX2XMLReader> reader(xc::XMLReaderFactory::createXMLReader());
    reader->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
    // With namespaces off, elements are known by their raw names, the qname that startElement
    // prefers.
    reader->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, false);
    reader->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setFeature(xc::XMLUni::fgXercesSchema, false);
    PlistHandler handler(&dict);
    reader->setContentHandler(&handler);
    // Without this registration the entity and attribute declaration callbacks would not be
    // called, and files with such declarations would not be refused there.
    reader->setDeclarationHandler(&handler);
    reader->setErrorHandler(&handler);
    reader->setEntityResolver(&handler);
    xc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "domain", false);
    reader->parse(input);
  } catch (const StopParsing&) {
    return false;
  } catch (const xc::XMLException&) {
    return false;
  } catch (const xc::SAXException&) {
    return false;
  } catch (const xc::OutOfMemoryException&) {
    // This exception does not derive from XMLException, so it needs a clause of its own.
    return false;
  }
  *out = std::move(dict);
  return true;
}

