// The tree primitives: creators and their defaults, the linking functions
// (with the link invariants checked after every call), accents, the
// multibox wrap, and unlinking and freeing.
#include "model/EqTree.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/CEqn.h"
#include "model/EqServices.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/TreeInvariants.h"

namespace {

using eqtest::kCheckArrays;
using eqtest::Settings;
using eqtest::TreeLinksHold;

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings() = EqModelSettings();
    eq_model_services().read_settings = eqtest::ReadSettings;
  }
  void TearDown() override {
    eq_model_services().read_settings = nullptr;
    eq_test_fail_node_allocation(0);
    eq_dispose_all(m_box);
  }

  // A full box holding one-byte characters for the letters of text.
  CEq* BoxOf(const char* text) {
    CEq* box = eq_create_node(EQBOX_FULL);
    CEq* last = nullptr;
    for (const char* p = text; *p != 0; ++p) {
      CEq* c = eq_create_node_char(EQCHAR_ONEBYTE, static_cast<unsigned short>(*p));
      if (last == nullptr)
        eq_set_leaf(box, c);
      else
        eq_set_append(last, c);
      last = c;
    }
    return box;
  }

  static std::string Letters(const CEq* parent) {
    std::string s;
    for (const CEq* c = parent->m_child; c != nullptr; c = c->m_next)
      s += c->m_type == EQTYPE_CHAR ? char(c->m_value) : c->m_type == EQTYPE_MULTIBOX ? '[' : '?';
    return s;
  }

  CEq* m_box = nullptr;  // freed after the test
};

// The checker itself must see each kind of broken link.
TEST_F(TreeTest, InvariantCheckerSeesBrokenLinks) {
  const struct {
    const char* name;
    void (*breakIt)(CEq* box);
    eqtest::TreeCheck mode;
  } cases[] = {
      {"next's previous", [](CEq* b) { b->m_child->m_next->m_prev = nullptr; }, eqtest::kLinksOnly},
      {"first has a previous", [](CEq* b) { b->m_child->m_prev = b->m_child->m_next; }, eqtest::kLinksOnly},
      {"wrong parent", [](CEq* b) { b->m_child->m_next->m_parent = nullptr; }, eqtest::kLinksOnly},
      {"ring", [](CEq* b) { b->m_child->m_next->m_next = b->m_child; }, eqtest::kLinksOnly},
      {"array", [](CEq* b) { b->m_array.Append(&b->m_child, 1); }, kCheckArrays},
      {"accent outside the chain",
       [](CEq* b) { b->m_child->GetAccentInfo()->first = b->m_child->GetAccentInfo()->first->m_accent_next; },
       eqtest::kLinksOnly},
      {"accent chain ring",
       [](CEq* b) {
         CEq* first = b->m_child->GetAccentInfo()->first;
         first->m_accent_next->m_accent_next = first;
       },
       eqtest::kLinksOnly},
  };
  for (const auto& c : cases) {
    CEq* box = BoxOf("abc");
    eq_make_upper_accent(box->m_child, ACCENT_HAT);
    eq_make_left_accent(box->m_child, ACCENT_BAR);
    ASSERT_TRUE(TreeLinksHold(box));
    CEq* a = box->m_child;
    CEq* b = a->m_next;
    CEq* z = b->m_next;
    CEqAccentInfo accents = *a->GetAccentInfo();
    c.breakIt(box);
    EXPECT_FALSE(TreeLinksHold(box, c.mode)) << c.name;
    // Put the tree back together to free it.
    box->m_array.SetSize(0);
    a->m_prev = nullptr;
    a->m_next = b;
    b->m_prev = a;
    b->m_next = z;
    b->m_parent = box;
    accents.first->m_accent_next = accents.position[EQACCENT_LEFT];
    accents.position[EQACCENT_LEFT]->m_accent_next = nullptr;
    *a->GetAccentInfo() = accents;
    eq_dispose_all(box);
  }
}

// ---- Creators ----

