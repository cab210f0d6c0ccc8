// Monsters, arrows, coins, texts and blasts come from pools: one taken again after a life of hits,
// burns and a fly-away must read, in everything the game and the engine let it see, as one built
// afresh by its template.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "content/views/CrowdBar.h"
#include "content/views/TriggerMirror.h"
#include "game/battle/GameManager.h"
#include "game/battle/self_destoyed.h"
#include "game/combat/CoinScript.h"
#include "game/combat/Monster.h"
#include "game/combat/Monster_Controller.h"
#include "game/combat/arrowScript.h"
#include "game/combat/firearroweffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/content/MainScreen.h"

namespace {

using content_tests::MainScreen;

/// Where a reference points, as a path within the tree (so two trees can be compared), "none",
/// or "outside".
std::string place(const bh::GameObject* o, const bh::GameObject& root) {
    if (!o) return "none";
    std::string path;
    for (const bh::Transform* t = &o->transform(); t; t = t->parent()) {
        if (t == &root.transform()) return "/" + path;
        path = t->game_object().name() + (path.empty() ? "" : "/") + path;
    }
    return "outside";
}
template <class T>
std::string place(const bh::Ref<T>& r, const bh::GameObject& root) {
    if constexpr (std::is_same_v<T, bh::GameObject>)
        return place(r.get(), root);
    else
        return r ? place(&r->game_object(), root) + ":" + typeid(*r).name() : "none";
}

std::ostream& operator<<(std::ostream& out, bh::Vec2 v) {
    return out << v.x << "," << v.y;
}
std::ostream& operator<<(std::ostream& out, bh::Vec3 v) {
    return out << v.x << "," << v.y << "," << v.z;
}
std::ostream& operator<<(std::ostream& out, const bh::Color& c) {
    return out << c.r << "," << c.g << "," << c.b << "," << c.a;
}
/// A picture by what it shows: each build makes its own.
std::ostream& operator<<(std::ostream& out, const bh::SpriteRef& s) {
    if (!s) return out << "no picture";
    return out << s->path << " " << s->pixels_per_unit << " " << s->pivot;
}

/// What the game reads of a component of the pooled kinds, by its class; a body's place as seen
/// from the tree's root.
void describe(std::ostream& out, bh::Component& c, const bh::GameObject& root) {
    out << typeid(c).name() << " enabled " << c.enabled() << " on " << c.is_active_and_enabled();
    if (auto* rb = dynamic_cast<bh::Rigidbody2D*>(&c))
        out << " body " << static_cast<int>(rb->body_type()) << " " << rb->mass() << " "
            << rb->gravity_scale() << " " << rb->fixed_rotation() << " v " << rb->velocity() << " w "
            << rb->angular_velocity() << " at " << rb->position() - root.transform().position().xy() << " "
            << rb->rotation() << " faces " << rb->faces_velocity() << " in " << rb->in_world();
    if (auto* col = dynamic_cast<bh::Collider*>(&c))
        out << " collider " << col->offset() << " " << col->is_trigger() << " " << col->friction() << " "
            << col->bounciness() << " " << static_cast<int>(col->shape().kind) << " " << col->shape().size
            << " " << col->shape().radius << " in " << col->in_world() << " on "
            << place(col->attached_rigidbody() ? &col->attached_rigidbody()->game_object() : nullptr, root);
    if (auto* s = dynamic_cast<bh::SpriteRenderer*>(&c))
        out << " sprite " << s->sprite << " " << s->flip_x << s->flip_y << " " << s->sorting_layer << " "
            << s->order_in_layer << " " << s->color;
    if (auto* a = dynamic_cast<bh::Animator*>(&c)) {
        out << " animator " << a->current_clip() << " " << a->clip_time() << " " << a->playing() << " [";
        for (const auto& t : a->triggers()) out << t << " ";
        out << "]";
    }
    if (auto* i = dynamic_cast<bh::Image*>(&c))
        out << " image " << i->sprite << " " << static_cast<int>(i->fill_method) << " "
            << static_cast<int>(i->fill_origin) << " " << i->fill_amount() << " " << i->color;
    if (auto* t = dynamic_cast<bh::Text*>(&c))
        out << " text '" << t->text << "' " << t->font_size << " " << static_cast<int>(t->alignment) << " "
            << t->color;
    if (auto* cv = dynamic_cast<bh::Canvas*>(&c))
        out << " canvas " << static_cast<int>(cv->mode()) << " " << cv->sort_order() << " "
            << cv->world_units_per_pixel;
    if (auto* r = dynamic_cast<bh::RectTransform*>(&c))
        out << " rect " << r->anchor_min() << " " << r->anchor_max() << " " << r->pivot() << " "
            << r->anchored_position() << " " << r->size_delta();
    if (auto* m = dynamic_cast<Monster*>(&c))
        out << " monster " << place(m->HPbar_Img, root) << " " << place(m->rigid, root) << " "
            << place(m->bodycoll, root) << " " << place(m->footcoll, root) << " " << place(m->animator, root)
            << " " << place(m->_trans, root) << " " << static_cast<int>(m->attacktype) << " "
            << m->attack_interval << " " << m->attack_damage << " " << m->attack_range << " "
            << static_cast<int>(m->movingtype) << " " << m->moveSpeed << " " << m->Exp << " " << m->totalhp
            << " " << m->currentHP << " " << m->monsterNum << " events " << m->onDead.evevent.size() << " "
            << m->onDamaged.evevent.size();
    if (auto* mc = dynamic_cast<Monster_Controller*>(&c))
        out << " controller " << place(mc->monsterPrefab, root) << " " << static_cast<int>(mc->state);
    if (auto* cb = dynamic_cast<content::CrowdBar*>(&c))
        out << " crowd " << place(cb->monster, root) << " " << place(cb->bar, root) << " " << cb->rest << " "
            << cb->lane();
    if (auto* tm = dynamic_cast<content::TriggerMirror*>(&c)) out << " mirror " << place(tm->source, root);
    if (auto* sd = dynamic_cast<self_destoyed*>(&c)) out << " self " << sd->time;
    if (auto* a = dynamic_cast<arrowScript*>(&c))
        out << " arrow " << place(a->coll, root) << " " << place(a->rigid, root) << " "
            << place(a->_trans, root) << " " << a->arrowNum << " " << a->is_damage_after << a->is_ground_after
            << " " << a->firstReached_Event.evevent.size();
    if (auto* f = dynamic_cast<firearroweffect*>(&c))
        out << " fire " << place(f->arrowscript, root) << " " << f->damageinterval << " " << f->damage_percent
            << " " << f->monsterlist.size();
    if (auto* coin = dynamic_cast<CoinScript*>(&c))
        out << " coin " << place(coin->rigid, root) << " " << place(coin->coll, root) << " "
            << coin->approach_scaler << " " << coin->is_getcoincomplete << " " << place(coin->archer, root);
}

/// The tree as the game sees it: each object's name, tag, layer, activity, local pose and
/// children, and its components in order. The root's own place is left out (where it was put).
std::string describe(const bh::GameObject& root) {
    std::ostringstream out;
    std::vector<const bh::GameObject*> walk{&root};
    while (!walk.empty()) {
        const bh::GameObject& o = *walk.back();
        walk.pop_back();
        out << place(&o, root) << " tag " << o.tag() << " layer " << o.layer() << " active "
            << o.active_self() << o.active_in_hierarchy() << " gone " << o.destroy_requested() << " children "
            << o.transform().child_count();
        if (&o != &root)
            out << " at " << o.transform().local_position() << " " << o.transform().local_euler_angles().z
                << " " << o.transform().local_scale();
        out << "\n";
        for (const auto& c : o.components()) {
            out << "  ";
            describe(out, *c, root);
            out << "\n";
        }
        for (int i = o.transform().child_count(); i-- > 0;)
            walk.push_back(&o.transform().child(i)->game_object());
    }
    return out.str();
}

/// The same factory, never pooled: what a tree looks like built afresh.
bh::Template fresh_copy(const bh::Template& t) {
    return {t.name(), [t](bh::GameObject& root) { t.build(root); }};
}

// A monster hit, burnt by a fire arrow that sticks in it, killed (its fly-away) and gone comes back
// from the pool as the spawner's next monster of its kind, and reads as a new one, there and while
// it walks; the arrow that went with it comes back as a new arrow.
TEST(PooledObjects, AMonsterAfterHitsBurnsAndItsFlyAwayComesBackAsANewOne) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.start_battle();
    ASSERT_TRUE(s.run_until([&] { return !s.gm().CurrentEnemyList.empty(); }, 200));
    bh::World& world = s.h.world;
    bh::Ref<Monster_Controller> lived = s.gm().CurrentEnemyList.front();
    Monster& m = *lived->monsterPrefab;
    const int kind = m.monsterNum;
    const bh::Template& monster_t = s.gm().EnemyPrefab_List[static_cast<size_t>(kind)];
    const bh::Template& fire_t = s.gm().Arrow_PREFAB_LIST[3];
    const bh::GameObject* monster_tree = &lived->game_object();
    const uint64_t first_id = monster_tree->id();

