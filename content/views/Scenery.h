#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace content {

/// The look of a run of ten stages: the sky behind them and a tint over the ground.
struct SceneryLook {
    bh::SpriteRef sky{};
    bh::Color ground{};
};

/// Gives the main screen new scenery every ten stages, from its authored looks (they repeat past
/// the last one). It follows the record's stage only while the screen waits for a tap, so the
/// stage a victory reaches gets its scenery with its own tap-to-start, not behind the result panel.
class Scenery : public bh::Component {
  public:
    static constexpr int32_t kStagesPerLook = 10;

    std::vector<SceneryLook> looks;
    bh::Ref<bh::SpriteRenderer> sky;
    std::vector<bh::Ref<bh::SpriteRenderer>> ground;

    /// Which of `count` looks stage `stageNum` (from 0) shows.
    static size_t look_for(int32_t stageNum, size_t count);
    /// The look shown, or -1 before the first frame.
    int shown() const { return shown_; }
    void update() override;

  private:
    int shown_ = -1;
};

}  // namespace content
