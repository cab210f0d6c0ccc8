#include "app/AdsOption.h"

#include <cmath>
#include <string>

#include "app/PlatformOverlay.h"
#include "platform/core/World.h"
#include "platform/render/DrawContext.h"
#include "platform/text/Translate.h"

namespace app {

namespace {

void draw_banner(bh::DrawContext& ctx, const bh::AdBannerStrip& strip) {
    bh::Rect r = to_rect(strip.rect);
    ctx.sprite(nullptr, r, 0, {}, bh::Color::rgb8(38, 44, 56));
    ctx.sprite(nullptr, {r.x, r.y, r.w, 2}, 0, {}, bh::Color::rgb8(250, 200, 60));
    // The text box leaves out the 2 units of the yellow stripe, so the label is centred in the
    // rest of the strip.
    ctx.text(bh::tr("AD") + "  ·  " + bh::tr("Bowhold test banner") + "  ·  " + strip.unit_id, 20,
             bh::Color::rgb8(235, 235, 240), {r.x + 12, r.y + 2, r.w - 24, r.h - 2},
             bh::TextAnchor::MiddleCenter);
}

void draw_overlay(bh::DrawContext& ctx, const bh::AdOverlayView& v) {
    const bool rewarded = v.kind == bh::AdKind::RewardedVideo;
    ctx.sprite(nullptr, {0, 0, bh::kAdScreenWidth, bh::kAdScreenHeight}, 0, {},
               bh::Color(0.04f, 0.05f, 0.08f, 0.92f));
    // A card in the middle stands for the ad itself.
    bh::Rect card{240, 150, 800, 420};
    ctx.sprite(nullptr, card, 0, {}, rewarded ? bh::Color::rgb8(52, 86, 140) : bh::Color::rgb8(96, 60, 120));
    ctx.text(rewarded ? bh::tr("Rewarded video") : bh::tr("Advertisement"), 56, bh::Color(1, 1, 1),
             {card.x, card.y + 60, card.w, 80}, bh::TextAnchor::MiddleCenter);
    ctx.text(bh::tr("test ad") + " · " + v.unit_id, 22, bh::Color(0.85f, 0.88f, 0.95f),
             {card.x, card.y + 150, card.w, 40}, bh::TextAnchor::MiddleCenter);
    std::string line;
    if (!v.close_visible) {
        // Rounded up, so 4.2 seconds left shows 5 and 0.3 shows 1. The floor of 1 covers a
        // remainder of exactly 0 while the close button is still hidden, which would otherwise
        // read as "0 s".
        int secs = static_cast<int>(std::ceil(v.seconds_left));
        line = bh::format_text(rewarded ? bh::tr("Reward in {0} s") : bh::tr("Close in {0} s"),
                               {std::to_string(secs < 1 ? 1 : secs)});
    } else {
        line = rewarded ? bh::tr("Reward earned: close the ad") : bh::tr("You may close the ad");
    }
    ctx.text(line, 40, bh::Color::rgb8(250, 210, 90), {card.x, card.y + 250, card.w, 70},
             bh::TextAnchor::MiddleCenter);
    if (v.close_visible) {
        bh::Rect b = to_rect(v.close_button);
        ctx.sprite(nullptr, b, 0, {}, bh::Color::rgb8(235, 235, 240));
        // Inset by 4 on every side, so the light square beneath remains as a border.
        ctx.sprite(nullptr, {b.x + 4, b.y + 4, b.w - 8, b.h - 8}, 0, {}, bh::Color::rgb8(40, 40, 48));
        ctx.text("X", 40, bh::Color(1, 1, 1), b, bh::TextAnchor::MiddleCenter);
    }
}

}  // namespace

void add_ads_option(CLI::App& cli, bh::AdSettings& settings) {
    add_mode_option<bh::AdSettings>(cli, "ads", settings, &bh::parse_ads_mode, "fill|nofill|slow",
                                    "Ad network stand-in: fill (ads after a short delay), nofill (every load "
                                    "fails) or slow (ads after about 5 s)");
}

bh::AdNetwork& install_ads(bh::World& world, const bh::AdSettings& settings, bool headless) {
    // A copy, so that the headless changes below stay out of the caller's settings.
    bh::AdSettings s = settings;
    if (headless) {
        s.auto_close_ticks = bh::AdSettings::headless_auto_close_ticks;
        // Raised on the worker, a shown ad's events would reach the game in the frame of the click
        // or tick that caused them or in the next, as the threads happen to run; raised inside
        // that click or tick they land on the same frame in every run of a seed.
        s.show_events_on_worker = false;
    }
    return install_service_overlay<bh::AdNetwork, bh::AdDisplay>(
        world, std::make_shared<bh::AdNetwork>(s), &bh::AdNetwork::display,
        [](bh::AdNetwork& n, bh::DrawContext& ctx) {
            bh::AdDisplay& d = n.display();
            // Banners go first, so the overlay's nearly opaque panel (alpha 0.92) covers them
            // while a full-screen ad is up.
            for (const bh::AdBannerStrip& strip : d.banners()) draw_banner(ctx, strip);
            bh::AdOverlayView v = d.overlay();
            if (v.shown) draw_overlay(ctx, v);
        },
        headless);
}

}  // namespace app
