// END-TO-END: every equation fixture written as MathML (bare; prefixed with
// entity names; an XHTML page with entity names; content markup), read back,
// opened and saved as a document, and written again gives the same MathML
// after canonicalisation, and the presentation forms read back to the
// fixture's tree. The table lists what cannot come back, each with what is
// in the way; a row listed for restated sizes must differ by nothing else.
// One test per form, so that the forms run side by side.
#include <gtest/gtest.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <memory>
#include <string>

#include "tests/MathMLConvert/MathMLImportSupport.h"
#include "tests/MathMLConvert/XmlCheck.h"
#include "tests/support/TestTrees.h"

namespace {

struct Form {
  const char* id;    // the test's name
  const char* name;  // the tables' name
  st_export_param params;
  bool prefixed;
  bool presentation;  // the tree must come back too
};

st_export_param Params(int16_t ns, int16_t entities, int16_t page, int16_t content) {
  st_export_param p{};
  p.nNamespace = ns;
  p.nEntityMode = entities;
  p.nHTMLPage = page;
  p.nContentMarkup = content;
  return p;
}

const Form kForms[] = {
    {"Bare", "bare", Params(0, 0, 0, 0), false, true},
    {"PrefixedEntityNames", "m: with entity names", Params(1, 2, 0, 0), true, true},
    {"XhtmlPageEntityNames", "XHTML page with entity names", Params(0, 2, 1, 0), false, true},
    {"ContentMarkup", "content markup", Params(0, 0, 0, 1), false, false},
};

void PrintTo(const Form& form, std::ostream* out) { *out << form.name; }

struct NotKept {
  const char* file;
  const char* form;  // a form's name
  const char* why;
};
#include "tests/MathMLConvert/MathMLRoundTripExceptions.inc"
#include "tests/MathMLConvert/MathMLRoundTripContentExceptions.inc"

// What WhatDiffers says when the two texts differ only by mstyles that
// restate the size and colour they inherit.
constexpr char kOnlySizesRestated[] = "sizes restated";

using XmlDoc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// The text parsed as `xmllint --nonet --loaddtd --noent --c14n` parses it:
// entities from the bundled DTD (the page names its own, found through the
// system's catalogue), the DTD's default attributes added.
XmlDoc Parsed(const std::string& mathml, const Form& form) {
  const std::string text = form.params.nHTMLPage ? mathml : WithMathMLDoctype(mathml, form.prefixed);
  constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_DTDLOAD | XML_PARSE_NOENT | XML_PARSE_DTDATTR |
                           XML_PARSE_COMPACT | XML_PARSE_BIG_LINES;
  return XmlDoc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "roundtrip.xml", nullptr, kOptions),
                &xmlFreeDoc);
}

// Canonical XML 1.0 with comments, which is what xmllint --c14n writes.
std::string Canonical(const XmlDoc& doc) {
  if (!doc) return "(not well-formed)";
  xmlChar* out = nullptr;
  const int size = xmlC14NDocDumpMemory(doc.get(), nullptr, XML_C14N_1_0, nullptr, 1, &out);
  std::string canonical = size >= 0 ? std::string(reinterpret_cast<const char*>(out), size) : "(not canonical)";
  xmlFree(out);
  return canonical;
}

const xmlChar* Attribute(const xmlNode* element, const char* name) {
  for (const xmlAttr* a = element->properties; a; a = a->next)
    if (xmlStrEqual(a->name, BAD_CAST name) && a->children) return a->children->content;
  return nullptr;
}

// An mstyle that sets nothing but the mathsize and mathcolor it inherits.
bool RestatesInherited(const xmlNode* e, const xmlChar* size, const xmlChar* colour) {
  if (e->type != XML_ELEMENT_NODE || !xmlStrEqual(e->name, BAD_CAST "mstyle") || !e->properties) return false;
  for (const xmlAttr* a = e->properties; a; a = a->next) {
    const xmlChar* inherited = xmlStrEqual(a->name, BAD_CAST "mathsize")    ? size
                               : xmlStrEqual(a->name, BAD_CAST "mathcolor") ? colour
                                                                            : nullptr;
    if (!inherited || !a->children || !xmlStrEqual(a->children->content, inherited)) return false;
  }
  return true;
}

// Puts the children of each mstyle that restates what it inherits in its
// place.
void UnwrapRestated(xmlNode* parent, const xmlChar* size, const xmlChar* colour) {
  for (xmlNode* child = parent->children; child;) {
    xmlNode* next = child->next;
    if (RestatesInherited(child, size, colour)) {
      next = child->children ? child->children : next;
      while (xmlNode* kid = child->children) {
        xmlUnlinkNode(kid);
        xmlAddPrevSibling(child, kid);
      }
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    } else if (child->type == XML_ELEMENT_NODE) {
      const bool style = xmlStrEqual(child->name, BAD_CAST "mstyle");
      const xmlChar* childSize = style && Attribute(child, "mathsize") ? Attribute(child, "mathsize") : size;
      const xmlChar* childColour = style && Attribute(child, "mathcolor") ? Attribute(child, "mathcolor") : colour;
      UnwrapRestated(child, childSize, childColour);
    }
    child = next;
  }
}

