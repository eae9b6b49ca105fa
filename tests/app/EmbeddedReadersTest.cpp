// The readers of equation text embedded in other files, over bytes made by
// hand the way each carrier holds them: they find the text whatever carries
// it, and never read past the bytes they are given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "exchange/EmbeddedEquations.h"
#include "export/eps/EPSToPDF.h"
#include "foundation/HString.h"
#include "foundation/sixbit.h"
#include "foundation/zip.h"

namespace {

namespace fs = std::filesystem;

// The sample is 36 bytes, with CR as its only line end. The tests compare it byte for byte with
// what each reader returns, so a reader that changed the line ends would fail.
const std::string kText = "\\INFORMATION\r{\r}\r\\CONTENT\r{\r\\T(1)\r}\r";

// The text compressed and packed, plain or in the web form.
std::string Packed(bool web) {
  // The handle is this function's to free. Its bytes are read through a raw pointer below, so it
  // is disposed only after the packing.
  Handle zipped = zip(kText.data(), UInt32(kText.size()));
  const SInt32 n = SInt32(GetHandleSize(zipped));
  // Each character carries six bits, so n bytes need 4n/3 characters, rounded up by the + 2, and 9
  // spare are added. For n = 40 that is 162 / 3 + 9 = 63. The packer returns how many it wrote,
  // and the resize drops the rest.
  std::string out(size_t(4 * n + 2) / 3 + 9, '\0');
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(*zipped);
  out.resize(size_t(web ? make6BitWebData(bytes, out.data(), n) : make6BitData(bytes, out.data(), n)));
  DisposeHandle(zipped);
  return out;
}

// Bytes owned exactly: a reader that reads past them is caught by the
// address sanitizer.
std::string_view Exact(const std::string& bytes) { return bytes; }

// Only the very last character may be missing: a text cut in half, or a bare "KVF.", has to be
// refused rather than unpacked in part.
TEST(EmbeddedReaders, PackedTextUnpacksWholeOrCutByItsLastByte) {
  const std::string web = Packed(true);
  for (const std::string& packed : {web, web.substr(0, web.size() - 1), Packed(false)}) {
    SCOPED_TRACE(packed.substr(packed.size() - 6));
    std::string kvf;
    ASSERT_TRUE(CLoadKVEPS::UnpackKVF(packed, kvf));
    EXPECT_EQ(kvf, kText);
  }
  std::string kvf;
  EXPECT_FALSE(CLoadKVEPS::UnpackKVF("KVF.", kvf));
  EXPECT_FALSE(CLoadKVEPS::UnpackKVF(web.substr(0, web.size() / 2), kvf));
}

// The three carriers of packed text in pictures, each with what follows the
// text in its file; none holds the marker of another.
TEST(EmbeddedReaders, EachPictureCarrierIsFoundOnItsOwn) {
  const std::string web = Packed(true);
  // GIF: sub-blocks of 32 bytes, each after a count of 0x20, the last padded.
  std::string gif = "GIF89a....!\xFF\x0BKestroviKVF";
  // The space serves twice: as the count byte, 0x20 = 32, and as the padding. A text of 70
  // characters gives blocks starting at 0, 32 and 64, the last with 6 characters and 26 spaces.
  // The reader must drop the counts and the padding to get the text back.
  for (size_t at = 0; at < web.size(); at += 32) gif += ' ' + (web.substr(at, 32) + std::string(32, ' ')).substr(0, 32);
  // A block of length zero ends the GIF's sub-blocks, and ";" ends the file.
  gif += std::string(1, '\0') + ";";
  // NUL bytes are added as std::string(1, '\0') because a plain literal would end at them. The
  // JPEG literal is split before "Dezodavov" because D is a hex digit and would be taken into the
  // \x10 escape.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"PNG", "\x89PNG\r\n\x1A\n....tEXtDezodavov" + std::string(1, '\0') + web + "\x12\x34\x56\x78" +
                  std::string(4, '\0') + "IEND\xAE\x42\x60\x82"},
      {"PNG cut by one", "....tEXtDezodavov" + std::string(1, '\0') + web.substr(0, web.size() - 1)},
      {"JPEG", "\xFF\xD8\xFF\xE0....\xFF\xFE\x01\x10" "Dezodavov" + web + "\xFF\xDB" + std::string(1, '\0') + "C"},
      {"GIF", gif},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The version search ignores the last 20 bytes, so without this filler a marker close to the
    // end could be missed.
    const std::string bytes = c.bytes + std::string(20, '\x01');
    EXPECT_EQ(CLoadKVEPS::getPICTClipVersion(bytes), CLoadKVEPS::kPackedText);
    std::string kvf;
    ASSERT_TRUE(CLoadKVEPS::ConvertPICTClipToKVFM(Exact(bytes), kvf));
    EXPECT_EQ(kvf, kText);
    // The text running into the very end of the data.
    EXPECT_TRUE(CLoadKVEPS::ReadKVF6bitToHandle(Exact(c.bytes), kvf));
  }
}

