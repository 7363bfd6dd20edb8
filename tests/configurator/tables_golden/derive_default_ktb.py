#!/usr/bin/env python3
"""Writes the expected KTB files of the two default configurations, worked out by hand.

The default bench is tiny and fixed, so its route records can be listed directly rather than
computed: this script states them and lays the words out in pages. It shares no code with the
configurator; a difference between its output and the configurator's is a fault in one of them.

Usage: derive_default_ktb.py lumisel|tandrel > expected.ktb
"""
import sys

PAGE = 116


def hex16(value):
    return "%016X" % value


def name_word(name, offset):
    chunk = name[offset:offset + 6]
    value = 0
    for i, ch in enumerate(chunk):
        value |= ord(ch) << (40 - 8 * i)
    return value


def kind(k):
    return k << 48


def base_station(title, words):
    words = sorted(words)
    out = ["// INIT BASE STATION " + title]
    for i, w in enumerate(words, 1):
        out.append(hex16(w))
        if i % PAGE == 0:
            out.append("// INIT BASE STATION " + title)
    out += [hex16(0)] * (PAGE - 1 - len(words) % PAGE)
    out.append(hex16(2))
    return out


def comset(number, title, head, main, dicho):
    """A comset holding plain words and one trailing dichotomic group (all this bench needs)."""
    header = "// INIT COMSET 0x%02X %s" % (number, title)
    out = [header]  # no speed text: no port of this bench carries the card's own identifier
    body = sorted(main) + sorted(dicho)
    lines = 0

    def emit(word):
        nonlocal lines
        out.append(hex16(word))
        lines += 1

    def new_page():
        out.append(header)
        emit(head)

    def close(word):
        return kind(0x0034) + (((word >> 48) & 0xFFF) << 32)

    emit(head)
    prev = 0
    for w in body:
        if prev >> 60 == 2 and w >> 60 != 2:
            emit(close(prev))
        if lines % PAGE == 0:
            new_page()
        emit(w)
        if w >> 60 == 2:
            if lines % PAGE == PAGE - 1:
                emit(close(w))
                new_page()
        elif lines % PAGE == 0:
            new_page()
        prev = w
    if body and body[-1] >> 60 == 2:
        emit(close(body[-1]))
    out += [hex16(0)] * (PAGE - 1 - lines % PAGE)
    out.append(hex16(3))
    return out


def port_words(phy, name, eqp, card_phy, extra):
    """Head word and the words every port of this bench has."""
    head = kind(7) + (phy << 24)
    main = [kind(8) + name_word(name, 0), kind(9) + name_word(name, 6), kind(1),
            kind(6) + ((eqp & 0xF) << 16) + ((card_phy & 0xF) << 8) + (phy & 0xF)]
    return head, main + extra


def bits(ports):
    value = 0
    for p in ports:
        value |= 1 << p
    return value


# --- KorvanPCI card 0x500, equipment 7 -------------------------------------------------------
def pci_card():
    title = "0x500 KorvanPCI"
    lines = []
    # Its own configuration route 0x500 takes storage index 0x30 at the configuration offset.
    lines += base_station(title, [kind(1), kind(0x8030) + (1 << 40) + (12 << 32) + 0x38])
    # Port 4 (servitude): memory-map responses leave by the PCI port 5 (index 0 on servitude).
    head, main = port_words(4, "PORT_SERVITUDE_4", 7, 1, [kind(0x6000) + bits([5])])
    lines += comset(4, title, head, main, [])
    # Port 6 (KORVAN, unlinked, no routes): interframe and speed word only.
    head, main = port_words(6, "PORT_1", 7, 1, [kind(0x1A) + 2])
    lines += comset(6, title, head, main, [])
    # Port 5 (PCI): memory-map responses to itself, then route 0x500 delivered to the card.
    entries = [kind(0x602F) + bits([5]),
               kind(0x4030) + (0x30 << 32) + 0x500,
               kind(0x5030) + (0x04 << 40),
               kind(0x6030) + 0xFFFFFFFE]
    head, main = port_words(5, "PORT_1", 7, 1, entries)
    lines += comset(5, title, head, main, [kind(0x2030) + 0x500])
    return lines


# --- KorvanBS card 0x501, equipment 1 --------------------------------------------------------
def switch_card(external_ports):
    title = "0x501 KorvanBS"
    lines = []
    # Storage: route 0x501 (the card's own) takes 0x30 and 0x31, then 0x502..0x5FF one each.
    storage = [kind(0x8030 + j) + (1 << 40) + (12 << 32) + 0x38 for j in range(0x100)]
    lines += base_station(title, [kind(1)] + storage)

    def config_entries():
        # Inbound configuration routes 0x501..0x5FF of every linked port; the map holds the last
        # storage index written for each route (0x31 for 0x501).
        words, dicho = [], []
        indexes = [(0x30, 0x501), (0x31, 0x501)] + [(v - 0x4D0, v) for v in range(0x502, 0x600)]
        for c, v in indexes:
            storage_index = 0x31 if v == 0x501 else c
            to_nios = v % 2 == 0
            words.append(kind(0x4000 + c) + (storage_index << 32) + v)
            words.append(kind(0x5000 + c) + ((0x01 if to_nios else 0x04) << 40))
            words.append(kind(0x6000 + c) + (bits([5]) if to_nios else 0xFFFFFFFE))
            dicho.append(kind(0x2000 + c) + v)
        return words, dicho

    linked = [1, 2] + external_ports  # every port with a link, in port order
    responses = bits(linked)
    classification = [kind(0x0D00) + 0x140008000000] + [kind(0x0D00 + k) for k in range(1, 8)]
    entries, dicho = config_entries()
    comsets = []
    for p in (1, 2):  # 10G backbone ports
        head, main = port_words(p, "PORT_%d" % p, 1, 1, [kind(0x30)] + entries)
        comsets.append((p, head, main, dicho))
    head, main = port_words(4, "PORT_SERVITUDE_4", 1, 1, [kind(0x6000) + responses])
    comsets.append((4, head, main, []))
    nios_main = [kind(0x1A) + 1, kind(0x30) + 0x08, kind(0x602F) + responses]
    head, main = port_words(5, "INTERNALPORT", 1, 1, nios_main)
    nios = (5, head, main, [])
    for p in external_ports:
        extra = [kind(0x1A) + 2, kind(0x30)] + classification + entries
        if p == 6:  # the PCI card's link: responses from that card go out to the others
            extra.append(kind(0x602F) + bits([q for q in linked if q != 6]))
        head, main = port_words(p, "PORT_%d" % p, 1, 1, extra)
        comsets.append((p, head, main, dicho))
    comsets.append(nios)
    for number, head, main, d in comsets:
        lines += comset(number, title, head, main, d)
    return lines


def main():
    kind_name = sys.argv[1]
    external = {"lumisel": [6, 7], "tandrel": list(range(6, 14))}[kind_name]
    text = pci_card() + switch_card(external)
    section = "\n".join(text) + "\n"
    sys.stdout.write(section + "// FLASH RAM INIT\n" + section + "// FLASH NVM\n" + section)


if __name__ == "__main__":
    main()
