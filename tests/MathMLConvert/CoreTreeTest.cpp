// Containers, the root, boxes, slots, phantoms, alignment marks and comments
// in each output format; MathML serialised through the XML layer.
#include <gtest/gtest.h>

#include "MathMLConvert/core/MlAlign.h"
#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlError.h"
#include "XmlCheck.h"

namespace {

// A leaf that writes fixed texts, standing in for the real leaves.
class Leaf : public CMlBase {
 public:
  // The kind does not affect what the leaf writes. It only steers the containers, which ask for it
  // when they look for symbols, single letters or multi-line children.
  explicit Leaf(std::string text, int kind = kMlKindNone) : CMlBase(kind), m_text(std::move(text)) {}
  // The text "fail" returns false before anything is created, so a test can place a failure among
  // good siblings and see what the container has already written by then.
  bool GenerateMathML(CMlContext&, CMlXMLDocument& doc, CMlXMLElement& parent, bool, bool,
                      const st_export_param&) override {
    if (m_text == "fail") return false;
    CMlXMLElement mi = doc.CreateElement("mi");
    mi.AppendChild(doc.CreateTextNode(m_text));
    parent.AppendChild(mi);
    return true;
  }
  // The wrapper lets the expected strings tell a leaf's own output apart from the braces its
  // container adds.
  std::string GenerateKvf(CMlContext&, const st_import_param&) override { return "\\C(" + m_text + ")"; }
  std::string GenerateLatex(CMlContext&, const st_export_param_ltx&) override { return m_text; }
  std::string GenerateAsciiMath(CMlContext&, const st_export_param_asciimath&) override { return m_text; }
  // Blanks on both sides make it visible whether a container joins the texts as they are or tidies
  // the gaps.
  std::string GenerateWolframAlpha(CMlContext&, const st_export_param_asciimath&) override {
    return " " + m_text + " ";
  }
  std::string GenerateMathSpeech(CMlContext&, const st_export_param_mathspeech&) override { return m_text; }
  std::string m_text;
};

// A character run with its run kind, as the character leaf reports it.
class RunLeaf : public Leaf, public CMlSpeechRun {
 public:
  // Reports itself as a character leaf. Runs of kind 2 are joined by the first speech switch in
  // the tests below and runs of kind 1 by the second.
  RunLeaf(std::string text, int run) : Leaf(std::move(text), kMlKindCharacter), m_run(run) {}
  using Leaf::GenerateMathSpeech;
  // Hands back the run kind along with the text, so the container can decide whether to join it to
  // the previous run. Declaring this overload would hide the shorter one from Leaf, hence the
  // using line above.
  std::string GenerateMathSpeech(CMlContext&, const st_export_param_mathspeech&, int& runKind) override {
    runKind = m_run;
    return m_text;
  }
  int m_run;
};

const char* const kNs = " xmlns=\"http://www.w3.org/1998/Math/MathML\"";

st_export_param MathParams() { return st_export_param{}; }

// The values follow the order of the record's fields, with the first one fixed at 0. The casts are
// needed because a braced list does not accept an int variable for a 16-bit field.
st_export_param_mathspeech SpeechParams(int byWord, int whole, int all, int last, int dash) {
  return {0, static_cast<int16_t>(byWord), static_cast<int16_t>(whole), static_cast<int16_t>(all),
          static_cast<int16_t>(last), static_cast<int16_t>(dash)};
}

// Takes over the raw pointers, so children can be created inline in the call. The caller owns the
// returned root and must hold it in a smart pointer.
CMlTopEquation* Root(std::initializer_list<CMlBase*> children) {
  auto* top = new CMlTopEquation;
  for (CMlBase* c : children) top->AddChild(std::unique_ptr<CMlBase>(c));
  return top;
}

// Works like Root but returns a plain box, which can itself be passed as a child to build nested
// trees.
CMlBox* Box(std::initializer_list<CMlBase*> children) {
  auto* box = new CMlBox;
  for (CMlBase* c : children) box->AddChild(std::unique_ptr<CMlBase>(c));
  return box;
}

}  // namespace

