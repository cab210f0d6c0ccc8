#!/usr/bin/env python3
"""Writes the seven design tables of Bowhold as CSV, from the few numbers below.

The CSV files are what the game reads; this script is how they were made, so re-tune here and run
it again (python3 content/tables/generate.py). The output depends on nothing but this file. Check
the result with `bowhold simulate` and `scripts/balance-report` (see README.md).

How the balance hangs together:
- One ability column, upgradeCoin, is both the EXP that leaves a STR level and the coin price of a
  STR or column level. Every monster gives 1 EXP (gotcoin is the stage's monster count) and a coin
  40 times in 100. A level's price is PRICE_FACTOR times the monsters of the stage where the
  expected player reaches it, up to the price of PRICE_CAP_STAGE's levels, and the same from there
  on. A player buys the cheaper of STR and column, STR on a tie: the column climbs while it is
  cheaper, stops at the first capped level (about stage 70), and every coin after that buys STR,
  which is what makes buying pay against a player who never does.
- The script plays an expected player through every stage in order: the result panel's payout
  (30 equal ticks, at most one level a tick), the coins it wins (drops and an ad now and then),
  half of them put by for bows until the last bow is bought, the rest spent on STR levels first
  and on column levels with what is left. Monster HP on a stage is that player's damage times a
  number of hits per kind, times the DIFFICULTY curve at the stage, times a small bump on every
  WALL_EVERY-th stage so that retries come now and then in every block.
- Damage grows DAMAGE_GROWTH a level, less past the cap in proportion to the lower price, so an EXP
  point or a coin buys the same damage wherever it is spent; a defeat's 70 % payout makes the retry
  a little stronger. Every value stays below the float limit (check-content says so).
- A defeat pays most of a win's EXP, so a player who falls behind the HP curve grinds back up, and
  one ahead of it stops losing and so gains less: the share of stages lost settles where the
  curve's slope exceeds the player's growth from wins, whatever its height. FIT, fitted per ten
  stages to measured defeats, sets that slope; a step in it only makes one wall and easy stages.
- Lines grow from 3 monsters to LINE_AT_60 by stage 60, then slowly to LINE_LAST: battles grow
  from about 15 s to a minute or more and stay there. The kinds on a line change with the block.
- The column's HP (TowerHp) grows with the square root of its level, so the cheap early column
  levels do not make it unbreakable; sutable_tower_hp is what the expected player's column holds.
"""
import csv
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

STAGES = 400                # playable stages 0..399; stage 400 is the isLast row
ABILITY_LEVELS = 5000       # past what the expected player reaches, for grinding and purchases
DAMAGE_GROWTH = 1.03        # per STR level
BASE_DAMAGE = 10.0
PRICE_FACTOR = 0.3          # upgradeCoin: this share of the monsters where the level is reached
PRICE_CAP_STAGE = 40        # level prices stop rising at the price of this stage's levels
TAIL_LEVELS = 700           # levels past the expected player's last that keep its growth
TAIL_GROWTH = 1.002         # damage a level after those, far from the float limit
LINE_AT_60 = 93
LINE_LAST = 117
COIN_SHARE = 0.4            # coins per monster (coinprob)
AD_COINS_PER_BATTLE = 10    # 30 coins a rewarded ad, about every third battle
PUT_BY = 0.5                # the share of coins kept for the next bow
EASY_STAGES = 3             # one arrow kills anything on stages 0..2
WALL_EVERY = 5              # every fifth stage is a little harder
WALL_AT = 2                 # from stage 2 on (7, 12, ...), clear of the gift stages
WALL_BUMP = 1.0             # measured: any bump became the stage most runs lost four times
# Single stages whose line played far harder than its neighbours' (measured over 32 runs, each was
# lost three times or more in 12 to 31 % of them; stage 104 puts yetis at the front of a swarm of
# birds): their HP comes down by this much.
LINE_FIT = {25: 0.92, 104: 0.85, 112: 0.9, 117: 0.9}
# Monster HP over the expected damage: (stage, factor) points, straight between them. It climbs
# through the Bomb Bow's stages, which its blasts would otherwise make easy.
DIFFICULTY = [(0, 0.85), (100, 0.9), (150, 1.8), (200, 1.8), (400, 0.7)]
# A factor on top per ten stages (at stages 5, 15, 25, ...), fitted to the defeats measured with
# the simulator: what it corrects is the slope, the measured player's growth (its defeats' EXP, all
# its ad coins) against the expected one's, about one defeat in five stages wanted. The first
# stretches are set by hand around the first bows and kinds.
FIT = [1.0, 1.2, 1.0, 0.9, 0.735, 0.717, 0.579, 0.678, 0.729, 0.926,
       1.30, 1.424, 1.911, 3.454, 5.528, 7.029, 8.64, 10.904, 14.452, 20.293,
       25.73, 35.656, 45.346, 56.475, 73.645, 90.991, 109.413, 154.78, 191.03, 243.243,
       310.899, 423.473, 687.675, 775.717, 956.173, 1203.321, 1411.49, 1945.445, 2372.962, 3224.396]

