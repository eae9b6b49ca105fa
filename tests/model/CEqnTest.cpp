// The equation document: what a new document holds, replacing its tree, the
// view rate, space widths, geometry in document coordinates and the finders.
#include <cmath>

#include "foundation/HFontInfo.h"
#include "model/EqTree.h"
#include "tests/support/EqnTestSupport.h"

namespace {

using namespace eqtest;

// Adds nothing to the shared fixture. Each test builds its own CEqn locally, because the defaults
// are read while a document is constructed and a test must be able to change them first.
class EqnDocument : public DocumentTest {};

TEST_F(EqnDocument, NewDocumentHasOneRootAndTheDefaultTables) {
  CEqn doc;
  ASSERT_NE(doc.m_root, nullptr);
  EXPECT_EQ(doc.m_root->m_type, EQTYPE_BOX);
  EXPECT_EQ(doc.m_root->m_subtype, EQBOX_FULL);
  EXPECT_EQ(doc.m_root->m_size, EQSIZE_FULL);
  EXPECT_EQ(doc.m_root->m_child, nullptr);
  EXPECT_EQ(doc.m_root->m_parent, nullptr);
  // Masking with both bits also proves that the descent minimum is off, which testing the ascent
  // bit alone would not show.
  EXPECT_EQ(doc.m_root->m_flags & (EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT), EQFLAG_MIN_ASCENT);
  EXPECT_EQ(doc.m_root->GetLineSpacing(1), HUnit(HUnit::kPoint, 0));
  // Laid out once, the root.
  EXPECT_EQ(Layouts().full, 1);
  EXPECT_EQ(Layouts().last_root, doc.m_root);

  EXPECT_EQ(doc.m_view_rate, 300);
  EXPECT_EQ(doc.m_drawn_view_rate, 300);
  EXPECT_EQ(doc.m_rect1, HRect());
  EXPECT_EQ(doc.m_rect2, HRect());
  EXPECT_EQ(doc.m_draw, nullptr);
  // Switches: the settings' factory values; show base off; colour display.
  EXPECT_EQ(doc.m_show_control, 1);
  EXPECT_EQ(doc.m_show_empty_box, 1);
  EXPECT_EQ(doc.m_show_bounds, 0);
  EXPECT_EQ(doc.m_show_base, 0);
  EXPECT_EQ(doc.m_gray_display, 0);
  EXPECT_EQ(doc.m_offscreen_valid, 0);
  EXPECT_EQ(doc.m_outline_preferred, 1);
  EXPECT_EQ(doc.m_preserve_glyph, 1);
  EXPECT_EQ(doc.m_no_uc_variable, 1);  // 0x9F has bit 7

  for (int i = 0; i < kFontTableCount; ++i) {
    std::string name = Str(CEqnTables::m_FactoryEqFontTbl[i]);
    EXPECT_EQ(Str(doc.m_font[i]), name) << i;
  }
  for (int i = 0; i < kSizeTableCount; ++i) EXPECT_EQ(doc.m_size[i], CEqnTables::m_FactoryEqDefineSizeTbl[i]) << i;
  for (int i = 0; i < kSpacingTableCount; ++i)
    EXPECT_EQ(doc.m_spacing[i], CEqnTables::m_FactoryEqDefineSpaceTbl[i]) << i;
  EXPECT_EQ(std::memcmp(doc.m_gap, CEqnTables::m_FactoryEqRelationTbl, kGapTableSize), 0);
  EXPECT_EQ(doc.m_sum_index, 3);
  EXPECT_EQ(doc.m_int_index, 1);
  EXPECT_EQ(doc.m_vector_accent, 1);
  EXPECT_EQ(doc.m_back_color, 0u);
  EXPECT_EQ(doc.m_current_color, 0u);
  // The colour table starts with one entry, not an empty list, so the current colour 0 refers to
  // an entry that exists.
  ASSERT_EQ(doc.m_colors->getUsedCount(), 1);
  COLOR_UNIT first;
  ASSERT_EQ(doc.m_colors->getByIndex(0, &first), 0);
  EXPECT_EQ(first.id, 0u);
  EXPECT_EQ(Str(first.name), "Normal Text");

  // Arrows: the document's own piece tables; up and down made from them.
  EXPECT_EQ(doc.m_right_arrow.pieces, doc.m_right_arrow_pieces);
  EXPECT_EQ(doc.m_left_arrow.pieces, doc.m_left_arrow_pieces);
  EXPECT_EQ(doc.m_right_arrow.count, 5);
  EXPECT_EQ(doc.m_right_arrow.width, 120);
  EXPECT_EQ(doc.m_left_arrow_pieces[1].x, 120);
  EXPECT_EQ(doc.m_left_arrow_pieces[1].y, 80);
  // The caller supplies the storage: the glyph only points at this array, and GetUpArrow writes
  // the points through it. Five slots match the piece count of the right arrow above.
  GLYPH_PIECE up_pieces[5];
  GLYPH up{0, 0, 0, 0, up_pieces};
  doc.GetUpArrow(up);
  EXPECT_EQ(up.width, 80);
  EXPECT_EQ(up.height, 120);
  // The outline is turned, so the right arrow's width of 120 becomes the height here. The points
  // fit a box 80 wide and 120 high, and the first and last mirror each other about the middle,
  // since 33 + 47 = 80.
  const GLYPH_PIECE expected_up[5] = {{33, 40}, {0, 0}, {40, 120}, {80, 0}, {47, 40}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(up_pieces[i].x, expected_up[i].x) << i;
    EXPECT_EQ(up_pieces[i].y, expected_up[i].y) << i;
  }
  GLYPH_PIECE down_pieces[5];
  GLYPH down{0, 0, 0, 0, down_pieces};
  doc.GetDownArrow(down);
  // Consistent with the up arrow given a half turn in the same 80 by 120 box: its first point (33,
  // 40) becomes 80 - 33 = 47 and 120 - 40 = 80.
  EXPECT_EQ(down_pieces[0].x, 47);
  EXPECT_EQ(down_pieces[0].y, 80);
}

TEST_F(EqnDocument, NewDocumentFollowsTheSettingsAndTheUserColour) {
  Settings().showBounds = 1;
  Settings().showNestLevel = 1;
  Settings().showControl = 0;
  // 0x1F is the factory value 0x9F without its top bit, the one that m_no_uc_variable follows, so
  // that switch must come out 0 below.
  Settings().autoApplyStyle = 0x1F;
  // A copy of a factory colour under an id of its own. The id 140 is what later tells the user's
  // colour from the default entry with id 0.
  COLOR_UNIT mine = gFactoryDefineColorTbl[2];
  mine.id = 140;
  ASSERT_EQ(CEqnTables::m_UserDefinedColorTable.appendWithFixedUID(mine), 0);
  CEqnTables::m_DefaultSumSymbolIdx = 5;
  CEqn doc;
  EXPECT_EQ(doc.m_show_bounds, 1);
  EXPECT_EQ(doc.m_show_nest_level, 1);
  EXPECT_EQ(doc.m_show_control, 0);
  EXPECT_EQ(doc.m_no_uc_variable, 0);
  EXPECT_EQ(doc.m_sum_index, 5);
  // Still a single entry: the user's colour takes the place of the default one and is not added
  // after it.
  ASSERT_EQ(doc.m_colors->getUsedCount(), 1);
  EXPECT_EQ(doc.m_colors->getUIDFromIndex(0), 140);
}

TEST_F(EqnDocument, ClassSetUpRunsOnce) {
  // The first call must be the one that does the work, so no document may be built earlier in this
  // test; constructing one would use up that first run.
  EXPECT_EQ(CEqn::Only_One_Initilize(), 1);
  EXPECT_EQ(CEqn::Only_One_Initilize(), 0);
  CEqn doc;  // does not run it again
  // The exact count guards against a repeated set-up, which would show as extra names if it
  // appended to the table.
  EXPECT_EQ(CEqn::m_EqFunctionMgr.GetCount(), UInt32(kFunctionNameCount));
  CEqn::eq_prepare_greek_table();  // prepared afresh, not added to
  EXPECT_EQ(CEqn::m_UGreek_Tbl.GetCount(), UInt32(kUpperGreekCount));
  EXPECT_NE(CEqnSymbolTables::m_EqSymbolTblOffset[UInt8('a')], -1);
}

TEST_F(EqnDocument, FontTableNamesTakeTheCurrentVariableFont) {
  // The default table is changed before the document exists. The name is replaced as the document
  // takes its own copy, so the order of these two lines matters.
  SetPascal(CEqnTables::m_DefaultEqFontTbl[12], "KVVariableA");
  CEqn doc;
  EXPECT_EQ(Str(doc.m_font[12]), "KVVariableF");
}

// The style table of a new document: faces of the program's OpenType fonts
// go into the name, and missing fonts take their installed equivalent.
TEST_F(EqnDocument, StyleTableFoldsFacesAndReplacesMissingFonts) {
  struct Case {
    const char* name;
    SInt16 face;
    const char* out_name;
    SInt16 out_face;
  };
  // Bit 1 adds Bold, bit 2 adds Italic, and 0x80 together with bit 1 gives ExtraBold. Once a face
  // has been folded into the name it is reset to 0, and for the program's own fonts it is reset
  // even when no word was added. Other fonts keep both name and face.
  const Case cases[] = {
      {"KVCenturyNew", 1, "KVCenturyNew Bold", 0},
      {"KVCenturyNew", 2, "KVCenturyNew Italic", 0},
      {"KVCenturyNew", 3, "KVCenturyNew Bold Italic", 0},
      {"KVCenturyNew", 0x81, "KVCenturyNew ExtraBold", 0},
      {"KVCenturyNew", 0x83, "KVCenturyNew ExtraBold Italic", 0},
      {"KVCenturyNew", 4, "KVCenturyNew", 0},         // no word for underline: name kept
      {"Times", 2, "Times", 2},                       // not one of the program's fonts
      {"KVVariable", 0, "KVVariable2", 0},            // old name, current font installed
      {"KVVariable Bold", 0, "KVVariable2 Bold", 0},  // old full name, current font installed
      {"KVa Variable S", 0, "KVa Variable S", 0},     // ninth name: never looked up
      {"Nowhere Sans", 1, "Nowhere Sans", 1},         // missing without a substitute
  };
  // Row i goes into style slot i, and the results are read back from the same slot, so adding a
  // row uses up one more style of the table.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SetPascal(CEqnTables::m_DefaultEqDefineStyleTbl[i].name, cases[i].name);
    CEqnTables::m_DefaultEqDefineStyleTbl[i].face = cases[i].face;
  }
  // A slot well past the cases, with its default name left alone, shows that the folding is not
  // limited to the first styles.
  CEqnTables::m_DefaultEqDefineStyleTbl[34].face = 2;
  CEqn doc;
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Str(doc.m_style[i].name), cases[i].out_name) << cases[i].name << " face " << cases[i].face;
    EXPECT_EQ(doc.m_style[i].face, cases[i].out_face) << cases[i].name << " face " << cases[i].face;
  }
  EXPECT_EQ(doc.m_style[34].face, 0);
}

