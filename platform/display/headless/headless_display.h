#pragma once
// The headless display: shows nothing and has no input of its own. Its keyboard is the
// settings' key script, its console the standard streams.

#include <memory>

#include "platform/runtime/display.h"

namespace platform::headless {

class HeadlessDisplay final : public Display {
 public:
  DisplayTraits traits() const override {
    DisplayTraits t;
    t.standard_streams = true;
    t.scripted_keys = true;
    return t;
  }
  void open(const FrameView&) override {}
  void close() override {}
  void present(const FrameView&) override {}
  // Keys come only from the script: waiting brings none early.
  void take_input(InputSink&, std::chrono::milliseconds) override {}
};

}  // namespace platform::headless
