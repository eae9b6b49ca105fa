// Where a streamed export puts its text: piece by piece, in order, so that a
// long equation's text is never held whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class MlTextSink {
 public:
  virtual ~MlTextSink() = default;
  // Takes the next piece; false stops the export, which then fails.
  virtual bool Write(std::string_view piece) = 0;
  // Whether the sink holds the whole text: a text of more than one piece is
  // then measured, and the sink told how long it will be at most (Reserve)
  // before the pieces come, so that it is made once at its size (a text
  // grown by doubling holds up to twice itself).
  virtual bool HoldsWhole() const { return false; }
  virtual void Reserve(std::size_t) {}
};

// Collects the pieces into a text.
class MlStringSink : public MlTextSink {
 public:
  // A part [start, end) of the text that a scan of what holds it may pass
  // over whole: a writer marks it when its own scan found nothing there a
  // later one would change (MlTableText.cpp).
  struct Passable {
    std::size_t start, end;
  };

  bool Write(std::string_view piece) override {
    m_text += piece;
    return true;
  }
  bool HoldsWhole() const override { return true; }
  void Reserve(std::size_t bytes) override { m_text.reserve(m_text.size() + bytes); }
  std::size_t Size() const { return m_text.size(); }
  std::string_view View() const { return m_text; }
  // The text to read or change. A change can move what the marked parts
  // hold, so the marks are dropped, and counted.
  std::string& Text() {
    m_passable.clear();
    ++m_edits;
    return m_text;
  }
  // How many times the text was handed out to be changed: a writer that
  // scans a part of it knows by this whether anything else was changed
  // meanwhile, before that part as well as in it.
  std::size_t Edits() const { return m_edits; }

  // For a scan that changes the text and moves the marks with what they
  // hold as it goes: the text, and the marks in order, none inside another.
  std::string& TextKeepingMarks() { return m_text; }
  std::vector<Passable>& PassableParts() { return m_passable; }
  // Marks the text from start to its end; the marks inside become part of
  // the new one.
  void MarkPassable(std::size_t start) {
    while (!m_passable.empty() && m_passable.back().start >= start) m_passable.pop_back();
    m_passable.push_back({start, m_text.size()});
  }

 private:
  std::string m_text;
  std::vector<Passable> m_passable;
  std::size_t m_edits = 0;
};