TEST_F(EqnDocument, AlternateFontLookupExaminesTheFirstEightNamesOnly) {
  struct Case {
    const char* name;
    SInt32 partner;
  };
  // Names stand in neighbouring pairs, 0 with 1, 2 with 3 and so on, and the result is the index
  // of the other half of the pair. The match is case-sensitive, and -1 means no partner, also for
  // an empty name.
  for (const Case& c : {Case{"KVVariable", 1}, Case{"KVVariable2", 0}, Case{"KVVariable Bold", 3},
                        Case{"KVa Variable", 5}, Case{"KVa Variable2 Bold", 6}, Case{"KVa Variable S", -1},
                        Case{"KVa Variable2 SS Bold", -1}, Case{"kvvariable", -1}, Case{"", -1}}) {
    Str255 name;
    SetPascal(name, c.name);
    EXPECT_EQ(eq_alternate_kv_font(name), c.partner) << c.name;
  }
  // These two names are in the table, so the -1 results above come from the limit of eight and not
  // from missing entries.
  EXPECT_STREQ(g_AlternateKVFontTbl[8], "KVa Variable S");
  EXPECT_STREQ(g_AlternateKVFontTbl[15], "KVa Variable2 SS Bold");
}

TEST_F(EqnDocument, SetContentReplacesTheTree) {
  CEqn doc;
  CEq* old_root = doc.m_root;
  // A null tree is refused with 0 and the present one stays, even though a layout was asked for.
  EXPECT_EQ(doc.SetContent(nullptr, 1), 0);
  EXPECT_EQ(doc.m_root, old_root);

  CEq* tab = Node(EQTYPE_TAB);
  CEq* mark = Node(EQTYPE_ALIGN);
  CEq* x = Char('x');
  // A nudge other than zero is what gets a node into the document's nudge list; inner has none and
  // must stay out of it.
  x->m_nudge = {32, 0};
  CEq* inner = Box({Char('y')});
  CEq* root = Box({x, tab, mark, inner});
  const int layouts = Layouts().full;
  EXPECT_EQ(doc.SetContent(root, 0), 1);
  EXPECT_EQ(Layouts().full, layouts);  // not laid out
  EXPECT_EQ(doc.m_root, root);
  // Marks are listed twice, once among all the children and once in the tab or align list, so the
  // full count is 4 and not 2.
  EXPECT_EQ(root->m_array.GetCount(), 4u);
  EXPECT_EQ(*root->Tabs().Element(0), tab);
  EXPECT_EQ(root->Tabs().GetCount(), 1u);
  EXPECT_EQ(*root->Aligns().Element(0), mark);
  EXPECT_EQ(inner->m_array.GetCount(), 1u);  // the whole tree
  // Rebuilt, not appended to.
  doc.eq_reset_all_array(root);
  // Appending would have given 8 children and 2 tabs here.
  EXPECT_EQ(root->m_array.GetCount(), 4u);
  EXPECT_EQ(root->Tabs().GetCount(), 1u);
  EXPECT_EQ(inner->m_array.GetCount(), 1u);
  EXPECT_TRUE(doc.m_nudge_list.Contains(x));
  EXPECT_FALSE(doc.m_nudge_list.Contains(inner));

  // Installing the tree it already has keeps it.
  EXPECT_EQ(doc.SetContent(root, 0), 1);
  EXPECT_EQ(doc.m_root, root);
  EXPECT_EQ(root->m_array.GetCount(), 4u);

  EXPECT_EQ(doc.SetContent(Box(), 1), 1);
  EXPECT_EQ(Layouts().full, layouts + 1);
  // The list holds plain node pointers, so an entry left from the former tree would refer to a
  // node the document no longer has. Only the address of x is used here.
  EXPECT_FALSE(doc.m_nudge_list.Contains(x));
}

