// The parameter lists of stretchy symbols and templates by kind, and the rule
// objects of a matrix.
#include "model/kvf/ContentKinds.h"

#include "model/kvf/ContentObjects.h"
#include "model/kvf/KvfTokenizer.h"

namespace {

using S = KvfSlot;
// The slots of each template kind, in child order (none for the matrix).
constexpr KvfTemplateKind kTemplateKinds[kTemplateKindCount] = {
    {KvfFamily::kFence, 3, {S::kBoxT, S::kVar0, S::kVar0}},                   // 0 left-right
    {KvfFamily::kFence, 2, {S::kBoxT, S::kVar0}},                             // 1 left
    {KvfFamily::kFence, 2, {S::kBoxT, S::kVar0}},                             // 2 right
    {KvfFamily::kBar, 3, {S::kBoxT, S::kBox1, S::kVarT}},                     // 3
    {KvfFamily::kBar, 3, {S::kBoxT, S::kBox1, S::kVarT}},                     // 4
    {KvfFamily::kMidFence, 3, {S::kBoxT, S::kBoxT, S::kVarT}},                // 5
    {KvfFamily::kAligned, 3, {S::kBoxT, S::kBoxT, S::kVar0}},                 // 6
    {KvfFamily::kAligned, 3, {S::kBox1, S::kBox2, S::kVarT}},                 // 7
    {KvfFamily::kAligned, 3, {S::kBoxT, S::kBoxT, S::kVarT}},                 // 8
    {KvfFamily::kAligned, 3, {S::kBox1, S::kBox1, S::kVarS}},                 // 9
    {KvfFamily::kAligned, 3, {S::kBoxT, S::kBoxT, S::kVarT}},                 // 10
    {KvfFamily::kRoot, 2, {S::kBoxT, S::kVarT}},                              // 11
    {KvfFamily::kRoot, 3, {S::kBoxT, S::kBox1, S::kVarT}},                    // 12
    {KvfFamily::kAligned, 2, {S::kBoxT, S::kVarT}},                           // 13
    {KvfFamily::kAligned, 3, {S::kBoxT, S::kBoxT, S::kVarT}},                 // 14
    {KvfFamily::kScript, 2, {S::kBox1, S::kBox2}},                            // 15
    {KvfFamily::kScript, 1, {S::kBox1}},                                      // 16
    {KvfFamily::kScript, 1, {S::kBox2}},                                      // 17
    {KvfFamily::kScript, 2, {S::kBox1, S::kBox2}},                            // 18
    {KvfFamily::kScript, 1, {S::kBox1}},                                      // 19
    {KvfFamily::kScript, 1, {S::kBox2}},                                      // 20
    {KvfFamily::kPlain, 3, {S::kBoxT, S::kBox1, S::kBox2}},                   // 21
    {KvfFamily::kPlain, 2, {S::kBoxT, S::kBox1}},                             // 22
    {KvfFamily::kPlain, 2, {S::kBoxT, S::kBox2}},                             // 23
    {KvfFamily::kPlain, 3, {S::kBox4, S::kBox1, S::kBox2}},                   // 24
    {KvfFamily::kPlain, 2, {S::kBox4, S::kBox1}},                             // 25
    {KvfFamily::kPlain, 2, {S::kBox4, S::kBox2}},                             // 26
    {KvfFamily::kPlain, 3, {S::kBox4, S::kBox1, S::kBox2}},                   // 27
    {KvfFamily::kPlain, 2, {S::kBox4, S::kBox1}},                             // 28
    {KvfFamily::kPlain, 2, {S::kBox4, S::kBox2}},                             // 29
    {KvfFamily::kLargeOp, 2, {S::kBoxT, S::kIntegral}},                       // 30
    {KvfFamily::kLargeOp, 3, {S::kBoxT, S::kBox1, S::kIntegral}},             // 31
    {KvfFamily::kLargeOp, 4, {S::kBoxT, S::kBox1, S::kBox2, S::kIntegral}},   // 32
    {KvfFamily::kLargeOp, 3, {S::kBoxT, S::kBox1, S::kIntegral}},             // 33
    {KvfFamily::kLargeOp, 4, {S::kBoxT, S::kBox1, S::kBox2, S::kIntegral}},   // 34
    {KvfFamily::kLargeOp, 2, {S::kBoxT, S::kOperator}},                       // 35
    {KvfFamily::kLargeOp, 3, {S::kBoxT, S::kBox1, S::kOperator}},             // 36
    {KvfFamily::kLargeOp, 4, {S::kBoxT, S::kBox1, S::kBox2, S::kOperator}},   // 37
    {KvfFamily::kLargeOp, 3, {S::kBoxT, S::kBox1, S::kOperator}},             // 38
    {KvfFamily::kLargeOp, 4, {S::kBoxT, S::kBox1, S::kBox2, S::kOperator}},   // 39
    {KvfFamily::kPlain, 3, {S::kBox1, S::kBox2, S::kVarT}},                   // 40
    {KvfFamily::kPlain, 2, {S::kBox1, S::kVarT}},                             // 41
    {KvfFamily::kPlain, 2, {S::kBox2, S::kVarT}},                             // 42
    {KvfFamily::kAligned, 2, {S::kBoxT, S::kVarT}},                           // 43
    {KvfFamily::kAligned, 2, {S::kBoxT, S::kVarT}},                           // 44
    {KvfFamily::kBar, 2, {S::kBoxT, S::kVarT}},                               // 45
    {KvfFamily::kBar, 2, {S::kBoxT, S::kVarT}},                               // 46
    {KvfFamily::kMatrix, 0, {}},                                              // 47
    {KvfFamily::kPlain, 2, {S::kBoxT, S::kAccent}},                           // 48
    {KvfFamily::kPlain, 2, {S::kBoxT, S::kAccent}},                           // 49
    {KvfFamily::kPlain, 2, {S::kBoxT, S::kAccent}},                           // 50
    {KvfFamily::kPlain, 1, {S::kBoxT}},                                       // 51
    {KvfFamily::kPlain, 2, {S::kBoxT, S::kBoxT}},                             // 52
    {KvfFamily::kPlain, 2, {S::kBoxT, S::kWideSymbol}},                       // 53
    {KvfFamily::kAligned, 2, {S::kBoxT, S::kVarT}},                           // 54
    {KvfFamily::kAligned, 3, {S::kBoxT, S::kBoxT, S::kVarT}},                 // 55
    {KvfFamily::kPlain, 2, {S::kBoxT, S::kVarT}},                             // 56
    {KvfFamily::kAligned, 2, {S::kBoxT, S::kVarT}},                           // 57
    {KvfFamily::kPlain, 1, {S::kBoxT}},                                       // 58
    {KvfFamily::kPlain, 1, {S::kBox4}},                                       // 59
    {KvfFamily::kAligned, 2, {S::kBoxT, S::kVarT}},                           // 60
    {KvfFamily::kRoot, 2, {S::kBoxT, S::kVarT}},                              // 61
    {KvfFamily::kRoot, 3, {S::kBoxT, S::kBox1, S::kVarT}},                    // 62
    {KvfFamily::kAligned, 2, {S::kBoxT, S::kVarT}},                           // 63
};

}  // namespace

