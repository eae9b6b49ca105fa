// The command line: every form the program accepts, and the lines it refuses
// (which end in the usage text and exit status 2).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using Action = CommandLine::Action;
using Args = std::vector<std::string>;

// One row: the arguments, the action expected and the fields expected with it. The last three
// members default to empty, so an accepted row that leaves them out still asserts that the parser
// left them empty.
struct Case {
  const char* name;
  Args args;
  Action action;
  Args files = {};
  std::string type = "";
  std::string output = "";
};

const Case kAccepted[] = {
    {"nothing opens the application", {}, Action::kOpenApplication},
    {"files open documents in order", {"b.kvf", "a.kvf"}, Action::kOpenDocuments, {"b.kvf", "a.kvf"}},
    {"a lone dash is a file name", {"-"}, Action::kOpenDocuments, {"-"}},
    {"after -- a dashed name is a file", {"--", "-x.kvf", "--print"}, Action::kOpenDocuments, {"-x.kvf", "--print"}},
    {"only -- opens the application", {"--"}, Action::kOpenApplication},
    {"print", {"--print", "a.kvf", "b.kvf"}, Action::kPrint, {"a.kvf", "b.kvf"}},
    {"print a dashed name after --", {"--print", "--", "-a.kvf"}, Action::kPrint, {"-a.kvf"}},
    {"export", {"--export", "PNGf", "-o", "out.png", "in.kvf"}, Action::kExport, {"in.kvf"}, "PNGf", "out.png"},
    {"export, output last", {"--export", "pdf", "a.kvf", "b.kvf", "--output", "dir"}, Action::kExport,
     {"a.kvf", "b.kvf"}, "pdf", "dir"},
    {"help", {"--help"}, Action::kHelp},
    {"short help", {"-h"}, Action::kHelp},
    {"version", {"--version"}, Action::kVersion},
};

// These rows give no files, type or output, because a refusal is checked by its action and error
// text alone. Help is refused both before and after a file name, so its position does not matter,
// and an empty output name counts as none.
const Case kRefused[] = {
    {"unknown option", {"--frobnicate"}, Action::kUsageError},
    {"unknown option among files", {"a.kvf", "-q"}, Action::kUsageError},
    {"print without files", {"--print"}, Action::kUsageError},
    {"print with an option", {"--print", "--export"}, Action::kUsageError},
    {"export without a type", {"--export"}, Action::kUsageError},
    {"export with an option for a type", {"--export", "-o", "out", "in.kvf"}, Action::kUsageError},
    {"export without output", {"--export", "PNGf", "in.kvf"}, Action::kUsageError},
    {"export with -o last and no name", {"--export", "PNGf", "in.kvf", "-o"}, Action::kUsageError},
    {"export with an empty output", {"--export", "PNGf", "-o", "", "in.kvf"}, Action::kUsageError},
    {"export with two outputs", {"--export", "PNGf", "-o", "a", "-o", "b", "in.kvf"}, Action::kUsageError},
    {"export without inputs", {"--export", "PNGf", "-o", "out.png"}, Action::kUsageError},
    {"help with more", {"--help", "a.kvf"}, Action::kUsageError},
    {"version with more", {"--version", "--help"}, Action::kUsageError},
    {"help after a file", {"a.kvf", "--help"}, Action::kUsageError},
};

class CommandLineCase : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineCase, ParsesAsListed) {
  const Case& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  EXPECT_EQ(line.action, c.action);
  // A refused row stops here; what the parser had gathered before it gave up is not part of the
  // contract.
  if (c.action == Action::kUsageError) {
    EXPECT_FALSE(line.error.empty()) << "a refusal says why";
    return;
  }
  EXPECT_EQ(line.files, c.files);
  EXPECT_EQ(line.exportType, c.type);
  EXPECT_EQ(line.output, c.output);
  EXPECT_TRUE(line.error.empty());
}

// GoogleTest takes letters, digits and underscores in a case name, so other characters become
// underscores: "print without files" is listed as print_without_files. Two rows of one table must
// still differ after this, or the names collide.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  // The cast matters because isalnum is undefined for a negative char.
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Accepted, CommandLineCase, ::testing::ValuesIn(kAccepted), CaseName);
INSTANTIATE_TEST_SUITE_P(Refused, CommandLineCase, ::testing::ValuesIn(kRefused), CaseName);

// Each form is looked for as an exact substring, so rewording or respacing the usage text fails
// here. The exit status is pinned as a number because scripts that run the program can depend on
// it.
TEST(CommandLineUsage, NamesEveryForm) {
  const std::string usage = CommandLineUsage();
  for (const char* form : {"FILE...", "--print FILE...", "--export TYPE -o OUT IN...", "--help", "--version"})
    EXPECT_NE(usage.find(form), std::string::npos) << form;
  EXPECT_EQ(kUsageExitStatus, 2);
}

}  // namespace
