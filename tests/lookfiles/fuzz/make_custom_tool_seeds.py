#!/usr/bin/env python3
"""Writes the seed custom tools of the custom-tool reader's fuzz corpus (whole tools and damaged ones)."""
import math
import os
import struct
import sys

def u32(v): return struct.pack('>I', v & 0xFFFFFFFF)
def f64(v): return struct.pack('>d', v)
def chunk(cid, data): return cid.encode() + u32(len(data)) + data
def header(kind='VU5t', creator=2): return kind.encode() + u32(creator)
def cstl(name, tid, category, values):
    return chunk('cstl', name.encode().ljust(128, b'\0') + tid.encode() + u32(category) + u32(len(values)) + b''.join(map(f64, values)))
def icon(w, h, pixels): return chunk('icon', u32(w) + u32(h) + u32(w * 4) + bytes(pixels))

seeds = {
    'exposure.vu5t': header() + cstl('Brighter', 'expo', 2, [0.5]),
    'curves.vu5t': header() + cstl('S Curve', 'curv', 4, [0.1 * i for i in range(40)]) + icon(2, 1, [0xFF, 1, 2, 3, 0xFF, 4, 5, 6]),
    'odd.vu5t': header() + cstl('x' * 130, 'vign', 9, [math.inf, math.nan, -1e308, 5.0] + [2.0] * 30),
    'unknown-kind.vu5t': header() + cstl('What', 'zz?z', 0, [1.0]),
    'count-wraps.vu5t': header() + chunk('cstl', b'n' * 128 + b'expo' + u32(0) + u32(0x20000000)),
    'cut.vu5t': (header() + cstl('Cut', 'expo', 2, [0.5, 1.0]))[:-5],
    'look-not-tool.vu5t': header('VU5p', 8) + cstl('Look', 'expo', 2, [0.5]),
    'empty.vu5t': b'',
}
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'custom_tool')
os.makedirs(out, exist_ok=True)
for file, data in seeds.items():
    with open(os.path.join(out, file), 'wb') as f:
        f.write(data)
