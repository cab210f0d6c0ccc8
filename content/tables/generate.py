#!/usr/bin/env python3
"""Writes the seven design tables of Bowhold as CSV, from the few numbers below.

The CSV files are what the game reads; this script is how they were made, so re-tune here and run
it again (python3 content/tables/generate.py). The output depends on nothing but this file. Check
the result with `bowhold simulate` and `scripts/balance-report` (see README.md).

How the balance hangs together:
- One ability column, upgradeCoin, is both the EXP that leaves a STR level and the coin price of a
  STR or column level. Every kill gives at least 1 EXP (its share is rounded up) but a coin only
  40 times in 100, so EXP buys levels at least 2.5 times as fast as coins do. The price is set
  against the coins: about half of what a battle drops at that point, so a player buys a level
  after most battles and keeps the rest toward a bow. EXP then gives several levels a stage, so
  damage grows only DAMAGE_GROWTH a level: a defeat's 70 % payout and a bought level make the
  retry clearly stronger without clearing it in one shot.
- Each monster gives 1 EXP (gotcoin is the stage's monster count), so the levels a stage pays
  fall as the price rises and STR cannot run away from the stages.
- The script plays the result panel's payout (30 equal ticks, at most one level a tick) through
  every stage in order, so it knows the STR level a player has on reaching each stage by winning
  the earlier ones, without buying. Monster HP on a stage is the damage at that level times a
  number of hits per kind, falling from early stages (few monsters, time to aim) to late ones
  (long lines, one or two hits each), for a player who also buys a STR level every other battle;
  buying more makes the stages easier, buying none harder (the defeats' EXP makes up for it).
- Lines grow by MONSTERS_PER_STAGE and faster late (MONSTERS_GROWTH, quadratic), so battles grow
  from about 15 s to over a minute, while the hits a monster needs fall over the first
  HITS_FALL_STAGES stages: the middle stages, before the gift bows, must not outrun a bow that
  draws slowly.
- The column's HP (TowerHp) grows COLUMN_HP_PER_LEVEL a level from 10 at level 1.
"""
import csv
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

STAGES = 50                 # playable stages 0..49; stage 50 is the isLast row
ABILITY_LEVELS = 1500       # far past what winning every stage reaches, for grinding and purchases
DAMAGE_GROWTH = 1.06        # per STR level
BASE_DAMAGE = 10.0
PRICE_BASE = 0.6            # upgradeCoin of level 1, before rounding up to whole coins
PRICE_PER_LEVEL = 0.045     # upgradeCoin grows by this a level
COLUMN_HP_PER_LEVEL = 1
MONSTERS_FIRST = 3
MONSTERS_PER_STAGE = 0.7
MONSTERS_GROWTH = 0.025     # per stage squared
BOUGHT_STR_PER_STAGE = 0.5  # STR levels bought with coins, which monster HP allows for
HITS_FALL_STAGES = 20       # hits per monster reach LATE_HITS_FACTOR of the first stage's here

# Monster kinds: letter, enemy template (monsterNum), attackedCount (its HP row), hits early, first stage.
KINDS = [
    ("a", 0, 1, 1.5, 0),    # walk
    ("b", 1, 2, 1.0, 3),    # wing
    ("c", 2, 3, 1.5, 8),    # onewing
    ("d", 3, 4, 2.0, 14),   # humanwalk
    ("e", 4, 5, 3.0, 22),   # yetiwalk
]
# Letters that stand for one of several kinds, drawn anew for every place in every battle.
MIXED = [
    ("r", [1, 2], 10),      # any flyer
    ("x", [0, 3, 4], 30),   # any walker
]
LATE_HITS_FACTOR = 0.8      # hits per monster on the last stage, relative to the first

BOWS = [
    # bowNum, Name, Cost, Damage, 장력, spdLv
    (0, "Wooden Bow", 0, 1, 1, 0),
    (1, "Cool Bow", 40, 2, 3, 1),
    (2, "Black Bow", 250, 3, 4, 3),
    (3, "Fire Bow", 900, 4, 5, 4),
    (4, "Bomb Bow", 30000, 5, 6, 5),
    (5, "Thunder Bow", 50000, 6, 7.5, 6),
]
# Gift-only bows: stage, defeats on it, bow given.
GIFTS = [(9, 2, 4), (24, 2, 5)]

CHARACTERS = [
    (0, "Archer", "Holds the column with whatever bow is at hand.", 0, 14.0, 1),
    (1, "Ranger", "Light on her feet and quick on the string.", 800, 16.0, 2),
    (2, "Warden", "Slow to draw, hard to stop.", 2400, 18.0, 3),
]


def sig(x, digits=4):
    """Rounds to a few significant digits so the numbers read well in a spreadsheet."""
    if x == 0:
        return 0.0
    return float(f"{x:.{digits}g}")


def num(x):
    if isinstance(x, float) and x.is_integer() and abs(x) < 1e15:
        return str(int(x))
    return repr(x)


class Lcg:
    """A tiny generator of our own, so the tables come out the same on every Python."""

    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return (self.state >> 33) % n


