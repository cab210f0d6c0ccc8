#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/input/DragGesture.h"
#include "platform/render/LineRenderer.h"

/// The player's archer of the duel: a press puts down the marker, a drag turns the bow away from
/// the finger and stretches the aim line, a release shoots one straight arrow. Fields in
/// declaration order; all but the two vectors are authored.
class bow_character : public bh::Component {
  public:
    /// The arrow SHOT creates: a physics body, a trigger collider and the tag "arrow".
    bh::Template arrowPrefab;
    /// The bow, turned to the aim direction.
    bh::Ref<bh::GameObject> bowTrans;
    /// The bow image; arrows start at its position.
    bh::Ref<bh::GameObject> bowImgObj;
    /// Target line object; nothing here moves it.
    bh::Ref<bh::GameObject> bow_targetline;
    /// The press marker, shown at the press point while aiming.
    bh::Ref<bh::GameObject> blackcircle;
    /// The aim line from the press point to the finger point.
    bh::Ref<bh::LineRenderer> linerenderer;
    /// The press point.
    bh::Vec2 Firstpos{};
    /// Press point minus finger point; kept after the release, so a tap shoots the last aim again.
    bh::Vec2 direct_Vec{};
    /// Arrow speed, world units per second.
    float vecocity_mag = 0;
    /// Played through the audio manager on every shot.
    std::string shotSound;

    /// The input step: press, hold or release, the first that applies.
    void update() override;
    /// A drag cut short by the end of a round leaves neither marker nor line behind.
    void on_disable() override;
    /// Creates one arrow at the bow image, turned to directvector, flying straight along it at
    /// vecocity_mag with no gravity. Traces `duel_shot` {vx, vy, angle}.
    void SHOT(bh::Vec2 directvector);

  private:
    void show_aim(bool on);
    bh::DragGesture drag_;
};
