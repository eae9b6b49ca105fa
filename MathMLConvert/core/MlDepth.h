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
