#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace bh {
class GameObject;
class Rigidbody2D;
class Template;
}  // namespace bh
class Column_Script;
class Monster_Controller;

/// What the combat classes need from the battle they fight in: the live GameManager's templates,
/// tuning values, counters and effects. The GameManager (game/battle) provides it as a Battle, so
/// combat includes this one header rather than the battle's classes. Every call does nothing, or
/// answers null or 0, while no GameManager lives.
namespace battlefield {

enum class Blast;
struct Range;

/// The battle as the combat classes see it; each call below goes to the live one.
class Battle {
  public:
    virtual double current_damage() const = 0;
    virtual const bh::Template* arrow_template(int32_t bowNum) const = 0;
    virtual const bh::Template* blast_template(Blast kind) const = 0;
    virtual void kill_effect(bh::Vec2 at) = 0;
    virtual const bh::Template* coin_template() const = 0;
    virtual const std::vector<float>* coin_forces() const = 0;
    virtual bh::GameObject* archer() const = 0;
    virtual bool fighting_with(const bh::GameObject* archer) const = 0;
    virtual Column_Script* column() const = 0;
    virtual void show_text(std::string text, int32_t textsize, bh::Vec2 position, bh::Vec2 force) = 0;
    virtual Range damage_xforce() const = 0;
    virtual void fly_away(bh::Rigidbody2D* rigid, bool isToLeft) = 0;
    virtual void add_exp(double exp) = 0;
    virtual void monster_dead(Monster_Controller& monster) = 0;
    virtual void column_fallen() = 0;

  protected:
    ~Battle() = default;
};

/// True while a GameManager lives.
bool live();
/// Damage of one arrow hit now (GameManager::get_currentdamage).
double current_damage();

/// The arrow template of that bow; null outside the list.
const bh::Template* arrow_template(int32_t bowNum);
/// The explosion and the lightning that the bomb and thunder arrows spawn.
enum class Blast { bomb, thunder };
const bh::Template* blast_template(Blast kind);
/// The puff of a killed monster at `at`, when the battle has one authored.
void kill_effect(bh::Vec2 at);
/// The coin a killed monster may drop, and the force bounds of its throw.
const bh::Template* coin_template();
const std::vector<float>* coin_forces();

/// The archer of the current tap-to-start and battle; coins fly to it.
bh::GameObject* archer();
/// True while a battle is under way and `archer` is its archer: a coin dropped for that archer is
/// then paid out with the battle. Otherwise the battle it came from has ended (and may be paid).
bool fighting_with(const bh::GameObject* archer);
/// The defended column.
Column_Script* column();

/// A floating text (GameManager::display_text).
void display_text(std::string text, int32_t textsize, bh::Vec2 position, bh::Vec2 force);
/// The range of a damage text's horizontal push, upper bound excluded; {0, 0} without a GameManager.
struct Range {
    int32_t min = 0, max = 0;
};
Range damage_xforce();
/// Pushes a body away and spins it (GameManager::FlyAway).
void FlyAway(bh::Rigidbody2D* rigid, bool isToLeft);

/// A killed monster's EXP joins the battle's total.
void add_exp(double exp);
/// A monster is dead: the dead count grows by 1 and the monster is unlisted and removed.
void monster_dead(Monster_Controller& monster);
/// The column has fallen (GameManager::to_GAMEOVER).
void to_GAMEOVER();

}  // namespace battlefield
