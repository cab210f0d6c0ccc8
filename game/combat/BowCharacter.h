#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

/// The player's archer. GameManager creates it from CHARACTER_PREFAB_LIST entry 0 at
/// every tap-to-start and gives it the selected bow; Usercharacter_Controller drives it.
/// Every field but bowNum is an authored reference set by the archer template.
class BowCharacter : public bh::Component {
  public:
    /// The charge gauge, shown by its fill amount.
    bh::Ref<bh::Image> gagebar_image;
    /// The part of the archer that turns toward the aim (a transform reference: its object).
    bh::Ref<bh::GameObject> bowTrans;
    /// The bow image; arrows and the "SHOOT!" text start at its world position.
    bh::Ref<bh::GameObject> bowImgObj;
    /// The aim guide on the bow, shown while a drag lasts.
    bh::Ref<bh::GameObject> bow_targetline;
    /// The drawing hand; moved back along its local x while a drag lasts.
    bh::Ref<bh::GameObject> hand;
    /// Shows the sprite of the current bow.
    bh::Ref<bh::SpriteRenderer> bowspriteren;
    /// Shows the sprite of the nocked arrow of the current bow.
    bh::Ref<bh::SpriteRenderer> arrowspriteren;
    /// The archer's body; the tap-to-start hop pushes it.
    bh::Ref<bh::Rigidbody2D> rigid;
    /// The current bow (BowType); changed only through set_Bow.
    int32_t bowNum = 0;

    /// The same as set_Bow.
    void initialize(int32_t bowNum);
    /// bowNum becomes the argument; the two sprite renderers show entry bowNum of bowSpriteArray
    /// and arrowSpriteArray of ERDTable_Manager (the entries are sprite paths; the renderers keep
    /// the pixels-per-unit and pivot their authored sprites had).
    void set_Bow(int32_t bowNum);
    /// The gauge's fill amount becomes gage (the image clamps it to [0, 1]).
    void set_Gagebar(float gage);
    /// bowTrans turns to atan2(y, x) in degrees.
    void Aim(bh::Vec2 directvector);
    /// Spawns the arrow of entry bowNum of GameManager's Arrow_PREFAB_LIST at the bow image with
    /// velocity directvector, angle atan2(y, x), layer 10, and floats "SHOOT!".
    /// Returns the arrow object (null when the template is missing), for tests.
    bh::GameObject* SHOT(bh::Vec2 directvector);
};
