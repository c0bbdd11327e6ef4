#!/usr/bin/env python3
"""Writes the seeds of the exports' fuzz corpus: frame headers of several layouts, each with looks
of the look reader's corpus behind it."""
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
looks = os.path.join(here, '..', '..', 'lookfiles', 'fuzz', 'corpus')
out = os.path.join(here, 'corpus')
os.makedirs(out, exist_ok=True)

def frame(fmt, w, h, slack): return bytes([fmt + 1, w, h, slack])
def f32(v): return struct.pack('<f', v)

headers = {
    'rgba8': frame(1, 16, 8, 0) + frame(1, 16, 8, 0) + struct.pack('<Ii', 0x531, 7) + f32(1) + f32(1)
             + bytes([1, 1]) + f32(1) + f32(0) + f32(1) + bytes([0, 0]),
    'rgba16-flip': frame(5, 9, 13, 3) + frame(6, 9, 13, 1) + struct.pack('<Ii', 0x539, 2) + f32(1) + f32(0.5)
                   + bytes([1, 4]) + f32(2) + f32(-1000) + f32(1000) + bytes([31, 1]),
    'float-to-byte': frame(11, 20, 5, 2) + frame(2, 20, 5, 0) + struct.pack('<Ii', 0x280, 0) + f32(3) + f32(1)
                     + bytes([1, 1]) + f32(1) + f32(0) + f32(1) + bytes([1, 17]),
}
for name, header in headers.items():
    assert len(header) == 40, name
    for look in ('small.vu5', 'many.vu5', 'empty.vu5'):
        with open(os.path.join(looks, look), 'rb') as f:
            body = f.read()
        with open(os.path.join(out, name + '-' + look), 'wb') as f:
            f.write(header + body)
