// The twelve display switches of an equation, and a keeper of them: all
// off while a picture is drawn, so that it shows no control marks,
// outlines or overlays (the show-base switch is not among them: a document
// that shows its master baseline shows it in its pictures too).
#pragma once

#include <iterator>

#include "model/CEqn.h"

// Keeps an equation's display switches and puts them back.
class StDisplaySwitches {
 public:
  static constexpr UInt8 CEqn::* kDisplaySwitches[] = {
      &CEqn::m_show_control,          &CEqn::m_show_empty_box,     &CEqn::m_show_master_baseline,
      &CEqn::m_show_baseline,         &CEqn::m_show_bounds,        &CEqn::m_show_frames,
      &CEqn::m_show_master_center_line, &CEqn::m_show_center_line, &CEqn::m_show_bold_large_symbol,
      &CEqn::m_show_max_width_line,   &CEqn::m_show_nudged_parts,  &CEqn::m_show_nest_level,
  };

  explicit StDisplaySwitches(CEqn& eqn) : mEqn(eqn) {
    for (size_t i = 0; i < std::size(kDisplaySwitches); ++i) mValues[i] = eqn.*kDisplaySwitches[i];
  }
  ~StDisplaySwitches() {
    for (size_t i = 0; i < std::size(kDisplaySwitches); ++i) mEqn.*kDisplaySwitches[i] = mValues[i];
  }
  StDisplaySwitches(const StDisplaySwitches&) = delete;
  StDisplaySwitches& operator=(const StDisplaySwitches&) = delete;
  void all_off() {
    for (auto sw : kDisplaySwitches) mEqn.*sw = 0;
  }

 private:
  CEqn& mEqn;
  UInt8 mValues[std::size(kDisplaySwitches)] = {};
};