// Where a marker stands decides: "..DSMT5" and 15 more bytes make 22, so the marker at offset 2 is
// the first of the last 20 bytes and does not count. With 20 bytes after it, it would.
TEST(EmbeddedReaders, ClipVersionsLookOnlyBeforeTheLastTwentyBytes) {
  const std::string pad(20, 'x');
  const struct {
    std::string bytes;
    // 0 means no known clip. Between DSMT5 and DSMT6 the one that comes first wins, 1050 or 1060,
    // but DSMT5 wins over \xB7xpr (1030) even when it comes later.
    int version;
  } cases[] = {
      {"", 0},
      {"KVCL35#", 0},  // shorter than 20 bytes
      {"..KVCL30##########" + pad, 30},
      {"..KVCL35##########" + pad, 35},
      {"..KVCL35##########", 0},  // the magic among the last 20 bytes
      {"DSMT5...KVCL35##########" + pad, 35},  // the program's clip first
      {"DSMT6..DSMT5" + pad, 1060},
      {"..DSMT5..DSMT6" + pad, 1050},
      {"\xB7xpr..DSMT5" + pad, 1050},
      {"..\xB7xpr" + pad, 1030},
      {"..DSMT5" + std::string(15, 'x'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(CLoadKVEPS::getPICTClipVersion(Exact(c.bytes)), c.version);
  }
}

TEST(EmbeddedReaders, ClipDataStandsBetweenRunsOfExactlyTenHashes) {
  // A run of ten opens the data and the next run of ten closes it, and a later pair adds to the
  // same output: "a" and "b" are joined and the "--" between the pairs is dropped. Eleven hashes
  // inside open data are data themselves. Data that is never closed is still returned.
  const std::string ten(10, '#'), eleven(11, '#');
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"KVCL30" + ten + "abc" + ten + "junk", "abc"},
      {"KVCL30" + ten + "a" + eleven + "b" + ten, "a" + eleven + "b"},
      {eleven + "x" + ten + "ab" + ten, "ab"},  // eleven open nothing
      {ten + "a" + ten + "--" + ten + "b" + ten, "ab"},
      {ten + "ab###", "ab"},  // '#' at the very end are not written
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string kvf;
    CLoadKVEPS::ReadClip30ToHandle(Exact(c.bytes), kvf);
    EXPECT_EQ(kvf, c.text);
  }
  // Here the bytes between the two runs are packed, so this reader must also unpack them, where
  // the version 30 reader returns them as they stand.
  const std::string clip35 = "KVCL35" + ten + Packed(false) + ten + "more";
  std::string kvf;
  ASSERT_TRUE(CLoadKVEPS::ReadClip35ToHandle(Exact(clip35), kvf));
  EXPECT_EQ(kvf, kText);
}

// The EPS block whatever the line ends; without its end line it runs to the
// end of the text; a block under 10 characters is no equation.
TEST(EmbeddedReaders, TheEPSBlockIsReadWhateverTheLineEnds) {
  std::string packed = Packed(false);
  // The split needs a packed text of at least 50 characters, as substr throws when its start is
  // past the end.
  const std::string half1 = packed.substr(0, 50), half2 = packed.substr(50);
  for (const char* end : {"\r", "\n", "\r\n"}) {
    SCOPED_TRACE(end == std::string("\r\n") ? "CR LF" : end[0] == '\r' ? "CR" : "LF");
    // The first data line begins with "%% " and the second with "%%" alone: the reader has to
    // accept both prefixes and join the lines without them.
    const std::string eps = std::string("%!PS-Adobe-3.0 EPSF-3.0") + end + "%%KVFDataBegin" + end + "%% " + half1 +
                            end + "%%" + half2 + end + "%%KVFDataEnd" + end + "%%EndComments" + end;
    std::string kvf;
    ASSERT_TRUE(CLoadKVEPS::loadFromEPSData(Exact(eps), kvf));
    EXPECT_EQ(kvf, kText);
    const std::string unended = eps.substr(0, eps.find("%%KVFDataEnd"));
    std::string block;
    // This call stops at the packed text, with prefixes and line ends removed. loadFromEPSData
    // goes on to unpack it.
    EXPECT_TRUE(CLoadKVEPS::getKVDataFromKVEPS(Exact(unended), block));
    EXPECT_EQ(block, packed);
  }
  std::string kvf;
  // The block holds nine characters, one short of the least accepted. The next text ends straight
  // after the begin line, with no data at all.
  EXPECT_FALSE(CLoadKVEPS::loadFromEPSData("x\r%%KVFDataBegin\r%% 123456789\r%%KVFDataEnd\r", kvf));
  EXPECT_FALSE(CLoadKVEPS::loadFromEPSData("x\r%%KVFDataBegin", kvf));
  EXPECT_FALSE(CLoadKVEPS::loadFromEPSData(" %%KVFDataBegin\r%% " + packed + "\r", kvf)) << "not a line start";
}

