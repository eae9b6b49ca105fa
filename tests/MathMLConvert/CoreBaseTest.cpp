// The node base: style attribute comparisons, the shared text helpers and
// the KVF attribute list.
#include <gtest/gtest.h>

#include <functional>

#include "MathMLConvert/core/MlBox.h"

namespace {

// Builds a set record with size 12, style 2 and colour left at its default, so two records made
// here differ only in face, font name or font index. A test that needs another difference changes
// that one field afterwards.
CMlAttribute Attr(int face, const std::string& font = "Times", int fontIndex = 1) {
  CMlAttribute a;
  a.m_bSet = true;
  a.m_iFace = face;
  a.m_strFontName = font;
  a.m_iFontIndex = fontIndex;
  a.m_dSize = 12;
  a.m_iStyle = 2;
  return a;
}

// The braces zero the remaining fields, so a KVF list asked for with this record depends on the
// platform and version alone.
st_import_param Import(int platform, int version) {
  st_import_param p{};
  p.nPlatform = static_cast<int16_t>(platform);
  p.nVersion = static_cast<int16_t>(version);
  return p;
}

// Sets the dash choice alone; the other fields stay zero, which the dash helpers under test can do
// without.
st_export_param_mathspeech Speech(int dash) {
  st_export_param_mathspeech p{};
  p.nDashBetweenWords = static_cast<int16_t>(dash);
  return p;
}

}  // namespace

TEST(Attribute, NewRecordIsUnset) {
  CMlAttribute a;
  EXPECT_FALSE(a.m_bSet);
  EXPECT_EQ(a.m_dSize, -1);
  EXPECT_EQ(a.m_iFace, -1);
  EXPECT_EQ(a.m_iFontIndex, -1);
  EXPECT_EQ(a.m_iStyle, -1);
  EXPECT_EQ(a.m_uiColor, 0u);
  EXPECT_EQ(a.m_iColorIndex, 0);
}

TEST(Attribute, EqualityRules) {
  // An italic face on the plain font name matches the italic font with no face: 4 with "Times" on
  // the left equals 0 with "Times Italic" on the right. Bold, face 2, gets no such match two lines
  // below.
  EXPECT_TRUE(Attr(4, "Times") == Attr(0, "Times Italic"));
  EXPECT_FALSE(Attr(0, "Times Italic") == Attr(4, "Times"));  // one way only
  EXPECT_FALSE(Attr(2, "Times") == Attr(0, "Times Italic"));
  // A face of -1 means none was given and matches face 2 from either side, provided the font name
  // and the other compared fields agree.
  EXPECT_TRUE(Attr(-1, "Times") == Attr(2, "Times"));
  EXPECT_TRUE(Attr(2, "Times") == Attr(-1, "Times"));
  CMlAttribute other = Attr(2);
  other.m_bSet = false;  // neither set flag nor nudges count
  other.m_iNudgeX = 5;
  EXPECT_TRUE(Attr(2) == other);
  // The unary plus turns each lambda into a plain function pointer. Without it every lambda has a
  // type of its own, and the braced list would have no common element type to loop over.
  for (auto change : {+[](CMlAttribute& a) { a.m_iStyle = 3; }, +[](CMlAttribute& a) { a.m_uiColor = 1; },
                      +[](CMlAttribute& a) { a.m_iColorIndex = 2; }, +[](CMlAttribute& a) { a.m_strSizeUnit = "%"; },
                      +[](CMlAttribute& a) { a.m_dSize = 10; }, +[](CMlAttribute& a) { a.m_iFontIndex = 7; }}) {
    // A fresh copy for each change, so each field is shown to break equality by itself rather than
    // together with the changes before it.
    CMlAttribute b = Attr(2);
    change(b);
    EXPECT_FALSE(Attr(2) == b);
  }
}

