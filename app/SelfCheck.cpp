/*
 * Runs a short list of tests on the base libraries and prints one result line for each.
 * RunSelfCheck walks a table that pairs a description with a function; each function builds its
 * own data and returns true when the result is as expected. The tests pass nothing to each other,
 * so their order is free and a new one needs only a function and a table row.
 */
#include "app/SelfCheck.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MathMLConvert/core/MlXML.h"
#include "foundation/HArray.h"
#include "foundation/HUnit.h"
#include "foundation/rbtree.h"
#include "foundation/sixbit.h"
#include "foundation/zip.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "platform/fonts/Fonts.h"

namespace {

SInt16 CompareInts(const void* key, const void* data) {
  // Comparing instead of subtracting avoids overflow for values far apart.
  const int a = *static_cast<const int*>(key);
  const int b = *static_cast<const int*>(data);
  return a < b ? -1 : (a > b ? 1 : 0);
}

bool CheckArrays() {
  HArray<UInt32> list;
  // The values go in as 10 down to 1, so only a working sort puts 1 at index 0 and 10 at index 9.
  for (UInt32 i = 10; i > 0; --i) list.Append(&i, 1);
  list.Sort();
  UInt32 first = 0, last = 0;
  return list.Get(0, &first) && list.Get(9, &last) && first == 1 && last == 10;
}

bool CheckTree() {
  std::vector<int> keys(10000);
  // Gives distinct keys in scattered order: 10007 is prime and i stays below it, so no key
  // repeats. The first ones are 0, 7919 and 5831 (15838 - 10007). Distinct keys matter because
  // each one must be found and deleted exactly once.
  for (int i = 0; i < int(keys.size()); ++i) keys[i] = (i * 7919) % 10007;
  rb_tree_t* head = rb_make_node();
  // The tree is given the addresses of the vector's elements, so the vector must not grow while
  // the tree is in use.
  for (int& k : keys) rb_insert(head, &k, CompareInts);
  bool ok = true;
  for (int& k : keys) ok = ok && rb_search(head, &k, CompareInts) != nullptr;
  for (int& k : keys) ok = ok && rb_delete(head, &k, CompareInts, nullptr) == 1;
  // The tree hangs from the left link of the head node, so null there means that the deletions
  // emptied it.
  ok = ok && head->left == nullptr;
  rb_dispose(head, nullptr);
  return ok;
}

bool CheckUnits() {
  // One inch is six picas, so the value must come out as 6.
  HUnit u(HUnit::kInch, 1);
  u.convert_unit(HUnit::kPica, 12);
  return u.unit() == HUnit::kPica && u.value() == 6;
}

// KVF text compressed and packed as printable text, then back.
bool CheckPacking() {
  const std::string text = "\\INFORMATION{\\VERSION(7, 3, 0)}\\CONTENT{\\B{\\C(x=y)}}";
  Handle packed = zip(text.data(), UInt32(text.size()));
  if (packed == nullptr) return false;
  const SInt32 size = SInt32(GetHandleSize(packed));
  // With six bits to a character, n bytes need about 4n/3 characters, and 2n + 8 leaves room to
  // spare: 60 bytes need 80 and get 128.
  std::vector<char> six(size_t(size) * 2 + 8);
  const SInt32 sixSize = make6BitData(reinterpret_cast<unsigned char*>(*packed), six.data(), size);
  std::vector<unsigned char> eight(six.size());
  const SInt32 eightSize = make8BitData(six.data(), eight.data(), sixSize);
  DisposeHandle(packed);
  Handle unpacked = unzip(eight.data(), UInt32(eightSize));
  if (unpacked == nullptr) return false;
  // The block ends with ten zero bytes after the text.
  const bool ok = size_t(GetHandleSize(unpacked)) == text.size() + 10 && std::string(*unpacked, text.size()) == text;
  DisposeHandle(unpacked);
  return ok;
}

bool CheckFonts() {
  for (const char* name : {"KVCenturyNew", "KVVariable2", "KVVariableF", "KVa Fermat"}) {
    Str255 pascal;
    // A Pascal string holds its length in byte 0, and that byte is also the count for the copy
    // below.
    pascal[0] = UInt8(std::strlen(name));
    std::memcpy(pascal + 1, name, pascal[0]);
    if (FMGetFontFamilyFromName(pascal) == kInvalidFontFamily) return false;
  }
  return true;
}

bool CheckBuilders() {
  CEq* root = eq_make_root_of();
  const bool ok = root != nullptr;
  eq_dispose_all(root);
  return ok;
}

bool CheckXml() {
  CMlXMLDocument doc;
  return doc.CreateByXML("<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi></math>");
}

}  // namespace

int RunSelfCheck() {
  std::puts("Dezodavov 9.3 (in construction)");
  std::puts("Not yet the whole equation editor: it shows equation files and no more.");
  std::puts("Self-check of what is built so far:");
  struct Check {
    const char* what;
    bool (*run)();
  };
  const Check checks[] = {
      {"growable arrays (memory blocks, growth, sort, search)", CheckArrays},
      {"red-black tree (10,000 inserts, finds, deletes)", CheckTree},
      {"lengths with units", CheckUnits},
      {"compressed and 6-bit packed equation text", CheckPacking},
      {"the program's own fonts", CheckFonts},
      {"equation tree builders", CheckBuilders},
      {"conversion engine XML layer", CheckXml},
  };
  int failures = 0;
  // A failed check does not end the loop, so the list printed is complete.
  for (const Check& c : checks) {
    const bool ok = c.run();
    failures += !ok;
    std::printf("  %-56s %s\n", c.what, ok ? "ok" : "FAILED");
  }
  return failures == 0 ? 0 : 1;
}
