#!/usr/bin/env python3
"""Draw Jumbla's pictures from geometry and write them beside this script.

    jumbla.ico  - the application icon: a gold key, eight images
                  (4-bit 32/16, 8-bit 48/32/16, 32-bit 48/32/16)
    logo.png    - 192 x 100 RGBA logo for the About box: a badge with the
                  key and the web name "jumbla.example" underneath

Only the standard library is used, so the pictures can be rebuilt on any
machine with Python 3 and the output is byte-for-byte the same every run.

    python3 resources/draw_pictures.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


# ---------------------------------------------------------------------------
# Colours
# ---------------------------------------------------------------------------

# Gold shades for the full-colour key.  The dark outline keeps the shape on
# light grounds; the bright fill and highlight keep it on dark ones.
GOLD = {
    "outline": (110, 70, 8),
    "shadow": (196, 132, 18),
    "fill": (236, 178, 36),
    "highlight": (255, 234, 140),
}

# The same roles in the standard 16-colour Windows palette.  There is no
# usable mid gold between yellow and dark yellow, so the shade band just
# stays yellow; the white highlight alone gives the bevel.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
GOLD_VGA = {
    "outline": (128, 128, 0),
    "shadow": (255, 255, 0),
    "fill": (255, 255, 0),
    "highlight": (255, 255, 255),
}

BADGE_RIM = (22, 40, 84)
BADGE_FACE = (38, 70, 138)
BADGE_FACE_LIGHT = (60, 98, 172)
TEXT_COLOUR = (26, 42, 86)


# ---------------------------------------------------------------------------
# Signed distance functions (negative inside), all in pixel units
# ---------------------------------------------------------------------------

def sd_box(px, py, x0, y0, x1, y1, radius=0.0):
    """Distance to an axis-aligned box, optionally with rounded corners."""
    hx = (x1 - x0) / 2.0 - radius
    hy = (y1 - y0) / 2.0 - radius
    qx = abs(px - (x0 + x1) / 2.0) - hx
    qy = abs(py - (y0 + y1) / 2.0) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    inside = min(max(qx, qy), 0.0)
    return outside + inside - radius


def sd_ring(px, py, cx, cy, outer, inner):
    """Distance to an annulus: a disc of radius `outer` with a hole."""
    r = math.hypot(px - cx, py - cy)
    return max(r - outer, inner - r)


# ---------------------------------------------------------------------------
# The key
# ---------------------------------------------------------------------------

# Key outlines per icon size, in pixels: bow = (cx, cy, outer, inner radius),
# shaft and teeth = boxes (x0, y0, x1, y1).  Fitted by hand so that the
# straight edges fall on pixel boundaries and stay crisp; the small sizes
# get relatively thicker parts because a one-pixel outline would otherwise
# eat a thin shaft completely.
KEY_SHAPES = {
    48: {"bow": (24.0, 13.0, 13.0, 5.5),
         "shaft": (20.0, 22.0, 28.0, 48.0),
         "teeth": [(24.0, 31.0, 38.0, 36.0), (24.0, 41.0, 38.0, 48.0)]},
    32: {"bow": (16.0, 8.9, 8.3, 3.5),
         "shaft": (13.0, 14.0, 19.0, 32.0),
         "teeth": [(16.0, 20.0, 25.0, 24.0), (16.0, 27.0, 25.0, 32.0)]},
    16: {"bow": (8.0, 4.9, 4.9, 1.6),
         "shaft": (6.0, 8.0, 10.0, 16.0),
         "teeth": [(8.0, 11.0, 13.0, 13.0), (8.0, 14.0, 13.0, 16.0)]},
}

# Outline and bevel widths in pixels for each size (bevel 0 = flat fill:
# at 16 px there is no room for shading).
KEY_LINES = {48: (1.5, 1.8), 32: (1.0, 1.2), 16: (1.0, 0.0)}
VGA_LINES = {32: (1.0, 1.0), 16: (1.0, 0.0)}


class Key:
    """An upright key: bow (ring) at the top, shaft, two teeth bottom right.

    `shape` is one of KEY_SHAPES; `scale` and the offset place it, so the
    logo can reuse an icon design at another size.
    """

    def __init__(self, shape, scale=1.0, ox=0.0, oy=0.0, outline=1.0,
                 bevel=1.0, colours=GOLD):
        def place(box):
            return tuple(ox + v * scale if i % 2 == 0 else oy + v * scale
                         for i, v in enumerate(box))
        cx, cy, outer, inner = shape["bow"]
        self.bow = (ox + cx * scale, oy + cy * scale,
                    outer * scale, inner * scale)
        self.shaft = place(shape["shaft"])
        self.teeth = [place(t) for t in shape["teeth"]]
        self.outline = outline
        self.bevel = bevel
        self.colours = colours

    def distance(self, x, y):
        d = sd_ring(x, y, *self.bow)
        x0, y0, x1, y1 = self.shaft
        d = min(d, sd_box(x, y, x0, y0, x1, y1, 0.1 * (x1 - x0)))
        for x0, y0, x1, y1 in self.teeth:
            d = min(d, sd_box(x, y, x0, y0, x1, y1, 0.1 * (y1 - y0)))
        return d

    def colour_at(self, x, y):
        """Colour of the key at a point, or None where there is no key.

        Light comes from the upper left: a band of the inner face whose
        upper-left neighbour is off the face is highlit, the mirror band is
        in shade.  A cheap bevel that gives the metal some body.
        """
        d = self.distance(x, y)
        if d >= 0.0:
            return None
        inner = -self.outline
        if d > inner:
            return self.colours["outline"]
        if self.bevel > 0.0:
            b = self.bevel * 0.7071
            if self.distance(x - b, y - b) >= inner:
                return self.colours["highlight"]
            if self.distance(x + b, y + b) >= inner:
                return self.colours["shadow"]
        return self.colours["fill"]


# ---------------------------------------------------------------------------
# Supersampling rasteriser
# ---------------------------------------------------------------------------

def sample_grid(width, height, scene, n):
    """For every pixel, the list of colours seen by its n x n sub-samples
    (None = empty).  Samples sit at sub-pixel centres."""
    offsets = [(i + 0.5) / n for i in range(n)]
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            row.append([scene(px + sx, py + sy)
                        for sy in offsets for sx in offsets])
        rows.append(row)
    return rows


def resolve_rgba(samples):
    """Average sub-samples into straight (non-premultiplied) RGBA.

    Only covered samples contribute colour, so an edge pixel keeps the
    colour of the shape and just gets a lower alpha: no dark fringe when
    it is later blended over any ground.
    """
    out = []
    for row in samples:
        line = []
        for cell in row:
            hits = [c for c in cell if c is not None]
            if not hits:
                line.append((0, 0, 0, 0))
                continue
            k = len(hits)
            r = sum(c[0] for c in hits)
            g = sum(c[1] for c in hits)
            b = sum(c[2] for c in hits)
            a = (255 * k + len(cell) // 2) // len(cell)
            line.append(((r + k // 2) // k, (g + k // 2) // k,
                         (b + k // 2) // k, a))
        out.append(line)
    return out


def rasterise(width, height, scene, n):
    return resolve_rgba(sample_grid(width, height, scene, n))


# ---------------------------------------------------------------------------
# Quantising for the palette images
# ---------------------------------------------------------------------------

def nearest_index(colour, palette):
    """Index of the closest palette entry, weighted roughly for the eye."""
    best, best_d = 0, None
    for i, p in enumerate(palette):
        dr, dg, db = colour[0] - p[0], colour[1] - p[1], colour[2] - p[2]
        d = 3 * dr * dr + 4 * dg * dg + 2 * db * db
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def majority_indices(samples, palette):
    """Paletted pixels from sub-samples by vote: the colour most samples
    saw wins, so 16-colour images stay crisp instead of mixing into odd
    palette neighbours.  Under half coverage the pixel is transparent
    (None)."""
    out = []
    for row in samples:
        line = []
        for cell in row:
            counts = {}
            for c in cell:
                if c is not None:
                    counts[c] = counts.get(c, 0) + 1
            if 2 * sum(counts.values()) < len(cell):
                line.append(None)
                continue
            # Ties resolve by colour value so the result is deterministic.
            winner = max(sorted(counts), key=lambda c: counts[c])
            line.append(nearest_index(winner, palette))
        out.append(line)
    return out


def median_cut(colours, count):
    """Reduce a list of RGB colours to at most `count` representative ones."""
    boxes = [sorted(set(colours))]
    while len(boxes) < count:
        # Split the box with the widest channel spread.
        best, best_span, best_ch = None, 0, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for ch in range(3):
                vals = [c[ch] for c in box]
                span = max(vals) - min(vals)
                if span > best_span:
                    best, best_span, best_ch = i, span, ch
        if best is None:
            break
        box = sorted(boxes.pop(best), key=lambda c: (c[best_ch], c))
        mid = len(box) // 2
        boxes[best:best] = [box[:mid], box[mid:]]
    palette = []
    for box in boxes:
        k = len(box)
        palette.append(tuple((sum(c[ch] for c in box) + k // 2) // k
                             for ch in range(3)))
    return palette


def build_palette_256(images):
    """256 entries: black first (the XOR value under the mask), then the
    shades the opaque pixels actually use."""
    used = [p[:3] for img in images for row in img for p in row if p[3] >= 128]
    palette = [(0, 0, 0)] + median_cut(used, 255)
    palette += [(0, 0, 0)] * (256 - len(palette))
    return palette


def index_rgba(image, palette):
    """Paletted pixels from RGBA: alpha under 50% is transparent (None)."""
    cache = {}
    out = []
    for row in image:
        line = []
        for p in row:
            if p[3] < 128:
                line.append(None)
                continue
            key = p[:3]
            if key not in cache:
                cache[key] = nearest_index(key, palette)
            line.append(cache[key])
        out.append(line)
    return out


# ---------------------------------------------------------------------------
# ICO writer
# ---------------------------------------------------------------------------

def row_stride(width, bits):
    """DIB rows are padded to a whole number of 32-bit words."""
    return (width * bits + 31) // 32 * 4


def and_mask(transparent, width, height):
    """1-bit mask, bottom-up; a set bit lets the desktop show through."""
    stride = row_stride(width, 1)
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray(stride)
        for x in range(width):
            if transparent[y][x]:
                line[x // 8] |= 0x80 >> (x % 8)
        data += line
    return bytes(data)


def dib_header(width, height, bits, image_bytes):
    # biHeight is doubled: the XOR image is followed by the AND mask.
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0,
                       image_bytes, 0, 0, 0, 0)


def palette_bytes(palette):
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)


def dib_paletted(indices, palette, bits):
    """4- or 8-bit icon image; transparent pixels get index 0 (black)."""
    height, width = len(indices), len(indices[0])
    stride = row_stride(width, bits)
    xor = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray(stride)
        for x in range(width):
            i = indices[y][x] or 0
            if bits == 8:
                line[x] = i
            else:
                line[x // 2] |= i << (4 if x % 2 == 0 else 0)
        xor += line
    mask = and_mask([[i is None for i in row] for row in indices],
                    width, height)
    pixels = bytes(xor) + mask
    return (dib_header(width, height, bits, len(pixels))
            + palette_bytes(palette) + pixels)


def dib_bgra(image):
    """32-bit icon image with straight alpha, plus the AND mask that older
    code paths still read."""
    height, width = len(image), len(image[0])
    xor = bytearray()
    for y in range(height - 1, -1, -1):
        for r, g, b, a in image[y]:
            xor += bytes((b, g, r, a))
    mask = and_mask([[p[3] < 128 for p in row] for row in image],
                    width, height)
    pixels = bytes(xor) + mask
    return dib_header(width, height, 32, len(pixels)) + pixels


def write_ico(path, entries):
    """entries: list of (width, height, colour_count, bits, dib_bytes)."""
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    directory = b""
    body = b""
    for width, height, colours, bits, dib in entries:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256,
                                 colours, 0, 1, bits, len(dib), offset)
        body += dib
        offset += len(dib)
    with open(path, "wb") as f:
        f.write(header + directory + body)


# ---------------------------------------------------------------------------
# PNG writer
# ---------------------------------------------------------------------------

def png_chunk(kind, data):
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def write_png(path, image):
    """8-bit RGBA PNG.  Each row uses filter 0 (none); fine for a small
    picture and keeps the writer obvious."""
    height, width = len(image), len(image[0])
    raw = bytearray()
    for row in image:
        raw.append(0)
        for p in row:
            raw += bytes(p)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", ihdr)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------
# Bitmap font for the web name
# ---------------------------------------------------------------------------

# 12 rows per glyph: 3 ascender rows, 6 x-height rows, 3 descender rows.
# Only the letters the logo needs.
FONT = {
    "j": ["...#", "....", "..##", "...#", "...#", "...#", "...#", "...#",
          "...#", "...#", "#..#", ".##."],
    "u": ["", "", "", "#...#", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    "m": ["", "", "", "#.##..##.", "##..##..#", "#...#...#", "#...#...#",
          "#...#...#", "#...#...#"],
    "b": ["#....", "#....", "#....", "#.##.", "##..#", "#...#", "#...#",
          "##..#", "#.##."],
    "l": ["##.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", "..##"],
    "a": ["", "", "", ".###.", "....#", ".####", "#...#", "#..##", ".##.#"],
    ".": ["", "", "", "", "", "", "", "##", "##"],
    "e": ["", "", "", ".###.", "#...#", "#####", "#....", "#...#", ".###."],
    "x": ["", "", "", "#...#", ".#.#.", "..#..", "..#..", ".#.#.", "#...#"],
    "p": ["", "", "", "#.##.", "##..#", "#...#", "#...#", "##..#", "#.##.",
          "#....", "#....", "#...."],
}
FONT_ROWS = 12


def glyph_width(ch):
    return max(len(r) for r in FONT[ch])


class Text:
    """A line of bitmap text, each font cell drawn as a `cell`-pixel
    square; supersampling turns the scaled cells into smooth edges.

    One-cell strokes look spindly on a light ground, so vertical strokes
    are thickened by `bold` cells (a sample counts as ink if the cell it
    falls in, or the cell `bold` to its left, is set).
    """

    def __init__(self, text, cell, x, y, colour, spacing=1, bold=0.0):
        self.cell = cell
        self.x = x
        self.y = y
        self.colour = colour
        self.bold = bold
        # Ink per column of the whole line: column -> glyph rows or None.
        self.columns = []
        for i, ch in enumerate(text):
            if i:
                self.columns += [None] * spacing
            rows = FONT[ch]
            for c in range(glyph_width(ch)):
                self.columns.append([len(r) > c and r[c] == "#"
                                     for r in rows])

    @staticmethod
    def width_cells(text, spacing=1):
        return sum(glyph_width(c) for c in text) + spacing * (len(text) - 1)

    def _ink(self, u, v):
        col, row = math.floor(u), math.floor(v)
        if col < 0 or col >= len(self.columns) or row < 0:
            return False
        column = self.columns[col]
        return column is not None and row < len(column) and column[row]

    def colour_at(self, x, y):
        u = (x - self.x) / self.cell
        v = (y - self.y) / self.cell
        if self._ink(u, v) or self._ink(u - self.bold, v):
            return self.colour
        return None


# ---------------------------------------------------------------------------
# The pictures
# ---------------------------------------------------------------------------

def icon_key(size, colours=GOLD, lines=None):
    outline, bevel = lines or KEY_LINES[size]
    return Key(KEY_SHAPES[size], outline=outline, bevel=bevel,
               colours=colours)


def draw_icon(path):
    # Full-colour images first; the 256-colour ones are quantised from
    # them so those sizes share one look.
    true_colour = {s: rasterise(s, s, icon_key(s).colour_at, 8)
                   for s in (48, 32, 16)}
    palette256 = build_palette_256(true_colour.values())

    entries = []
    # 16 colours: drawn again in palette colours and decided by vote, so
    # every pixel is a clean palette entry rather than a blend.
    for s in (32, 16):
        key = icon_key(s, GOLD_VGA, VGA_LINES[s])
        indices = majority_indices(sample_grid(s, s, key.colour_at, 8), VGA16)
        entries.append((s, s, 16, 4, dib_paletted(indices, VGA16, 4)))
    for s in (48, 32, 16):
        indices = index_rgba(true_colour[s], palette256)
        entries.append((s, s, 0, 8, dib_paletted(indices, palette256, 8)))
    for s in (48, 32, 16):
        entries.append((s, s, 0, 32, dib_bgra(true_colour[s])))
    write_ico(path, entries)


class LogoScene:
    """Rounded badge with the key, and the web name underneath."""

    WIDTH, HEIGHT = 192, 100

    def __init__(self):
        self.badge = (64.0, 2.0, 128.0, 66.0)     # x0, y0, x1, y1
        self.badge_radius = 15.0
        self.rim = 2.5
        # The 48 px icon design, a little larger, centred in the badge.
        key_size = 54.0
        bx0, by0, bx1, by1 = self.badge
        self.key = Key(KEY_SHAPES[48], key_size / 48.0,
                       (bx0 + bx1 - key_size) / 2.0,
                       (by0 + by1 - key_size) / 2.0,
                       outline=1.6, bevel=1.8)
        text = "jumbla.example"
        cell = 2.1
        bold = 0.35
        width = (Text.width_cells(text) + bold) * cell
        self.text = Text(text, cell, round((self.WIDTH - width) / 2.0),
                         72.0, TEXT_COLOUR, bold=bold)

    def colour_at(self, x, y):
        c = self.text.colour_at(x, y)
        if c is not None:
            return c
        d = sd_box(x, y, *self.badge, radius=self.badge_radius)
        if d >= 0.0:
            return None
        c = self.key.colour_at(x, y)
        if c is not None:
            return c
        if d > -self.rim:
            return BADGE_RIM
        # Soft vertical sheen on the face: lighter at the top.
        bx0, by0, bx1, by1 = self.badge
        t = min(max((y - by0) / (by1 - by0), 0.0), 1.0)
        return tuple(round(BADGE_FACE_LIGHT[i] * (1 - t) + BADGE_FACE[i] * t)
                     for i in range(3))


def draw_logo(path):
    scene = LogoScene()
    write_png(path, rasterise(scene.WIDTH, scene.HEIGHT, scene.colour_at, 5))


def main():
    draw_icon(os.path.join(HERE, "jumbla.ico"))
    draw_logo(os.path.join(HERE, "logo.png"))


if __name__ == "__main__":
    main()
