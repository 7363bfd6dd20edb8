#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets whose input is laid out by FuzzedDataProvider:
the cards' answers of the load protocol and the runtime's tables and frames. The provider
takes the raw bytes (frames, names) from the front and the numbers from the back, so each
seed is the front bytes followed by the numbers in reverse order of their use."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Seed:
    def __init__(self):
        self.front = b""
        self.numbers = []  # bytes of each number, in the order the target takes them

    def byte(self, value):
        self.numbers.append(bytes([value & 0xFF]))

    def ranged(self, value, width):
        # A number of `width` bytes: its first byte taken is the most significant.
        self.numbers.append(value.to_bytes(width, "big"))

    def data(self, raw):
        self.front += raw

    def bytes(self):
        tail = b"".join(reversed([bytes(reversed(n)) for n in self.numbers]))
        return self.front + tail


def write(folder, name, seed):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), "wb") as out:
        out.write(seed.bytes())


# Load protocol answers over Ethernet (two layouts).
LOAD_RAM, AUTHENTICATE, LOAD_FLASH, HARDWARE_VERSION, MEMORY_READ = range(5)


def answer(layout, marker, body, equipment=1, card=1, result=None):
    if layout == "A":
        frame = bytearray(max(64 + len(body), 96))
        frame[56:64] = bytes([marker]) * 8
        frame[64:64 + len(body)] = body
        frame[73] = equipment
        frame[81] = card
        if result is not None:
            frame[71] = result
    else:
        frame = bytearray(max(96 + len(body), 112))
        frame[88:96] = bytes([marker]) * 8
        frame[96:96 + len(body)] = body
        frame[17] = equipment
        frame[18] = card
        if result is not None:
            frame[103] = result
    return bytes(frame)


def state_body():
    body = bytearray(32)
    body[2] = 0x30
    body[9] = 1
    body[17] = 1
    return bytes(body)


def answers_seed(operation, frames, aes=False, identity=None):
    seed = Seed()
    seed.byte(operation)
    seed.byte(1 if aes else 0)
    if identity is not None:
        for value in identity[:3]:
            seed.byte(value)
        seed.ranged(identity[3], 4)
    for frame in frames:
        seed.ranged(len(frame), 2)
        seed.data(frame)
    return seed


for layout in "AB":
    memory = answer(layout, 0xDD, state_body())
    write("load_answers", "memory_read_" + layout,
          answers_seed(MEMORY_READ, [memory], identity=(1, 1, 2, 0x31)))
    write("load_answers", "load_ram_" + layout,
          answers_seed(LOAD_RAM, [memory] * 4, aes=(layout == "B")))
    write("load_answers", "authenticate_" + layout,
          answers_seed(AUTHENTICATE, [answer(layout, 0xAD, bytes(range(48)))], aes=True))
    write("load_answers", "load_flash_" + layout,
          answers_seed(LOAD_FLASH, [answer(layout, 0xDD, state_body(), result=1)] * 6))
    write("load_answers", "hardware_version_" + layout,
          answers_seed(HARDWARE_VERSION, [memory]))
write("load_answers", "foreign_card",
      answers_seed(MEMORY_READ, [answer("A", 0xDD, state_body(), equipment=7)] * 3,
                   identity=(1, 1, 0, 0)))

# Runtime tables and frames.
FRAME_CHECKS, NAME_LOOKUP, MESSAGE_ACCESS = range(3)


def entry(seed, name, written, frm, payload, depth, msg, frames, sn_old=0, checked=0,
          first_call=1):
    seed.ranged(written // 4, 2)      # writtenSize / 4, up to 400
    seed.byte(frm)                    # 0 AFDX, 1 korvan, 2 Ethernet
    seed.byte(payload)                # payload size (up to the slot's size)
    seed.byte(depth - 1)              # FIFO depth
    seed.byte(msg)                    # message type
    if depth > 1:
        seed.byte(0)                  # read position
        seed.byte(0)                  # write position
    seed.byte(first_call)
    seed.byte(0)                      # hard error
    seed.byte(sn_old)
    seed.byte(checked)
    seed.data(name.encode())          # names end at a backslash and another character
    seed.data(b"\\x")
    seed.data(frames)


def afdx_frame(written, ip_length, sn):
    frame = bytearray(written)
    frame[14 + 2] = ip_length >> 8
    frame[14 + 3] = ip_length & 0xFF
    if 14 + ip_length < written:
        frame[14 + ip_length] = sn
    return bytes(frame)


for name, sn_old, sn, checked in [("next", 4, 5, 1), ("restart", 255, 1, 1), ("first", 0, 9, 0),
                                  ("wrong", 4, 9, 1)]:
    seed = Seed()
    seed.byte(FRAME_CHECKS)
    entry(seed, "afdxIn", 128, 0, 100, 1, 1, afdx_frame(128, 100, sn), sn_old, checked)
    write("runtime_frames", "frame_sn_" + name, seed)

seed = Seed()
seed.byte(NAME_LOOKUP)
seed.byte(3)
for name in ["alpha", "beta", "gamma"]:
    entry(seed, name, 32, 1, 8, 1, 1, bytes(32))
seed.byte(0)
seed.ranged(2, 4)
seed.data(b"beta\\x")
write("runtime_frames", "lookup", seed)

seed = Seed()
seed.byte(MESSAGE_ACCESS)
seed.byte(2)
entry(seed, "counterIn", 32, 1, 4, 2, 0, bytes(64))
entry(seed, "trackIn", 128, 0, 100, 1, 1, afdx_frame(128, 100, 1))
seed.byte(2)
entry(seed, "counterOut", 32, 1, 4, 1, 2, bytes(32))
entry(seed, "trackOut", 128, 0, 100, 1, 3, bytes(128))
for op, name, size in [(0, "counterIn", 4), (1, "counterOut", 4), (0, "trackIn", 100),
                       (1, "trackOut", 60), (2, "counterIn", 0), (3, "trackOut", 0)]:
    seed.data(name.encode() + b"\\x")
    seed.ranged(size, 2)
    seed.data(bytes(size))
    seed.byte(op)
write("runtime_frames", "accessors", seed)