# Monster kinds: letter, enemy template (monsterNum), attackedCount (its HP row), hits, first stage.
KINDS = [
    # Hits weighed by how hard each kind presses the column (measured: a line rich in slimes or
    # birds was lost more often than one rich in bats, soldiers or yetis of the same HP).
    ("a", 0, 1, 1.3, 0),    # walk (Slime): quick to strike for a walker
    ("b", 1, 2, 1.1, 3),    # wing (Bat)
    ("c", 2, 3, 1.1, 10),   # onewing (Bird): the quickest to the column and to strike; after the gift
    ("d", 3, 4, 1.8, 14),   # humanwalk (Soldier): slow, and slow to strike
    ("e", 4, 5, 2.8, 26),   # yetiwalk (Yeti): the slowest
]
# The later breeds (enemy templates 5 to 9): the same five kinds recoloured, with the same fighting
# values and HP rows, so they change the look of a line and nothing of its balance. Letter, kind.
BREEDS = [("f", 0), ("g", 1), ("h", 2), ("i", 3), ("j", 4)]
# From these stages on, this share of each kind's places goes to its later breed.
BREED_SHARE = [(200, 0.5), (300, 1.0)]
# Letters that stand for one of several kinds, drawn anew for every place in every battle.
MIXED = [
    ("r", [1, 2], 10),      # any flyer
    ("x", [0, 3, 4], 30),   # any walker
]
# What each block of 50 stages leans on: the letters a line draws most, in turn.
THEMES = [
    "aab",      # 0-49: slimes, bats, the first birds and soldiers
    "dcr",      # 50-99: soldiers and fliers
    "rbc",      # 100-149: skies full of wings, which the Bomb Bow's blasts reach less
    "eax",      # 150-199: yetis and walkers
    "dex",      # 200-249: heavy walkers
    "xrd",      # 250-299: anything
    "ecr",      # 300-349: yetis under fliers
    "xre",      # 350-399: the last stand
]
MOST_IN_GROUP = 3           # thinner lines: four in two seconds bunch up at the column
THEME_BLEND = 12           # stages over which one block's theme gives way to the next
LATE_HITS_FACTOR = 0.8      # hits per monster on late stages, relative to the first
HITS_FALL_STAGES = 60

BOWS = [
    # bowNum, Name, Cost, Damage, 장력 (whole: the whole part is what plays), spdLv
    (0, "Wooden Bow", 0, 1, 1, 0),
    (1, "Cool Bow", 40, 2, 3, 1),
    (2, "Black Bow", 250, 3, 4, 3),
    (3, "Fire Bow", 600, 4, 5, 6),      # quick on the string: its burn must make up for the
    (4, "Bomb Bow", 2000, 5, 6, 7),     # Black Bow's piercing, or buying it loses battles
    (5, "Thunder Bow", 50000, 6, 7, 8),
]
# Gift-only bows: stage, defeats on it, bow given (and given anyway once the player is past the
# stage). The Black Bow comforts the first hard stage, after the Cool Bow has been bought; the
# Thunder Bow crowns the last hundred, long after the last bow on sale, and the stages after it
# are tuned for it.
GIFTS = [(9, 2, 2), (299, 2, 5)]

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


