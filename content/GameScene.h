#pragma once
#include "content/scenes/Hud.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneRegistry.h"

namespace bh {
class Button;
class GameObject;
class World;
}  // namespace bh
class giftWindowScript;
class victoryscript;

namespace content {

/// The main screen's tap-to-start layer and result panel.
struct MainUi {
    bh::Ref<bh::GameObject> taptostart_layer{}, start_prompt{};
    bh::Ref<bh::Button> tap_to_start{};  // the whole layer is one button
    bh::Ref<victoryscript> panel{};
    bh::Ref<bh::Button> to_start{}, reward{};
    bh::Ref<bh::Button> modes{};  // opens the list of side modes
};

/// What build_game_scene publishes (see content/Handles.h): its UI and its HUD.
struct GameSceneHandles {
    MainUi ui{};
    HudHandles hud{};
};

/// The gift window of the persistent UI and its OK button. Published by the copy that survives
/// between screens: a later screen's copy removes itself, and so leaves the published ones alone.
struct PersistentUiHandles {
    bh::Ref<giftWindowScript> gift{};
    bh::Ref<bh::Button> gift_ok{};
};

/// "GameScene", the main screen: its managers, its objects, and tap-to-start as its first state.
bh::SceneDef game_screen();
/// The main screen's own objects.
void build_game_scene(bh::World& world);

/// The objects every screen begins with, in start-up order: the table holder, the save manager,
/// the audio manager and the persistent UI. Those that survive from an earlier screen are kept and
/// the new copies remove themselves, so a screen started on its own has them too.
void build_screen_managers(bh::World& world);
/// The ad manager, which lives with its screen.
void build_ad_manager(bh::World& world);

// Where things stand on the main screen, in world units. Monsters spawn at x = 11 (just off the
// right edge of the view) at heights 0 to 3.1; the ground's walking line is y = 0.
inline constexpr float kCameraSize = 6.0f;  // half the view's height: 12 units on 720 pixels
inline constexpr bh::Vec3 kCameraPosition{0.0f, 4.1f, -10.0f};
inline constexpr float kColumnX = -8.4f;
/// The face of the wall behind the spawn line: a monster pushed back there stops and walks on
/// toward the column instead of sliding off the ground's far end.
inline constexpr float kBackstopX = 14.0f;
/// The archer's feet on the column's top platform.
inline constexpr bh::Vec2 kArcherStart{kColumnX, 5.54f};
/// The physics step; the spawn clock and the monsters' steps count in it. One frame at 50 fps.
inline constexpr float kFixedStep = 0.02f;

}  // namespace content
