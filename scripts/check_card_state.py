#!/usr/bin/env python3
"""check_card_state.py KTB STATE_JSON

Checks that every card of the KTB file's RAM configuration holds, in the virtual card's
state, exactly what the file gives it: one block per header of the card, an initialisation
counter that counted each of them once, the initialisation vector its blocks set (bit n for
a block of communication set n, bit 0 for any other block) and the identity its identity
word names. A card that received nothing, only part of its blocks, or another
configuration fails. Prints one line per card; exits 1 when any card fails.
"""
import json
import re
import sys

HEADER = re.compile(r"^// INIT (?:BASE STATION|COMSET 0x[0-9A-Fa-f]+) (0x[0-9A-Fa-f]+) ")
WORD = re.compile(r"^[0-9A-Fa-f]{16}$")
# The cards keep communication sets 0 to 47 in their vector.
VECTOR_BITS = 48


class Card:
    """What the RAM configuration gives one card."""

    def __init__(self):
        self.blocks = 0
        self.vector = 0
        self.identity = None  # (equipment, card) of the last block that names one

    def add_block(self, words):
        self.blocks += 1
        first = words[0] if words else 0
        bit = (first >> 24) & 0xFF if ((first >> 48) & 0xFF) == 7 else 0
        if bit < VECTOR_BITS:
            self.vector |= 1 << bit
        for word in words:
            if word >> 48 == 6:  # byte 0 is 0, byte 1 is 6: the identity word
                self.identity = ((word >> 16) & 0xFF, (word >> 8) & 0xFF)
                break


def ram_cards(ktb_path):
    """The cards of the RAM configuration, by id in the order they first appear."""
    cards = {}
    block = None  # (id, words) of the block being read

    def close():
        if block is not None:
            cards.setdefault(block[0], Card()).add_block(block[1])

    with open(ktb_path, encoding="ascii", errors="replace") as ktb:
        for line in ktb:
            line = line.rstrip("\r\n")
            if line.startswith("// FLASH RAM"):
                break
            match = HEADER.match(line)
            if match:
                close()
                block = (int(match.group(1), 16), [])
            elif block is not None and WORD.match(line):
                block[1].append(int(line, 16))
    close()
    return cards


def read_state(state_path):
    with open(state_path, encoding="utf-8") as state_file:
        return json.load(state_file)["cards"]


def differences(expected, entry):
    """What the card holds that the KTB does not give it, as "what HELD (KTB GIVES)"."""
    found = []
    if entry["blocks"] != expected.blocks:
        found.append("blocks %d (KTB %d)" % (entry["blocks"], expected.blocks))
    if entry["counter"] != expected.blocks:
        found.append("counter %d (KTB %d)" % (entry["counter"], expected.blocks))
    if entry["vector"] != expected.vector:
        found.append("vector 0x%X (KTB 0x%X)" % (entry["vector"], expected.vector))
    if expected.identity is not None and (entry["equipment"], entry["card"]) != expected.identity:
        found.append("equipment %d card %d (KTB equipment %d card %d)"
                     % ((entry["equipment"], entry["card"]) + expected.identity))
    return found


def check(ktb_path, state_path):
    state = read_state(state_path)
    cards = ram_cards(ktb_path)
    if not cards:
        print("no card in the RAM configuration of %s" % ktb_path)
        return 1
    failed = 0
    for card, expected in cards.items():
        entry = state.get("0x%x" % card)
        if entry is None:
            print("card 0x%X received nothing (KTB %d blocks)" % (card, expected.blocks))
            failed += 1
            continue
        found = differences(expected, entry)
        if found:
            print("card 0x%X does not hold what the KTB gives it: %s" % (card, ", ".join(found)))
            failed += 1
            continue
        print("card 0x%X: %d blocks, counter %d, vector 0x%X, equipment %d card %d"
              % (card, entry["blocks"], entry["counter"], entry["vector"],
                 entry["equipment"], entry["card"]))
    if failed:
        print("%d of %d cards do not hold what %s gives them" % (failed, len(cards), ktb_path))
        return 1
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
