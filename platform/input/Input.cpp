/*
 * Turns the events of an input source into the pointer and key state that the rest of the frame
 * reads. install_input hooks begin_frame into the world's input phase and pause_changed into its
 * pause; begin_frame drops the old edges, polls the source and puts each event through apply.
 * Edges last until the next begin_frame, while holds stay until a release. Keys from the source
 * and from other holders meet in hold_key.
 */
#include "platform/input/Input.h"

#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"

namespace bh {

Vec2 Input::pointer_world() const {
    const Camera* camera = Camera::main(*world_);
    return camera ? camera->screen_to_world(position_).xy() : Vec2{};
}

bool Input::key_held(std::string_view name) const {
    return key_holders_.contains(name) && !withheld_keys_.contains(name);
}

// Nothing has to clear this: it lapses once the frame count moves on. The zero check keeps a fresh
// Input from matching a frame count of 0.
bool Input::pointer_cancelled() const {
    return cancelled_frame_ != 0 && cancelled_frame_ == world_->time().frame_count();
}

void Input::pause_changed(bool paused) {
    if (paused) {
        // Stays set even if the finger lifts during the pause, so the resume still has a cancel to
        // report.
        cancel_pending_ = cancel_pending_ || held_;
    } else if (cancel_pending_) {
        cancel_pending_ = false;
        cancelled_frame_ = world_->time().frame_count();
    }
    down_ = up_ = false;
    // Done on pausing and on resuming alike, so a press begun during the pause is withheld too.
    pointer_withheld_ = held_;
    withheld_keys_.clear();
    for (const auto& held : key_holders_) withheld_keys_.insert(held.first);
    down_keys_.clear();
    up_keys_.clear();
}
bool Input::key_down(std::string_view name) const {
    return down_keys_.contains(name);
}
bool Input::key_up(std::string_view name) const {
    return up_keys_.contains(name);
}

Status Input::start_recording(const std::string& path, const std::string& note) {
    stop_recording();
    record_.open(path, std::ios::out | std::ios::trunc);
    if (!record_) return fail("cannot write the input recording " + path);
    record_path_ = path;
    record_ << "# input of one run: <frame> down|move|up <x> <y>, or <frame> key <name> down|up\n";
    // The note must be a single line, since only its start gets the "#". A note of "seed 42"
    // becomes "# seed 42", the form recorded_seed looks for.
    if (!note.empty()) record_ << "# " << note << '\n';
    return ok();
}

void Input::stop_recording() {
    if (record_.is_open()) record_.close();
    record_path_.clear();
}

void Input::begin_frame(uint64_t frame) {
    down_ = up_ = press_taken_ = false;
    down_keys_.clear();
    up_keys_.clear();
    pending_.clear();
    if (source_) source_->poll(frame, pending_);
    for (InputEvent& e : pending_) {
        // Stamped with the frame that applies it, whatever the source put there, so a recording
        // replays on the same frame.
        e.frame = frame;
        apply(e);
        if (record_.is_open()) record_ << format_input_event(e) << '\n';
    }
    if (record_.is_open() && !pending_.empty()) record_.flush();  // a crash keeps what was played
}

std::vector<Vec2> Input::other_touches() const {
    std::vector<Vec2> out;
    for (const auto& [finger, at] : touches_) out.push_back(at);
    return out;
}

void Input::apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Down:
            position_ = e.position;
            // A second Down during a hold moves the pointer but makes no new edge.
            if (!held_) down_ = held_ = true;
            break;
        case InputEvent::Kind::Move:
            position_ = e.position;
            break;
        case InputEvent::Kind::Up:
            position_ = e.position;
            if (held_) {
                // Letting go of a press held across the pause ends it and nothing more.
                up_ = !pointer_withheld_;
                held_ = pointer_withheld_ = false;
            }
            break;
        case InputEvent::Kind::Touch:
            if (e.key_down)
                touches_[e.finger] = e.position;
            else
                touches_.erase(e.finger);
            break;
        case InputEvent::Kind::Key:
            hold_key(e.key, this, e.key_down);  // the keyboard's own hold
            break;
    }
}

// An entry exists only while its set has a holder, which is what key_held relies on. If the
// keyboard and a button both hold "space", there is one down edge; the first release only shrinks
// the set, and the second empties it and makes the up edge. A repeated hold by the same holder
// changes nothing.
void Input::hold_key(std::string_view name, const void* holder, bool held) {
    auto it = key_holders_.find(name);
    if (held) {
        if (it == key_holders_.end()) {
            key_holders_.emplace(std::string(name), std::set<const void*>{holder});
            down_keys_.emplace(name);
        } else {
            it->second.insert(holder);
        }
    } else if (it != key_holders_.end() && it->second.erase(holder) && it->second.empty()) {
        key_holders_.erase(it);
        // Letting go of a key held across the pause ends it and nothing more.
        if (auto w = withheld_keys_.find(name); w != withheld_keys_.end())
            withheld_keys_.erase(w);
        else
            up_keys_.emplace(name);
    }
}

Input& install_input(World& world) {
    Input& input = world.set_service(std::make_shared<Input>(world));
    Input* p = &input;  // the service lives as long as the world that runs the phase
    World* w = &world;
    world.phases().add(FramePhase::Input, "input", [p, w] { p->begin_frame(w->time().frame_count()); });
    world.on_pause_changed([p](bool paused) { p->pause_changed(paused); });
    return input;
}

}  // namespace bh
