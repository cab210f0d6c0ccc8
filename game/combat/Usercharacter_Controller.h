#pragma once
#include <optional>

#include "game/combat/BowCharacter.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/DragGesture.h"
#include "platform/render/LineRenderer.h"

/// Drag-to-aim input of the battle: reads the primary pointer every frame while
/// activated, draws the press marker and the aim line, keeps the charge and, on release, shoots
/// through the archer. Fields in declaration order.
class Usercharacter_Controller : public bh::Component {
  public:
    /// The press marker (a transform reference: its object); authored.
    bh::Ref<bh::GameObject> blackcircle;
    /// The aim line, two points; authored.
    bh::Ref<bh::LineRenderer> linerenderer;
    /// The archer this controller drives; set by to_Activated.
    bh::Ref<BowCharacter> bowcharacter;
    /// Added to the charge on every held frame; set by to_Activated.
    float Gage1Tick = 0;
    /// The live controller; stored at creation (a later one overwrites it).
    static inline bh::Ref<Usercharacter_Controller> instance;
    /// Input is read only while true.
    bool isActivated = false;
    /// A press began while activated and has not been released yet.
    bool isDown = false;
    /// The press point, world units.
    bh::Vec2 Firstpos{};
    /// Press point minus current finger point; kept after release.
    bh::Vec2 direct_Vec{};
    /// The charge, 0 to 1.
    float gagevalue = 0;

    /// At creation: instance becomes this.
    void awake() override;
    /// The input step.
    void update() override;

    /// Starts reading input with this archer; nothing if already activated. Gage1Tick becomes the
    /// SPD of the ability row at position spdLv + 1 of the selected bow's row.
    void to_Activated(bh::Ref<BowCharacter> borcharacter);
    /// Stops reading input; nothing else changes.
    void to_Deactivated();
    /// gagevalue becomes value clamped to [0, 1]; the archer's gauge gets value as passed.
    void set_gagebar(float value);
    /// The velocity a release would give now: the pull's direction times the tension of the
    /// selected bow times the charge. None when a table row is missing; `report` then logs the
    /// authoring fault, as a release does. The aim guide draws its arc from it.
    std::optional<bh::Vec2> launch_velocity(bool report = false) const;

  private:
    /// The branches of the input step.
    void press();
    void hold();
    void release();
    /// The drag is over: hand, target line, press marker and aim line go.
    void hide_aim();

    /// Press point, finger and pull of the drag in progress; isDown, Firstpos and direct_Vec
    /// follow it.
    bh::DragGesture drag_;
};
