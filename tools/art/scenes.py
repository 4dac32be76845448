"""The loading screen's key art (the world map itself is tools/art/map.py). It is drawn from
seeded random numbers, so it comes out the same on every run; change a seed to get another world.
"""

import math
import random

import palette as P
from svg import Svg, circle, num, polygon, smooth_closed, smooth_open


def _blob(rng, cx, cy, rx, ry, count, roughness=0.22):
    """A closed, coast-like outline: an ellipse bent by a few random harmonics."""
    harmonics = [(k, roughness * rng.uniform(0.5, 1.0) / k ** 0.85, rng.uniform(0, 2 * math.pi))
                 for k in range(2, 17)]
    points = []
    for i in range(count):
        a = 2 * math.pi * i / count
        r = 1 + sum(amp * math.sin(k * a + phase) for k, amp, phase in harmonics)
        points.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    return points


def _house(x, y, k):
    """Walls and roof of one small house as two path fragments."""
    w, h = 9 * k, 7 * k
    walls = f"M{num(x - w / 2, 1)},{num(y, 1)}h{num(w, 1)}v{num(-h, 1)}h{num(-w, 1)}Z"
    roof = (f"M{num(x - w / 2 - 2 * k, 1)},{num(y - h, 1)}L{num(x, 1)},{num(y - h - 7 * k, 1)}"
            f"L{num(x + w / 2 + 2 * k, 1)},{num(y - h, 1)}Z")
    return walls, roof


# --- loading key art ------------------------------------------------------------------------

KEY_W, KEY_H = 540, 960
HORIZON = 500
VANISH = (270, 300)


def _ground(y):
    """How far toward the viewer a row of the ground is (0 at the horizon, 1 at the bottom)."""
    return (y - HORIZON) / (KEY_H - HORIZON)


def _project(u, v):
    """Map a point of the flat world (u across -1..1, v depth 0 far .. 1 near) onto the
    picture: a simple perspective toward the vanishing point."""
    depth = 0.18 + 0.82 * v * v
    y = HORIZON + (KEY_H - HORIZON) * v * v
    x = VANISH[0] + u * 700 * depth
    return x, y