void UnwrapRestated(const XmlDoc& doc) {
  if (doc) UnwrapRestated(reinterpret_cast<xmlNode*>(doc.get()), nullptr, nullptr);
}

constexpr char kNotOpened[] = "the model opens nothing";

std::string TreeOf(const std::string& kvf) {
  CEqn doc;
  return eqtest::LoadEquation(doc, kvf) ? eqtest::Shape(doc.m_root) : kNotOpened;
}

// The import as the program keeps it: opened, then saved as a document.
std::string Saved(const std::string& kvf) {
  CEqn doc;
  return eqtest::LoadEquation(doc, kvf) ? eqtest::SaveEquation(doc) : std::string();
}

// What is in the way of one fixture in one form; empty when it comes back.
std::string WhatDiffers(const std::string& kvf, const Form& form) {
  std::string first, second;
  if (!ExportToMathML(kvf, first, form.params, "", "", "")) return "not written";
  const mathmltest::Imported in = mathmltest::Import(first);
  if (!in.ok) return "not read: " + in.detail + "\n" + first;
  const std::string tree = TreeOf(in.kvf);
  if (tree == kNotOpened) return tree;
  if (form.presentation && tree != TreeOf(kvf)) return "another tree:\n" + TreeOf(kvf) + "\n" + tree;
  if (!ExportToMathML(Saved(in.kvf), second, form.params, "", "", "")) return "not written again";
  if (first == second) return {};
  XmlDoc before = Parsed(first, form), after = Parsed(second, form);
  if (Canonical(before) == Canonical(after)) return {};
  UnwrapRestated(before);
  UnwrapRestated(after);
  if (Canonical(before) == Canonical(after)) return kOnlySizesRestated;
  return "other MathML:\n" + first + "\n" + second;
}

// What a listed row's reason says differs: the tree, or with the tree kept
// the MathML written again.
std::string ExpectedDifference(const char* why) {
  for (const char* reason : kMathMLDiffers)
    if (why == reason) return "other MathML";
  return "another tree";
}

class MathMLRoundTrip : public mathmltest::ImportTest, public ::testing::WithParamInterface<Form> {};

TEST_P(MathMLRoundTrip, FixturesComeBack) {
  const Form& form = GetParam();
  std::map<std::string, const char*> listed;
  for (const NotKept& row : kNotKept)
    if (row.form == std::string(form.name)) listed[row.file] = row.why;
  for (const NotKept& row : kContentNotKept)
    if (row.form == std::string(form.name)) listed[row.file] = row.why;
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    SCOPED_TRACE(fixture.file + ", " + form.name);
    const std::string differs = WhatDiffers(eqtest::ReadEquationFixture(fixture), form);
    const auto row = listed.find(fixture.file);
    if (row == listed.end())
      EXPECT_EQ(differs, "");
    else if (row->second == kSizeRestated)
      EXPECT_EQ(differs, kOnlySizesRestated) << "listed for restated sizes";
    else if (!form.presentation)
      EXPECT_NE(differs, "") << "comes back now: take it off the table";
    else
      EXPECT_EQ(differs.substr(0, differs.find(':')), ExpectedDifference(row->second)) << row->second << "\n" << differs;
  }
}

// The named and the numbered MathML of a fixture read alike: a character
// has one reading however it is written. Symbols that share a character
// are told apart by name only; by number the reader takes the symbol
// table's preferred one.
class MathMLEntityNames : public mathmltest::ImportTest {};

TEST_F(MathMLEntityNames, ReadAsTheirNumbers) {
  // None now: the left-up harpoon with labels (lharpoonup, leftharpoonup)
  // reads as its long arrow by either name.
  const std::map<std::string, const char*> sharedCharacter = {};
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    const std::string kvf = eqtest::ReadEquationFixture(fixture);
    std::string numbered;
    ASSERT_TRUE(ExportToMathML(kvf, numbered, kForms[0].params, "", "", ""));
    const mathmltest::Imported byNumber = mathmltest::Import(numbered);
    for (const Form* form : {&kForms[1], &kForms[2]}) {
      SCOPED_TRACE(fixture.file + ", " + form->name);
      std::string named;
      ASSERT_TRUE(ExportToMathML(kvf, named, form->params, "", "", ""));
      const mathmltest::Imported byName = mathmltest::Import(named);
      EXPECT_EQ(byName.warnings, byNumber.warnings);
      const auto shared = sharedCharacter.find(fixture.file);
      if (shared == sharedCharacter.end())
        EXPECT_EQ(byName.content, byNumber.content);
      else
        EXPECT_NE(byName.content, byNumber.content) << "reads alike now: take it off the list";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, MathMLRoundTrip, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<Form>& info) { return std::string(info.param.id); });

}  // namespace
