#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneRegistry.h"

namespace bh {
class Button;
class GameObject;
class World;
}  // namespace bh

namespace content {

/// Loads a scene when its button is clicked, with the interface's click sound.
class SceneButton : public bh::Component {
  public:
    std::string scene;
    void onclick();
};

/// Makes `o` (a UI element with its picture) a button that loads `scene`.
bh::Button& load_scene_on_click(bh::GameObject& o, const std::string& scene);

/// The back arrow at the top left of a screen, which loads `scene`: a mode goes back to the list
/// of modes, the list to the main screen.
bh::GameObject& back_button(bh::GameObject& canvas, const std::string& scene = "ModeListScene");

/// "ModeListScene", the list of side modes.
bh::SceneDef mode_list_screen();

/// "BasketballScene".
bh::SceneDef basketball_screen();

/// "FlightScene".
bh::SceneDef flight_screen();

/// "BowDuelScene".
bh::SceneDef bow_duel_screen();

}  // namespace content
