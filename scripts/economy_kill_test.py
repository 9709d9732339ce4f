"""The economy's kill test (run through scripts/economy-kill-test.sh, which describes it).

    python3 scripts/economy_kill_test.py GAME KILLS WORKDIR RACES JOBS
"""
import concurrent.futures
import os
import random
import re
import shutil
import sqlite3
import subprocess
import sys

MOMENTS = ["shop-draw", "bonus-finish", "chest-room", "finish"]
SEED = "7"  # the game's seed: one reference run serves every kill
BALANCE = "\u0421rystal"
REWARDS = ["Crystals", "Crystals1", "Crystals2"] + ["Boots%d" % i for i in range(1, 10)] + [
    "SkinNone", "Skin1", "Skin2", "FAKE"]
# What changes hands, and the counters saved with it (the level's advance, the bonus level
# marked played). Analytics counters and the selections worn are left out.
ECONOMY = set([BALANCE, "KeyCount", "BoxRewardProgress", "ChestRoomRewardIndex", "levelIndex",
               "indexGenerator", " BonusLevelIndexGenerated", "LastIndexBonusGenerated"] + REWARDS)


def unescape(key):
    return re.sub(r"\\x([0-9A-F]{2})", lambda m: chr(int(m.group(1), 16)), key)


def parse_state(fields):
    state = {}
    for f in fields:
        key, _, value = f.rpartition("=")
        state[unescape(key)] = int(value)
    return state


class Trace:
    """A save trace: the states handed to the store, by frame, and the frames of decision."""

    def __init__(self, path):
        self.lines = []
        self.saves = []  # (frame, state)
        self.decisions = []  # frames, ascending
        self.decision_set = set()
        self.moments = {m: [] for m in MOMENTS}
        self.last_frame = 0
        self.start = {}
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            for raw in f:
                line = raw.rstrip("\n")
                self.lines.append(line)
                fields = line.split("\t")
                if fields[0] == "open" and not self.saves:
                    self.start = parse_state(fields[1:])
                elif fields[0] == "save":
                    self.saves.append((self.last_frame + 1, parse_state(fields[1:])))
                elif fields[0].startswith("after "):
                    words = fields[0].split()
                    self.last_frame = int(words[1])
                    if "decide" in words[2:]:
                        self.decisions.append(self.last_frame)
                        self.decision_set.add(self.last_frame)
                    for m in words[2:]:
                        if m in self.moments:
                            self.moments[m].append(self.last_frame)


def economy(state):
    return {k: v for k, v in state.items() if k in ECONOMY}


def owed(ref, i):
    """What the store owes at save i of the reference: the state of save i with every later
    change that no decision made, up to the next save made at a frame of decision: those
    are payouts or prices of decisions already taken (a flight landing, a draw ending).
    Saves in save i's own frame count too: one decision, one commit. -1 stands for the
    state the run opened with. Returns the state and the index of the last save taken."""
    state = dict(ref.saves[i][1] if i >= 0 else ref.start)
    frame = ref.saves[i][0] if i >= 0 else 0
    decisions = ref.decision_set
    # Whether this frame's decision had begun to reach the store by save i (a frame may
    # first save something else, a death count, and then the decision's one commit).
    begun = False
    k = i
    while k >= 0 and ref.saves[k][0] == frame:
        before = ref.saves[k - 1][1] if k > 0 else ref.start
        begun = begun or economy(ref.saves[k][1]) != economy(before)
        k -= 1
    j = i
    while j + 1 < len(ref.saves):
        f, later = ref.saves[j + 1]
        if f in decisions and (f != frame or not begun):
            break
        before = ref.saves[j][1] if j >= 0 else ref.start
        for key in set(later) | set(before):
            if later.get(key) != before.get(key):
                if key in later:
                    state[key] = later[key]
                else:
                    state.pop(key, None)
        j += 1
    return state, j


def flows(ref, states):
    """Crystals paid out and spent over a sequence of states."""
    paid = spent = 0
    last = ref.start.get(BALANCE, 0)
    for state in states:
        b = state.get(BALANCE, 0)
        if b > last:
            paid += b - last
        else:
            spent += last - b
        last = b
    return paid, spent


def read_store(data, scratch):
    """The store as a killed run left it (a copy, so a journal rolls back there)."""
    db = os.path.join(data, "progress.db")
    if not os.path.exists(db):
        return {}
    os.makedirs(scratch, exist_ok=True)
    for side in ("", "-journal"):
        if os.path.exists(db + side):
            shutil.copy(db + side, os.path.join(scratch, "progress.db" + side))
    con = sqlite3.connect(os.path.join(scratch, "progress.db"))
    try:
        return {k: int(v) for k, v in con.execute("SELECT key, value FROM prefs")}
    finally:
        con.close()


