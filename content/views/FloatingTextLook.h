#pragma once
#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace content {

/// The value of a damage text ("-" and a letter-suffixed number, as the monsters float it); none
/// for any other text.
std::optional<double> damage_of_text(std::string_view text);
/// How much larger than usual a hit of `damage` is drawn when an arrow deals `usual`: a little
/// larger for a stronger hit, a little smaller for a burn's share, never past 0.8 to 1.35.
float damage_text_scale(double damage, double usual);

/// Dresses a floating text once its words are set: a damage number grows a little with the hit;
/// damage numbers and the shot call get a dark outline all round; the shot call is gold, drawn under
/// the damage numbers, beside the bow rather than on the archer, and fades in as it rises.
class FloatingTextLook : public bh::Component {
  public:
    /// The text the game sets (the template's child 0).
    bh::Ref<bh::Text> text;
    /// How far the shot call rises before it is fully drawn, world units.
    float clear_rise = 0.7f;
    /// Where the shot call's text box hangs from the bow: left of centre, so its words start to the
    /// right of the gauge rather than over the archer.
    bh::Vec2 shot_call_pivot{-0.2f, 0.5f};

    void update() override;

  private:
    void dress();
    bool dressed_ = false;
    bool shot_call_ = false;
    float start_y_ = 0;
};

}  // namespace content
