#pragma once
// What the deformer asks of its option panel. The module gives every deformer
// it makes a DeformerOptionPanel; a deformer without one (built directly, as
// in tests) skips every panel step.

#include "lwsdk/lw_types.h"

class DeformerPanel {
 public:
  virtual ~DeformerPanel() = default;

  // Builds the host panel when needed, opens it and moves it to (x, y).
  virtual void open(int x, int y) = 0;
  // The interface's options entry: opens the panel where it was.
  virtual void show() = 0;
  // True with the position while the panel is open.
  virtual bool state(int& x, int& y) const = 0;
  // Every control hears of the new time.
  virtual void onNewTime(LWFrame frame, LWTime time) = 0;
  // Redraws the list of linked spline objects, when it has been built.
  virtual void redrawList() = 0;
};