TEST_F(TreeTest, BoxTakesPreferredUnitAndMinimumHeightBits) {
  const struct {
    UInt8 setting;
    UInt32 bits;
  } cases[] = {{0, 0}, {1, EQFLAG_MIN_ASCENT}, {2, EQFLAG_MIN_DESCENT}, {3, EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT}};
  Settings().preferredFontSizeUnit = HUnit::kMillimetre;
  for (const auto& c : cases) {
    Settings().minBoxHeight = c.setting;
    CEq* box = eq_create_node(EQBOX_SCRIPT2);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_type, EQTYPE_BOX);
    EXPECT_EQ(box->m_subtype, EQBOX_SCRIPT2);
    EXPECT_EQ(box->m_flags & (EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT), c.bits) << int(c.setting);
    EXPECT_EQ(box->m_flags & kEqStateMask, kEqStateNew);
    for (SInt32 which : {1, 2}) {
      EXPECT_EQ(box->GetLineSpacing(which).unit(), HUnit::kMillimetre);
      EXPECT_EQ(box->GetLineSpacing(which).value(), 0.0f);
    }
    EXPECT_EQ(box->m_relayout_start, nullptr);
    EXPECT_EQ(box->m_size, EQSIZE_FULL);
    EXPECT_EQ(box->m_array.GetGrowStep(), 4u);
    EXPECT_EQ(box->Tabs().GetGrowStep(), 5u);
    eq_dispose_all(box);
  }
}

TEST_F(TreeTest, SimpleCreatorsSetTheirFields) {
  CEq* plain = eq_create_node();
  EXPECT_EQ(plain->m_type, EQTYPE_NONE);
  EXPECT_EQ(plain->m_parent, nullptr);
  EXPECT_EQ(plain->m_child, nullptr);
  EXPECT_EQ(plain->m_array.GetGrowStep(), 4u);
  eq_dispose_all(plain);

  CEq* multi = eq_create_node(EQALIGN_H_RIGHT, EQALIGN_V_BOTTOM);
  EXPECT_EQ(multi->m_type, EQTYPE_MULTIBOX);
  EXPECT_EQ(multi->GetAlignH(), EQALIGN_H_RIGHT);
  EXPECT_EQ(multi->GetAlignV(), EQALIGN_V_BOTTOM);
  eq_dispose_all(multi);

  CEq* space = eq_create_node_space(char(-3), 17u);
  EXPECT_EQ(space->m_type, EQTYPE_SPACE);
  EXPECT_EQ(space->m_subtype, 253);  // one byte
  EXPECT_EQ(space->m_value, 17);
  eq_dispose_all(space);

  CEq* sign = eq_create_node(EQINTEGRAL_CONTOUR, 2);
  EXPECT_EQ(sign->m_type, EQTYPE_INTEGRAL);
  EXPECT_EQ(sign->m_subtype, EQINTEGRAL_CONTOUR);
  EXPECT_EQ(sign->GetParamLong(1), 2);
  eq_dispose_all(sign);

  CEq* v = eq_create_node(EQVARIABLE_LBRACE, short(-5));
  EXPECT_EQ(v->m_type, EQTYPE_VARIABLE);
  EXPECT_EQ(v->m_subtype, EQVARIABLE_LBRACE);
  EXPECT_EQ(v->m_value, -5);  // widened with its sign
  EXPECT_EQ(v->GetParamLong(0), 0);
  EXPECT_EQ(v->GetParamLong(1), 0);
  eq_dispose_all(v);

  CEq* ch = eq_create_node_char(EQCHAR_SYMBOL, static_cast<unsigned short>(600));
  EXPECT_EQ(ch->m_type, EQTYPE_CHAR);
  EXPECT_EQ(ch->m_value, 600);
  EXPECT_EQ(ch->GetFunctionIndex(), -1);
  EXPECT_EQ(ch->GetAccentInfo()->first, nullptr);
  eq_dispose_all(ch);

  // The named entry points make the same nodes.
  CEq* t = eq_create_node_template(EQTEMP_LEFT);
  EXPECT_EQ(t->m_type, EQTYPE_TEMPLATE);
  EXPECT_EQ(t->GetTemplateAlign(), 3);  // fence default, not the vertical-line one
  eq_dispose_all(t);
  CEq* b = eq_create_node_box(EQBOX_OPERATOR);
  EXPECT_EQ(b->m_subtype, EQBOX_OPERATOR);
  eq_dispose_all(b);
}

