// Runs xmllint over a text, from an argument vector.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MathMLConvert/core/MlXML.h"

extern char** environ;

// True when xmllint --noout accepts the text. Named entities are read from
// the bundled MathML DTD, which a DOCTYPE put in front names; with valid,
// the text must also follow the DTD's content models.
inline bool XmllintAccepts(const std::string& xml, const std::string& rootName = "math", bool valid = false) {
  char path[] = "/tmp/dz_xmllint_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  {
    std::ofstream out(path, std::ios::binary);
    out << "<!DOCTYPE " << rootName << " SYSTEM \"" << DZ_SOURCE_DIR << "/resources/dtd/mathml2.dtd\">\n" << xml;
  }
  std::vector<std::string> args = {"xmllint", "--noout", "--nonet", valid ? "--valid" : "--loaddtd", path};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  int status = -1;
  if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
  std::remove(path);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A MathML document with a "math" root (prefixed when asked) for nodes to
// write into.
struct MathML {
  CMlXMLDocument doc;
  CMlXMLElement root;
  explicit MathML(const std::string& prefix = "") {
    if (!prefix.empty()) doc.SetPrefix(prefix);
    std::string name = prefix.empty() ? "math" : prefix + ":math";
    EXPECT_TRUE(doc.CreateByRoot(name, "http://www.w3.org/1998/Math/MathML"));
    root = doc.GetRootElement();
  }
  // The serialised root; every output is also checked with xmllint.
  std::string Xml(int format = 0) {
    std::string out;
    EXPECT_TRUE(doc.GetXML(format, out));
    std::size_t open = out.find('<');
    std::string root = out.substr(open + 1, out.find_first_of(" />", open) - open - 1);
    EXPECT_TRUE(XmllintAccepts(out, root)) << out;
    return out;
  }
  // The text a MathML writer hands out (after its last pass over the
  // serialised text), valid against the bundled DTD.
  std::string Final() {
    std::string out;
    EXPECT_TRUE(doc.GetXML(0, out));
    out = MlReplaceAmpUnicode(out);
    EXPECT_TRUE(XmllintAccepts(out, "math", true)) << out;
    return out;
  }
};
