// The tables through which the content objects plug into the reader and the
// writer: readers by command name or single character, writers by node type.
#include "model/kvf/ContentObjects.h"

#include <array>

#include "model/kvf/ContentReader.h"
#include "model/EqTree.h"
#include "model/kvf/KvfReader.h"
#include "model/kvf/KvfWriter.h"
#include "platform/base/ShortNames.h"

namespace {

CEq* read_plain_box(CKvfReader& r, EQSIZE size) { return eq_load_box(r, EQBOX_FULL, size); }

// A matrix column stands only in a matrix, whose reader takes it itself; one
// anywhere else is read past and yields nothing (no tree could write it).
CEq* read_stray_column(CKvfReader& r, EQSIZE size) {
  eq_dispose_all(eq_load_rowbox(r, size));
  return nullptr;
}

// The content's most frequent objects first.
constexpr KvfObjectReader kObjectReaders[] = {
    {"C", eq_load_char},        {"B", read_plain_box},          {"T", eq_load_template},
    {"S", eq_load_symbol},      {"A", eq_load_accent_width_char}, {"V", eq_load_variable},
    {"SP", eq_load_space},      {"W", eq_load_word},            {"u", eq_load_unicode},
    {"M", eq_load_multibox},    {"R", read_stray_column},       {"L", eq_load_largeop},
    {"VS", eq_load_variable_symbol}, {"I", eq_load_integral},   {"LS", eq_load_linespace},
    {"MS", eq_load_mathstrut},  {"MSA", eq_load_mathstrut_a},   {"MSD", eq_load_mathstrut_d},
    {"MSH", eq_load_mathstrut_h}, {"VP", eq_load_vphantom},     {"HP", eq_load_hphantom},
    {"HF", eq_load_hfill},      {"&", eq_load_align},
};
// The readers' names as keys, in the table's order: a command is looked up
// for every object read.
constexpr auto kObjectReaderKeys = ShortNameKeys(kObjectReaders);
// The readers named by one byte, by that byte: most objects are.
constexpr auto kOneByteReaders = [] {
  std::array<KvfObjectReadFn, 128> readers{};
  for (const KvfObjectReader& r : kObjectReaders) {
    const auto c = static_cast<unsigned char>(r.name[0]);
    if (r.name.size() == 1 && c < readers.size() && readers[c] == nullptr) readers[c] = r.read;
  }
  return readers;
}();
constexpr KvfObjectReader kCharObjectReaders[] = {
    {"#", eq_load_tab}, {"&", eq_load_align}, {"|", eq_load_mathstrut}};
// Indexed by EQTYPE.
constexpr KvfObjectWriteFn kObjectWriters[kKvfObjectTypeCount] = {
    nullptr,                    // 0 none
    eq_save_type_box,           // 1
    eq_save_type_multibox,      // 2
    eq_save_type_rowbox,        // 3
    eq_save_type_template,      // 4
    eq_save_type_char,          // 5
    eq_save_type_accent,        // 6
    eq_save_type_variable,      // 7
    eq_save_type_largeop,       // 8
    eq_save_type_wide_symbol,   // 9
    eq_save_type_integral,      // 10
    eq_save_type_simple,        // 11 math strut
    eq_save_type_phantom,       // 12
    eq_save_type_phantom,       // 13
    eq_save_type_align,         // 14
    eq_save_type_simple,        // 15 tab
    eq_save_type_simple,        // 16 space
    eq_save_type_simple,        // 17 fill
    eq_save_type_simple,        // 18
    eq_save_type_simple,        // 19
    eq_save_type_simple,        // 20
};

}  // namespace

KvfObjectReadFn kvf_find_object_reader(std::string_view command) {
  if (command.size() == 1) {
    const auto c = static_cast<unsigned char>(command[0]);
    return c < kOneByteReaders.size() ? kOneByteReaders[c] : nullptr;
  }
  const std::uint64_t key = ShortNameKey(command);
  for (std::size_t i = 0; i < kObjectReaderKeys.size(); ++i)
    if (key == kObjectReaderKeys[i]) return kObjectReaders[i].read;
  return nullptr;
}

KvfObjectReadFn kvf_find_char_object_reader(char c) {
  for (const KvfObjectReader& r : kCharObjectReaders)
    if (r.name.size() == 1 && r.name[0] == c) return r.read;
  return nullptr;
}

KvfObjectWriteFn kvf_find_object_writer(SInt32 type) {
  return type >= 0 && type < kKvfObjectTypeCount ? kObjectWriters[type] : nullptr;
}
