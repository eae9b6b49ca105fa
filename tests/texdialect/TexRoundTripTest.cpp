// The reader against the writer over every equation fixture: the fixture's
// dialect text, read and written again, gives the same bytes, and the tree
// read is the fixture's tree, node by node, in both forms of the dialect.
// What the dialect cannot carry is listed, with the reason, in one table.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "foundation/HString.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfWriter.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "texdialect/TexDialect.h"
#include "texdialect/TexImport.h"

namespace {

using namespace eqtest;

// A null handle from ExportTex becomes an empty string. Otherwise the bytes are copied by the
// handle's size, so a zero byte inside the text would not cut it short, and the handle is disposed
// of before the string is returned; the caller has nothing to release.
std::string Written(CEqn& doc, CEq* root, UInt8 minimum) {
  Handle text = ExportTex(&doc, root, minimum);
  if (text == nullptr) return {};
  std::string bytes(*text, size_t(GetHandleSize(text)));
  DisposeHandle(text);
  // The export ends in a NUL that is no part of the formula. One is taken off, so the reader gets
  // the text alone.
  if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  return bytes;
}

// RoundTrip writes both trees through the same doc, so the two strings can differ only by what the
// trees hold. This comparison can also show what TreeDifference does not look at, such as m_style,
// as far as the KVF text carries it.
std::string Kvf(CEqn& doc, CEq* root) {
  HString out;
  CKvfWriter writer(doc);
  writer.eq_save_box(out, root);
  return std::string(out.view());
}

// Where two trees first differ (type, kind, value, accents, children, a
// phantom's box), as a path of child indices; empty when they agree.
std::string TreeDifference(const CEq* a, const CEq* b, const std::string& path = "root") {
  // Two null pointers agree, which ends the recursion at nodes without a phantom box. A null on
  // one side alone is already a difference.
  if (a == nullptr || b == nullptr) return a == b ? "" : path + ": one side missing";
  auto describe = [](const CEq* n) {
    return "type " + std::to_string(n->m_type) + " kind " + std::to_string(n->m_subtype) + " value " +
           std::to_string(n->m_value);
  };
  // A stretchy symbol's or large operator's value is not in the document's
  // text: a fixture loaded from it has 0 there.
  const bool valueKept = a->m_type != EQTYPE_VARIABLE && a->m_type != EQTYPE_LARGEOP;
  // Type and kind are compared before the value, so the type of a alone can decide whether the
  // value counts. They also come before the alignment check below, which by then has a template on
  // both sides.
  if (a->m_type != b->m_type || a->m_subtype != b->m_subtype || (valueKept && a->m_value != b->m_value))
    return path + ": " + describe(a) + " read as " + describe(b);
  if (a->m_type == EQTYPE_TEMPLATE && a->GetTemplateAlign() != b->GetTemplateAlign())
    return path + ": alignment mode " + std::to_string(a->GetTemplateAlign()) + " read as " +
           std::to_string(b->GetTemplateAlign());
  // The accent lists are walked side by side, in order. The loop ends at the shorter list, so a
  // pointer still set after it means that the lists differ in length.
  const CEq* x = a->GetAccentInfo()->first;
  const CEq* y = b->GetAccentInfo()->first;
  for (; x != nullptr && y != nullptr; x = x->m_accent_next, y = y->m_accent_next)
    if (x->m_subtype != y->m_subtype || x->GetParamLong(0) != y->GetParamLong(0)) return path + ": accent differs";
  if (x != nullptr || y != nullptr) return path + ": accent count differs";
  // The phantom box hangs outside the child list; the walk over the children below would not reach
  // it.
  if (std::string d = TreeDifference(a->m_phantom_box, b->m_phantom_box, path + ".phantom"); !d.empty()) return d;
  const CEq* c = a->m_child;
  const CEq* d = b->m_child;
  // The loop runs while either side has a child, so an extra child is seen whichever tree holds
  // it. The path grows by the child's index: root.2.0 is the first child of the root's third
  // child.
  for (int i = 0; c != nullptr || d != nullptr; ++i, c = c ? c->m_next : nullptr, d = d ? d->m_next : nullptr) {
    if (c == nullptr || d == nullptr) return path + ": child count differs at " + std::to_string(i);
    // The first difference in depth-first order ends the whole walk, and its message goes up
    // unchanged through the callers. Later differences stay unreported until this one is gone.
    if (std::string diff = TreeDifference(c, d, path + "." + std::to_string(i)); !diff.empty()) return diff;
  }
  return {};
}

class TexRoundTrip : public InFixtureKvfEnvironment<DocumentTest> {};

// What the dialect does not carry, by kind: the construct and why it does
// not come back. Each fixture is listed with the first loss its text shows.
enum Loss {
  // Each value is also the index of its row in kReasons, so a new loss needs its row at the same
  // position there. kPlainFormFonts has to stay last, because the size check on the table is
  // derived from it, and the test also treats it apart from the others.
  kFrame, kSizedSlot, kNegationStroke, kSlotBoxKind, kAccentWithoutWord, kEquationTemplate, kMultiboxAlignment,
  kAngleDivision, kReverseRoot, kCentreArrow, kFenceMode, kIntegralRing, kLongArrowWithoutWord,
  kLineWithoutWord, kNearestWord, kSize, kAttributes, kSpaceWords, kTab, kBackslash,
  kMatrixLines, kFractionBar, kStyle, kPlainFormFonts,
};
// Both texts serve only the failure message for a listed fixture that comes back; no comparison
// depends on them.
struct LossReason {
  const char* construct;
  const char* reason;
};
// The rows carry no key of their own: a row belongs to a loss by its position, the first to kFrame
// (0) and the last to kPlainFormFonts (23).
constexpr LossReason kReasons[] = {
    {"framed box", "written as its content"},
    {"full- or symbol-sized slot", "written as \\fullstyle or \\symbolstyle, which reads as a box of that size"},
    {"negation stroke", "a cross or another stroke is written as \\not, which reads as the slash"},
    {"script diagonal fraction", "the builder's slot box kinds differ from those of a loaded document"},
    {"accent", "an accent without a word of its own shares another's, or stands on the other side of its base"},
    {"equation template alone", "written as a braced group of lines, read as that multibox in the root box"},
    {"multibox aligned at =", "alignment 3 writes as a plain group, which reads with alignment 0"},
    {"angle division", "written as \\rdivision"},
    {"reverse root", "written as \\sqrt or \\root"},
    {"centre arrow", "written as an over arrow"},
    {"fence and bar mode", "\\left...\\right reads as the editor's mode (0 for vertical lines, 3 otherwise); another is lost"},
    {"integral ring or arrow", "written as the plain contour integral"},
    {"long arrow", "pairs of arrows and harpoons are written as the nearest long arrow"},
    {"over or under line", "a line kind without a word is written as \\overline or \\underline"},
    {"stretchy symbol", "written with the nearest word (brace, bracket, corner, line)"},
    {"size", "user sizes and sizes 8 to 10 are written as a group or as another size"},
    {"nudges, colours", "not written"},
    {"space", "several space codes share one word"},
    {"tab and horizontal strut", "a tab is written as nothing, a horizontal strut as the space of its width"},
    {"\\backslash", "the one-byte backslash is written as \\backslash, which reads as the symbol"},
    {"matrix lines", "row and column lines are not written"},
    {"fraction bar", "a double or triple bar is written as \\over"},
    {"character style",
     "a character's own style is written only for the function and text words and for styles a face switch stands for"},
    {"font names and sizes, in the minimum plain form alone",
     "that form writes neither: its TeX would load a font name as a font file"},
};
// A row added or removed on one side only stops the build here: 24 rows against 23 + 1. Two rows
// in the wrong order still compile and print the wrong reason, so the order has to be kept by
// hand.
static_assert(std::size(kReasons) == kPlainFormFonts + 1);
// The fixture is named without its extension; FindLoss adds the ".kvf".
struct KnownLoss {
  const char* fixture;
  Loss loss;
};
// The table is checked in both directions. A fixture that loses something without being listed
// fails the test, and so do a listed one that comes back whole and a name that no fixture has. A
// change to the reader or the writer that mends a construct therefore has to take its rows out.
constexpr KnownLoss kKnownLosses[] = {
    {"template-02-right-fence", kFenceMode},
    {"template-09-script-sized-diagonal-fraction", kSlotBoxKind},
    {"template-48-left-accent-template", kAccentWithoutWord},
    {"template-51-multi-lined-box", kEquationTemplate},
    {"template-57-framed-or-circled-box", kFrame},
    {"template-58-full-sized-slot", kSizedSlot},
    {"template-59-symbol-sized-slot", kSizedSlot},
    {"template-60-left-angle-division", kAngleDivision},
    {"template-61-reverse-square-root", kReverseRoot},
    {"template-62-reverse-root-of", kReverseRoot},
    {"template-63-center-arrow", kCentreArrow},
    {"stretchy-25-horizontal-double-line", kNearestWord},
    {"stretchy-37-cross-line", kNegationStroke},
    {"stretchy-38-box-or-frame", kFrame},
    {"stretchy-43-variabale-height-left-arrow-o-integral", kIntegralRing},
    {"stretchy-44-variabale-height-right-arrow-o-integral", kIntegralRing},
    {"stretchy-45-short-right-long-left-arrows", kLongArrowWithoutWord},
    {"stretchy-46-long-right-short-left-arrows", kLongArrowWithoutWord},
    {"stretchy-47-long-right-long-left-arrows", kLongArrowWithoutWord},
    {"stretchy-48-short-right-long-left-harpoons", kLongArrowWithoutWord},
    {"stretchy-49-long-right-short-left-harpoons", kLongArrowWithoutWord},
    {"stretchy-50-long-right-long-left-harpoons", kLongArrowWithoutWord},
    {"stretchy-51-left-up-harpoon", kLongArrowWithoutWord},
    {"stretchy-52-left-down-harpoon", kLongArrowWithoutWord},
    {"stretchy-53-right-up-harpoon", kLongArrowWithoutWord},
    {"stretchy-54-right-down-harpoon", kLongArrowWithoutWord},
    {"stretchy-55-angle-division-fixed-height", kAngleDivision},
    {"stretchy-56-angle-division-variable-height", kAngleDivision},
    {"stretchy-57-vertical-triple-line", kFenceMode},
    {"stretchy-58-horizontal-triple-line", kNearestWord},
    {"stretchy-60-left-up-right-down-line", kNegationStroke},
    {"stretchy-61-left-down-right-up-line", kNegationStroke},
    {"stretchy-62-reversed-square-root", kReverseRoot},
    {"stretchy-63-upper-left-corner", kNearestWord},
    {"stretchy-64-upper-right-corner", kNearestWord},
    {"stretchy-65-lower-left-corner", kNearestWord},
    {"stretchy-66-lower-right-corner", kNearestWord},
    {"stretchy-67-upper-lower-left-corners", kNearestWord},
    {"stretchy-68-upper-lower-right-corners", kNearestWord},
    {"stretchy-69-under-double-bracket", kNearestWord},
    {"stretchy-70-over-double-bracket", kNearestWord},
    {"stretchy-71-under-open-bracket", kNearestWord},
    {"stretchy-72-over-open-bracket", kNearestWord},
    {"stretchy-73-under-angle-bracket", kNearestWord},
    {"stretchy-74-over-angle-bracket", kNearestWord},
    {"stretchy-75-under-triangle", kNearestWord},
    {"stretchy-76-over-triangle", kNearestWord},
    {"stretchy-77-under-elliptical-arc", kNearestWord},
    {"stretchy-78-over-elliptical-arc", kNearestWord},
    {"stretchy-79-oval", kNearestWord},
    {"stretchy-80-rectangle", kNearestWord},
    {"stretchy-81-round-dotted-line", kLineWithoutWord},
    {"stretchy-82-square-dotted-line", kLineWithoutWord},
    {"stretchy-83-right-side-up-arrow", kNearestWord},
    {"stretchy-84-right-side-down-arrow", kNearestWord},
    {"stretchy-85-left-side-up-arrow", kNearestWord},
    {"stretchy-86-left-side-down-arrow", kNearestWord},
    {"stretchy-87-both-sides-up-arrow", kNearestWord},
    {"stretchy-88-both-sides-down-arrow", kNearestWord},
    {"stretchy-89-under-bracket-line", kNearestWord},
    {"stretchy-90-over-bracket-line", kNearestWord},
    {"stretchy-91-center-bracket-line", kNearestWord},
    {"stretchy-92-center-bracket-with-middle-line", kNearestWord},
    {"stretchy-93-wave-line", kLineWithoutWord},
    {"stretchy-94-diamond-line", kLineWithoutWord},
    {"accent-17-backslash", kAccentWithoutWord},
    {"accent-18-cross", kAccentWithoutWord},
    {"accent-22-midbar", kAccentWithoutWord},
    {"accent-23-mid", kAccentWithoutWord},
    {"accent-24-parallel", kAccentWithoutWord},
    {"accent-25-afrown", kAccentWithoutWord},
    {"accent-26-lrvec", kAccentWithoutWord},
    {"accent-27-rvec", kAccentWithoutWord},
    {"accent-28-rharpoonup", kAccentWithoutWord},
    {"accent-29-lharpoonup", kAccentWithoutWord},
    {"frame-00-all-four-sides", kFrame},
    {"frame-01-top-and-left", kFrame},
    {"frame-02-top-and-right", kFrame},
    {"frame-03-left-and-bottom", kFrame},
    {"frame-04-right-and-bottom", kFrame},
    {"frame-05-top-and-bottom", kFrame},
    {"frame-06-left-and-right", kFrame},
    {"frame-07-oval", kFrame},
    {"frame-08-oval-second-form", kFrame},
    {"frame-09-rounded-corners-as-high-as-the-frame", kFrame},
    {"frame-10-rounded-corner-radii-from-the-spacing-table", kFrame},
    {"frame-11-rounded-built-from-quarter-arcs", kFrame},
    {"frame-12-outline-of-straight-segments-12", kFrame},
    {"frame-13-outline-of-straight-segments-13", kFrame},
    {"frame-14-outline-of-straight-segments-14", kFrame},
    {"frame-15-outline-of-straight-segments-15", kFrame},
    {"frame-37-open-at-the-bottom", kFrame},
    {"frame-38-open-at-the-top", kFrame},
    {"frame-lines", kFrame},
    {"integral-signs", kIntegralRing},
    {"style-00-default-math-style", kStyle},
    {"style-01-function-style", kStyle},
    {"style-03-lowercase-greek-style", kStyle},
    {"style-04-uppercase-greek-style", kStyle},
    {"style-06-number-style", kStyle},
    {"style-08-user-style-1", kStyle},
    {"style-09-user-style-2", kStyle},
    {"style-10-operator", kStyle},
    {"style-33-blackboard-bold-style", kStyle},
    {"style-34-calligraphic-style", kStyle},
    {"style-35-fraktur-style", kStyle},
    {"style-36-sans-serif-style", kStyle},
    {"style-37-monospace-typewriter", kStyle},
    {"style-11-32-other-styles", kStyle},
    {"size-05-user-defined-size-1", kSize},
    {"size-06-user-defined-size-2", kSize},
    {"size-07-user-defined-size-3", kSize},
    {"size-08-integral-symbol-size", kSize},
    {"size-09-script-size-of-integral-symbol", kSize},
    {"size-10-sub-sub-subscript-size", kSize},
    {"attribute-colors", kFrame},
    {"attribute-nudges", kAttributes},
    {"attribute-fonts", kPlainFormFonts},
    {"attribute-boxes", kSizedSlot},
    {"spaces", kSpaceWords},
    {"struts-and-marks", kTab},
    {"character-runs", kBackslash},
    {"equation-maxwell-equations", kMultiboxAlignment},
    {"equation-aligned-derivation", kMultiboxAlignment},
    {"equation-colors-and-nudges", kAttributes},
    {"equation-augmented-matrix", kMatrixLines},
    {"equation-set-builder", kStyle},
};

// The whole name has to match, so "spaces" finds "spaces.kvf" and nothing longer. The result
// points into the static table and stays valid; null means that the fixture is not listed and has
// to come back in both forms.
const KnownLoss* FindLoss(const std::string& file) {
  for (const KnownLoss& loss : kKnownLosses)
    if (file == std::string(loss.fixture) + ".kvf") return &loss;
  return nullptr;
}

// Write, read, write: what went differently, or empty.
std::string RoundTrip(CEqn& doc, UInt8 minimum) {
  // This first text is the reference for the second writing. Both are made with the same doc and
  // the same form, so a difference between them comes from the tree that was read.
  const std::string text = Written(doc, doc.m_root, minimum);
  TexReadResult read = tex_to_eq(text);
  // The words "no tree" at the start are what the test looks for to tell a refused text from a
  // lossy one. There is no tree to dispose of on this path.
  if (!read) return "no tree: " + tex_read_message(read.errors);
  std::string outcome;
  const std::string again = Written(doc, read.tree, minimum);
  // All three comparisons are made and their results joined, so one failure message shows how far
  // the damage goes. Equal texts are not enough: a framed box is written as its content, so the
  // second text can match the first although the frame is gone from the tree.
  if (again != text) outcome += "text: " + FirstDifference(text, again) + "; ";
  if (const std::string tree = TreeDifference(doc.m_root, read.tree); !tree.empty()) outcome += "tree: " + tree + "; ";
  if (const std::string kvf = FirstDifference(Kvf(doc, doc.m_root), Kvf(doc, read.tree)); !kvf.empty())
    outcome += "KVF: " + kvf;
  // The tree that was read is the caller's to dispose of. It goes only now because the second
  // text, the tree comparison and the KVF text all read it.
  TexParser::dispose_tree(read.tree);
  return outcome;
}

// Each fixture is tried in both forms, 0 for the full dialect and 1 for the minimum plain form.
// What counts as success depends on the table: an empty outcome for a fixture that is not listed,
// a non-empty one for a fixture that is.
TEST_F(TexRoundTrip, EveryFixtureComesBackOrIsAKnownLoss) {
  std::set<std::string> seen;
  for (const EquationFixture& fixture : ReadEquationIndex()) {
    CEqn doc;
    ASSERT_TRUE(LoadEquation(doc, ReadEquationFixture(fixture))) << fixture.file;
    const KnownLoss* loss = FindLoss(fixture.file);
    // The names found are collected so that the last loop can report table rows which matched no
    // fixture in the index.
    if (loss != nullptr) seen.insert(loss->fixture);
    for (const UInt8 minimum : {0, 1}) {
      const std::string outcome = RoundTrip(doc, minimum);
      // A listed loss must still give a tree. Without this check a refused text would pass as a
      // known loss, because its "no tree" outcome is not empty either.
      EXPECT_EQ(outcome.starts_with("no tree"), false) << fixture.file << " form " << int(minimum) << ": " << outcome;
      // Fonts are lost in the plain form alone, so a kPlainFormFonts fixture such as
      // attribute-fonts has to come back in form 0 and has to differ in form 1. Every other listed
      // loss has to show in both forms.
      if (loss == nullptr || (loss->loss == kPlainFormFonts && minimum == 0)) {
        EXPECT_EQ(outcome, "") << fixture.file << " form " << int(minimum);
      } else {
        EXPECT_NE(outcome, "") << fixture.file << " form " << int(minimum) << " comes back: take it off the list ("
                               << kReasons[loss->loss].construct << ": " << kReasons[loss->loss].reason << ")";
      }
    }
  }
  // A row left behind after a fixture was renamed or removed would otherwise go unnoticed, since
  // FindLoss is only asked about fixtures that exist.
  for (const KnownLoss& loss : kKnownLosses) EXPECT_TRUE(seen.count(loss.fixture)) << loss.fixture << " is no fixture";
}

}  // namespace

