// What the text exports and their readers write and read so that an
// equation comes back drawing as it did, one row a fault once seen: the text
// a conversion must hold (and must not), and the warning it must record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/KvfDocument.h"
#include "tests/MathMLConvert/MathMLImportSupport.h"

namespace {

using mathmltest::ImportParams;

// The conversions a row names: KVF content to a text, or a text to KVF.
bool MathMLOf(const std::string& content, std::string& out) {
  // The braces value-initialise the options, so a field not set by name below never holds leftover
  // stack content. A row then gives the same text on each run and in whatever order the rows are
  // converted.
  st_export_param p{};
  // With 1, attributes that a reader would assume anyway are dropped: an italic x comes out as a
  // bare mi element with no mathvariant, and a letter in the bold vector style becomes its own
  // bold character, E as U+1D404. Rows in kMends hold such exact elements, so they would fail with
  // the zero that the braces leave here.
  p.nMinimizeAttr = 1;  // the option's default
  // KvfDocument turns the row's content into a whole document with default settings, among them
  // script sizes of 50 and 35 percent. The returned flag only says whether the conversion
  // succeeded. What was lost on the way is read afterwards from MlLastReport.
  return ExportToMathML(KvfDocument(content), out, p, "", "", "");
}
// Converts to an XHTML page, whose style rules are part of the text searched. A row can therefore
// hold a whole CSS rule, such as the menclose rule for a box frame. A text that a row must not
// find is barred from the entire page: the two-sided frame's row fails if border-right appears in
// a rule for anything at all.
bool PageOf(const std::string& content, std::string& out) {
  // The helper takes no options from here, so the page rows depend on whatever ToXhtmlPage sets
  // itself. The MathML options chosen in MathMLOf do not reach this path.
  return exporttest::ToXhtmlPage(KvfDocument(content), out);
}
// The LaTeX conversion used by rows that need no special package or document setting. Its results
// are the yardstick for two neighbours: the same double bracket gives kerned brackets and a
// warning here but real delimiters in TxfontsLatexOf, and the same long harpoon gives an
// extensible arrow here but a plain harpoon with limits in WikiLatexOf.
bool LatexOf(const std::string& content, std::string& out) {
  // The template argument picks the LaTeX flavour and is fixed at compile time, which is why each
  // flavour needs a function of its own: the table can store only plain function pointers of one
  // signature. TxfontsLatexOf passes the same 4 to LatexOptions, so the two differ in packages and
  // not in flavour.
  return exporttest::ToLatex<4>(KvfDocument(content), out);
}
// The bare formula for a document that loads txfonts.
bool TxfontsLatexOf(const std::string& content, std::string& out) {
  // Starting from the helper's options for flavour 4 keeps the remaining settings those the helper
  // chooses, so that a difference in the output can be put down to the package mask set next.
  st_export_param_ltx p = exporttest::LatexOptions(4);
  // This assigns the mask and does not add to it: packages that LatexOptions may have listed are
  // no longer in force, and txfonts is the only one the exporter is told of. With it the fence
  // signs 33 and 34 become \llbracket and \rrbracket, and the row checks that no \kern is left
  // from the two-bracket substitute.
  p.ulPackages = kMlTxFontsPackage;
  // Calls the exporter directly because ToLatex takes its flavour as a template argument and is
  // given no package mask at its uses here. The result goes through the same checks as that of
  // LatexOf.
  return ExportToLatex(KvfDocument(content), out, p, "", "", "");
}
// MediaWiki's LaTeX, which has amsmath and color alone.
bool WikiLatexOf(const std::string& content, std::string& out) {
  // Flavour 2 has fewer packages to draw on, so the writer must fall back. For a long right
  // harpoon with g below and f above, flavour 4 writes \xrightharpoonup[{g}]{f}, while this one
  // writes \mathrel around \rightharpoonup with limits and records a warning that names mathtools.
  // The text must also never close the surrounding wiki element, so a literal closing math tag is
  // split by an empty group.
  return exporttest::ToLatex<2>(KvfDocument(content), out);
}
// Converts to AsciiMath, the format with the fewest forms of its own among those tested. Many of
// its rows therefore check three things together: the substitute that was written, that the
// content inside survived, and the exact warning naming what the format lacks.
bool AsciiMathOf(const std::string& content, std::string& out) {
  // The spaces in the output count. The writer puts them round its tokens, as in norm( x ) or
  // underset( g )(stackrel( f )(rarr)), and the rows compare the text byte by byte, so a change in
  // spacing fails rows whose meaning is unchanged.
  return exporttest::ToAsciiMath(KvfDocument(content), out);
}
// A document that keeps words beginning with a capital upright.
bool MathMLOfCapitalWords(const std::string& content, std::string& out) {
  // The attribute option stays zero here, unlike in MathMLOf. With fewer attributes an italic
  // letter is written without any mathvariant, and then the text this row must not find, an F
  // marked italic, could hardly appear whether the capital rule worked or not.
  st_export_param p{};
  // Extra lines are the third argument of KvfDocument, so the second has to be spelled out to
  // reach it. For A=Fds+x the word rule applies to runs of letters: A is a word that begins with a
  // capital and must be upright, and the F of Fds must not be italic.
  return ExportToMathML(KvfDocument(content, "Dezodavov Rire Edition Mac v9.77", "\\NOUCVAR(1)\r\n"), out, p, "", "",
                        "");
}
// The same document as in MathMLOfCapitalWords, written as LaTeX, so that one input proves the
// rule in both writers. A=Fds+x must give \mathrm{A}=\mathrm{Fds}+x: the small letters d and s
// follow the capital that starts their word, while x, a word of its own, stays in the variable's
// face.
bool LatexOfCapitalWords(const std::string& content, std::string& out) {
  // Each added line carries its own \r\n, including the last. KvfDocument is given the lines as
  // one string, so a missing line end could join the setting to whatever text follows it in the
  // document.
  return exporttest::ToLatex<4>(KvfDocument(content, "Dezodavov Rire Edition Mac v9.77", "\\NOUCVAR(1)\r\n"), out);
}
// A document with the symbol size and the integral symbol size.
bool MathMLOfSymbolSizes(const std::string& content, std::string& out) {
  // Gives size index 3 as 145 and index 8 as 160 percent. With a full size of 12 pt these are 17.4
  // pt and 19.2 pt. The row for index 8 nevertheless expects 17.4pt, since such an item is drawn
  // at the symbol size. The two percentages must stay different, or the row could not tell which
  // of them was used.
  st_export_param p{};
  // With fewer attributes the italic x has no mathvariant, so the row can hold the complete
  // element with mathsize alone. The upright y of size index 3 still gets mathvariant normal,
  // because a single letter in mi would otherwise be shown italic.
  p.nMinimizeAttr = 1;
  // Both size lines go in as one string, each with its own line end. The first number in a line is
  // the size index that items name in their third bracket slot, the second is the unit, here 1 for
  // percent, and the third is the value.
  return ExportToMathML(KvfDocument(content, "Dezodavov Rire Edition Mac v9.77", "\\SIZE(3,1,145)\r\n\\SIZE(8,1,160)\r\n"),
                        out, p, "", "", "");
}
// A document with font lines, as the program writes for items in a font of
// their own.
bool MathMLOfFonts(const std::string& content, std::string& out) {
  // Supplies a font list with one entry, number 1. A row whose item names font 1 must give Courier
  // New both as fontfamily and in CSS. A row that names font 7, which the list lacks, must keep
  // the letter, write no font at all, and record the detail "font name".
  st_export_param p{};
  // Keeps the letter's element bare, so that the row for the unlisted font can hold mi around c
  // with no attribute and fail if any font or variant is written on it.
  p.nMinimizeAttr = 1;
  // The number after the bracket in the font line is what items refer to in their sixth bracket
  // slot. Renumbering the line would turn the row for font 1 into a second case of an unlisted
  // font.
  return ExportToMathML(KvfDocument(content, "Dezodavov Rire Edition Mac v9.77", "\\FONT(1,Courier New)\r\n"), out,
                        p, "", "", "");
}
// A document whose style lines differ where files keep styles in another
// order than items number them.
constexpr char kStyleLines[] = "\\STYLE(30,Courier,0)\r\n\\STYLE(12,Monaco,0)\r\n";
bool MathMLOfStyleLines(const std::string& content, std::string& out) {
  st_export_param p{};
  p.nMinimizeAttr = 1;
  // The two lines name different fonts on purpose: with one font for both, a mix-up between the
  // two lookups would still produce the expected fontfamily.
  return ExportToMathML(KvfDocument(content, "Dezodavov Rire Edition Mac v9.77", kStyleLines), out, p, "", "", "");
}
// A document whose font list names a Korean font.
bool MathMLOfKoreanFont(const std::string& content, std::string& out) {
  // The two bytes B0 A1 are a valid character in more than one double-byte encoding: in the Korean
  // one they are U+AC00, in the simplified Chinese one a different character. The bytes alone
  // cannot settle it, so the run names font 1 and the font's name must decide. The row expects EA
  // B0 80, which is U+AC00 in UTF-8.
  st_export_param p{};
  p.nMinimizeAttr = 1;
  // The font line is the only difference from a plain document. The row's item must name font 1 in
  // its bracket list, or the font would have no bearing on its bytes.
  return ExportToMathML(KvfDocument(content, "Dezodavov Rire Edition Mac v9.77", "\\FONT(1,AppleGothic)\r\n"), out,
                        p, "", "", "");
}
// A document with a grey and a cyan, for the fills.
constexpr char kFillColours[] = "\\CLR(5,CMYK-Cyan,2,1,65535,0,0,0,1.0,1)\r\n\\CLR(8,Gray=50,3,0,32767,0,0,0,1.0,1)\r\n";
// Defines colours 5 and 8, which rows use in the colour slot and in the background slot. Colour 8
// has the value 32767 of 65535; its high byte is 127, so MathML writes #7f7f7f. Colour 5 has full
// cyan ink and comes out as #00ffff.
bool MathMLOfFills(const std::string& content, std::string& out) {
  st_export_param p{};
  // With fewer attributes the content of a coloured box is a bare mi element, which lets the rows
  // hold the style and its content as one unbroken text and so prove that the style encloses just
  // that content.
  p.nMinimizeAttr = 1;
  // The numbering matters to the opposite case as well. The row for a background that the document
  // lacks uses the same content with colour 5 but goes through MathMLOf, whose document is given
  // no such line; there the background must be left out without failing.
  return ExportToMathML(KvfDocument(content, "Dezodavov Rire Edition Mac v9.77", kFillColours), out, p, "", "", "");
}
// Writes the same colours in LaTeX, where a known colour is written by name and another by its
// parts. Colour 5 becomes cyan. Colour 8 becomes three parts of 0.498039, which is 127 divided by
// 255, the same byte that MathML writes as 7f.
bool LatexOfFills(const std::string& content, std::string& out) {
  // Sharing kFillColours with the MathML and AsciiMath versions keeps the three writers on one
  // input, so a change to a colour line has to be followed up in the expected texts of all three.
  return exporttest::ToLatex<4>(KvfDocument(content, "Dezodavov Rire Edition Mac v9.77", kFillColours), out);
}
// AsciiMath can colour characters but has no form for a background. A letter in colour 5 must be
// written inside color(#00ffff)(...), while a box on a background of colour 5 must keep its
// content d, contain no color command, and record a warning.
bool AsciiMathOfFills(const std::string& content, std::string& out) {
  // The colours are given even for the background that cannot be written: a background whose
  // colour the document lacks is drawn by no one, so without the line there would be no loss to
  // warn about.
  return exporttest::ToAsciiMath(KvfDocument(content, "Dezodavov Rire Edition Mac v9.77", kFillColours), out);
}
// A document whose script sizes are in inches and in quarter millimetres.
bool MathMLOfSizeUnits(const std::string& content, std::string& out) {
  // Works on a private copy of the finished document, because the script sizes are already part of
  // what KvfDocument writes. Extra lines would stand beside them, while this row needs the two
  // default sizes replaced.
  std::string kvf = KvfDocument(content);
  // This must match the text of KvfDocument exactly: the two lines in this order, next to each
  // other, joined by \r\n. The string stops before the second line's own end, which therefore
  // stays in the document and ends the replaced line too.
  const std::string percentages = "\\SIZE(1,1,50)\r\n\\SIZE(2,1,35)";
  // If the text is not found, find gives npos and replace throws std::out_of_range, so a change in
  // KvfDocument stops the test at once and cannot leave it checking the old percentages. Unit 5 is
  // inches, giving 0.2in for the first script level. Unit 3 is quarter millimetres: 17 of them are
  // 17 x 0.25 = 4.25mm for the second level, which the row reaches with a script inside a script.
  kvf.replace(kvf.find(percentages), percentages.size(), "\\SIZE(1,5,0.2)\r\n\\SIZE(2,3,17)");
  // The attribute option is left at zero here. The rows look only for the mathsize value and for
  // the absence of the words or letters that a unit written wrongly would leave, such as inch.
  st_export_param p{};
  // Passes the altered string itself. Calling KvfDocument again here would bring the default
  // percentages back.
  return ExportToMathML(kvf, out, p, "", "", "");
}
// Reads a formula given without its dollar signs. The importer numbers colours it meets from 128
// up, after those the document already has: red in the fence row becomes colour 128, and a framed
// box with a red border and a grey fill uses 128 for the border and 129 for the fill.
bool FromLatex(const std::string& text, std::string& out) {
  // The importer reports through these two arguments beside the KVF text. The rows do not look at
  // them, but they must be real variables since the call fills them by reference.
  bool more = false;
  std::string rest;
  // The dollar signs mark the whole text as one formula. Some inputs have dollars of their own
  // inside \text or \colorbox, for instance \colorbox{yellow}{$d$}; these stand within braces, and
  // the importer must not take them for the end of the outer formula.
  return ImportFromLatex("$" + text + "$", out, ImportParams(), more, rest);
}
// Reads MathML content. The wrapping lets a row give several elements side by side, such as an mi
// followed by an mphantom, and still be a text with a single root element.
bool FromMathML(const std::string& text, std::string& out) {
  // Nothing is escaped on the way: a row writes its characters as entities or as they stand, and
  // must be well formed by itself. A row about what comes before the root element cannot use this
  // function, since its input would end up inside the wrapper; FromMathMLText is for those.
  return ImportFromMathML("<math>" + text + "</math>", out, ImportParams());
}
// AsciiMath needs no delimiters, so the text goes in as it is. Quotes inside the input are part of
// the notation and decide the reading: "A" in quotes must give the letter in the text style and
// not the symbol that the bare name stands for.
bool FromAsciiMath(const std::string& text, std::string& out) { return ImportFromAsciiMath(text, out, ImportParams()); }
// A whole MathML text, its prolog included.
bool FromMathMLText(const std::string& text, std::string& out) { return ImportFromMathML(text, out, ImportParams()); }

// A row is filled by position, so the order of the fields is part of the table's format. All six
// must be given, with an empty string for nothing: a value left off the end would become a null
// pointer, and the test reads the first character of lacks and of warning without checking for
// null.
struct Mend {
  // Shown with any failure of the row and used for nothing else. It words the outcome that is
  // expected, so a failing row reads as the statement that no longer holds.
  const char* fault;
  // One signature for all directions lets exports and imports share a table and a single loop. A
  // conversion with other options or another document gets its own small function above, as a
  // plain function pointer cannot carry settings with it.
  bool (*convert)(const std::string&, std::string&);
  // KVF for an export, the foreign text for an import. It is turned into a std::string up to its
  // first zero byte, so raw bytes such as \x82\xA0 work but a zero byte would cut it short. A hex
  // escape also swallows all hex digits that follow it; text beginning with a digit or a letter
  // from a to f after such an escape needs a string literal of its own.
  const char* input;
  // A fragment that must occur somewhere in the output, not the entire output. It must never be
  // empty, since an empty text is found in any string and the row would then prove nothing. For an
  // import the output is a whole KVF document, so the fragment may also come from its colour
  // lines, like 32639,32639,32639, which is 127 x 257 for each part.
  const char* holds;
  // Searched for in the complete output, settings lines included, so it has to be a text that
  // nothing else in the document writes. It is most useful for the form the fault used to take,
  // for example \FONT( for a letter that must not bring a font of its own.
  const char* lacks;    // empty: nothing
  // Compared as a whole by Recorded, down to the double space in the detail that names mathtools.
  // Some details are full sentences on what a format lacks; others are only the name of what was
  // skipped, like \middle or "font name". Further warnings do not fail a row, with or without a
  // text here.
  const char* warning;  // a detail the conversion records; empty: none asked
};

// In the bracket list of an item the slots are, in order: sideways nudge, vertical nudge, size
// index, style, spacing class, font, own size in points, face, colour, a ninth comma's slot, then
// background. So \C[32,-16,,,,,,,,](a) is a nudged letter: 32 units are one point and upwards is
// negative in KVF, which gives lspace 1pt and voffset 0.5pt. Inside \T the boxes have a fixed
// order too: a fraction lists its denominator first, and a matrix \T(47,rows,columns) lists one \R
// for each column.
const Mend kMends[] = {
    {"an imported accent takes the document's size and colour", FromLatex, "x_{\\hat{a}}", "\\A(2,12){\\C(a)}", ",12,",
     ""},
    {"an imported radical takes the document's size and colour", FromMathML, "<msqrt><mi>y</mi></msqrt>", "\\V(0)",
     ",12,", ""},
    {"an imported fence in red keeps its colour", FromLatex, "{\\color{red}\\left(x\\right)}", "\\V[,,,,,,,,128,1](3)",
     ",12,", ""},
    {"a capital word is upright in MathML as drawn", MathMLOfCapitalWords, "\\B{\\C(A=Fds+x)}",
     "<mi mathvariant=\"normal\">A</mi>", "<mi mathvariant=\"italic\">F</mi>", ""},
    {"a capital word is upright in LaTeX as drawn", LatexOfCapitalWords, "\\B{\\C(A=Fds+x)}", "\\mathrm{A}=\\mathrm{Fds}+x",
     "", ""},
    {"upright letters of the math style are upright in LaTeX", LatexOf, "\\B{\\C[,,,0,,,,,,](ABab12)}",
     "\\mathrm{ABab}12", "", ""},
    {"\\epsilon is the lunate epsilon", MathMLOf, "\\B{\\S(183)}", "&#x3f5;", "", ""},
    {"\\varepsilon is the open epsilon", MathMLOf, "\\B{\\S(501)}", "&#x3b5;", "", ""},
    {"the lunate epsilon reads back as \\epsilon", FromMathML, "<mi>&#x3F5;</mi>", "\\S(183)", "", ""},
    // 90^\circ: the ring operator, not the modifier circumflex the W3C entity "circ" names.
    {"\\circ is written as the ring operator", MathMLOf, "\\B{\\C(90)\\S(134)}", "&#x2218;", "&#x2c6;", ""},
    {"a triple bar fence is U+2980", MathMLOf, "\\B{\\T(0,3){\\B{\\C(x)}\\V(57)\\V(57)}}", "&#x2980;", "", ""},
    {"LaTeX says it has no triple bar", LatexOf, "\\B{\\T(0,3){\\B{\\C(x)}\\V(57)\\V(57)}}", "\\left\\|", "",
     "LaTeX has no triple vertical line: written as a double one"},
    {"two-byte text that no encoding reads is left out with a warning", MathMLOf, "\\B{\\W(\xFF\xFF)}", "<math",
     "\xEF\xBF\xBD", "two-byte text"},
    {"a bold vector is its bold character with fewer attributes", MathMLOf, "\\B{\\C[,,,5,,,,,,](E)}",
     "<mi>&#x1d404;</mi>", "mathvariant", ""},
    {"a bold italic letter is its bold italic character", MathMLOf, "\\B{\\C[,,,,,,,6,](b)}", "<mi>&#x1d483;</mi>",
     "mathvariant", ""},
    {"a bold digit is its bold character", MathMLOf, "\\B{\\C[,,,5,,,,,,](7)}", "<mn>&#x1d7d5;</mn>", "mathvariant",
     ""},
    {"a bold italic digit, which has no character, keeps its variant", MathMLOf, "\\B{\\C[,,,,,,,6,](7)}",
     "mathvariant=\"bold-italic\"", "&#x", ""},
    {"the bold character reads back as the letter in bold", FromMathML, "<mi>&#x1D404;</mi>", "(E)", "&#x", ""},
    {"an italic letter needs no variant with fewer attributes", MathMLOf, "\\B{\\C(x)}", "<mi>x</mi>", "mathvariant",
     ""},
    {"an over brace is written as browsers draw it", MathMLOf, "\\B{\\T(46){\\B{\\C(x)}\\V(15)}}", "&#x23de;",
     "&#xfe37;", ""},
    {"the older over brace still reads", FromMathML, "<mover><mi>x</mi><mo>&#xFE37;</mo></mover>", "\\V(15)", "", ""},
    {"the page's equation is displayed", PageOf, "\\B{\\C(x)}", "display=\"block\"", "", ""},
    {"the writer's \\hfill reads as nothing", FromLatex, "{{\\hfill x}\\atop{y}}", "\\C(x)", "hfill", ""},
    {"an up-arrow fence is written", LatexOf, "\\B{\\T(0,3){\\B{\\C(x)}\\V(26)\\V(27)}}", "\\left\\uparrow", "", ""},
    {"an up-arrow fence reads back", FromLatex, "\\left\\uparrow x\\right\\downarrow", "\\V(26)\\V(27)", "", ""},
    {"a slash and a backslash fence are written", LatexOf, "\\B{\\T(0,3){\\B{\\C(x)}\\V(21)\\V(36)}}",
     "\\left/{x}\\right\\backslash", "", ""},
    {"a grave accent is written", LatexOf, "\\B{\\A(2,15){\\C(x)}}", "\\grave{x}", "", ""},
    {"a grave accent reads back as itself", FromLatex, "\\grave{x}", "(2,15)", "", ""},
    {"a ring accent is written", LatexOf, "\\B{\\A(2,20){\\C(x)}}", "\\mathring{x}", "", ""},
    {"a ring accent reads back", FromLatex, "\\mathring{x}", "(2,20)", "", ""},
    {"a left-right arrow accent is written", LatexOf, "\\B{\\A(2,26){\\C(x)}}", "\\overleftrightarrow{x}", "", ""},
    {"LaTeX says an oval frame is written as a box", LatexOf, "\\B{\\T(57){\\B{\\C(x)}\\V(38,7)}}", "\\fbox", "",
     "LaTeX has no oval frame: written as a box"},
    {"AsciiMath writes hbar as its character, which its readers take for h with a bar over what follows",
     AsciiMathOf, "\\B{\\S(218)}", "\u210F", "hbar", ""},
    {"AsciiMath writes a sign the symbol table names not by the short form it reads", AsciiMathOf,
     "\\B{\\C(a)\\S(293)\\C(b)\\S(388)}", "a -+ b '", "", ""},
    // In "{:" and ":}" of its own a matrix is set left-aligned.
    {"a matrix alone in a fence takes the fence's brackets as its own", AsciiMathOf,
     "\\B{\\T(0,0){\\B{\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}}}}\\V(5)\\V(6)}}",
     "[( a , b ),( c , d )]", "{:", ""},
    {"a matrix in braces keeps its own brackets: a brace makes rows in parentheses no matrix", AsciiMathOf,
     "\\B{\\T(0,0){\\B{\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}}}}\\V(7)\\V(8)}}",
     "{{:(", "", ""},
    {"quoted AsciiMath text is text, not the Alpha whose name it spells", FromAsciiMath, "\"A\"", "](A)", "\\S(0)",
     ""},
    {"AsciiMath's fence open on the left comes back", FromAsciiMath, "{:x|+1", "\\T(2,0){\\B{\\C(x)}\\V(22)}\\S(378)", "\\C(:)", ""},
    {"AsciiMath's fence open on the right comes back", FromAsciiMath, "(|x:})", "\\T(1,0){\\B{\\C(x)}\\V(22)}", "\\C(:)", ""},
    {"an invisible group with a bar inside stays a group", FromAsciiMath, "{:a|b:}", "\\C(a)", "\\T", ""},
    {"bars inside an invisible group pair with each other", FromAsciiMath, "{:|x|:}",
     "\\T(0,0){\\B{\\C(x)}\\V(22)\\V(22)}", "", ""},
    {"an integrand of several items is written as one group", AsciiMathOf,
     "\\B{\\T(30){\\B{\\C(xdx)}\\I(0,1)}}", "int{:xdx:}", "", ""},
    {"a limit's scripts are written under it", AsciiMathOf, "\\B{\\T(22){\\B{\\C(lim)}\\B{\\C(h)\\S(401)\\C(0)}}}",
     "lim _(", "", ""},
    {"AsciiMath's limit words take their scripts under them", FromAsciiMath, "lim_(h->0) f", "\\T(22)", "", ""},
    {"an over brace with its label is written", AsciiMathOf, "\\B{\\T(3){\\B{\\C(a)}\\B{\\C(3)}\\V(15)}}",
     "obrace( a )^(3)", "", ""},
    {"AsciiMath's under brace reads back with its label", FromAsciiMath, "ubrace(a+b)_(n)", "(16)", "\\C(u)", ""},
    {"a double bar pair is AsciiMath's norm", AsciiMathOf, "\\B{\\T(0,0){\\B{\\C(x)}\\V(24)\\V(24)}}", "norm( x )", "",
     ""},
    {"AsciiMath's norm reads back as double bars", FromAsciiMath, "norm(x)", "(24)", "\\C(n)", ""},
    {"AsciiMath has the corners", AsciiMathOf, "\\B{\\T(0,0){\\B{\\C(x)}\\V(63)\\V(64)}}", "ulcorner x urcorner", "",
     ""},
    {"AsciiMath says it has no barred brackets", AsciiMathOf, "\\B{\\T(0,0){\\B{\\C(x)}\\V(33)\\V(34)}}", "[ x ]", "",
     "AsciiMath has no left double bracket: written as ["},
    // A phantom keeps its room and draws nothing on any page: no white text.
    {"mphantom reads as the model's phantom", FromMathML, "<mi>a</mi><mphantom><mi>x</mi></mphantom>",
     "\\C(a)\\HP\\B{\\C(x)}", "65535,65535,65535", ""},
    {"a phantom is written as mphantom", MathMLOf, "\\B{\\C(a)\\HP\\B{\\C(x)}}",
     "<mi>a</mi><mphantom><mi>x</mi></mphantom>", "mathcolor", ""},
    {"a vertical phantom is written with no width", MathMLOf, "\\B{\\VP\\B{\\C(x)}}",
     "<mpadded width=\"0\"><mphantom><mi>x</mi></mphantom></mpadded>", "", ""},
    {"\\phantom reads as the model's phantom", FromLatex, "a\\phantom{x}", "\\HP\\B{", "65535,65535,65535", ""},
    {"\\vphantom keeps the height alone", FromLatex, "\\vphantom{x}", "\\VP\\B{", "", ""},
    {"a vertical phantom is written as \\vphantom", LatexOf, "\\B{\\VP\\B{\\C(x)}}", "\\vphantom{x}", "", ""},
    // A script after a phantom hangs on the phantom, not on an empty base.
    {"a phantom is the base of its script in MathML", MathMLOf, "\\B{\\HP\\B{\\C(x)}\\T(17){\\B{\\C(2)}}}",
     "<msup><mphantom><mi>x</mi></mphantom><mn>2</mn></msup>", "", ""},
    {"a phantom is the base of its script in LaTeX", LatexOf, "\\B{\\HP\\B{\\C(x)}\\T(17){\\B{\\C(2)}}}",
     "{\\phantom{x}}^{2}", "{}^", ""},
    {"a phantom between left and right scripts is their one base", MathMLOf,
     "\\B{\\T(20){\\B{\\C(n)}}\\HP\\B{\\C(x)}\\T(17){\\B{\\C(2)}}}",
     "<mmultiscripts><mphantom><mi>x</mi></mphantom>", "<mrow/>", ""},
    // A character's size index (subscript size 1 is 50% of the full 12 pt).
    {"a character's size index is its MathML size", MathMLOf, "\\B{\\C(a)\\C[,,1,,,,,,,](x)}",
     "<mi mathsize=\"6.0pt\">x</mi>", "", ""},
    {"a size index is a percentage of the full size, in a script too", MathMLOf,
     "\\B{\\C(a)\\T(16){\\B{\\C[,,2,,,,,,,](x)}}}", "mathsize=\"4.2pt\">x</mi>", "", ""},
    {"a character's own size wins over its size index", MathMLOf, "\\B{\\C[,,1,,,,14,,,](x)}", "mathsize=\"14.0pt\"",
     "6.0pt", ""},
    {"a size index the settings lack leaves the size unset", MathMLOf, "\\B{\\C[,,9,,,,,,,](x)}", "<mi>x</mi>", "", ""},
    {"a character's size index is a LaTeX size command", LatexOf, "\\B{\\C(a)\\S[,,1,,,,,,,](378)}",
     "\\hbox{\\scriptsize $+$}", "", ""},
    {"AsciiMath says it drops a character's size", AsciiMathOf, "\\B{\\C(a)\\C[,,1,,,,,,,](x)}", "x", "",
     "AsciiMath has no character size: written in the size around it"},
    // LaTeX: an accent over a letter in a font command is the accent itself;
    // signs state no face the source did not give; corners are amssymb's;
    // what LaTeX has not is named.
    {"an accent over an italic Greek letter reads back as its accent", FromLatex, "\\bar{\\mathit{\\alpha}}",
     "\\A(2,2){\\S", "](49)", ""},
    {"a LaTeX fence's signs take no face 0", FromLatex, "\\left|x\\right|", "\\V(22)\\V(22)", ",0,,1](22)", ""},
    {"corner fences are amssymb's", LatexOf, "\\B{\\T(0,3){\\B{\\C(x)}\\V(63)\\V(64)}}",
     "\\left\\ulcorner{x}\\right\\urcorner", "", ""},
    {"LaTeX says it has no long division", LatexOf, "\\B{\\T(13){\\B{\\C(a)}\\V(32)}}", "\\begin{array}{r}", "\\hfill",
     "LaTeX has no long division: written as a bracket under a rule"},
    {"a LaTeX fence of vertical lines takes the alignment the editor gives it", FromLatex, "\\left|x\\right|",
     "](0,0){", "", ""},
    {"an AsciiMath fence of vertical lines takes the alignment the editor gives it", FromAsciiMath, "|x|", "\\T(0,0){",
     "", ""},
    {"other fences keep theirs", FromLatex, "\\left(x\\right|", "](0,3){", "", ""},
    {"LaTeX says it has no double bracket", LatexOf, "\\B{\\T(0,3){\\B{\\C(x)}\\V(33)\\V(34)}}", "\\kern", "",
     "LaTeX has no left double bracket: written as two brackets"},
    {"double brackets are txfonts' delimiters", TxfontsLatexOf, "\\B{\\T(0,3){\\B{\\C(x)}\\V(33)\\V(34)}}",
     "\\left\\llbracket{x}\\right\\rrbracket", "\\kern", ""},
    {"txfonts' double brackets read back as the fence", FromLatex, "\\left\\llbracket x\\right\\rrbracket",
     "\\V(33)\\V(34)", "", ""},
    // An accent over one character is a marked "mo"; the decoration templates mark the "mover".
    {"a marked accent reads back as the accent, not the bar template", FromMathML,
     "<mover><mi>x</mi><mo accent=\"true\">&#xAF;</mo></mover>", "(2,2){\\C(x)}", "\\V(23)", ""},
    {"a marked accent the decoration tables lack reads back as the accent", FromMathML,
     "<mover><mi>x</mi><mo accent=\"true\">&#x2C7;</mo></mover>", "(2,11){\\C(x)}", "\\T", ""},
    {"a bar under a marked mover is still the bar template", FromMathML,
     "<mover accent=\"true\"><mi>x</mi><mo>&#xAF;</mo></mover>", "\\V(23)", "\\A", ""},
    {"a marked arrow over a longer base is still the arrow template", FromMathML,
     "<mover><mrow><mi>a</mi><mi>b</mi></mrow><mo accent=\"true\">&#x2192;</mo></mover>", "\\V(30)", "\\A", ""},
    {"a LaTeX prime reads back as the prime accent", FromLatex, "{x}^{\\prime}", "\\A(1,5){\\C(x)}", "(17)", ""},
    {"LaTeX says which size command stands for a size it has not", LatexOf, "\\B{\\C(a)\\S[,,1,,,,,,,](378)}",
     "\\scriptsize", "", "LaTeX has no size of 6 pt: written as \\scriptsize"},
    {"a LaTeX degree sign on a letter reads back as the degree accent", FromLatex, "\\mathop {x}\\nolimits^{\\circ}",
     "\\A(1,21){\\C(x)}", "(17)", ""},
    {"a LaTeX left arrow over a letter reads back as its accent", FromLatex, "\\overleftarrow{x}", "\\A(2,27){\\C(x)}",
     "\\T", ""},
    {"a LaTeX slash over a letter reads back as the through accent", FromLatex, "\\rlap{/}{\\mathit{\\alpha}}",
     "\\A(4,0){\\S", "\\T", ""},
    {"LaTeX scripts on an empty group are the left scripts of what follows", FromLatex, "{}_{1}^{2}{X}",
     "(18){\\B{\\C(1)}\\B{\\C(2)}}\\C[,,,2,,,,,0,1](X)", "(15)", ""},
    {"a LaTeX over brace with its label reads back as the labelled brace", FromLatex, "\\overbrace{a+b}^{n}",
     "(3){\\B{\\C(a)\\S(378)\\C(b)}\\B{\\C(n)}\\V(15)}", "(46)", ""},
    {"the writer's labelled brace reads back too", FromLatex, "\\mathop{\\overbrace{a+b}}\\limits^{n}", "(3){", "(23)",
     ""},
    {"LaTeX draws a frame of two or three sides as a one-cell table with those rules", LatexOf,
     "\\B{\\T(57){\\B{\\C(x)}\\V(38,37)}}", "\\begin{array}{|c|}\\hline {x}\\end{array}", "\\fbox", ""},
    {"the one-cell table of a frame's rules reads back as the frame", FromLatex,
     "\\begin{array}{|c|}{x}\\\\\\hline\\end{array}", "\\V(38,38)", "\\T(47", ""},
    {"a one-cell table with a rule inside is no frame", FromLatex, "\\begin{array}{|c|c}\\hline x&y\\end{array}",
     "\\T[,,,,,,,,0,](47", "\\V(38", ""},
    // A binomial: parentheses around a stack without a bar.
    {"LaTeX writes a binomial as \\binom", LatexOf, "\\B{\\T(0,3){\\B{\\T(6){\\B{\\C(k)}\\B{\\C(n)}\\V(59)}}\\V(3)\\V(4)}}",
     "\\binom{n}{k}", "\\atop", ""},
    {"LaTeX writes a script-sized binomial as \\tbinom", LatexOf,
     "\\B{\\T(0,3){\\B{\\T(7){\\B{\\C(k)}\\B{\\C(n)}\\V(59)}}\\V(3)\\V(4)}}", "\\tbinom{n}{k}", "\\tfrac", ""},
    {"a script-sized stack without a bar draws none in LaTeX", LatexOf, "\\B{\\T(7){\\B{\\C(k)}\\B{\\C(n)}\\V(59)}}",
     "{{n}\\atop{k}}", "\\tfrac", "LaTeX has no transparent fraction bar: written as the barless stack \\atop"},
    {"\\binom reads back as the binomial", FromLatex, "\\binom{n}{k}", "](6){\\B{\\C(k)}\\B{\\C(n)}\\V(59)}", "(52)", ""},
    {"MathML writes a script-sized binomial without a bar", MathMLOf,
     "\\B{\\T(0,3){\\B{\\T(7){\\B{\\C(k)}\\B{\\C(n)}\\V(59)}}\\V(3)\\V(4)}}", "<mfrac linethickness=\"0\">", "", ""},
    {"a barless fraction in parentheses reads back as the binomial", FromMathML,
     "<mrow><mo>(</mo><mfrac linethickness=\"0\"><mi>n</mi><mi>k</mi></mfrac><mo>)</mo></mrow>",
     "](6){\\B{\\C(k)}\\B{\\C(n)}\\V(59)}", "(52)", ""},
    {"MathML reads a frame's sides in any order", FromMathML, "<menclose notation=\"right top left\"><mi>x</mi></menclose>",
     "\\V(38,37)", "", ""},
    // \mathbb and \mathcal have capitals only: pdfLaTeX sets other symbols
    // for lower-case letters and digits.
    {"LaTeX has no double-struck lower-case letters: upright, with a warning", LatexOf,
     "\\B{\\C[,,,33,,,,,,](R)\\C[,,,33,,,,,,](k1)}", "\\mathbb{R}\\mathrm{k}1", "\\mathbb{k",
     "LaTeX has no double-struck lower-case letters or digits: written as upright characters"},
    {"script lower-case letters are written in Zapf Chancery, digits as drawn", LatexOf,
     "\\B{\\C[,,,34,,,,,,](L)\\C[,,,34,,,,,,](b2)}", "\\mathcal{L}\\text{\\usefont{OT1}{pzc}{m}{it}b}2", "\\mathcal{b",
     ""},
    {"Zapf Chancery letters read back as the script alphabet", FromLatex, "\\text{\\usefont{OT1}{pzc}{m}{it}ab}",
     ",34,", "", ""},
    // MathML: fences of vertical lines as the editor makes them; frames MathML has not are named.
    {"a MathML fence of vertical lines takes the alignment the editor gives it", FromMathML,
     "<mrow><mo fence=\"true\">|</mo><mi>x</mi><mo fence=\"true\">|</mo></mrow>", "(0,0){\\B{\\C(x)}", "", ""},
    {"MathML says it has no outline frame", MathMLOf, "\\B{\\T(57){\\B{\\C(x)}\\V(38,12)}}", "notation=\"box\"", "",
     "MathML has no outline frame: written as menclose box"},
    // The lines over a frame follow the frame's notation; a line on a side
    // the frame draws adds nothing. A reader takes the sides beyond those of
    // the frame of most sides as lines.
    {"MathML writes the lines drawn over a frame as strikes of its menclose", MathMLOf,
     "\\B{\\T(57){\\B{\\C(x)}\\V(38,0,4)}}", "notation=\"box updiagonalstrike\"", "", ""},
    {"MathML writes a line on a side the frame lacks as that side", MathMLOf,
     "\\B{\\T(57){\\B{\\C(x)}\\V(38,1,50)}}", "notation=\"left top verticalstrike bottom\"", "", ""},
    {"a frame's menclose with strikes reads back as the frame with its lines", FromMathML,
     "<menclose notation=\"box updiagonalstrike horizontalstrike\"><mi>x</mi></menclose>", "\\V(38,0,5)}", "", ""},
    {"a frame's menclose with a side beyond its own reads back as the frame with that line", FromMathML,
     "<menclose notation=\"top left bottom\"><mi>x</mi></menclose>", "\\V(38,1,32)}", "", ""},
    {"a brace over a box with a label above reads back as the labelled brace", FromMathML,
     "<mover><mover><mi>x</mi><mo>&#x23DE;</mo></mover><mi>n</mi></mover>", "(3){\\B{\\C(x)}\\B{\\C(n)}\\V(15)}", "", ""},
    {"a bracket under a box with a label below reads back as the labelled bracket", FromMathML,
     "<munder><munder><mi>x</mi><mo>&#x23B5;</mo></munder><mi>n</mi></munder>", "(4){\\B{\\C(x)}\\B{\\C(n)}\\V(18)}", "", ""},
    {"a harpoon with labels above and below reads back as the long harpoon", FromMathML,
     "<munderover><mo>&#x21BC;</mo><mi>g</mi><mi>f</mi></munderover>", "\\V(51)", "\\S(", ""},
    {"an enlarged operator with scripts reads back as the operator-scripts template, its sign a symbol", FromMathML,
     "<msub><mstyle displaystyle=\"true\" mathsize=\"140%\"><mo>&#x22C3;</mo></mstyle><mi>i</mi></msub><mi>A</mi>",
     "(25){\\B{\\S(86)}\\B{\\C(i)}}\\C[,,,2,", "\\L(", ""},
    // What MathML has no form of is named where the writer picks the look-alike.
    {"MathML says it has no reverse division", MathMLOf, "\\B{\\T(54){\\B{\\C(a)}\\V(35)}}",
     "notation=\"bottom\"", "", "MathML has no reverse division: written as a parenthesis on a bottom line"},
    {"MathML says it has no pair of arrows of unequal length", MathMLOf,
     "\\B{\\T(40){\\B{\\C(a)}\\B{\\C(b)}\\V(45)}}", "scriptlevel", "",
     "MathML has no pair of arrows of unequal length: written as two arrows stacked"},
    {"MathML says it has no integral sign of variable height", MathMLOf, "\\B{\\T(30){\\B{\\C(f)}\\V(1,1)}}",
     "&#x222b;", "", "MathML has no integral sign of variable height: written as an integral sign"},
    // The full-sized slot is a style of script level 0, and the
    // script-sized fraction one of text style around it; MathJax's
    // negative space in a style of script level 0 stays a space.
    {"MathML writes the full-sized slot as a style of script level 0", MathMLOf, "\\B{\\T(58){\\B{\\C(x)}}}",
     "<mstyle scriptlevel=\"0\"><mi>x</mi></mstyle>", "", ""},
    {"a style of script level 0 alone reads back as the full-sized slot", FromMathML,
     "<mi>a</mi><mstyle scriptlevel=\"0\"><mi>x</mi></mstyle>", "](58){\\B{\\C(x)}}", "", ""},
    {"MathJax's negative space in a style of script level 0 is no slot", FromMathML,
     "<mi>a</mi><mstyle scriptlevel=\"0\"><mspace width=\"-0.167em\"/></mstyle><mi>b</mi>", "\\C(a)", "\\T(58)", ""},
    {"MathML writes the script-sized fraction in a style of text style", MathMLOf,
     "\\B{\\T(7){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}", "<mstyle displaystyle=\"false\"><mfrac>", "", ""},
    {"a fraction alone in a style of text style reads back as the script-sized fraction", FromMathML,
     "<mstyle displaystyle=\"false\" scriptlevel=\"0\"><mfrac><mi>a</mi><mi>b</mi></mfrac></mstyle>", "(7){\\B", "", ""},
    {"MathML says it has no line through a box of its own", MathMLOf, "\\B{\\T(56){\\B{\\C(x)}\\V(60)}}",
     "downdiagonalstrike", "", "MathML has no left-up right-down line through equation: written as downdiagonalstrike"},
    // AsciiMath: scripts on "{::}" stand before the item after them; what it
    // cannot say is named where the writer picks the look-alike.
    {"AsciiMath's scripts on {::} are the left scripts of the item after them", FromAsciiMath, "{::}_1^2 X + {::}^3 Y",
     "\\T(18){\\B{\\C(1)}\\B{\\C(2)}}\\C[,,,2,,,,,0,1](X)\\S(378)\\T(20){\\B{\\C(3)}}\\C[,,,2,,,,,0,1](Y)", "(15)", ""},
    {"AsciiMath says it has no diagonal fraction", AsciiMathOf, "\\B{\\T(8){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}}", "//",
     "", "AsciiMath has no diagonal fraction: written as //"},
    {"AsciiMath says it has no limits beside a large operator", AsciiMathOf,
     "\\B{\\T(36){\\B{\\C(a)}\\B{\\C(i)}\\L(389,1)}}", "prod_", "",
     "AsciiMath has no large operator with limits beside: written as limits under and over"},
    {"AsciiMath says it has no enlarged operator with scripts beside", AsciiMathOf,
     "\\B{\\T(25){\\B{\\S(86)}\\B{\\C(i)}}}", "uuu", "",
     "AsciiMath has no enlarged operator with scripts beside: written as its sign's scripts"},
    {"AsciiMath says it has no integral sign of variable height", AsciiMathOf,
     "\\B{\\T(30){\\B{\\C(f)}\\V(1,1)}}", "int", "", "AsciiMath has no integral sign of variable height: written as int"},
    // AsciiMath's prime after its content reads back as the prime accent.
    {"AsciiMath writes the prime accent as its prime", AsciiMathOf, "\\B{\\A(1,5){\\C(x)}}", "x '", "", ""},
    {"an over arrow is AsciiMath's arrow set over", AsciiMathOf, "\\B{\\T(44){\\B{\\C(x)}\\V(30)}}",
     "overset(rarr)", "vec", ""},
    {"AsciiMath says a multi-lined box is written as a matrix", AsciiMathOf,
     "\\B{\\T(51){\\M(3,0){\\B{\\C(a)}\\B{\\C(b)}}}}", "{:(", "", "AsciiMath has no multi-lined box: written as a matrix"},
    {"AsciiMath says it has no slot", AsciiMathOf, "\\B{\\T(58){\\B{\\C(x)}}}", "x", "",
     "AsciiMath has no full-sized slot: written as its content"},
    {"quoted AsciiMath text is prose in the text style, as every AsciiMath reader takes it", FromAsciiMath,
     "\"ab\"+\"(\"+text(c)", "\\C[,,,7,,,,0,,1](ab)\\S(378)\\C[,,,7,,,,0,,1](\\()\\S(378)\\C[,,,7,,,,0,,1](c)", "\\C[,,,0,",
     ""},
    {"AsciiMath writes the text style as the quoted text that reads back as it", AsciiMathOf,
     "\\B{\\C[,,,7,,,,,,](if)}", "\"if\"", "", ""},
    {"AsciiMath says upright letters of another style are quoted text", AsciiMathOf, "\\B{\\C[,,,0,,,,,,](ab)}",
     "\"ab\"", "", "AsciiMath has no upright letters: written as quoted text"},
    {"an upright letter reads back in the math style, not as an italic variable", FromMathML,
     "<mi mathvariant=\"normal\">x</mi>", "\\C[,,,0,", "", ""},
    {"a size one of the size records has reads back as that record", FromMathML,
     "<mi>a</mi><mi mathsize=\"6.0pt\">x</mi>", "\\C[,,1,", ",6,", ""},
    {"mtext reads back in the text style, not as italic variables", FromMathML, "<mtext>if</mtext>", "\\C[,,,7,", "",
     ""},
    {"a sans-serif letter is written with its variant", MathMLOf, "\\B{\\C[,,,36,,,,,,](a)}",
     "<mi mathvariant=\"sans-serif\">a</mi>", "", ""},
    {"the monospace variant reads back as the monospace style", FromMathML, "<mi mathvariant=\"monospace\">a</mi>",
     "\\C[,,,37,", "", ""},
    {"a small double-struck letter is written as its character, not upright", MathMLOf, "\\B{\\C[,,,33,,,,,,](a)}",
     "<mi>&#x1d552;</mi>", "", ""},
    {"a letter of its own size keeps the variable's face, not an italic one written out", FromMathML,
     "<mi>a</mi><mi mathsize=\"6.0pt\">x</mi>", "\\C[,,1,,,,,,", "[,,1,,,,,4,", ""},
    {"a digit or sign of its own size keeps its kind's face, not a plain one written out", FromMathML,
     "<mn mathsize=\"6.0pt\">1</mn><mo mathsize=\"6.0pt\">+</mo>", "[,,1,,,,,,", "[,,1,,,,,0,", ""},
    {"MathML says a through accent Unicode has no overlay of is written as the strike the negate template is",
     MathMLOf, "\\B{\\A(4,18){\\C(x)}}", "updiagonalstrike downdiagonalstrike", "",
     "MathML has no through accent: written as a strike through its content"},
    {"MathML writes a through accent on a sign as the sign's token with the overlay", MathMLOf,
     "\\B{\\C(a)\\A(4,0){\\S(187)}\\C(b)}", "<mo>&#x3d;&#x338;</mo>", "menclose", ""},
    {"MathML reads a relation and the long solidus back as the relation under the slash accent", FromMathML,
     "<mi>a</mi><mo>=&#x338;</mo><mi>b</mi>", "\\A(4,0){\\S(187)}", "\\S(304)", ""},
    {"LaTeX says a space that shares another kind's text reads back as that kind", LatexOf,
     "\\B{\\C(a)\\SP(5)\\C(b)}", "\\hspace{0.33em}", "", "LaTeX has no space of kind 5: written as \\hspace{0.33em}"},
    {"LaTeX says a nudge between the tenths of an em reads back as another", LatexOf,
     "\\B{\\C[32,,,,,,,,,](a)}", "\\kern0.1em", "", "LaTeX has no nudge of 32: written as \\kern0.1em"},
    {"LaTeX writes the full-sized slot as a group of text style", LatexOf, "\\B{\\T(58){\\B{\\C(x)}}}",
     "{\\textstyle{x}}", "", ""},
    {"LaTeX's group of text style around one group reads back as the full-sized slot", FromLatex,
     "a{\\textstyle{x}}b", "](58){\\B{\\C(x)}}", "", ""},
    {"LaTeX writes the digits of the variable style italic", LatexOf, "\\B{\\C[,,,2,,,,,,](ab12)}",
     "ab\\mathit{1}\\mathit{2}", "", ""},
    {"LaTeX says a multi-lined box is written as an array", LatexOf, "\\B{\\T(51){\\M(3,0){\\B{\\C(a)}\\B{\\C(b)}}}}",
     "\\begin{array}", "", "LaTeX has no multi-lined box: written as an array"},
    {"MathML names a style's own font, as an item's own font is named", MathMLOf, "\\B{\\C[,,,8,,,,,,](x)}",
     "<mstyle fontfamily=\"Courier\" style=\"font-family:'Courier'\"><mi mathvariant=\"normal\">x</mi></mstyle>",
     "", ""},
    {"MathML says a style past the named ten is written in its face alone", MathMLOf, "\\B{\\C[,,,12,,,,,,](x)}",
     "x</mi>", "", "MathML has no other style: written as normal text"},
    {"MathML writes the model's own decorations as characters, which read back as them", MathMLOf,
     "\\B{\\T(3){\\B{\\C(x)}\\B{\\C(n)}\\V(70)}}", "<mo>&#x27e6;</mo>", "<!--", ""},
    {"the model's own decoration reads back from MathML as itself", FromMathML,
     "<munder><mi>x</mi><mo>&#x23E1;</mo></munder>", "(45){", "", ""},
    {"MathML says a pair of corners is written as a bracket", MathMLOf, "\\B{\\T(0,3){\\B{\\C(x)}\\V(67)\\V(68)}}",
     "fence=\"true\">[</mo>", "", "MathML has no pair of left corners: written as ["},
    {"MathML says a doubled strike is written as one", MathMLOf, "\\B{\\A(4,22){\\C(x)}}",
     "notation=\"horizontalstrike\"", "", "MathML has no horizontal double through equation: written as one horizontalstrike"},
    {"MathML says a diagonal fraction is written as the bevelled one it reads as a slash fraction", MathMLOf,
     "\\B{\\T(8){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}}", "bevelled=\"true\"", "",
     "MathML has no diagonal fraction: written as the slash fraction mfrac bevelled"},
    {"MathML says a transparent fraction bar is written as the barless stack", MathMLOf,
     "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(59)}}", "linethickness=\"0\"", "",
     "MathML has no transparent fraction bar: written as the barless stack mfrac linethickness 0"},
    {"an accent object over a longer base reads back as the accent template, not the wide decoration", FromMathML,
     "<mover><mrow><mi>x</mi><mi>y</mi></mrow><mo accent=\"true\">&#x302;</mo></mover>", "](49){", "\\V(", ""},
    {"a quoted AsciiMath word in a script keeps the script's size", FromAsciiMath, "x^(\"ab\")", "\\C[,,,7,", ",12,",
     ""},
    {"AsciiMath's quad and qquad write the spaces they read back as", AsciiMathOf,
     "\\B{\\C(a)\\SP(6)\\C(b)\\SP(14)\\C(c)}", " quad b qquad ", "\\ ", ""},
    {"AsciiMath says it has no thin space", AsciiMathOf, "\\B{\\C(a)\\SP(2)\\C(b)}", "b", "",
     "AsciiMath has no space of this width: written as nothing"},
    {"AsciiMath says its brackets are fences, not characters", AsciiMathOf, "\\B{\\C(f\\(x\\))}", "(", "",
     "AsciiMath has no bracket characters: written as a fence"},
    {"AsciiMath says its bar between fences does not stretch", AsciiMathOf,
     "\\B{\\T(0,3){\\B{\\T(5,0){\\B{\\C(x)}\\B{\\C(y)}\\V(22)}}\\V(7)\\V(8)}}", "|", "",
     "AsciiMath has no middle fence: written as the character |"},
    {"AsciiMath says it has no nudges", AsciiMathOf, "\\B{\\C[32,-16,,,,,,,,](a)}", "a", "",
     "AsciiMath has no nudges: written unmoved"},
    {"AsciiMath says it has none of the other styles", AsciiMathOf, "\\B{\\C[,,,11,,,,,,](a)}", "a", "",
     "AsciiMath has no other style: written as quoted text"},
    {"AsciiMath writes a rule between columns as a lone | between their cells", AsciiMathOf,
     "\\B{\\T(47,2,2,0,1){\\VL(22,0,0,1)\\R(0,1){\\B{\\C(1)}\\B{\\C(0)}}\\R(0,1){\\B{\\C(2)}\\B{\\C(1)}}}}",
     "(1,|,2),(0,|,1)", "", ""},
    {"AsciiMath says it has no lines between rows", AsciiMathOf,
     "\\B{\\T(47,2,2,0,1){\\HL(23,0,0,1)\\R(0,1){\\B{\\C(1)}\\B{\\C(0)}}\\R(0,1){\\B{\\C(2)}\\B{\\C(1)}}}}",
     "(1,2),(0,1)", "", "AsciiMath has no lines between rows: written as a matrix without them"},
    {"LaTeX says it has no reverse root", LatexOf, "\\B{\\T(62,0){\\B{\\C(y)}\\B{\\C(3)}\\V(62)}}", "\\sqrt[{3}]{y}",
     "", "LaTeX has no reverse root: written as a root"},
    {"AsciiMath says it has no reverse root", AsciiMathOf, "\\B{\\T(61,0){\\B{\\C(x)}\\V(62)}}", "sqrt", "",
     "AsciiMath has no reverse root: written as a root"},
    {"a parenthesis said not to stretch reads back as the typed character, not a fence", FromMathML,
     "<mrow><mi>f</mi><mo stretchy=\"false\">(</mo><mi>x</mi><mo stretchy=\"false\">)</mo></mrow>", "\\C(\\()",
     "\\V(3)", ""},
    {"MathML says a space that shares another kind's width reads back as that kind", MathMLOf,
     "\\B{\\C(a)\\SP(5)\\C(b)}", "width=\"0.33em\"", "", "MathML has no space of kind 5: written as mspace 0.33em"},
    {"a table cell's own column alignment reads back, not its table's", FromMathML,
     "<mtable><mtr><mtd columnalign=\"left\"><mi>x</mi></mtd><mtd><mi>y</mi></mtd></mtr>"
     "<mtr><mtd columnalign=\"left\"><mi>x</mi></mtd><mtd><mi>z</mi></mtd></mtr></mtable>",
     "\\R(0,0){\\B{\\C(x)}\\B{\\C(x)}}\\R(0,1){", "", ""},
    {"MathML writes lines aligned at = as columns browsers set right and left", MathMLOf,
     "\\B{\\M(3,0){\\B{\\C(a=b)}\\B{\\C(=c)}}}", "<mtd><mi>a</mi></mtd><mtd><mo>", "malignmark", ""},
    {"LaTeX says its integral sign does not stretch", LatexOf,
     "\\B{\\T(32,0){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\V(2,1)}}", "\\oint", "",
     "LaTeX has no integral sign of variable height: written as \\oint"},
    {"LaTeX says a stack's double bar is an equals sign with limits", LatexOf,
     "\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(25)}}", "\\mathop{=}", "",
     "LaTeX has no double fraction bar: written as = with limits"},
    {"LaTeX says a stack's transparent bar is written as no bar", LatexOf,
     "\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(59)}}", "\\atop", "",
     "LaTeX has no transparent fraction bar: written as the barless stack \\atop"},
    {"LaTeX says the lines over a frame are left out", LatexOf, "\\B{\\T(57){\\B{\\C(x)}\\V(38,0,4)}}", "\\fbox",
     "", "LaTeX has no lines drawn over a frame: written as the frame alone"},
    {"LaTeX text under and over a long arrow reads back as the arrow with both", FromLatex,
     "A\\underset{g}{\\overset{f}\\longrightarrow}B", "(40){\\B{\\C(g)}\\B{\\C(f)}\\V(30)}", "(22)", ""},
    {"amsmath's labelled arrow reads back as the long arrow with its texts", FromLatex, "A\\xleftarrow[g]{f}B",
     "(40){\\B{\\C(g)}\\B{\\C(f)}\\V(29)}", "xleftarrow", ""},
    {"the LaTeX writer's stack of two arrows reads back as the stacked arrows", FromLatex,
     "\\underset{g}{\\overset{f}{\\mathrel{\\substack{\\textstyle\\longrightarrow\\\\\\textstyle\\longleftarrow}}}}",
     "(40){\\B{\\C(g)}\\B{\\C(f)}\\V(47)}", "substack", ""},
    {"the stack of two arrows earlier versions wrote reads back as the stacked arrows", FromLatex,
     "\\underset{g}{\\overset{f}{\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex "
     "\\ialign{#\\crcr{$\\longrightarrow$}\\crcr{$\\longleftarrow$}\\crcr}}}}",
     "(40){\\B{\\C(g)}\\B{\\C(f)}\\V(47)}", "vtop", ""},
    {"LaTeX writes prose of the text style as \\text", LatexOf, "\\B{\\C[,,,7,,,,,,](U)\\S(401)}", "\\text{U}",
     "\\mathrm", ""},
    {"LaTeX's \\text reads back as one run of the text style, math inside it as math", FromLatex,
     "\\text{if } x \\text{ for $a$}", "\\C[,,,7,,,,0,,1](if )", "\\C[,,,7,,,,0,,1](a)", ""},
    {"LaTeX says a style whose font it cannot name reads back in the math style", LatexOf,
     "\\B{\\C[,,,8,,,,,,](x)}", "x", "", "LaTeX has no user 1 style: written as upright text"},
    {"LaTeX's \\mathbf letters read back upright in the math style, not bold italic variables", FromLatex,
     "\\mathbf{x}", "\\C[,,,0,,,,2,0,", "", ""},
    {"an item of the integral symbol size is written at the symbol size it is drawn at", MathMLOfSymbolSizes,
     "\\B{\\C[,,8,,,,,,,](x)\\C[,,3,,,,,,,](y)}", "<mi mathsize=\"17.4pt\">x</mi>", "", ""},
    {"a letter of the symbol size, which the automatic style leaves upright, is written upright", MathMLOfSymbolSizes,
     "\\B{\\C[,,3,,,,,,,](y)}", "mathvariant=\"normal\"", "", ""},
    {"a bold letter reads back bold upright, not as a bold italic variable", FromMathML,
     "<mi mathvariant=\"bold\">x</mi>", "\\C[,,,0,,,,2,", "", ""},
    {"a bold letter of the math style is written bold", MathMLOf, "\\B{\\C[,,,0,,,,2,,](x)}", "&#x1d431;", "", ""},
    {"an italic letter read at the symbol size says the variable style", FromMathML,
     "<mi>a</mi><mi mathsize=\"17.4pt\">x</mi>", "\\C[,,3,2,", "", ""},
    {"LaTeX's function names read back as the editor's own function names, with no face of their own", FromLatex,
     "\\lim_{h} \\max x", "\\C(lim)", "](max)", ""},
    {"LaTeX's letters in a row read back as one run, so the case rules see the word", FromLatex, "fdA+xy",
     "\\C(fdA)", "\\C(A)", ""},
    {"LaTeX writes a bar between \\left and \\right with \\middle", LatexOf,
     "\\B{\\T(0,3){\\B{\\T(5,0){\\B{\\C(x)}\\B{\\C(y)}\\V(22)}}\\V(7)\\V(8)}}",
     "\\left\\{{x}\\middle\\vert{y}\\right\\}", "", ""},
    {"LaTeX's \\middle bar reads back as the middle fence", FromLatex, "\\left\\{ x \\middle| x>0 \\right\\}",
     "(5){\\B{\\C(x)}\\B{\\C(x)\\C(>)\\C(0)}\\V(22)}", "middle", ""},
    {"MathML says the wide hat template is written as the over hat it reads back as", MathMLOf,
     "\\B{\\T(53){\\B{\\C(xyz)}\\VS(523)}}", "&#x302;", "",
     "MathML has no wide hat template: written as the over hat mover"},
    {"LaTeX says the wide hat template is written as the over hat it reads back as", LatexOf,
     "\\B{\\T(53){\\B{\\C(xyz)}\\VS(523)}}", "\\widehat{xyz}", "",
     "LaTeX has no wide hat template: written as the over hat \\widehat"},
    {"MathML's left accent template round one letter reads back as the template, not the accent on the letter",
     FromMathML, "<mmultiscripts><mrow><mi>C</mi></mrow><mprescripts/><none/><mo accent=\"true\">&#xb0;</mo></mmultiscripts>",
     "(48){\\B{\\C[,,,2,,,,,0,1](C)}\\A(0,21)}", "", ""},
    {"MathML writes the left accent template's box as a row, also round one letter", MathMLOf,
     "\\B{\\T(48){\\B{\\C(C)}\\A(0,21)}}", "<mmultiscripts><mrow><mi>C</mi></mrow>", "", ""},
    {"an italic capital reads back as a variable, not upright by the upright capitals switch", FromMathML,
     "<mi>A</mi><mi>b</mi>", "\\C[,,,2,", "", ""},
    {"a script digit, which Unicode lacks, is written with the script variant", MathMLOf, "\\B{\\C[,,,34,,,,,,](1)}",
     "<mn mathvariant=\"script\">1</mn>", "", ""},
    {"a small letter or digit said double-struck, script or fraktur reads back in that alphabet", FromMathML,
     "<mi mathvariant=\"fraktur\">g</mi><mn mathvariant=\"script\">1</mn><mi>&#x212F;</mi>", "\\C[,,,35,",
     "(?)", ""},
    {"an italic capital after small letters, a run of its own, reads back as a variable", FromMathML,
     "<mi>d</mi><mi>A</mi>", "\\C(d)\\C[,,,2,", "", ""},
    // The program reads no template colour back from a text of its own, and
    // draws none: nothing is lost, nothing said.
    {"a template's own colour, which the program draws not, is written by no one", MathMLOf,
     "\\B{\\T[,,,,,,,,2,](11,0){\\B{\\C(b)}\\V(0)}}", "<msqrt>", "mathcolor", ""},
    {"LaTeX writes the fill of a framed box, drawn behind its content, as \\fcolorbox", LatexOfFills,
     "\\B{\\T(57){\\B{\\C(c)}\\V[,,,,,,,,,,8](38,0)}}", "\\fcolorbox[rgb]{0,0,0}{0.498039,0.498039,0.498039}{$",
     "\\fbox", ""},
    {"a box's background, which AsciiMath has no form for, is named as its limit", AsciiMathOfFills,
     "\\B{\\B[,,,,,,,,,1,5]{\\C(d)}}", "d", "color", "AsciiMath has no background colour: written as its content"},
    {"KaTeX's \\middle bar (fence=\"true\" with a spacing of its own) splits the fence, not ends it", FromMathML,
     "<mrow><mo fence=\"true\">(</mo><mi>a</mi><mo fence=\"true\" lspace=\"0.05em\" rspace=\"0.05em\">|</mo>"
     "<mi>b</mi><mo fence=\"true\">)</mo></mrow>",
     "(0,3){\\B{\\T[,,,,,,,,0,](5){\\B{\\C(a)}\\B{\\C(b)}\\V(22)}}\\V(3)\\V(4)}",
     "", ""},
    {"temml's \\middle (stretchy, infix) and KaTeX's double bar U+2225 read as middle and fence bars", FromMathML,
     "<mrow><mo fence=\"true\">&#x2225;</mo><mi>x</mi><mo stretchy=\"true\" form=\"infix\">|</mo><mi>y</mi>"
     "<mo stretchy=\"true\" form=\"infix\">&#x2016;</mo><mi>z</mi><mo fence=\"true\">&#x2225;</mo></mrow>",
     "(0,0){\\B{\\T[,,,,,,,,0,](5){\\B{\\C(x)}\\B{\\T[,,,,,,,,0,](5){\\B{\\C(y)}"
     "\\B{\\C(z)}\\V(24)}}\\V(22)}}\\V(24)\\V(24)}",
     "", ""},
    {"a \\middle sign the middle fence cannot draw stays between the fences as that sign", FromMathML,
     "<mrow><mo fence=\"true\">{</mo><mi>x</mi><mo fence=\"true\" lspace=\"0.05em\" rspace=\"0.05em\">/</mo>"
     "<mi>y</mi><mo fence=\"true\">}</mo></mrow>",
     "(0,3){\\B{\\C(x)\\C(/)\\C(y)}\\V(7)\\V(8)}", "", ""},
    {"LaTeX writes every further middle bar at the level of \\left", LatexOf,
     "\\B{\\T(0,3){\\B{\\T(5){\\B{\\C(a)}\\B{\\T(5){\\B{\\C(b)}\\B{\\C(c)}\\V(24)}}\\V(22)}}\\V(3)\\V(4)}}",
     "\\left({a}\\middle\\vert{b}\\middle\\Vert{c}\\right)", "", ""},
    {"LaTeX's \\middle of a sign the middle fence cannot draw reads as the sign, its stretch named as ignored",
     FromLatex, "\\left( a \\middle/ b \\middle| c \\right)",
     "\\T[,,,,,,,,0,](5){\\B{\\C(a)\\C(/)\\C(b)}\\B{\\C(c)}\\V(22)}", "middle", "\\middle"},
    {"the page draws the long division's bracket, which browsers' own MathML lacks", PageOf,
     "\\B{\\C(7)\\T(13){\\B{\\C(343)}\\V(32)}}",
     "menclose[notation~=\"longdiv\"] { border-top: 0.067em solid; border-left: 0.067em solid;", "", ""},
    {"the page draws the arrow through a centre arrow's content, which browsers' own MathML lacks", PageOf,
     "\\B{\\T(63){\\B{\\C(AB)}\\V(31)}}",
     "menclose[notation=\"leftrightarrow\"] { padding: 0 0.2em; background-repeat: no-repeat; "
     "background-image: conic-gradient(from 68deg at 0% 50%, currentColor 44deg, transparent 0), "
     "conic-gradient(from 248deg at 100% 50%, currentColor 44deg, transparent 0), "
     "linear-gradient(currentColor, currentColor); background-size: 0.4em 0.4em, 0.4em 0.4em, "
     "calc(100% - 0.6em) 0.067em; background-position: left center, right center, center; }",
     "notation=\"rightarrow\"", ""},
    {"the page draws a box frame, which browsers' own MathML lacks", PageOf, "\\B{\\T(57){\\B{\\C(x)}\\V(38,0)}}",
     "menclose[notation=\"box\"] { border-top: 0.067em solid; border-right: 0.067em solid; border-bottom: 0.067em "
     "solid; border-left: 0.067em solid; padding: 0.1em 0.2em; }", "", ""},
    {"the page draws a frame of two sides with those sides alone", PageOf, "\\B{\\T(57){\\B{\\C(x)}\\V(38,1)}}",
     "menclose[notation=\"left top\"] { border-top: 0.067em solid; border-left: 0.067em solid; padding: 0.1em 0.2em; }",
     "border-right", ""},
    {"the page rounds a rounded frame's corners", PageOf, "\\B{\\T(57){\\B{\\C(x)}\\V(38,10)}}",
     "menclose[notation=\"roundedbox\"] { border-top: 0.067em solid; border-right: 0.067em solid; border-bottom: "
     "0.067em solid; border-left: 0.067em solid; padding: 0.1em 0.2em; border-radius: 0.25em; }", "", ""},
    {"the page draws a strike through its content, keeping any background colour", PageOf, "\\B{\\T(56){\\B{\\C(x)}\\V(36)}}",
     "menclose[notation=\"downdiagonalstrike\"] { background-image: linear-gradient(to bottom right, transparent "
     "calc(50% - 0.034em), currentColor 0, currentColor calc(50% + 0.034em), transparent 0); background-size: 100% "
     "100%; background-position: center; background-repeat: no-repeat; }", "background:", ""},
    {"the page keeps a fraction's parts, in a fraction too, at the size around them", PageOf,
     "\\B{\\T(6){\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}}\\B{\\C(c)}\\V(23)}}",
     "mfrac > * { math-depth: inherit; }", "", ""},
    {"the page draws a table's column and row rules, which browsers' own MathML lacks", PageOf,
     "\\B{\\T(47,3,2,0,1){\\VL(22,0,0,2)\\HL(21,0,0,1)\\R(0,1){\\B{\\C(1)}\\B{\\C(0)}\\B{\\C(2)}}"
     "\\R(0,1){\\B{\\C(3)}\\B{\\C(4)}\\B{\\C(5)}}}}",
     "mtable[columnlines=\"solid\"] > mtr > mtd:nth-child(n+1):not(:last-child) { border-right: 0.067em solid; }", "", ""},
    {"the page sets lines aligned at = right and left of the sign, with no space between, as browsers' own MathML "
     "does not", PageOf, "\\B{\\M(3,0){\\B{\\C(a=b)}\\B{\\C(=c)}}}",
     "mtable[columnalign=\"right left\"] > mtr > mtd:nth-child(1) { text-align: right; text-align: -webkit-right; }\n"
     "mtable[columnalign=\"right left\"] > mtr > mtd:nth-child(n+2) { text-align: left; text-align: -webkit-left; }\n"
     "mtable[columnspacing=\"0em\"] > mtr > mtd { padding-left: 0; padding-right: 0; }", "", ""},
    {"the page draws a prime at the size of its base, as a prime glyph is meant, not small and high", PageOf,
     "\\B{\\A(1,5){\\C(f)}\\C(x)}",
     "msup > mo[accent=\"true\"]:last-child, mmultiscripts > mo[accent=\"true\"]:last-child "
     "{ math-depth: inherit; position: relative; top: 0.4em; }", "", ""},
    {"the page draws a reversed prime on the left at the size of its base", PageOf, "\\B{\\A(0,16){\\C(x)}}",
     "mmultiscripts > mo[accent=\"true\"]:last-child", "", ""},
    {"a letter's nudge moves its ink in MathML, in points, upwards positive", MathMLOf,
     "\\B{\\C[32,-16,,,,,,,,](a)}", "<mpadded lspace=\"1pt\" voffset=\"0.5pt\"><mi>a</mi></mpadded>", "", ""},
    {"a script template's nudge moves its script in MathML", MathMLOf,
     "\\B{\\C(z)\\T[,24,,,,,,,,](17){\\B{\\C(n)}}}", "<mpadded voffset=\"-0.75pt\"><mi>n</mi></mpadded>", "",
     ""},
    {"an item's own font is named in MathML and in CSS", MathMLOfFonts, "\\B{\\C[,,,,,1,,,,](c)}",
     "fontfamily=\"Courier New\" style=\"font-family:'Courier New'\"", "", ""},
    {"a font number the document does not list is named as not converted", MathMLOfFonts, "\\B{\\C[,,,,,7,,,,](c)}",
     "<mi>c</mi>", "fontfamily", "font name"},
    {"a box's nudge moves the items it holds", MathMLOf, "\\B{\\B[,-44,,,,,,,,1,]{\\C(y)}}",
     "<mpadded voffset=\"1.375pt\"><mi>y</mi>", "", ""},
    {"a box's nudge reaches LaTeX too", LatexOf, "\\B{\\B[,-44,,,,,,,,1,]{\\C(y)}}", "\\raise0.2ex", "", ""},
    {"MathML says it spaces an item of its own spacing class as its kind", MathMLOf, "\\B{\\C[,,,,4,,,,,](x)}",
     "<mi>x</mi>", "", "MathML has no spacing class of an item's own: written spaced as its kind"},
    {"LaTeX spaces a binary operator of its own class as TeX's binary operators", LatexOf,
     "\\B{\\C(a)\\C[,,,,3,,,,,](x)\\C(b)}", "\\mathbin{", "", ""},
    {"LaTeX writes a large operator of its own class as a group, which TeX keeps on the baseline", LatexOf,
     "\\B{\\C[,,,,1,,,,,](x)\\C(b)}", "\\mathop{{", "", ""},
    {"LaTeX says it draws an item's own font in its style's", LatexOf, "\\B{\\C[,,,,,1,,,,](c)}", "c", "",
     "LaTeX has no font of an item's own: written in its style's font"},
    {"style 10 is the operators' style, which files keep as line 30", MathMLOfStyleLines, "\\B{\\C[,,,10,,,,,,](x)}",
     "fontfamily=\"Courier\"", "", ""},
    {"style 13 is kept as line 12", MathMLOfStyleLines, "\\B{\\C[,,,13,,,,,,](x)}", "fontfamily=\"Monaco\"", "", ""},
    {"two-byte text that reads as one encoding alone is written in UTF-8", MathMLOf, "\\B{\\W(\x82\xA0\x82\xA2)}",
     "<mtext>\xE3\x81\x82</mtext><mtext>\xE3\x81\x84</mtext>", "", ""},
    {"the run's font tells the encoding of its two-byte text", MathMLOfKoreanFont, "\\B{\\W[,,,,,1,,,,](\xB0\xA1)}",
     "\xEA\xB0\x80", "", ""},
    {"AsciiMath quotes two-byte text", AsciiMathOf, "\\B{\\W(\x82\xA0)}", "\"\xE3\x81\x82\"", "", ""},
    {"another program's mpadded offset reads back as a nudge", FromMathML,
     "<mpadded lspace=\"0.5em\" voffset=\"-1pt\"><mi>q</mi></mpadded>", "[192,32,", "", ""},
    {"an mpadded row nudges each of its items", FromMathML,
     "<mpadded voffset=\"+2pt\"><mrow><mi>p</mi><mo>+</mo></mrow></mpadded>", "[,-64,", "", ""},
    {"an mpadded of the older pseudo-units moves nothing", FromMathML,
     "<mpadded lspace=\".5 width\" width=\"2 width\"><mi>x</mi></mpadded>", "\\C(x)", "", ""},
    {"a font named by CSS reads back as the item's font", FromMathML,
     "<mi style=\"color:red; font-family: 'Courier New', monospace\">c</mi>", "Courier New", "", ""},
    {"MathML writes a box's background as the mathbackground of a style around its content", MathMLOfFills,
     "\\B{\\B[,,,,,,,,,1,5]{\\C(d)}}", "<mstyle mathbackground=\"#00ffff\"><mi>d</mi></mstyle>", "", ""},
    {"MathML writes the fill of a framed box on a style around the menclose alone", MathMLOfFills,
     "\\B{\\T(57){\\B{\\C(c)}\\V[,,,,,,,,,,8](38,0)}}", "<mstyle mathbackground=\"#7f7f7f\"><menclose notation=\"box\">",
     "", ""},
    {"LaTeX writes a box's background as \\colorbox", LatexOfFills, "\\B{\\B[,,,,,,,,,1,5]{\\C(d)}}",
     "\\colorbox{cyan}{$d$}", "", ""},
    {"a background whose colour the document lacks is drawn by no one, and written by no one", MathMLOf,
     "\\B{\\B[,,,,,,,,,1,5]{\\C(d)}}", "<mi>d</mi>", "mathbackground", ""},
    {"MathML's mathbackground on any element reads back as a box on that background", FromMathML,
     "<mi mathbackground=\"#00ffff\">d</mi>", "\\B[,,,,,,,,,,128]{\\C(d)}", "", ""},
    {"MathML's mathbackground on a framed menclose reads back as the frame's fill", FromMathML,
     "<menclose notation=\"box\" mathbackground=\"gray\"><mi>c</mi></menclose>", "\\V[,,,,,,,,,,128](38,0)", "", ""},
    {"MathML's style around a framed menclose alone reads back as the frame's fill", FromMathML,
     "<mstyle mathbackground=\"gray\"><menclose notation=\"box\"><mi>c</mi></menclose></mstyle>",
     "\\V[,,,,,,,,,,128](38,0)", "\\B[", ""},
    {"LaTeX's \\colorbox reads back as a box on its background", FromLatex, "x\\colorbox{yellow}{$d$}",
     "\\B[,,,,,,,,,,128]{\\C(d)}", "", ""},
    {"LaTeX's \\fcolorbox reads back as a framed box in the frame's colour on its fill", FromLatex,
     "\\fcolorbox[rgb]{1,0,0}{0.498039,0.498039,0.498039}{$c$}", "\\V[,,,,,,,,128,1,129](38,0)", "", ""},
    {"a colour written to six digits reads back as the byte it was", FromLatex,
     "\\color[rgb]{0.498039,0.498039,0.498039}{x}", "32639,32639,32639", "", ""},
    {"an upright letter takes the document's math style, not a font of its own", FromLatex,
     "\\mathrm{d}x+\\mathbf{v}", "\\C[,,,0,,,,1,", "\\FONT(", ""},
    {"a sign's own colour colours the sign alone, its slots keep the colour around", MathMLOfFills,
     "\\B{\\T(11,0){\\B{\\C(b)}\\V[,,,,,,,,8,](0)}}",
     "<mstyle mathcolor=\"#7f7f7f\"><msqrt><mstyle mathcolor=\"#000000\"><mi>b</mi>", "", ""},
    {"MathML's fill around a frame with a colour of its own reads back as the frame's fill", FromMathML,
     "<mstyle mathbackground=\"gray\"><mstyle mathcolor=\"red\"><menclose notation=\"box\"><mi>c</mi></menclose>"
     "</mstyle></mstyle>",
     "\\V[,,,,,,,,128,1,129](38,0)", "\\B[", ""},
    {"LaTeX restates the colour around in the slots of a sign of its own colour", LatexOfFills,
     "\\B{\\T(11,0){\\B{\\C(b)}\\V[,,,,,,,,8,](0)}}",
     "{\\color[rgb]{0.498039,0.498039,0.498039}{\\sqrt{{\\color{black}{b}}}}}", "", ""},
    // AsciiMath's stacks: underset, overset and stackrel, over a text or an
    // arrow and under it; what it has no form of keeps its content.
    {"AsciiMath writes scripts under and over as underset and overset", AsciiMathOf,
     "\\B{\\T(21){\\B{\\C(X)}\\B{\\C(a)}\\B{\\C(b)}}}", "underset( a )(overset( b )( X ))", "", ""},
    {"AsciiMath's underset and overset read back as scripts under and over", FromAsciiMath,
     "overset(b)(underset(a)(X))", "\\T(21)", "", ""},
    {"AsciiMath's stackrel over a sign that is no arrow is a script over it", FromAsciiMath, "stackrel(def)(=)",
     "\\T(23)", "", ""},
    {"AsciiMath writes a long arrow with texts under and over", AsciiMathOf,
     "\\B{\\T(40){\\B{\\C(g)}\\B{\\C(f)}\\V(30)}}", "underset( g )(stackrel( f )(rarr))", "", ""},
    {"AsciiMath's texts stacked on an arrow read back as the long arrow", FromAsciiMath,
     "underset(g)(stackrel(f)(rarr))", "\\T(40)", "", ""},
    {"AsciiMath says it has no harpoon", AsciiMathOf, "\\B{\\T(42){\\B{\\C(f)}\\V(53)}}", "(rarr)", "",
     "AsciiMath has no right harpoon: written as rarr"},
    {"AsciiMath's arrow under a text reads back as the under arrow", FromAsciiMath, "underset(larr)(AB)",
     "\\T(43)", "", ""},
    {"AsciiMath's over parenthesis with a label reads back as the horizontal one", FromAsciiMath,
     "overset(n)(overarc(a+b))", "\\T(3)", "", ""},
    {"AsciiMath's overarc reads back as the over parenthesis", FromAsciiMath, "overarc(x)", "(19)", "", ""},
    {"a slash through is AsciiMath's cancel", AsciiMathOf, "\\B{\\A(4,0){\\C(x)}}", "cancel(", "", ""},
    {"AsciiMath's cancel on one letter reads back as the through accent", FromAsciiMath, "cancel(x)", "\\A(4,0)",
     "", ""},
    {"AsciiMath's cancel on more reads back as the negate template", FromAsciiMath, "cancel(a+b)", "\\T(56)", "",
     ""},
    {"a tilde accent is AsciiMath's tilde", AsciiMathOf, "\\B{\\A(2,4){\\C(x)}}", "tilde", "", ""},
    {"AsciiMath's tilde reads back as the tilde accent", FromAsciiMath, "tilde(x)", "(2,4)", "", ""},
    {"AsciiMath keeps a long division's boxes", AsciiMathOf, "\\B{\\T(14){\\B{\\C(d)}\\B{\\C(q)}\\V(32)}}",
     "overset( q )(bar( d ))", "", "AsciiMath has no long division: written as the dividend under a bar"},
    {"AsciiMath writes a stack without a bar as a matrix", AsciiMathOf,
     "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(59)}}", "{:(", "",
     "AsciiMath has no fraction without a bar: written as a matrix"},
    {"AsciiMath keeps a framed box's content", AsciiMathOf, "\\B{\\T(57){\\B{\\C(y)}\\V(38,0)}}", "y", "",
     "AsciiMath has no frame: written as its content"},
    {"AsciiMath keeps the label of a decoration it has not", AsciiMathOf,
     "\\B{\\T(4){\\B{\\C(a)}\\B{\\C(n)}\\V(69)}}", "underset( n )( a )", "",
     "AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked"},
    {"AsciiMath writes a double integral as its own sign, not two", AsciiMathOf,
     "\\B{\\T(31,0){\\B{\\C(f)}\\B{\\C(D)}\\I(0,2)}}", "\u222C_(", "int", ""},
    {"AsciiMath writes a co-product as its own sign, not prod", AsciiMathOf,
     "\\B{\\T(38,0){\\B{\\C(x)}\\B{\\C(i)}\\L(145,1)}}", "\u2210_(", "prod", ""},
    {"AsciiMath writes a character's own colour around it", AsciiMathOfFills, "\\B{\\C(a)\\C[,,,,,,,,5,](b)}",
     "a color(#00ffff)(", "", ""},
    {"AsciiMath keeps an arrow fence's content and its arrow", AsciiMathOf,
     "\\B{\\T(0,3){\\B{\\C(x)}\\V(26)\\V(27)}}", "{:uarr", "",
     "AsciiMath has no up arrow fence: written as uarr beside the content"},
    {"a fence inside a cell of an AsciiMath matrix is whole in its cell", FromAsciiMath, "{:({:(n),(k):}):}",
     "\\T(47,2,1", "\\T(47,1,2", ""},
    {"LaTeX writes a labelled horizontal bracket as mathtools' \\overbracket", LatexOf,
     "\\B{\\T(3){\\B{\\C(x)}\\B{\\C(n)}\\V(17)}}", "\\mathop{\\overbracket{x}}\\limits^{n}", "", ""},
    {"a labelled \\underbracket reads back as the horizontal bracket", FromLatex, "\\mathop{\\underbracket{x}}\\limits_{n}",
     "(4){\\B{\\C(x)}\\B{\\C(n)}\\V(18)}", "", ""},
    {"a model shape LaTeX lacks keeps its expression and its label", LatexOf,
     "\\B{\\T(4){\\B{\\C(x)}\\B{\\C(n)}\\V(75)}}", "\\mathop{x}\\limits_{n}", "",
     "LaTeX has no under triangle: written as its label alone"},
    {"a model bracket LaTeX lacks is written as the nearest bracket", LatexOf,
     "\\B{\\T(4){\\B{\\C(x)}\\B{\\C(n)}\\V(69)}}", "\\underbracket{x}", "",
     "LaTeX has no under double bracket: written as \\underbracket"},
    {"a model decoration LaTeX lacks keeps its content", LatexOf, "\\B{\\T(46){\\B{\\C(xy)}\\V(81)}}", "{xy}", "",
     "LaTeX has no over round dotted line: written as its content"},
    {"LaTeX writes a long harpoon as mathtools' extensible one, its labels kept", LatexOf,
     "\\B{\\T(40){\\B{\\C(g)}\\B{\\C(f)}\\V(53)}}", "\\xrightharpoonup[{g}]{f}", "", ""},
    {"unequal harpoons are written as the equal pair", LatexOf, "\\B{\\T(41){\\B{\\C(g)}\\V(48)}}",
     "\\xrightleftharpoons[{g}]{}", "", "LaTeX has no pair of harpoons of unequal length: written as \\xrightleftharpoons"},
    {"without mathtools a long harpoon is the kernel's harpoon with its labels as limits", WikiLatexOf,
     "\\B{\\T(40){\\B{\\C(g)}\\B{\\C(f)}\\V(53)}}", "\\mathrel{\\mathop{\\rightharpoonup}\\limits_{g}^{f}}", "",
     "LaTeX has no stretched harpoon: written as \\rightharpoonup with limits  Please use mathtools."},
    {"an extensible harpoon reads back as the long arrow", FromLatex, "\\xleftharpoondown[g]{f}", "\\V(52)", "", ""},
    {"a backslash through an expression is the cancel package's \\bcancel", LatexOf,
     "\\B{\\T(56){\\B{\\C(ab)}\\V(36)}}", "\\bcancel{ab}", "", ""},
    {"\\xcancel over one letter reads back as the cross through accent", FromLatex, "\\xcancel{k}", "\\A(4,18)", "", ""},
    {"\\cancel over an expression reads back as the negate box", FromLatex, "\\cancel{a+b}", "\\V(21)", "", ""},
    {"a frown accent is the frown set over its content", LatexOf, "\\B{\\A(2,25){\\C(x)}}", "\\overset{\\frown}{x}",
     "", ""},
    {"a harpoon set over one letter reads back as the harpoon accent", FromLatex, "\\overset{\\rightharpoonup}{x}",
     "\\A(2,28)", "", ""},
    {"a left back prime is the superscript of an empty group", LatexOf, "\\B{\\A(0,16){\\C(x)}}",
     "{}^{\\backprime}{x}", "", ""},
    {"a degree sign before a content reads back as the left accent", FromLatex, "{}^{\\circ}{C}", "\\A(0,21)", "", ""},
    {"a negative space is written in LaTeX as its length, not left out", LatexOf, "\\B{\\C(a)\\SP(37)\\C(b)}",
     "a\\hspace{-0.25mm}b", "", ""},
    {"a negative space is written in MathML as its length, not left out", MathMLOf, "\\B{\\C(a)\\SP(34)\\C(b)}",
     "<mspace width=\"-3pt\"/>", "", ""},
    {"a negative mspace reads back as its kind", FromMathML, "<mi>a</mi><mspace width=\"-0.5mm\"/><mi>b</mi>",
     "\\SP(39)", "", ""},
    {"a negative \\hspace between the kinds reads back as the next wider negative kind, never a positive one",
     FromLatex, "a\\hspace{-0.7pt}b\\hspace{-1.5pt}c", "\\SP(31)\\C(b)\\SP(32)", "\\SP(23)", ""},
    {"a negative \\hspace in em, which no kind has, is no positive space", FromLatex, "a\\hspace{-0.2em}b", "\\C(b)",
     "\\SP(", ""},
    {"the double acute is the roman font's math accent, as \\acute is", LatexOf, "\\B{\\A(2,19){\\C(x)}}",
     "\\mathaccent\"707D{x}", "", ""},
    {"the double acute reads back as the accent", FromLatex, "\\mathaccent\"707D{x}", "\\A(2,19)", "", ""},
    {"vertical and double through accents are bars laid over their content", LatexOf,
     "\\B{\\A(4,23){\\C(x)}\\A(4,24){\\C(y)}\\A(4,22){\\C(z)}}",
     "\\rlap{\\,\\textbar}{x}\\rlap{\\textbardbl}{y}\\rlap{=}{z}", "", ""},
    {"a double bar laid over one letter reads back as the double through accent", FromLatex, "\\rlap{\\textbardbl}{k}",
     "\\A(4,24)", "", ""},
    {"a letter with an accent in an amsmath document is its text form, not left out", LatexOf, "\\B{\\u(233,8226)}",
     "\\text{\\'{e}}\\text{\\textbullet}", "", ""},
    {"a script size in inches is a MathML length", MathMLOfSizeUnits, "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}",
     "mathsize=\"0.2in\"", "inch", ""},
    {"a script size in quarter millimetres is written in millimetres", MathMLOfSizeUnits,
     "\\B{\\C(x)\\T(17){\\B{\\C(2)\\T(17){\\B{\\C(3)}}}}}", "mathsize=\"4.25mm\"", "q\"", ""},
    {"blank lines may stand before a MathML text's byte order mark", FromMathMLText,
     "\r\n\r\n\xEF\xBB\xBF<math><mi>x</mi></math>", "\\C(x)", "", ""},
    {"a comma not written \\, in a run is left out and said", LatexOf, "\\B{\\C(a,b)\\C(,)}", "ab", ",", "\\C"},
    {"a text holding </math> does not end MediaWiki's math element", WikiLatexOf, "\\B{\\C(a</math>b)}",
     "a<{}/math>b", "a</math>", ""},
};

// Looks in the report of the latest conversion, so it must be asked before another conversion
// runs. The match is on the whole detail and not on a part of it: a reworded warning fails its
// row, which keeps the sentences shown to users under test as well.
bool Recorded(const std::string& detail) {
  // Stops at the first entry that matches. How often a warning was recorded, and in which order,
  // makes no difference to the answer.
  for (const CMlWarning::Entry& e : MlLastReport().warnings.Entries())
    if (e.detail == detail) return true;
  // Also the answer for a report with no entries, so a conversion that dropped something without
  // saying so fails any row that asks for a warning.
  return false;
}

}  // namespace

