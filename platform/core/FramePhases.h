#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace bh {

/// The points where the backends plug into a world, in the order they run. Work added to a phase
/// runs in the order it was added; the order between phases is this list's, whatever order the
/// backends were installed in.
enum class FramePhase {
    /// First in a frame: the run's own bookkeeping (a bounded run stops after its last frame).
    Start,
    /// Headless runs wait here for the workers of the platform stand-ins (ads, store) to answer
    /// what the last frame asked, so their answers land on the same frame in every run.
    Settle,
    /// The input service reads its source.
    Input,
    /// Platform overlays, in the order installed, take the presses meant for them and tick.
    Overlays,
    /// The UI sees the pointer and runs its widgets.
    Ui,
    // The world goes on: posted main-thread work, the physics steps, first-run and frame callbacks...
    /// Inside each fixed step, after the physics-step callbacks: the world step and its contacts.
    Physics,
    /// Last in a frame: the frame is drawn.
    Draw,
    /// Not part of a frame: before each scene is built, per-screen engine state (the collision
    /// matrix) goes back to its start.
    SceneLoad,
};

/// The work of each phase of one world.
class FramePhases {
  public:
    static constexpr size_t kCount = static_cast<size_t>(FramePhase::SceneLoad) + 1;

    /// Adds work at the end of `phase`; `name` says what it is (see `names`).
    void add(FramePhase phase, std::string name, std::function<void()> work) {
        slot(phase).push_back({std::move(name), std::move(work)});
    }
    /// Drops the work of `phase` that has this name (a run that draws only some frames replaces
    /// the renderer's).
    void remove(FramePhase phase, const std::string& name) {
        std::erase_if(slot(phase), [&name](const Entry& e) { return e.name == name; });
    }
    void run(FramePhase phase) const {
        for (const Entry& e : work_[static_cast<size_t>(phase)]) e.work();
    }
    /// The names of the work of `phase`, in running order.
    std::vector<std::string> names(FramePhase phase) const {
        std::vector<std::string> out;
        for (const Entry& e : work_[static_cast<size_t>(phase)]) out.push_back(e.name);
        return out;
    }

  private:
    struct Entry {
        std::string name;
        std::function<void()> work;
    };
    std::vector<Entry>& slot(FramePhase phase) { return work_[static_cast<size_t>(phase)]; }

    std::array<std::vector<Entry>, kCount> work_;
};

}  // namespace bh
