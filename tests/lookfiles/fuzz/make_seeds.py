#!/usr/bin/env python3
"""Writes the seed looks of the fuzz corpus (whole looks and a few damaged ones)."""
import math
import os
import struct
import sys

def u32(v): return struct.pack('>I', v & 0xFFFFFFFF)
def f64(v): return struct.pack('>d', v)
def chunk(cid, data): return cid.encode() + u32(len(data)) + data
def header(kind='VU5p', creator=8): return kind.encode() + u32(creator)
def tool(tid, values, flags=0): return chunk('tool', tid.encode() + u32(flags) + u32(len(values)) + b''.join(map(f64, values)))
def cust(name, tid, values, flags=0):
    return chunk('cust', name.encode().ljust(128, b'\0') + tid.encode() + u32(flags) + u32(len(values)) + b''.join(map(f64, values)))
def io(cid, tid, values): return chunk(cid, tid.encode() + u32(0) + u32(len(values)) + b''.join(map(f64, values)))
def image(cid, w, h, pixels): return chunk(cid, u32(w) + u32(h) + u32(w * 4) + bytes(pixels))
def name(text):
    b = text.encode()
    return chunk('name', u32(len(b)) + b + b'\0' * ((4 - len(b) % 4) % 4))

small = (header() + chunk('flag', u32(0)) + image('imag', 2, 1, [0xFF, 0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60])
         + chunk('#tls', u32(3)) + tool('expo', [0.5], 0x100) + cust('Mine', 'blby', [-1.25, 2.0], 3) + tool('flip', [])
         + name('Night') + chunk('strn', f64(0.75)) + io('inpt', 'pani', [1.5, 2.5, 3.0]) + io('outp', 'pano', [])
         + io('prvu', 'vidp', [1.0] * 14))
kinds = ['expo', 'cont', 'curv', 'lggn', 'rhsl', 'vign', 'fgrn', 'mask', 'msk2', 'keyr', 'star', 'diff', 'dif2', 'test']
many = header() + chunk('flag', u32(0)) + chunk('#tls', u32(len(kinds)))
for i, k in enumerate(kinds):
    many += tool(k, [0.1 * j + i for j in range(40)], i)
many += chunk('strn', f64(0.5)) + io('inpt', 'vidi', [2.2, 1, 0, 0, 0, 0, 1, 0, 0, 2.0, 0.18, 0.18, 0.18]) + io('outp', 'cino', [1.0] * 12)
odd = (header('VU5p', 7) + tool('expo', [math.inf, 5, 6]) + tool('zz?z', [1.0]) + cust('x' * 130, 'blby', [math.nan])
       + chunk('name', u32(6) + b'Ni\0ght\0\0') + chunk('strn', f64(math.nan)) + io('inpt', 'expo', [1.0])
       + image('imgi', 1, 2, [1] * 8) + image('imgo', 2, 2, [2] * 16))

seeds = {
    'small.vu5': small,
    'many.vu5': many,
    'odd.vu5': odd,
    'cut.vu5': small[:-3],
    'foreign.vu5': header('VU5t', 2) + tool('expo', [1.0]),
    'long-length.vu5': header() + tool('expo', [1.0]) + b'zzzz' + u32(0xFFFFFFF8) + u32(1),
    'count-wraps.vu5': header() + chunk('tool', b'expo' + u32(0) + u32(0x20000000)),
    'image-huge.vu5': header() + chunk('imag', u32(0x40000000) + u32(0x40000000) + u32(0) + bytes(8)),
    'empty.vu5': b'',
}
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'corpus')
os.makedirs(out, exist_ok=True)
for file, data in seeds.items():
    with open(os.path.join(out, file), 'wb') as f:
        f.write(data)