// Runs the rows of kMends one after another. To guard a new fault, add a row, or two if both the
// writer and the reader are concerned: \binom, for instance, has one row for writing it and
// another for reading it back, because each direction can break alone.
TEST(TextExportMends, EachConversionWritesWhatIsDrawn) {
  // Rows share no document or output text, so they can be added, moved or removed freely. Only the
  // conversion report is common to them, and each pass reads it before the next row converts.
  for (const Mend& m : kMends) {
    // Puts the row's sentence on each failure reported in this pass. Without it a failure would
    // name only the line of the check, which is the same for all rows. The trace ends with the
    // loop body, so it is not carried over to the next row.
    SCOPED_TRACE(m.fault);
    // Declared inside the loop so that each conversion starts with an empty string: a text left
    // from the row before can neither satisfy this row's search nor trip the one for what must be
    // missing.
    std::string out;
    // Fatal by design: a conversion that failed leaves no output worth searching. ASSERT_TRUE
    // returns from the test body, so the rows after a failed conversion are not run, whereas a
    // mismatch in the checks below lets the loop go on. The converter's own error text is added to
    // the message.
    ASSERT_TRUE(m.convert(m.input, out)) << MlLastReport().error.m_strDetail;
    // Searches for bytes, so spacing, attribute order and the case of hex digits all count:
    // &#x3f5; is not matched by the same entity in capitals. On failure the whole output is
    // printed, which is normally enough to see what was written instead.
    EXPECT_NE(out.find(m.holds), std::string::npos) << out;
    // The test for an empty text is needed: searching for an empty string succeeds at position 0,
    // so without it each row that bars nothing would fail.
    if (*m.lacks) EXPECT_EQ(out.find(m.lacks), std::string::npos) << out;
    // A row that asks for no warning passes even when some were recorded. Checking that a
    // conversion is silent takes a different test, which the second one below does.
    if (*m.warning) EXPECT_TRUE(Recorded(m.warning)) << out;
  }
}