def line_length(stage):
    if stage < EASY_STAGES:
        return 6 + stage  # slimes that die at one arrow, enough of them for a first battle
    if stage <= 60:
        first = 6 + EASY_STAGES
        return first + round((LINE_AT_60 - first) * ((stage - EASY_STAGES) / (60 - EASY_STAGES)) ** 1.25)
    return LINE_AT_60 + round((LINE_LAST - LINE_AT_60) * (stage - 60) / (STAGES - 60))


def monster_line(stage, rng):
    kinds = [k[0] for k in KINDS if k[4] <= stage] + [m[0] for m in MIXED if m[2] <= stage]
    block = min(len(THEMES) - 1, stage // 50)
    # A new block's theme comes in over its first THEME_BLEND stages: a sudden change of kinds is a
    # wall, since kinds press the column differently.
    if block > 0 and stage % 50 < THEME_BLEND and rng.below(THEME_BLEND) >= stage % 50:
        block -= 1
    theme = [c for c in THEMES[block] if c in kinds] or ["a"]
    count = line_length(stage)
    # Groups stay small: a slow bow must keep up with the line, and late lines are long instead.
    biggest = 1 if stage < EASY_STAGES else min(MOST_IN_GROUP, 1 + stage // 12)
    groups, left = [], count
    while left > 0:
        size = min(left, 1 + rng.below(biggest))
        # Half the places come from the block's theme, the rest from every kind met so far.
        groups.append("".join(theme[rng.below(len(theme))] if rng.below(2) else kinds[rng.below(len(kinds))]
                              for _ in range(size)))
        left -= size
    return " ".join(groups)


def later_breeds(lines):
    """Swaps letters for their later breeds, drawing from a chance of its own so the lines' shapes
    and every other table stay as they were."""
    rng = Lcg(7)
    swap = {KINDS[kind][0]: letter for letter, kind in BREEDS}
    for s, line in enumerate(lines[:STAGES]):
        share = max([0.0] + [v for start, v in BREED_SHARE if s >= start])
        if share > 0:
            lines[s] = "".join(swap[c] if c in swap and rng.below(100) < share * 100 else c for c in line)


def pay(level, exp, total, prices):
    """The result panel: 30 equal ticks, each may gain one level."""
    tick = total / 30.0
    for _ in range(30):
        exp += tick
        need = prices[level - 1]
        if exp >= need:
            exp -= need
            level += 1
    return level, exp


def difficulty_at(stage):
    return shape_at(stage) * fit_at(stage)


def fit_at(stage):
    """FIT between the middles of its stretches, flat before the first and after the last."""
    x = (stage - 5) / 10
    i = max(0, min(len(FIT) - 2, math.floor(x)))
    t = max(0.0, min(1.0, x - i))
    return FIT[i] + (FIT[i + 1] - FIT[i]) * t


def shape_at(stage):
    for (s0, f0), (s1, f1) in zip(DIFFICULTY, DIFFICULTY[1:]):
        if stage <= s1:
            return f0 + (f1 - f0) * (stage - s0) / (s1 - s0)
    return DIFFICULTY[-1][1]


def tower_hp(level):
    return float(10 + math.floor(2 * math.sqrt(level - 1)))


class Prices:
    """upgradeCoin and damage by level, set as the expected player first needs each level.

    Prices follow the stage's monsters up to PRICE_CAP and stay there: the column, bought from the
    cheaper of the two prices, then stops at the first capped level and the coins go to STR. Past
    the cap a level is cheaper than its stage would make it, and adds less damage in proportion,
    so an EXP point or a coin still buys the same damage wherever it is spent."""

    def __init__(self):
        self.by_level = []
        self.growth = []  # damage factor of leaving each level
        self.stage_monsters = 3
        self.cap = float(math.ceil(PRICE_FACTOR * line_length(PRICE_CAP_STAGE)))

    def __getitem__(self, i):
        while len(self.by_level) <= i:
            natural = float(math.ceil(PRICE_FACTOR * self.stage_monsters))
            self.by_level.append(min(self.cap, natural))
            self.growth.append(DAMAGE_GROWTH ** (self.by_level[-1] / natural))
        return self.by_level[i]

    def damage(self, level):
        d = BASE_DAMAGE
        for g in self.growth[:level - 1]:
            d *= g
        d = sig(d)
        return float(round(d)) if d < 1e6 else d

    def finish(self):
        last = len(self.by_level)
        while len(self.by_level) < ABILITY_LEVELS:
            self.by_level.append(self.cap)
            self.growth.append(self.growth[-1] if len(self.growth) < last + TAIL_LEVELS else TAIL_GROWTH)
        return self.by_level[:ABILITY_LEVELS]


def main():
    rng = Lcg(20240611)
    prices = Prices()
    lines = [monster_line(s, rng) for s in range(STAGES)] + ["a"]
    later_breeds(lines)
    stages, hp_rows = [], []
    level, exp, column, coins, put_by = 1, 0.0, 1, 0.0, 0.0
    sold = sorted((b for b in BOWS if b[2] > 0 and b[0] not in {g[2] for g in GIFTS}), key=lambda b: b[2])
    bows_bought = []
    for s in range(STAGES + 1):
        last = s == STAGES
        monsters = len(lines[s].replace(" ", ""))
        if not last:  # the closing row's lone letter would price the last levels at a coin
            prices.stage_monsters = monsters
        # The expected player's visit before the battle: the next bow, then STR, then the column.
        if sold and coins >= sold[0][2]:
            coins -= sold[0][2]
            bows_bought.append((sold.pop(0)[1], s))
            put_by = 0.0
        while coins - prices[level - 1] >= put_by:
            coins -= prices[level - 1]
            level += 1
        while coins - prices[column - 1] >= put_by:
            coins -= prices[column - 1]
            column += 1
        start = level
        damage = prices.damage(level)
        easy = s < EASY_STAGES
        factor = max(LATE_HITS_FACTOR, 1.0 - (1.0 - LATE_HITS_FACTOR) * s / HITS_FALL_STAGES)
        difficulty = difficulty_at(s)
        if s % WALL_EVERY == WALL_AT and not easy:
            difficulty *= WALL_BUMP
        difficulty *= LINE_FIT.get(s, 1.0)
        for _, _, attacked, hits, _ in KINDS:
            # A hair under, so rounding never adds a hit; on the first stages one arrow kills.
            hp = damage * 0.98 * (0.8 if easy else hits * factor * difficulty)
            hp_rows.append({"stageNum": s, "monster_attackedCount": attacked,
                            "Hpmin": sig(hp * 0.9), "HpMax": sig(hp * 1.1)})
        stages.append({"stageNum": s, "gotcoin": 0.0 if last else float(monsters), "startSTRlv": start,
                       "endSTRlv": start, "coin_defactor": 1.0, "monsterAppearString": lines[s],
                       "sutable_tower_hp": int(tower_hp(column)), "isLast": "true" if last else "false"})
        if last:
            break
        level, exp = pay(level, exp, float(monsters), prices)
        stages[-1]["endSTRlv"] = level
        won = COIN_SHARE * monsters + AD_COINS_PER_BATTLE
        coins += won
        put_by = min(sold[0][2], put_by + won * PUT_BY) if sold else 0.0

    ability = []
    for lv, price in enumerate(prices.finish(), start=1):
        spd = round(min(0.06, 0.015 + 0.005 * (lv - 1)), 3)
        tension = float(min(30, 14 + 2 * (lv - 1)))
        ability.append({"level": lv, "STR_Value": prices.damage(lv), "TowerHp": tower_hp(lv), "upgradeCoin": price,
                        "SPD": spd, "tensionVal": tension})

    letters = [{"monsterSpelling": k[0], "monsterNum": k[1], "attackedCount": k[2]} for k in KINDS]
    letters += [{"monsterSpelling": letter, "monsterNum": len(KINDS) + kind, "attackedCount": KINDS[kind][2]}
                for letter, kind in BREEDS]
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
    print(f"{STAGES} stages; the expected player ends at STR {level}, column {column}; "
          f"bows bought {bows_bought}; damage at the table's end {ability[-1]['STR_Value']:.3g}")


def write(name, columns, rows):
    with open(os.path.join(HERE, name + ".csv"), "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(columns)
        for r in rows:
            w.writerow([num(r[c]) if isinstance(r[c], float) else r[c] for c in columns])


if __name__ == "__main__":
    main()
