#pragma once
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"

namespace bh {

class World;

/// The input of the current frame: the primary pointer (mouse or first touch) and keys by name.
/// A service of the world, read at the start of each frame from its source; what a frame applied
/// can be recorded as an input script that replays the same frames exactly.
class Input {
  public:
    explicit Input(World& world) : world_(&world) {}

    /// The primary pointer went down during this frame.
    bool pointer_down() const { return down_; }
    /// The primary pointer is down at the end of this frame's events (also on its down frame).
    bool pointer_held() const { return held_ && !pointer_withheld_; }
    /// The primary pointer went up during this frame.
    bool pointer_up() const { return up_; }
    /// A press that was in progress when the game paused is over without a release: on the first
    /// frame after the pause a drag ends here and shoots or throws nothing.
    bool pointer_cancelled() const;
    /// Reference-screen pixels (1280x720, origin top left, y down).
    Vec2 pointer_position() const { return position_; }
    /// The pointer through the main camera's screen-to-world; (0, 0) when there is no main camera.
    Vec2 pointer_world() const;
    /// This frame's press went to the UI (a button, a scroll view, a shown modal window), so the
    /// game leaves it alone. Cleared at the start of each frame.
    bool press_taken() const { return press_taken_; }
    void take_press() { press_taken_ = down_; }

    /// Where the fingers other than the primary pointer are held now.
    std::vector<Vec2> other_touches() const;

    /// Keys by lower-case SDL name ("a", "left", "space", "escape", "left shift"). A key that was
    /// down when the game paused or resumed is not held for anyone until it is let go.
    bool key_held(std::string_view name) const;
    bool key_down(std::string_view name) const;
    bool key_up(std::string_view name) const;
    /// Holds key `name` down on behalf of `holder` (an on-screen button, say) or lets go of it.
    /// The keyboard is one holder and every other is another: a key is held while any of them holds
    /// it, goes down when the first takes it and up when the last lets go, and no holder can let go
    /// of another's hold.
    void hold_key(std::string_view name, const void* holder, bool held);

    /// Replaces where events come from; returns the new source so its owner can feed it.
    template <class S>
    S& set_source(std::unique_ptr<S> source) {
        S& ref = *source;
        source_ = std::move(source);
        return ref;
    }
    /// Starts writing every applied event to an input script at `path`, after a comment line
    /// `# <note>` if one is given (the run's seed); a failure names the file.
    Status start_recording(const std::string& path, const std::string& note = {});
    void stop_recording();

    /// Clears the last frame's edges, then applies the source's events for `frame`. The world's
    /// input phase calls it each frame.
    void begin_frame(uint64_t frame);
    /// Applies one event now (sources do this through begin_frame; tests may call it directly).
    void apply(const InputEvent& e);

    /// The game paused or played on: whatever is down now is withheld until it is let go, so a
    /// finger or key held across the pause starts nothing; a press in progress at the pause is
    /// cancelled on the frame the game plays on. `install_input` wires it to the world's pause.
    void pause_changed(bool paused);

  private:
    World* world_;
    bool pointer_withheld_ = false;  // held across a pause: no edge and not held until let go
    bool cancel_pending_ = false;
    uint64_t cancelled_frame_ = 0;  // the frame on which pointer_cancelled() holds; 0 none
    std::set<std::string, std::less<>> withheld_keys_;
    std::unique_ptr<InputSource> source_;
    std::vector<InputEvent> pending_;
    bool down_ = false, held_ = false, up_ = false, press_taken_ = false;
    Vec2 position_{};
    std::map<std::string, std::set<const void*>, std::less<>> key_holders_;
    std::set<std::string, std::less<>> down_keys_, up_keys_;
    std::map<int, Vec2> touches_;
    std::ofstream record_;
    std::string record_path_;
};

/// Installs an input service into `world` and adds its reading to the frame's input phase.
Input& install_input(World& world);

}  // namespace bh
