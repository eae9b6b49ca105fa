// A level of nesting counted for as long as it lives: the readers' guard
// against texts nested deeper than their budget.
#pragma once

class MlDepthLevel {
 public:
  explicit MlDepthLevel(int& depth) : m_depth(++depth) {}
  ~MlDepthLevel() { --m_depth; }
  MlDepthLevel(const MlDepthLevel&) = delete;
  MlDepthLevel& operator=(const MlDepthLevel&) = delete;
  int Depth() const { return m_depth; }

 private:
  int& m_depth;
};

// How deeply the text being converted may nest on this thread's stack. The
// entry functions convert on the caller's stack under a limit; the KVF
// reader learns how deep the content nests when it indexes the content's
// groups, and past the limit it stops at once and asks for a stack of its
// own, on which the entry function converts the text again without a
// limit. A thread with no scope alive has no limit.
class MlShallowStack {
 public:
  explicit MlShallowStack(int levels) : m_previousLevels(t_levels), m_previousWanted(t_deepWanted) {
    t_levels = levels;
    t_deepWanted = false;
  }
  ~MlShallowStack() {
    t_levels = m_previousLevels;
    t_deepWanted = m_previousWanted;
  }
  MlShallowStack(const MlShallowStack&) = delete;
  MlShallowStack& operator=(const MlShallowStack&) = delete;

  // Whether a reader asked for a deep stack while the scope was alive.
  bool DeepStackWanted() const { return t_deepWanted; }
  // For a reader about to descend levels deep: false, the deep stack asked
  // for, when this thread's stack does not take that many.
  static bool Takes(int levels) {
    if (levels <= t_levels) return true;
    t_deepWanted = true;
    return false;
  }

 private:
  static constexpr int kNoLimit = 0x7fffffff;
  static inline thread_local int t_levels = kNoLimit;
  static inline thread_local bool t_deepWanted = false;
  int m_previousLevels;
  bool m_previousWanted;
};