def run_game(game, data, trace, races, kill_at=None):
    env = dict(os.environ, HOPLANE_STORE_TRACE=trace)
    env.pop("HOPLANE_KILL_AT", None)
    if kill_at:
        env["HOPLANE_KILL_AT"] = kill_at
    return subprocess.run([game, "--headless", "--play", str(races), "--bot", "--seed", SEED,
                           "--data-dir", data], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode


def describe(diff):
    return ", ".join("%s %s instead of %s" % (k.strip() or k, "absent" if got is None else got,
                                              "absent" if want is None else want)
                     for k, got, want in diff)


def check(ref, trial_dir, moment, k, delay_us, settle, game, races):
    data = os.path.join(trial_dir, "data")
    trace_path = os.path.join(trial_dir, "trace")
    rc = run_game(game, data, trace_path, races,
                  "%s:%d:%d%s" % (moment, k, delay_us, ":settle" if settle else ""))
    if rc != -9:
        return "fail", "the run ended (exit %d) before its kill" % rc, 0
    mine = Trace(trace_path)
    if mine.lines != ref.lines[:len(mine.lines)]:
        at = next(i for i, (a, b) in enumerate(zip(mine.lines, ref.lines)) if a != b) \
            if any(a != b for a, b in zip(mine.lines, ref.lines)) else len(ref.lines)
        return "fail", "the killed run played differently from the reference (trace line %d)" % (
            at + 1), 0
    try:
        stored = read_store(data, os.path.join(trial_dir, "scratch"))
    except (sqlite3.Error, OSError, ValueError) as e:
        return "fail", "the store the kill left cannot be read: %s" % e, 0
    return verdict(ref, stored, mine.last_frame)


def verdict(ref, stored, kill_frame):
    """("ok" | "lost" | "fail", what, crystals lost) for the store a kill left at a frame."""
    candidates = [i for i, (frame, state) in enumerate(ref.saves)
                  if frame <= kill_frame and state == stored]
    if stored == {} or stored == ref.start:
        candidates.insert(0, -1)
    if not candidates:
        last = max((i for i, (f, _) in enumerate(ref.saves) if f <= kill_frame), default=-1)
        near = ref.saves[last][1] if last >= 0 else {}
        diff = [(key, stored.get(key), near.get(key)) for key in sorted(set(stored) | set(near))
                if stored.get(key) != near.get(key)]
        return "fail", "frame %d: the store holds a state the run never saved (%s)" % (
            kill_frame, describe(diff)), 0
    worst = None
    for i in candidates:
        due, _ = owed(ref, i)
        due = economy(due)
        have = economy(stored)
        diff = [(key, have.get(key), due.get(key)) for key in sorted(set(have) | set(due))
                if have.get(key) != due.get(key)]
        if not diff:
            return "ok", "", 0
        paid, spent = flows(ref, [s for _, s in ref.saves[:i + 1]] + [due])
        start = ref.start.get(BALANCE, 0)
        lost = start + paid - spent - have.get(BALANCE, 0)
        text = "frame %d: %s (balance %d + spent %d = %d, start %d + paid %d = %d)" % (
            kill_frame, describe(diff), have.get(BALANCE, 0), spent, have.get(BALANCE, 0) + spent,
            start, paid, start + paid)
        if worst is None:
            worst = (text, lost)
    return "lost", worst[0], worst[1]


def self_test():
    """The verdict on made-up runs: one that commits each decision at once passes whatever
    the kill, one that saves a prize after its price does not."""
    def trace(lines):
        path = os.path.join(os.environ.get("TMPDIR", "/tmp"), "econ-self-test-%d" % os.getpid())
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        t = Trace(path)
        os.remove(path)
        return t
    c = BALANCE
    # A save line comes before the "after" line of the frame that made it.
    at_once = trace(["open\t%s=100" % c, "after 9", "save\t%s=50\tBoots2=1" % c,
                     "after 10 decide"] + ["after %d" % f for f in range(11, 70)] +
                    ["save\t%s=50\tBoots2=1\tlevelIndex=2" % c, "after 70 decide"])
    split = trace(["open\t%s=100" % c, "after 9", "save\t%s=50" % c, "after 10 decide"] +
                  ["after %d" % f for f in range(11, 40)] + ["save\t%s=50\tBoots2=1" % c] +
                  ["after %d" % f for f in range(40, 70)] + ["after 70 decide"])
    one_frame = trace(["open\t%s=100" % c, "after 9", "save\tBoots2=1\t%s=100" % c,
                       "save\tBoots2=1\tBoxRewardProgress=0\t%s=100" % c, "after 10 decide"])
    # A death count saved first in the frame, then the level's payout in one commit.
    count_first = trace(["open\t%s=100" % c, "after 9", "save\tCountDeadsLevelFailed=0\t%s=100"
                         % c, "save\tCountDeadsLevelFailed=0\tlevelIndex=2\t%s=124" % c,
                         "after 10 decide"])
    cases = [
        (at_once, {c: 100}, 30, "ok"), (at_once, {c: 50, "Boots2": 1}, 30, "ok"),
        (at_once, {c: 50, "Boots2": 1, "levelIndex": 2}, 80, "ok"),
        (split, {c: 100}, 30, "ok"), (split, {c: 50}, 30, "lost"),
        (split, {c: 50, "Boots2": 1}, 60, "ok"),
        (one_frame, {"Boots2": 1, c: 100}, 10, "lost"),
        (count_first, {"CountDeadsLevelFailed": 0, c: 100}, 10, "ok"),
        (count_first, {"CountDeadsLevelFailed": 0, "levelIndex": 2, c: 124}, 10, "ok"),
        (at_once, {c: 75}, 30, "fail"),  # never saved
        (at_once, {c: 50, "Boots2": 1}, 5, "fail"),  # saved only after the kill
    ]
    for n, (ref, stored, frame, want) in enumerate(cases):
        got = verdict(ref, stored, frame)[0]
        if got != want:
            print("economy-kill-test: self-test case %d: %s, not %s" % (n, got, want),
                  file=sys.stderr)
            return False
    return True


def main():
    if not self_test():
        return 2
    game, kills, work, races, jobs = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(
        sys.argv[4]), max(1, int(sys.argv[5]))
    ref_dir = os.path.join(work, "reference")
    os.makedirs(ref_dir)
    rc = run_game(game, os.path.join(ref_dir, "data"), os.path.join(ref_dir, "trace"), races)
    if rc != 0:
        print("economy-kill-test: the reference run failed (exit %d)" % rc, file=sys.stderr)
        return 2
    ref = Trace(os.path.join(ref_dir, "trace"))
    for m in MOMENTS:
        if not ref.moments[m]:
            print("economy-kill-test: the reference run of %d races never met %s" % (races, m),
                  file=sys.stderr)
            return 2
    # Each quarter of the kills: on the frames where one decision made more than one save
    # of what changes hands, landing 0 to 3 ms after the frame (a commit can end between
    # those saves); on the frames where the reference saved during the moment, 0 to 8 ms
    # after; anywhere in the moment and on its save frames, once the frame's commits ended.
    # Every run lets the store's writer end each frame's commits before the next frame runs,
    # as a phone's 16 ms frame does.
    rng = random.Random(int(os.environ.get("HOPLANE_ECON_SEED", "1")))
    save_frames = set(f for f, _ in ref.saves)
    per_frame = {}
    prev = ref.start
    for f, state in ref.saves:
        if economy(state) != economy(prev):
            per_frame[f] = per_frame.get(f, 0) + 1
        prev = state
    trials = []
    for t in range(kills):
        m = MOMENTS[t % len(MOMENTS)]
        frames = ref.moments[m]
        hot = [i for i, f in enumerate(frames) if per_frame.get(f, 0) > 1]
        busy = [i for i, f in enumerate(frames) if f in save_frames or f - 1 in save_frames]
        pick = (t // len(MOMENTS)) % 4
        if pick == 0 and hot:
            index, delay = rng.choice(hot), rng.randrange(0, 3000)
        elif pick <= 1 and busy:
            index, delay = rng.choice(busy), rng.randrange(0, 8000)
        elif pick == 3 and busy:
            index, delay = rng.choice(busy), -1
        else:
            index, delay = rng.randrange(len(frames)), -1
        trials.append((t, m, index + 1, delay, True))

    def one(trial):
        t, m, k, delay, settle = trial
        d = os.path.join(work, "kill-%04d" % t)
        os.makedirs(d)
        verdict = check(ref, d, m, k, delay, settle, game, races)
        if verdict[0] == "ok":
            shutil.rmtree(d, ignore_errors=True)
        return trial, verdict

    tally = {m: {"kills": 0, "lost": 0, "crystals": 0, "fail": 0} for m in MOMENTS}
    examples = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for (t, m, k, delay, settle), (what, text, lost) in pool.map(one, trials):
            tally[m]["kills"] += 1
            if what != "ok":
                tally[m][what] += 1
                tally[m]["crystals"] += max(0, lost)
                examples.append("  kill %d at %s frame %d (%s): %s" % (
                    t, m, k, "its commits ended" if delay < 0 else "+%d us" % delay, text))
    failed = sum(v["lost"] + v["fail"] for v in tally.values())
    for m in MOMENTS:
        v = tally[m]
        print("economy-kill-test: %-12s %3d kills: %d lost something (%d crystals), %d other "
              "failures" % (m, v["kills"], v["lost"], v["crystals"], v["fail"]))
    for line in examples[:12]:
        print(line)
    if len(examples) > 12:
        print("  ... and %d more" % (len(examples) - 12))
    if failed:
        kept = os.path.join(work, "kept")
        os.makedirs(kept, exist_ok=True)
        for name in os.listdir(work):
            if name.startswith("kill-") or name == "reference":
                shutil.move(os.path.join(work, name), kept)
        print("economy-kill-test: FAILED: %d of %d kills lost what was paid or won" % (
            failed, kills), file=sys.stderr)
        return 1
    print("economy-kill-test: %d kills over %d-race runs, nothing lost" % (kills, races))
    return 0


if __name__ == "__main__":
    sys.exit(main())
