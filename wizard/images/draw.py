#!/usr/bin/python3
"""Draws the wizard's pictures and button glyphs as JPEG files beside this
script. The JPEG files are committed; run this only to change a picture.

Needs Pillow (Debian: python3-pil) and the DejaVu fonts (fonts-dejavu-core).
Everything is drawn at four times the size and scaled down, so edges and
text come out smooth.
"""

import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = "/usr/share/fonts/truetype/dejavu/"
SS = 4  # supersampling factor

# Colours the forms use, so the pictures sit well beside their controls.
FACE = (0xBE, 0xC2, 0xCE)  # buttons and edits
FACE_NEXT = (0x9C, 0xBE, 0xD5)  # the welcome page's Next button
FACE_CANCEL0 = (0xC3, 0xC8, 0xCC)  # the welcome page's Cancel button
HEADER = (0x6B, 0xAF, 0xE7)  # grid header
LINK = (0x2E, 0x78, 0xC3)
CHECK = (0x84, 0xB2, 0xD6)  # the setup dialog's check box
NAVY = (0x1F, 0x4E, 0x86)
DEEP = (0x17, 0x3A, 0x66)
ORANGE = (0xE0, 0x7A, 0x1F)
ORANGE_DARK = (0xB5, 0x55, 0x10)
GREEN = (0x2E, 0x9E, 0x4F)
RED = (0xC8, 0x3A, 0x32)


def font(size, bold=False):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(FONTS + name, int(size * SS))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def vgradient(w, h, top, bottom):
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.line([(0, y), (w, y)], fill=mix(top, bottom, y / max(1, h - 1)))
    return img


def save(img, name, size):
    """Scales a supersampled picture down and writes NAME.jpg."""
    if img.size != size:
        img = img.resize(size, Image.LANCZOS)
    # 4:4:4 and a high quality keep flat faces exact and thin lines crisp.
    img.save(os.path.join(HERE, name + ".jpg"), "JPEG", quality=95, subsampling=0, optimize=True)


def s(v):
    return int(round(v * SS))


def box(x0, y0, x1, y1):
    return [s(x0), s(y0), s(x1), s(y1)]


# ---------------------------------------------------------------- backgrounds


def background_big():
    """The plain background of the device list and details pages (567 x 341):
    a soft light gradient, a thin accent line under the top bar and a darker
    strip behind the bottom row of buttons."""
    w, h = 567, 341
    img = vgradient(s(w), s(h), (0xF2, 0xF4, 0xF8), (0xDA, 0xDF, 0xE8))
    d = ImageDraw.Draw(img, "RGBA")
    # A broad faint curve in the lower right gives the plain page some depth.
    for i in range(14):
        r = 520 + i * 9
        d.ellipse(box(600 - r, 480 - r, 600 + r, 480 + r), outline=(255, 255, 255, 22), width=s(2))
    # Top bar behind the search row.
    d.rectangle(box(0, 0, w, 66), fill=(255, 255, 255, 70))
    d.rectangle(box(0, 66, w, 67.2), fill=HEADER + (255,))
    d.rectangle(box(0, 67.2, w, 69), fill=(0x6B, 0xAF, 0xE7, 60))
    # Bottom strip behind the buttons.
    d.rectangle(box(0, 299, w, h), fill=(0xC4, 0xCA, 0xD6, 255))
    d.rectangle(box(0, 299, w, 300), fill=(0xA9, 0xB1, 0xC0, 255))
    d.rectangle(box(0, 300, w, 301), fill=(255, 255, 255, 150))
    return img


