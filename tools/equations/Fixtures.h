// The fixture set: each fixture is a file name, a line saying what it covers
// (the index repeats it) and the equation, built with the sketch language.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/CEqn.h"
#include "tools/equations/Sketch.h"

namespace fixtures {

struct Fixture {
  std::string file;
  std::string covers;
  // The root box; may add colours to the document it will be written from.
  std::function<CEq*(CEqn& doc)> build;
};
using FixtureList = std::vector<Fixture>;

// One per template kind 0-63, every slot filled.
void AddTemplateFixtures(FixtureList& out);
// One per stretchy kind, accent kind and box frame style, and the signs.
void AddSymbolFixtures(FixtureList& out);
// One per style and size class, and the node attributes, spaces, struts and
// character runs.
void AddStyleFixtures(FixtureList& out);
// Very long rows, big matrices, deep nesting.
void AddStressFixtures(FixtureList& out);
// Equations as a user would type them.
void AddRealisticFixtures(FixtureList& out);
// The drawing set: every frame style plain, filled and under its extra
// lines; a derivation taller than the export's 16-bit range.
void AddDrawingFixtures(FixtureList& out);

// A file-name form of a text: lower-case letters and digits, other runs of
// characters as one hyphen ("Left Right Fence" -> "left-right-fence").
std::string Slug(std::string_view text);
// A number with leading zeros to two digits.
std::string Number2(int n);

}  // namespace fixtures