    m.totalhp = 1e6;
    m.set_Hp(1e6);
    for (int i = 0; i < 3; ++i) m.TakeDamage(10);
    const bh::Vec2 at = m.bodycoll->transform().position().xy();
    bh::GameObject& arrow = world.instantiate(fire_t, bh::Vec3(at), 0);
    arrow.get_component<bh::Rigidbody2D>()->set_gravity_scale(0);
    const bh::GameObject* arrow_tree = &arrow;
    s.step(20);
    ASSERT_TRUE(lived);
    EXPECT_LT(m.currentHP, 1e6 - 30) << "the arrow hit and its fire burnt";
    EXPECT_TRUE(arrow.transform().is_child_of(lived->transform())) << "the arrow stuck in the monster";
    m.TakeDamage(1e9);
    EXPECT_NE(m.rigid->velocity(), bh::Vec2{}) << "the fly-away pushed it";
    s.step();
    ASSERT_FALSE(lived);
    ASSERT_GE(world.pooled_count(monster_t), 1u);
    ASSERT_GE(world.pooled_count(fire_t), 1u);

    Monster_Controller* again = s.gm().SpawnEnemy(kind);
    ASSERT_EQ(&again->game_object(), monster_tree) << "the spawner took the pooled one";
    const bh::Template pooled = monster_t;
    s.gm().EnemyPrefab_List[static_cast<size_t>(kind)] = fresh_copy(monster_t);
    Monster_Controller* made = s.gm().SpawnEnemy(kind);
    s.gm().EnemyPrefab_List[static_cast<size_t>(kind)] = pooled;
    // Far from the wave and from each other, so no neighbour moves one's bar and not the other's.
    again->get_component<bh::Rigidbody2D>()->set_position({40, 1});
    made->get_component<bh::Rigidbody2D>()->set_position({80, 1});
    EXPECT_GT(again->game_object().id(), first_id) << "numbered as a new object";
    EXPECT_EQ(describe(again->game_object()), describe(made->game_object()));
    s.step(5);
    EXPECT_EQ(describe(again->game_object()), describe(made->game_object())) << "and they live alike";

