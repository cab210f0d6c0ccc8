#pragma once
#include <string>

#include "platform/core/Component.h"

namespace content {

/// Holds a key down for as long as the button on its object is pressed, or another finger than the
/// pointer rests on it, so fingers on the screen steer as the keyboard does, several keys at once.
/// It releases only what it pressed itself.
class HoldKeyButton : public bh::Component {
  public:
    std::string key;
    void update() override;
    void on_disable() override;

  private:
    void set_held(bool held);
    bool held_ = false;
};

}  // namespace content
