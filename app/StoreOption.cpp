#include "app/StoreOption.h"

#include <map>
#include <memory>
#include <string>

#include "app/PlatformOverlay.h"
#include "game/monetisation/InAppManager.h"
#include "platform/core/World.h"
#include "platform/render/DrawContext.h"
#include "platform/text/Translate.h"

namespace app {

namespace {

void draw_confirmation(bh::DrawContext& ctx, const bh::StoreOverlayView& v) {
    // The store's own sheet: the game dims behind it and takes no touches while it is up.
    ctx.sprite(nullptr, {0, 0, 1280, 720}, 0, {}, bh::Color(0.0f, 0.0f, 0.0f, 0.55f));
    bh::Rect p = to_rect(v.panel);
    ctx.sprite(nullptr, p, 0, {}, bh::Color::rgb8(246, 246, 250));
    ctx.sprite(nullptr, {p.x, p.y, p.w, 56}, 0, {}, bh::Color::rgb8(58, 64, 80));
    ctx.text(bh::tr("Confirm your purchase"), 26, bh::Color(1, 1, 1), {p.x, p.y, p.w, 56},
             bh::TextAnchor::MiddleCenter);
    // Rows are offsets from the panel's top: with p.y = 100 the bar ends at 156, the title spans
    // 176 to 232 and the price 234 to 290.
    ctx.text(v.title, 40, bh::Color::rgb8(30, 30, 36), {p.x + 20, p.y + 76, p.w - 40, 56},
             bh::TextAnchor::MiddleCenter);
    ctx.text(v.price, 44, bh::Color::rgb8(34, 120, 60), {p.x + 20, p.y + 134, p.w - 40, 56},
             bh::TextAnchor::MiddleCenter);
    draw_overlay_button(ctx, v.cancel_button, bh::tr("Cancel"), false);
    draw_overlay_button(ctx, v.buy_button, bh::tr("Buy"), true);
}

void draw_notice(bh::DrawContext& ctx, const bh::StoreOverlayView& v) {
    const bh::Rect strip{290, 584, 700, 64};
    // The strip fades with its text but stays slightly see-through: at notice_alpha 0.5 its
    // opacity is 0.44.
    ctx.sprite(nullptr, strip, 0, {}, bh::Color(0.1f, 0.11f, 0.14f, 0.88f * v.notice_alpha));
    ctx.text(v.notice, 28, bh::Color(1, 1, 1, v.notice_alpha), strip, bh::TextAnchor::MiddleCenter);
}

std::string coins_title(int coins) {
    // Translated when the listings are built, so a later language change leaves these titles as
    // they were.
    return bh::format_text(bh::tr("{0} Coins"), {std::to_string(coins)});
}

/// The store listing of the game's products, as a store's console would hold it. The two reserved
/// slots are not sold and have none.
std::map<std::string, bh::ProductMetadata> coin_pack_listings() {
    return {{InAppManager::productId1, {coins_title(500), "$0.99"}},
            {InAppManager::productId2, {coins_title(2000), "$2.99"}},
            {InAppManager::productId3, {coins_title(9000), "$9.99"}}};
}

}  // namespace

void add_store_option(CLI::App& cli, bh::StoreSettings& settings) {
    add_mode_option<bh::StoreSettings>(cli, "store", settings, &bh::parse_store_mode, "ok|fail|slow",
                                       "Store stand-in: ok (purchases go through), fail (purchases are "
                                       "declined) or slow (answers after about 5 s)");
}

bh::PurchasingService& install_store(bh::World& world, const bh::StoreSettings& settings, bool headless) {
    bh::StoreSettings s = settings;
    if (headless) s.auto_answer_ticks = bh::StoreSettings::headless_auto_answer_ticks;
    // Listings from the caller replace the defaults entirely; the two are not merged.
    if (s.listings.empty()) s.listings = coin_pack_listings();
    return install_service_overlay<bh::PurchasingService, bh::StoreOverlay>(
        world, std::make_shared<bh::PurchasingService>(s), &bh::PurchasingService::overlay,
        [](bh::PurchasingService& store, bh::DrawContext& ctx) {
            // One snapshot serves both checks, which are independent: a notice can show alongside
            // the sheet, and is then drawn over it.
            bh::StoreOverlayView v = store.overlay().view();
            if (v.shown) draw_confirmation(ctx, v);
            if (!v.notice.empty()) draw_notice(ctx, v);
        },
        headless);
}

}  // namespace app
