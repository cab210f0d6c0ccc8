#!/usr/bin/env python3
"""Writes the seven design tables of Bowhold as CSV, from the few numbers below.

The CSV files are what the game reads; this script is how they were made, so re-tune here and run
it again (python3 content/tables/generate.py). The output depends on nothing but this file.

How the balance hangs together:
- Damage (STR_Value) and the EXP to leave a level (upgradeCoin) both grow by GROWTH per level.
- Each stage pays about LEVELS_PER_STAGE levels' worth of EXP. The script plays the result panel's
  payout (30 equal ticks, at most one level per tick) through every stage in order, so it knows the
  STR level a player has on reaching each stage by winning the earlier ones.
- Monster HP on a stage is the damage at that level times a number of hits per kind, which falls
  from early stages (few monsters, time to aim) to late ones (long groups, one or two hits each).
"""
import csv
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

STAGES = 50                 # playable stages 0..49; stage 50 is the isLast row
ABILITY_LEVELS = 1500       # far past what winning every stage reaches, for grinding and purchases
GROWTH = 1.476              # per STR level, for damage and for the EXP a level needs
BASE_DAMAGE = 10.0
BASE_UPGRADE = 5.0
LEVELS_PER_STAGE = 20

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
LATE_HITS_FACTOR = 0.5      # hits per monster on the last stage, relative to the first

BOWS = [
    # bowNum, Name, Cost, Damage, 장력, spdLv
    (0, "Wooden Bow", 0, 1, 1, 0),
    (1, "Cool Bow", 150, 2, 3, 1),
    (2, "Black Bow", 600, 3, 4, 3),
    (3, "Fire Bow", 1500, 4, 5, 4),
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
        damage = sig(BASE_DAMAGE * GROWTH ** (lv - 1))
        upgrade = sig(BASE_UPGRADE * GROWTH ** (lv - 1))
        if damage < 1e6:
            damage = float(round(damage))
        if upgrade < 1e6:
            upgrade = float(math.ceil(upgrade))
        spd = round(min(0.06, 0.015 + 0.005 * (lv - 1)), 3)
        tension = float(min(30, 14 + 2 * (lv - 1)))
        rows.append({"level": lv, "STR_Value": damage, "TowerHp": float(9 + lv), "upgradeCoin": upgrade,
                     "SPD": spd, "tensionVal": tension})
    return rows


def monster_line(stage, rng):
    kinds = [k[0] for k in KINDS if k[4] <= stage] + [m[0] for m in MIXED if m[2] <= stage]
    count = 3 + stage
    biggest = 1 if stage < 3 else min(7, 2 + stage // 7)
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
        # EXP worth the next LEVELS_PER_STAGE levels, less what is already banked toward them.
        want = sum(ability[lv - 1]["upgradeCoin"] for lv in range(level, level + LEVELS_PER_STAGE))
        gotcoin = 0.0 if last else sig(max(want - exp, 1.0))
        if not last:
            share = math.ceil(1.0 * (gotcoin / monsters))
            level, exp = pay(level, exp, share * monsters, ability)
        damage = ability[start - 1]["STR_Value"]
        factor = 1.0 - (1.0 - LATE_HITS_FACTOR) * s / (STAGES - 1) if not last else LATE_HITS_FACTOR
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
