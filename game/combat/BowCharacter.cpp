/*
 * Shows the selected bow and turns a direction vector into a turned bow or a flying arrow. set_Bow
 * stores the number that picks both sprites and, later, the arrow template in SHOT, so it has to
 * run before the first shot with a new bow. Aim and SHOT take their angle from the same helper,
 * which keeps the arrow in line with the bow.
 */
#include "game/combat/BowCharacter.h"

#include "game/combat/Battlefield.h"
#include "game/combat/CombatCommon.h"
#include "game/common/ContentFault.h"
#include "game/common/Names.h"
#include "game/data/ERDTable_Manager.h"
#include "platform/core/World.h"
#include "platform/text/Translate.h"

namespace {

// Shows the sprite at `path`, keeping the scale and pivot the renderer's authored sprite had.
void show_sprite(bh::SpriteRenderer* r, const std::string* path) {
    // A null path comes from a bow number outside the sprite list; the old sprite then stays.
    if (!r || !path) return;
    float ppu = r->sprite ? r->sprite->pixels_per_unit : 100.0f;
    bh::Vec2 pivot = r->sprite ? r->sprite->pivot : bh::Vec2{0.5f, 0.5f};
    r->sprite = bh::make_sprite(*path, ppu, pivot);
}

}  // namespace

void BowCharacter::initialize(int32_t n) {
    set_Bow(n);
}

void BowCharacter::set_Bow(int32_t n) {
    // Stored before the table check, so SHOT uses the new number even when there are no tables to
    // supply sprites.
    bowNum = n;
    ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    if (!tables) return;
    show_sprite(bowspriteren.get(), combat_detail::entry(tables->bowSpriteArray, n));
    show_sprite(arrowspriteren.get(), combat_detail::entry(tables->arrowSpriteArray, n));
}

void BowCharacter::set_Gagebar(float gage) {
    if (gagebar_image) gagebar_image->set_fill_amount(gage);
}

void BowCharacter::Aim(bh::Vec2 directvector) {
    if (bowTrans) bowTrans->transform().set_euler_angles({0, 0, combat_detail::angle_deg(directvector)});
}

bh::GameObject* BowCharacter::SHOT(bh::Vec2 directvector) {
    if (!battlefield::live()) return nullptr;
    const bh::Template* prefab = battlefield::arrow_template(bowNum);
    if (!prefab || !*prefab) {
        game_common::content_fault(world(),
                                   "GameManager: no arrow template for bow " + std::to_string(bowNum));
        return nullptr;
    }

    bh::GameObject& arrow = world().instantiate(*prefab);
    bh::Vec3 from = bowImgObj ? bowImgObj->transform().position() : transform().position();
    arrow.transform().set_position(from);
    arrow.transform().set_euler_angles({0, 0, combat_detail::angle_deg(directvector)});
    battlefield::display_text(bh::tr("SHOOT!"), 50, from.xy(), {0, 150});
    // The vector is the whole velocity: (3, 4) flies at speed 5, turned about 53 degrees.
    if (auto* body = arrow.get_component<bh::Rigidbody2D>()) body->set_velocity(directvector);
    arrow.set_layer(game_common::layer::Arrow);
    return &arrow;
}
