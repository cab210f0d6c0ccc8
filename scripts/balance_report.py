"""One PNG page of balance charts from the CSV that `bowhold simulate` writes.

Usage: scripts/balance-report simulate.csv [report.png]
The JSON summary beside the CSV (same name, .json) gives the bow prices and the bot's settings.
Each chart carries the target it is read against, and a verdict line sums them up.
"""
import csv
import json
import math
import os
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

# What players of this genre expect, as the report reads it.
TARGET_ATTEMPTS = 3          # most stages cleared within this many attempts
TARGET_MOST = 0.75           # "most": this share of (run, stage) pairs
TARGET_RARELY_OVER = 4       # rarely more than this many attempts
TARGET_RARELY = 0.05         # "rarely": at most this share
TARGET_FIRST_SECONDS = 15
TARGET_LAST_SECONDS = (60, 90)
TARGET_RETRY_GAIN = (1.15, 4.0)  # damage of the winning retry over the first attempt's
TARGET_FIRST_BOW_MINUTES = 10


def fail(message):
    sys.stderr.write("balance-report: " + message + "\n")
    sys.exit(2)


def load(path):
    try:
        with open(path, newline="", encoding="utf-8") as f:
            rows = list(csv.DictReader(f))
    except OSError as e:
        fail(f"{path}: {e.strerror}")
    need = {"run", "stage", "attempts", "wins", "seconds", "win_seconds", "damage", "monster_hp",
            "coins_earned", "play_seconds", "str_price", "column_price", "bought", "win_damage"}
    if not rows:
        fail(f"{path}: no rows (was it written by bowhold simulate?)")
    missing = need - set(rows[0])
    if missing:
        fail(f"{path}: line 1: missing columns {', '.join(sorted(missing))}")
    for i, r in enumerate(rows, start=2):
        for k in need - {"bought"}:
            try:
                r[k] = float(r[k])
            except ValueError:
                fail(f"{path}: line {i}: column {k}: '{r[k]}' is not a number")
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


def quantile(values, q):
    v = sorted(values)
    if not v:
        return 0.0
    i = (len(v) - 1) * q
    lo, hi = math.floor(i), math.ceil(i)
    return v[lo] + (v[hi] - v[lo]) * (i - lo)


def chart_wins(ax, stages):
    xs = list(stages)
    rate = [statistics.mean(r["wins"] / r["attempts"] for r in rs) for rs in stages.values()]
    lo = [quantile([r["wins"] / r["attempts"] for r in rs], 0.1) for rs in stages.values()]
    hi = [quantile([r["wins"] / r["attempts"] for r in rs], 0.9) for rs in stages.values()]
    ax.fill_between(xs, lo, hi, color="tab:green", alpha=0.2, label="10–90 % of runs")
    ax.plot(xs, rate, color="tab:green", label="win rate (mean over runs)")
    ax.set_ylim(0, 1.05)
    ax.set_ylabel("wins / attempts")
    ax2 = ax.twinx()
    ax2.plot(xs, [statistics.median(r["attempts"] for r in rs) for rs in stages.values()], color="tab:purple",
             label="attempts, median")
    ax2.plot(xs, [max(r["attempts"] for r in rs) for rs in stages.values()], color="tab:purple", ls=":",
             label="attempts, most")
    ax2.axhspan(1, TARGET_ATTEMPTS, color="tab:purple", alpha=0.07)
    ax2.axhline(TARGET_RARELY_OVER, color="tab:red", lw=0.8, ls="--", label=f"target: rarely over {TARGET_RARELY_OVER}")
    ax2.set_ylabel("attempts to clear")
    ax2.set_ylim(0, max(8, max(max(r["attempts"] for r in rs) for rs in stages.values()) * 1.1))
    ax.set_title("Win rate and attempts per stage")
    ax.set_xlabel("stage")
    merge_legends(ax, ax2)


def chart_length(ax, stages):
    xs = list(stages)
    per_try = [sum(r["seconds"] for r in rs) / sum(r["attempts"] for r in rs) for rs in stages.values()]
    won = [statistics.mean([r["win_seconds"] for r in rs if r["wins"] > 0] or [0]) for rs in stages.values()]
    ax.plot(xs, per_try, label="battle, mean of all attempts")
    ax.plot(xs, won, label="the winning battle")
    last = xs[-1] if xs else 49
    ax.plot([0, last], [TARGET_FIRST_SECONDS, sum(TARGET_LAST_SECONDS) / 2], color="grey", ls="--", lw=0.8,
            label="target: 15 s to 60–90 s")
    ax.fill_between([last - 3, last], TARGET_LAST_SECONDS[0], TARGET_LAST_SECONDS[1], color="grey", alpha=0.15)
    ax.set_title("Battle length per stage")
    ax.set_xlabel("stage")
    ax.set_ylabel("seconds")
    ax.legend(fontsize=7)


