// Around a modal dialog: the caller finds the port it drew in, at origin
// (0, 0), and no view in focus, also when the dialog failed with an
// exception.
#pragma once

#include "platform/draw/Quickdraw.h"
#include "platform/framework/core/LView.h"
#include "platform/framework/core/UDrawingState.h"

class StModalDrawingState {
 public:
  StModalDrawingState() = default;
  ~StModalDrawingState() {
    SetOrigin(0, 0);
    LView::OutOfFocus(nullptr);
  }
  StModalDrawingState(const StModalDrawingState&) = delete;
  StModalDrawingState& operator=(const StModalDrawingState&) = delete;

 private:
  StGrafPortSaver m_Port;  // restored last
};