    bh::GameObject& arrow_again = world.instantiate(fire_t, {0, 20, 0}, 0);
    ASSERT_EQ(&arrow_again, arrow_tree);
    bh::GameObject& arrow_made = world.instantiate(fresh_copy(fire_t), {0, 20, 0}, 0);
    EXPECT_EQ(describe(arrow_again), describe(arrow_made));
}

// Every pooled template of the battle, taken again after a short life, reads as one built afresh.
TEST(PooledObjects, EveryPooledTemplateComesBackAsItsFactoryBuildsIt) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.start_battle();
    bh::World& world = s.h.world;
    GameManager& gm = s.gm();
    std::vector<const bh::Template*> pooled;
    for (const auto& t : gm.EnemyPrefab_List) pooled.push_back(&t);
    for (const auto& t : gm.Arrow_PREFAB_LIST) pooled.push_back(&t);
    for (const bh::Template* t :
         {&gm.RealCoinPrefab, &gm.DAMAGE_OBJ, &gm.DeadEffectObj, &gm.BombObj, &gm.ThunderObj})
        pooled.push_back(t);
    for (const bh::Template* t : pooled) {
        SCOPED_TRACE(t->name());
        ASSERT_TRUE(t->pooled());
        bh::GameObject& first = world.instantiate(*t, {0, 30, 0}, 0);
        bh::Ref<bh::GameObject> life = &first;
        s.step(3);
        if (life) world.destroy(*life);
        s.step();
        ASSERT_FALSE(life);
        bh::GameObject& again = world.instantiate(*t, {0, 30, 0}, 0);
        EXPECT_EQ(&again, &first);
        bh::GameObject& made = world.instantiate(fresh_copy(*t), {0, 30, 0}, 0);
        EXPECT_EQ(describe(again), describe(made));
        world.destroy(again);
        world.destroy(made);
        s.step();
    }
}

// A reference taken in a pooled object's last life tests false in its next one, as a destroyed
// object's does, while the tree's own references hold.
TEST(PooledObjects, ReferencesFromAnEarlierLifeTestFalse) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.start_battle();
    bh::World& world = s.h.world;
    const bh::Template& t = s.gm().RealCoinPrefab;
    bh::GameObject& coin = world.instantiate(t, {0, 30, 0}, 0);
    bh::Ref<bh::GameObject> object = &coin;
    bh::Ref<CoinScript> script = coin.get_component<CoinScript>();
    world.destroy(coin);
    s.step();
    EXPECT_FALSE(object);
    EXPECT_FALSE(script);
    bh::GameObject& again = world.instantiate(t, {0, 30, 0}, 0);
    ASSERT_EQ(&again, &coin);
    EXPECT_FALSE(object) << "a new life, not the old one";
    EXPECT_FALSE(script);
    CoinScript* now = again.get_component<CoinScript>();
    ASSERT_TRUE(now->rigid);
    EXPECT_EQ(now->rigid.get(), again.get_component<bh::Rigidbody2D>());
}

}  // namespace
