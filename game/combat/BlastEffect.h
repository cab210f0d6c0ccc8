#pragma once
#include <vector>

#include "game/combat/Battlefield.h"
#include "game/combat/Monster.h"
#include "game/combat/arrowScript.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"

/// What the bomb and thunder arrows' effects share: on a child of the arrow with its own trigger
/// collider (the area), it lists the monsters inside and, when the arrow sticks, spawns its visual
/// template of GameManager where it is and hits every listed entry with damage_percent × the
/// current damage. Traces `blast` {kind, hits}.
class BlastEffect : public bh::Component {
  public:
    /// The arrow whose firstReached_Event fires the blast (authored).
    bh::Ref<::arrowScript> arrowscript;
    /// Factor on the current damage (authored).
    double damage_percent = 1.0;
    /// The monsters in the area, one entry per collider contact: a monster with two colliders
    /// inside is listed (and blasted) twice. Entries may have died since they entered.
    std::vector<bh::Ref<Monster>> monsterlist;

    /// Subscribes reachedCallback to the arrow's firstReached_Event.
    void on_enable() override;
    /// Unsubscribes it: a disabled effect never fires.
    void on_disable() override;
    void on_trigger_enter(bh::Collider& other) override;
    void on_trigger_exit(bh::Collider& other) override;

    /// The blast. Stops without a GameManager or with its template missing.
    void reachedCallback();

  protected:
    BlastEffect(battlefield::Blast visual, const char* kind) : visual_(visual), kind_(kind) {}

  private:
    battlefield::Blast visual_;
    const char* kind_;
};
