#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/input/InputSource.h"

union SDL_Event;

namespace bh {

/// Input from SDL's event queue: the mouse's left button and the first finger are the primary
/// pointer, further fingers are touches of their own; keys go by their lower-case SDL names. The window loop
/// hands each event to handle(); the frame that follows applies them.
class SdlInputSource final : public InputSource {
  public:
    /// The letterboxed rectangle the reference screen is drawn into, in window coordinates
    /// (the units of mouse events). The renderer sets it when the window changes size.
    void set_viewport(float x, float y, float width, float height);
    /// The window's size in the same units, to place touches (which SDL gives as fractions of it).
    void set_window_size(float width, float height);

    void handle(const SDL_Event& e);
    /// Queues a press and release of a key as if typed, for the window's own doings (leaving the
    /// window pauses as Esc does), so that a recording replays them.
    void tap_key(const std::string& name);
    void poll(uint64_t frame, std::vector<InputEvent>& out) override;

    /// Window coordinates to reference-screen pixels through the viewport.
    Vec2 to_reference(float window_x, float window_y) const;

  private:
    void push(InputEvent e);
    void other_finger(const SDL_Event& e);
    float vx_ = 0, vy_ = 0, vw_ = 1280, vh_ = 720;
    float ww_ = 1280, wh_ = 720;
    bool finger_active_ = false;
    int64_t finger_ = 0;
    std::map<int64_t, int> others_;  // SDL's finger ids to the touches' numbers
    int next_other_ = 1;
    std::vector<InputEvent> queue_;
};

}  // namespace bh