TEST(EmbeddedReaders, MetafileBlocksAreReadOnlyWithinTheData) {
  Handle zipped = zip(kText.data(), UInt32(kText.size()));
  // Metafiles hold the compressed bytes themselves, not the six-bit text. The size is passed
  // because those bytes may include NULs.
  const std::string block(*zipped, size_t(GetHandleSize(zipped)));
  DisposeHandle(zipped);
  // Four bytes, lowest first: 5 becomes 05 00 00 00. The braces make a string of exactly these
  // four characters, zeros included.
  auto length = [](UInt32 n) { return std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)}; };
  std::string kvf;
  // A length past the end is skipped, and the search goes on to the real one.
  const std::string wmf = "..Dezodavov" + length(1u << 30) + "..Dezodavov" + length(UInt32(block.size())) + block;
  ASSERT_TRUE(CLoadKVEPS::loadWMFData(Exact(wmf), kvf));
  EXPECT_EQ(kvf, kText);
  // Four ways to run short: no length at all, one byte of its four, a length of 5 before only four
  // bytes, and the real block without its last byte.
  for (const std::string& cut : {std::string("Dezodavov"), std::string("Dezodavov\x05"), "Dezodavov" + length(5) + "abcd",
                                 "..Dezodavov" + length(UInt32(block.size())) + block.substr(0, block.size() - 1)})
    EXPECT_FALSE(CLoadKVEPS::loadWMFData(Exact(cut), kvf));
}

TEST(EmbeddedReaders, MathTypeCommentsAndTheirLostSpaces) {
  const std::string eps = "%!PS\r%MathType!MathML!\r%<mathdisplay='block'><mi>x</mi>\r%</math>\r/end\r%ignored\r";
  std::string mathml;
  // The lines after the marker are joined without their "%" and line ends. The first line that
  // lacks a "%", here "/end", closes the data, so "%ignored" stays out.
  ASSERT_TRUE(CLoadKVEPS::getMathTypeDataFromKVEPS(Exact(eps), mathml));
  EXPECT_EQ(mathml, "<mathdisplay='block'><mi>x</mi></math>");
  // Spaces come back after "<?xml", after "<math" and before that tag's ">", and in
  // "<mostretchy='false'". The same tag with 'true' is left as it was.
  EXPECT_EQ(CLoadKVEPS::AddSpacetoMathTypeMathML("<?xmlversion='1.0'?><mathdisplay='block'><mostretchy='false'>"
                                                 "</mo><mostretchy='true'>"),
            "<?xml version='1.0'?><math display='block' ><mo stretchy='false'></mo><mostretchy='true'>");
}

// An EPS is read in its first 204800 bytes (of a DOS EPS, its PostScript
// section), a PDF whole.
TEST(EmbeddedReaders, EPSFilesAreReadInPartPDFFilesWhole) {
  // The process number keeps test programs running at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("dz_readers_" + std::to_string(getpid()));
  fs::create_directories(folder);
  // 15 + 300000 bytes, well over the 204800 that are read of an EPS. Both files get the same
  // content, so only the extension can make the difference in what is loaded.
  const std::string big = "%!PS-Adobe-3.0\r" + std::string(300000, 'x');
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(folder / "a.eps", std::ios::binary) << big;
  std::ofstream(folder / "a.pdf", std::ios::binary) << big;
  // The PostScript section at offset 32, 120 bytes long.
  std::string dos("\xC5\xD0\xD3\xC6\x20\0\0\0\x78\0\0\0", 12);
  // 12 header bytes and 20 NULs reach offset 32 (0x20), where the 120 (0x78) bytes of the section
  // start. "tail" lies after the section and must not be returned.
  dos += std::string(20, '\0') + std::string(120, 'p') + "tail";
  std::ofstream(folder / "dos.eps", std::ios::binary) << std::string(dos.data(), dos.size());
  std::string data;
  ASSERT_TRUE(CLoadKVEPS::loadEPS(folder / "a.eps", data));
  EXPECT_EQ(data.size(), CLoadKVEPS::kMaxEPSBytes);
  ASSERT_TRUE(CLoadKVEPS::loadEPS(folder / "a.pdf", data));
  EXPECT_EQ(data.size(), big.size());
  ASSERT_TRUE(CLoadKVEPS::loadEPS(folder / "dos.eps", data));
  EXPECT_EQ(data, std::string(120, 'p'));
  EXPECT_FALSE(CLoadKVEPS::loadEPS(folder / "missing.eps", data));
  fs::remove_all(folder);
}