TEST(Container, OwnershipAndChildAccess) {
  CMlBox box;
  // AddChild returns the pointer with the type it was given, so the test can go on using the leaf
  // after ownership has moved to the box.
  Leaf* a = box.AddChild(std::make_unique<Leaf>("a"));
  Leaf* b = box.AddChild(std::make_unique<Leaf>("b", kMlKindSymbol));
  EXPECT_EQ(box.GetNumOfChildren(), 2);
  EXPECT_EQ(box.GetChild(1), b);
  // An index equal to the number of children gives null, so a caller can test the result instead
  // of checking the range first.
  EXPECT_EQ(box.GetChild(2), nullptr);
  EXPECT_EQ(b->m_pParent, &box);
  EXPECT_TRUE(box.HasChildrenType(kMlKindSymbol));
  // The returned pointer must stay in scope: it is now the sole owner of the leaf, which is still
  // read through the raw pointer two lines below.
  std::unique_ptr<CMlBase> last = box.RemoveLastChild();
  EXPECT_EQ(last.get(), b);  // handed back to the caller, detached
  EXPECT_EQ(b->m_pParent, nullptr);
  EXPECT_EQ(box.GetNumOfChildren(), 1);
  MlChildList rest = box.RemoveAllChildren();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].get(), a);
  // Taking the last child of an empty box gives null and leaves the box usable.
  EXPECT_EQ(box.RemoveLastChild(), nullptr);
  EXPECT_EQ(box.GetNumOfChildren(), 0);
}

TEST(Container, KvfBoxes) {
  CMlContext context;
  st_import_param p{};
  std::unique_ptr<CMlBox> empty(Box({}));
  EXPECT_EQ(empty->GenerateKvf(context, p), "\\B{}");
  // A box whose single child is a box writes one pair of braces, not two, so extra nesting in the
  // tree does not show in the KVF text.
  std::unique_ptr<CMlBox> nested(Box({Box({new Leaf("x")})}));
  EXPECT_EQ(nested->GenerateKvf(context, p), "\\B{\\C(x)}");
  std::unique_ptr<CMlBox> two(Box({new Leaf("x"), new Leaf("y")}));
  EXPECT_EQ(two->GenerateKvf(context, p), "\\B{\\C(x)\\C(y)}");
}

TEST(Container, KvfOfTheRoot) {
  CMlContext context;
  st_import_param p{};
  std::unique_ptr<CMlTopEquation> empty(Root({}));
  EXPECT_EQ(empty->GenerateKvf(context, p), "\\CONTENT\n{\n\n}\n");
  std::unique_ptr<CMlTopEquation> leaves(Root({new Leaf("x"), new Leaf("y")}));
  // The root supplies the surrounding \B{} when its children are loose leaves. A single box brings
  // its own and is not wrapped again, and a multi-line child stops the wrapping altogether, as the
  // two cases below show.
  EXPECT_EQ(leaves->GenerateKvf(context, p), "\\CONTENT\n{\n\\B{\\C(x)\\C(y)}\n}\n");
  std::unique_ptr<CMlTopEquation> box(Root({Box({new Leaf("x")})}));
  EXPECT_EQ(box->GenerateKvf(context, p), "\\CONTENT\n{\n\\B{\\C(x)}\n}\n");
  std::unique_ptr<CMlTopEquation> lines(Root({new Leaf("m", kMlKindMultiLine), new Leaf("x")}));
  EXPECT_EQ(lines->GenerateKvf(context, p), "\\CONTENT\n{\n\\C(m)\\C(x)\n}\n");
}

TEST(Container, TextFormatsConcatenate) {
  CMlContext context;
  // The inner box leaves no mark in these three formats. In the last one the blanks of
  // neighbouring leaves add up: " a " and " b " give two blanks between the letters.
  std::unique_ptr<CMlTopEquation> top(Root({new Leaf("a"), Box({new Leaf("b"), new Leaf("c")})}));
  EXPECT_EQ(top->GenerateLatex(context, st_export_param_ltx{}), "abc");
  EXPECT_EQ(top->GenerateAsciiMath(context, st_export_param_asciimath{}), "abc");
  EXPECT_EQ(top->GenerateWolframAlpha(context, st_export_param_asciimath{}), " a  b  c ");
}

