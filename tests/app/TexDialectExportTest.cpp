// The TeX dialect as the application hands it out: a document saved as
// 'TEXT' holds the full dialect, and the editor's seam gives Copy the
// minimum-plain-TeX form.
#include <gtest/gtest.h>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "tests/app/DocumentTestSupport.h"

namespace {

using apptest::AppTest;

class TexDialectExport : public AppTest {};

// Saving under the 'TEXT' type does more than write a file: the last check expects the document
// itself to report that type afterwards.
TEST_F(TexDialectExport, SavingAsTextWritesTheFullDialectWithoutItsNul) {
  CEqDocument* document = Open(CopyFixture("equation-nested-radicals.kvf", "eq.kvf"));
  const std::filesystem::path path = folder / "eq.tex";
  ASSERT_TRUE(document->Plug_In_DoAESave(FSRef{path}, FourCC("TEXT")));
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.substr(0, 2), "$$");
  EXPECT_EQ(text.substr(text.size() - 2), "$$");
  // Searching for the character covers the whole string, embedded NULs included, so a terminator
  // copied into the file would be caught wherever it stood.
  EXPECT_EQ(text.find('\0'), std::string::npos);
  // The cube root tells the two forms apart: the same fixture gives "\root{3}\of{" here and
  // "\sqrt[3]{" through the seam below.
  EXPECT_NE(text.find("\\root{3}\\of{"), std::string::npos) << text;
  EXPECT_EQ(document->GetFileType(), FourCC("TEXT"));
}

TEST_F(TexDialectExport, TheEditorsSeamGivesTheMinimumPlainForm) {
  CEqDocument* document = Open(CopyFixture("equation-nested-radicals.kvf", "eq.kvf"));
  const auto write = eq_editor_services().write_tex_dialect;
  ASSERT_NE(write, nullptr);
  CEqEdit& editor = *document->GetEditor();
  HString out;
  ASSERT_TRUE(write(editor, editor.m_root, true, out));
  const std::string text(out.view());
  EXPECT_EQ(text.substr(0, 2), "$$");
  EXPECT_NE(text.find("\\sqrt[3]{"), std::string::npos) << text;
  EXPECT_EQ(text.find("\\root"), std::string::npos) << text;
  // Without a starting node the writer answers false.
  EXPECT_FALSE(write(editor, nullptr, true, out));
}

}  // namespace