TEST(Attribute, EqualSizeFaceColor) {
  // With neither face nor size given, the left record agrees with one of face 2 and size 12, since
  // unset fields on this side are not held against the other.
  CMlAttribute loose = Attr(-1);
  loose.m_dSize = -1;
  EXPECT_TRUE(loose.IsEqualSizeFaceColor(Attr(2)));
  EXPECT_FALSE(Attr(2).IsEqualSizeFaceColor(Attr(4)));
  CMlAttribute red = Attr(2);
  red.m_uiColor = 0xFF0000;
  EXPECT_FALSE(red.IsEqualSizeFaceColor(Attr(2)));
  // Styles 33 to 35 make the test fail even for a record compared with itself, so a caller cannot
  // take identical records to mean a true result. Style 36 just below passes again.
  for (int style : {33, 34, 35}) {
    CMlAttribute s = Attr(2);
    s.m_iStyle = style;
    EXPECT_FALSE(s.IsEqualSizeFaceColor(s)) << style;
  }
  CMlAttribute sans = Attr(2);
  sans.m_iStyle = 36;
  EXPECT_TRUE(sans.IsEqualSizeFaceColor(sans));
}

TEST(Attribute, UnitRatios) {
  struct Case {
    const char* unit;
    double ratio;
  } cases[] = {{"em", 220},    {"ex", 140},    {"pt", 50},  {"in", 3613.5}, {"mm", 142.26},
               {"cm", 1422.6}, {"pc", 600},    {"", 1.0},   {"EM", 1.0},    {"px", 1.0}};
  // Units are matched by exact lower-case text. An empty, upper-case or unlisted unit gives 1.0,
  // so multiplying by the ratio leaves the number as it was.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(CMlAttribute::GetUnitRatio(c.unit), c.ratio) << c.unit;
  // 2.5 em times 220 is 550. The cast cuts off any fraction, so a ratio slightly too small would
  // show up here as 549.
  EXPECT_EQ(static_cast<int>(2.5 * CMlAttribute::GetUnitRatio("em")), 550);
}

TEST(NodeBase, TextHelpers) {
  struct Case {
    std::string in, trimmed, parenthesisRemoved;
  } cases[] = {
      {"  ab   ", "ab ", "ab "},         {"   ", "", ""},       {"", "", ""},
      {"( a+b )", "( a+b )", "a+b "},  {"(a)+(b)", "(a)+(b)", "a)+(b"}, {"(", "(", "("},
      {"ab", "ab", "ab"},               {"()", "()", ""},
  };
  // Leading blanks all go, while a run of trailing ones shrinks to a single blank: "  ab   "
  // becomes "ab ". The parenthesis helper looks only at the first and last characters, so
  // "(a)+(b)" loses two that are not a pair, and it then trims what is left: "( a+b )" gives "a+b
  // ". A lone "(" stays, as there is no second character to close it.
  for (const Case& c : cases) {
    EXPECT_EQ(CMlBase::TrimString(c.in), c.trimmed) << c.in;
    EXPECT_EQ(CMlBase::RemoveParenthesisAndTrim(c.in), c.parenthesisRemoved) << c.in;
  }
  EXPECT_EQ(CMlBase::TrimString("\tab\t"), "\tab\t");  // only 0x20 is a blank
  EXPECT_EQ(CMlBase::PutAsciiMathParenthesis("x"), "x");
  EXPECT_EQ(CMlBase::PutAsciiMathParenthesis("xy"), "(xy)");
  // Text longer than one character is wrapped without looking for parentheses already there, so
  // calling the helper twice on such text nests them.
  EXPECT_EQ(CMlBase::PutAsciiMathParenthesis("(x)"), "((x))");
}