TEST_F(EqnDocument, ChildListsKeepTheMarksOfTheirLatestChildren) {
  CEqn doc;
  CEq* tab = Node(EQTYPE_TAB);
  CEq* mark = Node(EQTYPE_ALIGN);
  CEq* x = Char('x');
  CEq* row = Box({tab, x, mark});
  // The array passed in is independent of the sibling chain: row keeps all three nodes as linked
  // children even while its list names only x.
  CEq* const marked[] = {tab, x, mark};
  doc.eq_set_array(row, marked, 3);
  ASSERT_EQ(row->Tabs().GetCount(), 1u);
  ASSERT_EQ(row->Aligns().GetCount(), 1u);
  // Listed again without its marks, the row keeps none of the old ones.
  CEq* const plain[] = {x};
  doc.eq_set_array(row, plain, 1);
  EXPECT_EQ(row->m_array.GetCount(), 1u);
  EXPECT_EQ(*row->m_array.Element(0), x);
  EXPECT_EQ(row->Tabs().GetCount(), 0u);
  EXPECT_EQ(row->Aligns().GetCount(), 0u);
  doc.eq_set_array(row, marked, 3);
  EXPECT_EQ(*row->Tabs().Element(0), tab);
  EXPECT_EQ(*row->Aligns().Element(0), mark);
  // This row was never handed to the document, so the test has to dispose of it. The marks can be
  // listed or unlisted without changing who owns them.
  eq_dispose_all(row);
}

