// Runs xmllint over a text, from an argument vector, never over the network.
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

// True when xmllint with the options accepts every text, each as a file
// (one run for them all).
inline bool XmllintAcceptsFiles(const std::vector<std::string>& texts, std::vector<std::string> options) {
  std::vector<std::string> args = {"xmllint", "--noout", "--nonet"};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<std::string> paths;
  for (const std::string& text : texts) {
    char path[] = "/tmp/dz_xmllint_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) break;
    close(fd);
    std::ofstream(path, std::ios::binary) << text;
    paths.push_back(path);
    args.push_back(path);
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  int status = -1;
  if (paths.size() == texts.size() && posix_spawnp(&pid, "xmllint", nullptr, nullptr, argv.data(), environ) == 0)
    waitpid(pid, &status, 0);
  for (const std::string& path : paths) std::remove(path.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool XmllintAcceptsFile(const std::string& text, std::vector<std::string> options) {
  return XmllintAcceptsFiles({text}, std::move(options));
}

// True when xmllint --noout accepts the text. Named entities are read from
// the bundled MathML DTD, which a DOCTYPE put in front names; with valid,
// the text must also follow the DTD's content models.
inline bool XmllintAccepts(const std::string& xml, const std::string& rootName = "math", bool valid = false) {
  return XmllintAcceptsFile(
      "<!DOCTYPE " + rootName + " SYSTEM \"" + DZ_SOURCE_DIR + "/resources/dtd/mathml2.dtd\">\n" + xml,
      {valid ? "--valid" : "--loaddtd"});
}

// The text behind a DOCTYPE naming the bundled MathML 2 DTD, its elements
// named with the prefix "m:" when prefixed.
inline std::string WithMathMLDoctype(const std::string& xml, bool prefixed = false) {
  const std::string subset = prefixed
                                 ? " [<!ENTITY % MATHML.prefixed \"INCLUDE\"><!ENTITY % MATHML.prefix \"m\">]"
                                 : "";
  return "<!DOCTYPE " + std::string(prefixed ? "m:math" : "math") + " SYSTEM \"" + DZ_SOURCE_DIR +
         "/resources/dtd/mathml2.dtd\"" + subset + ">\n" + xml;
}

// True when the text is valid against the bundled MathML 2 DTD.
inline bool MathMLValid(const std::string& xml, bool prefixed = false) {
  return XmllintAcceptsFile(WithMathMLDoctype(xml, prefixed), {"--valid"});
}

// True when the text is well-formed XML.
inline bool WellFormed(const std::string& xml) { return XmllintAcceptsFile(xml, {}); }

// True when a page that names the XHTML 1.1 plus MathML 2.0 DTD is valid
// against it (found through the system's XML catalogue, w3c-sgml-lib).
inline bool XhtmlMathValid(const std::string& page) { return XmllintAcceptsFile(page, {"--valid"}); }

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