TEST(EmbeddedReaders, LinesEndAtEveryCarriageReturnAndLineFeed) {
  EXPECT_EQ(CLoadKVEPS::getLineCount("a\r\nb\rc"), 3);
  EXPECT_EQ(CLoadKVEPS::getLine("a\r\nb\rc", 1), "");
  EXPECT_EQ(CLoadKVEPS::getLine("a\r\nb\rc", 2), "b");
  EXPECT_EQ(CLoadKVEPS::getLine("a\r\nb\rc", 3), "c");
  // A line number past the end gives an empty string, and a line longer than 255 characters is cut
  // to 255.
  EXPECT_EQ(CLoadKVEPS::getLine("a\r", 5), "");
  EXPECT_EQ(CLoadKVEPS::getLine(std::string(300, 'y'), 0).size(), 255u);
}

TEST(EmbeddedReaders, TheBundledMathMLDTDIsALocalFile) {
  std::string path;
  ASSERT_TRUE(CLoadKVEPS::GetMathMLDTDPath(path));
  EXPECT_TRUE(fs::is_regular_file(path)) << path;
  EXPECT_EQ(path.find("/Volumes/"), std::string::npos);
  EXPECT_EQ(path.find("://"), std::string::npos);
}

// ---- The PDF comment block ----

TEST(PdfBlock, GoesBeforeTheLastStartxrefWhateverBytesComeFirst) {
  // A search that treated the PDF as a C string would stop at this byte and never reach
  // "startxref". With no "startxref" at all, the block goes at the end.
  const std::string nul(1, '\0');
  const struct {
    const char* name;
    std::string pdf, expected;
  } cases[] = {
      {"NUL before it", "%PDF-1.7\r%" + nul + "\xE2\r1 0 obj\rstartxref\r9\r%%EOF\r",
       "%PDF-1.7\r%" + nul + "\xE2\r1 0 obj\r[B]startxref\r9\r%%EOF\r"},
      {"updated file", "%PDF-1.7\rstartxref\r9\r%%EOF\rmore\rstartxref\r99\r%%EOF\r",
       "%PDF-1.7\rstartxref\r9\r%%EOF\rmore\r[B]startxref\r99\r%%EOF\r"},
      {"none", "%PDF-1.7\r", "%PDF-1.7\r[B]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string pdf = c.pdf;
    pdf_insert_block(pdf, "[B]");
    EXPECT_EQ(pdf, c.expected);
  }
}

TEST(PdfBlock, LinesOfTheBlock) {
  // tm_mon counts from 0, so 2 prints as month 3. Month and day print without a leading zero, hour
  // and minute with one: 08:05.
  std::tm now{};
  now.tm_year = 2026 - 1900;
  now.tm_mon = 2;
  now.tm_mday = 9;
  now.tm_hour = 8;
  now.tm_min = 5;
  const PdfMeasures m{197.25, 87.5, 49.78125};
  // 250 characters, written as lines of 100, 100 and 50. Measures print with three decimals, so
  // 49.78125 becomes 49.781.
  const std::string packed = std::string(100, 'a') + std::string(100, 'b') + std::string(50, 'c');
  EXPECT_EQ(pdf_comment_block(now, 100, m, packed),
            "\r%%Creator: Dezodavov Rire Edition Mac v9.77, 2026.3.9 08:05 \r"
            "%%BoundingBox: 0.000 0.000 197.250 87.500\r%%Baseline: 49.781\r%%KVFDataBegin\r%% " +
                std::string(100, 'a') + "\r%% " + std::string(100, 'b') + "\r%% " + std::string(50, 'c') +
                "\r%%KVFDataEnd\r");
  // A scale other than 100 adds its own line before the bounding box. At 100, as above, there is
  // none.
  const std::string scaled = pdf_comment_block(now, 150, m, "xyz");
  EXPECT_NE(scaled.find("\r%%Scale = 150 % \r%%BoundingBox"), std::string::npos) << scaled;
}

TEST(PdfBlock, MeasuresComeFromTheEPSHeader) {
  PdfMeasures m;
  ASSERT_TRUE(pdf_measures_of_eps("%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 0 0 9 9\r"
                                  "%%HiResBoundingBox: -1.5000 2.0000 10.2500 8.0000\r%%Baseline: 3.125\r"
                                  "%%EndComments\r",
                                  m));
  // 10.25 - (-1.5) = 11.75 and 8 - 2 = 6: the high-resolution box is used, not the 9 by 9 one
  // before it.
  EXPECT_DOUBLE_EQ(m.width, 11.75);
  EXPECT_DOUBLE_EQ(m.height, 6);
  EXPECT_DOUBLE_EQ(m.baseline, 3.125);
  // A box of three numbers is refused, and so is a box that stands after "%%EndComments", where
  // the header is over.
  EXPECT_FALSE(pdf_measures_of_eps("%!PS\r%%HiResBoundingBox: 1 2 3\r%%Baseline: 1\r", m));
  EXPECT_FALSE(pdf_measures_of_eps("%!PS\r%%EndComments\r%%HiResBoundingBox: 1 2 3 4\r%%Baseline: 1\r", m));
}

}  // namespace