TEST_F(EqnDocument, ViewRateChangeMakesEveryNodeNewAndLaysOut) {
  CEqn doc;
  CEq* a = Char('a');
  CEq* accent = Node(EQTYPE_ACCENT);
  // The accent hangs from the character's accent data and not from a child chain, so a walk over
  // children alone would miss it and leave its old flags.
  a->GetAccentInfo()->first = accent;
  accent->m_parent = a;
  doc.SetContent(Box({a}), 0);
  for (CEq* n : {doc.m_root, a, accent}) n->m_flags = kEqStateCalced | EQFLAG_DRAWN | EQFLAG_STYLE;
  const int layouts = Layouts().full;
  EXPECT_EQ(doc.eq_set_view_rate(150), 1);
  EXPECT_EQ(doc.m_view_rate, 150);
  // Changing the rate leaves the drawn rate alone, so the two differ after this call.
  EXPECT_EQ(doc.m_drawn_view_rate, 300);
  EXPECT_EQ(Layouts().full, layouts + 1);
  // The layout state and the drawn mark are dropped, but the style override survives, since it is
  // an attribute of the node and not a result of layout.
  for (CEq* n : {doc.m_root, a, accent}) EXPECT_EQ(n->m_flags, kEqStateNew | EQFLAG_STYLE);
  // The rate is a percentage: 12 * 150 / 100 = 18.
  EXPECT_FLOAT_EQ(doc.eq_get_view_size(12), 18);
}