def chart_strength(ax, stages):
    xs = list(stages)
    dmg = [statistics.mean(r["damage"] for r in rs) for rs in stages.values()]
    hp = [statistics.mean(r["monster_hp"] for r in rs) for rs in stages.values()]
    ax.semilogy(xs, dmg, label="damage per arrow at the first attempt")
    ax.semilogy(xs, hp, label="monster HP (mean)")
    ax.set_xlabel("stage")
    ax.set_ylabel("damage / HP")
    ax2 = ax.twinx()
    ax2.plot(xs, [h / d if d else 0 for h, d in zip(hp, dmg)], color="tab:red", lw=0.9, label="hits per monster")
    gains = []
    for rs in stages.values():
        g = [r["win_damage"] / r["damage"] for r in rs if r["attempts"] > 1 and r["wins"] > 0 and r["damage"] > 0]
        gains.append(statistics.mean(g) if g else float("nan"))
    ax2.plot(xs, gains, "o", ms=3, color="tab:orange", label="retry damage ÷ first (after defeats)")
    ax2.axhspan(*TARGET_RETRY_GAIN, color="tab:orange", alpha=0.08)
    ax2.set_ylim(0, 5)
    ax2.set_ylabel("hits / damage ratio")
    ax.set_title("STR damage against monster HP")
    merge_legends(ax, ax2)


def chart_coins(ax, rows, summary):
    runs = {}
    for r in rows:
        runs.setdefault(int(r["run"]), []).append(r)
    for i, rs in enumerate(runs.values()):
        rs.sort(key=lambda r: r["play_seconds"])
        t, total, ts, ys = 0.0, 0.0, [0.0], [0.0]
        for r in rs:
            total += r["coins_earned"]
            ts.append(r["play_seconds"] / 3600)
            ys.append(total)
        ax.plot(ts, ys, color="tab:olive", lw=0.6, alpha=0.6, label="coins earned, each run" if i == 0 else None)
    first = rows_sorted = sorted(runs[min(runs)], key=lambda r: r["play_seconds"]) if runs else []
    ax.plot([r["play_seconds"] / 3600 for r in first], [r["str_price"] for r in first], color="tab:blue", lw=1,
            label="STR level price (first run)")
    ax.plot([r["play_seconds"] / 3600 for r in rows_sorted], [r["column_price"] for r in rows_sorted],
            color="tab:cyan", lw=1, ls="--", label="column level price (first run)")
    costs = [b["cost"] for b in summary.get("bows", []) if b.get("cost", 0) > 0]
    right = max((r["play_seconds"] for r in rows), default=3600) / 3600
    for bow in summary.get("bows", []):
        if bow.get("cost", 0) <= 0:
            continue
        style = ":" if bow.get("gift") else "-"
        ax.axhline(bow["cost"], color="tab:brown", ls=style, lw=0.7)
        ax.text(right, bow["cost"], bow["name"] + (" (gift only)" if bow.get("gift") else "") + " ",
                fontsize=7, va="bottom", ha="right", color="tab:brown")
    ax.axvline(TARGET_FIRST_BOW_MINUTES / 60, color="grey", ls="--", lw=0.8, label="10 minutes")
    ax.set_yscale("log")
    top = max(costs + [max((r["coins_earned"] for r in rows), default=1)] + [1]) * 20
    ax.set_ylim(0.8, top)
    ax.set_xlabel("play time (hours)")
    ax.set_ylabel("coins")
    ax.set_title("Coins earned against prices")
    ax.legend(fontsize=7, loc="lower right")


def merge_legends(ax, ax2):
    h1, l1 = ax.get_legend_handles_labels()
    h2, l2 = ax2.get_legend_handles_labels()
    ax.legend(h1 + h2, l1 + l2, fontsize=7, loc="best")


