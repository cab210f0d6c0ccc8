#include "app/SaveNotice.h"

#include <string>

#include "game/data/Savedatamanager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Renderer.h"
#include "platform/storage/BrowserStore.h"
#include "platform/text/Translate.h"

namespace app {

namespace {

// A save the browser's storage then refused is as lost as one that could not be written.
const std::string* save_error() {
    Savedatamanager* m = Savedatamanager::instance.get();
    if (m && !m->last_save_error().empty()) return &m->last_save_error();
    const std::string& lasting = bh::storage::lasting_storage_error();
    return lasting.empty() ? nullptr : &lasting;
}

}  // namespace

void show_save_failures(bh::Renderer& renderer) {
    renderer.add_overlay([](bh::World&, bh::DrawContext& ctx) {
        const std::string* why = save_error();
        if (!why) return;
        // Over the ground, just above the banner: the HUD's buttons stay in sight and in reach.
        ctx.sprite(nullptr, {0, 600, 1280, 70}, 0, {0, 0}, bh::Color::rgb8(150, 30, 30));
        ctx.text(bh::tr("Progress could not be saved"), 28, {1, 1, 1}, {20, 602, 1240, 36},
                 bh::TextAnchor::MiddleCenter);
        ctx.text(*why, 18, {1, 0.9f, 0.9f}, {20, 638, 1240, 28}, bh::TextAnchor::MiddleCenter);
    });
}

void show_load_notices(bh::Renderer& renderer) {
    constexpr double kShownSeconds = 6;
    renderer.add_overlay([since = -1.0](bh::World& world, bh::DrawContext& ctx) mutable {
        Savedatamanager* m = Savedatamanager::instance.get();
        if (!m || m->load_notices().empty()) return;
        const double now = world.time().unscaled_time();
        if (since < 0) since = now;
        if (now - since > kShownSeconds) return;
        // Across the top, under nothing the player needs in the first seconds.
        const float h = 44.0f * static_cast<float>(m->load_notices().size()) + 12;
        ctx.sprite(nullptr, {0, 96, 1280, h}, 0, {0, 0}, bh::Color::rgb8(30, 60, 120));
        float y = 102;
        for (const std::string& line : m->load_notices()) {
            ctx.text(line, 26, {1, 1, 1}, {20, y, 1240, 40}, bh::TextAnchor::MiddleCenter);
            y += 44;
        }
    });
}

bool last_save_failed() {
    const std::string* why = save_error();
    if (why) bh::log_line("progress could not be saved: " + *why);
    return why != nullptr;
}

}  // namespace app
