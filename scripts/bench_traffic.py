#!/usr/bin/env python3
"""bench_traffic.py BENCH_STATE_JSON

Prints what became of the traffic in a bench-mode virtual card, from its bench.state.json:
one line "CARD: delivered N" per bench card bound to a card id (", own M" added when its
host's own frames came back M times), then one line
"CARD PORT: REASON N" per drop count (cards by name, ports and reasons in the file's order).
Bench cards no card id is bound to are listed as "CARD: unbound". Exits 2 when the file
cannot be read.
"""
import json
import sys


def describe(state):
    lines, drops = [], []
    for entry in state["cards"].values():
        if "name" not in entry:
            continue
        own = ", own %d" % entry["own"] if entry.get("own") else ""
        lines.append("%s: delivered %d%s" % (entry["name"], entry["delivered"], own))
        for port, reasons in entry["dropped"].items():
            for reason, count in reasons.items():
                drops.append("%s %s: %s %d" % (entry["name"], port, reason, count))
    for name, entry in state["unbound"].items():
        lines.append("%s: unbound" % name)
        for port, reasons in entry["dropped"].items():
            for reason, count in reasons.items():
                drops.append("%s %s: %s %d" % (name, port, reason, count))
    return sorted(lines) + drops


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        with open(sys.argv[1], encoding="utf-8") as state_file:
            state = json.load(state_file)
        print("\n".join(describe(state)))
    except (OSError, ValueError, KeyError, TypeError, AttributeError) as error:
        print("cannot read %s: %s" % (sys.argv[1], error), file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
