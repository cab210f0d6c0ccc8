#include "app/AdsOption.h"

#include <chrono>
#include <cmath>
#include <string>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Renderer.h"

namespace app {

namespace {

bh::Rect to_rect(const bh::AdRect& r) { return {r.x, r.y, r.w, r.h}; }

void draw_banner(bh::DrawContext& ctx, const bh::AdBannerStrip& strip) {
    bh::Rect r = to_rect(strip.rect);
    ctx.sprite(nullptr, r, 0, {}, bh::Color::rgb8(38, 44, 56));
    ctx.sprite(nullptr, {r.x, r.y, r.w, 2}, 0, {}, bh::Color::rgb8(250, 200, 60));
    ctx.text("AD  ·  Bowhold test banner  ·  " + strip.unit_id, 20, bh::Color::rgb8(235, 235, 240),
             {r.x + 12, r.y + 2, r.w - 24, r.h - 2}, bh::TextAnchor::MiddleCenter);
}

void draw_overlay(bh::DrawContext& ctx, const bh::AdOverlayView& v) {
    const bool rewarded = v.kind == bh::AdKind::RewardedVideo;
    ctx.sprite(nullptr, {0, 0, bh::kAdScreenWidth, bh::kAdScreenHeight}, 0, {}, bh::Color(0.04f, 0.05f, 0.08f, 0.92f));
    // A card in the middle stands for the ad itself.
    bh::Rect card{240, 150, 800, 420};
    ctx.sprite(nullptr, card, 0, {}, rewarded ? bh::Color::rgb8(52, 86, 140) : bh::Color::rgb8(96, 60, 120));
    ctx.text(rewarded ? "Rewarded video" : "Advertisement", 56, bh::Color(1, 1, 1), {card.x, card.y + 60, card.w, 80},
             bh::TextAnchor::MiddleCenter);
    ctx.text("test ad · " + v.unit_id, 22, bh::Color(0.85f, 0.88f, 0.95f), {card.x, card.y + 150, card.w, 40},
             bh::TextAnchor::MiddleCenter);
    std::string line;
    if (!v.close_visible) {
        int secs = static_cast<int>(std::ceil(v.seconds_left));
        line = (rewarded ? "Reward in " : "Close in ") + std::to_string(secs < 1 ? 1 : secs) + " s";
    } else {
        line = rewarded ? "Reward earned: close the ad" : "You may close the ad";
    }
    ctx.text(line, 40, bh::Color::rgb8(250, 210, 90), {card.x, card.y + 250, card.w, 70}, bh::TextAnchor::MiddleCenter);
    if (v.close_visible) {
        bh::Rect b = to_rect(v.close_button);
        ctx.sprite(nullptr, b, 0, {}, bh::Color::rgb8(235, 235, 240));
        ctx.sprite(nullptr, {b.x + 4, b.y + 4, b.w - 8, b.h - 8}, 0, {}, bh::Color::rgb8(40, 40, 48));
        ctx.text("X", 40, bh::Color(1, 1, 1), b, bh::TextAnchor::MiddleCenter);
    }
}

/// The frame wiring of one run: owned by the read_input hook it installs.
struct AdsFrame {
    bh::World* world;
    bh::AdNetwork* net;
    bool headless;
    bool overlay_added = false;

    void add_overlay_once() {
        if (overlay_added) return;
        bh::Renderer* r = world->service<bh::Renderer>();
        if (!r) return;
        overlay_added = true;
        bh::AdNetwork* n = net;
        r->add_overlay([n](bh::World&, bh::DrawContext& ctx) {
            bh::AdDisplay& d = n->display();
            for (const bh::AdBannerStrip& s : d.banners()) draw_banner(ctx, s);
            bh::AdOverlayView v = d.overlay();
            if (v.shown) draw_overlay(ctx, v);
        });
    }

    /// A press this frame goes to the ad on screen first; if the ad took it, the input forgets it.
    void route_press() {
        bh::Input* in = world->service<bh::Input>();
        if (!in || !in->pointer_down()) return;
        bh::Vec2 p = in->pointer_position();
        if (!net->display().click(p.x, p.y)) return;
        // Let go of the pointer where it is, then start the frame's input again: no press, no
        // release and nothing held reaches the UI or the game. The source has nothing more for
        // this frame, so nothing is polled, applied or recorded twice.
        bh::InputEvent up;
        up.kind = bh::InputEvent::Kind::Up;
        up.position = p;
        in->apply(up);
        in->begin_frame(world->time().frame_count());
    }
};

}  // namespace

void add_ads_option(CLI::App& cli, bh::AdSettings& settings) {
    cli.add_option_function<std::string>(
           "--ads",
           [&settings](const std::string& word) {
               std::string error;
               if (auto s = bh::parse_ads_mode(word, error)) settings = *s;
           },
           "Ad network stand-in: fill (ads after a short delay), nofill (every load fails) or slow (ads after about 5 s)")
        ->type_name("fill|nofill|slow")
        ->check(CLI::Validator(
            [](std::string& word) -> std::string {
                std::string error;
                if (bh::parse_ads_mode(word, error)) return {};
                // CLI11 puts the option's name in front already.
                const std::string prefix = "--ads: ";
                return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
            },
            ""));  // the type name already lists the choices
}

bh::AdNetwork& install_ads(bh::World& world, const bh::AdSettings& settings, bool headless) {
    bh::AdSettings s = settings;
    if (headless) s.auto_close_ticks = bh::AdSettings::headless_auto_close_ticks;
    auto net = std::make_shared<bh::AdNetwork>(s);  // the newest network: the current one
    bh::AdNetwork& ref = world.set_service(net);

    auto frame = std::make_shared<AdsFrame>(AdsFrame{&world, &ref, headless});
    auto before = world.hooks().read_input;
    world.hooks().read_input = [before, frame] {
        // Headless frames are far shorter than real time; wait for what the last frame asked of
        // the network so its events are handed over on the same frame in every run.
        if (frame->headless) frame->net->wait_idle(std::chrono::minutes(1));
        if (before) before();
        frame->route_press();
        frame->net->display().tick(frame->world->time().unscaled_delta_time());
        frame->add_overlay_once();
    };
    return ref;
}

}  // namespace app
