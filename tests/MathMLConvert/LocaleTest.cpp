// The engine writes numbers as the "C" locale does whatever the process's
// locale: sizes in MathML and in KVF attribute lists, colour weights in the
// settings, LaTeX nudges.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlPreference.h"
#include "tests/support/NumericLocale.h"

TEST(Numbers, IgnoreADecimalCommaLocale) {
  eqtest::DecimalCommaLocale comma;
  ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/install-deps";

  CMlBox outer;
  CMlBox* node = outer.AddChild(std::make_unique<CMlBox>());
  CMlAttribute& a = node->EditAttribute();
  a.m_bSet = true;
  a.m_iFace = 2;
  a.m_iColorIndex = 3;
  a.m_dSize = 12.5;
  EXPECT_EQ(node->GetFontSize(), "12.5pt");
  st_import_param mac{};
  mac.nPlatform = 1;
  mac.nVersion = 977;
  EXPECT_EQ(node->GenerateKvfAttribute(mac, 0, true), "[,,,,,,12.5,2,3,1]");

  CMlContext context;
  context.Settings().SetColor({3, "Half", 0, 65535, 0, 0.5});
  EXPECT_NE(context.Settings().GenerateKvf(mac).find("\\CLR(3,Half,1,1,0,65535,0,0,0.5)\n"), std::string::npos);

  st_export_param_ltx latex{};
  std::memcpy(latex.szLineEnd, "\r\n", 3);
  outer.SetAttribute(a);
  a.m_iNudgeX = 66;
  EXPECT_EQ(node->GenarateLatexAttribute(context, "x", latex), "\\kern0.3emx");
}
