// The procedure prolog of the EPS text: eighteen groups of PostScript
// procedures, each written only when the body used one of its procedures,
// in a fixed order. A body writer that emits a call sets the group's flag.
#pragma once

#include <array>
#include <string>

enum class EpsProc {
  kSpot,        // custom-colour fallbacks
  kFs,          // font selection (always written)
  kEllipse,
  kSh,          // text and fake-bold text
  kGsh,         // glyph-name arrays
  kLine,        // filled rectangle
  kSqr,
  kAngle,
  kBracket,
  kEllipse2,    // elliptic arc segments; also brought in by every oval and rounded shape
  kOval,
  kRrect,
  kRRrect,
  kSlash,
  kRsqr,
  kOvalfill,
  kRrectfill,
  kRRrectfill,
  kCount
};

class EpsPrologFlags {
 public:
  // A new export: only the font group is used.
  EpsPrologFlags() { m_used[size_t(EpsProc::kFs)] = true; }
  void use(EpsProc p) { m_used[size_t(p)] = true; }
  bool used(EpsProc p) const;
  // The groups used, in prolog order, as one text ending in a carriage return.
  std::string prolog() const;

 private:
  std::array<bool, size_t(EpsProc::kCount)> m_used{};
};