TEST(Container, SpeechGluesRunsOnlyWhenAsked) {
  CMlContext context;
  std::unique_ptr<CMlBox> box(Box({new RunLeaf("ab", 2), new RunLeaf("cd", 2), new RunLeaf("12", 1), new RunLeaf("3", 1),
                                   new RunLeaf("", 2), new Leaf("plus"), new RunLeaf("x", 2)}));
  EXPECT_EQ(box->GenerateMathSpeech(context, SpeechParams(0, 0, 1, 1, 0)), "ab cd 12 3 plus x");
  // Only runs of kind 2 are joined: "ab" and "cd" become "abcd", while "12" and "3" stay apart.
  // The empty run before "plus" adds neither text nor a second blank.
  EXPECT_EQ(box->GenerateMathSpeech(context, SpeechParams(1, 0, 1, 1, 0)), "abcd 12 3 plus x");
  EXPECT_EQ(box->GenerateMathSpeech(context, SpeechParams(0, 1, 1, 1, 0)), "ab cd 123 plus x");
  // An empty run keeps the previous kind; another child breaks the run.
  std::unique_ptr<CMlBox> broken(Box({new RunLeaf("ab", 2), new RunLeaf("", 1), new RunLeaf("cd", 2), new Leaf(""),
                                      new RunLeaf("ef", 2)}));
  // The empty run of kind 1 does not end the run of kind 2, so "cd" still joins "ab". The plain
  // leaf is silent too, but it is not a run, so "ef" starts a new word.
  EXPECT_EQ(broken->GenerateMathSpeech(context, SpeechParams(1, 0, 1, 1, 0)), "abcd ef");
  std::unique_ptr<CMlBox> silent(Box({new RunLeaf("", 2), new Leaf("")}));
  EXPECT_EQ(silent->GenerateMathSpeech(context, SpeechParams(1, 1, 1, 1, 0)), "");
}

TEST(Container, RootSpeechEndClauses) {
  CMlContext context;
  // The switches are passed on in the order all, last, dash. A closing "end ..." clause is dropped
  // when the first is on and the second off, but only if it is the final part, has text before it
  // and names something after "end". Commas at the very end go as well, while the one inside "a
  // over b, c" stays.
  struct Case {
    std::vector<const char*> parts;
    int all, last, dash;
    const char* expected;
  } cases[] = {
      {{"x over y", "end fraction"}, 1, 0, 0, "x over y"},
      {{"x over y", "end-fraction"}, 1, 0, 1, "x over y"},
      {{"x over y", "end fraction", "plus z"}, 1, 0, 0, "x over y end fraction plus z"},
      {{"x over y", "end fraction"}, 1, 1, 0, "x over y end fraction"},
      {{"a over b,", "", "c,,"}, 0, 0, 0, "a over b, c"},
      {{"end fraction"}, 1, 0, 0, "end fraction"},  // the clause must not begin the text
      {{"x", "end"}, 1, 0, 0, "x end"},
  };
  for (const Case& c : cases) {
    // A new root for each case, since the parts are added as children and would otherwise pile up.
    std::unique_ptr<CMlTopEquation> top(Root({}));
    for (const char* part : c.parts) top->AddChild(std::make_unique<Leaf>(part));
    EXPECT_EQ(top->GenerateMathSpeech(context, SpeechParams(0, 0, c.all, c.last, c.dash)), c.expected) << c.expected;
  }
  // Character leaves directly under the root are spoken only through a box.
  std::unique_ptr<CMlTopEquation> chars(Root({new RunLeaf("ab", 2), new Leaf("c")}));
  EXPECT_EQ(chars->GenerateMathSpeech(context, SpeechParams(1, 1, 1, 1, 0)), "ab c");
}

