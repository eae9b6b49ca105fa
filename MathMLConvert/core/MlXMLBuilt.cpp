#include "MathMLConvert/core/MlXMLBuilt.h"

#include <algorithm>
#include <stdexcept>

#include "MathMLConvert/core/MlXML.h"

namespace {

bool IsPlainAscii(const std::string& text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)) return false;
  }
  return true;
}

bool IsNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}
bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Writes the tree as CMlXMLDocument's writer writes a DOM (see GetXML).
class Writer {
 public:
  Writer(bool pretty, const std::string& namespaceURI) : m_pretty(pretty), m_namespace(namespaceURI) {}

  void Node(const MlBuiltNode& node, int level) {
    switch (node.type) {
      case MlBuiltNode::kElement: Element(node, level); break;
      case MlBuiltNode::kText:
      case MlBuiltNode::kCData: Escaped(node.value, false); break;
      case MlBuiltNode::kComment:
        NewLine(level);
        m_out += "<!--";
        for (char c : node.value) Check(c);
        m_out += node.value;
        m_out += "-->";
        break;
      case MlBuiltNode::kEntityReference:
        m_out += '&';
        m_out += node.name;
        m_out += ';';
        break;
      default: break;
    }
  }

  std::string& Text() { return m_out; }

 private:
  struct Binding {
    std::string_view prefix, uri;
  };

  void Element(const MlBuiltNode& element, int level) {
    NewLine(level);
    const std::size_t scope = m_bindings.size();
    m_out += '<';
    m_out += element.name;
    for (const auto& [name, value] : element.attributes) {
      Declared(name, value);
      m_out += ' ';
      m_out += name;
      m_out += "=\"";
      Escaped(value, true);
      m_out += '"';
    }
    if (element.namespaced) DeclareOwnNamespace(element.Prefix());
    if (element.children.empty()) {
      m_out += "/>";
    } else {
      m_out += '>';
      bool lastWasMarkup = false;
      for (const MlBuiltNode* child : element.children) {
        Node(*child, level + 1);
        lastWasMarkup = child->type == MlBuiltNode::kElement || child->type == MlBuiltNode::kComment;
      }
      if (lastWasMarkup) NewLine(level);
      m_out += "</";
      m_out += element.name;
      m_out += '>';
    }
    m_bindings.resize(scope);
  }

  void Declared(std::string_view name, std::string_view value) {
    if (name == "xmlns") m_bindings.push_back({"", value});
    if (name.substr(0, 6) == "xmlns:") m_bindings.push_back({name.substr(6), value});
  }

  void DeclareOwnNamespace(std::string_view prefix) {
    if (m_namespace.empty()) return;
    for (auto b = m_bindings.rbegin(); b != m_bindings.rend(); ++b)
      if (b->prefix == prefix) {
        if (b->uri == m_namespace) return;
        break;
      }
    m_bindings.push_back({prefix, m_namespace});
    m_out += prefix.empty() ? " xmlns=\"" : " xmlns:";
    if (!prefix.empty()) {
      m_out += prefix;
      m_out += "=\"";
    }
    Escaped(m_namespace, true);
    m_out += '"';
  }

  void NewLine(int level) {
    if (!m_pretty || m_out.empty()) return;
    m_out += '\n';
    m_out.append(static_cast<std::size_t>(level) * 2, ' ');
  }

  // A control character XML 1.0 cannot hold makes the document
  // unwritable (the tree's texts are cleaned; a node changed behind the
  // tree's back can still hold one).
  static void Check(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) throw std::runtime_error("not an XML character");
  }

  void Escaped(std::string_view text, bool attribute) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      Check(text[i]);
      const char* entity = nullptr;
      switch (text[i]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"':
          if (attribute) entity = "&quot;";
          break;
        default: break;
      }
      if (!entity) continue;
      m_out.append(text, plain, i - plain);
      m_out += entity;
      plain = i + 1;
    }
    m_out.append(text, plain, std::string_view::npos);
  }

  bool m_pretty;
  const std::string& m_namespace;
  std::string m_out;
  std::vector<Binding> m_bindings;  // the namespace declarations in scope, innermost last
};

}  // namespace

std::string MlXmlClean(const std::string& text) {
  if (IsPlainAscii(text)) return text;
  const std::u16string wide = MlUtf8ToUtf16(text);
  std::string out;
  out.reserve(text.size());
  // The transcoder writes only whole surrogate pairs.
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
    MlAppendUtf8(out, c);
  }
  return out;
}

bool MlIsXmlName(std::string_view name) {
  if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return IsNameChar(static_cast<unsigned char>(c)); });
}

