"""Pages of balance charts, and a verdict on every target, from the CSV that `bowhold simulate` writes.

Usage: scripts/balance-report simulate.csv [report.png] [--never NEVER.csv] [--poor POOR.csv]
The JSON summary beside each CSV (same name, .json) gives the bow prices, the stages and the bot's
settings. MAIN is the human-like player who buys; NEVER the same player who never buys (to see that
buying pays); POOR a poor player who never buys (for the first stages). The verdicts are printed
and drawn at the bottom of the page; a battle that never ended is shown as a wall, first.
"""
import csv
import json
import math
import os
import re
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

# The targets, as the report reads them.
TARGET_STAGES = 300
TARGET_HOURS = (8, 20)                 # median play time to reach the last stage
BLOCK = 50
TARGET_RETRY_SHARE = (0.10, 0.30)      # stages that need a retry, in every block
TARGET_ATTEMPTS = 3                    # no stage needs more, in TARGET_ATTEMPTS_RUNS of runs
TARGET_ATTEMPTS_RUNS = 0.90
TARGET_MOST_ATTEMPTS = 6               # nor more than this in any run
TARGET_RETRY_GAIN = 1.05               # the winning retry's damage over the first attempt's, median
TARGET_CLEAN_RETRIES = 0.5             # at most this share of won retries leave the column untouched
TARGET_FIRST_SECONDS = (10, 25)        # battle length over the first three stages
TARGET_LATE_SECONDS = (60, 90)         # every block from stage 100 on
TARGET_BOW_RUNS = 0.80                 # every bow on sale bought in this share of buying runs
TARGET_SPENT = 0.80                    # of all coins earned, by the end
TARGET_COLUMN_HIT = 0.30               # battles in which the column is struck, in every block
TARGET_GIFT_RETRIES = 0.05             # retries in the 20 stages after a gift
TARGET_NEWCOMER = 0.90                 # first three stages won at the first attempt
TARGET_FIRST_BOW_MINUTES = 10


def fail(message):
    sys.stderr.write("balance-report: " + message + "\n")
    sys.exit(2)


NUMERIC = {"run", "stage", "attempts", "wins", "defeats", "seconds", "win_seconds", "shots", "kills", "damage",
           "coins_start",
           "monster_hp", "coins_earned", "coins_spent", "coins_end", "play_seconds", "str_price", "column_price",
           "win_damage", "column_hp", "column_hp_left", "bow"}
OPTIONAL = {"unfinished", "column_hit_battles", "column_hp_lost", "column_saves", "ads", "win_shots", "win_kills"}


def load(path):
    try:
        with open(path, newline="", encoding="utf-8") as f:
            rows = list(csv.DictReader(f))
    except OSError as e:
        fail(f"{path}: {e.strerror}")
    if not rows:
        fail(f"{path}: no rows (was it written by bowhold simulate?)")
    missing = (NUMERIC | {"bought", "gifts"}) - set(rows[0])
    if missing:
        fail(f"{path}: line 1: missing columns {', '.join(sorted(missing))}")
    for i, r in enumerate(rows, start=2):
        for k in NUMERIC | (OPTIONAL & set(r)):
            try:
                r[k] = float(r[k])
            except ValueError:
                fail(f"{path}: line {i}: column {k}: '{r[k]}' is not a number")
        for k in OPTIONAL - set(r):
            r[k] = 0.0
    return rows


def load_summary(csv_path):
    path = os.path.splitext(csv_path)[0] + ".json"
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def by_stage(rows):
    out = {}
    for r in rows:
        out.setdefault(int(r["stage"]), []).append(r)
    return dict(sorted(out.items()))


def by_run(rows):
    out = {}
    for r in rows:
        out.setdefault(int(r["run"]), []).append(r)
    for rs in out.values():
        rs.sort(key=lambda r: r["stage"])
    return out