TEST_F(TreeTest, TemplateAlignmentComesFromItsKindsSetting) {
  Settings().fenceAlignDefault = 11;
  Settings().fenceAlignDefaultVLine = 22;
  Settings().rootAlignDefault = 33;
  Settings().largeOpAlignDefault = 44;
  for (SInt32 kind = 0; kind < kTemplateKindCount; ++kind) {
    SInt32 plain = 0, vline = 0;
    if (kind == 0 || kind == 1 || kind == 2 || kind == 5) {
      plain = 11;
      vline = 22;
    } else if ((kind >= 6 && kind <= 14) || kind == 45 || kind == 46 || kind == 54 || kind == 55 || kind == 60 ||
               kind == 61 || kind == 62) {
      plain = vline = 33;
    } else if (kind >= 30 && kind <= 39) {
      plain = vline = 44;
    }
    for (bool v : {false, true}) {
      CEq* t = eq_create_node(EQTEMP(kind), v);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->m_subtype, kind);
      EXPECT_EQ(t->GetTemplateAlign(), v ? vline : plain) << "kind " << kind << " vline " << v;
      EXPECT_EQ(t->GetTemplateOption(), 0);
      EXPECT_EQ(t->FindMatrixInfo() != nullptr, kind == EQTEMP_MATRIX);
      eq_dispose_all(t);
    }
  }
}

TEST_F(TreeTest, CharacterStyleByTheAutomaticRule) {
  CEqn::eq_prepare_greek_table();
  ASSERT_GT(CEqn::m_LGreek_Tbl.GetCount(), 0u);
  ASSERT_GT(CEqn::m_UGreek_Tbl.GetCount(), 0u);
  const unsigned short lgreek = static_cast<unsigned short>(*CEqn::m_LGreek_Tbl.Element(0));
  const unsigned short ugreek = static_cast<unsigned short>(*CEqn::m_UGreek_Tbl.Element(0));
  const SInt16 both = kAutoStyleVariables | kAutoStyleNumbers;
  const struct {
    EQCHAR kind;
    unsigned short code;
    SInt16 auto_style;
    EQSTYLE style;
  } cases[] = {
      {EQCHAR_SYMBOL, lgreek, 0, EQSTYLE_LGREEK},
      {EQCHAR_SYMBOL, ugreek, 0, EQSTYLE_UGREEK},
      {EQCHAR_SYMBOL, kSymbolEqual, both, EQSTYLE_OPERATOR},
      {EQCHAR_SYMBOL, kSymbolMinus, 0, EQSTYLE_OPERATOR},
      {EQCHAR_SYMBOL, kSymbolPlus, 0, EQSTYLE_OPERATOR},
      {EQCHAR_SYMBOL, kSymbolSum, both, EQSTYLE_MATH},
      {EQCHAR_TWOBYTE, 0x8140, 0, EQSTYLE_TEXT},
      {EQCHAR_ONEBYTE, '-', both, EQSTYLE_TEXT},  // the hyphen, whatever the setting
      {EQCHAR_ONEBYTE, 208, both, EQSTYLE_TEXT},
      {EQCHAR_ONEBYTE, 'a', kAutoStyleVariables, EQSTYLE_VARIABLE},
      {EQCHAR_ONEBYTE, 'Z', kAutoStyleVariables, EQSTYLE_VARIABLE},
      {EQCHAR_ONEBYTE, 'a', kAutoStyleNumbers, EQSTYLE_MATH},
      {EQCHAR_ONEBYTE, '7', kAutoStyleNumbers, EQSTYLE_NUMBER},
      {EQCHAR_ONEBYTE, '7', kAutoStyleVariables, EQSTYLE_MATH},
      {EQCHAR_ONEBYTE, '<', both, EQSTYLE_OPERATOR},
      {EQCHAR_ONEBYTE, '>', 0, EQSTYLE_OPERATOR},
      {EQCHAR_ONEBYTE, 0xE9, both, EQSTYLE_MATH},  // not a letter in the "C" locale
      {EQCHAR_ONEBYTE, '+', both, EQSTYLE_MATH},
  };
  for (const auto& c : cases) {
    Settings().autoApplyStyle = c.auto_style;
    CEq* ch = eq_create_node_char(c.kind, c.code);
    EXPECT_EQ(ch->m_style, c.style) << "kind " << c.kind << " code " << c.code;
    eq_dispose_all(ch);
  }
  CEqn::ResetClassState();
}

