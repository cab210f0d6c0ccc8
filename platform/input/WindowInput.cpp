/*
 * Registers a window listener that updates the source's size and letterbox before passing each
 * event on, so positions are converted with current geometry. The listener keeps references to
 * both objects, so they must live as long as it can be called.
 */
#include "platform/input/WindowInput.h"

#include <SDL.h>

#include "platform/input/SdlInputSource.h"
#include "platform/render/Reference.h"
#include "platform/render/SdlWindow.h"

namespace bh {

void feed_window_input(SdlWindow& window, SdlInputSource& source) {
    SdlWindow* win = &window;
    window.add_event_listener([&source, win](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            source.set_window_size(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2));
        // The letterbox in window units: mouse events are not in drawable pixels on HiDPI screens.
        Vec2 r0 = win->window_to_reference({0, 0}), r1 = win->window_to_reference({1, 1});
        // The mapping is linear, so two points define it: r0.x = -160 and r1.x = -158 give kx =
        // 0.5 window units per reference pixel and a left edge at 80.
        float kx = 1.0f / (r1.x - r0.x), ky = 1.0f / (r1.y - r0.y);
        source.set_viewport(-r0.x * kx, -r0.y * ky, kReferenceWidth * kx, kReferenceHeight * ky);
        source.handle(e);
    });
}

}  // namespace bh
