/*
 * Checks the text form of resources: a source text is parsed into a list of resources, and their
 * bytes are compared with ones written out by hand. Small texts take their images and files from
 * the fixtures folder, and the application's own files are parsed as well. Data can be made while
 * parsing or put off until first loaded; both ways must give the same bytes, and the tests pin
 * down which mistakes are found at which of the two moments.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/resources/ResourceFork.h"

namespace {

// An empty list stands for failure: whatever was parsed before the mistake is dropped, and the
// error text tells why.
std::vector<ForkResource> Parse(const std::string& text, std::string* error) {
  std::vector<ForkResource> out;
  if (!ParseResourceText(text, DZ_FIXTURES_DIR, &out, error)) out.clear();
  return out;
}

// Every resource file of the application reads without an error.
TEST(ResourceText, TheApplicationsFilesAreWellFormed) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(DZ_SOURCE_DIR) / "resources")) {
    if (entry.path().extension() != ".rsrc") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<ForkResource> out;
    std::string error;
    // The file's own folder is passed along because the images and files it names are looked up
    // from there.
    EXPECT_TRUE(ParseResourceText(text, entry.path().parent_path(), &out, &error)) << entry.path() << ": " << error;
    ++files;
  }
  // Without this the test would pass if the folder held no resource files.
  EXPECT_GT(files, 0);
}

// Covers comments, names, escapes, and the difference between a string list and plain bytes.
TEST(ResourceText, ItemsBecomeBytes) {
  std::string error;
  const auto out = Parse(
      "# comment\n"
      "resource 'STR#' 7 \"Caf\xC3\xA9\" {\n  \"a\"  # one\n  \"\\x80\\\"\"\n}\n"
      "resource 'fnt ' -2 { hex \"00 0a FF\" text \"ab\" }\n",
      &error);
  ASSERT_EQ(out.size(), 2u) << error;
  EXPECT_EQ(out[0].type, FourCC("STR#"));
  EXPECT_EQ(out[0].id, 7);
  EXPECT_TRUE(out[0].hasName);
  // The source is UTF-8 and the result Mac OS Roman, so the two bytes of the accented e become the
  // single byte 8E.
  EXPECT_EQ(out[0].name, "Caf\x8E");
  // A 'STR#' gets a 16-bit count, 2, and then each string behind its length byte: 2 + (1 + 1) + (1
  // + 2) = 7 bytes. The escape \x80 goes in as that very byte. The literal is split before the a,
  // which would otherwise be read as another hex digit.
  EXPECT_EQ(out[0].data, std::string("\x00\x02\x01" "a\x02\x80\"", 7));
  EXPECT_EQ(out[1].type, FourCC("fnt "));
  EXPECT_EQ(out[1].id, -2);
  EXPECT_FALSE(out[1].hasName);
  EXPECT_EQ(out[1].data, std::string("\x00\x0A\xFF" "ab", 5));
}

TEST(ResourceText, ColourIconsFromPngImages) {
  std::string error;
  const auto out = Parse("resource 'cicn' 1000 { png \"icon-3x2.png\" }", &error);
  ASSERT_EQ(out.size(), 1u) << error;
  const std::string& d = out[0].data;
  // A 12-byte header, then 3 x 2 pixels of 4 bytes each, 36 in all.
  ASSERT_EQ(d.size(), 12u + 3 * 2 * 4);
  EXPECT_EQ(d.substr(0, 12), std::string("\0\3\0\2\0\x20\0\x0C\0\0\0\0", 12));  // 3 x 2, 32 bits, 12 row bytes
  EXPECT_EQ(d.substr(12, 4), std::string("\xFF\xFF\0\0", 4));      // opaque red as alpha, red, green, blue
  // A row takes 12 bytes, so 16 bytes into the pixels is the second pixel of the second row.
  EXPECT_EQ(d.substr(12 + 16, 4), "\xFF\x28\x32\x3C");  // (40, 50, 60), second row
  // The png item is refused outside 'cicn', and a missing image is an error.
  EXPECT_TRUE(Parse("resource 'PICT' 1 { png \"icon-3x2.png\" }", &error).empty());
  EXPECT_TRUE(Parse("resource 'cicn' 1 { png \"missing.png\" }", &error).empty());
}

// The program's own resources make a picture's, an icon's and a layout's
// data when it is first loaded: the same data as made at once. A resource
// with more than its one file is read at once, and a file that is not there
// is a mistake either way.
TEST(ResourceText, DataMadeOnFirstLoadIsTheDataMadeAtOnce) {
  // The third resource puts closing braces in a string, in a type code and in a comment. Finding
  // the end of a block without reading its items must skip these three.
  const std::string text =
      "resource 'cicn' 1 { png \"icon-3x2.png\" }\n"
      "resource 'PICT' 2 { file \"icon-3x2.png\" }\n"
      "resource 'PPob' 3 { object 'wind' { int16 7 \"}{ #\\\" }\" type '}}}}' # a } in a comment\n"
      "  rect 1 2 3 4 } begin object 'pane' { int8 -1 } end }\n"
      "resource 'PICT' 4 { hex \"00\" file \"icon-3x2.png\" }\n";
  std::vector<ForkResource> now, later;
  std::string error;
  ASSERT_TRUE(ParseResourceText(text, DZ_FIXTURES_DIR, &now, &error)) << error;
  ASSERT_TRUE(ParseResourceText(text, DZ_FIXTURES_DIR, &later, &error, ReadData::kOnFirstLoad)) << error;
  ASSERT_EQ(now.size(), 4u);
  ASSERT_EQ(later.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    // The first three are put off: they carry a description of what to read and no data yet.
    ASSERT_TRUE(later[i].later) << i;
    EXPECT_TRUE(later[i].data.empty()) << i;
    std::string made;
    ASSERT_TRUE(ReadLaterData(*later[i].later, &made, &error)) << i << ": " << error;
    EXPECT_EQ(made, now[i].data) << i;
  }
  // Two items, hex and file, so this one was read while parsing.
  EXPECT_FALSE(later[3].later);
  EXPECT_EQ(later[3].data, now[3].data);
  // These fail even when data is put off: a file that is not there, a string without its end, and
  // two opening braces with one closing.
  for (const char* bad : {"resource 'PICT' 5 { file \"missing.pict\" }", "resource 'PPob' 6 { object 'wind' { \"open }",
                          "resource 'PPob' 7 { object 'wind' { int16 1 }"})
    EXPECT_FALSE(ParseResourceText(bad, DZ_FIXTURES_DIR, &later, &error, ReadData::kOnFirstLoad)) << bad;
  // Framed but malformed inside (an item, a text not in Mac OS Roman): found
  // when first loaded.
  std::string made;
  for (const char* framed : {"resource 'PPob' 8 { object 'wind' { int16 x } }",
                             "resource 'PPob' 9 { object 'wind' { \"\xE4\xB8\x80 }\" } }"}) {
    // Emptied so that front() is the resource of this text and not one from before.
    later.clear();
    ASSERT_TRUE(ParseResourceText(framed, DZ_FIXTURES_DIR, &later, &error, ReadData::kOnFirstLoad)) << framed;
    EXPECT_FALSE(ReadLaterData(*later.front().later, &made, &error)) << framed;
  }
  EXPECT_FALSE(ReadLaterData({std::filesystem::path(DZ_FIXTURES_DIR) / "latex-corpus.NOTICE", true, {}}, &made, &error))
      << "a named icon that is no PNG image";
}

// Each text has one mistake, and the error must contain the given words. Lines count from 1.
TEST(ResourceText, MistakesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Among the mistakes are a type of three letters, an id beyond 16 bits, half a hex byte, paths
  // that lead out of the folder, and an id used twice, which is reported at the second use. The
  // last two rows check the wording instead of the line.
  for (Case c : {Case{"resource 'ABC' 1 {}", "line 1"},
                 Case{"\nresource 'ABCD' 99999 {}", "line 2"},
                 Case{"resource 'ABCD' 1 { \"\xE4\xB8\x80\" }", "line 1"},    // not in Mac OS Roman
                 Case{"resource 'ABCD' 1 { hex \"0\" }", "line 1"},
                 Case{"resource 'ABCD' 1 { file \"../secret\" }", "line 1"},
                 Case{"resource 'ABCD' 1 { file \"/etc/passwd\" }", "line 1"},
                 Case{"resource 'ABCD' 1 { file \"missing.bin\" }", "line 1"},
                 Case{"resource 'ABCD' 1 { file \".\" }", "line 1"},  // a folder is no file
                 Case{"resource 'ABCD' 1 {}\nresource 'ABCD' 1 {}", "line 2"},
                 Case{"resource 'ABCD' 1 { \"a\"", "missing"},
                 Case{"resource 'ABCD' 1 { bogus }", "unknown item"}}) {
    std::string error;
    EXPECT_TRUE(Parse(c.text, &error).empty()) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}

}  // namespace
