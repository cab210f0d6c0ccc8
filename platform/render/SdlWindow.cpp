#include "platform/render/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>

namespace bh {

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Impl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

bool display_available() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> win(new SdlWindow());
    win->impl_ = std::make_unique<Impl>();
    win->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win->impl_->window) {
        error = SDL_GetError();
        return nullptr;
    }
    win->impl_->renderer = SDL_CreateRenderer(win->impl_->window, -1, 0);
    return win;
}

SdlWindow::~SdlWindow() = default;

double SdlWindow::now_seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

HostEvents SdlWindow::poll_events() {
    HostEvents ev;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) ev.close = true;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: ev.focus_lost = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: ev.focus_gained = true; break;
                default: break;
            }
        }
    }
    return ev;
}

void SdlWindow::sleep_seconds(double seconds) { SDL_Delay(static_cast<Uint32>(seconds * 1000.0)); }

void SdlWindow::present_clear() {
    if (!impl_->renderer) return;
    SDL_SetRenderDrawColor(impl_->renderer, 40, 44, 60, 255);
    SDL_RenderClear(impl_->renderer);
    SDL_RenderPresent(impl_->renderer);
}

}  // namespace bh
