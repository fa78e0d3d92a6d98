#!/usr/bin/env python3
"""Draws Kavrin's 16 by 16 bitmaps and writes them as 32-bit BMP files.

The pictures are made from a few primitives on a 16 by 16 grid so that they can be read and
changed here. Two sets:
  - the explorer window's tool images (transparent background, alpha in the fourth byte);
  - the IDE menu's version-control images, drawn on black, which the IDE masks out.
It also draws the explorer window's icon (16 and 32 pixels, 32-bit) and writes it, as the
bytes of an .ico file, into the window's form description (its Icon.Data), and the workbench's
application icon for the desktop: the same folder and magnifier as shapes, smoothed, written as
PNG files in the icon theme's sizes and as an SVG file (packaging/icons/hicolor/), and in the same
way the icons of the file types it opens (Pascal sources, forms, projects).
Run it after changing a picture: python3 scripts/draw-bitmaps.py
"""
import math
import os
import re
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "src", "resources", "bitmaps")
ICONS = os.path.join(os.path.dirname(__file__), "..", "packaging", "icons", "hicolor")
ICON_NAME = "org.kavrin.Workbench"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
N = 16


class Canvas:
    def __init__(self, background=(0, 0, 0, 0)):
        self.px = [[background for _ in range(N)] for _ in range(N)]

    def put(self, x, y, c):
        if 0 <= x < N and 0 <= y < N:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for dx in range(width):
                for dy in range(width):
                    self.put(x + dx, y + dy, c)

    def ring(self, cx, cy, r, c, thickness=1.0):
        for y in range(N):
            for x in range(N):
                d = math.hypot(x - cx, y - cy)
                if r - thickness <= d <= r:
                    self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(N):
            for x in range(N):
                if math.hypot(x - cx, y - cy) <= r:
                    self.put(x, y, c)

    def polygon(self, points, c):
        for y in range(N):
            for x in range(N):
                if inside(points, x + 0.5, y + 0.5):
                    self.put(x, y, c)

    def arrow_down(self, cx, top, bottom, c):
        self.rect(cx - 1, top, cx, bottom - 3, c)
        self.polygon([(cx - 4, bottom - 3), (cx + 4, bottom - 3), (cx, bottom + 1)], c)

    def arrow_up(self, cx, top, bottom, c):
        self.rect(cx - 1, top + 3, cx, bottom, c)
        self.polygon([(cx - 4, top + 4), (cx + 4, top + 4), (cx, top)], c)

    def write(self, name):
        rows = []
        for y in range(N - 1, -1, -1):  # bottom-up, as BMP files usually are
            for (r, g, b, a) in self.px[y]:
                rows.append(struct.pack("<BBBB", b, g, r, a))
        data = b"".join(rows)
        header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
        info = struct.pack("<IiiHHIIiiII", 40, N, N, 1, 32, 0, len(data), 2835, 2835, 0, 0)
        with open(os.path.join(OUT, name + ".bmp"), "wb") as f:
            f.write(header + info + data)


    def icon_image(self, scale):
        """One image of an .ico file: the header, the pixels bottom-up and an empty AND mask
        (the alpha byte makes the picture's own transparency)."""
        size = N * scale
        rows = []
        for y in range(size - 1, -1, -1):
            for x in range(size):
                r, g, b, a = self.px[y // scale][x // scale]
                rows.append(struct.pack("<BBBB", b, g, r, a))
        mask = b"\0" * (((size + 31) // 32) * 4 * size)
        info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(rows) * 4 + len(mask), 0, 0, 0, 0)
        return info + b"".join(rows) + mask


def write_icon(canvas, dfm):
    images = [canvas.icon_image(scale) for scale in (1, 2)]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for scale, image in zip((1, 2), images):
        size = N * scale
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    data += b"".join(images)
    text = data.hex().upper()
    lines = [text[i:i + 64] for i in range(0, len(text), 64)]
    block = "  Icon.Data = {\n" + "\n".join("    " + line for line in lines[:-1])
    block += ("\n" if len(lines) > 1 else "") + "    " + lines[-1] + "}\n"
    with open(dfm, encoding="utf-8") as f:
        form = f.read()
    form = re.sub(r"  Icon\.Data = \{[0-9A-F\s]*\}\n", "", form)
    anchor = "  Position = "
    at = form.index(anchor)
    form = form[:at] + block + form[at:]
    with open(dfm, "w", encoding="utf-8") as f:
        f.write(form)


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


INK = (40, 40, 48, 255)
GLASS = (170, 210, 240, 255)
HANDLE = (120, 80, 40, 255)
FOLDER = (236, 196, 80, 255)
FOLDER_DARK = (180, 140, 40, 255)
GREEN = (40, 160, 60, 255)
BLUE = (40, 100, 210, 255)
RED = (200, 50, 50, 255)
GREY = (130, 130, 140, 255)
PAPER = (250, 250, 250, 255)
REPO = (110, 120, 200, 255)
SKIN = (240, 200, 160, 255)


def magnifier(c, cx=6, cy=6, r=4.5):
    c.disc(cx, cy, r - 1, GLASS)
    c.ring(cx, cy, r, INK, 1.4)
    c.line(cx + 3, cy + 3, cx + 8, cy + 8, HANDLE, 2)


def repository(c, top=9):
    c.rect(2, top, 13, 14, REPO)
    c.frame(2, top, 13, 14, INK)
    c.line(4, top + 2, 11, top + 2, PAPER)


def page(c, x0=2, y0=1, x1=11, y1=14):
    c.rect(x0, y0, x1, y1, PAPER)
    c.frame(x0, y0, x1, y1, INK)
    for y in range(y0 + 3, y1 - 1, 2):
        c.line(x0 + 2, y, x1 - 2, y, GREY)


def explorer_images(bg):
    images = {}

    c = Canvas(bg)
    magnifier(c)
    images["EXPLSEARCH"] = c

    c = Canvas(bg)
    c.polygon([(1, 2), (15, 2), (9, 9), (9, 15), (7, 14), (7, 9)], BLUE)
    c.line(1, 2, 14, 2, INK)
    images["EXPLFILTER"] = c

    c = Canvas(bg)
    for k in range(8):
        a = k * math.pi / 4
        c.disc(7.5 + 5.5 * math.cos(a), 7.5 + 5.5 * math.sin(a), 1.6, GREY)
    c.disc(7.5, 7.5, 5, GREY)
    c.disc(7.5, 7.5, 2, bg if bg[3] else PAPER)
    c.ring(7.5, 7.5, 5.2, INK, 1.0)
    images["EXPLTOOLS"] = c

    c = Canvas(bg)
    c.rect(1, 4, 14, 14, FOLDER)
    c.rect(1, 2, 6, 4, FOLDER_DARK)
    c.frame(1, 4, 14, 14, FOLDER_DARK)
    c.arrow_up(8, 5, 13, GREEN)
    images["EXPLUPONELEVEL"] = c
    return images


def version_control_images(bg):
    images = {}

    c = Canvas(bg)
    repository(c)
    magnifier(c, 6, 5, 4)
    images["REPOSITORY"] = c

    c = Canvas(bg)
    repository(c, 10)
    c.arrow_down(8, 0, 10, GREEN)
    images["CHECKOUT"] = c

    c = Canvas(bg)
    c.arrow_up(8, 1, 10, RED)
    c.line(3, 13, 12, 13, RED, 2)
    images["COMMIT"] = c

    c = Canvas(bg)
    c.arrow_down(8, 1, 12, GREEN)
    c.line(3, 14, 12, 14, GREEN)
    images["UPDATE"] = c

    c = Canvas(bg)
    page(c)
    magnifier(c, 10, 9, 4)
    images["DIFF"] = c

    c = Canvas(bg)
    c.disc(4, 4, 2.5, SKIN)
    c.rect(1, 8, 7, 14, BLUE)
    page(c, 9, 2, 15, 14)
    images["LOG"] = c
    return images


# The application icon as shapes on a 16-unit square, drawn in order: (kind, colour, numbers).
#   round-rect x0 y0 x1 y1 radius; disc cx cy r; stroke x0 y0 x1 y1 half-width (round ends).
def application_icon():
    highlight = (255, 255, 255, 190)
    return [
        ("round-rect", FOLDER_DARK, (1.0, 1.4, 7.6, 5.0, 1.0)),
        ("round-rect", FOLDER_DARK, (0.6, 3.0, 15.4, 14.8, 1.3)),
        ("round-rect", FOLDER, (1.3, 3.7, 14.7, 14.1, 0.8)),
        ("stroke", HANDLE, (10.7, 10.7, 14.0, 14.0, 1.15)),
        ("disc", INK, (7.9, 8.4, 4.1)),
        ("disc", GLASS, (7.9, 8.4, 3.1)),
        ("disc", highlight, (6.7, 7.2, 0.9)),
    ]


def covers(kind, numbers, x, y):
    if kind == "disc":
        cx, cy, r = numbers
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "stroke":
        x0, y0, x1, y1, w = numbers
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= w * w
    x0, y0, x1, y1, r = numbers
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    nx = min(max(x, x0 + r), x1 - r)
    ny = min(max(y, y0 + r), y1 - r)
    return (x - nx) ** 2 + (y - ny) ** 2 <= r * r


def render_icon(shapes, size, samples=4):
    """The shapes at size by size pixels, each pixel the mean of samples by samples points, shapes
    laid over each other with their coverage as alpha; rows of (r, g, b, a) in 0..255."""
    scale = 16.0 / size
    offsets = [(i + 0.5) / samples for i in range(samples)]
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0  # premultiplied, 0..1
            for kind, (cr, cg, cb, ca), numbers in shapes:
                hits = sum(covers(kind, numbers, (px + ox) * scale, (py + oy) * scale)
                           for oy in offsets for ox in offsets)
                if not hits:
                    continue
                alpha = hits / (samples * samples) * ca / 255.0
                r = cr / 255.0 * alpha + r * (1 - alpha)
                g = cg / 255.0 * alpha + g * (1 - alpha)
                b = cb / 255.0 * alpha + b * (1 - alpha)
                a = alpha + a * (1 - alpha)
            if a > 0:
                row.append((round(r / a * 255), round(g / a * 255), round(b / a * 255), round(a * 255)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png_bytes(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", *p) for p in row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def svg_text(shapes):
    def colour(c):
        return "#%02x%02x%02x" % c[:3] + ("" if c[3] == 255 else '" fill-opacity="%.2f' % (c[3] / 255))
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 16 16">']
    for kind, c, n in shapes:
        if kind == "round-rect":
            x0, y0, x1, y1, r = n
            lines.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
                         % (x0, y0, round(x1 - x0, 3), round(y1 - y0, 3), r, colour(c)))
        elif kind == "disc":
            lines.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (n + (colour(c),)))
        else:
            x0, y0, x1, y1, w = n
            lines.append('  <line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>'
                         % (x0, y0, x1, y1, colour(c).replace("fill-opacity", "stroke-opacity"), 2 * w))
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def document(*marks):
    """A sheet of paper with a folded corner's frame, the marks of its kind drawn on it."""
    return [
        ("round-rect", GREY, (2.4, 0.6, 13.6, 15.4, 1.1)),
        ("round-rect", PAPER, (3.1, 1.3, 12.9, 14.7, 0.6)),
    ] + list(marks)


def file_type_icons():
    """The icons of the file types the workbench opens, named as the MIME database names their
    types' icons: Pascal sources (lines of code and a blue badge), forms (a window) and projects
    (a tree of units)."""
    code = [("stroke", BLUE, (5.0, y, x1, y, 0.45)) for y, x1 in ((3.6, 10.6), (5.6, 9.0), (7.6, 10.2))]
    code += [("stroke", GREY, (6.4, 9.6, 9.4, 9.6, 0.45))]
    pascal = document(*code, ("disc", (255, 255, 255, 255), (11.2, 12.3, 3.2)),
                      ("disc", BLUE, (11.2, 12.3, 2.6)), ("stroke", PAPER, (10.2, 11.0, 10.2, 13.6, 0.4)),
                      ("stroke", PAPER, (10.2, 11.0, 12.0, 11.0, 0.4)),
                      ("stroke", PAPER, (12.0, 11.0, 12.0, 12.2, 0.4)),
                      ("stroke", PAPER, (10.2, 12.2, 12.0, 12.2, 0.4)))
    form = document(("round-rect", BLUE, (4.3, 3.3, 11.7, 12.2, 0.7)),
                    ("round-rect", PAPER, (5.0, 5.2, 11.0, 11.5, 0.3)),
                    ("round-rect", GREY, (5.9, 6.3, 10.1, 7.3, 0.3)),
                    ("round-rect", GREY, (5.9, 8.4, 8.4, 9.4, 0.3)),
                    ("round-rect", GREEN, (8.8, 9.6, 10.3, 10.6, 0.3)))
    project = document(("stroke", GREY, (6.0, 5.0, 6.0, 11.5, 0.35)),
                       ("stroke", GREY, (6.0, 8.2, 9.0, 8.2, 0.35)),
                       ("stroke", GREY, (6.0, 11.5, 9.0, 11.5, 0.35)),
                       ("round-rect", FOLDER_DARK, (4.4, 2.8, 7.6, 5.6, 0.5)),
                       ("round-rect", BLUE, (8.4, 6.8, 11.6, 9.6, 0.5)),
                       ("round-rect", BLUE, (8.4, 10.1, 11.6, 12.9, 0.5)))
    return {"text-x-pascal": pascal, "text-x-delphi-form": form, "application-x-delphi-project": project}


def write_theme_icon(name, context, shapes):
    for size in ICON_SIZES:
        folder = os.path.join(ICONS, "%dx%d" % (size, size), context)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(png_bytes(render_icon(shapes, size)))
    folder = os.path.join(ICONS, "scalable", context)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(svg_text(shapes))


def write_application_icon():
    shapes = application_icon()
    for size in ICON_SIZES:
        folder = os.path.join(ICONS, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, ICON_NAME + ".png"), "wb") as f:
            f.write(png_bytes(render_icon(shapes, size)))
    folder = os.path.join(ICONS, "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, ICON_NAME + ".svg"), "w", encoding="utf-8") as f:
        f.write(svg_text(shapes))


def main():
    os.makedirs(OUT, exist_ok=True)
    transparent = (0, 0, 0, 0)
    for name, canvas in explorer_images(transparent).items():
        canvas.write(name)
    # The explorer's version-control images share the menu's pictures, on a transparent ground.
    for name, canvas in version_control_images(transparent).items():
        canvas.write("EXPL" + name)
    # The menu's images stand on opaque black, which the IDE's image list masks out.
    black = (0, 0, 0, 255)
    for name, canvas in version_control_images(black).items():
        canvas.write(name)
    c = Canvas(black)
    c.rect(2, 3, 13, 13, FOLDER)
    c.rect(2, 1, 7, 3, FOLDER_DARK)
    magnifier(c, 9, 9, 3.5)
    c.write("KAVRIN")
    # The window's icon: the same picture on a transparent ground.
    c = Canvas(transparent)
    c.rect(1, 3, 14, 14, FOLDER)
    c.frame(1, 3, 14, 14, FOLDER_DARK)
    c.rect(1, 1, 7, 3, FOLDER_DARK)
    magnifier(c, 8, 8, 3.5)
    write_icon(c, os.path.join(OUT, "..", "TfrmExplorer.dfm"))
    write_application_icon()
    for name, shapes in file_type_icons().items():
        write_theme_icon(name, "mimetypes", shapes)


if __name__ == "__main__":
    main()