def quantile(values, q):
    v = sorted(values)
    if not v:
        return 0.0
    i = (len(v) - 1) * q
    lo, hi = math.floor(i), math.ceil(i)
    return v[lo] + (v[hi] - v[lo]) * (i - lo)


def cleared(r):
    return r["wins"] > 0 and not r["unfinished"]


def needs_retry(r):
    return r["attempts"] > 1 or not cleared(r)


def purchases(r):
    """(bow bought, bow held before) for each bow bought while this stage was next."""
    return [(int(a), int(b) if b else -1) for a, b in re.findall(r"bow(\d+)(?::from(\d+))?", r["bought"])]


def bow_table(summary):
    return {b["bowNum"]: b for b in summary.get("bows", [])}


def stronger(bows, a, b):
    if a not in bows or b not in bows:
        return False
    ta, tb = bows[a].get("tension", 0), bows[b].get("tension", 0)
    sa, sb = bows[a].get("spdLv", 0), bows[b].get("spdLv", 0)
    return ta >= tb and sa >= sb and (ta > tb or sa > sb)


def blocks(stages):
    out = {}
    for s, rs in stages.items():
        out.setdefault(s // BLOCK, []).extend(rs)
    return out


def hours_to_end(rows, summary):
    """Play hours at which each run reached the row after the last stage (inf if it never did)."""
    last = summary.get("playable_stages")
    out = []
    for run, rs in by_run(rows).items():
        done = rs[-1]
        reached = last is not None and int(done["stage"]) == last - 1 and cleared(done)
        out.append(done["play_seconds"] / 3600 if reached else math.inf)
    return out


def band_hours(rows):
    """Per run, the play hours at which it cleared the last stage of each block."""
    out = {}
    for run, rs in by_run(rows).items():
        for r in rs:
            if cleared(r) and int(r["stage"]) % BLOCK == BLOCK - 1:
                out.setdefault(int(r["stage"]) // BLOCK, []).append(r["play_seconds"] / 3600)
    return out


# --- charts --------------------------------------------------------------------------------------

def chart_wins(ax, stages):
    xs = list(stages)
    rate = [statistics.mean(r["wins"] / max(1, r["attempts"]) for r in rs) for rs in stages.values()]
    ax.plot(xs, rate, color="tab:green", lw=0.8, label="win rate (mean over runs)")
    ax.set_ylim(0, 1.05)
    ax.set_ylabel("wins / attempts")
    ax2 = ax.twinx()
    ax2.plot(xs, [quantile([r["attempts"] for r in rs], 0.9) for rs in stages.values()], color="tab:purple",
             lw=0.8, label="attempts, 90 % of runs")
    ax2.plot(xs, [max(r["attempts"] for r in rs) for rs in stages.values()], color="tab:purple", ls=":", lw=0.8,
             label="attempts, most")
    ax2.axhline(TARGET_ATTEMPTS, color="tab:purple", lw=0.6, ls="--")
    ax2.axhline(TARGET_MOST_ATTEMPTS, color="tab:red", lw=0.8, ls="--", label=f"target: never over {TARGET_MOST_ATTEMPTS}")
    ax2.set_ylabel("attempts")
    ax2.set_ylim(0, max(8, max(max(r["attempts"] for r in rs) for rs in stages.values()) * 1.1))
    ax.set_title("Win rate and attempts per stage")
    ax.set_xlabel("stage")
    merge_legends(ax, ax2)


def chart_defeats(ax, stages):
    xs = list(stages)
    ax.bar(xs, [statistics.mean(r["defeats"] for r in rs) for rs in stages.values()], width=1.0, color="tab:red",
           alpha=0.6, label="defeats, mean over runs")
    ax.plot(xs, [max(r["defeats"] for r in rs) for rs in stages.values()], color="black", lw=0.6,
            label="longest losing streak (defeats before the win)")
    walls = [(s, sum(r["unfinished"] for r in rs)) for s, rs in stages.items() if any(r["unfinished"] for r in rs)]
    for i, (s, n) in enumerate(walls):
        ax.axvline(s, color="tab:red", lw=2, label="WALL: a battle that never ended" if i == 0 else None)
    ax.set_title("Defeats and losing streaks per stage")
    ax.set_xlabel("stage")
    ax.set_ylabel("defeats")
    ax.legend(fontsize=7)


def chart_length(ax, stages):
    xs = list(stages)
    per_try = [sum(r["seconds"] for r in rs) / max(1, sum(r["attempts"] for r in rs)) for rs in stages.values()]
    ax.plot(xs, per_try, lw=0.8, label="battle, mean of all attempts")
    ax.axhspan(*TARGET_LATE_SECONDS, color="grey", alpha=0.15, label="target: 60–90 s")
    ax.set_title("Battle length per stage")
    ax.set_xlabel("stage")
    ax.set_ylabel("seconds")
    ax.legend(fontsize=7)


def chart_strength(ax, stages):
    xs = list(stages)
    dmg = [statistics.mean(r["damage"] for r in rs) for rs in stages.values()]
    hp = [statistics.mean(r["monster_hp"] for r in rs) for rs in stages.values()]
    ax.semilogy(xs, dmg, lw=0.8, label="damage per arrow at the first attempt")
    ax.semilogy(xs, hp, lw=0.8, label="monster HP (mean)")
    ax.set_xlabel("stage")
    ax.set_ylabel("damage / HP")
    ax2 = ax.twinx()
    spk = [sum(r["shots"] for r in rs) / max(1, sum(r["kills"] for r in rs)) for rs in stages.values()]
    ax2.plot(xs, spk, color="tab:red", lw=0.7, label="shots per kill (area damage counted)")
    gains = []
    for rs in stages.values():
        g = [r["win_damage"] / r["damage"] for r in rs if r["attempts"] > 1 and cleared(r) and r["damage"] > 0]
        gains.append(statistics.mean(g) if g else float("nan"))
    ax2.plot(xs, gains, "o", ms=2, color="tab:orange", label="winning retry's damage ÷ first attempt's")
    ax2.set_ylim(0, 4)
    ax.set_title("Damage against monster HP")
    merge_legends(ax, ax2)


def chart_coins(ax, rows, summary):
    runs = by_run(rows)
    for i, rs in enumerate(runs.values()):
        ax.plot([r["play_seconds"] / 3600 for r in rs], [max(1, r["coins_end"]) for r in rs], color="tab:olive",
                lw=0.5, alpha=0.6, label="coin balance, each run" if i == 0 else None)
    if runs:
        first = runs[min(runs)]
        ax.plot([r["play_seconds"] / 3600 for r in first], [r["str_price"] for r in first], color="tab:blue", lw=1,
                label="STR level price (first run)")
        ax.plot([r["play_seconds"] / 3600 for r in first], [r["column_price"] for r in first], color="tab:cyan",
                lw=1, ls="--", label="column level price (first run)")
    right = max((r["play_seconds"] for r in rows), default=3600) / 3600
    for bow in summary.get("bows", []):
        if bow.get("cost", 0) <= 0 or bow.get("gift"):
            continue
        ax.axhline(bow["cost"], color="tab:brown", lw=0.7)
        ax.text(right, bow["cost"], bow["name"] + " ", fontsize=7, va="bottom", ha="right", color="tab:brown")
    ax.set_yscale("log")
    ax.set_xlabel("play time (hours)")
    ax.set_ylabel("coins")
    ax.set_title("Coin balance over play time against prices")
    ax.legend(fontsize=7, loc="upper left")


def chart_timeline(ax, rows, summary):
    bows = bow_table(summary)
    colours = ["tab:grey", "tab:cyan", "black", "tab:red", "tab:orange", "tab:purple"]
    seen = set()
    for run, rs in by_run(rows).items():
        for r in rs:
            for bow, _ in purchases(r):
                label = None if bow in seen else f"bought: {bows.get(bow, {}).get('name', bow)}"
                seen.add(bow)
                ax.plot(r["play_seconds"] / 3600, run, "o", ms=4, color=colours[bow % 6], label=label)
            for g in re.findall(r"bow(\d+)", r["gifts"]):
                label = None if ("g", g) in seen else f"gift: {bows.get(int(g), {}).get('name', g)}"
                seen.add(("g", g))
                ax.plot(r["play_seconds"] / 3600, run, "*", ms=8, color=colours[int(g) % 6], label=label)
    ax.set_xlabel("play time (hours)")
    ax.set_ylabel("run")
    ax.set_title("Bows bought and given, by run")
    ax.legend(fontsize=7, loc="lower right")


def chart_column(ax, stages):
    xs = list(stages)
    att = [max(1, sum(r["attempts"] for r in rs)) for rs in stages.values()]
    lost = [sum(r["column_hp_lost"] for r in rs) / a for rs, a in zip(stages.values(), att)]
    hit = [sum(r["column_hit_battles"] for r in rs) / a for rs, a in zip(stages.values(), att)]
    ax.plot(xs, lost, color="tab:brown", lw=0.8, label="column HP lost per battle")
    ax.plot(xs, [statistics.mean(r["column_hp"] for r in rs) for rs in stages.values()], color="tab:grey", lw=0.8,
            ls="--", label="column HP (its level)")
    ax.set_xlabel("stage")
    ax.set_ylabel("HP")
    ax2 = ax.twinx()
    ax2.plot(xs, hit, color="tab:blue", lw=0.6, label="share of battles with the column struck")
    ax2.set_ylim(0, 1.05)
    ax.set_title("The column")
    merge_legends(ax, ax2)


def chart_runs(ax, summary):
    ax.axis("off")
    lines = ["How each run ended:"]
    for r in summary.get("runs", []):
        mark = "  <-- WALL" if r.get("end") == "unfinished battle" else ""
        lines.append(f"run {r['run']:>3} seed {r['seed']:>6}: {r['end']:<17} {r['play_hours']:6.2f} h, "
                     f"{r['stages_won']:>4} stages won{mark}")
    for u in summary.get("unfinished", []):
        lines.append(f"UNFINISHED battle: seed {u['seed']}, stage {u['stage']}")
    ax.text(0, 1, "\n".join(lines[:40]), fontsize=7, family="monospace", va="top")
    ax.set_title("Runs")


def merge_legends(ax, ax2):
    h1, l1 = ax.get_legend_handles_labels()
    h2, l2 = ax2.get_legend_handles_labels()
    ax.legend(h1 + h2, l1 + l2, fontsize=7, loc="best")


# --- verdicts ------------------------------------------------------------------------------------

def mark(ok):
    return "met" if ok else "NOT met"


def verdicts(rows, summary, never=None, poor=None):
    stages = by_stage(rows)
    runs = by_run(rows)
    out = []
    walls = summary.get("unfinished", [])
    if walls or any(r["unfinished"] for r in rows):
        where = ", ".join(f"seed {u['seed']} stage {u['stage']}" for u in walls) or "see the CSV"
        out.append(f"UNFINISHED battles (a wall): {len(walls) or sum(1 for r in rows if r['unfinished'])} ({where}): NOT met")

    playable = summary.get("playable_stages", max(stages) + 1 if stages else 0)
    out.append(f"playable stages: {playable} (target ≥ {TARGET_STAGES}: {mark(playable >= TARGET_STAGES)})")
    hours = hours_to_end(rows, summary)
    med = statistics.median(hours) if hours else math.inf
    finished = sum(1 for h in hours if h < math.inf)
    out.append(f"time to the last stage: median {med:.1f} h, {finished} of {len(hours)} runs got there (target "
               f"{TARGET_HOURS[0]}–{TARGET_HOURS[1]} h: {mark(TARGET_HOURS[0] <= med <= TARGET_HOURS[1])})")

    shares = {b: sum(1 for r in rs if needs_retry(r)) / len(rs) for b, rs in blocks(stages).items()}
    ok = all(TARGET_RETRY_SHARE[0] <= v <= TARGET_RETRY_SHARE[1] for v in shares.values())
    out.append("stages needing a retry, by block of 50: " +
               " ".join(f"{b * BLOCK}:{v:.0%}" for b, v in shares.items()) +
               f" (target {TARGET_RETRY_SHARE[0]:.0%}–{TARGET_RETRY_SHARE[1]:.0%} each: {mark(ok)})")

    # A stage never cleared in a run counts as needing more attempts than any target.
    bad = []
    for s, rs in stages.items():
        within = sum(1 for r in rs if cleared(r) and r["attempts"] <= TARGET_ATTEMPTS) / len(rs)
        if within < TARGET_ATTEMPTS_RUNS:
            bad.append((s, within))
    worst = ", ".join(f"{s} ({w:.0%})" for s, w in sorted(bad, key=lambda x: x[1])[:6])
    out.append(f"stages cleared within {TARGET_ATTEMPTS} attempts in fewer than {TARGET_ATTEMPTS_RUNS:.0%} of runs: "
               f"{len(bad)}{' — ' + worst if bad else ''} (target none: {mark(not bad)})")
    most = max((r["attempts"] if cleared(r) else math.inf for r in rows), default=0)
    over = sum(1 for r in rows if not cleared(r) or r["attempts"] > TARGET_MOST_ATTEMPTS)
    out.append(f"most attempts on a stage in any run: {most:.0f}; (run, stage) pairs over {TARGET_MOST_ATTEMPTS} or "
               f"never cleared: {over} (target none: {mark(over == 0)})")

    retries = [r for r in rows if r["attempts"] > 1 and cleared(r) and r["damage"] > 0]
    gain = statistics.median(r["win_damage"] / r["damage"] for r in retries) if retries else float("nan")
    clean = sum(1 for r in retries if r["column_hp_left"] >= r["column_hp"]) / max(1, len(retries))
    out.append(f"a defeat makes the retry easier: winning retry's damage ÷ first attempt's, median {gain:.2f} "
               f"(target ≥ {TARGET_RETRY_GAIN}: {mark(gain >= TARGET_RETRY_GAIN)}); winning retries with the column "
               f"untouched {clean:.0%} (target ≤ {TARGET_CLEAN_RETRIES:.0%}, rarely a walk-over: "
               f"{mark(clean <= TARGET_CLEAN_RETRIES)})")

    def mean_len(rs):
        return sum(r["seconds"] for r in rs) / max(1, sum(r["attempts"] for r in rs))
    xs = list(stages)
    first = statistics.mean(mean_len(stages[s]) for s in xs[:3]) if xs else 0
    late = {b: mean_len(rs) for b, rs in blocks(stages).items() if b >= 2}
    ok = TARGET_FIRST_SECONDS[0] <= first <= TARGET_FIRST_SECONDS[1] and all(
        TARGET_LATE_SECONDS[0] <= v <= TARGET_LATE_SECONDS[1] for v in late.values())
    out.append(f"battle length: {first:.0f} s over the first 3 stages; by block from 100: " +
               " ".join(f"{b * BLOCK}:{v:.0f}s" for b, v in late.items()) +
               f" (target ~15 s, then {TARGET_LATE_SECONDS[0]}–{TARGET_LATE_SECONDS[1]} s: {mark(ok)})")

    letters = summary.get("stage_letters", [])
    if letters:
        leads = []
        for b in range(0, len(letters), BLOCK):
            count = {}
            for line in letters[b:b + BLOCK]:
                for ch in line:
                    count[ch] = count.get(ch, 0) + 1
            leads.append("".join(sorted(count, key=lambda c: (-count[c], c))[:3]))
        changes = all(leads[i] != leads[i - 1] for i in range(1, len(leads)))
        out.append("the three letters most used, by block: " + " ".join(leads) +
                   f" (target: they change: {mark(changes)}); scenery: a new look every 10 stages")

    bows = bow_table(summary)
    on_sale = [b for b, v in bows.items() if not v.get("gift") and v.get("cost", 0) > 0]
    buying = summary.get("settings", {}).get("purchases") != "never"
    parts, ok = [], True
    for b in on_sale:
        times, weaker = [], 0
        for run, rs in runs.items():
            for r in rs:
                for got, held in purchases(r):
                    if got == b:
                        times.append((r["play_seconds"] / 60, r["stage"]))
                        weaker += 0 if stronger(bows, got, held) else 1
        share = len(times) / max(1, len(runs))
        ok = ok and share >= TARGET_BOW_RUNS and weaker == 0
        when = (f"median {statistics.median(t for t, _ in times):.0f} min, stage "
                f"{statistics.median(s for _, s in times):.0f}") if times else "never"
        parts.append(f"{bows[b]['name']} {share:.0%} ({when}{', ' + str(weaker) + ' not stronger' if weaker else ''})")
    out.append("bows bought: " + "; ".join(parts) +
               f" (target each in ≥ {TARGET_BOW_RUNS:.0%} of runs, stronger than the bow held: "
               f"{mark(ok) if buying else 'not a buying run'})")

    # When the balance first reached the cheapest bow on sale, against when a bow was first bought.
    cheapest = min((bows[b]["cost"] for b in on_sale), default=None)
    reach, own = [], []
    for rs in runs.values():
        # The balance before the stage's purchases plus what its battles won.
        reach.append(next((r["play_seconds"] / 60 for r in rs
                           if cheapest and r["coins_start"] + r["coins_earned"] >= cheapest), math.inf))
        own.append(next((r["play_seconds"] / 60 for r in rs if purchases(r)), math.inf))
    first_reach = statistics.median(reach) if reach else math.inf
    out.append(f"first bow on sale within reach (coin balance) after {first_reach:.1f} min, median (target ≤ "
               f"{TARGET_FIRST_BOW_MINUTES}: {mark(first_reach <= TARGET_FIRST_BOW_MINUTES)}); first bow bought "
               f"after {statistics.median(own) if own else math.inf:.1f} min")

    spent = [sum(r["coins_spent"] for r in rs) / max(1, sum(r["coins_earned"] for r in rs)) for rs in runs.values()]
    med_spent = statistics.median(spent) if spent else 0
    out.append(f"coins spent by the end: median {med_spent:.0%} of those earned (target ≥ {TARGET_SPENT:.0%}: "
               f"{mark(med_spent >= TARGET_SPENT) if buying else 'not a buying run'})")
    won = [r for r in rows if cleared(r) and r["str_price"] > 0]
    pays_str = sum(1 for r in won if r["coins_earned"] >= r["str_price"]) / max(1, len(won))
    pays_col = sum(1 for r in won if r["coins_earned"] >= r["column_price"]) / max(1, len(won))
    out.append(f"a stage's coins pay a STR level on {pays_str:.0%} of won stages, a column level on {pays_col:.0%} "
               f"(target: most: {mark(pays_str >= 0.5 and pays_col >= 0.5)})")

    hit = {b: sum(r["column_hit_battles"] for r in rs) / max(1, sum(r["attempts"] for r in rs))
           for b, rs in blocks(stages).items()}
    saves = sum(r["column_saves"] for r in rows)
    out.append("battles with the column struck, by block: " + " ".join(f"{b * BLOCK}:{v:.0%}" for b, v in hit.items()) +
               f" (target ≥ {TARGET_COLUMN_HIT:.0%} each: {mark(all(v >= TARGET_COLUMN_HIT for v in hit.values()))}); "
               f"wins that cost more than a level-1 column holds: {saves:.0f} (target some: {mark(saves > 0)})")

    after = []
    for rs in runs.values():
        gift_at = [r["stage"] for r in rs if r["gifts"]]
        for g in gift_at:
            after.extend(r for r in rs if g < r["stage"] <= g + 20)
    if after:
        share = sum(1 for r in after if needs_retry(r)) / len(after)
        out.append(f"stages needing a retry in the 20 after a gift: {share:.0%} (target ≥ {TARGET_GIFT_RETRIES:.0%}: "
                   f"{mark(share >= TARGET_GIFT_RETRIES)})")
    else:
        out.append("stages needing a retry after a gift: no gift given in these runs")

    if never is not None:
        n_rows, n_summary = never
        d_buy = sum(r["defeats"] for r in rows) / max(1, len(rows))
        d_never = sum(r["defeats"] for r in n_rows) / max(1, len(n_rows))
        b_buy, b_never = band_hours(rows), band_hours(n_rows)
        sooner = []
        for b in sorted(b_buy):
            mb = statistics.median(b_buy[b])
            mn = statistics.median(b_never[b]) if len(b_never.get(b, [])) * 2 > len(by_run(n_rows)) else math.inf
            sooner.append((b, mb, mn))
        ok = d_buy < d_never and all(mb < mn for _, mb, mn in sooner)
        out.append(f"buying pays: defeats per stage played {d_buy:.2f} against {d_never:.2f} never buying; hours to "
                   "each block's end " + " ".join(f"{(b + 1) * BLOCK}:{mb:.1f}/{mn:.1f}" for b, mb, mn in sooner) +
                   f" (buyer/never; target fewer and sooner: {mark(ok)})")
    else:
        out.append("buying pays: no --never run given")
    if poor is not None:
        p_rows, _ = poor
        firsts = []
        for s in range(3):
            rs = [r for r in p_rows if int(r["stage"]) == s]
            firsts.append(sum(1 for r in rs if r["attempts"] == 1 and cleared(r)) / max(1, len(rs)))
        out.append("a poor player who never buys wins stages 0–2 at the first attempt in " +
                   ", ".join(f"{v:.0%}" for v in firsts) +
                   f" of runs (target ≥ {TARGET_NEWCOMER:.0%}: {mark(all(v >= TARGET_NEWCOMER for v in firsts))})")
    else:
        out.append("newcomer's first stages: no --poor run given")
    return out


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) >= 2 else 2
    args, extra = [], {}
    it = iter(argv[1:])
    for a in it:
        if a in ("--never", "--poor"):
            extra[a[2:]] = next(it, None) or fail(f"{a} needs a CSV file")
        else:
            args.append(a)
    csv_path = args[0]
    out = args[1] if len(args) > 1 else os.path.splitext(csv_path)[0] + ".png"
    rows = load(csv_path)
    summary = load_summary(csv_path)
    others = {k: (load(v), load_summary(v)) for k, v in extra.items()}
    stages = by_stage(rows)
    lines = verdicts(rows, summary, others.get("never"), others.get("poor"))
    fig, axes = plt.subplots(3, 3, figsize=(22, 17))
    chart_wins(axes[0][0], stages)
    chart_defeats(axes[0][1], stages)
    chart_length(axes[0][2], stages)
    chart_strength(axes[1][0], stages)
    chart_coins(axes[1][1], rows, summary)
    chart_timeline(axes[1][2], rows, summary)
    chart_column(axes[2][0], stages)
    chart_runs(axes[2][1], summary)
    axes[2][2].axis("off")
    s = summary.get("settings", {})
    fig.suptitle(f"Bowhold balance: {len(by_run(rows))} runs, bot aim error {s.get('aim_error_degrees', 0):.1f}°, "
                 f"reaction {s.get('reaction_seconds', 0):.2f} s, purchases {s.get('purchases', '?')}, "
                 f"ads {s.get('watch_ads', '?')}", fontsize=14)
    fig.text(0.01, 0.005, "\n".join(lines), fontsize=8.5, family="monospace", va="bottom")
    fig.tight_layout(rect=(0, 0.13, 1, 0.97))
    fig.savefig(out, dpi=70)
    print("\n".join(lines))
    print(f"wrote {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