TEST(ContainerMathML, RowsSpacesAndFailure) {
  CMlContext context;
  MathML m;
  std::unique_ptr<CMlBox> empty(Box({}));
  std::unique_ptr<CMlBox> two(Box({new Leaf("a"), new Leaf("b")}));
  std::unique_ptr<CMlBox> one(Box({new Leaf("c")}));
  st_export_param p = MathParams();
  EXPECT_TRUE(empty->GenerateMathML(context, m.doc, m.root, false, true, p));
  EXPECT_TRUE(two->GenerateMathML(context, m.doc, m.root, false, true, p));
  EXPECT_TRUE(one->GenerateMathML(context, m.doc, m.root, false, true, p));
  EXPECT_TRUE(two->GenerateMathML(context, m.doc, m.root, false, false, p));
  // The four calls append to the same root, so the string shows them in order: an empty box gives
  // a space element, two children get a row, a single child needs none, and with the last flag off
  // the two children stand without a row.
  EXPECT_EQ(m.Xml(), std::string("<math") + kNs +
                         "><mspace/><mrow><mi>a</mi><mi>b</mi></mrow><mi>c</mi><mi>a</mi><mi>b</mi></math>");
  EXPECT_TRUE(XmllintAccepts(m.Xml()));

  MathML content;
  // With the first flag on, the same output goes inside an annotation next to an empty apply
  // element. The empty box goes through the same wrapping with its space element.
  EXPECT_TRUE(two->GenerateMathML(context, content.doc, content.root, true, true, p));
  EXPECT_TRUE(empty->GenerateMathML(context, content.doc, content.root, true, true, p));
  EXPECT_EQ(content.Xml(), std::string("<math") + kNs +
                               "><semantics><apply/><annotation-xml encoding=\"MathML-Presentation\"><mrow><mi>a</mi>"
                               "<mi>b</mi></mrow></annotation-xml></semantics><semantics><apply/>"
                               "<annotation-xml encoding=\"MathML-Presentation\"><mspace/></annotation-xml>"
                               "</semantics></math>");

  MathML failing;
  std::unique_ptr<CMlBox> bad(Box({new Leaf("a"), new Leaf("fail"), new Leaf("z")}));
  // The container stops at the first child that fails: "a" has been written by then and "z" is not
  // reached. The partial output stays in the parent, so the caller must check the result before
  // using the document.
  EXPECT_FALSE(bad->GenerateMathML(context, failing.doc, failing.root, false, false, p));
  EXPECT_EQ(failing.Xml(), std::string("<math") + kNs + "><mi>a</mi></math>");
}

TEST(ContainerMathML, RootStyle) {
  CMlContext context;
  std::unique_ptr<CMlTopEquation> top(Root({new Leaf("x")}));
  top->EditAttribute().m_bSet = true;
  top->EditAttribute().m_iFace = 2;
  top->EditAttribute().m_dSize = 12;
  top->EditAttribute().m_uiColor = 0x0000FF;
  st_export_param p = MathParams();
  MathML full;
  // The flag that wraps a box in semantics has no such effect on the root, which writes its style
  // element straight into the parent.
  EXPECT_TRUE(top->GenerateMathML(context, full.doc, full.root, true, true, p));
  EXPECT_EQ(full.Xml(), std::string("<math") + kNs +
                            "><mstyle mathcolor=\"#0000ff\" mathsize=\"12.0pt\" mathvariant=\"bold\">"
                            "<mi>x</mi></mstyle></math>");
  // Minimising leaves out the size and the variant but keeps the colour.
  p.nMinimizeAttr = 1;
  MathML minimal;
  EXPECT_TRUE(top->GenerateMathML(context, minimal.doc, minimal.root, false, false, p));
  EXPECT_EQ(minimal.Xml(), std::string("<math") + kNs + "><mstyle mathcolor=\"#0000ff\"><mi>x</mi></mstyle></math>");
  top->EditAttribute().m_iFace = 0;
  top->EditAttribute().m_uiColor = 0;
  MathML bare;
  EXPECT_TRUE(top->GenerateMathML(context, bare.doc, bare.root, false, false, p));
  // Face 0 and black give nothing to write, and the size 12 is still held back by minimising. The
  // style element itself remains, without attributes, around the children.
  EXPECT_EQ(bare.Xml(), std::string("<math") + kNs + "><mstyle><mi>x</mi></mstyle></math>");
}

