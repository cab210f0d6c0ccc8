#include "platform/input/DragGesture.h"

#include "platform/input/Input.h"

namespace bh {

DragPhase DragGesture::read(bool went_down, bool held, bool went_up, Vec2 finger) {
    if (went_down) {
        // The pull is not reset: until the first held frame it is whatever the last drag left.
        dragging_ = true;
        press_ = finger;
        finger_ = finger;
        held_frames_ = 0;
        return DragPhase::Press;
    }
    if (held && dragging_) {
        finger_ = finger;
        pull_ = press_ - finger;
        ++held_frames_;
        return DragPhase::Held;
    }
    if (went_up && dragging_) {
        dragging_ = false;
        return DragPhase::Release;
    }
    return DragPhase::None;
}

DragPhase DragGesture::read(const Input& input) {
    if (input.pointer_cancelled() && dragging_) {
        dragging_ = false;
        return DragPhase::Cancel;
    }
    if (input.pointer_down() && input.press_taken()) {
        dragging_ = false;  // the finger that held a drag has lifted; this press went to the UI
        return DragPhase::None;
    }
    return read(input.pointer_down(), input.pointer_held(), input.pointer_up(), input.pointer_world());
}

}  // namespace bh
