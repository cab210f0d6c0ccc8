#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace content {

/// Shows the archer's charge gauge while there is some charge, in a battle or after one that ended in
/// the middle of a drag (the gauge then stays as it was), and marks the moment it is
/// full: the fill flashes white, the gauge pops and a click sounds, once per drag.
class GaugeLook : public bh::Component {
  public:
    bh::Ref<bh::Image> fill;
    /// A white cover over the fill, seen only during the flash.
    bh::Ref<bh::Image> flash;
    /// The clip of the full moment.
    std::string full_clip = "gauge_full";
    /// How long the flash and the pop take, seconds.
    float flash_time = 0.25f;

    void update() override;

  private:
    void mark_full();
    bool was_full_ = false;
    float flash_left_ = 0;
};

}  // namespace content