TEST(ContainerMathML, StyleWrappingByChange) {
  CMlBox parent;
  parent.EditAttribute().m_bSet = true;
  parent.EditAttribute().m_dSize = 12;
  parent.EditAttribute().m_iFace = 1;
  auto* node = new Leaf("x");
  parent.AddChild(std::unique_ptr<CMlBase>(node));
  // The node starts as a copy of its parent's record, so only the fields a case sets differently
  // can count as a change.
  node->SetAttribute(parent.Attribute());
  st_export_param p = MathParams();

  // Each row is compared with a black parent of size 12 and face 1. A changed colour or size
  // creates the element, and the face is then written along with it. The percentage size counts as
  // a change but is not written, which leaves an empty element, while size -1 means not given and
  // changes nothing.
  struct Case {
    unsigned colour;
    double size;
    const char* unit;
    int face;
    const char* expected;
  } cases[] = {
      {0xFF0000, 12, "", 1, "<mstyle mathcolor=\"#ff0000\"/>"},
      {0, 12, "", 2, ""},  // a face change alone adds nothing
      {0xFF0000, 12, "", 2, "<mstyle mathcolor=\"#ff0000\" mathvariant=\"bold\"/>"},
      {0, 18, "", 4, "<mstyle mathsize=\"18.0pt\" mathvariant=\"italic\"/>"},
      {0, 145, "%", 1, "<mstyle/>"},
      {0, -1, "", 1, ""},
  };
  for (const Case& c : cases) {
    node->EditAttribute().m_uiColor = c.colour;
    node->EditAttribute().m_dSize = c.size;
    node->EditAttribute().m_strSizeUnit = c.unit;
    node->EditAttribute().m_iFace = c.face;
    MathML m;
    node->MakePresentationSementicsStyle(false, m.doc, m.root, true);
    // An empty expected text stands for no style element at all, in which case the root closes
    // itself; this differs from the row that expects an empty one.
    EXPECT_EQ(m.Xml(), c.expected[0] ? std::string("<math") + kNs + ">" + c.expected + "</math>"
                                     : std::string("<math") + kNs + "/>")
        << c.expected;
  }
  // Black replacing another colour is a change, but is not written.
  parent.EditAttribute().m_uiColor = 0x00FF00;
  node->EditAttribute().m_uiColor = 0;
  // The last row left the size at -1; size and unit go back to the parent's, so the colour is the
  // only difference tested.
  node->EditAttribute().m_dSize = 12;
  node->EditAttribute().m_strSizeUnit = "";
  MathML m;
  node->MakePresentationSementicsStyle(false, m.doc, m.root, true);
  EXPECT_EQ(m.Xml(), std::string("<math") + kNs + "><mstyle/></math>");
  bool colour, size, face;
  node->EditAttribute().m_bSet = false;
  // The three flags are declared without values, so the call has to assign them all. For an unset
  // node they are false even though its colour differs from the parent's.
  node->CheckAttributeChange(colour, size, face, true);
  EXPECT_FALSE(colour || size || face);
  node->EditAttribute().m_bSet = true;
  node->EditAttribute().m_iStyle = 33;
  node->EditAttribute().m_iFace = 1;
  node->CheckAttributeChange(colour, size, face, false);
  // The face equals the parent's, so it is style 33 that makes it count as changed, and only when
  // the last argument is true.
  EXPECT_FALSE(face);
  node->CheckAttributeChange(colour, size, face, true);
  EXPECT_TRUE(face);
  (void)p;
}

TEST(ContainerMathML, EntityReferencesAndWarningComments) {
  CMlBase node;
  MathML m;
  CMlXMLElement mo = m.doc.CreateElement("mo");
  m.root.AppendChild(mo);
  // A name such as "alpha" becomes a real entity reference, while "?" goes in as plain text. The
  // numeric form is also treated as text, so its ampersand is escaped in the output.
  node.AppendEntityReference("?", m.doc, mo);
  node.AppendEntityReference("#x3b1", m.doc, mo);
  node.AppendEntityReference("alpha", m.doc, mo);
  // The number is appended after " : ", the same form the warning list uses. It goes in as an XML
  // comment, so it does not alter the formula.
  node.AppendWarningComment("The Symbol is not supported. Converted to '?'", -3, m.doc, m.root);
  std::string xml = m.Xml();
  EXPECT_EQ(xml, std::string("<math") + kNs +
                     "><mo>?&amp;#x3b1;&alpha;</mo><!--The Symbol is not supported. Converted to '?' : -3--></math>");
  EXPECT_TRUE(XmllintAccepts(xml));
}