def background_small():
    """The setup dialog's background (257 x 298): the fields on a light
    gradient, the check box and buttons on a panel of the check box's own
    colour so its opaque face disappears into it."""
    w, h = 257, 298
    img = vgradient(s(w), s(h), (0xF2, 0xF4, 0xF8), (0xDC, 0xE1, 0xEA))
    d = ImageDraw.Draw(img, "RGBA")
    for i in range(8):
        r = 300 + i * 9
        d.ellipse(box(320 - r, 330 - r, 320 + r, 330 + r), outline=(255, 255, 255, 26), width=s(2))
    d.rectangle(box(0, 0, 4, 214), fill=HEADER + (255,))
    panel_top = 214
    d.rectangle(box(0, panel_top, w, h), fill=CHECK + (255,))
    d.rectangle(box(0, panel_top, w, panel_top + 1), fill=(0x5E, 0x93, 0xBE, 255))
    d.rectangle(box(0, panel_top + 1, w, panel_top + 2), fill=(255, 255, 255, 110))
    return img


# ---------------------------------------------------------------------- logos


def velmora_mark(d, cx, cy, r):
    """A rounded blue square carrying a white V of two strokes."""
    top, bottom = (0x4A, 0x93, 0xD8), NAVY
    steps = 40
    for i in range(steps):
        t = i / (steps - 1)
        inset = r * 0.0
        y0 = cy - r + 2 * r * t
        d.rounded_rectangle(box(cx - r + inset, y0, cx + r - inset, cy + r), radius=s(r * 0.28),
                            fill=mix(top, bottom, t))
    d.rounded_rectangle(box(cx - r, cy - r, cx + r, cy + r), radius=s(r * 0.28),
                        outline=DEEP, width=max(1, s(r * 0.04)))
    # Highlight across the upper half.
    d.chord(box(cx - r * 1.6, cy - r * 2.3, cx + r * 1.6, cy + r * 0.1), 20, 160,
            fill=(255, 255, 255, 38))
    v = [(cx - r * 0.55, cy - r * 0.5), (cx, cy + r * 0.55), (cx + r * 0.55, cy - r * 0.5)]
    d.line([(s(x), s(y)) for x, y in v], fill=(255, 255, 255, 255), width=s(r * 0.22),
           joint="curve")
    for x, y in (v[0], v[2]):
        rr = r * 0.11
        d.ellipse(box(x - rr, y - rr, x + rr, y + rr), fill=(255, 255, 255, 255))
    rr = r * 0.1
    d.ellipse(box(cx - rr, cy + r * 0.55 - rr, cx + rr, cy + r * 0.55 + rr),
              fill=(255, 255, 255, 255))


def korvane_mark(d, cx, cy, r):
    """An orange hexagon carrying a white K."""
    pts = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
           for a in range(-90, 270, 60)]
    steps = 40
    top, bottom = (0xF3, 0x9C, 0x3C), ORANGE_DARK
    for i in range(steps):
        t = i / (steps - 1)
        k = 1 - t * 0.999
        inner = [(cx + (x - cx) * k, cy + (y - cy) * k) for x, y in pts]
        d.polygon([(s(x), s(y)) for x, y in inner], fill=mix(bottom, top, k))
    d.polygon([(s(x), s(y)) for x, y in pts], outline=(0x8E, 0x40, 0x0A))
    d.line([(s(x), s(y)) for x, y in pts + [pts[0]]], fill=(0x8E, 0x40, 0x0A),
           width=max(1, s(r * 0.04)), joint="curve")
    wline = s(r * 0.2)
    white = (255, 255, 255, 255)
    d.line([(s(cx - r * 0.3), s(cy - r * 0.5)), (s(cx - r * 0.3), s(cy + r * 0.5))], fill=white,
           width=wline)
    d.line([(s(cx + r * 0.38), s(cy - r * 0.5)), (s(cx - r * 0.22), s(cy + r * 0.02)),
            (s(cx + r * 0.42), s(cy + r * 0.5))], fill=white, width=wline, joint="curve")


def logo(base, mark, name):
    """A family logo, 90 x 80, drawn over the corner of the page background it
    sits on, so the picture has no visible edge."""
    w, h = 90, 80
    img = base.crop((0, 0, s(w), s(h)))
    d = ImageDraw.Draw(img, "RGBA")
    # The page's accent line crosses at y 66: keep the logo above it.
    mark(d, 45, 24, 17)
    f = font(12.5, bold=True)
    tw = d.textlength(name, font=f)
    d.text((s(45) - tw / 2, s(45)), name, font=f, fill=DEEP)
    return img


