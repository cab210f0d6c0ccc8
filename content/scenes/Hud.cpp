// The main screen's HUD. Everything sits in the sky: the board on the top left above the archer,
// the buttons on the top right above the monsters' lane and beside the result panel, so nothing
// covers the battle. Its canvas is above the tap-to-start layer, whose full-screen button would
// otherwise take the HUD's presses, and below the alarm texts and the gift window.
#include "content/scenes/Hud.h"

#include <functional>
#include <string>

#include "content/Clips.h"
#include "content/templates/UiBits.h"
#include "content/views/ColumnLabel.h"
#include "content/views/PlayOnEnable.h"
#include "content/views/UpgradePriceLabel.h"
#include "content/views/WinQuestionView.h"
#include "game/battle/GameManager.h"
#include "game/screens/UI_Manager.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/text/Translate.h"
#include "platform/ui/Button.h"

namespace content {

namespace {

using bh::Vec2;

constexpr int kHudOrder = 15;
constexpr float kIcon = 60;  // round icon buttons
constexpr float kIconGap = 8;
constexpr float kMargin = 10;
constexpr Vec2 kUpgradeSize{176, 84};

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

/// A round icon button of the top-right row.
struct IconButtonDef {
    std::string name{}, art{};
    int slot = 0;  // counted from the right
    void (UI_Manager::*on_click)() = nullptr;
};

/// The button of an icon slot, its handlers not yet bound.
bh::Button& icon_slot(bh::GameObject& root, const IconButtonDef& def) {
    const float right = static_cast<float>(def.slot) * (kIcon + kIconGap) + kMargin;
    auto& o = ui_child(root, {.name = def.name,
                              .anchor_min = {1, 0},
                              .anchor_max = {1, 0},
                              .pivot = {1, 0},
                              .pos = {-right, kMargin},
                              .size = {kIcon, kIcon}});
    add_image(o, def.art);
    return o.add_component<bh::Button>();
}

bh::Button& icon_button(bh::GameObject& root, UI_Manager& hud, const IconButtonDef& def) {
    auto& button = icon_slot(root, def);
    bind(button, hud, def.on_click);
    return button;
}

/// A short word on the bottom edge of an icon button, saying what it does.
void icon_tag(bh::Button& button, const std::string& word) {
    add_shadowed_text(
        ui_child(
            button.game_object(),
            {.name = "Tag", .anchor_min = {0, 1}, .anchor_max = {1, 1}, .pos = {0, -4}, .size = {24, 22}}),
        {.text = word, .size = 17, .colour = colour::cream, .offset = 2});
}

/// The flag's question before it wins the battle outright; the flag's own handler runs on yes. On
/// a canvas of its own just over the HUD, so that it covers every HUD button, the ad button too.
bh::Button& build_win_confirm(bh::World& world, UI_Manager& hud, bh::Button& flag) {
    auto& window = modal_layer(screen_canvas(world, "WinQuestion", kHudOrder + 1), "WinConfirm", 0.45f);
    auto& panel = ui_child(
        window,
        {.name = "Panel", .anchor_min = {0.5f, 0.5f}, .anchor_max = {0.5f, 0.5f}, .size = {560, 260}});
    add_image(panel, "panel");
    add_text(ui_at(panel, "Question", {280, 62}, {500, 60}),
             {.text = bh::tr("Skip to the next stage?"), .size = 32, .colour = colour::outline});
    window.add_component<WinQuestionView>().strength = &add_text(
        ui_at(panel, "Strength", {280, 112}, {500, 40}), {.text = "", .size = 28, .colour = colour::outline});
    const ArtButton yes = art_button(ui_at(panel, "YesButton", {150, 190}, {200, 76}), bh::tr("SKIP"), 30);
    const ArtButton no = art_button(ui_at(panel, "NoButton", {410, 190}, {200, 76}), bh::tr("BACK"), 30);
    bh::Ref<bh::GameObject> w = &window;
    auto show = [w](bool on) {
        return [w, on] {
            if (w) w->set_active(on);
        };
    };
    flag.add_listener(show(true));
    yes.button->add_listener(show(false));
    no.button->add_listener(show(false));
    bind(*yes.button, hud, &UI_Manager::victorybtn);
    bh::Ref<UI_Manager> h = &hud;
    no.button->add_listener([h] {
        if (h) h->playbuttonsound();
    });
    window.set_active(false);
    return *yes.button;
}

/// An upgrade button: the icon on the left, its name and the price with a coin on the right.
struct UpgradeDef {
    std::string name{}, icon{}, title{};
    Vec2 top_right{};
    bool castle = false;
    void (UI_Manager::*on_click)() = nullptr;
};

UpgradeButton upgrade_button(bh::GameObject& root, UI_Manager& hud, const UpgradeDef& def) {
    auto& o = ui_child(root, {.name = def.name,
                              .anchor_min = {1, 0},
                              .anchor_max = {1, 0},
                              .pivot = {1, 0},
                              .pos = def.top_right,
                              .size = kUpgradeSize});
    bh::Image& face = add_image(o, "button");
    auto& button = o.add_component<bh::Button>();
    bind(button, hud, def.on_click);
    bh::Image& icon = add_image(ui_at(o, "Icon", {34, 38}, {44, 44}), def.icon);
    add_shadowed_text(ui_at(o, "Title", {112, 24}, {112, 28}),
                      {.text = def.title, .size = 20, .colour = colour::cream, .offset = 2});
    bh::Image& coin = add_image(ui_at(o, "Coin", {72, 54}, {22, 22}), "icon_coin");
    auto& label = o.add_component<UpgradePriceLabel>();
    label.dimmed = {&face, &icon, &coin};
    label.castle = def.castle;
    label.price = &add_shadowed_text(
        ui_at(o, "Price", {131, 54}, {92, 28}),
        {.size = 22, .colour = colour::cream, .offset = 2, .align = bh::TextAnchor::MiddleLeft});
    return {.button = &button, .price = label.price};
}

/// A line of the board: a text on a rect whose left edge sits at `left` of the board.
bh::Text& board_text(bh::GameObject& board, const std::string& name, Vec2 left, Vec2 size,
                     const TextDef& text) {
    auto& o = ui_child(board, {.name = name, .pivot = {0, 0.5f}, .pos = left, .size = size});
    return add_text(o, text);
}

/// The board on the top left: coins, STR level and damage, stage.
void build_board(bh::GameObject& root, UI_Manager& hud) {
    constexpr auto kLeft = bh::TextAnchor::MiddleLeft;
    // Three lines with room round them, the last one clear of the frame's lower edge.
    auto& board = ui_child(root, {.name = "Board", .pivot = {0, 0}, .pos = {kMargin, 8}, .size = {340, 138}});
    add_image(board, "panel");
    add_image(ui_at(board, "CoinIcon", {40, 35}, {40, 40}), "icon_coin");
    hud.CoinText = &board_text(board, "Coins", {68, 35}, {250, 40},
                               {.size = 34, .colour = colour::dark_red, .align = kLeft});
    add_image(ui_at(board, "StrIcon", {40, 71}, {30, 30}), "icon_str");
    board_text(board, "LvLabel", {66, 72}, {40, 30},
               {.text = bh::tr("Lv."), .size = 20, .colour = colour::outline, .align = kLeft});
    hud.STRlV_TEXT = &board_text(board, "STRLevel", {104, 71}, {72, 32},
                                 {.size = 26, .colour = colour::dark_red, .align = kLeft});
    // Wide enough that the label does not break at a canvas scaled to a larger screen.
    board_text(board, "DmgLabel", {182, 72}, {58, 30},
               {.text = bh::tr("DMG"), .size = 20, .colour = colour::outline, .align = kLeft});
    hud.dmg_text = &board_text(board, "Damage", {242, 71}, {88, 32},
                               {.size = 26, .colour = colour::dark_red, .align = kLeft});
    hud.stageText = &board_text(board, "Stage", {28, 104}, {116, 26},
                                {.size = 20, .colour = colour::outline, .align = kLeft});
    auto& column = board.add_component<ColumnLabel>();
    column.text = &board_text(board, "Column", {146, 104}, {180, 26},
                              {.size = 16, .colour = colour::outline, .align = kLeft});
}

}  // namespace

void add_ad_button(HudHandles& hud, GameManager& manager) {
    if (!hud.manager) return;
    // Left of the music switch, the first slot a player scans for extras. It shows an ad and
    // gives nothing for it, so its tag says just that and its picture shows no coin.
    bh::Button& button =
        icon_slot(hud.manager->game_object(), {.name = "AdButton", .art = "icon_adlook", .slot = 4});
    icon_tag(button, bh::tr("AD"));
    bh::Ref<UI_Manager> h = hud.manager;
    bh::Ref<GameManager> m = &manager;
    button.add_listener([h] {
        if (h) h->playbuttonsound();
    });
    button.add_listener([m] {
        if (m) m->ADLookbtn_onclick();
    });
    hud.ad_look = &button;
}

HudHandles build_hud(bh::World& world) {
    auto& root = screen_canvas(world, "HUD", kHudOrder);
    auto& hud = root.add_component<UI_Manager>();
    build_board(root, hud);
    HudHandles out{.manager = &hud};

    // Top right, from the right: the stage skip, apart from the shop and the ad, so it is not
    // taken for a reward; then the shop | effects, music, the ad. The no-ads purchase is not on
    // sale, so it has no button (its handler, which does nothing, stays for when it is).
    bh::Button& flag = icon_slot(root, {.name = "VictoryButton", .art = "icon_skip", .slot = 0});
    bh::Ref<UI_Manager> h = &hud;
    flag.add_listener([h] {
        if (h) h->playbuttonsound();
    });
    icon_tag(flag, bh::tr("SKIP"));
    out.victory = &flag;
    auto& shop = icon_button(
        root, hud,
        {.name = "ShopButton", .art = "icon_shop", .slot = 1, .on_click = &UI_Manager::shopbtn_onclick});
    out.shop = &shop;
    auto& marker = ui_child(
        shop.game_object(),
        {.name = "NewBow", .anchor_min = {1, 0}, .anchor_max = {1, 0}, .pos = {-6, 6}, .size = {28, 28}});
    add_image(marker, "marker_new");
    marker.add_component<bh::Animator>().add_clip("pulse", clips::pulse());
    marker.add_component<PlayOnEnable>("pulse");
    hud.newbowObj = &marker;

    // The switches show the "on" picture; the markers lay the other one over it.
    auto& sound = icon_button(root, hud,
                              {.name = "EffectSoundButton",
                               .art = "icon_sound_off",
                               .slot = 2,
                               .on_click = &UI_Manager::effectsound_onlick});
    out.effect_sound = &sound;
    auto& sound_on = ui_fill(sound.game_object(), "EffectOn");
    add_image(sound_on, "icon_sound_on");
    hud.effectoff = &sound_on;  // shown while effect sounds are on
    auto& music = icon_button(
        root, hud,
        {.name = "MusicButton", .art = "icon_music_on", .slot = 3, .on_click = &UI_Manager::bgm_onclick});
    out.music = &music;
    auto& music_off = ui_fill(music.game_object(), "MusicOff");
    add_image(music_off, "icon_music_off");
    hud.bgmoff = &music_off;

    const float row = kMargin + kIcon + kIconGap;
    out.column_up = upgrade_button(root, hud,
                                   {.name = "ColumnUpButton",
                                    .icon = "icon_column",
                                    .title = bh::tr("COLUMN"),
                                    .top_right = {-kMargin, row},
                                    .castle = true,
                                    .on_click = &UI_Manager::castleup_onclick});
    out.str_up = upgrade_button(root, hud,
                                {.name = "StrUpButton",
                                 .icon = "icon_str",
                                 .title = bh::tr("STR UP"),
                                 .top_right = {-(kMargin + kUpgradeSize.x + kIconGap), row},
                                 .on_click = &UI_Manager::strup_onclick});
    out.victory_yes = &build_win_confirm(world, hud, flag);
    return out;
}

}  // namespace content
