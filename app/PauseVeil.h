#pragma once
#include "app/PlatformOverlay.h"
#include "platform/core/ScreenRect.h"

namespace bh {
class World;
}

namespace app {

/// The game's pause: Esc (a key of the input, so a script pauses as a window does) or leaving the
/// window stops the game (World::set_paused) and puts a veil over the screen that takes every
/// press, so nothing under it starts while the game stands still. The veil's Resume or Esc again
/// plays on; its Quit ends the run as closing the window does, so the record is saved on the way out.
class PauseVeil {
  public:
    static constexpr bh::ScreenRect kResumeButton{420, 430, 200, 72};
    static constexpr bh::ScreenRect kQuitButton{660, 430, 200, 72};

    explicit PauseVeil(bh::World& world) : world_(world) {}

    /// Pauses, or plays on when paused.
    void toggle();
    bool paused() const;

    /// The veil as an overlay of the frame: it reads Esc, takes presses and draws; it must not
    /// outlive this.
    PlatformOverlay overlay();

  private:
    bool click(float x, float y);

    bh::World& world_;
};

/// Makes a pause veil a service of `world` and wires its overlay in after those already there.
PauseVeil& install_pause_veil(bh::World& world);

}  // namespace app
