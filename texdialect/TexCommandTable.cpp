#include "texdialect/TexCommandTable.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "model/EqPlugIn.h"
#include "model/EqSymbolTable.h"

namespace {

constexpr TexCommand kCommands[] = {
    {"\\Big", 449}, {"\\Bigg", 449}, {"\\Biggl", 450}, {"\\Biggm", 452}, {"\\Biggr", 451}, {"\\Bigl", 450},
    {"\\Bigm", 452}, {"\\Bigr", 451}, {"\\H", 484}, {"\\above", 294}, {"\\abovewithdelims", 463},
    {"\\acute", 401}, {"\\atop", 295}, {"\\atopwithdelims", 461}, {"\\bar", 406}, {"\\bf", 349}, {"\\big", 445},
    {"\\bigcap", 378}, {"\\bigcup", 379}, {"\\bigg", 453}, {"\\biggl", 454}, {"\\biggm", 456}, {"\\biggr", 455},
    {"\\bigl", 446}, {"\\bigm", 448}, {"\\bigodot", 383}, {"\\bigoplus", 385}, {"\\bigotimes", 384},
    {"\\bigr", 447}, {"\\bigsqcup", 380}, {"\\biguplus", 386}, {"\\bigvee", 381}, {"\\bigwedge", 382},
    {"\\binom", 273}, {"\\bleft", 259}, {"\\bmid", 315}, {"\\bordermatrix", 269}, {"\\bparallel", 316},
    {"\\bprime", 416}, {"\\brace", 296}, {"\\brack", 298}, {"\\breve", 417}, {"\\bright", 260},
    {"\\buildrel", 288}, {"\\cases", 276}, {"\\check", 399}, {"\\choose", 297}, {"\\circdot", 485},
    {"\\cleft", 261}, {"\\cmid", 313}, {"\\coprod", 371}, {"\\cparallel", 314}, {"\\cr", 265}, {"\\cright", 262},
    {"\\croot", 292}, {"\\csqrt", 291}, {"\\dbinom", 275}, {"\\dddot", 405}, {"\\ddot", 404}, {"\\def", 299},
    {"\\degree", 486}, {"\\dfrac", 284}, {"\\diag", 433}, {"\\displaylines", 475}, {"\\displaystyle", 476},
    {"\\division", 464}, {"\\dot", 403}, {"\\dover", 287}, {"\\dvert", 428}, {"\\eqalign", 272},
    {"\\eqalignno", 477}, {"\\eqbase", 343}, {"\\eqbottom", 344}, {"\\eqcenter", 340}, {"\\eqleft", 338},
    {"\\eqright", 339}, {"\\eqtop", 342}, {"\\font", 345}, {"\\frac", 281}, {"\\fullstyle", 437},
    {"\\gather", 341}, {"\\gdef", 300}, {"\\grave", 402}, {"\\halign", 336}, {"\\hat", 398}, {"\\hfill", 388}, {"\\hphantom", 492},
    {"\\iiint", 366}, {"\\iint", 365}, {"\\int", 364}, {"\\it", 350}, {"\\langle", 425}, {"\\lbbracket", 467},
    {"\\lbrace", 422}, {"\\lbracket", 420}, {"\\lceil", 431}, {"\\left", 257}, {"\\leqalignno", 478},
    {"\\lfloor", 429}, {"\\limits", 305}, {"\\longleftarrow", 442}, {"\\longleftrightarrow", 444},
    {"\\longrightarrow", 443}, {"\\lopenbracket", 435}, {"\\lparen", 418}, {"\\mathbin", 325},
    {"\\mathclose", 328}, {"\\mathop", 324}, {"\\mathopen", 327}, {"\\mathord", 323}, {"\\mathpunct", 329},
    {"\\mathrel", 326}, {"\\mathstrut", 309}, {"\\mathstyle", 278}, {"\\matrix", 267}, {"\\medspace", 392},
    {"\\mid", 311}, {"\\midbar", 264}, {"\\noalign", 337}, {"\\nolimits", 306}, {"\\not", 263}, {"\\of", 266},
    {"\\oiiint", 370}, {"\\oiint", 369}, {"\\oint", 368}, {"\\operatorname", 270},
    {"\\operatornamewithlimits", 271}, {"\\over", 285}, {"\\overbrace", 330}, {"\\overbracket", 332},
    {"\\overeq", 360}, {"\\overhat", 494}, {"\\overleftarrow", 353}, {"\\overleftrightarrow", 355}, {"\\overline", 359},
    {"\\overparen", 334}, {"\\overrightarrow", 354}, {"\\overtilde", 493}, {"\\overwithdelims", 462}, {"\\parallel", 312},
    {"\\pmatrix", 268}, {"\\prod", 367}, {"\\qquad", 396}, {"\\quad", 395}, {"\\rangle", 426},
    {"\\rbbracket", 468}, {"\\rbrace", 423}, {"\\rbracket", 421}, {"\\rceil", 432}, {"\\rdivision", 469},
    {"\\rfloor", 430}, {"\\right", 258}, {"\\rm", 348}, {"\\root", 290}, {"\\ropenbracket", 436},
    {"\\rparen", 419}, {"\\sb", 303}, {"\\scriptscriptstyle", 439}, {"\\scriptstyle", 438},
    {"\\scriptsymbolstyle", 441}, {"\\size", 347}, {"\\skew", 471}, {"\\slash", 424}, {"\\sp", 304},
    {"\\space", 394}, {"\\spacute", 411}, {"\\spcheck", 409}, {"\\spdddot", 414}, {"\\spddot", 413}, {"\\spdegree", 487},
    {"\\spdot", 412}, {"\\sphat", 408}, {"\\sptilde", 410}, {"\\sqrt", 289}, {"\\struct", 470}, {"\\sum", 363},
    {"\\symbolstyle", 440}, {"\\tbinom", 274}, {"\\tdiag", 434}, {"\\text", 277}, {"\\textstyle", 474},
    {"\\tfrac", 283}, {"\\thickfrac", 282}, {"\\thickspace", 393}, {"\\thinspace", 391}, {"\\tilde", 400},
    {"\\tover", 286}, {"\\underbrace", 331}, {"\\underbracket", 333}, {"\\undereq", 362},
    {"\\underleftarrow", 356}, {"\\underleftrightarrow", 358}, {"\\underline", 361}, {"\\underparen", 335},
    {"\\underrightarrow", 357}, {"\\vec", 407}, {"\\vert", 427}, {"\\vfill", 472}, {"\\vphantom", 310},
    {"\\widehat", 465}, {"\\widetriangle", 466}, {"\\xiiiiint", 489}, {"\\xiiiint", 488}, {"\\xiiint", 374}, {"\\xiint", 373}, {"\\xint", 372},
    {"\\xoiiiiint", 491}, {"\\xoiiiint", 490}, {"\\xoiiint", 377}, {"\\xoiint", 376}, {"\\xoint", 375},
};

constexpr bool sorted_by_bytes() {
  for (size_t i = 1; i < std::size(kCommands); ++i)
    if (std::string_view(kCommands[i - 1].name) >= kCommands[i].name) return false;
  return true;
}
static_assert(sorted_by_bytes(), "the binary searches need the rows in byte order");

UInt8 second_byte(const char* name) { return name[0] == '\0' ? 0 : UInt8(name[1]); }

// The rows [first, end) of CommandTbl that share the second byte of name:
// end is the next used entry of the index, or the row count.
bool slice_of(const char* name, SInt32& first, SInt32& end) {
  const UInt8 c = second_byte(name);
  first = CommandTblOffset[c];
  if (first < 0) return false;
  end = SInt32(std::size(kCommands));
  for (SInt32 next = c + 1; next < 256; ++next)
    if (const SInt32 row = CommandTblOffset[size_t(next)]; row >= 0) {
      end = row;
      break;
    }
  return true;
}

}  // namespace