const KvfTemplateKind* kvf_template_kind(SInt32 kind) {
  return kind >= 0 && kind < kTemplateKindCount ? &kTemplateKinds[kind] : nullptr;
}

bool kvf_variable_has_value(SInt32 kind) {
  return kind == EQVARIABLE_INTEGRAL || kind == EQVARIABLE_OINTEGRAL || kind == 43 || kind == 44;
}

void eq_save_variable_params(HString& out, const CEq* node) {
  const SInt32 kind = node->m_subtype;
  if (kind < 0 || kind >= kKvfVariableWriterCount) kvf_internal_error();
  if (kvf_variable_has_value(kind)) {
    kvf_cat(out, '(', long(kind), ',', long(node->m_value), ')');
  } else if (kind == kKvfFrameKind) {
    const SInt32 style = node->GetParamLong(0), lines = node->GetParamLong(1);
    if (lines == 0)
      kvf_cat(out, '(', long(kind), ',', long(style), ')');
    else
      kvf_cat(out, '(', long(kind), ',', long(style), ',', long(lines), ')');
  } else {
    kvf_cat(out, '(', long(kind), ')');
  }
}

void eq_save_template_params(HString& out, const CEq* node) {
  const KvfTemplateKind* t = kvf_template_kind(node->m_subtype);
  if (t == nullptr) kvf_internal_error();
  const long k = node->m_subtype;
  const long a = node->GetTemplateAlign();
  const long h = node->GetTemplateOption();
  switch (t->family) {
    case KvfFamily::kFence:
    case KvfFamily::kMidFence:
      if (h == 0)
        kvf_cat(out, '(', k, ',', a, ')');
      else
        kvf_cat(out, '(', k, ',', a, ',', h, ')');
      break;
    case KvfFamily::kBar:
      if (a == 0 && h == 0)
        kvf_cat(out, '(', k, ')');
      else if (h == 0)
        kvf_cat(out, '(', k, ',', a, ')');
      else
        kvf_cat(out, '(', k, ',', a, ',', h, ')');
      break;
    case KvfFamily::kAligned:
      if (a == 0)
        kvf_cat(out, '(', k, ')');
      else
        kvf_cat(out, '(', k, ',', a, ')');
      break;
    case KvfFamily::kRoot:
    case KvfFamily::kLargeOp: kvf_cat(out, '(', k, ',', a, ')'); break;
    case KvfFamily::kScript: {
      const int s = int(SInt8(a & 0xFF));
      if (s == 0)
        kvf_cat(out, '(', k, ')');
      else if (s == 5)
        kvf_cat(out, '(', k, ",5,", h, ')');
      else
        kvf_cat(out, '(', k, ',', s, ')');
      break;
    }
    case KvfFamily::kPlain: kvf_cat(out, '(', k, ')'); break;
    case KvfFamily::kMatrix: {
      const CEqMatrixRecord* m = node->FindMatrixInfo();
      if (m == nullptr) kvf_internal_error();
      const int f = 2 * (m->m_equal_widths & 1) + (m->m_second_switch & 1);
      kvf_cat(out, '(', k, ',', int(m->m_rows), ',', int(m->m_columns), ',', long(m->m_valign), ',', long(m->m_halign));
      if (f != 0) kvf_cat(out, ',', f);
      out.cat(')');
      break;
    }
  }
}

void eq_save_matrix_rules(HString& out, const CEq* matrix) {
  const CEqMatrixRecord* m = matrix->FindMatrixInfo();
  if (m == nullptr) return;
  const auto rules = [&out](const char* keyword, SInt32 count, auto entry) {
    for (SInt32 i = 0; i < count && i < CEqMatrixRecord::kMaxRules; ++i) {
      const CEqMatrixRule* r = entry(i);
      if (r == nullptr || r->rule() == nullptr) continue;
      const CEq* rule = r->rule();
      if (rule->m_type != EQTYPE_VARIABLE) kvf_internal_error();
      kvf_cat(out, keyword, '(', long(rule->m_subtype), ',', long(i), ',', int(r->first), ',', int(r->last));
      if (rule->m_color != 0) kvf_cat(out, ',', static_cast<unsigned long>(rule->m_color));
      out.cat(')');
    }
  };
  rules("\\HL", m->m_rows, [m](SInt32 i) { return m->HRule(i); });
  rules("\\VL", m->m_columns, [m](SInt32 i) { return m->VRule(i); });
}