// The equation of an SVG stands in the first comment among the root's
// children that begins with "KVFDATA"; nothing else counts, and a text that
// declares entities is not parsed at all.
TEST(EmbeddedReaders, TheSvgCommentIsTheRootsFirstKeywordChild) {
  const std::string web = Packed(true);
  const std::string comment = "<!--KVFDATA" + web + "-->";
  const std::string open = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
  // The text counts only up to its first NUL, so junk after the root does no harm, while a NUL
  // inside the comment leaves it unclosed. An empty first keyword comment ends the search: the
  // good one after it is not tried. The nested entities would grow tenfold at each step, "&c;" to
  // 1000 characters.
  const struct {
    const char* name;
    std::string svg;
    bool found;
  } cases[] = {
      {"first child", open + comment + "<rect/></svg>", true},
      {"after other children and comments", open + "<rect/><!--x-->" + comment + "</svg>", true},
      {"the first of two wins", open + comment + "<!--KVFDATAnothing--></svg>", true},
      {"cut at a NUL after the root", open + comment + "</svg>" + std::string(1, '\0') + "<junk", true},
      {"cut at a NUL inside the comment", open + "<!--KVFDATA" + web.substr(0, 9) + '\0' + web.substr(9) + "--></svg>", false},
      {"the first of two is empty", open + "<!--KVFDATA-->" + comment + "</svg>", false},
      {"keyword only", open + "<!--KVFDATA--></svg>", false},
      {"lower case", open + "<!--kvfdata" + web + "--></svg>", false},
      {"space first", open + "<!-- KVFDATA" + web + "--></svg>", false},
      {"before the root", comment + open + "</svg>", false},
      {"nested", open + "<g>" + comment + "</g></svg>", false},
      {"no comment", open + "</svg>", false},
      {"not XML", "<svg>" + comment, false},
      {"billion laughs", "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>" + open + "&c;" + comment + "</svg>", false},
      {"external entity", "<!DOCTYPE svg [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + open + "<text>&x;</text>" +
                              comment + "</svg>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The preset value shows that a failed load leaves the caller's string alone.
    std::string kvf = "untouched";
    EXPECT_EQ(CLoadKVEPS::loadSVGData(Exact(c.svg), kvf), c.found);
    EXPECT_EQ(kvf, c.found ? kText : "untouched");
  }
}

// A file larger than any document is refused before it is read.
TEST(EmbeddedReaders, AnSvgFileLargerThanTheDocumentLimitIsNotRead) {
  const fs::path file = fs::temp_directory_path() / ("dz-large-" + std::to_string(getpid()) + ".svg");
  {
    // The inner block closes the stream, so its text is in the file before the file is resized.
    std::ofstream out(file, std::ios::binary);
    out << "<svg><!--KVFDATA" << Packed(true) << "-->";
  }
  fs::resize_file(file, std::uintmax_t(200) << 20);  // sparse: nothing is written
  std::string kvf;
  EXPECT_FALSE(CLoadKVEPS::loadSVG(file, kvf));
  fs::remove(file);
}