TEST(ContainerMathML, PrefixedAndPrettyPrinted) {
  CMlContext context;
  // The prefix given here has to appear on every element in the output, including those the nodes
  // create themselves, and the namespace is then declared for that prefix.
  MathML m("m");
  std::unique_ptr<CMlTopEquation> top(Root({new Leaf("x"), new CMlAlign, new CMlComment("kept -- note-")}));
  // Only the size is filled in and the set flag stays off; the root writes its size all the same.
  top->EditAttribute().m_dSize = 12;
  top->EditAttribute().m_iFace = 0;
  CMlXMLElement semantics = m.doc.CreateElement("semantics");
  m.root.AppendChild(semantics);
  semantics.SetAttribute("definitionURL", "a&b<c\"");
  ASSERT_TRUE(top->GenerateMathML(context, m.doc, semantics, false, false, MathParams()));
  std::string flat = m.Xml(0), pretty = m.Xml(1);
  // XML allows neither a double hyphen inside a comment nor a hyphen right before its end. "kept
  // -- note-" is therefore written with a blank between the two hyphens and another after the
  // last.
  EXPECT_EQ(flat,
            "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:semantics definitionURL=\"a&amp;b&lt;c&quot;\">"
            "<m:mstyle mathsize=\"12.0pt\"><m:mi>x</m:mi><m:malignmark/><!--kept - - note- --></m:mstyle>"
            "</m:semantics></m:math>");
  EXPECT_NE(pretty.find("\n  <m:semantics"), std::string::npos);
  EXPECT_EQ(pretty.rfind("<?xml", 0), std::string::npos);
  EXPECT_EQ(flat.find('\n'), std::string::npos);
  // Pretty printing may add only white space. Removing blanks and line breaks from the pretty
  // text, and blanks from the flat one, which has no line breaks, must leave the same characters.
  std::string squeezed;
  for (char c : pretty)
    if (c != '\n' && c != ' ') squeezed += c;
  std::string flatSqueezed;
  for (char c : flat)
    if (c != ' ') flatSqueezed += c;
  EXPECT_EQ(squeezed, flatSqueezed);
  EXPECT_TRUE(XmllintAccepts(flat, "m:math"));
  EXPECT_TRUE(XmllintAccepts(pretty, "m:math"));
}

TEST(BoxSlotPhantom, SingleLetter) {
  std::unique_ptr<CMlBox> empty(Box({}));
  std::unique_ptr<CMlBox> two(Box({new Leaf("a", kMlKindCharacter), new Leaf("b", kMlKindCharacter)}));
  std::unique_ptr<CMlBox> symbol(Box({new Leaf("s", kMlKindSymbol)}));
  std::unique_ptr<CMlBox> space(Box({new Leaf(" ", kMlKindSpace)}));
  // The box must hold exactly one child, and its kind matters too: a symbol counts as a letter, a
  // space does not.
  EXPECT_FALSE(empty->HasSingleLetter());
  EXPECT_FALSE(two->HasSingleLetter());
  EXPECT_TRUE(symbol->HasSingleLetter());
  EXPECT_FALSE(space->HasSingleLetter());
}

TEST(BoxSlotPhantom, SlotOutput) {
  CMlContext context;
  st_export_param p = MathParams();
  for (int number : {58, 59}) {
    // The slot creates its own box when it is built, and this is its one child. Content goes into
    // that box, not into the slot directly.
    CMlSlot slot(number);
    ASSERT_EQ(slot.GetNumOfChildren(), 1);
    EXPECT_EQ(slot.m_pBox->m_iKind, kMlKindBox);
    slot.m_pBox->AddChild(std::make_unique<Leaf>("a"));
    slot.m_pBox->AddChild(std::make_unique<Leaf>("b"));
    MathML m;
    EXPECT_TRUE(slot.GenerateMathML(context, m.doc, m.root, false, true, p));
    // Number 59 gets a relative size and 58 a script level of 0. The two letters stand directly in
    // the style element, without a row of their own, although the row flag is on.
    EXPECT_EQ(m.Xml(), std::string("<math") + kNs +
                           (number == 59 ? "><mstyle mathsize=\"145%\">" : "><mstyle scriptlevel=\"0\">") +
                           "<mi>a</mi><mi>b</mi></mstyle></math>");
    EXPECT_EQ(slot.GenerateKvf(context, st_import_param{}), "\\T(" + std::to_string(number) + "){\\B{\\C(a)\\C(b)}}");
    EXPECT_EQ(slot.GenerateAsciiMath(context, st_export_param_asciimath{}), "ab");
  }
  // The symbol slot writes its box 1.4 times the size of its surroundings.
  CMlBox outer;
  outer.EditAttribute().m_bSet = true;
  outer.EditAttribute().m_dSize = 12;
  auto* slot = new CMlSlot(59);
  outer.AddChild(std::unique_ptr<CMlBase>(slot));
  slot->m_pBox->AddChild(std::make_unique<Leaf>("a"));
  EXPECT_EQ(slot->GenerateLatex(context, st_export_param_ltx{}), "\\hbox{\\huge $a$}");  // 16.8 pt at base 10
  // Writing LaTeX changes the tree: 12 times 1.4 is stored as 16.8 in the box's own record, which
  // also becomes set. The values remain after the call, so later output from the same box will
  // find them.
  EXPECT_DOUBLE_EQ(slot->m_pBox->Attribute().m_dSize, 16.8);
  EXPECT_TRUE(slot->m_pBox->Attribute().m_bSet);
}

