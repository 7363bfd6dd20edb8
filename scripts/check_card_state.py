#!/usr/bin/env python3
"""check_card_state.py KTB STATE_JSON

Checks that every card of the KTB file's RAM configuration has received its configuration in
the virtual card: a state entry with blocks received, an initialisation counter that counted
every block, and the card's own identity. Prints one line per card; exits 1 on the first
card that is missing or incomplete.
"""
import json
import re
import sys

HEADER = re.compile(r"^// INIT BASE STATION (0x[0-9A-Fa-f]+) ")


def ram_cards(ktb_path):
    cards = []
    with open(ktb_path, encoding="ascii", errors="replace") as ktb:
        for line in ktb:
            if line.startswith("// FLASH RAM INIT"):
                break
            match = HEADER.match(line)
            # A card's base station may span several pages: one header per page.
            if match and int(match.group(1), 16) not in cards:
                cards.append(int(match.group(1), 16))
    return cards


def read_state(state_path):
    with open(state_path, encoding="utf-8") as state_file:
        return json.load(state_file)["cards"]


def check(ktb_path, state_path):
    state = read_state(state_path)
    cards = ram_cards(ktb_path)
    if not cards:
        print("no card in the RAM configuration of %s" % ktb_path)
        return 1
    for card in cards:
        entry = state.get("0x%x" % card)
        if entry is None:
            print("card 0x%X received nothing" % card)
            return 1
        if entry["blocks"] == 0 or entry["counter"] != entry["blocks"]:
            print("card 0x%X: %d blocks, counter %d" % (card, entry["blocks"], entry["counter"]))
            return 1
        print("card 0x%X: %d blocks, counter %d, vector 0x%X, equipment %d card %d"
              % (card, entry["blocks"], entry["counter"], entry["vector"],
                 entry["equipment"], entry["card"]))
    return 0


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        return check(sys.argv[1], sys.argv[2])
    except (OSError, ValueError, KeyError, TypeError, AttributeError) as error:
        print("cannot read %s or %s: %s" % (sys.argv[1], sys.argv[2], error))
        return 1


if __name__ == "__main__":
    sys.exit(main())
