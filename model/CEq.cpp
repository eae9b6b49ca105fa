#include "model/CEq.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/memory.h"
#include "model/EqNodePool.h"
#include "platform/base/Sanitizers.h"

namespace {

// The first block holds some 160 nodes; the largest, 2 MB, is one huge page
// of the x86-64 and arm64 kernels.
constexpr size_t kFirstNodeBlockBytes = size_t(64) << 10;
constexpr size_t kLargestNodeBlockBytes = size_t(2) << 20;

// Never destroyed: a node may be freed while the process ends.
EqNodePool& node_pool() {
  static EqNodePool* pool = new EqNodePool(sizeof(CEq), kFirstNodeBlockBytes, kLargestNodeBlockBytes);
  return *pool;
}

bool from_pool(size_t bytes) { return !DZ_UNDER_ADDRESS_SANITIZER && bytes == sizeof(CEq); }

// This thread's slots. When the thread ends they go back to the pool; a
// node made or freed after that (by another thread-local's destructor) goes
// to the pool itself.
thread_local bool t_slots_gone = false;
struct ThreadNodes {
  EqNodePool::ThreadSlots slots{node_pool()};
  ~ThreadNodes() { t_slots_gone = true; }
};
thread_local ThreadNodes t_nodes;

}  // namespace

void* CEq::operator new(size_t bytes, const std::nothrow_t&) noexcept {
  if (!from_pool(bytes)) return ::operator new(bytes, std::nothrow);
  return t_slots_gone ? node_pool().Allocate() : t_nodes.slots.Allocate();
}

void* CEq::operator new(size_t bytes) {
  void* node = operator new(bytes, std::nothrow);
  if (node == nullptr) throw std::bad_alloc();
  return node;
}

void CEq::operator delete(void* node, size_t bytes) noexcept {
  if (!from_pool(bytes))
    ::operator delete(node);
  else if (t_slots_gone)
    node_pool().Free(node);
  else
    t_nodes.slots.Free(node);
}

void CEq::operator delete(void* node, const std::nothrow_t&) noexcept { operator delete(node, sizeof(CEq)); }

SInt8 CEqArray::Compare(CEq* const* a, CEq* const* b) const {
  SInt32 x = (*a)->m_bounds.left;
  SInt32 y = (*b)->m_bounds.left;
  return x > y ? 1 : x < y ? -1 : 0;
}

SInt32 CEqArray::IndexNear(const CEq* node, SInt32 hint) const {
  const long count = long(GetCount());
  const long from = std::clamp<long>(hint, 0, std::max(count - 1, 0L));
  for (long up = from, down = from - 1; up < count || down >= 0; ++up, --down) {
    if (up < count && *Element(UInt32(up)) == node) return SInt32(up);
    if (down >= 0 && *Element(UInt32(down)) == node) return SInt32(down);
  }
  return -1;
}

CEq::~CEq() {
  m_array.Destroy();
  // m_matrix frees the rule nodes it still holds; children, accents and a
  // phantom's box are the tree primitives' to free.
}

const CEqArray& CEq::Tabs() const {
  static const CEqArray kNone;
  return m_marks ? m_marks->tabs : kNone;
}

const CEqArray& CEq::Aligns() const {
  static const CEqArray kNone;
  return m_marks ? m_marks->aligns : kNone;
}

void CEq::SetMarks(CEq* const* tabs, UInt32 tab_count, CEq* const* aligns, UInt32 align_count) {
  if (tab_count == 0 && align_count == 0) {
    m_marks.reset();
    return;
  }
  if (!m_marks) m_marks = std::make_unique<MarkArrays>();
  auto refill = [](CEqArray& array, CEq* const* nodes, UInt32 count) {
    array.Delete(0, array.GetCount());
    if (count != 0) array.Append(nodes, count);
  };
  refill(m_marks->tabs, tabs, tab_count);
  refill(m_marks->aligns, aligns, align_count);
}

SInt32 CEq::eq_get_center() const {
  if (m_type == EQTYPE_CHAR && m_char_info.m_code != 0) {
    const SInt32 ascent = m_char_info.m_ascent;
    const SInt32 descent = m_char_info.m_descent;
    return m_baseline - ascent + (ascent + descent) / 2;
  }
  return m_bounds.top + std::abs(m_frame.bottom - m_frame.top) / 2;
}

CEq* CEq::GetPrevWithWidth() const {
  for (CEq* n = m_prev; n != nullptr; n = n->m_prev)
    if (!eq_is_zero_width_type(n->m_type)) return n;
  return nullptr;
}

CEq* CEq::GetNextWithWidth() const {
  for (CEq* n = m_next; n != nullptr; n = n->m_next)
    if (!eq_is_zero_width_type(n->m_type)) return n;
  return nullptr;
}