TEST(BoxSlotPhantom, PhantomOutput) {
  CMlContext context;
  CMlBox outer;
  outer.EditAttribute().m_bSet = true;
  auto* phantom = new CMlPhantom;
  outer.AddChild(std::unique_ptr<CMlBase>(phantom));
  phantom->AddChild(std::make_unique<Leaf>("a"));
  phantom->AddChild(std::make_unique<Leaf>("b"));
  // Hidden content is dropped here, kept inside a command in LaTeX, and written out like visible
  // content in the last of the three formats.
  EXPECT_EQ(phantom->GenerateAsciiMath(context, st_export_param_asciimath{}), "");
  EXPECT_EQ(phantom->GenerateLatex(context, st_export_param_ltx{}), "\\phantom{ab}");
  EXPECT_EQ(phantom->GenerateWolframAlpha(context, st_export_param_asciimath{}), " a  b ");
  // Red differs from the set, black outer box, so the MathML gains a style element. It goes
  // outside the phantom, and the row for the two children goes inside.
  phantom->EditAttribute().m_bSet = true;
  phantom->EditAttribute().m_uiColor = 0xFF0000;
  MathML m;
  EXPECT_TRUE(phantom->GenerateMathML(context, m.doc, m.root, false, true, MathParams()));
  EXPECT_EQ(m.Xml(), std::string("<math") + kNs +
                         "><mstyle mathcolor=\"#ff0000\"><mphantom><mrow><mi>a</mi><mi>b</mi></mrow></mphantom>"
                         "</mstyle></math>");
}

TEST(AlignAndComment, Outputs) {
  CMlContext context;
  CMlAlign align;
  st_export_param_ltx ltx{};
  // Three bytes are copied so that the terminating NUL comes along with the line end.
  std::memcpy(ltx.szLineEnd, "\r\n", 3);
  EXPECT_EQ(align.GenerateLatex(context, ltx), "");
  ltx.nWarningComment = 1;
  EXPECT_EQ(align.GenerateLatex(context, ltx), "%The Equation was not converted:align\r\n");
  // The LaTeX comment is the only trace of the unconverted mark: it depends on the parameter
  // switched on above, and nothing is added to the context's list.
  EXPECT_EQ(context.Warnings().OutputToString(), "");
  EXPECT_EQ(align.GenerateKvf(context, st_import_param{}), "&");
  EXPECT_EQ(align.GenerateAsciiMath(context, st_export_param_asciimath{}), "");
  EXPECT_EQ(align.GenerateMathSpeech(context, st_export_param_mathspeech{}), "");
  MathML m;
  EXPECT_TRUE(align.GenerateMathML(context, m.doc, m.root, true, true, MathParams()));
  EXPECT_EQ(m.Xml(), std::string("<math") + kNs +
                         "><semantics><apply/><annotation-xml encoding=\"MathML-Presentation\"><malignmark/>"
                         "</annotation-xml></semantics></math>");

  CMlComment comment("abc");
  // The comment's text follows the percent sign directly, closed by the line end from the
  // parameters. KVF and speech leave the comment out.
  EXPECT_EQ(comment.GenerateLatex(context, ltx), "%abc\r\n");
  EXPECT_EQ(comment.GenerateKvf(context, st_import_param{}), "");
  EXPECT_EQ(comment.GenerateMathSpeech(context, st_export_param_mathspeech{}), "");
}
