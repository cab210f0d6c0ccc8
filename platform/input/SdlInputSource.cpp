/*
 * Turns SDL mouse, finger and key events into InputEvents in a 1280 by 720 reference space and
 * queues them for the next poll. handle() picks the kind and position, push() appends or merges,
 * and poll() stamps the frame number and empties the queue. Positions are converted as events
 * arrive, so viewport and window size must be set before the events that rely on them.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL.h>

#include <cctype>
#include <string>

namespace bh {

namespace {
std::string key_name(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // Key names can hold UTF-8 bytes, and tolower is undefined for negative char values, hence the
    // cast to unsigned char.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}
}  // namespace

void SdlInputSource::set_viewport(float x, float y, float width, float height) {
    // Refusing zero also keeps to_reference() from dividing by it.
    if (width <= 0 || height <= 0) return;  // a minimised window has no viewport; keep the last one
    vx_ = x;
    vy_ = y;
    vw_ = width;
    vh_ = height;
}

void SdlInputSource::set_window_size(float width, float height) {
    if (width <= 0 || height <= 0) return;
    ww_ = width;
    wh_ = height;
}

// Nothing is clamped, so a point in the letterbox bars lands outside 0..1280 or 0..720. With a
// viewport at (100, 0) sized 640 by 360, window point (420, 180) gives (640, 360).
Vec2 SdlInputSource::to_reference(float window_x, float window_y) const {
    return {(window_x - vx_) * 1280.0f / vw_, (window_y - vy_) * 720.0f / vh_};
}

void SdlInputSource::push(InputEvent e) {
    // Motion comes many times a frame; only where it ended matters.
    if (e.kind == InputEvent::Kind::Move && !queue_.empty() && queue_.back().kind == InputEvent::Kind::Move)
        queue_.back() = e;
    else
        queue_.push_back(std::move(e));
}

void SdlInputSource::handle(const SDL_Event& e) {
    InputEvent ev;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as fingers too; SDL's mouse copies of them would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::Down : InputEvent::Kind::Up;
            ev.position = to_reference(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            ev.kind = InputEvent::Kind::Move;
            ev.position = to_reference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_FINGERDOWN:
            if (finger_active_) return other_finger(e);  // only the first finger is the pointer
            finger_active_ = true;
            finger_ = e.tfinger.fingerId;
            ev.kind = InputEvent::Kind::Down;
            ev.position = to_reference(e.tfinger.x * ww_, e.tfinger.y * wh_);
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (!finger_active_ || e.tfinger.fingerId != finger_) return other_finger(e);
            ev.kind = e.type == SDL_FINGERUP ? InputEvent::Kind::Up : InputEvent::Kind::Move;
            // Fingers already in others_ stay touches; the next new finger to go down becomes the
            // pointer.
            if (e.type == SDL_FINGERUP) finger_active_ = false;
            ev.position = to_reference(e.tfinger.x * ww_, e.tfinger.y * wh_);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return;
            ev.kind = InputEvent::Kind::Key;
            ev.key = key_name(e.key.keysym.sym);
            ev.key_down = e.type == SDL_KEYDOWN;
            // SDL gives an empty name for a key it cannot name; such a key is dropped.
            if (ev.key.empty()) return;
            break;
        default:
            return;
    }
    push(std::move(ev));
}

void SdlInputSource::other_finger(const SDL_Event& e) {
    auto it = others_.find(e.tfinger.fingerId);
    if (it == others_.end()) {
        if (e.type != SDL_FINGERDOWN) return;  // one that went down before the window had it
        // Numbers are not reused: a finger that lifts and comes back gets a new one.
        it = others_.emplace(e.tfinger.fingerId, next_other_++).first;
    }
    InputEvent ev;
    ev.kind = InputEvent::Kind::Touch;
    ev.finger = it->second;
    // For a touch, key_down means contact: true on down and motion, false on up.
    ev.key_down = e.type != SDL_FINGERUP;
    ev.position = to_reference(e.tfinger.x * ww_, e.tfinger.y * wh_);
    // Erased only after its number was copied, since this invalidates the iterator.
    if (e.type == SDL_FINGERUP) others_.erase(it);
    push(std::move(ev));
}

void SdlInputSource::tap_key(const std::string& name) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = name;
    e.key_down = true;
    // Passed as a copy because e is sent again as the release.
    push(e);
    e.key_down = false;
    push(std::move(e));
}

void SdlInputSource::poll(uint64_t frame, std::vector<InputEvent>& out) {
    for (InputEvent& e : queue_) {
        e.frame = frame;
        out.push_back(std::move(e));
    }
    queue_.clear();
}

}  // namespace bh
