// Files that carry MathType equation data, opened through the program's
// readers as a user's file would be: an EPS with the MTEF text lines,
// placeable and standard metafiles and a PICT file each give the equation
// the data holds, version 3 data as well as version 5.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "exchange/EmbeddedEquations.h"
#include "model/CEqn.h"
#include "model/kvf/KvfState.h"
#include "preferences/CPref.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/MtefWriter.h"
#include "tests/support/TestTrees.h"

namespace {

namespace fs = std::filesystem;

class OpenMathTypeFiles : public eqtest::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    saved_ = CPref::GetDefault();
    CPref::GetDefault().useMTEFIfFound = 1;
    CPref::GetDefault().mathTypeUseMathMLOverMTEF = 0;
    kvf_set_environment(&eqtest::FixtureKvfEnvironment());
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    kvf_set_environment(nullptr);
    static_cast<ImportExportOption&>(CPref::GetDefault()) = saved_;
    DocumentTest::TearDown();
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path file = folder_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  // The tree the KVF text opens as; empty when it opens as none.
  static std::string TreeOf(const std::string& kvf) {
    CEqn doc;
    return eqtest::LoadEquation(doc, kvf) ? eqtest::Shape(doc.m_root) : "";
  }

  fs::path folder_ = fs::temp_directory_path() / ("dz_open_mtef_" + std::to_string(getpid()));
  ImportExportOption saved_;
};

// x over 2, as both versions write it (whole groups of three bytes, as the
// text form gives them back).
std::string Padded(std::string mtef) { return mtef + std::string((3 - mtef.size() % 3) % 3, '\0'); }
const std::string kFive = Padded(mtef::Equation(
    mtef::Line(mtef::Tmpl(11, 0, mtef::Line(mtef::Var('x')) + mtef::Line(mtef::Char(mtef::kNumber, '2'))))));
const std::string kThree = Padded(mtef::v3::Equation(mtef::v3::Line(
    mtef::v3::Tmpl(14, 0, mtef::v3::Line(mtef::v3::Var('x')) + mtef::v3::Line(mtef::v3::Char(mtef::kNumber, '2'))))));

TEST_F(OpenMathTypeFiles, EveryFileGivesTheEquation) {
  std::string direct;
  ASSERT_TRUE(ImportFromMathType(kFive.data(), int(kFive.size()), direct, latextest::MacParams()));
  const std::string fraction = TreeOf(direct);
  ASSERT_NE(fraction, "");
  const auto eps = [](const std::string& mtef) {
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 20\n" + mtef::AsText(mtef, "\n", "%") + "showpage\n";
  };
  for (const std::string& mtef : {kFive, kThree}) {
    SCOPED_TRACE(mtef == kFive ? "version 5" : "version 3");
    std::string kvf;
    EXPECT_TRUE(CLoadKVEPS::load(Write("a.eps", eps(mtef)), kvf));
    EXPECT_EQ(TreeOf(kvf), fraction);
    kvf.clear();
    EXPECT_TRUE(CLoadKVEPS::loadWMF(Write("a.wmf", mtef::AsPlaceableMetafile(mtef, 1)), kvf));
    EXPECT_EQ(TreeOf(kvf), fraction);
    kvf.clear();
    EXPECT_TRUE(CLoadKVEPS::loadWMF(Write("b.wmf", mtef::AsStandardMetafile(mtef, 2)), kvf));
    EXPECT_EQ(TreeOf(kvf), fraction);
  }
  // A PICT is taken for MathType's by its version 5 application key.
  std::string kvf;
  EXPECT_TRUE(CLoadKVEPS::ConvertPICTFileToKVFM(Write("a.pict", mtef::AsPict(kFive, true)), kvf));
  EXPECT_EQ(TreeOf(kvf), fraction);
}

TEST_F(OpenMathTypeFiles, BrokenDataOpensNothing) {
  std::string cut = kThree.substr(0, kThree.size() - 6);
  std::string kvf;
  EXPECT_FALSE(CLoadKVEPS::loadWMF(Write("cut.wmf", mtef::AsStandardMetafile(cut, 1)), kvf));
  EXPECT_EQ(MlLastReport().error.m_iCode, 15);
  // A metafile record whose size runs past the file.
  std::string overflow = mtef::AsStandardMetafile(kThree, 1);
  overflow[18] = char(0xFF), overflow[19] = char(0xFF), overflow[20] = char(0xFF), overflow[21] = char(0x7F);
  EXPECT_FALSE(CLoadKVEPS::loadWMF(Write("overflow.wmf", overflow), kvf));
  EXPECT_EQ(MlLastReport().error.m_iCode, 14);
}

}  // namespace
