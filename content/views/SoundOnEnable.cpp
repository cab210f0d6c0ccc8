/*
 * Plays the clip on enabling, unless a table shared through the world says it sounded too
 * recently. With no gap set, the table is neither read nor written.
 */
#include "content/views/SoundOnEnable.h"

#include <map>
#include <memory>
#include <string_view>

#include "game/screens/AudioManager.h"
#include "platform/core/World.h"

namespace content {

namespace {

/// When each clip last sounded through SoundOnEnable, in the world's time.
struct LastSounded {
    std::map<std::string, double> at;
};

}  // namespace

void SoundOnEnable::on_enable() {
    if (min_gap > 0) {
        LastSounded* last = world().service<LastSounded>();
        if (!last) last = &world().set_service(std::make_shared<LastSounded>());
        const double now = world().time().time_precise();
        auto it = last->at.find(clip);
        // Leaving before the time is stored keeps quiet attempts from stretching the gap: with
        // 0.1, calls at 0, 0.06 and 0.12 sound at 0 and 0.12.
        if (it != last->at.end() && now - it->second < min_gap) return;
        last->at[clip] = now;
    }
    if (AudioManager* audio = AudioManager::instance.get()) audio->Playeffectsound(std::string_view(clip));
}

}  // namespace content