std::string_view MlBuiltNode::Prefix() const {
  const std::size_t colon = name.find(':');
  return colon == std::string::npos ? std::string_view() : std::string_view(name).substr(0, colon);
}

bool MlBuiltNode::SetAttribute(std::string_view attributeName, const std::string& attributeValue) {
  if (!MlIsXmlName(attributeName)) return false;
  const auto at = std::lower_bound(attributes.begin(), attributes.end(), attributeName,
                                   [](const auto& a, std::string_view n) { return a.first < n; });
  std::string cleaned = MlXmlClean(attributeValue);
  if (at != attributes.end() && at->first == attributeName)
    at->second = std::move(cleaned);
  else
    attributes.emplace(at, std::string(attributeName), std::move(cleaned));
  return true;
}

const std::string* MlBuiltNode::Attribute(std::string_view attributeName) const {
  for (const auto& [n, v] : attributes)
    if (n == attributeName) return &v;
  return nullptr;
}

MlBuiltTree::MlBuiltTree(const std::string& rootName, std::string namespaceURI)
    : m_strNamespace(std::move(namespaceURI)) {
  m_pRoot = MakeElement(rootName);
}

MlBuiltNode* MlBuiltTree::Make(int type, std::string name, std::string value) {
  MlBuiltNode& node = m_nodes.emplace_back();
  node.type = type;
  node.name = std::move(name);
  node.value = std::move(value);
  node.tree = this;
  return &node;
}

MlBuiltNode* MlBuiltTree::MakeElement(const std::string& qualifiedName) {
  if (!MlIsXmlName(qualifiedName)) return nullptr;
  MlBuiltNode* node = Make(MlBuiltNode::kElement, qualifiedName, {});
  node->namespaced = !m_strNamespace.empty();
  return node;
}

MlBuiltNode* MlBuiltTree::MakeText(const std::string& text) { return Make(MlBuiltNode::kText, {}, MlXmlClean(text)); }

MlBuiltNode* MlBuiltTree::MakeComment(const std::string& text) {
  return Make(MlBuiltNode::kComment, {}, MlXmlClean(text));
}

MlBuiltNode* MlBuiltTree::MakeEntityReference(const std::string& entityName) {
  return MlIsXmlName(entityName) ? Make(MlBuiltNode::kEntityReference, entityName, {}) : nullptr;
}

MlBuiltNode* MlBuiltTree::AddParsed(MlBuiltNode* parent, int type, std::string name, std::string value) {
  MlBuiltNode* node = Make(type, std::move(name), std::move(value));
  if (parent) {
    node->parent = parent;
    parent->children.push_back(node);
  } else if (!m_pRoot && type == MlBuiltNode::kElement) {
    m_pRoot = node;
  }
  return node;
}

MlBuiltNode* MlBuiltTree::Copy(const MlBuiltNode& node, bool deep) {
  MlBuiltNode* copy = nullptr;
  switch (node.type) {
    case MlBuiltNode::kElement:
      copy = MakeElement(node.name);
      if (copy) copy->attributes = node.attributes;
      break;
    case MlBuiltNode::kText:
    case MlBuiltNode::kCData: return Make(MlBuiltNode::kText, {}, node.value);
    case MlBuiltNode::kComment: return Make(MlBuiltNode::kComment, {}, node.value);
    case MlBuiltNode::kEntityReference: return MakeEntityReference(node.name);
    default: return nullptr;
  }
  if (!copy || !deep) return copy;
  for (const MlBuiltNode* child : node.children)
    if (MlBuiltNode* c = Copy(*child, true)) Insert(copy, c, false);
  return copy;
}

bool MlBuiltTree::Insert(MlBuiltNode* parent, MlBuiltNode* child, bool first) {
  if (parent->tree != child->tree || parent->type != MlBuiltNode::kElement) return false;
  for (const MlBuiltNode* up = parent; up; up = up->parent)
    if (up == child) return false;
  if (MlBuiltNode* old = child->parent) {
    old->children.erase(std::find(old->children.begin(), old->children.end(), child));
  } else if (child == child->tree->m_pRoot) {
    child->tree->m_pRoot = nullptr;  // the document is left without its root element
  }
  child->parent = parent;
  parent->children.insert(first ? parent->children.begin() : parent->children.end(), child);
  return true;
}

std::string MlBuiltTree::Serialise(bool pretty) const {
  Writer writer(pretty, m_strNamespace);
  writer.Node(*m_pRoot, 0);
  return std::move(writer.Text());
}
