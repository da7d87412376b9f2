#!/usr/bin/python3
"""Draws the pictures of the wind-angle picker and of the ice wall thickness
dialog into this folder:

- conductorheight.jpg: a span of the line seen from the side and from above,
  with the wind blowing at an angle to the wire's axis;
- ang0.png, ang30.png, ang45.png, ang60.png, ang90.png: the wire's axis and
  the wind arrow at that angle;
- gm.png: the cross-section of an iced wire with the wire diameter d, the
  ice sleeve diameter D and the wall thickness b.

Our own plain drawings. Run it after changing a drawing; the files are kept
in the repository (python3-pil).
"""

import math
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
INK = (0, 0, 0)
WIRE = (20, 60, 160)
WIND = (200, 40, 30)
ICE = (175, 215, 240)
METAL = (150, 150, 150)
GROUND = (120, 80, 20)
FONTS = ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"]


def font(size):
    for path in FONTS:
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


def arrow(d, start, end, colour, width=3, head=12):
    d.line([start, end], fill=colour, width=width)
    ang = math.atan2(end[1] - start[1], end[0] - start[0])
    for side in (-1, 1):
        a = ang + math.pi - side * math.radians(25)
        d.line([end, (end[0] + head * math.cos(a), end[1] + head * math.sin(a))], fill=colour, width=width)


def arc_label(d, centre, radius, start_deg, end_deg, text, f, colour=INK):
    # Angles as on the screen: 0 to the right, growing clockwise.
    box = [centre[0] - radius, centre[1] - radius, centre[0] + radius, centre[1] + radius]
    lo, hi = sorted((start_deg, end_deg))
    if hi - lo > 0.5:
        d.arc(box, lo, hi, fill=colour, width=2)
    mid = math.radians((lo + hi) / 2)
    x = centre[0] + (radius + 16) * math.cos(mid)
    y = centre[1] + (radius + 16) * math.sin(mid)
    d.text((x, y), text, fill=colour, font=f, anchor="mm")


def tower(d, x, ground, top):
    d.line([(x - 18, ground), (x - 5, top)], fill=INK, width=3)
    d.line([(x + 18, ground), (x + 5, top)], fill=INK, width=3)
    d.line([(x - 28, top + 12), (x + 28, top + 12)], fill=INK, width=3)
    for k in range(4):
        y0 = ground - (ground - top) * k / 4
        y1 = ground - (ground - top) * (k + 1) / 4
        d.line([(x - 18 + 13 * k / 4, y0), (x + 18 - 13 * (k + 1) / 4, y1)], fill=INK, width=1)


def conductor_height():
    w, h = 580, 250
    img = Image.new("RGB", (w, h), (255, 255, 255))
    d = ImageDraw.Draw(img)
    f, small = font(15), font(13)

    # Side view: two towers, the wire sagging between them, its height.
    ground = 140
    left, right, top = 60, 320, 30
    d.line([(10, ground), (370, ground)], fill=GROUND, width=2)
    tower(d, left, ground, top)
    tower(d, right, ground, top)
    pts = []
    for i in range(41):
        t = i / 40
        x = left + 28 + (right - left - 56) * t
        pts.append((x, top + 12 + 45 * 4 * t * (1 - t)))
    d.line(pts, fill=WIRE, width=3)
    mid = pts[20]
    arrow(d, (mid[0], ground), (mid[0], mid[1] + 3), INK, width=1, head=7)
    arrow(d, (mid[0], mid[1] + 3), (mid[0], ground), INK, width=1, head=7)
    d.text((mid[0] + 8, (mid[1] + ground) / 2), "h", fill=INK, font=f, anchor="lm")
    d.text((190, 162), "Вид сбоку", fill=INK, font=f, anchor="mm")

    # Plan: the wire's axis and the wind at the angle α to it.
    cx, cy = 475, 110
    d.line([(390, cy), (575, cy)], fill=WIRE, width=4)
    d.text((575, cy + 14), "ось провода", fill=WIRE, font=small, anchor="rm")
    a = math.radians(50)
    start = (cx - 95 * math.cos(a), cy - 95 * math.sin(a))
    arrow(d, start, (cx - 6 * math.cos(a), cy - 6 * math.sin(a)), WIND, width=3)
    d.text((start[0] - 4, start[1] - 10), "ветер", fill=WIND, font=small, anchor="rm")
    arc_label(d, (cx, cy), 36, 180, 230, "α", f)
    d.text((475, 162), "Вид сверху", fill=INK, font=f, anchor="mm")

    d.text((290, 200), "h — высота подвеса провода над землёй", fill=INK, font=f, anchor="mm")
    d.text((290, 228), "α — угол между направлением ветра и осью провода", fill=INK, font=f, anchor="mm")
    img.save(os.path.join(HERE, "conductorheight.jpg"), quality=92)


