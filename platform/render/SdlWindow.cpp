/*
 * Owns an SDL window with its renderer and turns SDL's event queue into the flags a loop host
 * reports. open() builds everything into Impl, and callers get an SdlWindow only once both window
 * and renderer exist. poll_events() drains the queue, handing each event to the listeners before
 * it deals with quit, keys and focus itself. Drawing and input share letterbox(): viewport()
 * places the reference screen with it, and window_to_reference() maps mouse points back through
 * it.
 */
#include "platform/render/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>

namespace bh {

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<std::function<void(const SDL_Event&)>> listeners;
    std::vector<std::function<void()>> close_listeners;
    // Close listeners run first, while the renderer still exists, so they can free textures made
    // with it. The null checks cover an open() that failed halfway.
    ~Impl() {
        for (auto& l : close_listeners) l();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

#ifdef __EMSCRIPTEN__
extern "C" int bowhold_in_page();  // web/page_library.js
#endif

bool display_available() {
#ifdef __EMSCRIPTEN__
    return bowhold_in_page() != 0;  // a page has its canvas; node (headless runs) has none
#else
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as absent. Only the names are looked at and no
    // connection is tried, so open() can still fail after this returned true.
    return (x && *x) || (w && *w);
#endif
}

void show_error_box(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

Result<std::unique_ptr<SdlWindow>> SdlWindow::open(const std::string& title, int width, int height) {
    // If this fails there is no Impl yet, so its destructor does not quit a subsystem that never
    // started. After the next two lines, an early return destroys win and with it whatever was
    // created so far.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
    // std::make_unique cannot reach the private constructor, hence the bare new.
    std::unique_ptr<SdlWindow> win(new SdlWindow());
    win->impl_ = std::make_unique<Impl>();
    win->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win->impl_->window) return fail(SDL_GetError());
    // A virtual display may offer no accelerated driver; the window's software renderer draws the same.
    win->impl_->renderer = SDL_CreateRenderer(win->impl_->window, -1, SDL_RENDERER_ACCELERATED);
    if (!win->impl_->renderer) win->impl_->renderer = SDL_CreateRenderer(win->impl_->window, -1, 0);
    if (!win->impl_->renderer) return fail(SDL_GetError());
    return win;
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
SdlWindow::~SdlWindow() = default;

double SdlWindow::now_seconds() {
    // The counter starts at an arbitrary point, so only the difference between two readings means
    // anything.
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

HostEvents SdlWindow::poll_events() {
    HostEvents ev;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        for (auto& l : impl_->listeners) l(e);
        if (e.type == SDL_QUIT) ev.close = true;
        // A held key sends repeated KEYDOWN events; without this test, holding F11 would keep
        // flipping fullscreen.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.sym == SDLK_F11) toggle_fullscreen();
            if (e.key.keysym.sym == SDLK_F12 && on_screenshot_key) on_screenshot_key();
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat && on_escape_key) on_escape_key();
        }
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flags add up over the whole drain, so one call can report focus both
                    // lost and gained, without their order.
                    ev.focus_lost = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    ev.focus_gained = true;
                    break;
                default:
                    break;
            }
        }
    }
    return ev;
}

void SdlWindow::sleep_seconds(double seconds) {
    // The cast drops fractions of a millisecond: 0.0167 s becomes 16 ms. The value must not be
    // negative, as such a cast to an unsigned type is undefined.
    SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

void SdlWindow::present_clear() {
    SDL_SetRenderDrawColor(impl_->renderer, 40, 44, 60, 255);
    SDL_RenderClear(impl_->renderer);
    SDL_RenderPresent(impl_->renderer);
}

void SdlWindow::add_event_listener(std::function<void(const SDL_Event&)> listener) {
    impl_->listeners.push_back(std::move(listener));
}

void SdlWindow::add_close_listener(std::function<void()> listener) {
    impl_->close_listeners.push_back(std::move(listener));
}

void SdlWindow::toggle_fullscreen() {
    // The desktop flag contains the plain fullscreen bit, so this is true in either fullscreen
    // mode.
    bool full = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

Viewport SdlWindow::viewport() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return letterbox(w, h);
}

Vec2 SdlWindow::window_to_reference(Vec2 points) const {
    int pw = 0, ph = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(impl_->window, &pw, &ph);
    SDL_GetRendererOutputSize(impl_->renderer, &dw, &dh);
    // With a window 800 points wide and a drawable of 1600 pixels, sx is 2 and point 100 becomes
    // pixel 200. A size of zero falls back to 1 to avoid dividing by it.
    float sx = pw > 0 ? static_cast<float>(dw) / pw : 1.0f;
    float sy = ph > 0 ? static_cast<float>(dh) / ph : 1.0f;
    return letterbox(dw, dh).to_reference({points.x * sx, points.y * sy});
}

SDL_Window* SdlWindow::sdl_window() const {
    return impl_->window;
}
SDL_Renderer* SdlWindow::sdl_renderer() const {
    return impl_->renderer;
}

}  // namespace bh
