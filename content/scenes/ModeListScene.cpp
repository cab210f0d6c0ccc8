// The list of side modes, reached from the main screen's "MODES" button: one button per mode,
// and the way back.
#include <string>

#include "content/GameScene.h"
#include "content/scenes/ModeScreens.h"
#include "content/templates/UiBits.h"
#include "game/common/Sounds.h"
#include "game/data/Records.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/text/Translate.h"
#include "platform/ui/Button.h"

namespace content {

namespace {

struct ModeEntry {
    const char* title;
    const char* scene;
};

// One line per side mode. A mode whose screen is not part of this build is left out of the list.
constexpr ModeEntry kModes[] = {
    {bh::N_("BASKETBALL"), "BasketballScene"},
    {bh::N_("FLIGHT"), "FlightScene"},
    {bh::N_("BOW DUEL"), "BowDuelScene"},
};

constexpr float kEntryHeight = 96;
constexpr float kEntryGap = 24;

}  // namespace

void SceneButton::onclick() {
    game_common::play_effect(game_common::EffectSound::buttonclick);
    game_common::save_record();  // leaving a screen keeps what was done on it
    world().load_scene(scene);
}

bh::Button& load_scene_on_click(bh::GameObject& o, const std::string& scene) {
    auto& target = o.add_component<SceneButton>();
    target.scene = scene;
    auto& button =
        o.get_component<bh::Button>() ? *o.get_component<bh::Button>() : o.add_component<bh::Button>();
    bh::Ref<SceneButton> ref = &target;
    button.add_listener([ref] {
        if (ref) ref->onclick();
    });
    return button;
}

bh::GameObject& back_button(bh::GameObject& canvas, const std::string& scene) {
    auto& back = ui_at(canvas, "BackButton", {62, 58}, {84, 84});
    add_image(back, "icon_back");
    load_scene_on_click(back, scene);
    return back;
}

static void build_mode_list_scene(bh::World& world) {
    auto& cam = world.create_object("Main Camera");
    cam.transform().set_position({0, 0, -10});
    cam.add_component<bh::Camera>();

    auto& root = screen_canvas(world, "ModeListUI", 10);
    add_image(ui_fill(root, "Sky"), "sky");
    add_shadowed_text(ui_at(root, "Title", {640, 96}, {600, 90}),
                      {.text = bh::tr("MODES"), .size = 68, .colour = colour::gold, .offset = 4});
    float y = 230;
    for (const ModeEntry& mode : kModes) {
        if (!world.scenes().find(mode.scene)) continue;
        auto& entry = ui_at(root, mode.scene, {640, y}, {420, kEntryHeight});
        art_button(entry, bh::tr(mode.title), 40);
        load_scene_on_click(entry, mode.scene);
        y += kEntryHeight + kEntryGap;
    }
    back_button(root, "GameScene");
}

bh::SceneDef mode_list_screen() {
    // The record and the audio manager, as every screen has them.
    return {.managers = {build_screen_managers}, .build = build_mode_list_scene, .ready = {}};
}

}  // namespace content
