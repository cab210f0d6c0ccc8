#pragma once
#include <memory>
#include <string>

#include "platform/core/Loop.h"

namespace bh {

/// A desktop window and the clock of the windowed loop.
class SdlWindow final : public LoopHost {
public:
    /// Opens a resizable window; returns null with a reason when no display can be had.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height, std::string& error);
    ~SdlWindow() override;

    double now_seconds() override;
    HostEvents poll_events() override;
    void sleep_seconds(double seconds) override;
    void present_clear();

private:
    SdlWindow() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// True when a window system is reachable (a display or a Wayland socket is named).
bool display_available();

}  // namespace bh
