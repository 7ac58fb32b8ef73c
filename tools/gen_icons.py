#!/usr/bin/env python3
"""Draws the Harvell icon (a cartridge) and writes app/icons/harvell.ico and the PNGs.

The .ico holds the three images the Windows executable carries: 16x16 at 1 bit per pixel,
32x32 at 32 bits per pixel and 16x16 at 32 bits per pixel. Standard library only; rerun after
changing the drawing and commit the outputs.
"""
import os
import struct
import zlib

TRANSPARENT = (0, 0, 0, 0)
BODY = (43, 58, 85, 255)      # dark slate shell
LABEL = (112, 146, 190, 255)  # the console's blue
MARK = (255, 229, 0, 255)     # the hint lines' yellow
CONTACT = (214, 174, 64, 255)


def colour_at(u, v):
    """Colour at unit coordinates (0..1, top-left origin)."""
    if not (0.12 <= u <= 0.88 and 0.06 <= v <= 0.94):
        return TRANSPARENT
    if u - 0.88 + 0.22 > v - 0.06:  # the cut top-right corner of the shell
        return TRANSPARENT
    if 0.24 <= u <= 0.76 and 0.18 <= v <= 0.62:
        # an "H" on the label
        if (0.34 <= u <= 0.44 or 0.56 <= u <= 0.66) and 0.26 <= v <= 0.54:
            return MARK
        if 0.34 <= u <= 0.66 and 0.36 <= v <= 0.44:
            return MARK
        return LABEL
    if 0.76 <= v <= 0.88 and 0.2 <= u <= 0.8 and int(u * 20) % 2 == 0:
        return CONTACT
    return BODY


def draw(size):
    return [[colour_at((x + 0.5) / size, (y + 0.5) / size) for x in range(size)]
            for y in range(size)]


def mask_rows(pixels):
    """AND mask, bottom-up, rows padded to 32 bits: 1 marks a transparent pixel."""
    out = b""
    for row in reversed(pixels):
        bits = 0
        for p in row:
            bits = (bits << 1) | (1 if p[3] == 0 else 0)
        width = len(row)
        padded = (width + 31) // 32 * 32
        out += (bits << (padded - width)).to_bytes(padded // 8, "big")
    return out


def bitmap_header(size, bit_count, image_bytes, colours_used):
    return struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bit_count, 0, image_bytes,
                       0, 0, colours_used, 0)


def ico_image_32bit(pixels):
    size = len(pixels)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    and_mask = mask_rows(pixels)
    return bitmap_header(size, 32, len(xor) + len(and_mask), 0) + xor + and_mask


def ico_image_1bit(pixels):
    """Two colours: the shell black, label and contacts white, the rest transparent."""
    size = len(pixels)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    xor = b""
    for row in reversed(pixels):
        bits = 0
        for p in row:
            bits = (bits << 1) | (1 if p[3] and p != BODY else 0)
        padded = (size + 31) // 32 * 32
        xor += (bits << (padded - size)).to_bytes(padded // 8, "big")
    and_mask = mask_rows(pixels)
    return bitmap_header(size, 1, len(xor) + len(and_mask), 2) + palette + xor + and_mask


def ico(entries):
    """entries: (size, colour count, bit count, image bytes)."""
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(header) + 16 * len(entries)
    directory = b""
    images = b""
    for size, colours, bit_count, image in entries:
        directory += struct.pack("<BBBBHHII", size, size, colours, 0, 1, bit_count,
                                 len(image), offset + len(images))
        images += image
    return header + directory + images


def png(pixels):
    size = len(pixels)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "icons")
    small = draw(16)
    with open(os.path.join(here, "harvell.ico"), "wb") as f:
        f.write(ico([
            (16, 2, 1, ico_image_1bit(small)),
            (32, 0, 32, ico_image_32bit(draw(32))),
            (16, 0, 32, ico_image_32bit(small)),
        ]))
    for size in (32, 48):
        with open(os.path.join(here, "harvell-%d.png" % size), "wb") as f:
            f.write(png(draw(size)))


if __name__ == "__main__":
    main()
