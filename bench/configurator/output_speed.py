#!/usr/bin/env python3
"""Speed of the configurator's regular run on large benches.

output_speed.py [BUILD_DIR] [RUNS]   (defaults: build, 5; the best run of each command counts)

Prints, each with its goal:
- the regular run with -e on `genbench.py 24 9 4094` against the schema validation of the
  same document by `xmllint --schema --noout`, timed side by side, twice: writing into an
  empty output folder, and rerunning over its own earlier outputs (files whose text is
  unchanged are left as they are);
- its peak memory against the size of the configuration file it writes;
- how the run grows when the routes double (2047 -> 4094) and when the switches double
  (12 -> 24 switches of 9 hosts).
Fails only when the large bench's configuration file differs from the recorded one (its
checksum beside this script), never on a figure.
"""
import hashlib
import os
import pathlib
import resource
import shutil
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
GENBENCH = HERE.parent / "reader" / "genbench.py"
TIME_GOAL = 6.0
MEMORY_GOAL = 3.0
ROUTES_DOUBLING_GOAL = 2.2
SWITCHES_DOUBLING_GOAL = 2.5


def best_seconds(command, runs, cwd, before=lambda: None):
    """Best wall-clock time of a command over `runs` runs, its output thrown away; `before`
    runs untimed ahead of each run."""
    best = None
    for _ in range(runs):
        before()
        start = time.perf_counter()
        subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True)
        took = time.perf_counter() - start
        best = took if best is None else min(best, took)
    return best


def peak_kilobytes(command, cwd):
    """Peak resident memory of one run of the command, as the kernel accounts it."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    return max(before, after)


def write_bench(folder, name, switches, hosts, routes):
    path = folder / name
    with open(path, "w") as out:
        subprocess.run([sys.executable, str(GENBENCH), str(switches), str(hosts), str(routes)],
                       stdout=out, check=True)
    return path


def regular_run(program, bench):
    return [str(program), "-i", bench.name, "-e", "H0000.CARD_1", "-o", bench.stem + ".ktb",
            "-m", bench.stem + "_lynkware/"]


def remove_outputs(work, bench):
    """Removes what a regular run on the bench wrote, so the next run writes every file."""
    (work / (bench.stem + ".ktb")).unlink(missing_ok=True)
    shutil.rmtree(work / (bench.stem + "_lynkware"), ignore_errors=True)


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else HERE.parent.parent / "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    program = build.resolve() / "configurator" / "korvan_meshwright"
    if not os.access(program, os.X_OK):
        sys.exit(f"no program at {program}")
    with tempfile.TemporaryDirectory() as work_name:
        work = pathlib.Path(work_name)
        large = write_bench(work, "large.xml", 24, 9, 4094)
        half_routes = write_bench(work, "half_routes.xml", 24, 9, 2047)
        half_switches = write_bench(work, "half_switches.xml", 12, 9, 4094)
        subprocess.run([str(program), "-x", "schema.xsd"], cwd=work, stdout=subprocess.DEVNULL,
                       check=True)

        xmllint = best_seconds(["xmllint", "--schema", "schema.xsd", "--noout", large.name],
                               runs, work)
        first_write = best_seconds(regular_run(program, large), runs, work,
                                   lambda: remove_outputs(work, large))
        run = best_seconds(regular_run(program, large), runs, work)
        peak = peak_kilobytes(regular_run(program, large), work) * 1024
        ktb = work / "large.ktb"
        ktb_bytes = ktb.stat().st_size
        routes_ratio = run / best_seconds(regular_run(program, half_routes), runs, work)
        switches_ratio = run / best_seconds(regular_run(program, half_switches), runs, work)

        print(f"xmllint --schema --noout : {xmllint:.3f} s")
        print(f"korvan_meshwright -e     : {first_write:.3f} s into an empty folder, "
              f"{run:.3f} s over its earlier outputs")
        print(f"time ratio               : {first_write / xmllint:.2f} into an empty folder, "
              f"{run / xmllint:.2f} over its earlier outputs (goal at most {TIME_GOAL})")
        print(f"peak memory              : {peak / 1048576:.1f} MB")
        print(f"configuration file       : {ktb_bytes / 1048576:.1f} MB")
        print(f"memory ratio             : {peak / ktb_bytes:.2f} (goal at most {MEMORY_GOAL})")
        print(f"routes doubled           : {routes_ratio:.2f}x (goal at most {ROUTES_DOUBLING_GOAL})")
        print(f"switches doubled         : {switches_ratio:.2f}x (goal at most {SWITCHES_DOUBLING_GOAL})")

        expected = (HERE / "large_bench_ktb.sha256").read_text().strip()
        actual = hashlib.sha256(ktb.read_bytes()).hexdigest()
        if actual != expected:
            sys.exit(f"configuration file changed: sha256 {actual}, recorded {expected}")
        print(f"configuration file unchanged (sha256 {actual})")


if __name__ == "__main__":
    main()
