#!/usr/bin/env python3
"""Mutation driver for the console programs.

Runs the sanitizer-built programs of the suite tree on mutated copies of the bundled examples,
each run in a scratch folder of its own with a time limit, and flags:
  - a sanitizer report (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer),
  - an end by a signal,
  - a time-out,
  - exit status 0 although an error message was printed or an expected output is missing.
Each finding is kept with its inputs and console output under OUT/findings/<program>/.

Usage: mutate_programs.py SOURCE_DIR SUITE_DIR OUT_DIR SECONDS [PROGRAM...]
Prints one line per program: executions, sanitizer reports, signals, time-outs, false successes.
Exits 0 when nothing was found, 1 when something was, and 2 when the driver itself could not do its
work (a usage error, a program or an input of the suite tree missing, a fault of the driver): those
programs were not fuzzed, which is said on standard error and is no finding. The other programs'
findings are kept and printed all the same, so a caller counts them from the findings folder.
"""

import os
import random
import re
import shutil
import subprocess
import sys
import time
import traceback
from concurrent.futures import ThreadPoolExecutor

# Values that probe the limits of the numeric fields: int32 bounds, huge counts, signs, non-numbers.
EXTREME_NUMBERS = [
    "-2147483648", "2147483647", "4294967296", "-32769", "61000000", "99999", "9999", "-1", "0",
    "1e30", "-1e30", "1e-30", "NaN", "-0", "0.0", "3.4e38", "x",
]

SANITIZER = re.compile(rb"runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer|SUMMARY: \w+Sanitizer")
ERROR_TEXT = re.compile(rb"\bERROR\b|run-time error|fortrt: ")
RUN_SECONDS = 20  # one run's time limit


class Program:
    """One console program: where its example lives, what it is given and what it must write."""

    def __init__(self, name, exe, example, inputs, args, outputs, stdin=None, prepare=None, completed=None,
                 fixed=None):
        self.name = name
        self.exe = exe              # path below the suite tree
        self.example = example      # folder below the source tree, copied whole
        self.inputs = inputs        # files of the folder that are mutated (one per run)
        self.args = args
        self.outputs = outputs      # files a successful run has written
        self.stdin = stdin
        self.prepare = prepare      # extra files: (source-relative or suite-relative path, name)
        self.completed = completed  # (file, text) that a completed run's output holds
        self.fixed = fixed          # lines never mutated (they name the outputs checked for)


def programs(source, suite):
    db = os.path.join(source, "data", "aircraft")
    return [
        Program("rivvel", "rivvel/rivvel", "examples/route", ["example.inx"], ["example.inx"],
                ["example.txt"], completed=("example.txt", "Total Running Time")),
        Program("tessam", "tessam/tessam", "models/airfield/tests/data", ["demo.opx", "demo.run"], ["demo.run"],
                ["demo.log"], completed=("demo.log", "TESSAM Completed."), fixed=rb"^demo\.(log|opx) *$"),
        Program("Zephal10", "tessam/Zephal10", "examples/preprocessors", ["flight.i10", "FLIGHT01.DAT"],
                ["flight.i10", "flight.l10", "flight.o10"], ["flight.o10", "flight.l10"],
                prepare=[(os.path.join(db, f), f) for f in ("FLIGHT01.DAT", "INM10SEL.DAT")]),
        Program("Zephal11", "tessam/Zephal11", "examples/preprocessors", ["static.i11", "STATIC01.DAT"],
                ["static.i11", "static.l11", "static.o11"], ["static.o11", "static.l11"],
                prepare=[(os.path.join(db, "STATIC01.DAT"), "STATIC01.DAT")]),
        Program("Zephal10R", "rivvel/Zephal10R", "examples/preprocessors", ["route.i10", "Flight02.dat"],
                ["route.i10"], ["route.o10", "route.l10"],
                prepare=[(os.path.join(db, "Flight02.dat"), "Flight02.dat")]),
        Program("Brisan", "brisan/Brisan", "examples/gunnery", ["tempdrvk.dek", "tempdrvk.prb", "tempdrvk.rcv",
                                                                "range.elv", "EXCANNA.SRC"],
                ["tempdrvk.dek"], ["tempdrvk.grd"], fixed=rb"^Output File:",
                prepare=[(os.path.join(suite, "brisan", "sources", "EXCANNA.SRC"), "EXCANNA.SRC")]),
        Program("Felmark", "brisan/Felmark", "examples/gunnery", ["tempdrvk.dek", "tempdrvk.prb", "range.elv"],
                ["tempdrvk.dek"], ["tempdrvk_boom.grd"], fixed=rb"^Output File:",
                prepare=[(os.path.join(suite, "brisan", "sources", "EXCANNA.SRC"), "EXCANNA.SRC")]),
        Program("Cartsel", "tools/Cartsel", "examples/terrain", ["hilhp01.dlg"], [], ["hill.ctl"],
                stdin=b"hilhp01.dlg\nhill.ctl\n0\n"),
        Program("elvrak", "tools/elvrak", "examples/terrain", ["hilhp01.dlg", "hill.ctl"], ["hill.ctl", "hill.xyz"],
                ["hill.xyz"]),
        Program("tervox", "tools/tervox", "examples/terrain", ["hill.siz", "hill.xyz"], ["hill", "ae"],
                ["hill.elv", "hill.asc"]),
    ]


