#pragma once
#include "app/PlatformOverlay.h"
#include "platform/core/Loop.h"
#include "platform/core/ScreenRect.h"

namespace bh {
class World;
}

namespace app {

/// The game's pause: Esc, losing the window's focus or minimising stop the clock and put a veil
/// over the screen that takes every press, so nothing under it (a button, a battle) starts while
/// the clock stands still. The veil's Resume plays on; its Quit ends the run as closing the window
/// does, so the record is saved on the way out.
class PauseVeil {
  public:
    static constexpr bh::ScreenRect kResumeButton{420, 430, 200, 72};
    static constexpr bh::ScreenRect kQuitButton{660, 430, 200, 72};

    explicit PauseVeil(bh::World& world) : world_(world) {}

    /// Esc: pauses, or plays on when paused.
    void toggle() { ask_ = paused_ ? Ask::Resume : Ask::Pause; }
    /// The window's events of a frame, with what the player asked of the pause since the last one.
    bh::HostEvents events(bh::HostEvents ev);
    /// Told by the loop once the pause callbacks ran: stops or restarts the clock.
    void paused_changed(bool paused);
    bool paused() const { return paused_; }

    /// The veil as an overlay of the frame; it must not outlive this.
    PlatformOverlay overlay();

  private:
    enum class Ask { Nothing, Pause, Resume };

    bool click(float x, float y);

    bh::World& world_;
    Ask ask_ = Ask::Nothing;
    bool paused_ = false;
    float scale_before_ = 1;
};

}  // namespace app