TEST_F(EqnDocument, SizesFromTheSizeTable) {
  CEqn doc;
  EXPECT_FLOAT_EQ(doc.eq_get_size_full(), 12);
  EXPECT_EQ(doc.eq_get_size_unit(EQSIZE_INTEGRAL), doc.m_size[3]);
  EXPECT_EQ(doc.eq_get_size_unit(EQSIZE_SUBINTEGRAL), doc.m_size[4]);
  EXPECT_EQ(doc.eq_get_size_unit(EQSIZE_SUBSUBSUBSCRIPT), doc.m_size[10]);
  // Class 11 lies past the last one, and the lookup falls back to the full size in entry 0.
  EXPECT_EQ(doc.eq_get_size_unit(EQSIZE(11)), doc.m_size[0]);
  EXPECT_FLOAT_EQ(doc.eq_get_value(doc.m_size[1], 12), 6);
  // The same entry gives 6 in document units, and the view rate of 300 makes that 18.
  EXPECT_FLOAT_EQ(doc.eq_get_view_value(doc.m_size[1], 12), 18);
  // Bounding-box margins and the fake bold shift from the spacing table.
  EXPECT_FLOAT_EQ(doc.getBoundingBoxLeftMargin(HUnit::kPoint), 2);
  EXPECT_FLOAT_EQ(doc.getBoundingBoxBottomMargin(HUnit::kPoint), 1);
  EXPECT_FLOAT_EQ(doc.getFakeBoldFaceShift(HUnit::kPoint), 0.24f);  // 2 % of 12 pt
  // Asked for in percent, the value is returned as stored, without being applied to the full size.
  EXPECT_FLOAT_EQ(doc.getFakeBoldFaceShift(HUnit::kPercent), 2);
}

TEST_F(EqnDocument, SizeClassMaps) {
  // Indexed by the present class, giving the class of a script inside it. Going down from full
  // size runs 0, 1, 2, 10, and 10 maps to itself, so deeper nesting stops there.
  const EQSIZE script[kSizeClassCount] = {EQSIZE(1), EQSIZE(2), EQSIZE(10), EQSIZE(4), EQSIZE(4), EQSIZE(5),
                                         EQSIZE(6), EQSIZE(7), EQSIZE(9),  EQSIZE(9), EQSIZE(10)};
  // Only the first three classes change; from 3 upwards each maps to itself, so applying the map
  // twice gives the same class as once.
  const EQSIZE symbol[kSizeClassCount] = {EQSIZE(3), EQSIZE(4), EQSIZE(4), EQSIZE(3), EQSIZE(4), EQSIZE(5),
                                         EQSIZE(6), EQSIZE(7), EQSIZE(8), EQSIZE(9), EQSIZE(10)};
  for (int s = 0; s < kSizeClassCount; ++s) {
    EXPECT_EQ(CEqn::eq_size_script(EQSIZE(s)), script[s]) << s;
    EXPECT_EQ(CEqn::eq_size_symbol(EQSIZE(s)), symbol[s]) << s;
  }
}