TEST_F(TreeTest, AccentNodesAndTheirSymbols) {
  const unsigned expected[kAccentKindCount] = {424, 371, 82,  695, 623, 514, 220, 643, 215, 202,
                                               201, 150, 268, 142, 60,  259, 127, 81,  172, 18,
                                               156, 204, 371, 370, 484, 61,  360, 552, 530, 339};
  for (SInt32 kind = 0; kind < kAccentKindCount; ++kind) {
    unsigned index = 9999;
    EXPECT_TRUE(eq_get_accent_idx(ACCENT(kind), index));
    EXPECT_EQ(index, expected[kind]) << kind;
  }
  for (SInt32 kind : {-1, 30, 1000}) {
    unsigned index = 9999;
    EXPECT_FALSE(eq_get_accent_idx(ACCENT(kind), index));
    EXPECT_EQ(index, 9999u);
  }
  CEq* a = eq_create_node(EQACCENT_UPPER, ACCENT_HAT);
  EXPECT_EQ(a->m_type, EQTYPE_ACCENT);
  EXPECT_EQ(a->m_subtype, EQACCENT_UPPER);
  EXPECT_EQ(a->GetParamLong(0), ACCENT_HAT);
  EXPECT_EQ(a->m_value, 268);
  eq_dispose_all(a);
  CEq* none = eq_create_node(EQACCENT_LEFT, ACCENT(30));
  EXPECT_EQ(none->m_value, 0);
  EXPECT_EQ(none->GetParamLong(0), 30);
  eq_dispose_all(none);
}

