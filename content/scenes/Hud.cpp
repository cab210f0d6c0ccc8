// The main screen's HUD. Everything sits in the sky: the board on the top left above the archer,
// the buttons on the top right above the monsters' lane and beside the result panel, so nothing
// covers the battle. Its canvas is above the tap-to-start layer, whose full-screen button would
// otherwise take the HUD's presses, and below the alarm texts and the gift window.
#include "content/scenes/Hud.h"

#include <functional>
#include <string>

#include "content/Clips.h"
#include "content/templates/UiBits.h"
#include "game/common/NumberText.h"
#include "game/common/Records.h"
#include "game/data/UserDataClass.h"
#include "game/screens/UI_Manager.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"

namespace content {

namespace {

using bh::Vec2;

constexpr int kHudOrder = 15;
constexpr float kIcon = 60;      // round icon buttons
constexpr float kIconGap = 8;
constexpr float kMargin = 10;
constexpr Vec2 kUpgradeSize{176, 84};

/// Price of the next STR or column level, "MAX" at the top level; tinted while it cannot be paid.
class UpgradePriceLabel : public bh::Component {
public:
    bh::Ref<bh::Text> price;
    bool castle = false;
    void update() override {
        UserDataClass* rec = game_common::record();
        if (!rec || !price) return;
        const Per_AbilityLv::Param* row = UI_Manager::upgrade_row(castle ? rec->Get_CastlelV() : rec->Get_STRlV());
        price->text = row ? game_common::double_text(row->upgradeCoin) : "MAX";
        // Late prices run to ten characters ("1.444e+254"); they shrink to stay on one line.
        const size_t n = price->text.size();
        price->font_size = n <= 6 ? 22 : n <= 8 ? 17 : n <= 10 ? 14 : 12;
        price->color = !row || row->upgradeCoin <= rec->coin() ? colour::cream : bh::Color::rgb8(0xff, 0xb4, 0xa8);
    }
};

/// Binds the click sound and then the handler, as the HUD's buttons all carry both.
void bind(bh::Button& button, UI_Manager& hud, void (UI_Manager::*handler)()) {
    bh::Ref<UI_Manager> h = &hud;
    button.add_listener([h] {
        if (h) h->playbuttonsound();
    });
    button.add_listener([h, handler] {
        if (h) (h.get()->*handler)();
    });
}

/// A round icon button at slot `slot` of the top-right row, counted from the right.
bh::GameObject& icon_button(bh::GameObject& root, UI_Manager& hud, const std::string& name, const std::string& art,
                            int slot, void (UI_Manager::*handler)()) {
    const float right = static_cast<float>(slot) * (kIcon + kIconGap) + kMargin;
    auto& o = ui_child(root, name, {1, 0}, {1, 0}, {1, 0}, {-right, kMargin}, {kIcon, kIcon});
    add_image(o, art);
    bind(o.add_component<bh::Button>(), hud, handler);
    return o;
}

/// An upgrade button: the icon on the left, its name and the price with a coin on the right.
void upgrade_button(bh::GameObject& root, UI_Manager& hud, const std::string& name, const std::string& icon,
                    const std::string& title, Vec2 top_right, bool castle, void (UI_Manager::*handler)()) {
    auto& o = ui_child(root, name, {1, 0}, {1, 0}, {1, 0}, top_right, kUpgradeSize);
    add_image(o, "button");
    bind(o.add_component<bh::Button>(), hud, handler);
    add_image(ui_at(o, "Icon", {34, 38}, {44, 44}), icon);
    add_shadowed_text(ui_at(o, "Title", {112, 24}, {112, 28}), "Text", title, 20, colour::cream, 2);
    add_image(ui_at(o, "Coin", {72, 54}, {22, 22}), "icon_coin");
    auto& label = o.add_component<UpgradePriceLabel>();
    label.castle = castle;
    label.price = &add_shadowed_text(ui_at(o, "Price", {131, 54}, {92, 28}), "Text", "", 22, colour::cream, 2,
                                     bh::TextAnchor::MiddleLeft);
}

/// The board on the top left: coins, STR level and damage, stage.
void build_board(bh::GameObject& root, UI_Manager& hud) {
    auto& board = ui_child(root, "Board", {0, 0}, {0, 0}, {0, 0}, {kMargin, 8}, {320, 128});
    add_image(board, "panel");
    add_image(ui_at(board, "CoinIcon", {40, 36}, {40, 40}), "icon_coin");
    hud.CoinText = &add_text(ui_child(board, "Coins", {0, 0}, {0, 0}, {0, 0.5f}, {68, 36}, {236, 40}), "", 34,
                             colour::dark_red, bh::TextAnchor::MiddleLeft);
    add_image(ui_at(board, "StrIcon", {40, 73}, {30, 30}), "icon_str");
    add_text(ui_child(board, "LvLabel", {0, 0}, {0, 0}, {0, 0.5f}, {66, 74}, {36, 30}), "Lv.", 20, colour::outline,
             bh::TextAnchor::MiddleLeft);
    hud.STRlV_TEXT = &add_text(ui_child(board, "STRLevel", {0, 0}, {0, 0}, {0, 0.5f}, {100, 73}, {64, 32}), "", 26,
                               colour::dark_red, bh::TextAnchor::MiddleLeft);
    add_text(ui_child(board, "DmgLabel", {0, 0}, {0, 0}, {0, 0.5f}, {166, 74}, {50, 30}), "DMG", 20, colour::outline,
             bh::TextAnchor::MiddleLeft);
    hud.dmg_text = &add_text(ui_child(board, "Damage", {0, 0}, {0, 0}, {0, 0.5f}, {222, 73}, {88, 32}), "", 26,
                             colour::dark_red, bh::TextAnchor::MiddleLeft);
    hud.stageText = &add_text(ui_child(board, "Stage", {0, 0}, {0, 0}, {0, 0.5f}, {28, 104}, {270, 26}), "", 20,
                              colour::outline, bh::TextAnchor::MiddleLeft);
}

}  // namespace

UI_Manager& build_hud(bh::World& world) {
    auto& root = screen_canvas(world, "HUD", kHudOrder);
    auto& hud = root.add_component<UI_Manager>();
    build_board(root, hud);

    // Top right, from the right: no ads, victory, shop | effects, music.
    icon_button(root, hud, "NoAdsButton", "icon_noads", 0, &UI_Manager::noads_onclick);
    icon_button(root, hud, "VictoryButton", "icon_victory", 1, &UI_Manager::victorybtn);
    auto& shop = icon_button(root, hud, "ShopButton", "icon_shop", 2, &UI_Manager::shopbtn_onclick);
    auto& marker = ui_child(shop, "NewBow", {1, 0}, {1, 0}, {0.5f, 0.5f}, {-6, 6}, {28, 28});
    add_image(marker, "marker_new");
    marker.add_component<bh::Animator>().add_clip("pulse", clips::pulse());
    marker.add_component<PlayOnEnable>("pulse");
    hud.newbowObj = &marker;

    // The switches show the "on" picture; the markers lay the other one over it.
    auto& sound = icon_button(root, hud, "EffectSoundButton", "icon_sound_off", 3, &UI_Manager::effectsound_onlick);
    auto& sound_on = ui_fill(sound, "EffectOn");
    add_image(sound_on, "icon_sound_on");
    hud.effectoff = &sound_on;  // shown while effect sounds are on
    auto& music = icon_button(root, hud, "MusicButton", "icon_music_on", 4, &UI_Manager::bgm_onclick);
    auto& music_off = ui_fill(music, "MusicOff");
    add_image(music_off, "icon_music_off");
    hud.bgmoff = &music_off;

    const float row = kMargin + kIcon + kIconGap;
    upgrade_button(root, hud, "ColumnUpButton", "icon_column", "COLUMN", {-kMargin, row}, true,
                   &UI_Manager::castleup_onclick);
    upgrade_button(root, hud, "StrUpButton", "icon_str", "STR UP", {-(kMargin + kUpgradeSize.x + kIconGap), row},
                   false, &UI_Manager::strup_onclick);
    return hud;
}

}  // namespace content