def loading_keyart():
    rng = random.Random(666)
    s = Svg(KEY_W, KEY_H)
    s.add("rect", width=KEY_W, height=KEY_H,
          fill=s.linear([(0, "#07050B"), (0.3, "#120D19"), (0.5, "#24172A"),
                         (0.53, "#3A2228")]))

    # Stars, thinning toward the horizon.
    for opacity, count, size in ((0.35, 70, 1.1), (0.6, 35, 1.5), (0.9, 12, 2.1)):
        stars = []
        for _ in range(count):
            x, y = rng.uniform(0, KEY_W), rng.uniform(0, HORIZON - 40) ** 1.0
            if rng.random() < y / HORIZON:
                y = rng.uniform(0, HORIZON * 0.5)
            stars.append(circle(x, y, size * rng.uniform(0.7, 1.1)))
        s.add("path", d="".join(stars), fill=P.TEXT, fill_opacity=opacity)
    s.add("circle", cx=452, cy=96, r=60, fill=s.radial([(0, "#F4EDE1", 0.18), (1, "#F4EDE1", 0)]))
    s.add("path", d="M452,72A24,24 0 1 0 470,112A19,19 0 1 1 452,72Z", fill="#E9DCC0",
          fill_opacity=0.85)

    # Clouds of ash low in the sky, lit from below by the gate: stacked flat ellipses read
    # as soft as a gradient would and keep to what the rasterizer draws well.
    for i in range(6):
        x, y = rng.uniform(-40, KEY_W + 40), rng.uniform(380, 470)
        rx, ry = rng.uniform(90, 160), rng.uniform(12, 20)
        for k in (1.0, 0.72, 0.45):
            s.add("ellipse", cx=round(x, 1), cy=round(y, 1), rx=round(rx * k, 1),
                  ry=round(ry * k, 1), fill="#6A3030", fill_opacity=0.12)

    # The parchment world under the night: land near, fading into the dark at the horizon.
    s.add("rect", y=HORIZON, width=KEY_W, height=KEY_H - HORIZON,
          fill=s.linear([(0, "#3A2E28"), (0.25, "#6E5C42"), (1, "#8F7A55")]))
    for _ in range(6):
        u, v = rng.uniform(-1.1, 1.1), rng.uniform(0.25, 0.95)
        if abs(u) < 0.25:
            continue
        points = []
        for du, dv in _blob(rng, 0, 0, 0.28, 0.09, 20, 0.25):
            points.append(_project(u + du, min(1.05, max(0.02, v + dv))))
        s.add("path", d=smooth_closed(points), fill="#2E4350", fill_opacity=0.9, stroke="#4A3A28",
              stroke_width=1.5)
    fields = []
    for _ in range(40):
        u, v = rng.uniform(-1.2, 1.2), rng.uniform(0.15, 1.0)
        w, d = rng.uniform(0.03, 0.07), rng.uniform(0.02, 0.04)
        fields.append(polygon([_project(u, v), _project(u + w, v), _project(u + w, v + d),
                               _project(u, v + d)], 1))
    s.add("path", d="".join(fields), fill="#A8935E", fill_opacity=0.35)
    houses = []
    for _ in range(28):
        u, v = rng.uniform(-1.2, 1.2), rng.uniform(0.2, 1.0)
        x, y = _project(u, v)
        k = 0.25 + 0.8 * v * v
        walls, roof = _house(x, y, k)
        houses.append(walls + roof)
    s.add("path", d="".join(houses), fill="#2A1E14", fill_opacity=0.7)
    grid = []
    for i in range(-12, 13):
        x1, y1 = _project(i / 6, 0)
        x2, y2 = _project(i / 6, 1)
        grid.append(f"M{num(x1, 1)},{num(y1, 1)}L{num(x2, 1)},{num(y2, 1)}")
    for j in range(1, 16):
        v = j / 15
        _, y = _project(0, v)
        grid.append(f"M0,{num(y, 1)}H{KEY_W}")
    s.add("path", d="".join(grid), stroke=P.INK, stroke_opacity=0.3, stroke_width=1)
    s.add("rect", y=HORIZON - 10, width=KEY_W, height=200,
          fill=s.linear([(0, "#24172A"), (0.1, "#24172A", 0.9), (1, "#24172A", 0)]))

    # The gate's light spilling over the land and into the sky.
    s.add("ellipse", cx=270, cy=720, rx=330, ry=120,
          fill=s.radial([(0, P.GLOW, 0.55), (0.5, P.HEAT_LOW, 0.22), (1, P.HEAT_LOW, 0)]))
    s.add("path", d="M270,330L200,700H340Z",
          fill=s.linear([(0, P.GLOW, 0), (1, P.GLOW, 0.22)]))
    s.add("circle", cx=270, cy=600, r=230,
          fill=s.radial([(0, "#FFD590", 0.45), (0.35, P.HEAT_LOW, 0.18), (1, P.CORRUPTION, 0)]))

    # The gate: two horned pillars, an arch of dark stone, the portal burning inside.
    s.add("ellipse", cx=270, cy=742, rx=150, ry=22, fill="#07050B", fill_opacity=0.6)
    portal = "M198,735V585A72,72 0 0 1 342,585V735Z"
    s.add("path", d=portal,
          fill=s.radial([(0, "#FFFBEA"), (0.22, "#FFE2A0"), (0.5, P.GLOW), (0.78, P.HEAT_LOW),
                         (1, "#5A1A3A")], 0.5, 0.62, 0.6))
    swirl = []
    for k in range(5):
        a0 = k * 2 * math.pi / 5
        pts = []
        for i in range(12):
            t = i / 11
            a = a0 + t * 3.2
            r = 8 + 62 * t
            pts.append((270 + r * math.cos(a), 640 + r * 1.25 * math.sin(a)))
        swirl.append(smooth_open(pts))
    s.add("path", d="".join(swirl), fill="none", stroke="#FFF4D6", stroke_opacity=0.35,
          stroke_width=3, stroke_linecap="round")
    stone = s.linear([(0, "#4A3A4E"), (0.5, "#2A2030"), (1, "#120D16")], 0, 0, 1, 0)
    arch = "M168,740V585A102,102 0 0 1 372,585V740H342V585A72,72 0 0 0 198,585V740Z"
    s.add("path", d=arch, fill=stone, stroke="#07050B", stroke_width=3, stroke_linejoin="round")
    s.add("path", d="M198,585A72,72 0 0 1 342,585", fill="none", stroke=P.GLOW,
          stroke_opacity=0.85, stroke_width=3)
    s.add("path", d="M170,585A100,100 0 0 1 370,585", fill="none", stroke=P.GOLD,
          stroke_opacity=0.5, stroke_width=2)
    horns = ("M196,512C172,490 156,456 160,420C140,456 146,500 180,530Z"
             "M344,512C368,490 384,456 380,420C400,456 394,500 360,530Z")
    s.add("path", d=horns, fill=s.linear([(0, "#D8C8B0"), (0.5, "#8A7A6A"), (1, "#3A2E2A")]),
          stroke="#07050B", stroke_width=3, stroke_linejoin="round")
    keystone = polygon([(252, 478), (288, 478), (282, 508), (258, 508)])
    s.add("path", d=keystone, fill="#3A2E3E", stroke="#07050B", stroke_width=3)
    s.add("circle", cx=270, cy=492, r=7, fill=s.radial([(0, "#FFF4D6"), (0.5, P.GLOW),
                                                        (1, P.HEAT_LOW)]))
    runes = []
    for k in range(9):
        a = math.radians(180 + 22.5 * k)
        x, y = 270 + 87 * math.cos(a), 585 + 87 * math.sin(a)
        runes.append(circle(x, y, 2.6))
    for y in range(610, 735, 24):
        runes.append(circle(183, y, 2.6) + circle(357, y, 2.6))
    s.add("path", d="".join(runes), fill=P.GLOW, fill_opacity=0.9)
    s.add("path", d="M150,740H390L402,760H138Z", fill="#1E1622", stroke="#07050B",
          stroke_width=2)

    # Embers rising from the gate: a soft halo and a hot core each.
    halo = s.radial([(0, P.GLOW, 0.7), (0.4, P.HEAT_LOW, 0.3), (1, P.HEAT_LOW, 0)])
    cores = []
    for _ in range(75):
        y = rng.uniform(240, 800)
        spread = 40 + (800 - y) * 0.45
        x = 270 + rng.gauss(0, spread * 0.55)
        r = rng.uniform(1.2, 3.2) * (0.7 if y < 420 else 1.0)
        s.add("circle", cx=round(x, 1), cy=round(y, 1), r=round(r * 4, 1), fill=halo,
              fill_opacity=round(rng.uniform(0.5, 1.0), 2))
        cores.append(circle(x, y, r))
    s.add("path", d="".join(cores), fill="#FFE9B8")

    # Night closes in at the sides and under the progress bar.
    s.add("rect", width=KEY_W, height=KEY_H,
          fill=s.linear([(0, "#07050B", 0.75), (0.22, "#07050B", 0), (0.78, "#07050B", 0),
                         (1, "#07050B", 0.75)], 0, 0, 1, 0))
    s.add("rect", y=780, width=KEY_W, height=180,
          fill=s.linear([(0, "#07050B", 0), (0.6, "#07050B", 0.75), (1, "#07050B", 0.92)]))
    return "loading_keyart", s, None


ALL = [loading_keyart]