// A node reads the one shared default record until something writes its
// own: reading never makes one, a write never reaches the default, and a
// record set or edited again stays where it was made.
TEST(NodeBase, ANodeOwnsARecordOnlyOnceOneIsWritten) {
  CMlBox fresh, written;
  EXPECT_FALSE(fresh.HasOwnAttribute());
  EXPECT_EQ(&fresh.Attribute(), &written.Attribute());
  bool colour, size, face;
  fresh.CheckAttributeChange(colour, size, face, true);
  // Reading an unset node is allowed and gives the default values as text: size -1 with the unit
  // pt, and colour 0 padded to six digits.
  EXPECT_EQ(fresh.GetFontSize() + fresh.GetColor(), "-1.0pt#000000");
  EXPECT_FALSE(fresh.HasOwnAttribute()) << "a read made a record";

  written.EditAttribute().m_iFace = 2;
  ASSERT_TRUE(written.HasOwnAttribute());
  // The address is kept to show that SetAttribute and EditAttribute write into the record the node
  // already owns. A reference taken before the first write would be to the shared default instead,
  // and would not see the node's later values.
  const CMlAttribute* own = &written.Attribute();
  EXPECT_EQ(fresh.Attribute().m_iFace, -1) << "the write reached the shared default";
  EXPECT_EQ(CMlBox().Attribute().m_iFace, -1);
  written.SetAttribute(Attr(4));
  written.EditAttribute().m_dSize = 9;
  EXPECT_EQ(&written.Attribute(), own);
  EXPECT_EQ(written.Attribute().m_iFace, 4);
  EXPECT_EQ(written.Attribute().m_strFontName, "Times");

  fresh.SetAttribute(Attr(2, "Symbol"));
  EXPECT_TRUE(fresh.HasOwnAttribute());
  EXPECT_EQ(fresh.Attribute(), Attr(2, "Symbol"));
  // A record handed to the constructor counts as a write, so such a node owns one from the start.
  EXPECT_TRUE(CMlBase(kMlKindSymbol, Attr(1)).HasOwnAttribute());
}

TEST(NodeBase, DashesInSpokenPhrases) {
  EXPECT_EQ(CMlBase::GetDash(Speech(1)), "-");
  EXPECT_EQ(CMlBase::GetDash(Speech(2)), " ");
  // The last argument adds up 1 for a blank in front and 2 for a blank behind; 3 gives both and 0
  // neither. The dash setting changes only the blank inside the phrase, so the outer blanks stay
  // blanks even with dashes on.
  EXPECT_EQ(CMlBase::AddDash("end fraction", Speech(1), 3), " end-fraction ");
  EXPECT_EQ(CMlBase::AddDash("end fraction", Speech(0), 1), " end fraction");
  EXPECT_EQ(CMlBase::AddDash("end fraction", Speech(0), 2), "end fraction ");
  EXPECT_EQ(CMlBase::AddDash("end fraction", Speech(1), 0), "end-fraction");
}

TEST(NodeBase, StyleTexts) {
  CMlBox node;
  node.EditAttribute().m_uiColor = 0xFF0000;
  EXPECT_EQ(node.GetColor(), "#ff0000");
  node.EditAttribute().m_uiColor = 0x00000A;
  EXPECT_EQ(node.GetColor(), "#00000a");
  node.EditAttribute().m_dSize = 12;
  EXPECT_EQ(node.GetFontSize(), "12.0pt");
  node.EditAttribute().m_dSize = 145;
  node.EditAttribute().m_strSizeUnit = "%";
  EXPECT_EQ(node.GetFontSize(), "145.0%");
  // Bold is 2 and italic 4, and their sum 6 gives both. Faces 0 and 1 give an empty text, while
  // the unset face -1 reads as bold-italic, so code that wants no variant for an unset face has to
  // test for -1 first.
  const std::pair<int, const char*> faces[] = {{1, ""}, {2, "bold"}, {4, "italic"}, {6, "bold-italic"},
                                               {0, ""}, {-1, "bold-italic"}};
  for (auto [face, text] : faces) {
    node.EditAttribute().m_iFace = face;
    EXPECT_EQ(node.GetFontFace(), text) << face;
  }
}

TEST(NodeBase, AttributeSearchAndSiblings) {
  CMlBox outer;
  outer.EditAttribute().m_bSet = true;
  auto* inner = new CMlBox;
  // The raw pointers stay usable after the nodes go into the tree, because each parent owns its
  // children and the outermost box lives until the test ends.
  auto* leaf = new CMlBase(kMlKindSymbol);
  leaf->EditAttribute().m_bSet = true;  // its own attribute is never the answer
  outer.AddChild(std::unique_ptr<CMlBase>(inner));
  inner->AddChild(std::unique_ptr<CMlBase>(leaf));
  inner->AddChild(std::make_unique<CMlBase>(kMlKindSpace));
  // The search starts at the parent. The inner box is not set, so the answer comes from the outer
  // one; the outer box has no parent and therefore gets null, although it is set itself.
  EXPECT_EQ(leaf->GetExistAttribute(), &outer.Attribute());
  EXPECT_EQ(outer.GetExistAttribute(), nullptr);
  EXPECT_TRUE(leaf->HasSiblingType(kMlKindSpace));
  // The leaf is the only symbol in its box, so this holds only because a node counts among its own
  // siblings.
  EXPECT_TRUE(leaf->HasSiblingType(kMlKindSymbol));
  EXPECT_FALSE(leaf->HasSiblingType(kMlKindCharacter));
}

