#!/usr/bin/env python3
"""shape_routes.py < bench.xml > shaped.xml

Gives every traffic route of a generated bench document a BAG of 32 ms and an lmax of its
frame size, so that the timing model propagates bursts through the whole bench instead of
stopping at the first port of a route without BAG."""
import re
import sys

ROUTE = re.compile(r'(<TRAFFIC_ROUTE\b[^>]*\bframeSize="(0x[0-9A-Fa-f]+)"[^>]*>.*?</RECEIVERS_PORTS_LIST>)',
                   re.DOTALL)


def shaped(match):
    return (match.group(1) + '\n        <DETERMINIST_PARAMETERS bag="0x20" jitter="0x0" lmax="' +
            match.group(2) + '" lmin="0x40"/>')


sys.stdout.write(ROUTE.sub(shaped, sys.stdin.read()))
