#!/usr/bin/env python3
"""Draws the three-way colour corrector's pictures (8060-8070) into resources/pictures.

The wheel's colour at screen angle t (from 3 o'clock, clockwise, as y grows downwards) is hue
t: 0 red, 120 green, 240 blue; the turned wheel shows hue t + 110 there. Saturation grows from
the grey centre to the rim at 0.795 of the half width, the share of the widget the handle
travels. Outside the disc the picture is the control's grey.
"""
import math
import os
import struct
import sys
import zlib

GREY = (82, 82, 82, 255)  # the control's background, 21074 / 65535
CLEAR = (0, 0, 0, 0)

FONT = {  # 5 x 7, rows top first
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'W': ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'I': ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'G': ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
}


def write_png(path, w, h, pixels):
    raw = b''.join(b'\x00' + bytes(c for p in pixels[y * w:(y + 1) * w] for c in p) for y in range(h))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def canvas(w, h, fill):
    return [fill] * (w * h)


def put(pix, w, x, y, colour):
    if 0 <= x < w and 0 <= y < len(pix) // w:
        pix[y * w + x] = colour


def text(pix, w, x0, y0, s, colour):
    for i, ch in enumerate(s):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == '1':
                    put(pix, w, x0 + i * 6 + col, y0 + row, colour)


def label(word):
    w, h = 44, 12
    pix = canvas(w, h, CLEAR)
    text(pix, w, (w - (6 * len(word) - 1)) // 2, 3, word, (225, 225, 225, 255))
    return w, h, pix


def bevel_box(w, h, face, light, dark):
    pix = canvas(w, h, face)
    for x in range(w):
        put(pix, w, x, 0, light)
        put(pix, w, x, h - 1, dark)
    for y in range(h):
        put(pix, w, 0, y, light)
        put(pix, w, w - 1, y, dark)
    return pix


def checkbox(on):
    w, h = 16, 13
    pix = canvas(w, h, CLEAR)
    for y in range(1, 12):
        for x in range(2, 13):
            edge = x in (2, 12) or y in (1, 11)
            put(pix, w, x, y, (20, 20, 20, 255) if edge else (200, 200, 200, 255))
    if on:
        for x, y in [(4, 6), (5, 7), (6, 8), (7, 7), (8, 6), (9, 5), (10, 4), (4, 7), (5, 8), (6, 9), (7, 8), (8, 7),
                     (9, 6), (10, 5)]:
            put(pix, w, x, y, (20, 20, 20, 255))
    return w, h, pix


def button(w, h, down):
    """A bevelled button face, pressed or not, and the ink to draw on it."""
    face, light, dark = ((60, 60, 60, 255), (30, 30, 30, 255), (150, 150, 150, 255)) if down else \
        ((140, 140, 140, 255), (210, 210, 210, 255), (40, 40, 40, 255))
    return bevel_box(w, h, face, light, dark), (240, 240, 240, 255) if down else (20, 20, 20, 255)


def reset_button(down):
    w, h = 13, 13
    pix, ink = button(w, h, down)
    # A ring open at the top right with an arrow head: back to the start.
    for a in range(0, 300, 4):
        t = math.radians(a - 30)
        put(pix, w, round(6 + 3.5 * math.cos(t)), round(6 - 3.5 * math.sin(t)), ink)
    for x, y in [(9, 2), (9, 3), (10, 3), (8, 3)]:
        put(pix, w, x, y, ink)
    return w, h, pix


def orientation_button(down):
    w, h = 18, 16
    pix, ink = button(w, h, down)
    cx, cy = 9, 8
    for a in range(0, 360, 6):
        t = math.radians(a)
        put(pix, w, round(cx + 5 * math.cos(t)), round(cy - 5 * math.sin(t)), ink)
    # A clock hand to 11 o'clock, where the turned wheel puts red.
    for i in range(0, 5):
        t = math.radians(120)
        put(pix, w, round(cx + i * math.cos(t)), round(cy - i * math.sin(t)), (200, 30, 30, 255))
    put(pix, w, cx, cy, ink)
    return w, h, pix


def hsv(h, s, v):
    h = (h % 360.0) / 60.0
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]


def wheel(turn):
    size, sub = 256, 3
    c = size / 2.0
    rim = 0.795 * c
    pix = []
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            for sy in range(sub):
                for sx in range(sub):
                    dx = x + (sx + 0.5) / sub - c
                    dy = y + (sy + 0.5) / sub - c
                    r = math.hypot(dx, dy)
                    if r > rim:
                        col = (GREY[0] / 255.0,) * 3
                    else:
                        hue = math.degrees(math.atan2(dy, dx)) + turn
                        grey = 0.55
                        full = hsv(hue, 1.0, 0.95)
                        s = r / rim
                        col = tuple(grey + (f - grey) * s for f in full)
                    for k in range(3):
                        acc[k] += col[k]
            pix.append(tuple(min(255, round(a / (sub * sub) * 255)) for a in acc) + (255,))
    return size, size, pix


PICTURES = [
    (8060, 'threeway_label_low.png', lambda: label('LOW')),
    (8061, 'threeway_label_mid.png', lambda: label('MID')),
    (8062, 'threeway_label_high.png', lambda: label('HIGH')),
    (8063, 'threeway_checkbox_off.png', lambda: checkbox(False)),
    (8064, 'threeway_checkbox_on.png', lambda: checkbox(True)),
    (8065, 'threeway_reset_up.png', lambda: reset_button(False)),
    (8066, 'threeway_reset_down.png', lambda: reset_button(True)),
    (8067, 'threeway_wheel.png', lambda: wheel(0.0)),
    (8068, 'threeway_wheel_turned.png', lambda: wheel(110.0)),
    (8069, 'threeway_orientation_up.png', lambda: orientation_button(False)),
    (8070, 'threeway_orientation_down.png', lambda: orientation_button(True)),
]

if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'resources',
                                                                 'pictures')
    for number, name, draw in PICTURES:
        w, h, pix = draw()
        write_png(os.path.join(out, name), w, h, pix)
        print(number, name, w, h)