// Every space code, at two view rates, against the measures it names.
TEST_F(EqnDocument, SpaceWidths) {
  CEqn doc;
  const float size = 36;
  // Measures a character in the document's second font and returns its ink width and its advance.
  // Name, size and code must be set before get_char_info, which fills in the measures.
  auto ink = [&](char c) {
    HCharInfo info;
    info.m_name.copy(doc.m_font[1]);
    info.m_size = size;
    info.m_code = UInt8(c);
    info.get_char_info();
    return std::pair<float, float>(float(info.m_right - info.m_left), float(info.m_width));
  };
  const float M = ink('M').first;
  const float n = ink('n').first;
  // A blank has no ink to measure, so its advance is used, unlike for M and n.
  const float space = ink(' ').second;
  // Without these checks a font that failed to load could give zero measures, and many of the
  // comparisons below would then hold for the wrong reason.
  ASSERT_GT(M, n);
  ASSERT_GT(n, 0);
  ASSERT_GT(space, 0);
  // The rate is set directly, without a layout, as only the widths matter. At 50 the lower limits
  // take effect, for instance code 1 gives 1 and not 0.5; at 300 it gives 3.
  for (SInt16 rate : {SInt16(50), SInt16(300)}) {
    doc.m_view_rate = rate;
    const float r = rate / 100.0f;
    // Shares of M, n and the size ignore the view rate because the size passed in is used as it
    // stands; the other widths scale with it. Lower limits apply to some positive widths only, and
    // the negative ones scale freely.
    const float expected[40] = {0,
                                std::max(1.0f, r),
                                M / 6,
                                M / 3,
                                M / 2,
                                space,
                                M,
                                M / 8,
                                M / 4,
                                size / 8,
                                size / 6,
                                size / 4,
                                size / 3,
                                size / 2,
                                size,
                                std::max(2.0f, 2 * r),
                                std::max(3.0f, 3 * r),
                                std::max(4.0f, 4 * r),
                                0.708661f * r,
                                1.417322f * r,
                                2.125983f * r,
                                2.834644f * r,
                                3.543305f * r,
                                std::max(1.0f, 0.5f * r),
                                0.3543305f * r,
                                M / 16,
                                size / 16,
                                0,
                                n,
                                n / 2,
                                -0.5f * r,
                                -r,
                                -1.5f * r,
                                -2 * r,
                                -3 * r,
                                -4 * r,
                                -0.3543305f * r,
                                -0.708661f * r,
                                -1.0629915f * r,
                                -1.417322f * r};
    for (int code = 0; code < 40; ++code)
      EXPECT_FLOAT_EQ(doc.eq_get_space_width(char(code), size), expected[code]) << "code " << code << " rate " << rate;
    // Codes past the table give no width. Where char is signed, 200 and 255 arrive as negative
    // numbers, so they must not be used as an index as they are.
    for (int code : {40, 41, 127, 200, 255}) EXPECT_EQ(doc.eq_get_space_width(char(code), size), 0) << code;
  }
  doc.m_view_rate = 50;
  EXPECT_EQ(doc.eq_get_space_width(1, 12), 1);
  EXPECT_EQ(doc.eq_get_space_width(27, 12), 0);
}