def mutate_text(data, rng, fixed=None):
    lines = data.split(b"\n")
    free = [k for k, line in enumerate(lines) if not (fixed and re.match(fixed, line))]
    if not free:
        return data
    k = rng.choice(free)
    choice = rng.randrange(6)
    if choice == 0:  # a line deleted
        del lines[k]
    elif choice == 1:  # a line duplicated
        lines.insert(k, lines[k])
    elif choice == 2:  # two lines swapped
        j = rng.choice(free)
        lines[k], lines[j] = lines[j], lines[k]
    else:  # a number replaced by an extreme value, in place or widened
        numbers = list(re.finditer(rb"-?\d+(\.\d*)?([eE][-+]?\d+)?", lines[k]))
        if not numbers:
            lines[k] = mutate_bytes(lines[k], rng).replace(b"\n", b" ")
            return b"\n".join(lines)
        m = rng.choice(numbers)
        value = rng.choice(EXTREME_NUMBERS).encode()
        if choice == 3 and len(value) <= len(m.group(0)):
            value = value.rjust(len(m.group(0)))
        lines[k] = lines[k][:m.start()] + value + lines[k][m.end():]
    return b"\n".join(lines)


def mutate_bytes(data, rng):
    data = bytearray(data)
    if not data:
        return bytes(rng.randrange(256) for _ in range(8))
    for _ in range(rng.randint(1, 4)):
        if not data:
            break
        k = rng.randrange(len(data))
        choice = rng.randrange(3)
        if choice == 0:
            data[k] ^= 1 << rng.randrange(8)
        elif choice == 1:
            # A 32-bit field set to an extreme value.
            value = rng.choice([0x80000000, 0x7FFFFFFF, 0xFFFFFFFF, 0, 1, 0x7F800000, 0x00010000])
            data[k:k + 4] = value.to_bytes(4, "little")
        else:
            del data[k:k + rng.randint(1, 16)]
    return bytes(data)


def is_text(data):
    return b"\0" not in data[:4096]


class Stats:
    def __init__(self):
        self.runs = self.sanitizer = self.signals = self.timeouts = self.false_success = 0


def keep(finding_dir, kind, workdir, output, name, count):
    target = os.path.join(finding_dir, name, "%s-%d" % (kind, count))
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(workdir, target)
    with open(os.path.join(target, "console.txt"), "wb") as f:
        f.write(output)


def drive(prog, source, suite, out, seconds, seed):
    rng = random.Random(seed)
    stats = Stats()
    template = os.path.join(out, "templates", prog.name)
    shutil.rmtree(template, ignore_errors=True)
    shutil.copytree(os.path.join(source, prog.example), template)
    for path, name in prog.prepare or []:
        shutil.copy(path, os.path.join(template, name))
    if prog.name in ("tervox", "elvrak"):
        prepare_terrain(template, suite)
    for name in prog.outputs:  # the example folders hold the outputs of the demo for reference
        if os.path.exists(os.path.join(template, name)):
            os.remove(os.path.join(template, name))
    exe = os.path.join(suite, prog.exe)
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:abort_on_error=0",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1", SONDREL_DISPLAY="headless",
               SONDREL_TEXTSCREEN="script")
    findings = os.path.join(out, "findings")
    deadline = time.time() + seconds
    while time.time() < deadline:
        work = os.path.join(out, "scratch", prog.name)
        shutil.rmtree(work, ignore_errors=True)
        shutil.copytree(template, work)
        victim = os.path.join(work, rng.choice(prog.inputs))
        with open(victim, "rb") as f:
            data = f.read()
        text = is_text(data)  # judged once: a mutation may put a zero byte into a text file
        for _ in range(rng.randint(1, 3)):
            data = mutate_text(data, rng, prog.fixed) if text else mutate_bytes(data, rng)
        with open(victim, "wb") as f:
            f.write(data)
        snapshot = os.path.join(out, "scratch", prog.name + "-input")
        shutil.rmtree(snapshot, ignore_errors=True)
        shutil.copytree(work, snapshot)
        stats.runs += 1
        try:
            r = subprocess.run([exe] + prog.args, cwd=work, input=prog.stdin or b"", stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, env=env, timeout=RUN_SECONDS)
        except subprocess.TimeoutExpired as e:
            stats.timeouts += 1
            keep(findings, "timeout", snapshot, e.output or b"", prog.name, stats.timeouts)
            continue
        output = r.stdout
        if SANITIZER.search(output):
            stats.sanitizer += 1
            keep(findings, "sanitizer", snapshot, output, prog.name, stats.sanitizer)
        elif r.returncode < 0:
            stats.signals += 1
            keep(findings, "signal", snapshot, output, prog.name, stats.signals)
        elif r.returncode == 0 and (ERROR_TEXT.search(output) or not completed(prog, work)):
            stats.false_success += 1
            keep(findings, "false-success", snapshot, output, prog.name, stats.false_success)
    return prog.name, stats