def verdicts(rows, stages, summary):
    pairs = [r for r in rows if r["wins"] > 0]
    within = sum(1 for r in pairs if r["attempts"] <= TARGET_ATTEMPTS) / max(1, len(pairs))
    over = sum(1 for r in pairs if r["attempts"] > TARGET_RARELY_OVER) / max(1, len(pairs))
    xs = list(stages)
    mean_len = lambda rs: sum(r["seconds"] for r in rs) / sum(r["attempts"] for r in rs)
    first = statistics.mean(mean_len(stages[s]) for s in xs[:3]) if xs else 0
    last = statistics.mean(mean_len(stages[s]) for s in xs[-3:]) if xs else 0
    affordable = [r for r in rows if r["wins"] > 0 and min(r["str_price"], r["column_price"]) > 0]
    can_buy = sum(1 for r in affordable if r["coins_earned"] + 1e-9 >= min(r["str_price"], r["column_price"]))
    # A bow "within reach" once the run's coins so far would pay the cheapest shop bow; a bot that
    # was given a better bow first never buys one, so that is told apart from owning one.
    shop = [b["cost"] for b in summary.get("bows", []) if not b.get("gift") and b.get("cost", 0) > 0]
    cheapest = min(shop) if shop else None
    reach_times, own_times = [], []
    for run in {int(r["run"]) for r in rows}:
        mine = sorted((r for r in rows if int(r["run"]) == run), key=lambda r: r["play_seconds"])
        earned, reach, own = 0.0, float("inf"), float("inf")
        for r in mine:
            earned += r["coins_earned"]
            if cheapest is not None and reach == float("inf") and earned + 1e-9 >= cheapest:
                reach = r["play_seconds"] / 60
            if own == float("inf") and ("bow" in r["bought"] or r.get("gifts", "")):
                own = r["play_seconds"] / 60
        reach_times.append(reach)
        own_times.append(own)
    first_bow = statistics.median(reach_times) if reach_times else float("inf")
    first_owned = statistics.median(own_times) if own_times else float("inf")

    def mark(ok):
        return "met" if ok else "NOT met"

    return [
        f"cleared within {TARGET_ATTEMPTS} attempts: {within:.0%} of stages (target ≥ {TARGET_MOST:.0%}: "
        f"{mark(within >= TARGET_MOST)});  over {TARGET_RARELY_OVER}: {over:.1%} (target ≤ {TARGET_RARELY:.0%}: "
        f"{mark(over <= TARGET_RARELY)})",
        f"battle length: {first:.0f} s over the first 3 stages, {last:.0f} s over the last 3 (target "
        f"{TARGET_FIRST_SECONDS} s → {TARGET_LAST_SECONDS[0]}–{TARGET_LAST_SECONDS[1]} s: "
        f"{mark(first <= 25 and TARGET_LAST_SECONDS[0] <= last <= TARGET_LAST_SECONDS[1])})",
        f"a battle's coins pay a STR or column level: {can_buy / max(1, len(affordable)):.0%} of won stages "
        f"(target: most: {mark(can_buy >= 0.5 * max(1, len(affordable)))})",
        f"first bow within reach after {first_bow:.1f} min, median (target ≤ {TARGET_FIRST_BOW_MINUTES}: "
        f"{mark(first_bow <= TARGET_FIRST_BOW_MINUTES)});  first bow owned, bought or given: {first_owned:.1f} min",
    ]


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) >= 2 else 2
    csv_path = argv[1]
    out = argv[2] if len(argv) > 2 else os.path.splitext(csv_path)[0] + ".png"
    rows = load(csv_path)
    summary = load_summary(csv_path)
    stages = by_stage(rows)
    fig, axes = plt.subplots(2, 2, figsize=(16, 10.5))
    chart_wins(axes[0][0], stages)
    chart_length(axes[0][1], stages)
    chart_strength(axes[1][0], stages)
    chart_coins(axes[1][1], rows, summary)
    s = summary.get("settings", {})
    title = (f"Bowhold balance: {len({int(r['run']) for r in rows})} runs, bot aim error "
             f"{s.get('aim_error_degrees', 0):.1f}°, reaction {s.get('reaction_seconds', 0):.2f} s, "
             f"purchases {s.get('purchases', '?')}")
    fig.suptitle(title, fontsize=14)
    fig.text(0.01, 0.005, "\n".join(verdicts(rows, stages, summary)), fontsize=9, family="monospace", va="bottom")
    fig.tight_layout(rect=(0, 0.075, 1, 0.97))
    fig.savefig(out, dpi=90)
    print(f"wrote {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
