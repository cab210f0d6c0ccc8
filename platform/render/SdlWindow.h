#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Loop.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/render/Viewport.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace bh {

/// A desktop window with the accelerated renderer the game draws with, and the clock of the windowed
/// loop. Resizable; F11 toggles fullscreen; the frame is letterboxed to 16:9 in the drawable size,
/// which on HiDPI screens is larger than the window's size in points.
class SdlWindow final : public LoopHost {
  public:
    /// Opens a resizable window; fails with SDL's reason when no display can be had.
    static Result<std::unique_ptr<SdlWindow>> open(const std::string& title, int width, int height);
    ~SdlWindow() override;

    double now_seconds() override;
    HostEvents poll_events() override;
    void sleep_seconds(double seconds) override;
    /// Clears and presents, for runs that draw nothing else.
    void present_clear();

    /// Called for every event the window pumps (input reads its events here).
    void add_event_listener(std::function<void(const SDL_Event&)> listener);
    /// Called as the window closes, before its renderer goes (the game renderer lets go of its textures).
    void add_close_listener(std::function<void()> listener);
    /// Called when F12 is pressed.
    std::function<void()> on_screenshot_key;
    /// Called when Esc is pressed (the game toggles its pause).
    std::function<void()> on_escape_key;

    void toggle_fullscreen();
    /// The letterboxed reference screen inside the current drawable.
    Viewport viewport() const;
    /// Window coordinates in points (as mouse events give them) to reference pixels.
    Vec2 window_to_reference(Vec2 points) const;

    SDL_Window* sdl_window() const;
    SDL_Renderer* sdl_renderer() const;

  private:
    SdlWindow() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Shows `text` in a modal error box (for a player who started the game from a menu and sees no
/// log); does nothing when no box can be shown.
void show_error_box(const std::string& title, const std::string& text);

/// True when a window system is reachable (a display or a Wayland socket is named).
bool display_available();

}  // namespace bh