// While a conversion runs, each node keeps its nearest set ancestor; every
// change of a set flag or a parent on the way must show in the answers at
// once, as the walk up the tree gives them.
TEST(NodeBase, KeptAttributeSearchFollowsEveryChange) {
  CMlBox outer, other;
  auto* middle = outer.AddChild(std::make_unique<CMlBox>());
  auto* inner = middle->AddChild(std::make_unique<CMlBox>());
  auto* leaf = inner->AddChild(std::make_unique<CMlBase>(kMlKindSymbol));
  auto* sibling = inner->AddChild(std::make_unique<CMlBase>(kMlKindSymbol));
  // The plain walk serves as the reference. It begins at the parent, so a node's own record is
  // skipped, and it returns the address of the record, which lets the test tell two equal records
  // apart.
  const auto walked = [](const CMlBase& node) -> const CMlAttribute* {
    for (const CMlBase* up = node.m_pParent; up; up = up->m_pParent)
      if (up->Attribute().m_bSet) return &up->Attribute();
    return nullptr;
  };
  // The steps are cumulative and their order matters: each one changes the tree the previous one
  // left. The move takes the inner box with both its leaves from the middle box, and so needs that
  // box still in place there.
  const struct Step {
    const char* change;
    std::function<void()> make;
  } steps[] = {
      {"none set", [] {}},
      {"the top set", [&] { outer.EditAttribute().m_bSet = true; }},
      {"an inner box set", [&] { inner->EditAttribute().m_bSet = true; }},
      {"the inner box given an unset record", [&] { inner->SetAttribute(CMlAttribute()); }},
      {"the leaf set (never its own answer)", [&] { leaf->EditAttribute().m_bSet = true; }},
      {"the inner box moved under an unset box", [&] { other.AddChild(middle->RemoveLastChild()); }},
      {"that box given a set record", [&] { other.SetAttribute(Attr(2)); }},
      {"the top unset", [&] { outer.EditAttribute().m_bSet = false; }},
  };
  // It has a name so that it lives through the whole loop; an unnamed temporary would be destroyed
  // before the first step ran.
  const MlStyleEra kept;
  for (const Step& step : steps) {
    step.make();
    // All five nodes are asked after each step, so each has answered before the next change. An
    // answer held over from an earlier step would differ from the walk, including for the middle
    // box, which stays behind when the inner one moves.
    for (const CMlBase* node : std::initializer_list<const CMlBase*>{&outer, middle, inner, leaf, sibling})
      EXPECT_EQ(node->GetExistAttribute(), walked(*node)) << step.change;
  }
  // The leaf now hangs below the second tree. Clearing the flag on its former top in the last step
  // must not affect it.
  EXPECT_EQ(leaf->GetExistAttribute(), &other.Attribute());
}