namespace {

using namespace eqtest;

class TexToEq : public DocumentTest {};

TEST_F(TexToEq, RootIndicesAreRewrittenInOneForwardPass) {
  // Each pair is the text given and the text expected. The blank after \of is also written when a
  // brace follows, where the name would end without it.
  const std::pair<const char*, const char*> cases[] = {
      {"$$\\sqrt[3]{x}$$", "$$\\root{3}\\of {x}$$"},
      // The blank ends \of: the radicand is no part of the command's name.
      {"$$\\sqrt[3]x$$", "$$\\root{3}\\of x$$"},
      {"$$\\csqrt[3]{x}$$", "$$\\croot{3}\\of {x}$$"},
      {"$$\\sqrt[3]{a}+\\sqrt[4]{b}$$", "$$\\root{3}\\of {a}+\\root{4}\\of {b}$$"},
      // The "]" of the index's own brace depth; a nested index closes first.
      {"$$\\sqrt[{]}]x$$", "$$\\root{{]}}\\of x$$"},
      {"$$\\sqrt[\\sqrt[2]{3}]x$$", "$$\\root{\\root{2}\\of {3}}\\of x$$"},
      // No "]" in the same formula: left as it stands.
      {"$$\\sqrt[3$$ $$]$$", "$$\\sqrt[3$$ $$]$$"},
      {"$$\\sqrt[3", "$$\\sqrt[3"},
      {"$$x]\\{]$$", "$$x]\\{]$$"},
  };
  // The comparison is byte for byte, so the cases that have nothing to rewrite also check that the
  // pass leaves the rest of the text alone.
  for (const auto& [text, rewritten] : cases) EXPECT_EQ(tex_rewrite_root_indices(text), rewritten) << text;
}

TEST_F(TexToEq, TheResultIsATreeOrTheMessages) {
  // The shape is a "type/kind " pair for each child of the root box, without descending further.
  // The tree is disposed of here, so the checks compare plain strings.
  const auto shape_of = [](const std::string& text) {
    TexReadResult read = tex_to_eq(text);
    if (!read) return std::string("no tree");
    std::string kinds;
    for (const CEq* n = read.tree->m_child; n != nullptr; n = n->m_next)
      kinds += std::to_string(n->m_type) + "/" + std::to_string(n->m_subtype) + " ";
    TexParser::dispose_tree(read.tree);
    return kinds;
  };
  // \sqrt[3]x and \csqrt[3]{x} are roots of (kind 12) with index 3.
  EXPECT_EQ(shape_of("$$\\sqrt[3]x$$"), "4/12 ");
  // The centred root gives the same pair as the plain one: its centring is not part of type or
  // kind, and this check does not see it. In the next case the 5/2 between the two roots comes
  // from the plus sign.
  EXPECT_EQ(shape_of("$$\\csqrt[3]{x}$$"), "4/12 ");
  EXPECT_EQ(shape_of("$$\\sqrt[3]{a}+\\sqrt[4]{b}$$"), "4/12 5/2 4/12 ");
  // Without a formula, with a syntax error, with a failing bound: messages
  // and no tree.
  for (const char* text : {"", "no formula", "$$x^^$$", "$$\\frac12$$"}) {
    // Each of the four texts has to be refused with a first message and a count of at least one.
    // There is no tree to release in this loop.
    TexReadResult read = tex_to_eq(text);
    EXPECT_FALSE(read) << text;
    EXPECT_FALSE(read.errors.first.empty()) << text;
    EXPECT_GE(read.errors.count, 1) << text;
  }
  // The offset is the caller's: the rewritten index does not move it.
  TexReadResult read = tex_to_eq("$$\\sqrt[3]{x}\\sqrt[2]{y}^^$$");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.errors.first, "TeX Syntax error!");
  // Byte 25 is the second "^" of the text as given: "$$" takes bytes 0 and 1, the first root 2 to
  // 12, the second 13 to 23, the first "^" 24. Each rewritten index adds four bytes, so in the
  // rewritten text the same character stands at 33.
  EXPECT_EQ(read.errors.first_offset, 25u);
  // The expected text is exactly 30 characters long, so only the beginning of the message is fixed
  // here; what may follow the offset is left open.
  EXPECT_EQ(tex_read_message(read.errors).substr(0, 30), "TeX Syntax error! (at byte 25)");
}

