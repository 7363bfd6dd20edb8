#!/usr/bin/env python3
"""check_large_bench.py BUILD_DIR [OUT_DIR]

Times korvan_verify on the large generated bench (genbench.py 24 9 4094: 24 switches with
9 hosts each, 4094 routes) against the configurator's own run that wrote the KTB and the
route map it checks. Prints the processor time (user + system) and the wall time of both
runs and their ratios; on a shared machine the processor time is the figure to compare.
Never fails on timing.
"""
import os
import resource
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def timed(command, log):
    """Runs command; returns (exit status, processor seconds, wall seconds)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    with open(log, "w") as out:
        status = subprocess.call(command, stdout=out, stderr=subprocess.STDOUT)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return status, cpu, wall


def main():
    build = os.path.abspath(sys.argv[1])
    out = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(build, "bench", "verifier", "large")
    os.makedirs(out, exist_ok=True)
    bench = os.path.join(out, "largeBench.xml")
    ktb = os.path.join(out, "large.ktb")
    explore = os.path.join(out, "explore")
    with open(bench, "w") as document:
        subprocess.check_call([sys.executable, os.path.join(ROOT, "bench", "reader", "genbench.py"),
                               "24", "9", "4094"], stdout=document)

    configure = [os.path.join(build, "configurator", "korvan_meshwright"), "-i", bench, "-e", "H0000.CARD_1",
                 "-o", ktb, "-m", os.path.join(out, "lynkware") + "/", "--explore", explore]
    status, configure_cpu, configure_wall = timed(configure, os.path.join(out, "configurator.log"))
    if status != 0:
        print("configurator run failed with status %d (see %s)" % (status, os.path.join(out, "configurator.log")))
        return 1
    verify_log = os.path.join(out, "verify.log")
    verify = [os.path.join(build, "verifier", "korvan_verify"), bench, ktb, os.path.join(explore, "routes.json")]
    status, verify_cpu, verify_wall = timed(verify, verify_log)
    with open(verify_log) as log:
        summary = log.read().splitlines()[-1]

    print("large bench (genbench.py 24 9 4094)")
    print("  configurator run (KTB + route map): %7.3f s processor, %7.3f s wall" % (configure_cpu, configure_wall))
    print("  korvan_verify (exit status %d)     : %7.3f s processor, %7.3f s wall" % (status, verify_cpu, verify_wall))
    print("  ratio check / configure            : %7.2f processor, %7.2f wall"
          % (verify_cpu / configure_cpu, verify_wall / configure_wall))
    print("  " + summary)
    return 0


if __name__ == "__main__":
    sys.exit(main())