// A box's line spacing shows only between the lines of a multi-line box,
// and a fill is laid out with no width: elsewhere neither is a loss.
TEST(TextExportMends, LineSpacingAndFillAreNamedOnlyWhereTheyShow) {
  // Two lines in a multi-line box, the second of which opens with \LS(1,2,6), a spacing of its
  // own. Here the setting shows, as it changes the distance between the lines a and b. The same
  // kind of command in a box with one line, as in the first two cases, changes nothing visible and
  // must not be reported.
  const char* const kStackedLine = "\\B{\\T(51){\\M(1,0){\\B{\\C(a)}\\B{\\LS(1,2,6)\\C(b)}}}}";
  // An unnamed struct is enough, as the type is used for this array alone. It has no field for an
  // expected text, because these cases are about the report and not about what is written.
  const struct {
    bool (*convert)(const std::string&, std::string&);
    const char* content;
    // Stricter than the field of the same name in Mend: there an empty text means that nothing is
    // asked, here it means that the report must have no entries at all.
    const char* warning;  // empty: none
  } cases[] = {
      {MathMLOf, "\\B{\\B{\\LS(1,1,150)\\LS(2,2,2.5)\\C(c)}}", ""},
      {LatexOf, "\\B{\\B{\\LS(1,1,150)\\C(c)}}", ""},
      {MathMLOf, "\\B{\\C(a)\\HF\\C(b)}", ""},
      {AsciiMathOf, "\\B{\\C(a)\\HF\\C(b)}", ""},
      {MathMLOf, kStackedLine, "MathML has no line spacing of one line: written with the format's own line spacing"},
      {AsciiMathOf, kStackedLine,
       "AsciiMath has no line spacing of one line: written with the format's own line spacing"},
  };
  // The element type has no name, so auto is the only way to declare the loop variable; the
  // reference avoids copying the case.
  for (const auto& c : cases) {
    // The content is the label for failures. The two kStackedLine cases have the same one, so the
    // format has to be told from the warning text that was looked for.
    SCOPED_TRACE(c.content);
    std::string out;
    // A fatal check again, as the report of a failed conversion would say nothing on whether the
    // loss is named properly.
    ASSERT_TRUE(c.convert(c.content, out)) << MlLastReport().error.m_strDetail;
    // Line spacing and fill must be known commands in all cases, not be skipped as unknown ones.
    // Where no warning is expected, the test for an empty report below covers this too; for the
    // stacked lines, whose reports do have entries, only this loop catches it. The detail is
    // printed because it names the entry that was recorded.
    for (const CMlWarning::Entry& e : MlLastReport().warnings.Entries())
      EXPECT_TRUE(e.message != "The KVF command is not supported. Ignored.") << e.detail;
    // Where a loss shows, its warning must be among those recorded, with others allowed beside it:
    // in AsciiMath the multi-line box is itself written as a matrix, which has a warning of its
    // own. Where nothing shows, the report must be empty. The gtest macros are written so that
    // they can stand in an if without braces, and the else belongs to this condition.
    if (*c.warning)
      EXPECT_TRUE(Recorded(c.warning)) << out;
    else
      EXPECT_TRUE(MlLastReport().warnings.Entries().empty()) << out;
  }
}