TEST_F(EqnDocument, GeometryInDocumentCoordinates) {
  CEqn doc;
  CEq* a = Char('a');
  CEq* b = Char('b');
  CEq* inner = Box({a, b});
  doc.SetContent(Box({inner}), 0);
  // At 100 percent one point is one unit, which keeps the nudge sums below readable.
  doc.m_view_rate = 100;
  doc.m_root->m_bounds = {5, 7, 105, 57};
  doc.m_root->m_frame = {0, 0, 100, 50};
  inner->m_bounds = {10, 20, 60, 40};
  a->m_bounds = {0, 0, 20, 20};
  a->m_frame = {1, 2, 19, 18};
  b->m_bounds = {20, 0, 50, 20};
  b->m_frame = {0, -5, 30, 25};

  HRect bounds, frame;
  doc.eq_get_rect(b, bounds, frame);
  // Each node's bounds are relative to its parent, so the offsets add up: left 20 + 10 + 5 = 35
  // and top 0 + 20 + 7 = 27. The frame is returned as stored, not moved.
  EXPECT_EQ(bounds, (HRect{35, 27, 65, 47}));
  EXPECT_EQ(frame, b->m_frame);

  // A nudge of 64/32 pt on b and 32/32 pt on its box, at 100 %.
  b->m_nudge = {64, 0};
  inner->m_nudge = {0, 32};
  doc.eq_get_frame_nudge(b, bounds, frame);
  // Nudges of ancestors count too: b's own moves it 2 to the right and its box's moves it 1 down.
  EXPECT_EQ(bounds, (HRect{37, 28, 67, 48}));

  // The nudges were written straight into the nodes after the tree was installed, so the list does
  // not know them until this call.
  doc.eq_register_all_nudge(doc.m_root);
  doc.eq_get_all_frame(bounds, frame);
  // The root, widened by the nudged box and the nudged b.
  EXPECT_EQ(bounds, (HRect{5, 7, 105, 57}));
  // Here the frame does come out in document coordinates, the root's {0, 0, 100, 50} moved by 5
  // and 7. The nudged b reaches only from 37 to 67, so nothing widens.
  EXPECT_EQ(frame, (HRect{5, 7, 105, 57}));
  b->m_nudge = {3200, 0};  // 100 pt to the right
  doc.eq_get_all_frame(bounds, frame);
  // b is already listed, and its nudge is read afresh: 65 + 3200 / 32 = 165, past the root's right
  // edge of 105.
  EXPECT_EQ(bounds.right, 165);

  // The range of a and b: from the one that ends further left.
  b->m_nudge = {};
  inner->m_nudge = {};
  // The nodes are passed in reverse order on purpose; the result still starts at a. The frame is
  // relative to that start, so its right edge is b's 30 plus b's offset of 20.
  doc.eq_get_frame_range(b, a, bounds, frame);
  EXPECT_EQ(bounds, (HRect{15, 27, 65, 47}));
  EXPECT_EQ(frame, (HRect{0, -5, 50, 25}));
  HRect untouched{1, 2, 3, 4};
  // With different parents there is no common row, and the outputs are left as they were, so a
  // caller must not take them as filled in.
  bounds = untouched;
  doc.eq_get_frame_range(a, inner, bounds, frame);  // different parents
  EXPECT_EQ(bounds, untouched);

  b->m_frame2 = {1, 1, 2, 2};
  inner->m_frame2 = {10, 10, 20, 20};
  doc.m_root->m_frame2 = {100, 100, 200, 200};
  doc.eq_get_frame2_nudge(b, bounds, frame);
  // This variant adds up the second frames in place of the bounds: 1 + 10 + 100 = 111 and 2 + 10 +
  // 100 = 112.
  EXPECT_EQ(bounds, (HRect{111, 111, 112, 112}));

  CEq* saved = doc.m_root;
  doc.m_root = nullptr;  // a document between trees
  doc.eq_get_all_frame(bounds, frame);
  EXPECT_EQ(bounds, HRect());
  EXPECT_EQ(frame, HRect());
  // The tree is put back before the document goes out of scope, so that its destructor finds it
  // again.
  doc.m_root = saved;
}

TEST_F(EqnDocument, FindingTemplatesTypesAndOperators) {
  CEqn doc;
  CEq* x = Char('x');
  CEq* sub = Box({x});
  CEq* script = Template(EQTEMP_SUBSCRIPT, {sub});
  CEq* fraction_box = Box({script});
  CEq* fraction = Template(EQTEMP_VERTICAL_FRACTION, {fraction_box, Box(), Node(EQTYPE_VARIABLE)});
  doc.SetContent(Box({fraction}), 0);
  EXPECT_EQ(CEqn::eq_find_template(x, EQTEMP_VERTICAL_FRACTION), fraction);
  EXPECT_EQ(CEqn::eq_find_template(x, EQTEMP_SQRT), nullptr);
  const EQTEMP kinds[] = {EQTEMP_SQRT, EQTEMP_VERTICAL_FRACTION};
  SInt32 levels = -1;
  EXPECT_EQ(CEqn::eq_find_template(x, kinds, 2, &levels), fraction);
  // Levels are steps up through the parents, boxes included: sub, script, fraction_box, fraction.
  // The first kind in the list is absent from the path and does not stop the search.
  EXPECT_EQ(levels, 4);
  // Both templates enclose x; the nearest one wins.
  EXPECT_EQ(CEqn::eq_find_type(x, EQTYPE_TEMPLATE), script);
  EXPECT_TRUE(CEqn::is_script_template(script));
  EXPECT_FALSE(CEqn::is_script_template(fraction));
  EXPECT_FALSE(CEqn::is_script_template(nullptr));

  CEq* op = Node(EQTYPE_LARGEOP, kSymbolSum);
  op->m_size = EQSIZE_SUBSYMBOL;
  CEq* big = Template(EQTEMP_OP_BOX, {Box(), op});
  EXPECT_EQ(CEqn::eq_find_SymbolOp(big), op);
  EXPECT_EQ(CEqn::eq_find_SymbolOp(fraction), nullptr);
  // The operator template was built outside any document. Installing it in one hands over its
  // ownership, so it needs no disposal by hand.
  CEqn holder;
  holder.SetContent(Box({big}), 0);
}

}  // namespace
