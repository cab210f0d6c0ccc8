#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody2D.h"

/// A coin dropped by a killed monster: tumbles under physics for 1.3 s, then glides to
/// the archer it was dropped for (GameManager::currentMyCharacter when it appeared) and credits one
/// coin, once.
class CoinScript : public bh::Component {
  public:
    /// The coin's body while it tumbles; destroyed when it starts gliding, and then none (authored).
    bh::Ref<bh::Rigidbody2D> rigid;
    /// The coin's solid collider; disabled when it starts gliding (authored).
    bh::Ref<bh::CircleCollider2D> coll;
    /// Each gliding frame covers delta time × approach_scaler of the remaining way (authored).
    float approach_scaler = 3.0f;
    /// True once the coin has been credited.
    bool is_getcoincomplete = false;

    /// The archer this coin flies to; once tap-to-start has replaced it, the coin is credited at once.
    bh::Ref<bh::GameObject> archer;

    /// Takes the current archer and starts to_User.
    void on_enable() override;
    /// The glide routine.
    bh::Routine to_User();
    /// Credits the coin once and destroys it.
    void Destroy_GetCoin();
    /// A collision with an object tagged "Player": Destroy_GetCoin.
    void on_collision_enter(const bh::Collision& collision) override;
};