const std::span<const TexCommand> CommandTbl(kCommands);

TexCommandIndex initial_command_table() {
  TexCommandIndex index;
  index.fill(-1);
  for (SInt32 row = 0; row < SInt32(std::size(kCommands)); ++row)
    if (SInt32& entry = index[second_byte(kCommands[row].name)]; entry < 0) entry = row;
  return index;
}

const TexCommandIndex CommandTblOffset = initial_command_table();

SInt32 get_command_table_count() { return SInt32(std::size(kCommands)); }

SInt32 get_symbol_table_count(void* document) {
  return SInt32(get_sytable_size_plug_in(document) / long(kEqSymbolRecordSize));
}

SInt32 yy_is_tex_command(const char* name) {
  if (name == nullptr) return -1;
  SInt32 first = 0, end = 0;
  if (!slice_of(name, first, end)) return -1;
  const TexCommand* begin = kCommands + first;
  const TexCommand* found = std::lower_bound(begin, kCommands + end, name, [](const TexCommand& row, const char* key) {
    return std::strcmp(row.name, key) < 0;
  });
  return found != kCommands + end && std::strcmp(found->name, name) == 0 ? SInt32(found - kCommands) : -1;
}

namespace {

// The symbol rows in name order. The model's table is in name order but for
// a few rows kept where their numbers put them, so a search through the
// table itself would miss those; this order has them all.
const std::vector<UInt16>& symbols_by_name(void* document) {
  static const std::vector<UInt16> rows = [document] {
    std::vector<UInt16> order(size_t(get_symbol_table_count(document)));
    for (size_t i = 0; i < order.size(); ++i) order[i] = UInt16(i);
    std::stable_sort(order.begin(), order.end(), [document](UInt16 a, UInt16 b) {
      return std::strcmp(get_sbtb_plug_in(document, a), get_sbtb_plug_in(document, b)) < 0;
    });
    return order;
  }();
  return rows;
}

}  // namespace

SInt32 yy_is_symbol_exactly(void* document, const char* name) {
  if (name == nullptr || get_symbol_table_count(document) == 0) return -1;
  const std::vector<UInt16>& rows = symbols_by_name(document);
  const auto found = std::lower_bound(rows.begin(), rows.end(), name, [document](UInt16 row, const char* key) {
    return std::strcmp(get_sbtb_plug_in(document, row), key) < 0;
  });
  return found != rows.end() && std::strcmp(get_sbtb_plug_in(document, *found), name) == 0 ? *found : -1;
}

SInt32 yy_is_symbol(void* document, const char* name) {
  if (name == nullptr || get_sytable_off_plug_in(document, second_byte(name)) < 0) return -1;
  if (const SInt32 row = yy_is_symbol_exactly(document, name); row >= 0) return row;
  const size_t length = std::strlen(name);
  const SInt32 rows = get_symbol_table_count(document);
  for (SInt32 row = 0; row < rows; ++row)
    if (const char* symbol = get_sbtb_plug_in(document, row); symbol && std::strncmp(symbol, name, length) == 0)
      return row;
  return -1;
}