SInt32 CEq::GetSignCount() const {
  SInt32 count = 1;
  switch (m_type) {
    case EQTYPE_LARGEOP: count = GetParamLong(0); break;
    case EQTYPE_INTEGRAL: count = GetParamLong(1); break;
    case EQTYPE_VARIABLE: count = m_value; break;
    default: break;
  }
  return std::clamp<SInt32>(count, 1, kMaxSignCount);
}

CEqMatrixRecord* CEq::GetMatrixInfo() {
  if (!m_matrix) {
    m_matrix.reset(new (std::nothrow) CEqMatrixRecord);
    if (!m_matrix) throw MemoryFullError();
  }
  return m_matrix.get();
}

const UInt8* CEq::ParamBytes(size_t offset) const {
  if (offset < kParamHeadSize) return m_param_head + offset;
  return m_param_tail ? m_param_tail.get() + (offset - kParamHeadSize) : nullptr;
}

UInt8* CEq::ParamBytesToWrite(size_t offset, bool nonZero) {
  if (offset < kParamHeadSize) return m_param_head + offset;
  if (!m_param_tail && nonZero) {
    m_param_tail.reset(new (std::nothrow) UInt8[kParamSize - kParamHeadSize]());
    if (!m_param_tail) throw MemoryFullError();
  }
  return m_param_tail ? m_param_tail.get() + (offset - kParamHeadSize) : nullptr;
}

template <typename T>
T CEq::ReadParam(SInt32 index) const {
  // A field's offset is a multiple of its size, and so is the head's size:
  // no field straddles the two parts.
  static_assert(kParamHeadSize % sizeof(T) == 0);
  T v{};
  if (index < 0 || size_t(index) >= kParamSize / sizeof(T)) return v;
  if (const UInt8* bytes = ParamBytes(size_t(index) * sizeof(T))) std::memcpy(&v, bytes, sizeof(T));
  return v;
}

template <typename T>
void CEq::WriteParam(SInt32 index, T value) {
  if (index < 0 || size_t(index) >= kParamSize / sizeof(T)) return;
  // A 0 written where the tail is not made reads back as 0 already.
  if (UInt8* bytes = ParamBytesToWrite(size_t(index) * sizeof(T), value != T{})) std::memcpy(bytes, &value, sizeof(T));
}

SInt32 CEq::GetParamLong(SInt32 index) const { return ReadParam<SInt32>(index); }
void CEq::SetParamLong(SInt32 index, SInt32 value) { WriteParam(index, value); }
SInt16 CEq::GetParamShort(SInt32 index) const { return ReadParam<SInt16>(index); }
void CEq::SetParamShort(SInt32 index, SInt16 value) { WriteParam(index, value); }
UInt8 CEq::GetParamByte(SInt32 index) const { return ReadParam<UInt8>(index); }
void CEq::SetParamByte(SInt32 index, UInt8 value) { WriteParam(index, value); }

void CEq::ClearParam() {
  std::memset(m_param_head, 0, sizeof m_param_head);
  m_param_tail.reset();
}

void CEq::CopyParamFrom(const CEq& other) {
  if (&other == this) return;
  std::memcpy(m_param_head, other.m_param_head, sizeof m_param_head);
  m_param_tail.reset();
  if (other.m_param_tail) {
    UInt8* tail = ParamBytesToWrite(kParamHeadSize, true);
    std::memcpy(tail, other.m_param_tail.get(), kParamSize - kParamHeadSize);
  }
  if (other.m_matrix) GetMatrixInfo()->CopySettings(*other.m_matrix);
}

// A box keeps its two line spacings after the word of the re-layout start,
// one unit byte and one value each.
namespace {
constexpr SInt32 kLineSpacingOffset = 4;
constexpr SInt32 kLineSpacingStride = 8;
}  // namespace

HUnit CEq::GetLineSpacing(SInt32 which) const {
  static_assert(kLineSpacingOffset + 2 * kLineSpacingStride <= kParamHeadSize, "in the head of the area");
  if (which != 1 && which != 2) return HUnit();
  const UInt8* p = m_param_head + kLineSpacingOffset + (which - 1) * kLineSpacingStride;
  float value;
  std::memcpy(&value, p + 4, 4);
  return HUnit(char(p[0]), value);
}

void CEq::SetLineSpacing(SInt32 which, const HUnit& unit) {
  if (which != 1 && which != 2) return;
  UInt8* p = m_param_head + kLineSpacingOffset + (which - 1) * kLineSpacingStride;
  float value = unit.value();
  p[0] = UInt8(unit.unit());
  std::memcpy(p + 4, &value, 4);
}
