#!/usr/bin/env python3
"""break_route.py KTB ROUTE_MAP TRANSMITTER RECEIVER CARD PORT

Damages a configuration file on purpose, to show what a wrong table does: the route from the
port TRANSMITTER to the port RECEIVER (as the route map written by korvan_meshwright
--explore names them) loses every output bit of its destination words on the port PORT of
the card CARD (EQUIPMENT.CARD), in the RAM configuration. The file is rewritten in place.
Prints what it cleared; exits 1 when the route, card, port or entry is not found.
"""
import json
import re
import sys

COMSET = re.compile(r"^// INIT COMSET 0x([0-9A-Fa-f]+) (0x[0-9A-Fa-f]+) ")


def find_route(route_map, transmitter, receiver):
    for route in route_map["routes"]:
        if route.get("transmitter") == transmitter and receiver in route.get("receivers", []):
            return int(route["korvanId"], 16)
    raise LookupError("no route from %s to %s" % (transmitter, receiver))


def find_port(route_map, card_name, port_name):
    for card in route_map["cards"]:
        if card["name"] != card_name:
            continue
        for port in card["ports"]:
            if port["name"] == card_name + "." + port_name:
                return int(card["korvanId"], 16), port["phyNum"]
    raise LookupError("no port %s on %s" % (port_name, card_name))


def clear(lines, card_id, comset, route_id):
    """Indexes of the lines of the card's comset (RAM section) whose destinations were cleared."""
    inside, words = False, []
    for number, line in enumerate(lines):
        if line.startswith("// FLASH RAM INIT"):
            break
        match = COMSET.match(line)
        if line.startswith("//"):
            inside = bool(match) and int(match.group(1), 16) == comset \
                and int(match.group(2), 16) == card_id
        elif inside:
            words.append((number, int(line, 16)))
    indexes = {(word >> 48) - 0x4000 for _, word in words
               if 0x4000 <= word >> 48 < 0x5000 and word & 0xFFFF == route_id}
    cleared = []
    for number, word in words:
        if 0x6000 <= word >> 48 < 0x7000 and (word >> 48) - 0x6000 in indexes:
            lines[number] = "%016X\n" % (word & ~0xFFFFFFFF)
            cleared.append(number)
    return cleared


def main():
    if len(sys.argv) != 7:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    ktb, route_map_path, transmitter, receiver, card, port = sys.argv[1:]
    with open(route_map_path, encoding="utf-8") as route_map_file:
        route_map = json.load(route_map_file)
    try:
        route_id = find_route(route_map, transmitter, receiver)
        card_id, comset = find_port(route_map, card, port)
    except LookupError as error:
        print(error)
        return 1
    with open(ktb, encoding="ascii") as ktb_file:
        lines = ktb_file.readlines()
    cleared = clear(lines, card_id, comset, route_id)
    if not cleared:
        print("no destination of route 0x%X on %s %s" % (route_id, card, port))
        return 1
    with open(ktb, "w", encoding="ascii") as ktb_file:
        ktb_file.writelines(lines)
    print("route 0x%X: output bits cleared on %s %s (card 0x%X comset %d), %d word(s)"
          % (route_id, card, port, card_id, comset, len(cleared)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
