// END-TO-END: every equation fixture through each export entry function.
// What the outputs hold comes from the tree's generators; this test holds
// the writers to what any output must be: a success with no error, only the
// warnings the table below names, MathML valid against the bundled DTD, an
// article document that pdflatex compiles and formulas that the web's
// engines (KaTeX and MathJax) read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/ExportTestSupport.h"
#include "tests/MathMLConvert/LatexCheck.h"
#include "tests/MathMLConvert/XmlCheck.h"
#include "tests/support/EquationFixtures.h"

namespace {

// One equation document with the name it is reported under. A fixture's position in the list that
// Fixtures() returns is its identity in the rest of the test: the per-fixture outputs and the
// formulas refer to it by that index, not by name.
struct Fixture {
  // Copied from the index entry's file. The tables below are matched against it by exact string
  // comparison, so a renamed fixture needs the same new name in kWarnings and kWebEngineRefusals.
  // Its old rows would otherwise be reported as no longer produced or no longer refused.
  std::string name;
  // What ReadEquationFixture returned for the entry. ConvertAll hands this same string to each
  // format, so a format's input never depends on what another format wrote.
  std::string text;
};

// Returns the one shared list by reference. Callers keep indexes and references into it
// (ConvertAll binds a reference to one element), which stay valid because the list is const and
// lives until the program ends.
const std::vector<Fixture>& Fixtures() {
  // A function-local static is initialised on the first call alone, so the lambda reads the
  // fixtures once however often Fixtures() is called inside loops. Building it in a lambda lets
  // the finished vector be const.
  static const std::vector<Fixture> all = [] {
    std::vector<Fixture> out;
    // The order of the index becomes the order of the list, and so the meaning of every index
    // taken into it. The entry is used twice: its file gives the name and the whole entry finds
    // the text.
    for (const auto& entry : eqtest::ReadEquationIndex()) out.push_back({entry.file, eqtest::ReadEquationFixture(entry)});
    // An empty index gives an empty list here without any complaint; the first assertion of the
    // end-to-end test is what turns that into a failure.
    return out;
  }();
  // Returned without a copy, so calling this in a loop condition or for one name costs next to
  // nothing after the first call.
  return all;
}

// The warnings each fixture's conversions record ("message : detail"), with
// the formats (names of exporttest::kFormats, blank-separated) that record
// them. A fixture without warnings has no row.
struct ExpectedWarning {
  // The fixture's name exactly as Fixtures() holds it, extension included. A fixture may have as
  // many rows as it needs, one for each different warning or group of formats.
  const char* file;
  // Split at whitespace by ExpectedWarnings, so the order of the names is free: "LaTeX MediaWiki"
  // and "MediaWiki LaTeX" mean the same. A name must match a format's name in capitals too, since
  // "bare" and "Bare" would be different keys.
  const char* formats;
  // Compared as a whole with the message, " : " and the detail that ConvertAll joins. Blanks
  // count: details that name packages have two blanks before "Please use", and one blank there
  // would no longer match.
  const char* warning;
};
// The order of the rows has no effect, because the table is expanded into a sorted set before it
// is compared. One row stands for as many expectations as it names formats: the first one, with
// "MediaWiki article bare fragment", gives four keys. A doubled backslash in these literals is one
// backslash in the warning, so "\\small" matches \small. A warning worded alike for two formats
// can share a row even where its text names just one of them.
constexpr ExpectedWarning kWarnings[] = {
    {"style-33-blackboard-bold-style.kvf", "MediaWiki article bare fragment", "For better output : LaTeX has no double-struck lower-case letters or digits: written as upright characters"},
    {"style-33-blackboard-bold-style.kvf", "LaTeX", "For better output : The style is not supported  Please use AMS-Latex,txfonts,pxfonts."},
    {"style-34-calligraphic-style.kvf", "MediaWiki fragment", "For better output : LaTeX has no script lower-case letters in MediaWiki: written as italic letters"},
    {"accent-01-midbar.kvf", "AsciiMath", "For better output : AsciiMath has no horizontal through equation: written as its content"},
    {"accent-01-midbar.kvf", "WolframAlpha", "For better output : WolframAlpha has no horizontal through equation: written as its content"},
    {"accent-01-midbar.kvf", "speech", "For better output : spoken text has no horizontal through equation: written as its content"},
    {"accent-16-bprime.kvf", "AsciiMath", "For better output : AsciiMath has no back prime before its content: written as its content"},
    {"accent-16-bprime.kvf", "LaTeX", "For better output : LaTeX has no left bprime accent: written as its content  Please use AMS-Latex."},
    {"accent-16-bprime.kvf", "WolframAlpha", "For better output : WolframAlpha has no script: written as its content"},
    {"accent-16-bprime.kvf", "speech", "For better output : spoken text has no left bprime accent: written as its content"},
    {"accent-17-backslash.kvf", "AsciiMath", "For better output : AsciiMath has no backslash through equation: written as its content"},
    {"accent-17-backslash.kvf", "LaTeX MediaWiki", "For better output : LaTeX has no backslash through equation: written as its content"},
    {"accent-17-backslash.kvf", "WolframAlpha", "For better output : WolframAlpha has no backslash through equation: written as its content"},
    {"accent-17-backslash.kvf", "speech", "For better output : spoken text has no backslash through equation: written as its content"},
    {"accent-18-cross.kvf", "MathML XHTML", "For better output : MathML has no through accent: written as a strike through its content"},
    {"accent-18-cross.kvf", "AsciiMath", "For better output : AsciiMath has no cross through equation: written as its content"},
    {"accent-18-cross.kvf", "LaTeX MediaWiki", "For better output : LaTeX has no cross through equation: written as its content"},
    {"accent-18-cross.kvf", "WolframAlpha", "For better output : WolframAlpha has no cross through equation: written as its content"},
    {"accent-18-cross.kvf", "speech", "For better output : spoken text has no cross through equation: written as its content"},
    {"accent-21-degree.kvf", "AsciiMath", "For better output : AsciiMath has no degree accent: written as its content"},
    {"accent-22-midbar.kvf", "AsciiMath", "For better output : AsciiMath has no horizontal double through equation: written as its content"},
    {"accent-22-midbar.kvf", "MathML XHTML", "For better output : MathML has no horizontal double through equation: written as one horizontalstrike"},
    {"accent-22-midbar.kvf", "MediaWiki fragment", "For better output : LaTeX has no horizontal double through equation: written as its content"},
    {"accent-22-midbar.kvf", "WolframAlpha", "For better output : WolframAlpha has no horizontal double through equation: written as its content"},
    {"accent-22-midbar.kvf", "speech", "For better output : spoken text has no horizontal double through equation: written as its content"},
    {"accent-23-mid.kvf", "AsciiMath", "For better output : AsciiMath has no vertical through equation: written as its content"},
    {"accent-23-mid.kvf", "MediaWiki fragment", "For better output : LaTeX has no vertical through equation: written as its content"},
    {"accent-23-mid.kvf", "WolframAlpha", "For better output : WolframAlpha has no vertical through equation: written as its content"},
    {"accent-23-mid.kvf", "speech", "For better output : spoken text has no vertical through equation: written as its content"},
    {"accent-24-parallel.kvf", "AsciiMath", "For better output : AsciiMath has no vertical double through equation: written as its content"},
    {"accent-24-parallel.kvf", "MediaWiki fragment", "For better output : LaTeX has no vertical double through equation: written as its content"},
    {"accent-24-parallel.kvf", "WolframAlpha", "For better output : WolframAlpha has no vertical double through equation: written as its content"},
    {"accent-24-parallel.kvf", "speech", "For better output : spoken text has no vertical double through equation: written as its content"},
    {"attribute-colors.kvf", "AsciiMath", "For better output : AsciiMath has no background colour: written as its content"},
    {"attribute-colors.kvf", "MediaWiki fragment WolframAlpha speech LaTeX",
     "The Equation was not converted : background colour"},
    {"attribute-colors.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"attribute-colors.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"attribute-colors.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"attribute-colors.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"attribute-fonts.kvf", "AsciiMath WolframAlpha",
     "For better output : AsciiMath has no font of an item's own: written in its style's font"},
    {"attribute-fonts.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no font of an item's own: written in its style's font"},
    {"attribute-fonts.kvf", "speech", "For better output : spoken text has no font of an item's own: written in its style's font"},
    {"attribute-fonts.kvf", "AsciiMath WolframAlpha",
     "For better output : AsciiMath has no spacing class of an item's own: written spaced as its kind"},
    {"attribute-fonts.kvf", "MathML XHTML",
     "For better output : MathML has no spacing class of an item's own: written spaced as its kind"},
    {"attribute-fonts.kvf", "speech",
     "For better output : spoken text has no spacing class of an item's own: written spaced as its kind"},
    {"attribute-fonts.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 9.5 pt: written as \\small"},
    {"attribute-fonts.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 14 pt: written as \\Large"},
    {"attribute-fonts.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 13 pt: written as \\large"},
    {"attribute-fonts.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 9.5 pt: written as \\scriptstyle"},
    {"attribute-fonts.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 14 pt: written as the size around it"},
    {"attribute-fonts.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 13 pt: written as the size around it"},
    {"attribute-fonts.kvf", "AsciiMath", "For better output : AsciiMath has no character size: written in the size around it"},
    {"character-runs.kvf", "MathML XHTML",
     "For better output : MathML has no two-byte text drawn in a font of one-byte characters: written as its characters"},
    {"character-runs.kvf", "bare MediaWiki fragment article LaTeX",
     "The Equation was not converted : two-byte text"},
    {"character-runs.kvf", "MediaWiki fragment WolframAlpha speech",
     "The Unicode was not converted : 232"},
    {"character-runs.kvf", "MediaWiki fragment WolframAlpha speech",
     "The Unicode was not converted : 233"},
    {"character-runs.kvf", "MediaWiki fragment",
     "The Unicode was not converted : 8226"},
    {"equation-binomial-coefficient-sum.kvf", "WolframAlpha",
     "The Equation was not converted : fraction without a bar"},
    {"equation-binomial-theorem.kvf", "WolframAlpha",
     "The Equation was not converted : fraction without a bar"},
    {"equation-cauchy-integral-formula.kvf", "WolframAlpha",
     "The Equation was not converted : integral over a domain"},
    {"equation-commutative-square.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"equation-continued-fraction.kvf", "WolframAlpha",
     "The Symbol was not converted : 130"},
    {"equation-double-integral.kvf", "AsciiMath", "For better output : AsciiMath has no integral with limits under and over: written as limits beside"},
    {"equation-double-integral.kvf", "WolframAlpha",
     "The Equation was not converted : integral over a domain"},
    {"equation-gauss-sum.kvf", "MathML XHTML", "For better output : MathML has no space of kind 5: written as mspace 0.33em"},
    {"equation-gauss-sum.kvf", "WolframAlpha speech",
     "The Equation was not converted : horizontal over brace"},
    {"equation-nested-radicals.kvf", "WolframAlpha",
     "The Symbol was not converted : 130"},
    {"equation-nuclear-decay.kvf", "WolframAlpha speech",
     "The Equation was not converted : script"},
    {"equation-nuclear-decay.kvf", "LaTeX", "For better output : LaTeX has no text style: written as upright text  Please use AMS-Latex."},
    {"equation-polynomial-division.kvf", "MathML XHTML", "For better output : MathML has no long division with a quotient: written as a table of the quotient over menclose longdiv"},
    {"equation-polynomial-division.kvf", "WolframAlpha",
     "The Equation was not converted : fraction"},
    {"equation-polynomial-division.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no long division: written as a bracket under a rule"},
    {"equation-polynomial-division.kvf", "AsciiMath", "For better output : AsciiMath has no long division: written as the dividend under a bar"},
    {"equation-set-builder.kvf", "WolframAlpha speech",
     "The Equation was not converted : mid"},
    {"frame-00-all-four-sides.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-00-all-four-sides.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"frame-00-all-four-sides.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-00-all-four-sides.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-01-top-and-left.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-01-top-and-left.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-01-top-and-left.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-02-top-and-right.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-02-top-and-right.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-02-top-and-right.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-03-left-and-bottom.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-03-left-and-bottom.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-03-left-and-bottom.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-04-right-and-bottom.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-04-right-and-bottom.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-04-right-and-bottom.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-05-top-and-bottom.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-05-top-and-bottom.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-05-top-and-bottom.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-06-left-and-right.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-06-left-and-right.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-06-left-and-right.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-07-oval.kvf", "article bare LaTeX", "For better output : LaTeX has no oval frame: written as a box"},
    {"frame-07-oval.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-07-oval.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"frame-07-oval.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-07-oval.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-08-oval-second-form.kvf", "MathML XHTML", "For better output : MathML has no second oval frame: written as menclose circle"},
    {"frame-08-oval-second-form.kvf", "article bare LaTeX", "For better output : LaTeX has no oval frame: written as a box"},
    {"frame-08-oval-second-form.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-08-oval-second-form.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"frame-08-oval-second-form.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-08-oval-second-form.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-09-rounded-corners-as-high-as-the-frame.kvf", "MathML XHTML", "For better output : MathML has no frame rounded as high as it is: written as menclose circle"},
    {"frame-09-rounded-corners-as-high-as-the-frame.kvf", "article bare LaTeX", "For better output : LaTeX has no rounded frame: written as a box"},
    {"frame-09-rounded-corners-as-high-as-the-frame.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-09-rounded-corners-as-high-as-the-frame.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"frame-09-rounded-corners-as-high-as-the-frame.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-09-rounded-corners-as-high-as-the-frame.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-10-rounded-corner-radii-from-the-spacing-table.kvf", "article bare LaTeX", "For better output : LaTeX has no rounded frame: written as a box"},
    {"frame-10-rounded-corner-radii-from-the-spacing-table.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-10-rounded-corner-radii-from-the-spacing-table.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"frame-10-rounded-corner-radii-from-the-spacing-table.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-10-rounded-corner-radii-from-the-spacing-table.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-11-rounded-built-from-quarter-arcs.kvf", "MathML XHTML", "For better output : MathML has no frame rounded by quarter arcs: written as menclose roundedbox"},
    {"frame-11-rounded-built-from-quarter-arcs.kvf", "article bare LaTeX", "For better output : LaTeX has no rounded frame: written as a box"},
    {"frame-11-rounded-built-from-quarter-arcs.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-11-rounded-built-from-quarter-arcs.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"frame-11-rounded-built-from-quarter-arcs.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-11-rounded-built-from-quarter-arcs.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-12-outline-of-straight-segments-12.kvf", "MathML XHTML", "For better output : MathML has no outline frame: written as menclose box"},
    {"frame-12-outline-of-straight-segments-12.kvf", "article bare LaTeX", "For better output : LaTeX has no outline frame: written as a box"},
    {"frame-12-outline-of-straight-segments-12.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-12-outline-of-straight-segments-12.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"frame-12-outline-of-straight-segments-12.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-12-outline-of-straight-segments-12.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-13-outline-of-straight-segments-13.kvf", "MathML XHTML", "For better output : MathML has no outline frame: written as menclose box"},
    {"frame-13-outline-of-straight-segments-13.kvf", "article bare LaTeX", "For better output : LaTeX has no outline frame: written as a box"},
    {"frame-13-outline-of-straight-segments-13.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-13-outline-of-straight-segments-13.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"frame-13-outline-of-straight-segments-13.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-13-outline-of-straight-segments-13.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-14-outline-of-straight-segments-14.kvf", "MathML XHTML", "For better output : MathML has no outline frame: written as menclose box"},
    {"frame-14-outline-of-straight-segments-14.kvf", "article bare LaTeX", "For better output : LaTeX has no outline frame: written as a box"},
    {"frame-14-outline-of-straight-segments-14.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-14-outline-of-straight-segments-14.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"frame-14-outline-of-straight-segments-14.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-14-outline-of-straight-segments-14.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-15-outline-of-straight-segments-15.kvf", "MathML XHTML", "For better output : MathML has no outline frame: written as menclose box"},
    {"frame-15-outline-of-straight-segments-15.kvf", "article bare LaTeX", "For better output : LaTeX has no outline frame: written as a box"},
    {"frame-15-outline-of-straight-segments-15.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-15-outline-of-straight-segments-15.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"frame-15-outline-of-straight-segments-15.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-15-outline-of-straight-segments-15.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-37-open-at-the-bottom.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-37-open-at-the-bottom.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-37-open-at-the-bottom.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"frame-38-open-at-the-top.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-38-open-at-the-top.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-38-open-at-the-top.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"integral-signs.kvf", "AsciiMath", "For better output : AsciiMath has no contour integral with an arrow: written as ∳"},
    {"integral-signs.kvf", "AsciiMath", "For better output : AsciiMath has no contour integral with an arrow: written as ∲"},
    {"integral-signs.kvf", "bare article LaTeX",
     "For better output : contour integral  Please use mathabxm,txfonts,pxfonts,wasysym,MnSymbol,mathdesign."},
    {"integral-signs.kvf", "bare article LaTeX",
     "For better output : contour integral  Please use txfonts,pxfonts,mathdesign."},
    {"integral-signs.kvf", "WolframAlpha",
     "The Equation was not converted : contour integral"},
    {"integral-signs.kvf", "WolframAlpha",
     "The Equation was not converted : integral"},
    {"integral-signs.kvf", "WolframAlpha",
     "The Equation was not converted : integral over a domain"},
    {"integral-signs.kvf", "speech",
     "The Equation was not converted : left arrow integral"},
    {"integral-signs.kvf", "bare article LaTeX",
     "The Equation was not converted : left arrow integral  Please use txfonts,pxfonts,MnSymbol,mathdesign."},
    {"integral-signs.kvf", "speech",
     "The Equation was not converted : right arrow integral"},
    {"integral-signs.kvf", "bare article LaTeX",
     "The Equation was not converted : right arrow integral  Please use txfonts,pxfonts,MnSymbol,mathdesign."},
    {"integral-signs.kvf", "MathML XHTML", "For better output : MathML has no integral sign of variable height: written as an integral sign"},
    {"large-operators.kvf", "WolframAlpha",
     "The Equation was not converted : co-product"},
    {"size-01-subscript-size.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 6 pt: written as \\scriptsize"},
    {"size-01-subscript-size.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 6 pt: written as \\scriptscriptstyle"},
    {"size-01-subscript-size.kvf", "AsciiMath", "For better output : AsciiMath has no character size: written in the size around it"},
    {"size-02-sub-subscript-size.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 4.2 pt: written as \\tiny"},
    {"size-02-sub-subscript-size.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 4.2 pt: written as \\scriptscriptstyle"},
    {"size-02-sub-subscript-size.kvf", "AsciiMath", "For better output : AsciiMath has no character size: written in the size around it"},
    {"size-03-large-symbol-size.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 17.4 pt: written as \\LARGE"},
    {"size-03-large-symbol-size.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 17.4 pt: written as the size around it"},
    {"size-03-large-symbol-size.kvf", "AsciiMath", "For better output : AsciiMath has no character size: written in the size around it"},
    {"size-04-subscript-size-of-large-symbol.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 8.4 pt: written as \\footnotesize"},
    {"size-04-subscript-size-of-large-symbol.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 8.4 pt: written as \\scriptstyle"},
    {"size-04-subscript-size-of-large-symbol.kvf", "AsciiMath", "For better output : AsciiMath has no character size: written in the size around it"},
    {"size-05-user-defined-size-1.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 15 pt: written as \\Large"},
    {"size-05-user-defined-size-1.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 15 pt: written as the size around it"},
    {"size-05-user-defined-size-1.kvf", "AsciiMath", "For better output : AsciiMath has no character size: written in the size around it"},
    {"size-06-user-defined-size-2.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 9 pt: written as \\footnotesize"},
    {"size-06-user-defined-size-2.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 9 pt: written as \\scriptstyle"},
    {"size-06-user-defined-size-2.kvf", "AsciiMath", "For better output : AsciiMath has no character size: written in the size around it"},
    {"size-07-user-defined-size-3.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 6 pt: written as \\scriptsize"},
    {"size-07-user-defined-size-3.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 6 pt: written as \\scriptscriptstyle"},
    {"size-07-user-defined-size-3.kvf", "AsciiMath", "For better output : AsciiMath has no character size: written in the size around it"},
    {"size-08-integral-symbol-size.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 17.4 pt: written as \\LARGE"},
    {"size-08-integral-symbol-size.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 17.4 pt: written as the size around it"},
    {"size-08-integral-symbol-size.kvf", "AsciiMath", "For better output : AsciiMath has no character size: written in the size around it"},
    {"size-09-script-size-of-integral-symbol.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 8.4 pt: written as \\footnotesize"},
    {"size-09-script-size-of-integral-symbol.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 8.4 pt: written as \\scriptstyle"},
    {"size-09-script-size-of-integral-symbol.kvf", "AsciiMath", "For better output : AsciiMath has no character size: written in the size around it"},
    {"size-10-sub-sub-subscript-size.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 3 pt: written as \\tiny"},
    {"size-10-sub-sub-subscript-size.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 3 pt: written as \\scriptscriptstyle"},
    {"size-10-sub-sub-subscript-size.kvf", "AsciiMath", "For better output : AsciiMath has no character size: written in the size around it"},
    {"spaces.kvf", "LaTeX article bare", "For better output : LaTeX has no space of kind 9: written as \\,"},
    {"spaces.kvf", "MathML XHTML", "For better output : MathML has no space of kind 9: written as mspace 0.125em"},
    {"spaces.kvf", "MathML XHTML", "For better output : MathML has no space of kind 5: written as mspace 0.33em"},
    {"spaces.kvf", "MathML XHTML", "For better output : MathML has no space of kind 29: written as mspace 0.25em"},
    {"spaces.kvf", "MathML XHTML", "For better output : MathML has no space of kind 28: written as mspace 0.5em"},
    {"spaces.kvf", "MathML XHTML", "For better output : MathML has no space of kind 26: written as mspace 0.06em"},
    {"spaces.kvf", "MathML XHTML", "For better output : MathML has no space of kind 14: written as mspace 1em"},
    {"spaces.kvf", "MathML XHTML", "For better output : MathML has no space of kind 13: written as mspace 0.5em"},
    {"spaces.kvf", "MathML XHTML", "For better output : MathML has no space of kind 12: written as mspace 0.33em"},
    {"spaces.kvf", "MathML XHTML", "For better output : MathML has no space of kind 11: written as mspace 0.25em"},
    {"spaces.kvf", "MathML XHTML", "For better output : MathML has no space of kind 10: written as mspace 0.17em"},
    {"stretchy-01-variabale-height-integral.kvf", "MathML XHTML", "For better output : MathML has no integral sign of variable height: written as an integral sign"},
    {"stretchy-02-variabale-height-o-integral.kvf", "MathML XHTML", "For better output : MathML has no integral sign of variable height: written as an integral sign"},
    {"stretchy-15-over-brace.kvf", "WolframAlpha speech",
     "The Equation was not converted : horizontal over brace"},
    {"stretchy-16-under-brace.kvf", "WolframAlpha speech",
     "The Equation was not converted : horizontal upder brace"},
    {"stretchy-17-over-bracket.kvf", "WolframAlpha speech",
     "The Equation was not converted : horizontal over bracket"},
    {"stretchy-17-over-bracket.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no horizontal over bracket: written as \\overbrace  Please use mathtools."},
    {"stretchy-17-over-bracket.kvf", "AsciiMath", "For better output : AsciiMath has no horizontal over bracket: written as its content with the label stacked"},
    {"stretchy-18-under-bracket.kvf", "WolframAlpha speech",
     "The Equation was not converted : horizontal under bracket"},
    {"stretchy-18-under-bracket.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no horizontal under bracket: written as \\underbrace  Please use mathtools."},
    {"stretchy-18-under-bracket.kvf", "AsciiMath", "For better output : AsciiMath has no horizontal under bracket: written as its content with the label stacked"},
    {"stretchy-19-over-parenthesis.kvf", "WolframAlpha speech",
     "The Equation was not converted : horizontal over parentheses"},
    {"stretchy-19-over-parenthesis.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no horizontal over parentheses: written as \\overbrace  Please use mathabxm."},
    {"stretchy-20-under-parenthesis.kvf", "WolframAlpha speech",
     "The Equation was not converted : horizontal under parentheses"},
    {"stretchy-20-under-parenthesis.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no horizontal under parentheses: written as \\underbrace  Please use mathabxm."},
    {"stretchy-20-under-parenthesis.kvf", "AsciiMath", "For better output : AsciiMath has no horizontal under parentheses: written as its content with the label stacked"},
    {"stretchy-21-forward-slash.kvf", "WolframAlpha",
     "The Equation was not converted : fence"},
    {"stretchy-21-forward-slash.kvf", "AsciiMath", "For better output : AsciiMath has no slash fence: written as an invisible fence"},
    {"stretchy-25-horizontal-double-line.kvf", "WolframAlpha speech",
     "The Equation was not converted : relation sign stack"},
    {"stretchy-26-up-arrow.kvf", "WolframAlpha",
     "The Equation was not converted : fence"},
    {"stretchy-26-up-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no up arrow fence: written as uarr beside the content"},
    {"stretchy-27-down-arrow.kvf", "WolframAlpha",
     "The Equation was not converted : fence"},
    {"stretchy-27-down-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no down arrow fence: written as darr beside the content"},
    {"stretchy-28-up-down-arrow.kvf", "WolframAlpha",
     "The Equation was not converted : fence"},
    {"stretchy-28-up-down-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no up down arrow fence: written as an invisible fence"},
    {"stretchy-29-left-arrow.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"stretchy-30-right-arrow.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"stretchy-31-left-right-arrow.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"stretchy-32-vertical-division.kvf", "WolframAlpha",
     "The Equation was not converted : fraction"},
    {"stretchy-32-vertical-division.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no long division: written as a bracket under a rule"},
    {"stretchy-32-vertical-division.kvf", "AsciiMath", "For better output : AsciiMath has no long division: written as the dividend under a bar"},
    {"stretchy-33-left-double-bracket.kvf", "AsciiMath",
     "For better output : AsciiMath has no left double bracket: written as ["},
    {"stretchy-33-left-double-bracket.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no left double bracket: written as two brackets"},
    {"stretchy-34-right-double-bracket.kvf", "AsciiMath",
     "For better output : AsciiMath has no right double bracket: written as ]"},
    {"stretchy-34-right-double-bracket.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no right double bracket: written as two brackets"},
    {"stretchy-35-reverse-division.kvf", "WolframAlpha speech",
     "The Equation was not converted : fraction"},
    {"stretchy-35-reverse-division.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no long division: written as a bracket over a rule"},
    {"stretchy-35-reverse-division.kvf", "MathML XHTML", "For better output : MathML has no reverse division: written as a parenthesis on a bottom line"},
    {"stretchy-35-reverse-division.kvf", "AsciiMath", "For better output : AsciiMath has no long division: written as the dividend over a bar"},
    {"stretchy-36-back-slash.kvf", "WolframAlpha",
     "The Equation was not converted : fence"},
    {"stretchy-36-back-slash.kvf", "AsciiMath", "For better output : AsciiMath has no backslash fence: written as an invisible fence"},
    {"stretchy-37-cross-line.kvf", "AsciiMath", "For better output : AsciiMath has no cross through equation: written as its content"},
    {"stretchy-37-cross-line.kvf", "LaTeX MediaWiki", "For better output : LaTeX has no cross through equation: written as its content"},
    {"stretchy-37-cross-line.kvf", "WolframAlpha", "For better output : WolframAlpha has no cross through equation: written as its content"},
    {"stretchy-37-cross-line.kvf", "speech", "For better output : spoken text has no cross through equation: written as its content"},
    {"stretchy-38-box-or-frame.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"stretchy-38-box-or-frame.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"stretchy-38-box-or-frame.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"stretchy-38-box-or-frame.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"stretchy-39-left-open-bracket.kvf", "AsciiMath",
     "For better output : AsciiMath has no left open bracket: written as ["},
    {"stretchy-39-left-open-bracket.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no left open bracket: written as a bracket"},
    {"stretchy-40-right-open-bracket.kvf", "AsciiMath",
     "For better output : AsciiMath has no right open bracket: written as ]"},
    {"stretchy-40-right-open-bracket.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no right open bracket: written as a bracket"},
    {"stretchy-41-over-tilde.kvf", "MediaWiki fragment WolframAlpha",
     "The Equation was not converted : over tilde"},
    {"stretchy-41-over-tilde.kvf", "AsciiMath", "For better output : AsciiMath has no over tilde: written as the accent tilde"},
    {"stretchy-42-over-hat.kvf", "WolframAlpha",
     "The Equation was not converted : over hat"},
    {"stretchy-43-variabale-height-left-arrow-o-integral.kvf", "WolframAlpha speech",
     "The Equation was not converted : right arrow integral"},
    {"stretchy-43-variabale-height-left-arrow-o-integral.kvf", "bare article LaTeX",
     "The Equation was not converted : right arrow integral  Please use txfonts,pxfonts,MnSymbol,mathdesign."},
    {"stretchy-43-variabale-height-left-arrow-o-integral.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"stretchy-44-variabale-height-right-arrow-o-integral.kvf", "WolframAlpha speech",
     "The Equation was not converted : left arrow integral"},
    {"stretchy-44-variabale-height-right-arrow-o-integral.kvf", "bare article LaTeX",
     "The Equation was not converted : left arrow integral  Please use txfonts,pxfonts,MnSymbol,mathdesign."},
    {"stretchy-44-variabale-height-right-arrow-o-integral.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"stretchy-45-short-right-long-left-arrows.kvf", "MediaWiki fragment WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"stretchy-45-short-right-long-left-arrows.kvf", "MathML XHTML", "For better output : MathML has no pair of arrows of unequal length: written as two arrows stacked"},
    {"stretchy-45-short-right-long-left-arrows.kvf", "AsciiMath", "For better output : AsciiMath has no pair of right and left arrows: written as harr"},
    {"stretchy-46-long-right-short-left-arrows.kvf", "MediaWiki fragment WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"stretchy-46-long-right-short-left-arrows.kvf", "MathML XHTML", "For better output : MathML has no pair of arrows of unequal length: written as two arrows stacked"},
    {"stretchy-46-long-right-short-left-arrows.kvf", "AsciiMath", "For better output : AsciiMath has no pair of right and left arrows: written as harr"},
    {"stretchy-47-long-right-long-left-arrows.kvf", "MediaWiki fragment WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"stretchy-47-long-right-long-left-arrows.kvf", "AsciiMath", "For better output : AsciiMath has no pair of right and left arrows: written as harr"},
    {"stretchy-48-short-right-long-left-harpoons.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"stretchy-48-short-right-long-left-harpoons.kvf", "MathML XHTML", "For better output : MathML has no pair of arrows of unequal length: written as two arrows stacked"},
    {"stretchy-48-short-right-long-left-harpoons.kvf", "article bare fragment",
     "For better output : LaTeX has no pair of harpoons of unequal length: written as \\xrightleftharpoons"},
    {"stretchy-48-short-right-long-left-harpoons.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no pair of harpoons of unequal length: written as \\rightleftharpoons with limits  Please use mathtools."},
    {"stretchy-48-short-right-long-left-harpoons.kvf", "AsciiMath", "For better output : AsciiMath has no pair of right and left harpoons: written as harr"},
    {"stretchy-49-long-right-short-left-harpoons.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"stretchy-49-long-right-short-left-harpoons.kvf", "MathML XHTML", "For better output : MathML has no pair of arrows of unequal length: written as two arrows stacked"},
    {"stretchy-49-long-right-short-left-harpoons.kvf", "article bare fragment",
     "For better output : LaTeX has no pair of harpoons of unequal length: written as \\xrightleftharpoons"},
    {"stretchy-49-long-right-short-left-harpoons.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no pair of harpoons of unequal length: written as \\rightleftharpoons with limits  Please use mathtools."},
    {"stretchy-49-long-right-short-left-harpoons.kvf", "AsciiMath", "For better output : AsciiMath has no pair of right and left harpoons: written as harr"},
    {"stretchy-50-long-right-long-left-harpoons.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"stretchy-50-long-right-long-left-harpoons.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no stretched harpoon: written as \\rightleftharpoons with limits  Please use mathtools."},
    {"stretchy-50-long-right-long-left-harpoons.kvf", "AsciiMath", "For better output : AsciiMath has no pair of right and left harpoons: written as harr"},
    {"stretchy-51-left-up-harpoon.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"stretchy-51-left-up-harpoon.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no stretched harpoon: written as \\leftharpoonup with limits  Please use mathtools."},
    {"stretchy-51-left-up-harpoon.kvf", "AsciiMath", "For better output : AsciiMath has no left harpoon: written as larr"},
    {"stretchy-52-left-down-harpoon.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"stretchy-52-left-down-harpoon.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no stretched harpoon: written as \\leftharpoondown with limits  Please use mathtools."},
    {"stretchy-52-left-down-harpoon.kvf", "AsciiMath", "For better output : AsciiMath has no left harpoon: written as larr"},
    {"stretchy-53-right-up-harpoon.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"stretchy-53-right-up-harpoon.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no stretched harpoon: written as \\rightharpoonup with limits  Please use mathtools."},
    {"stretchy-53-right-up-harpoon.kvf", "AsciiMath", "For better output : AsciiMath has no right harpoon: written as rarr"},
    {"stretchy-54-right-down-harpoon.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"stretchy-54-right-down-harpoon.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no stretched harpoon: written as \\rightharpoondown with limits  Please use mathtools."},
    {"stretchy-54-right-down-harpoon.kvf", "AsciiMath", "For better output : AsciiMath has no right harpoon: written as rarr"},
    {"stretchy-55-angle-division-fixed-height.kvf", "WolframAlpha speech",
     "The Equation was not converted : fraction"},
    {"stretchy-55-angle-division-fixed-height.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no long division: written as a bracket over a rule"},
    {"stretchy-55-angle-division-fixed-height.kvf", "MathML XHTML", "For better output : MathML has no angle division: written as a slash on a bottom line"},
    {"stretchy-55-angle-division-fixed-height.kvf", "AsciiMath", "For better output : AsciiMath has no long division: written as the dividend over a bar"},
    {"stretchy-56-angle-division-variable-height.kvf", "WolframAlpha speech",
     "The Equation was not converted : fraction"},
    {"stretchy-56-angle-division-variable-height.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no long division: written as a bracket over a rule"},
    {"stretchy-56-angle-division-variable-height.kvf", "MathML XHTML", "For better output : MathML has no angle division: written as a slash on a bottom line"},
    {"stretchy-56-angle-division-variable-height.kvf", "AsciiMath", "For better output : AsciiMath has no long division: written as the dividend over a bar"},
    {"stretchy-57-vertical-triple-line.kvf", "bare MediaWiki fragment article LaTeX",
     "For better output : LaTeX has no triple vertical line: written as a double one"},
    {"stretchy-57-vertical-triple-line.kvf", "WolframAlpha",
     "The Equation was not converted : fence"},
    {"stretchy-57-vertical-triple-line.kvf", "AsciiMath",
     "For better output : AsciiMath has no triple vertical line: written as |"},
    {"stretchy-58-horizontal-triple-line.kvf", "WolframAlpha speech",
     "The Equation was not converted : relation sign stack"},
    {"stretchy-59-horizontal-transparent-line.kvf", "MathML XHTML", "For better output : MathML has no transparent fraction bar: written as the barless stack mfrac linethickness 0"},
    {"stretchy-59-horizontal-transparent-line.kvf", "WolframAlpha speech",
     "The Equation was not converted : fraction without a bar"},
    {"stretchy-60-left-up-right-down-line.kvf", "MathML XHTML", "For better output : MathML has no left-up right-down line through equation: written as downdiagonalstrike"},
    {"stretchy-61-left-down-right-up-line.kvf", "MathML XHTML", "For better output : MathML has no left-down right-up line through equation: written as updiagonalstrike"},
    {"stretchy-67-upper-lower-left-corners.kvf", "AsciiMath",
     "For better output : AsciiMath has no pair of left corners: written as ["},
    {"stretchy-67-upper-lower-left-corners.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no pair of left corners: written as a bracket"},
    {"stretchy-67-upper-lower-left-corners.kvf", "MathML XHTML", "For better output : MathML has no pair of left corners: written as ["},
    {"stretchy-68-upper-lower-right-corners.kvf", "AsciiMath",
     "For better output : AsciiMath has no pair of right corners: written as ]"},
    {"stretchy-68-upper-lower-right-corners.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no pair of right corners: written as a bracket"},
    {"stretchy-68-upper-lower-right-corners.kvf", "MathML XHTML", "For better output : MathML has no pair of right corners: written as ]"},
    {"stretchy-69-under-double-bracket.kvf", "WolframAlpha speech",
     "The Equation was not converted : under variable"},
    {"stretchy-69-under-double-bracket.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no under double bracket: written as \\underbrace"},
    {"stretchy-69-under-double-bracket.kvf", "article bare fragment",
     "For better output : LaTeX has no under double bracket: written as \\underbracket"},
    {"stretchy-69-under-double-bracket.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-70-over-double-bracket.kvf", "WolframAlpha speech",
     "The Equation was not converted : over variable"},
    {"stretchy-70-over-double-bracket.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no over double bracket: written as \\overbrace"},
    {"stretchy-70-over-double-bracket.kvf", "article bare fragment",
     "For better output : LaTeX has no over double bracket: written as \\overbracket"},
    {"stretchy-70-over-double-bracket.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-71-under-open-bracket.kvf", "WolframAlpha speech",
     "The Equation was not converted : under variable"},
    {"stretchy-71-under-open-bracket.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no under open bracket: written as \\underbrace"},
    {"stretchy-71-under-open-bracket.kvf", "article bare fragment",
     "For better output : LaTeX has no under open bracket: written as \\underbracket"},
    {"stretchy-71-under-open-bracket.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-72-over-open-bracket.kvf", "WolframAlpha speech",
     "The Equation was not converted : over variable"},
    {"stretchy-72-over-open-bracket.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no over open bracket: written as \\overbrace"},
    {"stretchy-72-over-open-bracket.kvf", "article bare fragment",
     "For better output : LaTeX has no over open bracket: written as \\overbracket"},
    {"stretchy-72-over-open-bracket.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-73-under-angle-bracket.kvf", "WolframAlpha speech",
     "The Equation was not converted : under variable"},
    {"stretchy-73-under-angle-bracket.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no under angle bracket: written as its label alone"},
    {"stretchy-73-under-angle-bracket.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-74-over-angle-bracket.kvf", "WolframAlpha speech",
     "The Equation was not converted : over variable"},
    {"stretchy-74-over-angle-bracket.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over angle bracket: written as its label alone"},
    {"stretchy-74-over-angle-bracket.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-75-under-triangle.kvf", "WolframAlpha speech",
     "The Equation was not converted : under variable"},
    {"stretchy-75-under-triangle.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no under triangle: written as its label alone"},
    {"stretchy-75-under-triangle.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-76-over-triangle.kvf", "WolframAlpha speech",
     "The Equation was not converted : over variable"},
    {"stretchy-76-over-triangle.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over triangle: written as its label alone"},
    {"stretchy-76-over-triangle.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-77-under-elliptical-arc.kvf", "WolframAlpha speech",
     "The Equation was not converted : under variable"},
    {"stretchy-77-under-elliptical-arc.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no under elliptical arc: written as \\underbrace"},
    {"stretchy-77-under-elliptical-arc.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-78-over-elliptical-arc.kvf", "WolframAlpha speech",
     "The Equation was not converted : over variable"},
    {"stretchy-78-over-elliptical-arc.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over elliptical arc: written as \\overbrace"},
    {"stretchy-78-over-elliptical-arc.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-79-oval.kvf", "WolframAlpha speech",
     "The Equation was not converted : under-over variable"},
    {"stretchy-79-oval.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over oval: written as its label alone"},
    {"stretchy-79-oval.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-80-rectangle.kvf", "WolframAlpha speech",
     "The Equation was not converted : under-over variable"},
    {"stretchy-80-rectangle.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over rectangle: written as its label alone"},
    {"stretchy-80-rectangle.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-81-round-dotted-line.kvf", "WolframAlpha speech",
     "The Equation was not converted : under-over variable"},
    {"stretchy-81-round-dotted-line.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over round dotted line: written as its content"},
    {"stretchy-81-round-dotted-line.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content"},
    {"stretchy-82-square-dotted-line.kvf", "WolframAlpha speech",
     "The Equation was not converted : under-over variable"},
    {"stretchy-82-square-dotted-line.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over square dotted line: written as its content"},
    {"stretchy-82-square-dotted-line.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content"},
    {"stretchy-83-right-side-up-arrow.kvf", "WolframAlpha speech",
     "The Equation was not converted : under variable"},
    {"stretchy-83-right-side-up-arrow.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over arrow up at the right: written as its label alone"},
    {"stretchy-83-right-side-up-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-84-right-side-down-arrow.kvf", "WolframAlpha speech",
     "The Equation was not converted : over variable"},
    {"stretchy-84-right-side-down-arrow.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no under arrow down at the right: written as its label alone"},
    {"stretchy-84-right-side-down-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-85-left-side-up-arrow.kvf", "WolframAlpha speech",
     "The Equation was not converted : under variable"},
    {"stretchy-85-left-side-up-arrow.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over arrow up at the left: written as its label alone"},
    {"stretchy-85-left-side-up-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-86-left-side-down-arrow.kvf", "WolframAlpha speech",
     "The Equation was not converted : over variable"},
    {"stretchy-86-left-side-down-arrow.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no under arrow down at the left: written as its label alone"},
    {"stretchy-86-left-side-down-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-87-both-sides-up-arrow.kvf", "WolframAlpha speech",
     "The Equation was not converted : under variable"},
    {"stretchy-87-both-sides-up-arrow.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over arrows up at both sides: written as its label alone"},
    {"stretchy-87-both-sides-up-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-88-both-sides-down-arrow.kvf", "WolframAlpha speech",
     "The Equation was not converted : over variable"},
    {"stretchy-88-both-sides-down-arrow.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no under arrows down at both sides: written as its label alone"},
    {"stretchy-88-both-sides-down-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-89-under-bracket-line.kvf", "WolframAlpha speech",
     "The Equation was not converted : under variable"},
    {"stretchy-89-under-bracket-line.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no under bracket line: written as \\underbrace"},
    {"stretchy-89-under-bracket-line.kvf", "article bare fragment",
     "For better output : LaTeX has no under bracket line: written as \\underbracket"},
    {"stretchy-89-under-bracket-line.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-90-over-bracket-line.kvf", "WolframAlpha speech",
     "The Equation was not converted : over variable"},
    {"stretchy-90-over-bracket-line.kvf", "MediaWiki LaTeX",
     "For better output : LaTeX has no over bracket line: written as \\overbrace"},
    {"stretchy-90-over-bracket-line.kvf", "article bare fragment",
     "For better output : LaTeX has no over bracket line: written as \\overbracket"},
    {"stretchy-90-over-bracket-line.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-91-center-bracket-line.kvf", "WolframAlpha speech",
     "The Equation was not converted : under-over variable"},
    {"stretchy-91-center-bracket-line.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over centre bracket line: written as its label alone"},
    {"stretchy-91-center-bracket-line.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-92-center-bracket-with-middle-line.kvf", "WolframAlpha speech",
     "The Equation was not converted : under-over variable"},
    {"stretchy-92-center-bracket-with-middle-line.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over centre bracket with a middle line: written as its label alone"},
    {"stretchy-92-center-bracket-with-middle-line.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"stretchy-93-wave-line.kvf", "WolframAlpha speech",
     "The Equation was not converted : under-over variable"},
    {"stretchy-93-wave-line.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over wave line: written as its content"},
    {"stretchy-93-wave-line.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content"},
    {"stretchy-94-diamond-line.kvf", "WolframAlpha speech",
     "The Equation was not converted : under-over variable"},
    {"stretchy-94-diamond-line.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no over diamond line: written as its content"},
    {"stretchy-94-diamond-line.kvf", "AsciiMath", "For better output : AsciiMath has no stretchy decoration of this shape: written as its content"},
    {"struts-and-marks.kvf", "MathML XHTML", "For better output : MathML has no line kept at the left among lines aligned at =: written from the alignment point"},
    {"struts-and-marks.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no line kept in place among lines aligned at =: written ending at the relations"},
    {"template-08-diagonal-fraction.kvf", "MathML XHTML", "For better output : MathML has no diagonal fraction: written as the slash fraction mfrac bevelled"},
    {"template-08-diagonal-fraction.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no diagonal fraction: written as raised and lowered parts"},
    {"template-09-script-sized-diagonal-fraction.kvf", "MathML XHTML", "For better output : MathML has no script-sized diagonal fraction: written as the slash fraction mfrac bevelled"},
    {"template-09-script-sized-diagonal-fraction.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no diagonal fraction: written as raised and lowered parts"},
    {"template-10-slash-fraction.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no slash fraction: written as a slash"},
    {"template-03-upper-horizontal-template.kvf", "WolframAlpha speech",
     "The Equation was not converted : horizontal over brace"},
    {"template-04-lower-horizontal-template.kvf", "WolframAlpha speech",
     "The Equation was not converted : horizontal upder brace"},
    {"template-05-middle-fence.kvf", "WolframAlpha speech",
     "The Equation was not converted : mid"},
    {"template-09-script-sized-diagonal-fraction.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 8.4 pt: written as \\footnotesize"},
    {"template-09-script-sized-diagonal-fraction.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 8.4 pt: written as \\scriptstyle"},
    {"template-13-vertical-division.kvf", "WolframAlpha",
     "The Equation was not converted : fraction"},
    {"template-13-vertical-division.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no long division: written as a bracket under a rule"},
    {"template-13-vertical-division.kvf", "AsciiMath", "For better output : AsciiMath has no long division: written as the dividend under a bar"},
    {"template-14-vertical-division-quotient.kvf", "MathML XHTML", "For better output : MathML has no long division with a quotient: written as a table of the quotient over menclose longdiv"},
    {"template-14-vertical-division-quotient.kvf", "WolframAlpha",
     "The Equation was not converted : fraction"},
    {"template-14-vertical-division-quotient.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no long division: written as a bracket under a rule"},
    {"template-14-vertical-division-quotient.kvf", "AsciiMath", "For better output : AsciiMath has no long division: written as the dividend under a bar"},
    {"template-18-left-subscript-superscript.kvf", "WolframAlpha speech",
     "The Equation was not converted : script"},
    {"template-19-left-subscript.kvf", "WolframAlpha speech",
     "The Equation was not converted : script"},
    {"template-20-left-superscript.kvf", "WolframAlpha speech",
     "The Equation was not converted : script"},
    {"template-24-large-operator-with-subscript-superscript.kvf", "WolframAlpha",
     "The Symbol was not converted : 88"},
    {"template-24-large-operator-with-subscript-superscript.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE"},
    {"template-24-large-operator-with-subscript-superscript.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 16.8 pt: written as the size around it"},
    {"template-25-large-operator-with-subscript.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE"},
    {"template-25-large-operator-with-subscript.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 16.8 pt: written as the size around it"},
    {"template-26-large-operator-with-superscript.kvf", "WolframAlpha",
     "The Symbol was not converted : 89"},
    {"template-26-large-operator-with-superscript.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE"},
    {"template-26-large-operator-with-superscript.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 16.8 pt: written as the size around it"},
    {"template-27-large-operator-with-underscript-overscript.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE"},
    {"template-27-large-operator-with-underscript-overscript.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 16.8 pt: written as the size around it"},
    {"template-27-large-operator-with-underscript-overscript.kvf", "AsciiMath", "For better output : AsciiMath has no enlarged operator with limits under and over: written as its sign's underset and overset"},
    {"template-28-large-operator-with-underscript.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE"},
    {"template-28-large-operator-with-underscript.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 16.8 pt: written as the size around it"},
    {"template-28-large-operator-with-underscript.kvf", "AsciiMath", "For better output : AsciiMath has no enlarged operator with limits under and over: written as its sign's underset and overset"},
    {"template-29-predefined-large-operator-with-overscript.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE"},
    {"template-29-predefined-large-operator-with-overscript.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 16.8 pt: written as the size around it"},
    {"template-29-predefined-large-operator-with-overscript.kvf", "AsciiMath", "For better output : AsciiMath has no enlarged operator with limits under and over: written as its sign's underset and overset"},
    {"template-31-integral-with-subscript.kvf", "WolframAlpha",
     "The Equation was not converted : integral over a domain"},
    {"template-33-integral-with-underscript.kvf", "AsciiMath", "For better output : AsciiMath has no integral with limits under and over: written as limits beside"},
    {"template-33-integral-with-underscript.kvf", "WolframAlpha",
     "The Equation was not converted : integral over a domain"},
    {"template-38-predefined-large-operator-with-underscript.kvf", "WolframAlpha",
     "The Equation was not converted : co-product"},
    {"template-40-long-arrow-with-under-over-boxes.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"template-41-long-arrow-with-under-box.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"template-42-long-arrow-with-over-box.kvf", "WolframAlpha speech",
     "The Equation was not converted : long arrow"},
    {"template-43-under-arrow.kvf", "MediaWiki fragment",
     "The Equation was not converted : under left arrow"},
    {"template-45-under-box.kvf", "WolframAlpha",
     "The Equation was not converted : under line"},
    {"template-46-over-box.kvf", "WolframAlpha",
     "The Equation was not converted : over line"},
    {"template-48-left-accent-template.kvf", "AsciiMath", "For better output : AsciiMath has no degree accent: written as its content"},
    {"template-52-box-over-box-build-relation.kvf", "WolframAlpha speech",
     "The Equation was not converted : fraction"},
    {"template-52-box-over-box-build-relation.kvf", "AsciiMath", "For better output : AsciiMath has no box over box: written as a matrix"},
    {"template-53-wide-hat.kvf", "MediaWiki article bare fragment LaTeX",
     "For better output : LaTeX has no wide hat template: written as the over hat \\widehat"},
    {"template-53-wide-hat.kvf", "MathML XHTML",
     "For better output : MathML has no wide hat template: written as the over hat mover"},
    {"template-53-wide-hat.kvf", "AsciiMath", "For better output : AsciiMath has no wide hat: written as its content"},
    {"template-53-wide-hat.kvf", "WolframAlpha", "For better output : WolframAlpha has no wide hat: written as its content"},
    {"template-53-wide-hat.kvf", "speech", "For better output : spoken text has no wide hat: written as its content"},
    {"template-54-reverse-division.kvf", "WolframAlpha speech",
     "The Equation was not converted : fraction"},
    {"template-54-reverse-division.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no long division: written as a bracket over a rule"},
    {"template-54-reverse-division.kvf", "MathML XHTML", "For better output : MathML has no reverse division: written as a parenthesis on a bottom line"},
    {"template-54-reverse-division.kvf", "AsciiMath", "For better output : AsciiMath has no long division: written as the dividend over a bar"},
    {"template-55-reverse-division-quotient.kvf", "WolframAlpha speech",
     "The Equation was not converted : fraction"},
    {"template-55-reverse-division-quotient.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no long division: written as a bracket over a rule"},
    {"template-55-reverse-division-quotient.kvf", "MathML XHTML", "For better output : MathML has no reverse division: written as a parenthesis on a bottom line"},
    {"template-55-reverse-division-quotient.kvf", "AsciiMath", "For better output : AsciiMath has no long division: written as the dividend over a bar"},
    {"template-57-framed-or-circled-box.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"template-59-symbol-sized-slot.kvf", "AsciiMath", "For better output : AsciiMath has no symbol-sized slot: written as its content"},
    {"template-59-symbol-sized-slot.kvf", "WolframAlpha",
     "The Symbol was not converted : 87"},
    {"template-59-symbol-sized-slot.kvf", "article bare LaTeX",
     "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE"},
    {"template-59-symbol-sized-slot.kvf", "MediaWiki fragment",
     "For better output : LaTeX has no size of 16.8 pt: written as the size around it"},
    {"template-59-symbol-sized-slot.kvf", "MathML XHTML", "For better output : MathML has no symbol-sized slot: written as its content at 145%"},
    {"template-60-left-angle-division.kvf", "WolframAlpha speech",
     "The Equation was not converted : fraction"},
    {"template-60-left-angle-division.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no long division: written as a bracket over a rule"},
    {"template-60-left-angle-division.kvf", "MathML XHTML", "For better output : MathML has no angle division: written as a slash on a bottom line"},
    {"template-60-left-angle-division.kvf", "AsciiMath", "For better output : AsciiMath has no long division: written as the dividend over a bar"},
    {"template-63-center-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no centre arrow: written as overset(rarr)"},
    {"template-63-center-arrow.kvf", "bare MediaWiki fragment article LaTeX",
     "For better output : LaTeX has no centre arrow: written as \\overrightarrow"},
    {"template-63-center-arrow.kvf", "speech", "For better output : Spoken text has no centre arrow: written as an overscript"},
    {"template-63-center-arrow.kvf", "WolframAlpha",
     "For better output : WolframAlpha input has no centre arrow: written as Overscript"},
    {"attribute-boxes.kvf", "AsciiMath", "For better output : AsciiMath has no full-sized slot: written as its content"},
    {"equation-aligned-derivation.kvf", "AsciiMath", "For better output : AsciiMath has no multi-lined box: written as a matrix"},
    {"equation-maxwell-equations.kvf", "AsciiMath", "For better output : AsciiMath has no multi-lined box: written as a matrix"},
    {"integral-signs.kvf", "AsciiMath", "For better output : AsciiMath has no integral sign of variable height: written as int"},
    {"stretchy-01-variabale-height-integral.kvf", "AsciiMath", "For better output : AsciiMath has no integral sign of variable height: written as int"},
    {"stretchy-02-variabale-height-o-integral.kvf", "AsciiMath", "For better output : AsciiMath has no integral sign of variable height: written as oint"},
    {"stretchy-42-over-hat.kvf", "AsciiMath", "For better output : AsciiMath has no over hat: written as the accent hat"},
    {"struts-and-marks.kvf", "AsciiMath", "For better output : AsciiMath has no multi-lined box: written as a matrix"},
    {"template-07-script-sized-vertical-fraction.kvf", "AsciiMath", "For better output : AsciiMath has no script-sized fraction: written as /"},
    {"template-07-script-sized-vertical-fraction.kvf", "LaTeX", "For better output : LaTeX has no size of 8.4 pt: written as \\footnotesize"},
    {"template-08-diagonal-fraction.kvf", "AsciiMath", "For better output : AsciiMath has no diagonal fraction: written as //"},
    {"template-09-script-sized-diagonal-fraction.kvf", "AsciiMath", "For better output : AsciiMath has no script-sized diagonal fraction: written as //"},
    {"template-24-large-operator-with-subscript-superscript.kvf", "AsciiMath", "For better output : AsciiMath has no enlarged operator with scripts beside: written as its sign's scripts"},
    {"template-25-large-operator-with-subscript.kvf", "AsciiMath", "For better output : AsciiMath has no enlarged operator with scripts beside: written as its sign's scripts"},
    {"template-26-large-operator-with-superscript.kvf", "AsciiMath", "For better output : AsciiMath has no enlarged operator with scripts beside: written as its sign's scripts"},
    {"template-34-integral-with-underscript-overscript.kvf", "AsciiMath", "For better output : AsciiMath has no integral with limits under and over: written as limits beside"},
    {"template-36-predefined-large-operator-with-subscript.kvf", "AsciiMath", "For better output : AsciiMath has no large operator with limits beside: written as limits under and over"},
    {"template-37-predefined-large-operator-with-subscript-superscript.kvf", "AsciiMath", "For better output : AsciiMath has no large operator with limits beside: written as limits under and over"},
    {"template-51-multi-lined-box.kvf", "AsciiMath", "For better output : AsciiMath has no multi-lined box: written as a matrix"},
    {"template-51-multi-lined-box.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no multi-lined box: written as its lines"},
    {"template-51-multi-lined-box.kvf", "MathML XHTML", "For better output : MathML has no multi-lined box: written as its lines"},
    {"template-58-full-sized-slot.kvf", "AsciiMath", "For better output : AsciiMath has no full-sized slot: written as its content"},
    {"equation-colors-and-nudges.kvf", "MathML XHTML", "For better output : MathML has no space of kind 5: written as mspace 0.33em"},
    {"equation-euler-product.kvf", "MathML XHTML", "For better output : MathML has no space of kind 5: written as mspace 0.33em"},
    {"equation-limit-with-text.kvf", "MathML XHTML", "For better output : MathML has no space of kind 5: written as mspace 0.33em"},
    {"equation-piecewise-function.kvf", "MathML XHTML", "For better output : MathML has no space of kind 5: written as mspace 0.33em"},
    {"style-02-variable-style.kvf", "AsciiMath", "For better output : AsciiMath has no variable style: written as plain text"},
    {"style-03-lowercase-greek-style.kvf", "AsciiMath", "For better output : AsciiMath has no lower-case Greek style: written as plain text"},
    {"style-04-uppercase-greek-style.kvf", "AsciiMath", "For better output : AsciiMath has no upper-case Greek style: written as plain text"},
    {"style-04-uppercase-greek-style.kvf", "AsciiMath", "For better output : AsciiMath has no upper-case Greek style: written as quoted text"},
    {"style-05-vector-or-matrix-style.kvf", "AsciiMath", "For better output : AsciiMath has no vector-matrix style: written as plain text"},
    {"style-08-user-style-1.kvf", "AsciiMath", "For better output : AsciiMath has no user 1 style: written as plain text"},
    {"style-08-user-style-1.kvf", "AsciiMath", "For better output : AsciiMath has no user 1 style: written as quoted text"},
    {"style-09-user-style-2.kvf", "AsciiMath", "For better output : AsciiMath has no user 2 style: written as plain text"},
    {"style-09-user-style-2.kvf", "AsciiMath", "For better output : AsciiMath has no user 2 style: written as quoted text"},
    // Upright letters quoted read back as prose in the text style.
    {"character-runs.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"equation-commutative-square.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"equation-commutative-square.kvf", "LaTeX", "For better output : LaTeX has no size of 6 pt: written as \\scriptsize"},
    {"equation-double-integral.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"equation-schroedinger-equation.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"equation-set-builder.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"integral-signs.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"large-operators.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"size-03-large-symbol-size.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"stretchy-29-left-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"stretchy-29-left-arrow.kvf", "LaTeX", "The Equation was not converted : long arrow  Please use AMS-Latex."},
    {"stretchy-30-right-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"stretchy-30-right-arrow.kvf", "LaTeX", "The Equation was not converted : long arrow  Please use AMS-Latex."},
    {"stretchy-31-left-right-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"stretchy-31-left-right-arrow.kvf", "LaTeX", "The Equation was not converted : long arrow  Please use AMS-Latex."},
    {"stretchy-45-short-right-long-left-arrows.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"stretchy-45-short-right-long-left-arrows.kvf", "LaTeX", "The Equation was not converted : long arrow  Please use AMS-Latex."},
    {"stretchy-46-long-right-short-left-arrows.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"stretchy-46-long-right-short-left-arrows.kvf", "LaTeX", "The Equation was not converted : long arrow  Please use AMS-Latex."},
    {"stretchy-47-long-right-long-left-arrows.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"stretchy-47-long-right-long-left-arrows.kvf", "LaTeX", "The Equation was not converted : long arrow  Please use AMS-Latex."},
    {"stretchy-48-short-right-long-left-harpoons.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"stretchy-49-long-right-short-left-harpoons.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"stretchy-50-long-right-long-left-harpoons.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"stretchy-51-left-up-harpoon.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"stretchy-52-left-down-harpoon.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"stretchy-53-right-up-harpoon.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"stretchy-54-right-down-harpoon.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"style-00-default-math-style.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"style-01-function-style.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"style-06-number-style.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"style-10-operator.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-02-right-fence.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-18-left-subscript-superscript.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-19-left-subscript.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-20-left-superscript.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-21-box-with-underscript-overscript.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-24-large-operator-with-subscript-superscript.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-25-large-operator-with-subscript.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-26-large-operator-with-superscript.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-28-large-operator-with-underscript.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-31-integral-with-subscript.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-33-integral-with-underscript.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-33-integral-with-underscript.kvf", "LaTeX", "For better output : integral  Please use AMS-Latex,mathabxm,txfonts,pxfonts,wasysym,MnSymbol."},
    {"template-38-predefined-large-operator-with-underscript.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-40-long-arrow-with-under-over-boxes.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-40-long-arrow-with-under-over-boxes.kvf", "LaTeX", "The Equation was not converted : long arrow  Please use AMS-Latex."},
    {"template-41-long-arrow-with-under-box.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-41-long-arrow-with-under-box.kvf", "LaTeX", "The Equation was not converted : long arrow  Please use AMS-Latex."},
    {"template-42-long-arrow-with-over-box.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-42-long-arrow-with-over-box.kvf", "LaTeX", "For better output : LaTeX has no size of 6 pt: written as \\scriptsize"},
    {"template-43-under-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-43-under-arrow.kvf", "LaTeX", "The Equation was not converted : under left arrow  Please use AMS-Latex."},
    {"template-48-left-accent-template.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-48-left-accent-template.kvf", "WolframAlpha", "For better output : WolframAlpha has no mark before its content: written after it"},
    {"template-57-framed-or-circled-box.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"template-57-framed-or-circled-box.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"template-57-framed-or-circled-box.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"template-57-framed-or-circled-box.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"template-63-center-arrow.kvf", "AsciiMath", "For better output : AsciiMath has no upright letters: written as quoted text"},
    {"attribute-nudges.kvf", "article bare LaTeX", "For better output : LaTeX has no nudge of -16: written as \\raise0.1ex"},
    {"attribute-nudges.kvf", "article bare LaTeX", "For better output : LaTeX has no nudge of 24: written as \\lower0.1ex"},
    {"attribute-nudges.kvf", "article bare LaTeX", "For better output : LaTeX has no nudge of 4: written as \\kern0.0em"},
    {"attribute-nudges.kvf", "article bare LaTeX", "For better output : LaTeX has no nudge of 4: written as \\lower0.0ex"},
    {"equation-colors-and-nudges.kvf", "article bare LaTeX", "For better output : LaTeX has no nudge of -16: written as \\raise0.1ex"},
    {"attribute-nudges.kvf", "article bare LaTeX", "For better output : LaTeX has no nudge of -8: written as \\kern-0.0em"},
    {"attribute-nudges.kvf", "article bare LaTeX", "For better output : LaTeX has no nudge of 32: written as \\kern0.1em"},
    {"equation-colors-and-nudges.kvf", "article bare LaTeX", "For better output : LaTeX has no nudge of 64: written as \\kern0.3em"},
    {"equation-colors-and-nudges.kvf", "article bare LaTeX", "For better output : LaTeX has no space of kind 5: written as \\hspace{0.33em}"},
    {"equation-euler-product.kvf", "article bare LaTeX", "For better output : LaTeX has no space of kind 5: written as \\hspace{0.33em}"},
    {"equation-gauss-sum.kvf", "article bare LaTeX", "For better output : LaTeX has no space of kind 5: written as \\hspace{0.33em}"},
    {"equation-limit-with-text.kvf", "article bare LaTeX", "For better output : LaTeX has no space of kind 5: written as \\hspace{0.33em}"},
    {"equation-limit-with-text.kvf", "LaTeX", "For better output : LaTeX has no text style: written as upright text  Please use AMS-Latex."},
    {"equation-piecewise-function.kvf", "article bare LaTeX", "For better output : LaTeX has no space of kind 5: written as \\hspace{0.33em}"},
    {"equation-piecewise-function.kvf", "LaTeX", "For better output : LaTeX has no text style: written as upright text  Please use AMS-Latex."},
    {"spaces.kvf", "article bare LaTeX", "For better output : LaTeX has no space of kind 5: written as \\hspace{0.33em}"},
    {"spaces.kvf", "article bare LaTeX", "For better output : LaTeX has no space of kind 26: written as \\hspace{0.06em}"},
    {"spaces.kvf", "article bare LaTeX", "For better output : LaTeX has no space of kind 28: written as \\quad"},
    {"spaces.kvf", "article bare LaTeX", "For better output : LaTeX has no space of kind 29: written as \\hspace{0.25em}"},
    {"style-03-lowercase-greek-style.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no lower-case Greek style: written as plain text"},
    {"style-03-lowercase-greek-style.kvf", "LaTeX MediaWiki article bare fragment", "For better output : LaTeX has no lower-case Greek style: written as italic text"},
    {"style-04-uppercase-greek-style.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no upper-case Greek style: written as plain text"},
    {"style-04-uppercase-greek-style.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no upper-case Greek style: written as upright text"},
    {"style-08-user-style-1.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no user 1 style: written as plain text"},
    {"style-08-user-style-1.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no user 1 style: written as upright text"},
    {"style-09-user-style-2.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no user 2 style: written as plain text"},
    {"style-09-user-style-2.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no user 2 style: written as upright text"},
    {"style-11-32-other-styles.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no other style: written as plain text"},
    {"style-11-32-other-styles.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no other style: written as upright text"},
    {"style-11-32-other-styles.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no other style: written as bold text"},
    {"attribute-nudges.kvf", "AsciiMath", "For better output : AsciiMath has no nudges: written unmoved"},
    {"attribute-nudges.kvf", "AsciiMath WolframAlpha", "For better output : AsciiMath has no nudge of a box: written as nudges of its items"},
    {"attribute-nudges.kvf", "LaTeX MediaWiki article bare fragment", "For better output : LaTeX has no nudge of a box: written as nudges of its items"},
    {"attribute-nudges.kvf", "MathML XHTML", "For better output : MathML has no nudge of a box: written as nudges of its items"},
    {"attribute-nudges.kvf", "speech", "For better output : spoken text has no nudge of a box: written as nudges of its items"},
    {"character-runs.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"character-runs.kvf", "LaTeX", "The Unicode was not converted : 232  Please use AMS-Latex."},
    {"character-runs.kvf", "LaTeX", "The Unicode was not converted : 233  Please use AMS-Latex."},
    {"character-runs.kvf", "LaTeX", "The Unicode was not converted : 8226  Please use AMS-Latex."},
    {"equation-aligned-derivation.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"equation-cauchy-integral-formula.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"equation-colors-and-nudges.kvf", "AsciiMath", "For better output : AsciiMath has no nudges: written unmoved"},
    {"equation-colors-and-nudges.kvf", "LaTeX", "For better output : LaTeX has no text style: written as plain text  Please use AMS-Latex."},
    {"equation-derivative-limit.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"equation-determinant-3x3.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"equation-double-integral.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"equation-double-integral.kvf", "LaTeX", "For better output : integral  Please use AMS-Latex,mathabxm,txfonts,pxfonts,wasysym,MnSymbol."},
    {"equation-euler-product.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"equation-euler-product.kvf", "LaTeX", "For better output : LaTeX has no text style: written as upright text  Please use AMS-Latex."},
    {"equation-fourier-transform.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"equation-gauss-sum.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"equation-gauss-sum.kvf", "LaTeX", "For better output : LaTeX has no text style: written as upright text  Please use AMS-Latex."},
    {"equation-set-builder.kvf", "AsciiMath", "For better output : AsciiMath has no middle fence: written as the character |"},
    {"equation-set-builder.kvf", "LaTeX", "For better output : The style is not supported  Please use AMS-Latex,txfonts,pxfonts."},
    {"equation-taylor-series.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"spaces.kvf", "AsciiMath", "For better output : AsciiMath has no space of this width: written as blanks"},
    {"spaces.kvf", "AsciiMath", "For better output : AsciiMath has no space of this width: written as nothing"},
    {"stretchy-01-variabale-height-integral.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"stretchy-02-variabale-height-o-integral.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"struts-and-marks.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"style-11-32-other-styles.kvf", "AsciiMath", "For better output : AsciiMath has no other style: written as plain text"},
    {"style-11-32-other-styles.kvf", "AsciiMath", "For better output : AsciiMath has no other style: written as quoted text"},
    {"style-11-32-other-styles.kvf", "AsciiMath", "For better output : AsciiMath has no other style: written as bold text"},
    {"style-11-32-other-styles.kvf", "MathML XHTML", "For better output : MathML has no other style: written as normal text"},
    {"style-11-32-other-styles.kvf", "MathML XHTML", "For better output : MathML has no other style: written as bold text"},
    {"style-11-32-other-styles.kvf", "MathML XHTML", "For better output : MathML has no other style: written as italic text"},
    {"template-02-right-fence.kvf", "AsciiMath", "For better output : AsciiMath has no bracket characters: written as a fence"},
    {"template-05-middle-fence.kvf", "AsciiMath", "For better output : AsciiMath has no middle fence: written as the character |"},
    {"template-61-reverse-square-root.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no reverse root: written as a root"},
    {"template-61-reverse-square-root.kvf", "AsciiMath", "For better output : AsciiMath has no reverse root: written as a root"},
    {"template-62-reverse-root-of.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no reverse root: written as a root"},
    {"template-62-reverse-root-of.kvf", "AsciiMath", "For better output : AsciiMath has no reverse root: written as a root"},
    {"stretchy-62-reversed-square-root.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no reverse root: written as a root"},
    {"stretchy-62-reversed-square-root.kvf", "AsciiMath", "For better output : AsciiMath has no reverse root: written as a root"},
    {"equation-binomial-coefficient-sum.kvf", "AsciiMath", "For better output : AsciiMath has no fraction without a bar: written as a matrix"},
    {"equation-binomial-coefficient-sum.kvf", "LaTeX", "For better output : LaTeX has no transparent fraction bar: written as the barless stack \\atop"},
    {"equation-binomial-theorem.kvf", "AsciiMath", "For better output : AsciiMath has no fraction without a bar: written as a matrix"},
    {"equation-binomial-theorem.kvf", "LaTeX", "For better output : LaTeX has no transparent fraction bar: written as the barless stack \\atop"},
    {"frame-lines.kvf", "article bare LaTeX", "For better output : LaTeX has no lines drawn over a frame: written as the frame alone"},
    {"frame-lines.kvf", "AsciiMath", "For better output : AsciiMath has no frame: written as its content"},
    {"frame-lines.kvf", "MediaWiki fragment", "For better output : LaTeX has no frame in MediaWiki: written as its content"},
    {"frame-lines.kvf", "WolframAlpha", "For better output : WolframAlpha has no frame: written as its content"},
    {"frame-lines.kvf", "speech", "For better output : spoken text has no frame: written as its content"},
    {"integral-signs.kvf", "MediaWiki fragment", "For better output : LaTeX has no contour integral with an arrow of 2 signs: written as \\int\\!\\!\\!\\!\\!\\!\\!\\circlearrowleft"},
    {"integral-signs.kvf", "MediaWiki fragment", "For better output : LaTeX has no contour integral with an arrow of 2 signs: written as \\int\\!\\!\\!\\!\\!\\!\\!\\circlearrowright"},
    {"integral-signs.kvf", "MediaWiki fragment", "For better output : LaTeX has no contour integral with an arrow of 3 signs: written as \\int\\!\\!\\!\\!\\!\\!\\!\\circlearrowleft"},
    {"integral-signs.kvf", "MediaWiki fragment", "For better output : LaTeX has no contour integral with an arrow of 3 signs: written as \\int\\!\\!\\!\\!\\!\\!\\!\\circlearrowright"},
    {"integral-signs.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no integral sign of variable height: written as \\int"},
    {"integral-signs.kvf", "LaTeX", "For better output : integral  Please use AMS-Latex,mathabxm,txfonts,pxfonts,wasysym,MnSymbol."},
    {"stretchy-01-variabale-height-integral.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no integral sign of variable height: written as \\int"},
    {"stretchy-02-variabale-height-o-integral.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no integral sign of variable height: written as \\oint"},
    {"stretchy-25-horizontal-double-line.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no double fraction bar: written as = with limits"},
    {"stretchy-25-horizontal-double-line.kvf", "AsciiMath", "For better output : AsciiMath has no relation sign stack: written as a fraction"},
    {"stretchy-58-horizontal-triple-line.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no triple fraction bar: written as \\equiv with limits"},
    {"stretchy-58-horizontal-triple-line.kvf", "AsciiMath", "For better output : AsciiMath has no relation sign stack: written as a fraction"},
    {"stretchy-59-horizontal-transparent-line.kvf", "MediaWiki article bare fragment LaTeX", "For better output : LaTeX has no transparent fraction bar: written as the barless stack \\atop"},
    {"stretchy-59-horizontal-transparent-line.kvf", "AsciiMath", "For better output : AsciiMath has no fraction without a bar: written as a matrix"},
    {"stretchy-63-upper-left-corner.kvf", "LaTeX", "The Equation was not converted : fence  Please use AMS-Latex."},
    {"stretchy-64-upper-right-corner.kvf", "LaTeX", "The Equation was not converted : fence  Please use AMS-Latex."},
    {"stretchy-65-lower-left-corner.kvf", "LaTeX", "The Equation was not converted : fence  Please use AMS-Latex."},
    {"stretchy-66-lower-right-corner.kvf", "LaTeX", "The Equation was not converted : fence  Please use AMS-Latex."},
    {"style-35-fraktur-style.kvf", "LaTeX", "For better output : The style is not supported  Please use AMS-Latex,txfonts,pxfonts."},
    {"accent-00-not.kvf", "WolframAlpha", "For better output : WolframAlpha has no slash through equation: written as its content"},
    {"accent-02-bar.kvf", "WolframAlpha", "For better output : WolframAlpha has no special upper accent: written as its content"},
    {"accent-09-ddot.kvf", "WolframAlpha", "For better output : WolframAlpha has no special upper accent: written as its content"},
    {"accent-10-dddot.kvf", "LaTeX", "For better output : LaTeX has no triple dot: written as its content  Please use AMS-Latex."},
    {"accent-10-dddot.kvf", "WolframAlpha", "For better output : WolframAlpha has no special upper accent: written as its content"},
    {"accent-11-check.kvf", "WolframAlpha", "For better output : WolframAlpha has no special upper accent: written as its content"},
    {"accent-11-check.kvf", "speech", "For better output : spoken text has no check: written as its content"},
    {"accent-13-breve.kvf", "WolframAlpha", "For better output : WolframAlpha has no special upper accent: written as its content"},
    {"accent-13-breve.kvf", "speech", "For better output : spoken text has no brave: written as its content"},
    {"accent-14-acute.kvf", "speech", "For better output : spoken text has no acute: written as its content"},
    {"accent-15-grave.kvf", "WolframAlpha", "For better output : WolframAlpha has no special upper accent: written as its content"},
    {"accent-15-grave.kvf", "speech", "For better output : spoken text has no special upper accent: written as its content"},
    {"accent-19-h.kvf", "MediaWiki fragment", "For better output : LaTeX has no upper hacute accent: written as its content"},
    {"accent-19-h.kvf", "speech", "For better output : spoken text has no upper hacute accent: written as its content"},
    {"accent-25-afrown.kvf", "LaTeX", "For better output : LaTeX has no frawn: written as its content  Please use AMS-Latex."},
    {"accent-25-afrown.kvf", "WolframAlpha", "For better output : WolframAlpha has no special upper accent: written as its content"},
    {"accent-25-afrown.kvf", "speech", "For better output : spoken text has no frawn: written as its content"},
    {"accent-26-lrvec.kvf", "LaTeX", "For better output : LaTeX has no special upper accent: written as its content  Please use AMS-Latex."},
    {"accent-26-lrvec.kvf", "speech", "For better output : spoken text has no special upper accent: written as its content"},
    {"accent-27-rvec.kvf", "speech", "For better output : spoken text has no special upper accent: written as its content"},
    {"accent-28-rharpoonup.kvf", "LaTeX", "For better output : LaTeX has no special upper accent: written as its content  Please use AMS-Latex."},
    {"accent-28-rharpoonup.kvf", "speech", "For better output : spoken text has no special upper accent: written as its content"},
    {"accent-29-lharpoonup.kvf", "LaTeX", "For better output : LaTeX has no special upper accent: written as its content  Please use AMS-Latex."},
    {"accent-29-lharpoonup.kvf", "speech", "For better output : spoken text has no special upper accent: written as its content"},
    {"style-07-two-byte-or-other-text-style.kvf", "LaTeX", "For better output : LaTeX has no text style: written as upright text  Please use AMS-Latex."},
    {"template-56-negate-box.kvf", "LaTeX MediaWiki", "For better output : LaTeX has no slash through equation: written as its content"},
    {"template-56-negate-box.kvf", "WolframAlpha", "For better output : WolframAlpha has no slash through equation: written as its content"},
};

using WarningKey = std::tuple<std::string, std::string, std::string>;  // file, format, warning

// Expands the table into one key for each file, format and warning, the same shape in which
// ConvertAll records what really happened. With both sides as sets of equal keys, the comparison
// needs no knowledge of how the rows were grouped.
std::set<WarningKey> ExpectedWarnings() {
  // A set, so two rows that overlap do no harm: a key named twice is kept once. It is also sorted,
  // which the set differences taken later rely on.
  std::set<WarningKey> out;
  for (const ExpectedWarning& row : kWarnings) {
    // A fresh stream for each row. Extraction with >> skips leading and repeated blanks, so
    // neither can produce an empty format name.
    std::istringstream formats(row.formats);
    // The extraction is the loop's condition and turns false once no word is left. The row
    // {"accent-18-cross.kvf", "MathML XHTML", w} runs the body twice and inserts
    // (accent-18-cross.kvf, MathML, w) and (accent-18-cross.kvf, XHTML, w). A row with an empty
    // format list would insert nothing.
    for (std::string format; formats >> format;) out.insert({row.file, format, row.warning});
  }
  // A format name that no conversion uses still makes a key here. Nothing ever produces that key,
  // so the comparison lists it among the rows that are gone, which is how a misspelt name shows
  // up.
  return out;
}

// Keys as table rows, one per file and warning.
std::string Rows(const std::set<WarningKey>& keys) {
  // Keyed by file and warning with the format left out, which is the grouping that turns single
  // keys back into table rows. The mapped string gathers the formats.
  std::map<std::pair<std::string, std::string>, std::string> rows;
  // The set is walked in order of file, then format, so the formats join their row in byte order,
  // where capitals come before small letters. MathML, XHTML and bare would appear in that
  // sequence.
  for (const auto& [file, format, warning] : keys) {
    // The subscript creates an empty string the first time a file and warning are met and finds
    // the same string afterwards, so no separate look-up is needed.
    std::string& formats = rows[{file, warning}];
    // The blank goes before each name except the first. For MathML and then XHTML the string grows
    // from "" to "MathML" to "MathML XHTML", with no blank at either end.
    formats += (formats.empty() ? "" : " ") + format;
  }
  std::string out;
  // The map's order sorts the printed rows by file and then by warning, so equal sets of keys
  // always print the same text and the rows of one fixture stand together.
  for (const auto& [key, formats] : rows)
    out += "    {\"" + key.first + "\", \"" + formats + "\", \"" + key.second + "\"},\n";
  // An empty set of keys gives an empty string. The callers stream the result into a failure
  // message, so it is seen just when there is something to list.
  return out;
}

// Every fixture in every format, once: the outputs the checks below read.
struct Conversions {
  // Element i belongs to Fixtures()[i]. ConvertAll adds an element even when the conversion fails,
  // so one failure does not shift the fixtures behind it.
  std::vector<std::string> mathml;        // by fixture
  // Filled and indexed like mathml. These are kept apart because a page is checked against the
  // DOCTYPE it carries, while the bare MathML is given a DTD from outside.
  std::vector<std::string> pages;         // by fixture: the XHTML page
  // Whole documents from ToLatex<1>, with preamble and document markers; the compile check cuts
  // their bodies out. The formula of the same output also goes into latexFormulas.
  std::vector<std::string> latexArticle;  // by fixture: AMS LaTeX
  // Whole documents from ToLatex<0>. They are compiled apart from the AMS ones because one
  // document can have just one preamble.
  std::vector<std::string> plainArticle;  // by fixture: LaTeX as the options first ask for it
  // The index into Fixtures() comes first, the formula on one line second. The position in this
  // vector matters as well: the web engines get one formula a line, and their answer on line n is
  // read as the answer to element n. Nothing may reorder the vector between writing the input and
  // reading the answers.
  std::vector<std::pair<std::size_t, std::string>> latexFormulas;  // fixture and formula of each LaTeX form, once
  // Filled and indexed like mathml, and read directly by the test body in its search for doubled
  // blanks.
  std::vector<std::string> asciimath;     // by fixture
  // A set, so a warning that one conversion records several times counts once. The table therefore
  // says that a warning occurs, not how often.
  std::set<WarningKey> warnings;
  // One readable line for each conversion that returned false or left an error code. They are
  // gathered instead of asserted on the spot, so a single bad fixture does not hide the results of
  // the others.
  std::vector<std::string> failures;
};

// Tells a LaTeX format from the others by its conversion function and not by its name, so renaming
// a format changes nothing here. A further ToLatex variant added to the formats has to be listed
// too, or its formulas never reach the web engines.
bool IsLatexForm(const exporttest::Format& format) {
  // Each template argument makes a separate function with its own address. With "auto*" the loop
  // variable is a plain function pointer, which can be compared with the format's convert.
  for (auto* latex : {exporttest::ToLatex<4>, exporttest::ToLatex<2>, exporttest::ToLatex<3>, exporttest::ToLatex<1>,
                      exporttest::ToLatex<0>})
    if (format.convert == latex) return true;
  // Reached when none of the five addresses matched, as for MathML, AsciiMath, WolframAlpha or
  // speech.
  return false;
}

// A line of LaTeX without its comment: from the first "%" that no
// backslash escapes.
std::string WithoutComment(const std::string& line) {
  // Each percent sign is tried in turn, since an escaped one may stand before the comment. In 50\%
  // of x % note the first sign, at 3, is escaped and skipped; the second, at 10, ends the text,
  // leaving "50\% of x " with its last blank.
  for (std::size_t at = line.find('%'); at != std::string::npos; at = line.find('%', at + 1)) {
    // Counted anew for each percent sign. The loop below walks left from the sign over the
    // unbroken run of backslashes and stops at the start of the line, so a line that begins with a
    // percent sign or a backslash is never read before its first character.
    std::size_t backslashes = 0;
    while (backslashes < at && line[at - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return line.substr(0, at);
  }
  // No sign started a comment, so the line comes back whole, with any escaped percent signs in it.
  return line;
}

// The formula of a LaTeX form as one line: the bare form whole, the others
// between their math delimiters, without comments (a line end is a blank
// to TeX).
std::string FormulaOfLatexForm(const std::string& out, bool bare) {
  // The comparison takes the whole line. A delimiter sharing its line with a formula, or followed
  // by a blank, would not be recognised, so this depends on the writers putting each delimiter on
  // a line of its own.
  auto isDelimiter = [](const std::string& line) {
    // Opening and closing delimiters are not told apart: the caller just switches its state at
    // each one. That is what lets a lone dollar sign, the same at both ends, work like the bracket
    // pairs.
    return line == "<math>" || line == "</math>" || line == "\\[" || line == "\\]" || line == "$";
  };
  // Reading by lines removes the line ends, so the joined formula can be passed on as one line,
  // which is what the input of the web engines needs.
  std::istringstream in(out);
  std::string formula;
  // The bare form has no delimiters, so collecting is on from the start and stays on. The others
  // start outside, which drops a preamble or any other line before the first delimiter.
  bool inMath = bare;
  for (std::string line; std::getline(in, line);) {
    // The delimiter line itself is never collected, because the collecting branch is the else of
    // this test. In the bare form the first half is false, so a line that looks like a delimiter
    // would be kept as content.
    if (!bare && isDelimiter(line)) inMath = !inMath;
    else if (inMath) formula += (formula.empty() ? "" : " ") + WithoutComment(line);
  }
  // For the lines \[ then x+1 then +y then \] this is "x+1 +y": the first switches collecting on,
  // the next two are joined by a blank, the last switches it off. Without any delimiter in a form
  // that should have them, the result is empty.
  return formula;
}

// Runs each fixture through each format and sorts what comes out by the check that will need it.
// The fixtures form the outer loop, so every per-fixture vector grows in the order of Fixtures().
// Nothing is asserted here; failures and warnings are recorded for the caller to judge.
Conversions ConvertAll() {
  Conversions c;
  // The index is needed, not just the element, because it is stored with each formula so that an
  // engine's refusal can be traced back to a fixture.
  for (std::size_t fixture = 0; fixture < Fixtures().size(); ++fixture)
    for (const exporttest::Format& format : exporttest::kFormats) {
      // A reference into the shared static list, so the fixture's text is not copied for each
      // format.
      const Fixture& f = Fixtures()[fixture];
      // A new empty string for each conversion, so the output of a failed one can't be mistaken
      // for text left over from the format before it.
      std::string out;
      // The result is kept instead of being tested at once, since the error and warnings read
      // below belong to this call. They have to be read before the next conversion runs.
      const bool converted = format.convert(f.text, out);
      // Success needs both signs: a true result and an error code of 0. A conversion that returns
      // true but leaves an error code is recorded as a failure too. The loop then carries on, so
      // whatever was written still takes its place in the vectors.
      if (!converted || EngineError().m_iCode != 0)
        c.failures.push_back(f.name + " to " + format.name + ": " + EngineError().GetErrorMessage() + " " +
                             EngineError().m_strDetail);
      // The key is built just as the table spells it: message, " : ", detail. A message "For
      // better output" with the detail "AsciiMath has no frame: written as its content" becomes
      // the very string that the frame rows hold. The separator and the table have to change
      // together.
      for (const CMlWarning::Entry& w : EngineWarnings())
        c.warnings.insert({f.name, format.name, w.message + " : " + w.detail});
      // The output is routed by comparing function addresses, as in IsLatexForm. The push does not
      // look at whether the conversion succeeded, so the vector stays in step with the fixtures as
      // long as the formats name this function once. The test checks the resulting size before it
      // indexes.
      if (format.convert == exporttest::ToMathML) c.mathml.push_back(out);
      // Pages go to a separate vector although they hold the same equation, because they are
      // parsed with their own document type.
      if (format.convert == exporttest::ToXhtmlPage) c.pages.push_back(out);
      // The whole document is kept here. The same output passes through the LaTeX branch below as
      // well, which takes just the formula out of it.
      if (format.convert == exporttest::ToLatex<1>) c.latexArticle.push_back(out);
      // Kept apart from the AMS articles, so that the compile check can take one shared preamble
      // for each of the two groups.
      if (format.convert == exporttest::ToLatex<0>) c.plainArticle.push_back(out);
      // True for all five LaTeX variants, so a fixture offers up to five formulas, the two article
      // forms included.
      if (IsLatexForm(format)) {
        // The fixture's index is part of the pair, so equal formulas from two fixtures remain two
        // entries and a refusal is reported for both. ToLatex<4> is the form without delimiters,
        // hence its output is taken whole.
        const std::pair<std::size_t, std::string> formula{
            fixture, FormulaOfLatexForm(out, format.convert == exporttest::ToLatex<4>)};
        // Repeats are dropped to keep the engines' input short. As the index is part of the
        // comparison, a match can only come from another form of the same fixture. If four forms
        // write one formula and the fifth another, the fixture adds two entries, in the order in
        // which they were first met.
        if (std::find(c.latexFormulas.begin(), c.latexFormulas.end(), formula) == c.latexFormulas.end())
          c.latexFormulas.push_back(formula);
      }
      // AsciiMath needs no outside program to judge it here; the test just searches the text for
      // doubled blanks.
      if (format.convert == exporttest::ToAsciiMath) c.asciimath.push_back(out);
    }
  // The caller receives the whole collection and passes it to the checks as const, so no check can
  // change what the next one sees.
  return c;
}

// A right-to-left radical is an mrow with dir="rtl", and a nudge an mpadded
// with a voffset: MathML 3 attributes that the bundled MathML 2 DTD does not
// declare, so validity is checked on the output without them.
std::string WithoutMathML3Attributes(std::string out) {
  // Both patterns begin with the blank before the attribute, so removing one leaves no stray blank
  // in the tag. The first is a complete attribute; the second ends at the opening quote, because
  // the offset's value differs from place to place.
  constexpr std::string_view kDirection = " dir=\"rtl\"", kOffset = " voffset=\"";
  // Searches again from the start after each removal and ends when nothing is found. It can't run
  // for ever, as each pass shortens the text by ten characters. <mrow dir="rtl"> becomes <mrow>;
  // any other direction stays in and is left for the DTD to judge.
  for (size_t at; (at = out.find(kDirection)) != std::string::npos;) out.erase(at, kDirection.size());
  // The value is of unknown length, so the closing quote is looked up after the pattern. In
  // <mpadded voffset="0.1ex"> the pattern starts at 8 and is 10 long, the closing quote is at 23,
  // and 23 + 1 - 8 = 16 characters go, leaving <mpadded>.
  for (size_t at; (at = out.find(kOffset)) != std::string::npos;)
    out.erase(at, out.find('"', at + kOffset.size()) + 1 - at);
  // The parameter was taken by value, so the caller's output keeps its attributes and the token
  // check still sees the text as it was written.
  return out;
}

// Compares in both directions, so the table is exact and not just an upper limit: a new warning
// fails, and so does a row whose warning has vanished. Each side is reported in full and in the
// table's own layout.
void ExpectWarningsOfTheTable(const Conversions& c) {
  // The name produced is a reference to the recorded set, while expected is built anew from the
  // table. Both are ordered by file, format and warning, and std::set_difference gives correct
  // results only on ranges sorted alike.
  const std::set<WarningKey> expected = ExpectedWarnings(), &produced = c.warnings;
  // Two sets and not one, because the remedies differ: an unexpected key needs a row or a change
  // in a writer, a gone key needs its row shortened or removed. As sets they can go straight to
  // Rows.
  std::set<WarningKey> unexpected, gone;
  // Keeps what was recorded but is not in the table. The inserter is needed because the target is
  // an empty set, which has no elements to assign to.
  std::set_difference(produced.begin(), produced.end(), expected.begin(), expected.end(),
                      std::inserter(unexpected, unexpected.end()));
  // The same with the sides exchanged: what the table promises and no conversion recorded. This
  // also catches rows for a fixture or format that does not exist.
  std::set_difference(expected.begin(), expected.end(), produced.begin(), produced.end(),
                      std::inserter(gone, gone.end()));
  // A non-fatal expectation, so the other direction is still reported in the same run. The rows
  // are printed only on failure, grouped as the table groups them.
  EXPECT_TRUE(unexpected.empty()) << "warnings the table does not name:\n" << Rows(unexpected);
  // A printed row names just the formats that are gone. If the table says "AsciiMath speech" and
  // only speech stopped warning, the row printed here lists speech alone, and AsciiMath has to
  // stay in the table.
  EXPECT_TRUE(gone.empty()) << "table rows no longer produced:\n" << Rows(gone);
}

// Checks the outputs together first and one by one only if that fails, which keeps the usual run
// short and still shows the offending output.
void ExpectMathMLValid(const Conversions& c) {
  // Copies are checked, not the outputs themselves, because the DTD knows MathML 2 and two
  // attributes have to be taken out before it can judge the rest.
  std::vector<std::string> outputs;
  // The order is kept, though nothing here depends on it: a failure shows the output's text and
  // not the fixture's name.
  for (const std::string& out : c.mathml) outputs.push_back(WithoutMathML3Attributes(out));
  // One xmllint run for all, reading the DTD once (numeric references
  // only: no entity needs it while parsing); on a failure, one a fixture.
  if (XmllintAcceptsFiles(outputs, {"--dtdvalid", std::string(DZ_SOURCE_DIR) + "/resources/dtd/mathml2.dtd"})) return;
  // Reached only when the joint run refused something. Each output gets its own run and
  // expectation, so several bad outputs are all shown, each with the text that was given to the
  // validator.
  for (const std::string& out : outputs) EXPECT_TRUE(MathMLValid(out)) << out;
}

// Each page is valid against its own DOCTYPE (the XHTML 1.1 plus MathML 2
// DTD through the system's catalogue, never the network).
void ExpectPagesValid(const Conversions& c) {
  // The option is --valid and not --dtdvalid, since each page names its own document type and is
  // to be held to that one. If the joint run accepts all pages, nothing more is done.
  if (XmllintAcceptsFiles(c.pages, {"--valid"})) return;
  // Goes by index and not by element, so that the failure can name the fixture: page i and fixture
  // i belong together.
  for (std::size_t i = 0; i < c.pages.size(); ++i)
    EXPECT_TRUE(XhtmlMathValid(c.pages[i])) << Fixtures()[i].name << "\n" << c.pages[i];
}

// One document holding every fixture's article body, under the preamble
// they share (one pdflatex run in place of hundreds).
void ExpectArticlesCompile(const std::string& name, const std::vector<std::string>& articles) {
  // The bodies collect in the order of the fixtures, so a position in the combined document that
  // the log points to leads back to its fixture by counting. The preamble stays empty until the
  // first article has been seen.
  std::string preamble, bodies;
  for (const std::string& out : articles) {
    // The opening marker is searched from the front and the closing one from the back, so the
    // widest stretch between them counts as the body. The opening marker is searched with its line
    // end, which the fixed length used below includes.
    const std::size_t begin = out.find("\\begin{document}\n"), end = out.rfind("\\end{document}");
    // A missing marker would make the positions below meaningless, so this is fatal. It leaves
    // just this function: the other group of articles and the remaining checks of the test still
    // run.
    ASSERT_NE(begin, std::string::npos);
    // Needed apart from the test above, because an output could be cut short after its opening
    // marker. The length of the body is computed from this position.
    ASSERT_NE(end, std::string::npos);
    // The 17 is the length of the opening marker: 6 for \begin, 10 for {document} and 1 for the
    // line end. The marker thus becomes part of the preamble. Only the first article supplies it;
    // later ones are taken to have the same, so a fixture whose preamble differed would be
    // compiled under the first one's.
    if (preamble.empty()) preamble = out.substr(0, begin + 17);
    // Takes what lies strictly between the markers. With begin at 100 and end at 150 the body
    // starts at 117 and is 33 long, so it ends just before the closing marker. That marker is left
    // out here, as it may appear only once in the joint document.
    bodies += out.substr(begin + 17, end - begin - 17);
  }
  // Passed to the compile helper along with the document and printed with the failure, since the
  // fixture at fault has to be found from what it holds.
  std::string log;
  // Puts the closing marker back once, behind all the bodies. All of them share one document, so a
  // definition or an unclosed group in one body can affect those after it. The name keeps the two
  // groups' runs apart.
  EXPECT_TRUE(PdflatexCompilesDocument(name, preamble + bodies + "\\end{document}\n", log)) << log;
}

// Compiles the two article groups, or says that it did not. The compile check is the one here that
// may be left out: a machine without pdflatex still passes, while the check with the web engines
// insists on its tools.
void ExpectLatexArticlesCompile(const Conversions& c) {
  // An empty path is how the helper reports that no pdflatex was found.
  if (PdflatexPath().empty()) {
    // Printed so that a passing run does not look as if the articles had been compiled.
    std::printf("pdflatex is not installed (scripts/install-deps installs it): the articles are not compiled\n");
    return;
  }
  // Each group is compiled under the preamble of its own first article, so the groups can't be
  // merged into one call. A fatal failure within the first call does not keep the second from
  // running.
  ExpectArticlesCompile("fixtures", c.latexArticle);
  ExpectArticlesCompile("fixtures_plain", c.plainArticle);
}

// What a web engine refuses of a fixture's LaTeX where pdflatex and the
// engine share no form of it: the fixture, the engines (names of
// tex2mml.cjs, blank-separated) and why. Every other formula of every
// form reads in every engine; a listed one that reads now fails.
struct WebEngineRefusal {
  // Holds for the fixture as a whole and not for one formula: if a fixture has several LaTeX
  // formulas, a refusal of any of them is covered, and one refusal is enough to keep the row
  // justified.
  const char* file;
  // The names are the ones the engine loop below passes to the script. They are looked up as whole
  // words, so "mathjax" (version 3) does not stand for "mathjax4" as well.
  const char* engines;
  // Meant for the reader of the table. The failure message quotes the engine's own words, so this
  // text can be reworded without any effect on the check.
  const char* why;
};
// The exceptions are exact in both directions, like the warnings: a refusal that is not listed
// fails, and so does a listed fixture that an engine has learnt to read. A row naming two engines
// must therefore lose one name as soon as that engine reads all the fixture's formulas.
constexpr WebEngineRefusal kWebEngineRefusals[] = {
    {"accent-19-h.kvf", "katex mathjax mathjax4",
     "the double acute accent over math is pdflatex's \\mathaccent\"707D: the engines have neither it nor \\H in math"},
    {"attribute-colors.kvf", "katex",
     "a colour without a name both know (grey) needs the color package's model \"[rgb]\", which KaTeX refuses; KaTeX's "
     "\"#7F7F7F\" is no colour to the package"},
    {"attribute-fonts.kvf", "katex mathjax mathjax4",
     "bold italic in plain LaTeX is \\boldmath, which the engines lack (with amsmath it is \\boldsymbol, which they read)"},
    {"attribute-nudges.kvf", "katex", "a raised item: KaTeX has \\raisebox alone, MathJax \\raise alone; pdflatex reads both"},
    {"equation-colors-and-nudges.kvf", "katex",
     "a raised item: KaTeX has \\raisebox alone, MathJax \\raise alone; pdflatex reads both"},
    {"character-runs.kvf", "katex mathjax",
     "a text bullet is \\textbullet, which KaTeX and MathJax 3 lack (KaTeX's \\bullet is another sign)"},
    {"stretchy-63-upper-left-corner.kvf", "katex", "KaTeX takes no corner after \\left"},
    {"stretchy-64-upper-right-corner.kvf", "katex", "KaTeX takes no corner after \\right"},
    {"stretchy-65-lower-left-corner.kvf", "katex", "KaTeX takes no corner after \\left"},
    {"stretchy-66-lower-right-corner.kvf", "katex", "KaTeX takes no corner after \\right"},
    {"style-34-calligraphic-style.kvf", "katex mathjax mathjax4",
     "script lower-case letters are pdflatex's Zapf Chancery (\\usefont): the engines' script alphabets have capitals "
     "alone"},
    {"size-04-subscript-size-of-large-symbol.kvf", "mathjax", "MathJax 3 has no \\footnotesize (4.1.2 has)"},
    {"size-06-user-defined-size-2.kvf", "mathjax", "MathJax 3 has no \\footnotesize (4.1.2 has)"},
    {"size-09-script-size-of-integral-symbol.kvf", "mathjax", "MathJax 3 has no \\footnotesize (4.1.2 has)"},
    {"template-07-script-sized-vertical-fraction.kvf", "mathjax", "MathJax 3 has no \\footnotesize (4.1.2 has)"},
    {"template-09-script-sized-diagonal-fraction.kvf", "mathjax", "MathJax 3 has no \\footnotesize (4.1.2 has)"},
};

// The engines of the web pages, wikis and notebooks that users paste the
// formulas into: KaTeX, MathJax 3 and MathJax 4. One run of each over
// every formula, one a line, in display math as the forms write it.
void ExpectLatexFormulasReadByWebEngines(const Conversions& c) {
  // Holds both the script and its installed packages. It is built from the source directory, so
  // the check does not depend on the directory the test is started in.
  const std::string engines = std::string(DZ_SOURCE_DIR) + "/tools/mathml-corpus";
  // Fatal, because nothing after it can run without node. Unlike a missing pdflatex, which is only
  // mentioned, a missing node fails the test.
  ASSERT_FALSE(dztest::InstalledProgram("node").empty()) << "node is missing: run scripts/install-deps";
  // Testing for the package's own file gives a message that says what to do, in place of a module
  // error from inside the script.
  ASSERT_TRUE(std::filesystem::exists(engines + "/node_modules/katex/package.json")) << "run scripts/install-deps";
  // The same test for MathJax, made before any engine runs, so an incomplete installation is
  // reported before time is spent on formulas.
  ASSERT_TRUE(std::filesystem::exists(engines + "/node_modules/mathjax-full/package.json")) << "run scripts/install-deps";
  // One input file serves all three engines, so their answers refer to the same numbering of the
  // formulas.
  const std::string input = dztest::TestOutputPath("latex_web_engines/formulas.txt");
  {
    // The block around the stream matters: its end closes the file and writes out what is still
    // buffered, before node opens it. Binary mode keeps the line ends as single newline characters
    // on any platform.
    std::ofstream out(input, std::ios::binary);
    // Line n of the file is element n of latexFormulas. This holds because FormulaOfLatexForm has
    // joined the lines of a formula, so none contains a line end. An empty formula still writes
    // its empty line and keeps the count.
    for (const auto& [fixture, formula] : c.latexFormulas) out << formula << "\n";
  }
  // The engines are judged independently, each with its own output file and its own set of
  // exceptions. The names serve as the script's argument, as part of the file name and as the key
  // into the table.
  for (const char* engine : {"katex", "mathjax", "mathjax4"}) {
    // One file for each engine, so all results can be looked at after the run and a later engine
    // does not overwrite an earlier one's.
    const std::string output = dztest::TestOutputPath(std::string("latex_web_engines/") + engine + ".mml");
    // A refused formula is not expected to end the script with an error: it is to come back as a
    // line of its own. A nonzero status means that the run itself failed, so its output is not
    // interpreted. Being fatal, this also skips the engines that have not run yet.
    ASSERT_EQ(dztest::RunWithFiles({"node", engines + "/tex2mml.cjs", engine, "--display", input},
                                   "/dev/null", output, output + ".err"),
              0)
        << engine << " did not run: see " << output << ".err";
    // Listed is what the table allows this engine to refuse, refused is what it did refuse. Both
    // are sets of fixture names, so several refused formulas of one fixture count once.
    std::set<std::string> listed, refused;
    // A blank is put around both the list and the name, so the search finds whole words alone. In
    // " katex mathjax4 " the text " mathjax " does not occur, because a 4 follows the x; without
    // the blanks, version 3 would be excused by a row meant for version 4.
    for (const WebEngineRefusal& row : kWebEngineRefusals)
      if ((" " + std::string(row.engines) + " ").find(" " + std::string(engine) + " ") != std::string::npos)
        listed.insert(row.file);
    std::ifstream in(output);
    // Declared outside the loop, since its final value is the number of answers read and is
    // compared with the number of formulas afterwards.
    std::size_t i = 0;
    // The index moves with each line, also when the body skips it, because the step is part of the
    // loop header. The bound keeps surplus lines from indexing past the last formula.
    for (std::string line; std::getline(in, line) && i < c.latexFormulas.size(); ++i) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // that does not scan the line. Any line without the prefix counts as read; the markup the
      // engine wrote is not examined.
      if (line.rfind("ERROR ", 0) != 0) continue;
      // Two steps lead from the answer to the name: the line's index gives the formula, and the
      // index stored with the formula gives the fixture.
      const std::string& file = Fixtures()[c.latexFormulas[i].first].name;
      // Recorded for listed and unlisted fixtures alike, because the loop at the end asks whether
      // each listed one was really refused.
      refused.insert(file);
      // Adds a failure and goes on, so one run shows all new refusals. The message leaves out the
      // six characters of the prefix and puts the formula below the engine's explanation.
      if (!listed.count(file))
        ADD_FAILURE() << engine << " refuses " << file << ": " << line.substr(6) << "\n" << c.latexFormulas[i].second;
    }
    // If an engine stopped early, the formulas after that point would count as read without having
    // been tried. With 900 formulas and 899 lines, i ends at 899 and this fails.
    EXPECT_EQ(i, c.latexFormulas.size()) << engine << " wrote too few lines";
    // Holds the table to what is still true. A row whose fixture does not exist, or has no formula
    // in the list, is also reported here, as it can never be refused.
    for (const std::string& file : listed)
      EXPECT_TRUE(refused.count(file)) << engine << " reads " << file << " now: take it off the table";
  }
}

// ---- what the MathML tokens hold

// The character at text[i] (UTF-8 or a numeric reference); i moves past it.
char32_t NextCharacter(std::string_view text, std::size_t& i) {
  // The named references are tried first, so "&lt;" counts as the one character it stands for and
  // not as an ampersand followed by letters, which the letter test would flag. An ampersand that
  // starts none of the forms known here falls through and is returned as itself.
  for (const auto& [reference, character] : {std::pair{"&lt;", U'<'}, {"&gt;", U'>'}, {"&amp;", U'&'}, {"&quot;", U'"'}})
    if (text.compare(i, std::strlen(reference), reference) == 0) {
      // Moves past the whole reference, semicolon included, so the caller's next call starts at
      // the following character.
      i += std::strlen(reference);
      return character;
    }
  // The hexadecimal form with a small x, as the outputs use it, for instance &#x7b; for a left
  // brace.
  if (text.compare(i, 3, "&#x") == 0) {
    // The semicolon ends the digits. The code counts on finding it, which well-formed XML ensures,
    // as a reference may not go without one.
    const std::size_t end = text.find(';', i);
    // For &#x1d553; at i the semicolon is at i + 8, so the five digits from i + 3 are read to base
    // 16 as 0x1D553. The copy into a string is needed because strtoul reads up to a terminating
    // NUL, which a view does not promise.
    const char32_t c = static_cast<char32_t>(std::strtoul(std::string(text.substr(i + 3, end - i - 3)).c_str(), nullptr, 16));
    // One past the semicolon, for the same reason as with the named references.
    i = end + 1;
    return c;
  }
  // Where char is signed, a byte from 0x80 up would be negative and compare as less than 0x80. The
  // cast makes the comparisons below see 0 to 255.
  const auto lead = static_cast<unsigned char>(text[i]);
  // The lead byte alone gives the length of a UTF-8 sequence: below 0x80 one byte, below 0xE0 two,
  // below 0xF0 three, otherwise four. The text is taken to be valid, so a continuation byte is not
  // expected in this place.
  const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // Removes the length marks from the lead byte. The mask is 0x1F for two bytes, 0x0F for three
  // and 0x07 for four, which are exactly the bits that carry part of the character.
  char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
  // Each further byte adds six bits. For C3 A4 the lead gives 3, and 3 * 64 + 0x24 is 0xE4. The
  // second condition stops at the end of the text, so a sequence cut short is not read beyond it.
  for (int k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  // Adds the full length even if the text ended earlier. The index may then lie past the end,
  // which the caller's loop condition treats as finished.
  i += static_cast<std::size_t>(length);
  return c;
}

// Decides which characters belong in an identifier element. It names the alphabets that equations
// use, not all letters that Unicode has.
bool IsLetter(char32_t c) {
  // After the Latin letters and Greek from capital alpha to small omega come the variant Greek
  // forms, h-bar and the double-struck R and C, which lie outside the mathematical alphabets. The
  // last range ends at 0x1D7CB, just before the styled digits at 0x1D7CE, so a bold digit in a
  // number element is not taken for a letter.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x391 && c <= 0x3C9) || c == 0x3D1 ||
         c == 0x3D5 || c == 0x3D6 || c == 0x3F1 || c == 0x3F5 || c == 0x210F || c == 0x211D || c == 0x2102 ||
         (c >= 0x1D400 && c <= 0x1D7CB);
}

bool IsFenceOrPunctuation(char32_t c) {
  // The literal is UTF-32, so each escape is a single element and find compares whole characters.
  // Angle brackets are listed under both pairs of code points. The full stop is not listed, so
  // 3.14 may stand in a number element, while a comma there would be reported.
  return std::u32string_view(U"()[]{}|,;:!\u2016\u2308\u2309\u230A\u230B\u2329\u232A\u27E8\u27E9").find(c) !=
         std::u32string_view::npos;
}

// What is wrong with the tokens of one MathML output: a "?" standing for a
// character, a letter outside "mi", a fence or punctuation outside "mo", a
// script size inside a script (its script level already makes it small).
std::vector<std::string> TokenFaults(const std::string& xml) {
  // Faults are gathered as text and returned, so the function can be called without an assertion
  // macro and one output can show several faults.
  std::vector<std::string> faults;
  // A stack: an opening tag pushes its name and a closing tag pops one. The names of the two are
  // not compared, since the validity check already covers nesting.
  std::vector<std::string> open;  // the elements around the position
  // Kept equal to the number of script names in the stack above, so the question whether the
  // position lies inside a script needs no search. The two must therefore change together.
  int scripts = 0;                // how many of them are script layouts
  // Takes names without a prefix, which is why the prefix is removed before this is asked. Limits
  // under and over an operator count as scripts too, as they are set at a raised script level like
  // the others.
  auto isScript = [](const std::string& name) {
    for (const char* s : {"msub", "msup", "msubsup", "munder", "mover", "munderover", "mmultiscripts"})
      if (name == s) return true;
    return false;
  };
  // Jumps from one tag to the next. Text between tags is read only from within the body, for the
  // token elements. In well-formed XML a bare "<" can't occur in text, so each one found starts
  // markup.
  for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    // Comments are passed over before anything is parsed, so that tags quoted in one are not taken
    // for elements and the stack is not disturbed.
    if (xml.compare(at, 4, "<!--") == 0) {
      // Leaves the position at the end mark of the comment, from where the loop looks for the next
      // tag.
      at = xml.find("-->", at);
      continue;
    }
    // The end of the tag, found by the next ">". This relies on the writers escaping that
    // character where it appears inside an attribute value.
    const std::size_t close = xml.find('>', at);
    // Both are read from single characters at the edges of the tag: a slash after "<" makes it a
    // closing tag, a slash before ">" an element without content, such as <mspace
    // width="0.33em"/>.
    const bool closing = xml[at + 1] == '/', empty = xml[close - 1] == '/';
    // Skips "<" or "</", so opening and closing tags give the same name.
    const std::size_t nameStart = at + (closing ? 2 : 1);
    // The name ends at a blank, a slash or the closing bracket. This gives mi for <mi
    // mathvariant="italic">, mspace for <mspace/> and mrow for <mrow>.
    std::string name = xml.substr(nameStart, xml.find_first_of(" />", nameStart) - nameStart);
    // Drops the namespace prefix, so m:mi and mi are treated alike by all the comparisons below.
    if (name.rfind("m:", 0) == 0) name.erase(0, 2);
    if (closing) {
      // Has to come before the pop, since it asks about the element that is being closed. The test
      // for an empty stack keeps a surplus closing tag from reading a missing element.
      if (!open.empty() && isScript(open.back())) --scripts;
      if (!open.empty()) open.pop_back();
      // A closing tag has no attributes and starts no token, so none of the checks below applies
      // to it.
      continue;
    }
    // The complete tag with its attributes. It is searched for the size and also quoted in the
    // messages, so that a fault can be found in the output.
    const std::string tag = xml.substr(at, close - at + 1);
    const std::size_t size = tag.find("mathsize=\"");
    // Only a percentage below 100 is a fault: 70% inside a subscript would shrink it a second
    // time, while 145% enlarges and 12.0pt has no percent sign. The 10 is the length of mathsize="
    // and atof stops at the sign. The element is not yet on the stack, so a size on an outermost
    // script element itself is allowed.
    if (scripts > 0 && size != std::string::npos && tag.find("%\"", size) != std::string::npos &&
        std::atof(tag.c_str() + size + 10) < 100)
      faults.push_back("a script size in a script: " + tag);
    // An empty element has no closing tag to pop it, so pushing it would shift the stack for the
    // rest of the output. It is tested for its size first, because the rule on sizes holds for it
    // too.
    if (empty) continue;
    // From here on the element counts as surrounding whatever follows, until its closing tag.
    open.push_back(name);
    // Counts nested scripts singly: a superscript within a subscript makes 2, and leaving the
    // inner one still leaves 1, so the outer script keeps its rule.
    if (isScript(name)) ++scripts;
    // The other elements are layout; what follows their tag is markup and not characters. Only
    // these four hold text that the rules below speak about.
    if (name != "mi" && name != "mo" && name != "mn" && name != "mtext") continue;
    // Token elements are taken to hold plain text, so the next "<" is the start of the closing
    // tag.
    const std::size_t end = xml.find('<', close);
    // Still in its escaped form. An ampersand is five characters here and becomes one in
    // NextCharacter.
    const std::string text = xml.substr(close + 1, end - close - 1);
    // Only a token that consists of nothing but the question mark is meant, as that is what a
    // character lost in conversion would leave. Prose that contains one among other characters
    // passes.
    if (text == "?") faults.push_back("a question mark for a character: " + tag + text);
    // Has no step of its own, because NextCharacter moves the index by one character, which may be
    // several bytes or a whole reference. It always moves at least one byte, so the loop comes to
    // an end.
    for (std::size_t i = 0; i < text.size();) {
      const char32_t c = NextCharacter(text, i);
      // Letters may also stand in text elements, as prose is written there. That leaves operators
      // and numbers to be caught; a name such as lim in an operator element would be reported once
      // for each of its three letters.
      if (IsLetter(c) && name != "mi" && name != "mtext") faults.push_back("a letter outside mi: " + tag + text);
      // The counterpart for brackets and punctuation: they belong in operator elements, where a
      // renderer gives them their spacing and can stretch them. Prose is exempt, so (expand) in an
      // mtext is in order.
      if (IsFenceOrPunctuation(c) && name != "mo" && name != "mtext")
        faults.push_back("a fence or punctuation outside mo: " + tag + text);
    }
  }
  // An empty list means that the output follows all the rules.
  return faults;
}

// Turns each fault into a failure of its own with the fixture's name in front. It reads the
// outputs as written, with the attributes that the DTD check takes out.
void ExpectTokensSayWhatTheyHold(const Conversions& c) {
  // Indexes both lists with i, which is valid because the test has already required as many MathML
  // outputs as there are fixtures.
  for (std::size_t i = 0; i < c.mathml.size(); ++i)
    for (const std::string& fault : TokenFaults(c.mathml[i])) ADD_FAILURE() << Fixtures()[i].name << ": " << fault;
}

}  // namespace

// Every fixture converts once in every form (the conversions take most of
// the time), and each check reads those outputs: no failure or error, only
// the warnings of the table, MathML valid against the bundled DTD, each
// XHTML page valid against its own DOCTYPE, tokens that say what they hold,
// an article document that pdflatex compiles, formulas KaTeX and MathJax
// read, AsciiMath without doubled blanks.
TEST(ExportFixturesEndToEnd, EveryFixtureInEveryForm) {
  // Without fixtures most of the loops below would have nothing to do and report nothing, so an
  // index that was not found is stopped here with a clear cause.
  ASSERT_FALSE(Fixtures().empty());
  // The single run of all conversions. Everything after it works on this one const result, so the
  // order of the checks could be changed without changing what they find.
  const Conversions c = ConvertAll();
  // The checks look names up by the index of an output. This must hold before any of them runs,
  // hence it is fatal; it would fail if the list of formats held the MathML conversion twice or
  // not at all.
  ASSERT_EQ(c.mathml.size(), Fixtures().size());
  // Reported as non-fatal failures, so that the outputs of the other conversions are still
  // examined in the same run.
  for (const std::string& failure : c.failures) ADD_FAILURE() << failure;
  {
    // The trace adds its label to each failure reported while it is in scope. The braces around
    // each check end that scope, so a message carries the label of its own check alone.
    SCOPED_TRACE("warnings");
    // Compares all fixtures and formats in one go, so a change to a single writer's wording shows
    // up as one list of new rows and one of gone rows.
    ExpectWarningsOfTheTable(c);
  }
  {
    SCOPED_TRACE("MathML validity");
    // An assertion that fails fatally inside such a helper returns from the helper only. The
    // checks that follow are still made.
    ExpectMathMLValid(c);
  }
  {
    SCOPED_TRACE("XHTML page validity");
    // Separate from the check before it, because here the parser sees the entire page, including
    // what surrounds the math element.
    ExpectPagesValid(c);
  }
  {
    SCOPED_TRACE("MathML tokens");
    // Goes beyond validity: a DTD accepts a letter in an operator element or a question mark in
    // place of a character, so these rules need a check of their own.
    ExpectTokensSayWhatTheyHold(c);
  }
  {
    SCOPED_TRACE("LaTeX articles");
    // The one step that may be skipped, if there is no pdflatex on the machine. Its notice goes to
    // the standard output.
    ExpectLatexArticlesCompile(c);
  }
  {
    SCOPED_TRACE("LaTeX in the web's engines");
    // Uses the formulas of all five LaTeX variants, while the check before it compiles just the
    // two article variants.
    ExpectLatexFormulasReadByWebEngines(c);
  }
  // Two blanks side by side anywhere in an output fail, including at its ends. The writer puts
  // blanks around many of its pieces, so they could easily double where two pieces meet.
  for (std::size_t i = 0; i < c.asciimath.size(); ++i)
    EXPECT_EQ(c.asciimath[i].find("  "), std::string::npos) << Fixtures()[i].name;
}

// END-TO-END: what the leaves write, through each writer's frame.
TEST(ExportEndToEnd, LeavesThroughEachFormat) {
  // A small equation chosen for two difficulties: an ampersand, which has a special meaning in XML
  // and in LaTeX, and a space of kind 5, which has no exact counterpart in either. KvfDocument
  // turns the line into the full document that the export functions take.
  const std::string equation = KvfDocument("\\B{\\C(x&1)\\SP(5)\\C(y)}");
  // One output for each export function, since all of them are filled first and compared
  // afterwards.
  std::string mathml, latex, ascii, wolfram;
  // Calls the export function itself and not the wrapper from the list of formats, so the options
  // are spelt out here. These calls are fatal on failure, because comparing the text of a failed
  // conversion would only add noise.
  ASSERT_TRUE(ExportToMathML(equation, mathml, MathMLParams(0), "", "", ""));
  // The 4 selects the form without any surroundings, as the expected text below shows: it has
  // neither delimiters nor a preamble, just the formula and a line end.
  ASSERT_TRUE(ExportToLatex(equation, latex, LatexExportParams(4), "", "", ""));
  ASSERT_TRUE(ExportToAsciiMath(equation, ascii, {0, 1}));
  ASSERT_TRUE(ExportToWolframAlpha(equation, wolfram, {0, 0}));
  // The ampersand of the text once escaped, neither bare nor twice.
  EXPECT_EQ(mathml,
            "<math><semantics><mstyle mathsize=\"12.0pt\"><mi mathvariant=\"italic\">x</mi><mo>&amp;</mo><mn>1</mn>"
            "<mspace width=\"0.33em\"/><mi mathvariant=\"italic\">y</mi></mstyle></semantics></math>");
  // The exact comparison fixes the text; this adds that the text, ampersand included, is accepted
  // as MathML.
  EXPECT_TRUE(MathMLValid(mathml));
  // A bare ampersand separates columns in TeX, so the character has to come out as \&. The space
  // appears as an explicit width of 0.33em, the same width that the MathML gives it.
  EXPECT_EQ(latex, "x\\&1\\hspace{0.33em}y\n");
  // Runs of blanks come out single.
  EXPECT_EQ(ascii, "` x &1\\ y `");
  // Here the ampersand needs no escape and the space of kind 5 is one ordinary blank between 1 and
  // y. The blanks at both ends belong to the expected text, as the comparison is exact.
  EXPECT_EQ(wolfram, " x &1 y ");
}

// END-TO-END: a run in the text style that mixes letters with other
// characters is prose, one piece of text in every form, never spelled out
// character by character.
TEST(ExportEndToEnd, ProseRunIsOnePieceOfText) {
  // The 7 stands in the style's place of the run's options and makes the second run text; the x
  // before it has no options. The parentheses of the text are escaped, since plain ones delimit
  // the run itself.
  const std::string equation = KvfDocument("\\B{\\C(x)\\C[,,,7,,,,,,](\\(expand\\))}");
  // Each case pairs a format with the piece its output must contain. The point of all four is that
  // (expand) stays in one piece, within a single element, command or pair of quotes.
  const struct {
    // Has to equal the name of one of the formats, because the loop below selects by it and passes
    // over the rest.
    const char* format;
    // A part of the output and not all of it. The MathML case leaves out the element for x and the
    // surrounding elements, so it does not depend on them.
    const char* text;
  } cases[] = {
      {"MathML", "<mtext>(expand)</mtext>"},
      {"bare", "x\\text{(expand)}\n"},
      {"AsciiMath", "` x \"(expand)\" `"},
      {"speech", "x (expand)"},
  };
  // Goes through the list of formats for each case to find the conversion by its name, so the test
  // runs the same wrappers as the check of all fixtures.
  for (const auto& c : cases)
    for (const exporttest::Format& format : exporttest::kFormats) {
      if (std::string(format.name) != c.format) continue;
      std::string out;
      // Fatal, so that a failed conversion is reported with the format's name and not as a missing
      // piece of text.
      ASSERT_TRUE(format.convert(equation, out)) << c.format;
      // Prints the whole output on failure, since the way in which the text was split up is what
      // one needs to see.
      EXPECT_NE(out.find(c.text), std::string::npos) << c.format << ": " << out;
    }
}

// END-TO-END: a bracket typed into a run or set as a symbol is drawn at the
// size the equation shows it: a browser stretches a bracket "mo" to its
// row, so beside a fraction "f(x)" would grow to the fraction's height.
// The brackets of a fence template stretch, as they are drawn.
TEST(ExportEndToEnd, TypedBracketsKeepTheirSize) {
  const std::string equation = KvfDocument(
      "\\B{\\C(f\\(x\\))\\S(243)\\T(6){\\B{\\C(2)}\\B{\\C(1)}\\V(23)}\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}}");
  // Only the MathML form matters here, as the stretching of operators is a matter of its renderer.
  std::string mathml;
  // Uses the wrapper from the support code, the same function that supplies the MathML outputs of
  // the check of all fixtures.
  ASSERT_TRUE(exporttest::ToMathML(equation, mathml));
  // The tokens are compared with their attributes and so show which bracket is which. Operators
  // for brackets stretch by default in MathML, so the typed ones need stretchy="false". The last
  // token, from the fence template, has fence="true" and no such attribute, so it keeps the
  // default. The reference &#x7b; is a left brace.
  for (const char* token : {"<mo stretchy=\"false\">(</mo>", "<mo stretchy=\"false\">)</mo>",
                            "<mo stretchy=\"false\">&#x7b;</mo>", "<mo fence=\"true\">(</mo>"})
    EXPECT_NE(mathml.find(token), std::string::npos) << token << " in " << mathml;
  // Both attributes have to be known to the DTD on the elements that carry them, which the search
  // for single tokens would not show.
  EXPECT_TRUE(MathMLValid(mathml)) << mathml;
}

// END-TO-END: every form is UTF-8 text. A one-byte run beyond ASCII is in
// the creator's character set (Mac OS Roman here: 0x8A is "ä"), which the
// LaTeX forms write only where their options have a form for it (else they
// warn), also in a run of a special alphabet (style 33 and up: double-struck
// to monospace), whose letters the linear forms mark one by one. A NUL,
// which no text form can carry, is left out with a warning that says so;
// XML writes it as the replacement character, and says that.
TEST(ExportEndToEnd, TextFormsAreUtf8AndCarryNoNul) {
  using namespace std::string_literals;
  // The style and how XML writes the b: the three alphabets as the letter's
  // mathematical character.
  static constexpr std::pair<const char*, const char*> kStyles[] = {
      {"", "b"}, {"[,,,33,,,,,,]", "&#x1d553;"}, {"[,,,34,,,,,,]", "&#x1d4b7;"},
      {"[,,,35,,,,,,]", "&#x1d51f;"}, {"[,,,36,,,,,,]", "b"}, {"[,,,37,,,,,,]", "b"},
  };
  // Pairs each of the six styles with each format, so the letter, the byte beyond ASCII and the
  // NUL are tried in all combinations.
  for (const auto& [style, xmlB] : kStyles)
    for (const exporttest::Format& format : exporttest::kFormats) {
      // Names the format and the style in each failure of this round. The suffix on the blank
      // makes it a std::string, without which the two sides could not be added.
      SCOPED_TRACE(format.name + " "s + style);
      // A std::string, so that the comparisons below compare the text and not the addresses of two
      // character pointers.
      const std::string name = format.name;
      // These two write characters as elements and references, so they are held to their own
      // expectations for the letter and for the NUL.
      const bool xml = name == "MathML" || name == "XHTML";
      // The five LaTeX variants by name. They are excused below from writing the accented letter,
      // because it depends on their options whether they have a form for it.
      const bool latex =
          name == "bare" || name == "MediaWiki" || name == "fragment" || name == "article" || name == "LaTeX";
      std::string out;
      // The suffix on the literal is essential: it takes the length from the compiler, while a
      // conversion from a character pointer would stop at the NUL and lose the rest. The escapes
      // end where intended, as b is no octal digit and the closing parenthesis no hexadecimal one.
      ASSERT_TRUE(format.convert(KvfDocument("\\B{\\C"s + style + "(a\0b\x8A)}"s), out));
      // The byte 0x8A alone is a continuation byte without a lead, so an output that copied it
      // through unchanged would fail here, whatever the format.
      EXPECT_TRUE(exporttest::ValidUtf8(out)) << out;
      // A std::string is searched over its whole length, so this also finds a NUL in the middle,
      // where printing the output as a C string would simply end.
      EXPECT_EQ(out.find('\0'), std::string::npos);
      // Shows that the text was not cut off at the NUL. The XML forms must contain the b as the
      // table of styles gives it, for instance &#x1d553; for style 33. In the others a plain b of
      // either case is enough, since a special alphabet is marked around the letter there.
      EXPECT_NE(xml ? out.find(xmlB) : out.find_first_of("bB"), std::string::npos) << out;  // what follows the NUL
      // Leaves AsciiMath, WolframAlpha and speech among the forms this test names. They are plain
      // text, so the letter has to appear in it directly.
      if (!latex && !xml) {
        // C3 A4 is U+00E4 in UTF-8, the letter that byte 0x8A stands for in Mac OS Roman. Finding
        // it shows that the byte was converted from that character set and not merely dropped,
        // which the check for valid UTF-8 would let pass.
        EXPECT_NE(out.find("\xC3\xA4"), std::string::npos) << out;
      }
      // What became of the NUL, not that nothing was written.
      const std::string said = xml ? "has no NUL character: written as the replacement character U+FFFD"
                                   : "has no NUL character: left out";
      // Read after this round's conversion and before the next one, so the entries belong to the
      // format and style named in the trace.
      const auto& warnings = EngineWarnings();
      // One matching entry is enough. The same conversion may well record others, for example for
      // the accented letter in a LaTeX form or for the style.
      EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const CMlWarning::Entry& w) {
        // The message has to match in full and the detail by its ending. The general part of the
        // message is the same one that many rows of the warnings table begin with.
        return w.message == "For better output" && w.detail.ends_with(said);
      })) << out;
    }
}