TEST_F(TreeTest, CreatorsReportExhaustedMemoryByNoNode) {
  eq_test_fail_node_allocation(1);
  EXPECT_EQ(eq_create_node(EQBOX_FULL), nullptr);
  eq_test_fail_node_allocation(2);
  CEq* first = eq_create_node(EQTEMP_MATRIX, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(eq_create_node(EQTEMP_MATRIX, false), nullptr);
  eq_dispose_all(first);
}

// ---- Linking ----

TEST_F(TreeTest, LeafTakesTheWholeListFromAnyMember) {
  m_box = eq_create_node(EQBOX_FULL);
  CEq* list = BoxOf("abc");
  CEq* middle = list->m_child->m_next;
  CEq* other = eq_delete(list);  // a parentless list of three
  EXPECT_EQ(other->m_parent, nullptr);
  EXPECT_EQ(eq_set_leaf(m_box, middle), m_box);
  EXPECT_EQ(Letters(m_box), "abc");
  EXPECT_TRUE(TreeLinksHold(m_box));

  CEq* p = eq_create_node(EQBOX_FULL);
  EXPECT_EQ(eq_set_leaf(p, nullptr), p);
  EXPECT_EQ(p->m_child, nullptr);
  EXPECT_EQ(eq_set_leaf(nullptr, middle), nullptr);
  EXPECT_EQ(middle->m_parent, m_box);
  eq_dispose_all(p);
}

TEST_F(TreeTest, AppendAndInsertKeepTheLinks) {
  m_box = BoxOf("ab");
  CEq* a = m_box->m_child;
  CEq* b = a->m_next;

  // Appending the list given by its third member puts all of it at the end, head first.
  CEq* xyz = eq_delete(BoxOf("xyz"));
  eq_set_append(a, xyz->m_next->m_next);
  EXPECT_EQ(Letters(m_box), "abxyz");
  EXPECT_TRUE(TreeLinksHold(m_box));

  CEq* pq = eq_delete(BoxOf("pq"));
  EXPECT_EQ(eq_set_insert_next(a, pq->m_next), a);
  EXPECT_EQ(Letters(m_box), "apqbxyz");
  EXPECT_TRUE(TreeLinksHold(m_box));

  CEq* m = eq_delete(BoxOf("m"));
  eq_set_insert_next(m_box->m_child->m_next->m_next->m_next->m_next->m_next->m_next, m);  // after the tail
  EXPECT_EQ(Letters(m_box), "apqbxyzm");
  EXPECT_TRUE(TreeLinksHold(m_box));

  CEq* st = eq_delete(BoxOf("st"));
  EXPECT_EQ(eq_set_insert_prev(a, st), a);  // before the first: the parent's first child moves
  EXPECT_EQ(m_box->m_child, st);
  EXPECT_EQ(Letters(m_box), "stapqbxyzm");
  EXPECT_TRUE(TreeLinksHold(m_box));

  CEq* uv = eq_delete(BoxOf("uv"));
  eq_set_insert_prev(b, uv->m_next);
  EXPECT_EQ(Letters(m_box), "stapquvbxyzm");
  EXPECT_TRUE(TreeLinksHold(m_box));

  // Empty arguments change nothing.
  eq_set_append(nullptr, a);
  eq_set_append(a, nullptr);
  EXPECT_EQ(eq_set_insert_next(a, nullptr), a);
  EXPECT_EQ(eq_set_insert_prev(nullptr, a), nullptr);
  // A list linked to itself would become a ring: refused.
  eq_set_append(a, b);
  eq_set_insert_next(a, b);
  eq_set_insert_prev(b, a);
  EXPECT_EQ(Letters(m_box), "stapquvbxyzm");
  EXPECT_TRUE(TreeLinksHold(m_box));
}

TEST_F(TreeTest, InsertBeforeAParentlessFirstNodeIsRefused) {
  CEq* lone = eq_create_node_char(EQCHAR_ONEBYTE, static_cast<unsigned short>('a'));
  CEq* other = eq_create_node_char(EQCHAR_ONEBYTE, static_cast<unsigned short>('b'));
  eq_set_insert_prev(lone, other);
  EXPECT_EQ(lone->m_prev, nullptr);
  EXPECT_EQ(other->m_next, nullptr);
  eq_dispose_all(lone);
  eq_dispose_all(other);
}

TEST_F(TreeTest, SetBoxTakesOverTheChildrenOfABoxOrMultibox) {
  for (EQTYPE kind : {EQTYPE_BOX, EQTYPE_MULTIBOX}) {
    CEq* box = eq_create_node(EQBOX_FULL);
    CEq* from = BoxOf("xy");
    from->m_type = kind;
    eq_set_box(box, from);  // from is freed
    EXPECT_EQ(Letters(box), "xy");
    EXPECT_TRUE(TreeLinksHold(box));
    eq_dispose_all(box);
  }
  // A box still in a list is taken out of it before it is freed.
  CEq* outer = BoxOf("a");
  CEq* inner = BoxOf("xy");
  eq_set_insert_next(outer->m_child, inner);
  eq_set_append(inner, eq_create_node_char(EQCHAR_ONEBYTE, static_cast<unsigned short>('b')));
  CEq* target = eq_create_node(EQBOX_FULL);
  eq_set_box(target, inner);
  EXPECT_EQ(Letters(outer), "ab");
  EXPECT_EQ(Letters(target), "xy");
  EXPECT_TRUE(TreeLinksHold(outer));
  EXPECT_TRUE(TreeLinksHold(target));
  eq_dispose_all(outer);
  eq_dispose_all(target);

  CEq* box = eq_create_node(EQBOX_FULL);
  eq_set_box(box, eq_create_node(EQBOX_FULL));  // an empty box leaves it empty
  EXPECT_EQ(box->m_child, nullptr);
  CEq* list = eq_delete(BoxOf("ab"));
  eq_set_box(box, list->m_next);  // any other node: its list becomes the content
  EXPECT_EQ(Letters(box), "ab");
  EXPECT_TRUE(TreeLinksHold(box));
  // Only a box is filled.
  CEq* temp = eq_create_node(EQTEMP_SQRT, false);
  CEq* c = eq_create_node_char(EQCHAR_ONEBYTE, static_cast<unsigned short>('c'));
  eq_set_box(temp, c);
  EXPECT_EQ(temp->m_child, nullptr);
  eq_set_box(box, nullptr);
  EXPECT_EQ(Letters(box), "ab");
  eq_dispose_all(temp);
  eq_dispose_all(c);
  eq_dispose_all(box);
}

// ---- Accents ----

TEST_F(TreeTest, AccentsGoToTheEndOfTheirListAndOfTheChain) {
  m_box = BoxOf("x");
  CEq* x = m_box->m_child;
  CEq* hat = eq_make_upper_accent(x, ACCENT_HAT);
  CEq* prime = eq_make_right_accent(x, ACCENT_PRIME);
  CEq* dot = eq_make_upper_accent(x, ACCENT_DOT);
  CEq* low = eq_create_node(EQACCENT_LOWER, ACCENT_BAR);
  eq_set_lower_accent(x, low);
  EXPECT_TRUE(TreeLinksHold(m_box));
  const CEqAccentInfo* info = x->GetAccentInfo();
  EXPECT_EQ(info->position[EQACCENT_UPPER], hat);
  EXPECT_EQ(hat->m_next, dot);
  EXPECT_EQ(info->position[EQACCENT_RIGHT], prime);
  EXPECT_EQ(info->position[EQACCENT_LOWER], low);
  EXPECT_EQ(info->first, hat);
  EXPECT_EQ(hat->m_accent_next, prime);
  EXPECT_EQ(prime->m_accent_next, dot);
  EXPECT_EQ(dot->m_accent_next, low);
  EXPECT_EQ(x->m_child, nullptr);  // accents are not children

  // Makers insist on a character run; setters ignore empty arguments.
  CEq* box = eq_create_node(EQBOX_FULL);
  EXPECT_EQ(eq_make_left_accent(box, ACCENT_BAR), nullptr);
  EXPECT_EQ(eq_make_through_accent(nullptr, ACCENT_BAR), nullptr);
  EXPECT_EQ(box->GetAccentInfo()->first, nullptr);
  eq_set_through_accent(nullptr, nullptr);
  eq_set_left_accent(x, nullptr);
  EXPECT_TRUE(TreeLinksHold(m_box));
  eq_dispose_all(box);
}

TEST_F(TreeTest, RemoveAccentTakesTheLastAdded) {
  m_box = BoxOf("x");
  CEq* x = m_box->m_child;
  EXPECT_EQ(eq_remove_accent(nullptr), nullptr);
  EXPECT_EQ(eq_remove_accent(x), nullptr);

  // The only accent: all six accent words are cleared.
  CEq* only = eq_make_through_accent(x, ACCENT_CROSS);
  EXPECT_EQ(eq_remove_accent(x), only);
  const CEqAccentInfo* info = x->GetAccentInfo();
  for (CEq* head : info->position) EXPECT_EQ(head, nullptr);
  EXPECT_EQ(info->first, nullptr);
  EXPECT_EQ(only->m_parent, x);  // kept; the caller frees it
  eq_dispose_all(only);

  // An upper accent after a left one: the left list and the chain head stay.
  CEq* left = eq_make_left_accent(x, ACCENT_PRIME);
  CEq* upper = eq_make_upper_accent(x, ACCENT_HAT);
  EXPECT_EQ(eq_remove_accent(x), upper);
  EXPECT_EQ(info->position[EQACCENT_UPPER], nullptr);
  EXPECT_EQ(info->position[EQACCENT_LEFT], left);
  EXPECT_EQ(info->first, left);
  EXPECT_EQ(left->m_accent_next, nullptr);
  EXPECT_TRUE(TreeLinksHold(m_box));
  eq_dispose_all(upper);

  // A second accent of the same position: cut off the list's tail.
  CEq* left2 = eq_make_left_accent(x, ACCENT_BAR);
  EXPECT_EQ(eq_remove_accent(x), left2);
  EXPECT_EQ(left2->m_prev, left);  // keeps its previous link
  EXPECT_EQ(left->m_next, nullptr);
  EXPECT_EQ(info->position[EQACCENT_LEFT], left);
  EXPECT_TRUE(TreeLinksHold(m_box));
  eq_dispose_all(left2);

  // Removed accents can be attached again.
  CEq* again = eq_remove_accent(x);
  EXPECT_EQ(again, left);
  eq_set_right_accent(x, again);
  EXPECT_EQ(info->position[EQACCENT_RIGHT], again);
  EXPECT_EQ(again->m_prev, nullptr);
  EXPECT_EQ(again->m_subtype, EQACCENT_RIGHT);
  EXPECT_TRUE(TreeLinksHold(m_box));
}

// ---- Multibox wrap ----

TEST_F(TreeTest, MultiboxWrapTakesTheNodesPlace) {
  m_box = BoxOf("abc");
  CEq* a = m_box->m_child;
  a->m_size = EQSIZE_SUBSCRIPT;
  CEq* multi = eq_make_multibox(a);
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(m_box->m_child, multi);  // the first child of the box
  EXPECT_EQ(multi->m_type, EQTYPE_MULTIBOX);
  EXPECT_EQ(multi->GetAlignH(), EQALIGN_H_EQUAL);
  EXPECT_EQ(multi->GetAlignV(), EQALIGN_V_BASELINE);
  EXPECT_EQ(multi->m_size, EQSIZE_SUBSCRIPT);
  EXPECT_EQ(multi->m_child, a);
  EXPECT_EQ(a->m_next, nullptr);
  EXPECT_EQ(multi->m_array.GetCount(), 0u);
  EXPECT_EQ(Letters(m_box), "[bc");
  EXPECT_TRUE(TreeLinksHold(m_box));

  CEq* c = multi->m_next->m_next;
  CEq* wrapped = eq_make_multibox(c);  // the last child
  EXPECT_EQ(wrapped->m_prev->m_next, wrapped);
  EXPECT_EQ(Letters(m_box), "[b[");
  EXPECT_TRUE(TreeLinksHold(m_box));

  EXPECT_EQ(eq_make_multibox(nullptr), nullptr);
  CEq* lone = eq_create_node(EQBOX_FULL);
  CEq* free_multi = eq_make_multibox(lone);
  EXPECT_EQ(free_multi->m_parent, nullptr);
  EXPECT_EQ(lone->m_parent, free_multi);
  EXPECT_TRUE(TreeLinksHold(free_multi));
  eq_dispose_all(free_multi);

  eq_test_fail_node_allocation(1);
  CEq* b = m_box->m_child->m_next;
  EXPECT_EQ(eq_make_multibox(b), nullptr);
  EXPECT_EQ(Letters(m_box), "[b[");
  EXPECT_TRUE(TreeLinksHold(m_box));
}

// ---- Unlinking and freeing ----

TEST_F(TreeTest, DeleteHandsBackTheChildList) {
  m_box = eq_create_node(EQBOX_FULL);
  CEq* inner = BoxOf("abc");
  eq_set_leaf(m_box, eq_delete(BoxOf("pq")));
  eq_set_insert_next(m_box->m_child, inner);  // p, inner, q
  CEq* a = inner->m_child;
  CEq* b = a->m_next;
  CEq* list = eq_delete(inner);
  EXPECT_EQ(list, a);
  EXPECT_EQ(a->m_next, b);
  EXPECT_EQ(b->m_prev, a);
  EXPECT_EQ(b->m_next->m_next, nullptr);
  for (CEq* n = a; n != nullptr; n = n->m_next) EXPECT_EQ(n->m_parent, nullptr);
  EXPECT_EQ(Letters(m_box), "pq");
  EXPECT_TRUE(TreeLinksHold(m_box));
  eq_set_append(m_box->m_child, list);
  EXPECT_EQ(Letters(m_box), "pqabc");
  EXPECT_TRUE(TreeLinksHold(m_box));

  EXPECT_EQ(eq_delete(nullptr), nullptr);
  EXPECT_EQ(eq_delete(eq_create_node(EQBOX_FULL)), nullptr);  // nothing inside

  eq_delete_all(m_box->m_child);  // the first
  EXPECT_EQ(Letters(m_box), "qabc");
  eq_delete_all(m_box->m_child->m_next->m_next);  // a middle one
  EXPECT_EQ(Letters(m_box), "qac");
  EXPECT_TRUE(TreeLinksHold(m_box));
  EXPECT_EQ(eq_delete_list(m_box->m_child->m_next), nullptr);
  EXPECT_EQ(Letters(m_box), "q");
  EXPECT_TRUE(TreeLinksHold(m_box));
  eq_delete_all(nullptr);
  eq_dispose_all(nullptr);
}

// A node that counts its own destruction.
int g_freed = 0;
struct Counted : CEq {
  ~Counted() override { ++g_freed; }
};

TEST_F(TreeTest, DisposeFreesEverythingTheTreeOwns) {
  g_freed = 0;
  int made = 0;
  auto node = [&](EQTYPE type, SInt32 subtype = 0) {
    CEq* n = new Counted;
    n->m_type = type;
    n->m_subtype = subtype;
    ++made;
    return n;
  };
  CEq* root = node(EQTYPE_BOX);
  // A character run with accents at three positions.
  CEq* ch = node(EQTYPE_CHAR);
  eq_set_leaf(root, ch);
  eq_set_upper_accent(ch, node(EQTYPE_ACCENT, EQACCENT_UPPER));
  eq_set_upper_accent(ch, node(EQTYPE_ACCENT, EQACCENT_UPPER));
  eq_set_left_accent(ch, node(EQTYPE_ACCENT, EQACCENT_LEFT));
  eq_set_through_accent(ch, node(EQTYPE_ACCENT, EQACCENT_THROUGH));
  // A phantom owning a box with a child.
  CEq* phantom = node(EQTYPE_VPHANTOM);
  phantom->m_phantom_box = node(EQTYPE_BOX);
  eq_set_leaf(phantom->m_phantom_box, node(EQTYPE_CHAR));
  eq_set_append(ch, phantom);
  // A matrix with a column of two cells and rules in both tables.
  CEq* matrix = node(EQTYPE_TEMPLATE, EQTEMP_MATRIX);
  CEq* column = node(EQTYPE_ROWBOX);
  eq_set_leaf(matrix, column);
  eq_set_leaf(column, node(EQTYPE_BOX));
  eq_set_append(column->m_child, node(EQTYPE_BOX));
  CEqMatrixRecord* record = matrix->GetMatrixInfo();
  for (SInt32 i : {0, 5, 31}) {
    CEq* h = node(EQTYPE_VARIABLE);
    h->m_parent = matrix;
    record->SetHRule(i, 0, 1, h);
  }
  CEq* vrule = node(EQTYPE_VARIABLE);
  vrule->m_parent = matrix;
  record->SetVRule(3, 0, 1, vrule);
  eq_set_append(ch, matrix);
  // A multibox of a template holding an accent child.
  CEq* temp = node(EQTYPE_TEMPLATE, EQTEMP_UPPER_ACCENT);
  eq_set_leaf(temp, node(EQTYPE_BOX));
  eq_set_append(temp->m_child, node(EQTYPE_ACCENT, EQACCENT_UPPER));
  eq_set_append(ch, temp);
  CEq* multi = eq_make_multibox(temp);
  // Accents attached by a setter to a node that is not a character run.
  CEq* holder = node(EQTYPE_BOX);
  eq_set_append(ch, holder);
  eq_set_through_accent(holder, node(EQTYPE_ACCENT));
  EXPECT_TRUE(TreeLinksHold(root));

  ASSERT_NE(multi, nullptr);  // made by the creator, so not counted

  eq_dispose_all(root);
  EXPECT_EQ(g_freed, made);
}

// Random edits through the primitives keep the invariants after every call.
TEST_F(TreeTest, RandomEditsKeepTheInvariants) {
  std::mt19937 rng(1234);
  m_box = BoxOf("abcdef");
  auto pick = [&]() -> CEq* {
    std::vector<CEq*> all;
    std::vector<CEq*> stack{m_box};
    while (!stack.empty()) {
      CEq* n = stack.back();
      stack.pop_back();
      for (CEq* c = n->m_child; c != nullptr; c = c->m_next) {
        all.push_back(c);
        stack.push_back(c);
      }
    }
    return all.empty() ? nullptr : all[rng() % all.size()];
  };
  for (int step = 0; step < 1000; ++step) {
    CEq* n = pick();
    const int op = int(rng() % 9);
    if (n == nullptr) {
      eq_set_leaf(m_box, eq_create_node_char(EQCHAR_ONEBYTE, static_cast<unsigned short>('z')));
    } else {
      switch (op) {
        case 0:
          eq_set_insert_next(n, eq_create_node_char(EQCHAR_ONEBYTE, static_cast<unsigned short>('n')));
          break;
        case 1:
          eq_set_insert_prev(n, eq_create_node_char(EQCHAR_ONEBYTE, static_cast<unsigned short>('p')));
          break;
        case 2:
          eq_set_append(n, eq_create_node_char(EQCHAR_ONEBYTE, static_cast<unsigned short>('a')));
          break;
        case 3:
          eq_make_multibox(n);
          break;
        case 4:
          if (n->m_type == EQTYPE_CHAR) eq_make_upper_accent(n, ACCENT_HAT);
          break;
        case 5:
          if (n->m_type == EQTYPE_CHAR) eq_dispose_all(eq_remove_accent(n));
          break;
        case 6: {
          // Unwrap: put the node's children in its place.
          CEq* prev = n->m_prev;
          CEq* next = n->m_next;
          CEq* parent = n->m_parent;
          CEq* list = eq_delete(n);
          if (list == nullptr) break;
          if (prev != nullptr)
            eq_set_insert_next(prev, list);
          else if (next != nullptr)
            eq_set_insert_prev(next, list);
          else
            eq_set_leaf(parent, list);
          break;
        }
        case 7:
          eq_delete_all(n);
          break;
        case 8: {
          CEq* box = eq_create_node(EQBOX_FULL);
          eq_set_box(box, eq_create_node_char(EQCHAR_ONEBYTE, static_cast<unsigned short>('b')));
          eq_set_insert_next(n, box);
          break;
        }
      }
    }
    ASSERT_TRUE(TreeLinksHold(m_box)) << "step " << step << " op " << op;
  }
}

// The document's root box is made by the box creator.
class TreeDocumentTest : public eqtest::DocumentTest {};

TEST_F(TreeDocumentTest, RootIsANewBox) {
  Settings().minBoxHeight = 2;
  Settings().preferredFontSizeUnit = HUnit::kMillimetre;
  {
    CEqn doc;
    ASSERT_NE(doc.m_root, nullptr);
    EXPECT_EQ(doc.m_root->m_type, EQTYPE_BOX);
    EXPECT_EQ(doc.m_root->m_flags & (EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT), UInt32(EQFLAG_MIN_DESCENT));
    EXPECT_EQ(doc.m_root->GetLineSpacing(1).unit(), HUnit::kMillimetre);
    EXPECT_EQ(doc.m_root->m_array.GetGrowStep(), 4u);
  }
}

}  // namespace
