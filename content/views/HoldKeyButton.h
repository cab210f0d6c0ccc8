#pragma once
#include <string>

#include "platform/core/Component.h"

namespace content {

/// Holds a key down for as long as a finger is down on the button's rectangle, the pointer or any
/// other finger, so fingers on the screen steer as the keyboard does, several arrows at once; a
/// finger slid onto another button lets go of this one. It holds the key as a source of its own,
/// so the keyboard's hold of the same key is left alone.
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