TEST(NodeBase, ScriptSizesReachSetLeavesWithoutSize) {
  CMlBox box;
  auto* unsetLeaf = new CMlBase;
  auto* sizedLeaf = new CMlBase;
  auto* setLeaf = new CMlBase;
  setLeaf->EditAttribute().m_bSet = true;
  sizedLeaf->EditAttribute().m_bSet = true;
  sizedLeaf->EditAttribute().m_dSize = 9;
  box.AddChild(std::unique_ptr<CMlBase>(unsetLeaf));
  box.AddChild(std::unique_ptr<CMlBase>(sizedLeaf));
  box.AddChild(std::unique_ptr<CMlBase>(setLeaf));
  double s1 = 50, s2 = 35;
  int level = 1;
  // Level 1 is the normal size, so nothing is written. Further down, level 2 takes the first size
  // with its unit and level 3 the second, and only in a leaf that is set and has no size yet.
  box.SetMathMLScriptFontSize(level, s1, "%", s2, "%");
  EXPECT_EQ(setLeaf->Attribute().m_dSize, -1);
  level = 3;
  box.SetMathMLScriptFontSize(level, s1, "%", s2, "pt");
  EXPECT_EQ(setLeaf->Attribute().m_dSize, 35);
  EXPECT_EQ(setLeaf->Attribute().m_strSizeUnit, "pt");
  EXPECT_EQ(sizedLeaf->Attribute().m_dSize, 9);
  EXPECT_EQ(unsetLeaf->Attribute().m_dSize, -1);
  // The size has to be cleared first. The 35 written by the call before would otherwise count as
  // the leaf's own size and be kept, just as the 9 is.
  setLeaf->EditAttribute().m_dSize = -1;
  level = 2;
  box.SetMathMLScriptFontSize(level, s1, "%", s2, "pt");
  EXPECT_EQ(setLeaf->Attribute().m_dSize, 50);
  EXPECT_EQ(setLeaf->Attribute().m_strSizeUnit, "%");
}

TEST(NodeBase, PhantomColourAndDefaultFace) {
  CMlBox top;
  auto* phantom = new CMlPhantom;
  auto* hidden = new CMlBase;
  auto* visible = new CMlBase;
  phantom->AddChild(std::unique_ptr<CMlBase>(hidden));
  top.AddChild(std::unique_ptr<CMlBase>(phantom));
  top.AddChild(std::unique_ptr<CMlBase>(visible));
  // The call is made on the top box, yet the colour lands only on the leaf below the phantom,
  // which also becomes set so that the colour takes effect. The leaf beside the phantom is passed
  // over.
  top.SetPhantomColor(0xFFFFFF, 7, false);
  EXPECT_TRUE(hidden->Attribute().m_bSet);
  EXPECT_EQ(hidden->Attribute().m_uiColor, 0xFFFFFFu);
  EXPECT_EQ(hidden->Attribute().m_iColorIndex, 7);
  EXPECT_FALSE(visible->Attribute().m_bSet);
  EXPECT_FALSE(phantom->Attribute().m_bSet);  // containers keep their own
  // Turns the unset face -1 into 0, meaning an explicit plain face, in leaves only; the box keeps
  // its -1.
  top.SetFontFaceDefaultToNone();
  EXPECT_EQ(visible->Attribute().m_iFace, 0);
  EXPECT_EQ(top.Attribute().m_iFace, -1);
}