# -------------------------------------------------------------------- welcome


def network_art(d, x0, y0, x1, y1):
    """The left panel's picture: a computer in the middle of rings, linked to
    devices around it, as the search sees them."""
    cx, cy = (x0 + x1) / 2, y0 + (y1 - y0) * 0.46
    for i, r in enumerate((38, 62, 88, 116)):
        d.ellipse(box(cx - r, cy - r, cx + r, cy + r), outline=(255, 255, 255, 46 - i * 8),
                  width=s(1.4))
    devices = [(-58, -72), (56, -64), (-70, 22), (66, 30), (-20, 92), (40, 96)]
    for dx, dy in devices:
        d.line([(s(cx), s(cy)), (s(cx + dx), s(cy + dy))], fill=(255, 255, 255, 90), width=s(1.2))
    for i, (dx, dy) in enumerate(devices):
        x, y = cx + dx, cy + dy
        d.rounded_rectangle(box(x - 13, y - 8, x + 13, y + 8), radius=s(2.5),
                            fill=(0xE9, 0xF0, 0xF8, 255), outline=(0x0F, 0x2A, 0x4C, 255),
                            width=s(1))
        d.rectangle(box(x - 9, y - 4, x + 9, y + 1), fill=(0x2A, 0x44, 0x66, 255))
        led = GREEN if i % 3 else ORANGE
        d.ellipse(box(x + 6, y + 3, x + 9, y + 6), fill=led + (255,))
        d.ellipse(box(x - 9, y + 3, x - 6, y + 6), fill=(0x6B, 0xAF, 0xE7, 255))
    # The computer that runs the search.
    d.rounded_rectangle(box(cx - 22, cy - 17, cx + 22, cy + 13), radius=s(3),
                        fill=(0xF4, 0xF7, 0xFB, 255), outline=(0x0F, 0x2A, 0x4C, 255),
                        width=s(1.2))
    d.rectangle(box(cx - 18, cy - 13, cx + 18, cy + 8), fill=(0x3C, 0x8C, 0xD6, 255))
    d.polygon([(s(cx - 18), s(cy - 13)), (s(cx + 4), s(cy - 13)), (s(cx - 10), s(cy + 8)),
               (s(cx - 18), s(cy + 8))], fill=(255, 255, 255, 40))
    d.polygon([(s(cx - 6), s(cy + 13)), (s(cx + 6), s(cy + 13)), (s(cx + 9), s(cy + 20)),
               (s(cx - 9), s(cy + 20))], fill=(0xD8, 0xE1, 0xEC, 255))
    d.rounded_rectangle(box(cx - 15, cy + 19, cx + 15, cy + 22), radius=s(1),
                        fill=(0xD8, 0xE1, 0xEC, 255))


