#include "app/SaveNotice.h"

#include <string>

#include "game/data/Savedatamanager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Renderer.h"

namespace app {

namespace {

const std::string* save_error() {
    Savedatamanager* m = Savedatamanager::instance.get();
    return m && !m->last_save_error().empty() ? &m->last_save_error() : nullptr;
}

/// How long the word of a save kept aside stays up: long enough to read twice.
constexpr uint64_t kLoadNoticeFrames = 600;

void show_load_notice(bh::World& world, bh::DrawContext& ctx) {
    Savedatamanager* m = Savedatamanager::instance.get();
    if (!m || m->load_notice().empty() || world.time().frame_count() > kLoadNoticeFrames) return;
    ctx.sprite(nullptr, {0, 530, 1280, 70}, 0, {0, 0}, bh::Color::rgb8(150, 100, 20));
    ctx.text("Your save could not be used as it was", 28, {1, 1, 1}, {20, 532, 1240, 36},
             bh::TextAnchor::MiddleCenter);
    ctx.text(m->load_notice(), 18, {1, 0.95f, 0.85f}, {20, 568, 1240, 28}, bh::TextAnchor::MiddleCenter);
}

}  // namespace

void show_save_failures(bh::Renderer& renderer) {
    renderer.add_overlay([](bh::World& world, bh::DrawContext& ctx) {
        show_load_notice(world, ctx);
        const std::string* why = save_error();
        if (!why) return;
        // Over the ground, just above the banner: the HUD's buttons stay in sight and in reach.
        ctx.sprite(nullptr, {0, 600, 1280, 70}, 0, {0, 0}, bh::Color::rgb8(150, 30, 30));
        ctx.text("Progress could not be saved", 28, {1, 1, 1}, {20, 602, 1240, 36},
                 bh::TextAnchor::MiddleCenter);
        ctx.text(*why, 18, {1, 0.9f, 0.9f}, {20, 638, 1240, 28}, bh::TextAnchor::MiddleCenter);
    });
}

bool last_save_failed() {
    const std::string* why = save_error();
    if (why) bh::log_line("progress could not be saved: " + *why);
    return why != nullptr;
}

}  // namespace app