TEST(KvfAttribute, ListsByTargetAndForm) {
  CMlBase leaf;
  // For an unset leaf the version decides. On platform 1, version 569 still gets a list holding
  // only the closing 1, while from 570 on the list is left out, as it is here on platform 0.
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(1, 569), 0, true), "[,,,,,,,,,1]");
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(1, 570), 0, true), "");
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(0, 300), 0, true), "");

  // This reference stays bound to the leaf's own record, so each assignment below changes what the
  // next call writes. The expected lists depend on the order of these edits.
  CMlAttribute& a = leaf.EditAttribute();
  a.m_bSet = true;
  a.m_iFace = 1;
  a.m_dSize = 12;
  a.m_uiColor = 0xFF0000;
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(1, 977), 0, true), "");  // defaults; size and colour ignored

  a.m_iFace = 2;
  a.m_iColorIndex = 3;
  // The list has ten places: nudges in 1 and 2, style in 4, font index in 6, size in 7, face in 8,
  // colour index in 9, and a closing 1 for platform 1. The final flag lets the size in. With false
  // on platform 0, both the size and the closing 1 stay empty.
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(1, 977), 0, true), "[,,,,,,12,2,3,1]");
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(0, 977), 0, false), "[,,,,,,,2,3,]");
  a.m_iFace = 0;
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(1, 977), 0, true), "[,,,,,,12,0,3,1]");  // a colour of its own stays
  a.m_iColorIndex = 0;
  // Colour index 0 leaves its place empty, whereas face 0 is still written, because it differs
  // from the default face 1.
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(1, 977), 0, true), "[,,,,,,12,0,,1]");
  a.m_iColorIndex = 3;

  a.m_iFace = 2;
  a.m_dSize = 12.5;
  a.m_iNudgeX = 110;
  a.m_iNudgeY = -22;
  a.m_iStyle = 33;
  a.m_iFontIndex = 4;  // not written with a special alphabet
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(1, 977), 0, true), "[110,-22,,33,,,12.5,2,3,1]");
  // With 1 as the second number the nudges are left out, although the record still has them; the
  // rest of the list is unchanged.
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(1, 977), 1, true), "[,,,33,,,12.5,2,3,1]");
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(1, 569), 0, true), "[,,,33,,,12.5,2,3,1]");  // no nudges yet
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(0, 370), 2, true), "[110,-22,,33,,,,,3,]");
  // The template form drops size, face and the closing 1 but keeps nudges, style and colour index.
  // For platform 0 it gives nothing at all.
  EXPECT_EQ(leaf.GenerateKvfTemplateAttribute(Import(1, 977)), "[110,-22,,33,,,,,3,]");
  EXPECT_EQ(leaf.GenerateKvfTemplateAttribute(Import(0, 977)), "");
  a.m_iStyle = 2;
  // Style 2 is an ordinary one, so the font index 4 now appears in the sixth place, which stayed
  // empty under style 33.
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(1, 977), 1, false), "[,,,2,,4,,2,3,1]");

  // A given record writes only what it gives.
  CMlAttribute fence;
  // The leaf's own record still holds nudges, a size and a font index. None of them appear below,
  // so the given record replaces it and is not merged with it.
  fence.m_bSet = true;
  fence.m_iFace = -1;
  fence.m_iColorIndex = 5;
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(1, 977), fence, 0, true), "[,,,,,,,,5,1]");
  EXPECT_EQ(leaf.GenerateKvfAttribute(Import(0, 977), fence, 0, false), "[,,,,,,,,5,]");
}

// A structure's sign under an equation writes the size and colour the
// equation has as nothing: they are what it takes anyway, and written they
// would fix it at full size and make the colour a new one.
TEST(KvfAttribute, SignsLeaveOutTheEquationsSizeAndColour) {
  CMlTopEquation top;
  top.EditAttribute().m_bSet = true;
  top.EditAttribute().m_dSize = 12;
  top.EditAttribute().m_iFace = 0;
  // The sign has to be in the tree before its list is written, since the equation's size is found
  // through its parents.
  CMlBase* sign = top.AddChild(std::make_unique<CMlBase>());
  CMlAttribute& a = sign->EditAttribute();
  a.m_bSet = true;
  a.m_dSize = 12;
  a.m_iFace = -1;
  // Size 12 equals the equation's and no other place has a value, so the whole list disappears.
  // Version 569 below still writes its closing 1.
  EXPECT_EQ(sign->GenerateKvfAttribute(Import(1, 977), 1, true), "");
  EXPECT_EQ(sign->GenerateKvfAttribute(Import(1, 569), 1, true), "[,,,,,,,,,1]");
  a.m_dSize = 24;
  a.m_iColorIndex = 2;
  // Size 24 differs from the equation's 12 and is written, as is the colour index, which the
  // equation does not have.
  EXPECT_EQ(sign->GenerateKvfAttribute(Import(1, 977), 1, true), "[,,,,,,24,,2,1]");
  EXPECT_EQ(sign->GenerateKvfAttribute(Import(1, 977), a, 0, true), "[,,,,,,24,,2,1]");
}

TEST(LatexHelpers, CommentAndParentheses) {
  // The caller supplies the line end and it closes the text, so whatever is appended next starts
  // outside the LaTeX comment.
  EXPECT_EQ(CMlBase::AppendLatexWarningComment("For better output", "x", "\r\n"), "%For better output:x\r\n");
  EXPECT_EQ(CMlBase::PutLatexParenthesis("a", 1), "{a}");
  EXPECT_EQ(CMlBase::PutLatexParenthesis("a", 2), "[a]");
  // Only 1 and 2 name a pair. With another number the text is dropped along with the parentheses,
  // so a caller must not count on getting it back bare.
  EXPECT_EQ(CMlBase::PutLatexParenthesis("a", 3), "");
}