def welcome(bg_big):
    w, h = 567, 341
    img = bg_big.copy()
    d = ImageDraw.Draw(img, "RGBA")
    # Clear the list page's top bar: the welcome page is one open sheet.
    sheet = vgradient(s(w), s(299), (0xF5, 0xF7, 0xFA), (0xDF, 0xE4, 0xEC))
    ds = ImageDraw.Draw(sheet, "RGBA")
    for i in range(14):
        r = 520 + i * 9
        ds.ellipse(box(640 - r, 520 - r, 640 + r, 520 + r), outline=(255, 255, 255, 26), width=s(2))
    img.paste(sheet, (0, 0))
    # Left panel.
    panel_w = 176
    panel = vgradient(s(panel_w), s(299), (0x2B, 0x6C, 0xB0), DEEP)
    img.paste(panel, (0, 0))
    d = ImageDraw.Draw(img, "RGBA")
    d.rectangle(box(panel_w, 0, panel_w + 1, 299), fill=(0x0F, 0x2A, 0x4C, 255))
    d.rectangle(box(panel_w + 1, 0, panel_w + 3, 299), fill=HEADER + (255,))
    network_art(d, 0, 0, panel_w, 299)
    fcap = font(8.5, bold=True)
    cap = "Find  ·  Set up  ·  Enrol"
    tw = d.textlength(cap, font=fcap)
    d.text((s(panel_w / 2) - tw / 2, s(268)), cap, font=fcap, fill=(255, 255, 255, 210))

    # Title block.
    x = 200
    d.text((s(x), s(22)), "Welcome to the", font=font(11), fill=(0x44, 0x55, 0x6A))
    d.text((s(x - 1), s(36)), "Installation Wizard", font=font(21, bold=True), fill=NAVY)
    d.rectangle(box(x, 68, x + 70, 70), fill=HEADER + (255,))
    d.rectangle(box(x + 70, 68.8, 548, 69.4), fill=(0x6B, 0xAF, 0xE7, 120))

    body = [
        "This wizard finds the devices on your network,",
        "lets you change their network setup and hands",
        "the devices you choose to your application.",
        "",
        "Click Next to search for devices.",
    ]
    fb = font(10)
    y = 84
    for line in body:
        bold = line.startswith("Click")
        d.text((s(x), s(y)), line, font=font(10, bold=True) if bold else fb,
               fill=(0x22, 0x2C, 0x38))
        y += 15.5

    # The two device families.
    d.text((s(x), s(178)), "Supported device families", font=font(9, bold=True),
           fill=(0x44, 0x55, 0x6A))
    for i, (mark, name, tag) in enumerate(((velmora_mark, "Velmora", "device family"),
                                           (korvane_mark, "Korvane", "device family"))):
        cx = x + 8 + 22 + i * 176
        cy = 226
        card = box(x + i * 176, 194, x + i * 176 + 160, 258)
        d.rounded_rectangle(card, radius=s(6), fill=(255, 255, 255, 150),
                            outline=(0xB8, 0xC2, 0xD0, 255), width=s(1))
        mark(d, cx, cy, 21)
        d.text((s(cx + 30), s(cy - 16)), name, font=font(14, bold=True), fill=DEEP)
        d.text((s(cx + 31), s(cy + 4)), tag, font=font(8.5), fill=(0x55, 0x60, 0x70))
    d.text((s(x), s(272)), "No device is changed before you apply a setup.", font=font(8),
           fill=(0x5A, 0x66, 0x76))
    return img


# --------------------------------------------------------------------- glyphs


def glyph(name, face, paint):
    """A 16 x 16 button glyph on the face colour of the button it sits on."""
    n = 16
    img = Image.new("RGB", (s(n), s(n)), face)
    d = ImageDraw.Draw(img, "RGBA")
    paint(d)
    save(img, "GLYPH_" + name, (n, n))


def arrow(direction, colour):
    def paint(d):
        if direction > 0:
            pts = [(2, 6), (8, 6), (8, 2.5), (14, 8), (8, 13.5), (8, 10), (2, 10)]
        else:
            pts = [(14, 6), (8, 6), (8, 2.5), (2, 8), (8, 13.5), (8, 10), (14, 10)]
        d.polygon([(s(x), s(y)) for x, y in pts], fill=colour + (255,))
        d.line([(s(x), s(y)) for x, y in pts + [pts[0]]], fill=mix(colour, (0, 0, 0), 0.4),
               width=s(0.8), joint="curve")
    return paint


def cross(d):
    d.line([(s(3.5), s(3.5)), (s(12.5), s(12.5))], fill=RED + (255,), width=s(2.6))
    d.line([(s(3.5), s(12.5)), (s(12.5), s(3.5))], fill=RED + (255,), width=s(2.6))


def tick(d):
    d.line([(s(2.5), s(8.5)), (s(6.2), s(12.2)), (s(13.5), s(3.8))], fill=GREEN + (255,),
           width=s(2.6), joint="curve")


