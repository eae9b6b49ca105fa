// File kinds by type, creator, name and first bytes, and the file object's
// writes.
#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <filesystem>
#include <fstream>

#include "exchange/CFileInspector.h"
#include "exchange/KVFile.h"
#include "platform/folders/Folders.h"

namespace {

namespace fs = std::filesystem;

// Checks how a file's kind is decided, and how a file object reads and writes, against real files
// in a temporary folder. Make puts bytes on disk under a chosen name and hands back the spec,
// which the tests pass to the CFileInspector predicates or to a KVFile. Each source of evidence is
// tested apart: neutral bytes leave the name to decide, a neutral name leaves the bytes or the
// type attribute to decide. The folder lives for one test, so files made earlier in the same test
// are still there for later lines.
class FileKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share this path, so they rely on TearDown emptying it.
    folder = fs::temp_directory_path() / ("dz_kinds_" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // An existing file of that name is truncated, so a second call swaps its contents. The temporary
  // stream closes at the end of its statement, so the bytes are written out before the spec is
  // returned.
  FSSpec Make(const std::string& name, const std::string& bytes = "plain") {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return FSSpec{path};
  }
  // Whether the folder's file system keeps user attributes.
  bool KeepsAttributes() {
    const FSSpec probe = Make("probe");
    // Setting an attribute is the test itself: setxattr returns 0 on success, and whether it can
    // depends on the file system that holds the folder.
    return setxattr(probe.path.c_str(), "user.dezodavov.probe", "x", 1, 0) == 0;
  }

  fs::path folder;
};

TEST_F(FileKinds, NamesDecideInTheOrderOpeningAsks) {
  struct Case {
    const char* name;
    bool kvf, clip, pict, eps, ascii, tex, mathml;
  };
  const Case cases[] = {
      {"a.kvf", true, true, false, false, false, false, false},  // lower case: names are upper-cased
      {"a.KvC", false, true, false, false, false, false, false},
      {".EPS", false, false, false, true, false, false, false},  // the whole name is the extension
      {"EPS", false, false, false, false, false, false, false},
      {"x.txt", false, false, false, false, true, true, false},  // both; AsciiMath is asked first
      {"x.PNG", false, false, true, false, false, false, false},
      {"x.jpeg", false, false, true, false, false, false, false},
      {"page.xhtml", false, false, false, false, false, false, true},
      {"a.kvf.bak", false, false, false, false, false, false, false},
  };
  // Every row goes through all seven predicates, because kinds overlap: "a.kvf" counts as document
  // and clip, while "a.kvf.bak" is neither, since the last extension counts.
  for (const Case& c : cases) {
    const FSSpec spec = Make(c.name);
    EXPECT_EQ(CFileInspector::isKVFDocument(spec), c.kvf) << c.name;
    EXPECT_EQ(CFileInspector::isKVClip(spec), c.clip) << c.name;
    EXPECT_EQ(CFileInspector::isKVPict(spec), c.pict) << c.name;
    EXPECT_EQ(CFileInspector::isKVEPS(spec), c.eps) << c.name;
    EXPECT_EQ(CFileInspector::isAsciiMath(spec), c.ascii) << c.name;
    EXPECT_EQ(CFileInspector::isTeX(spec), c.tex) << c.name;
    EXPECT_EQ(CFileInspector::isMathML(spec), c.mathml) << c.name;
  }
}

TEST_F(FileKinds, ExtensionsMatchInAnyCase) {
  EXPECT_TRUE(CFileInspector::isTeX(Make("f.ltx")));
  EXPECT_TRUE(CFileInspector::isMathML(Make("f.mathml")));
  EXPECT_TRUE(CFileInspector::isSpeechText(Make("f.mathtext")));
  EXPECT_FALSE(CFileInspector::isFileExtension("F.TEX", ".tex"));  // the compare itself counts case
}

TEST_F(FileKinds, FirstBytesStandInForAMissingType) {
  struct Case {
    // Built from a literal, so a row holding a zero byte would be cut short there; it would need
    // an explicit length.
    std::string bytes;
    OSType type;
  };
  // A signature must be complete: "%PDF-1.4" is recognised, but the bare "%PDF" gives 0.
  const Case cases[] = {
      {"\x89PNG\r\n\x1A\n....", FourCC("PNGf")},
      {"%PDF-1.4", FourCC("PDF ")},
      {"%!PS-Adobe-3.0 EPSF-3.0", FourCC("EPSF")},
      {"\xC5\xD0\xD3\xC6", FourCC("EPSF")},
      {"GIF89a", FourCC("GIFf")},
      {"\xFF\xD8\xFF\xE0", FourCC("JPEG")},
      {"<svg xmlns", FourCC("svg ")},
      {"<math>", FourCC("TEXT")},
      {"\\INFORMATION\r{", FourCC("KVFF")},
      {"\\INFORMATION{", 0},  // the compact form is no document
      {"%PDF", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CFileInspector::SniffFileType(c.bytes), c.type) << c.bytes;
  // A document without a name that says so is still a document.
  EXPECT_TRUE(CFileInspector::isKVFDocument(Make("noname", "\\INFORMATION\r{\r}")));
  EXPECT_FALSE(CFileInspector::isKVFDocument(Make("other", "\\INFORMATION{")));
}

TEST_F(FileKinds, OneFileIsLookedAtOnceForEveryTest) {
  // Opening asks the tests in turn of one file: the first that needs the
  // file's type looks, the others take that look (a .tex name asks four).
  const FSSpec spec = Make("formula.tex", "\\INFORMATION\r{\r}");
  const CFileInspector::File file(spec);
  // This call has to come before the rewrite below, since it makes the look that the object keeps.
  // Otherwise the first look would find the PDF bytes.
  EXPECT_TRUE(CFileInspector::isKVFDocument(file));
  Make("formula.tex", "%PDF-1.4");
  EXPECT_TRUE(CFileInspector::isKVFDocument(file)) << "looked at again";
  EXPECT_FALSE(CFileInspector::isKVEPS(file));
  EXPECT_TRUE(CFileInspector::isTeX(file));
  // Passing the spec instead of the File object starts afresh: the bytes are now "%PDF-1.4" and
  // ".tex" does not name a document, so the answer turns false.
  EXPECT_FALSE(CFileInspector::isKVFDocument(spec)) << "a new look sees the file as it is now";
}

TEST_F(FileKinds, TheTypeAttributeDecidesBeforeTheBytes) {
  if (!KeepsAttributes()) GTEST_SKIP() << "the temporary folder keeps no user attributes";
  // Neither this name nor these bytes suggest a document, so a true answer below can come from the
  // attribute alone.
  const FSSpec plain = Make("document", "not an equation");
  SetFileTypeAndCreator(plain.path, FourCC("KVFF"), FourCC("BWKV"));
  EXPECT_TRUE(CFileInspector::isKVFDocument(plain));
  // Starts at a nonzero value so that the 0 expected after the failed call proves the output was
  // cleared, not left untouched.
  OSType type = 1;
  EXPECT_FALSE(CFileInspector::getMathFileType(FSRef{plain.path}, &type)) << "'KVFF' without \".kvf\" has no math type";
  EXPECT_EQ(type, 0u);
  const FSSpec clip = Make("clip");
  SetFileTypeAndCreator(clip.path, FourCC("KVCL"), FourCC("BWKV"));
  EXPECT_TRUE(CFileInspector::isKVClip(clip));
  ASSERT_TRUE(CFileInspector::getMathFileType(FSRef{clip.path}, &type));
  EXPECT_EQ(type, FourCC("PICT"));
}

TEST_F(FileKinds, MathTypeByTypeThenExtension) {
  struct Case {
    const char* name;
    std::string bytes;
    OSType type;  // 0 for none
  };
  const Case cases[] = {
      {"a.kvc", "x", FourCC("PICT")}, {"a.BMP", "x", FourCC("PNGf")}, {"a.wmf", "x", FourCC("PNGf")},
      {"a.tex", "x", FourCC("LTeX")}, {"a.txt", "x", FourCC("AMAT")}, {"a.htm", "x", FourCC("MML ")},
      {"a.kvf", "x", FourCC("KVFF")}, {"a.dat", "x", 0},              {"noext", "x", 0},
      {"shot.kvf", "\x89PNG\r\n\x1A\n", FourCC("PNGf")},  // a picture type wins over the name
  };
  for (const Case& c : cases) {
    const FSSpec spec = Make(c.name, c.bytes);
    OSType type = 1;
    // The result and the output must agree: true goes with a nonzero type, false with 0.
    EXPECT_EQ(CFileInspector::getMathFileType(FSRef{spec.path}, &type), c.type != 0) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
  // The loop above left "a.kvf" in the folder and got a type for it, so the refusal here is due to
  // the null output pointer.
  EXPECT_FALSE(CFileInspector::getMathFileType(FSRef{folder / "a.kvf"}, nullptr));
}

TEST_F(FileKinds, AWriteReplacesTheWholeContents) {
  // Longer than the write that follows: without truncation, the ten digits would read back with
  // ninety x's behind them.
  const FSSpec spec = Make("ten.kvf", std::string(100, 'x'));
  KVFile file(spec);
  EXPECT_EQ(file.WriteDataFork("0123456789", 10), 10);
  EXPECT_EQ(file.ReadDataFork(), "0123456789");
  EXPECT_EQ(file.CopyName(), "ten.kvf");
  // The extra "." spells the same file differently, so a plain comparison of path strings would
  // fail here.
  EXPECT_TRUE(file.UsesSpecifier(FSSpec{folder / "." / "ten.kvf"}));
  // Contents read already are given without reading, until a write replaces them.
  KVFile held(spec, "held");
  // The disk holds "0123456789" at this point, so getting "held" shows that the file was not read.
  EXPECT_EQ(held.ReadDataFork(), "held");
  EXPECT_EQ(held.WriteDataFork("new", 3), 3);
  EXPECT_EQ(held.ReadDataFork(), "new");

  // The parent folder does not exist, so opening gives -1 and writing reports 0 bytes with an
  // error kept in LastError.
  KVFile nowhere(FSSpec{folder / "missing" / "x.kvf"});
  EXPECT_EQ(nowhere.OpenDataFork(fsRdWrPerm), -1);
  EXPECT_EQ(nowhere.WriteDataFork("abc", 3), 0);
  EXPECT_NE(nowhere.LastError(), noErr);
  EXPECT_EQ(KVFile(FSSpec{folder / "new.kvf"}).OpenDataFork(fsRdWrPerm), 1) << "a new file in a writable folder";
}

}  // namespace