// The letters of a command of no table, and of a function name, come in the
// model's function style: the grammar's style word carries the function's
// row in its high byte, which is no style of the document.
TEST_F(TexToEq, CommandLettersComeInTheFunctionStyle) {
  for (const char* text : {"$$\\xyz$$", "$$\\sin x$$"}) {
    TexReadResult read = tex_to_eq(text);
    ASSERT_TRUE(read) << text;
    const CEq* first = read.tree->m_child;
    // Only the first letter is looked at. The ASSERT above has to come first, since without a tree
    // there is no child to read.
    EXPECT_EQ(first->m_style, EQSTYLE_FUNCTION) << text;
    TexParser::dispose_tree(read.tree);
  }
  TexReadResult read = tex_to_eq("$$\\xyz$$");
  ASSERT_TRUE(read);
  // \xyz names no function, so its letters carry the index -1 although they have the function
  // style.
  EXPECT_EQ(read.tree->m_child->GetFunctionIndex(), -1);
  TexParser::dispose_tree(read.tree);
}

// The rewrite is one pass (a rewrite per root took minutes); the reader
// benchmark times the read of this text, the rewrite included.
TEST_F(TexToEq, TenMegabytesOfRootsAreRewrittenAndRefusedByTheNodeBound) {
  // The text is grown in whole roots of nine bytes until it reaches ten megabytes, so its size
  // less the four dollar signs divides evenly by nine.
  std::string text = "$$";
  while (text.size() < (10u << 20)) text += "\\sqrt[1]x";
  text += "$$";
  // Each "\sqrt[1]x" of 9 bytes becomes "\root{1}\of x" of 13, four more. The text holds 1165085
  // roots, so it grows by 4660340 bytes; a root missed or rewritten twice would change the sum.
  EXPECT_EQ(tex_rewrite_root_indices(text).size(), text.size() + 4 * ((text.size() - 4) / 9));
  // Far more nodes than a text may make: refused by the node bound (the
  // benchmark times it; the sanitizers' node allocation is slow).
  TexReadResult read = tex_to_eq(text);
  // The refusal has to come back as an ordinary failed read with a message, like a syntax error.
  EXPECT_FALSE(read);
  EXPECT_FALSE(read.errors.first.empty());
}

}  // namespace