def angle_picture(angle):
    size = 90
    img = Image.new("RGBA", (size, size), (255, 255, 255, 0))
    d = ImageDraw.Draw(img)
    f = font(14)
    cy = 56
    cx = 45
    d.line([(5, cy), (size - 5, cy)], fill=WIRE, width=4)
    # The wind comes from the upper left and reaches the wire at the centre.
    a = math.radians(angle)
    length = 40
    if angle == 0:
        start, end = (6, cy - 12), (size - 10, cy - 12)
    else:
        start = (cx - length * math.cos(a), cy - length * math.sin(a))
        end = (cx - 5 * math.cos(a), cy - 5 * math.sin(a))
    arrow(d, start, end, WIND, width=3, head=10)
    if angle:
        arc_label(d, (cx, cy), 20, 180, 180 + angle, "", f)
    d.text((size / 2, size - 11), "%d°" % angle, fill=INK, font=f, anchor="mm")
    img.save(os.path.join(HERE, "ang%d.png" % angle))


def ice_sleeve():
    w, h = 300, 220
    img = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    d = ImageDraw.Draw(img)
    f = font(15)
    cx, cy = 120, 110
    big, small = 80, 30
    d.ellipse([cx - big, cy - big, cx + big, cy + big], fill=ICE, outline=INK, width=2)
    d.ellipse([cx - small, cy - small, cx + small, cy + small], fill=METAL, outline=INK, width=2)
    # D across the sleeve, d across the wire, b the wall.
    y = cy + big + 14
    d.line([(cx - big, cy), (cx - big, y + 4)], fill=INK, width=1)
    d.line([(cx + big, cy), (cx + big, y + 4)], fill=INK, width=1)
    arrow(d, (cx, y), (cx - big, y), INK, width=1, head=7)
    arrow(d, (cx, y), (cx + big, y), INK, width=1, head=7)
    d.text((cx, y - 9), "D", fill=INK, font=f, anchor="mm")
    arrow(d, (cx, cy), (cx - small, cy), INK, width=1, head=6)
    arrow(d, (cx, cy), (cx + small, cy), INK, width=1, head=6)
    d.text((cx, cy - 10), "d", fill=INK, font=f, anchor="mm")
    mb = cx + (small + big) // 2
    arrow(d, (mb, cy), (cx + small, cy), INK, width=1, head=6)
    arrow(d, (mb, cy), (cx + big, cy), INK, width=1, head=6)
    d.text((mb, cy - 11), "b", fill=INK, font=f, anchor="mm")
    d.text((cx + big + 12, cy - 50), "гололёд, γ", fill=INK, font=font(13), anchor="lm")
    d.line([(cx + big + 10, cy - 50), (cx + 50, cy - 45)], fill=INK, width=1)
    d.text((cx + big + 12, cy + 50), "провод", fill=INK, font=font(13), anchor="lm")
    d.line([(cx + big + 10, cy + 50), (cx + 12, cy + 18)], fill=INK, width=1)
    img.save(os.path.join(HERE, "gm.png"))


if __name__ == "__main__":
    conductor_height()
    for angle in (0, 30, 45, 60, 90):
        angle_picture(angle)
    ice_sleeve()