def ability_rows():
    rows = []
    for lv in range(1, ABILITY_LEVELS + 1):
        damage = sig(BASE_DAMAGE * DAMAGE_GROWTH ** (lv - 1))
        if damage < 1e6:
            damage = float(round(damage))
        # Whole coins: a column level costs the price cut down, so a fraction would give it away.
        upgrade = float(math.ceil(PRICE_BASE + PRICE_PER_LEVEL * (lv - 1)))
        spd = round(min(0.06, 0.015 + 0.005 * (lv - 1)), 3)
        tension = float(min(30, 14 + 2 * (lv - 1)))
        rows.append({"level": lv, "STR_Value": damage, "TowerHp": float(10 + COLUMN_HP_PER_LEVEL * (lv - 1)), "upgradeCoin": upgrade,
                     "SPD": spd, "tensionVal": tension})
    return rows


def monster_line(stage, rng):
    kinds = [k[0] for k in KINDS if k[4] <= stage] + [m[0] for m in MIXED if m[2] <= stage]
    count = MONSTERS_FIRST + round(MONSTERS_PER_STAGE * stage + MONSTERS_GROWTH * stage * stage)
    # Groups stay small: a slow bow must keep up with the line, and late lines are long instead.
    biggest = 1 if stage < 3 else min(4, 1 + stage // 12)
    groups, left = [], count
    while left > 0:
        size = min(left, 1 + rng.below(biggest))
        # Early on the newest kinds stay rare; walkers carry the line.
        groups.append("".join(kinds[rng.below(len(kinds))] if rng.below(3) else "a" for _ in range(size)))
        left -= size
    return " ".join(groups)


def pay(level, exp, total, ability):
    """The result panel: 30 equal ticks, each may gain one level."""
    tick = total / 30.0
    for _ in range(30):
        exp += tick
        need = ability[level - 1]["upgradeCoin"]
        if exp >= need:
            exp -= need
            level += 1
    return level, exp


def main():
    ability = ability_rows()
    rng = Lcg(20240611)
    stages, hp_rows = [], []
    level, exp = 1, 0.0
    for s in range(STAGES + 1):
        last = s == STAGES
        line = "a" if last else monster_line(s, rng)
        monsters = len(line.replace(" ", ""))
        start = level
        gotcoin = 0.0 if last else float(monsters)  # 1 EXP a monster
        if not last:
            share = math.ceil(1.0 * (gotcoin / monsters))
            level, exp = pay(level, exp, share * monsters, ability)
        # A player who buys a STR level every other battle, as the report's bot does.
        damage = ability[start + int(BOUGHT_STR_PER_STAGE * s) - 1]["STR_Value"]
        factor = max(LATE_HITS_FACTOR, 1.0 - (1.0 - LATE_HITS_FACTOR) * s / HITS_FALL_STAGES)
        for _, _, attacked, hits, _ in KINDS:
            hp = damage * hits * factor * 0.98  # a hair under, so rounding never adds a hit
            hp_rows.append({"stageNum": s, "monster_attackedCount": attacked,
                            "Hpmin": sig(hp * 0.8), "HpMax": sig(hp * 1.2)})
        stages.append({"stageNum": s, "gotcoin": gotcoin, "startSTRlv": start, "endSTRlv": level,
                       "coin_defactor": 1.0, "monsterAppearString": line, "sutable_tower_hp": 10,
                       "isLast": "true" if last else "false"})

    letters = [{"monsterSpelling": k[0], "monsterNum": k[1], "attackedCount": k[2]} for k in KINDS]
    for letter, members, _ in MIXED:
        for m in members:
            letters.append({"monsterSpelling": letter, "monsterNum": KINDS[m][1], "attackedCount": KINDS[m][2]})

    write("stage_Table", ["stageNum", "gotcoin", "startSTRlv", "endSTRlv", "coin_defactor",
                          "monsterAppearString", "sutable_tower_hp", "isLast"], stages)
    write("Perstage_monsterhpTable", ["stageNum", "monster_attackedCount", "Hpmin", "HpMax"], hp_rows)
    write("monstertransTable", ["monsterSpelling", "monsterNum", "attackedCount"], letters)
    write("Per_AbilityLv", ["level", "STR_Value", "TowerHp", "upgradeCoin", "SPD", "tensionVal"], ability)
    write("Per_BowTable", ["bowNum", "Name", "Cost", "Damage", "장력", "spdLv"],
          [dict(zip(["bowNum", "Name", "Cost", "Damage", "장력", "spdLv"], b)) for b in BOWS])
    write("stageDefeatEvent_Table", ["stageNum", "defeatNum", "eventtype", "eventNum"],
          [{"stageNum": s, "defeatNum": d, "eventtype": "bowgive", "eventNum": b} for s, d, b in GIFTS])
    write("Per_CharacterTable", ["charNum", "charName", "charExplane", "Cost", "arrowVelocity", "arrowDamage"],
          [dict(zip(["charNum", "charName", "charExplane", "Cost", "arrowVelocity", "arrowDamage"], c))
           for c in CHARACTERS])
    print(f"stages 0..{STAGES - 1} reach STR level {level}; ability table ends at {ABILITY_LEVELS}")


def write(name, columns, rows):
    with open(os.path.join(HERE, name + ".csv"), "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(columns)
        for r in rows:
            w.writerow([num(r[c]) if isinstance(r[c], float) else r[c] for c in columns])


if __name__ == "__main__":
    main()
