// The fixture of the LaTeX import tests whose results the model opens.
#pragma once

#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"

namespace latextest {

// A test whose imports the model opens, in the fixtures' KVF environment.
class DocumentTest : public eqtest::DocumentTest {
 protected:
  void SetUp() override {
    eqtest::DocumentTest::SetUp();
    kvf_set_environment(&eqtest::FixtureKvfEnvironment());
  }
  void TearDown() override {
    kvf_set_environment(nullptr);
    eqtest::DocumentTest::TearDown();
  }
};

}  // namespace latextest