def completed(prog, work):
    for name in prog.outputs:
        if not os.path.isfile(os.path.join(work, name)):
            return False
    if prog.completed:
        name, text = prog.completed
        with open(os.path.join(work, name), "rb") as f:
            if text.encode() not in f.read():
                return False
    return True


def prepare_terrain(template, suite):
    """The terrain tools run in sequence: the control file and the point file come from the first two."""
    tools = os.path.join(suite, "tools")
    env = dict(os.environ, SONDREL_TEXTSCREEN="script")
    subprocess.run([os.path.join(tools, "Cartsel")], cwd=template, input=b"hilhp01.dlg\nhill.ctl\n0\n",
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    subprocess.run([os.path.join(tools, "elvrak"), "hill.ctl", "hill.xyz"], cwd=template, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)


def missing_files(prog, source, suite):
    """What a program's runs need that is not there: the program itself and the files copied in."""
    needed = [os.path.join(suite, prog.exe), os.path.join(source, prog.example)]
    needed += [path for path, _ in prog.prepare or []]
    return [path for path in needed if not os.path.exists(path)]


def main():
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    source, suite, out, seconds = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    wanted = set(sys.argv[5:])
    chosen = [p for p in programs(source, suite) if not wanted or p.name in wanted]
    unknown = wanted - {p.name for p in chosen}
    if unknown:
        print("mutate_programs.py: no program %s" % ", ".join(sorted(unknown)), file=sys.stderr)
        return 2
    # A program whose files are missing cannot be fuzzed: that is the driver's error, not a finding.
    failed = []
    for p in list(chosen):
        missing = missing_files(p, source, suite)
        if missing:
            print("program %s was not fuzzed: %s missing (is the suite tree built, with its data?)"
                  % (p.name, ", ".join(missing)), file=sys.stderr)
            failed.append(p.name)
            chosen.remove(p)
    workers = max(1, min(len(chosen), (os.cpu_count() or 2) // 2))
    total_findings = 0
    with ThreadPoolExecutor(max_workers=workers) as pool:
        jobs = [(p, pool.submit(drive, p, source, suite, out, seconds, 1000 + i)) for i, p in enumerate(chosen)]
        for p, job in jobs:
            try:
                name, s = job.result()
            except (OSError, subprocess.SubprocessError) as e:
                print("program %s was not fuzzed: the driver failed: %s" % (p.name, e), file=sys.stderr)
                failed.append(p.name)
                continue
            except Exception as e:  # a fault of the driver itself: no finding of the program's
                traceback.print_exc()
                print("program %s was not fuzzed: the driver failed: %s: %s" % (p.name, type(e).__name__, e),
                      file=sys.stderr)
                failed.append(p.name)
                continue
            found = s.sanitizer + s.signals + s.timeouts + s.false_success
            total_findings += found
            print("%-28s %8d executions %4d crashes %4d time-outs %4d sanitizer reports %4d false successes"
                  % ("program " + name, s.runs, s.signals, s.timeouts, s.sanitizer, s.false_success))
    if failed:
        return 2
    return 1 if total_findings else 0


if __name__ == "__main__":
    try:
        status = main()
    except Exception:  # Python would end with 1, the status of findings
        traceback.print_exc()
        print("mutate_programs.py: the driver failed", file=sys.stderr)
        status = 2
    sys.exit(status)