def magnifier(d):
    d.ellipse(box(2, 2, 11, 11), fill=(0xE8, 0xF2, 0xFB, 255), outline=NAVY + (255,),
              width=s(1.8))
    d.chord(box(3.5, 3.5, 9.5, 9.5), 180, 270, fill=(255, 255, 255, 200))
    d.line([(s(9.6), s(9.6)), (s(14), s(14))], fill=(0x3A, 0x2A, 0x1A, 255), width=s(2.8))


def plus(d):
    d.rounded_rectangle(box(1.5, 3, 10.5, 12.5), radius=s(1.2), fill=(0xE9, 0xF0, 0xF8, 255),
                        outline=NAVY + (255,), width=s(1))
    d.rectangle(box(3, 5, 9, 8.5), fill=(0x2A, 0x44, 0x66, 255))
    d.ellipse(box(8.5, 1, 15.5, 8), fill=GREEN + (255,), outline=(0x1D, 0x6B, 0x34, 255),
              width=s(0.7))
    d.line([(s(12), s(2.3)), (s(12), s(6.7))], fill=(255, 255, 255, 255), width=s(1.4))
    d.line([(s(9.8), s(4.5)), (s(14.2), s(4.5))], fill=(255, 255, 255, 255), width=s(1.4))


def globe(d):
    d.ellipse(box(1.5, 1.5, 14.5, 14.5), fill=(0x4A, 0x93, 0xD8, 255), outline=NAVY + (255,),
              width=s(1))
    line = (255, 255, 255, 200)
    d.ellipse(box(5, 1.8, 11, 14.2), outline=line, width=s(0.8))
    d.line([(s(8), s(1.8)), (s(8), s(14.2))], fill=line, width=s(0.8))
    d.line([(s(1.8), s(8)), (s(14.2), s(8))], fill=line, width=s(0.8))
    d.arc(box(2, -3, 14, 6), 30, 150, fill=line, width=s(0.8))
    d.arc(box(2, 10, 14, 19), 210, 330, fill=line, width=s(0.8))


def reload(d):
    """A clockwise circular arrow with its gap at the top."""
    c = (0x2E, 0x78, 0xC3, 255)
    cx, cy, r = 8, 8.6, 5.2
    d.arc(box(cx - r, cy - r, cx + r, cy + r), 300, 600 - 14, fill=c, width=s(2.1))
    a = math.radians(240 - 8)
    px, py = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)  # direction of travel
    nx, ny = math.cos(a), math.sin(a)  # outward
    tip = [(px + tx * 4.2, py + ty * 4.2), (px + nx * 3.0 - tx * 0.6, py + ny * 3.0 - ty * 0.6),
           (px - nx * 3.0 - tx * 0.6, py - ny * 3.0 - ty * 0.6)]
    d.polygon([(s(x), s(y)) for x, y in tip], fill=c)


def build_glyphs():
    glyph("NEXT", FACE_NEXT, arrow(1, (0x2E, 0x78, 0xC3)))
    glyph("CANCEL0", FACE_CANCEL0, cross)
    glyph("CANCEL", FACE, cross)
    glyph("BACK", FACE, arrow(-1, (0x2E, 0x78, 0xC3)))
    glyph("FINISH", FACE, tick)
    glyph("APPLY", FACE, tick)
    glyph("SEARCH", FACE, magnifier)
    glyph("ADD", FACE, plus)
    glyph("WEB", FACE, globe)
    glyph("RELOAD", FACE, reload)


def main():
    big = background_big()
    save(big, "BACKGROUND", (567, 341))
    save(welcome(big), "WELCOME", (567, 341))
    save(background_small(), "BACKGROUND1", (257, 298))
    save(logo(big, velmora_mark, "Velmora"), "VELMORA", (90, 80))
    save(logo(big, korvane_mark, "Korvane"), "KORVANE", (90, 80))
    build_glyphs()


if __name__ == "__main__":
    main()
