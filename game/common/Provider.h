#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game_common {

/// A service that a higher folder of the game provides to the lower ones: the lower folder
/// declares the interface and calls it through here, and the manager that implements it (the audio
/// manager, the ad controller, the alarm texts' UI) puts itself here when it becomes the live one.
/// A provider that is gone counts as none.
template <class Interface>
class Provider {
  public:
    /// The live provider, or null.
    static Interface* get() { return owner_ ? current_ : nullptr; }
    static void provide(Interface& provider, bh::Component& owner) {
        current_ = &provider;
        owner_ = bh::Ref<bh::Component>(&owner);
    }

  private:
    static inline Interface* current_ = nullptr;
    static inline bh::Ref<bh::Component> owner_;
};

}  // namespace game_common
