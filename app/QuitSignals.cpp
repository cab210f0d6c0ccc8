/*
 * A signal handler may do very little, so this one only sets a flag; work in the frame's Start
 * phase sees the flag and asks the world to quit.
 */
#include "app/QuitSignals.h"

#include <csignal>

#include "platform/core/World.h"

namespace app {

namespace {

volatile std::sig_atomic_t g_quit_signal = 0;

void on_quit_signal(int) {
    g_quit_signal = 1;
}

}  // namespace

void quit_on_signals(bh::World& world) {
    struct sigaction sa {};
    sa.sa_handler = on_quit_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;  // a save that a signal interrupts carries on
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(s, &sa, nullptr);
    world.phases().add(bh::FramePhase::Start, "quit signals", [&world] {
        if (g_quit_signal) world.request_quit();
    });
}

}  // namespace app
