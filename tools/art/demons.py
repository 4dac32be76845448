"""The demons: a portrait (head and shoulders), a full figure and a locked silhouette for every
demon of the default content, the card frame of each rarity, and the tech tree's sprites (target
icons, slot states, the doors of a locked tech, the stat icons).

Every demon is drawn from its clan's family of shapes — destroyers hulking with ram horns and
tusks, corruptors slender and hooded with a third eye, wanderers lanky with swept antlers, a
cloak and a lantern — varied by its id (skin tone, horn size, grin, markings). Rarity shows in the
details: rare demons wear pauldrons in the rarity colour, epic ones add glowing runes and wings,
legendary ones a crown of fire. Everything is chunky and outlined in ink so it reads at 64 points.
The demons list is content/title/demons.json (id, rarity, clan).
"""

import json
import math
import os
import random

import palette as P
from svg import Svg, circle, num, round_rect, smooth_closed, transform_points
from svg import polygon as svg_polygon

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RARITY_NAMES = ["common", "rare", "epic", "legendary"]
CLAN_NAMES = ["destroyer", "corruptor", "wanderer"]
INK = "#1A1020"

# Skin tones per clan: the demon's own tone is picked between the two by its id.
SKIN = {
    "destroyer": ("#D2452F", "#A8322A"),
    "corruptor": ("#8A4AB0", "#5E2F86"),
    "wanderer": ("#2F9C93", "#3A6F9A"),
}


def load_demons():
    with open(os.path.join(ROOT, "content", "title", "demons.json"), encoding="utf-8") as f:
        rows = json.load(f)["demons"]
    return [{"id": r["id"], "rarity": RARITY_NAMES[r["rarity"]], "clan": CLAN_NAMES[r["clanId"]]}
            for r in rows]


class Look:
    """One demon's choices, fixed by its id."""

    def __init__(self, demon):
        rng = random.Random(demon["id"] * 7919 + 17)
        self.id = demon["id"]
        self.clan = demon["clan"]
        self.rarity = demon["rarity"]
        self.rank = RARITY_NAMES.index(self.rarity)
        a, b = SKIN[self.clan]
        self.skin = P.mix(a, b, rng.uniform(0, 1))
        self.horn = rng.uniform(0.85, 1.2)
        self.grin = rng.uniform(0.7, 1.1)
        self.eye = rng.choice([P.GLOW, "#FFE066", "#9CFF6B", "#7FE3FF"])
        self.brow = rng.uniform(-4, 6)
        self.mark = rng.randint(0, 2)
        self.horn_colour = rng.choice(["#F1E4CC", "#D9C7A6", "#3A2C32"])
        self.accent = P.RARITY[self.rarity]
        # Two horn shapes per clan: demons of one clan and rarity differ at a glance.
        self.variant = (demon["id"] // 3) % 2


# --- drawing helpers ---------------------------------------------------------------------

def ink(s, d, fill, width=6, silhouette=None):
    """A chunky shape: the ink outline stroked under the fill. In a silhouette every piece is
    one dark fill with a pale rim."""
    if silhouette is not None:
        s.add("path", d=d, fill="none", stroke="#8C78A0", stroke_opacity=0.75,
              stroke_width=width, stroke_linejoin="round")
        silhouette.append(d)
        return
    s.add("path", d=d, fill=INK, stroke=INK, stroke_width=width, stroke_linejoin="round")
    s.add("path", d=d, fill=fill)


def shade(s, colour):
    """The top-lit fill of a colour, defined once per sprite however often it is used."""
    made = s.__dict__.setdefault("shades", {})
    if colour not in made:
        made[colour] = s.linear([(0, P.lighter(colour, 0.28)), (0.55, colour), (1, P.darker(colour, 0.35))])
    return made[colour]


def mirror(points, cx):
    return [(2 * cx - x, y) for x, y in points]


def curve(points):
    # Whole points are fine at 256 and keep the files small (the browser build downloads them).
    return smooth_closed(points, places=0)


def polygon(points):
    return svg_polygon(points, places=0)


# --- the head ----------------------------------------------------------------------------

def head(s, look, cx, cy, k, sil=None):
    """The demon's head centred at (cx, cy); k scales it (1: about 120 points wide)."""
    skin = shade(s, look.skin) if sil is None else None
    horn_fill = shade(s, look.horn_colour) if sil is None else None
    t = lambda pts: transform_points(pts, cx, cy, k)  # noqa: E731

    # Horns first: behind the head.
    h = look.horn
    if look.clan == "destroyer" and look.variant == 0:
        horn = [(-38, -30), (-62, -38), (-82 * h, -62 * h), (-78 * h, -96 * h), (-66 * h, -78 * h),
                (-60, -58), (-44, -48), (-30, -44)]
    elif look.clan == "destroyer":
        # Ram horns curling down beside the face.
        horn = [(-34, -50), (-70, -62 * h), (-96 * h, -34), (-88 * h, 4), (-70, 8), (-78, -20),
                (-62, -40), (-40, -34)]
    elif look.clan == "corruptor" and look.variant == 0:
        horn = [(-20, -52), (-30, -78 * h), (-26, -104 * h), (-14, -80 * h), (-8, -58)]
    elif look.clan == "corruptor":
        # Thin horns swept far back like a hood's points.
        horn = [(-24, -50), (-56, -70 * h), (-92 * h, -74 * h), (-60, -56), (-34, -40)]
    elif look.variant == 0:
        horn = [(-30, -40), (-56, -64 * h), (-64 * h, -100 * h), (-52, -74 * h), (-60 * h, -80 * h),
                (-40, -58), (-24, -50)]
    else:
        # Short stag tines under a traveller's hood.
        horn = [(-26, -48), (-40, -74 * h), (-54 * h, -86 * h), (-44, -66 * h), (-30, -70 * h),
                (-18, -52)]
    for side in (horn, mirror(horn, 0)):
        ink(s, curve(t(side)), horn_fill, 6, sil)
    if look.clan == "corruptor":
        # A crest of small spikes over the brow.
        for x in (-8, 8):
            spike = [(x - 7, -56), (x * 1.6, -84 * h), (x + 7, -56)]
            ink(s, polygon(t(spike)), horn_fill, 5, sil)

    # Ears.
    ear = [(-50, -6), (-84, -22), (-58, 14)]
    for side in (ear, mirror(ear, 0)):
        ink(s, polygon(t(side)), skin, 6, sil)

    # The face: square jaw (destroyer), pointed chin (corruptor), long face (wanderer).
    if look.clan == "destroyer":
        face = [(0, -58), (38, -52), (58, -22), (60, 14), (50, 42), (24, 58), (0, 60), (-24, 58),
                (-50, 42), (-60, 14), (-58, -22), (-38, -52)]
    elif look.clan == "corruptor":
        face = [(0, -64), (36, -54), (52, -24), (48, 10), (30, 40), (0, 66), (-30, 40), (-48, 10),
                (-52, -24), (-36, -54)]
    else:
        face = [(0, -60), (34, -52), (48, -20), (46, 20), (34, 52), (0, 70), (-34, 52), (-46, 20),
                (-48, -20), (-34, -52)]
    ink(s, curve(t(face)), skin, 7, sil)
    if sil is not None:
        return

    # Markings by id: war paint stripes, spots or a scar.
    mark = P.darker(look.skin, 0.35)
    if look.mark == 0:
        for x in (-30, 30):
            s.add("path", d=polygon(t([(x - 6, -6), (x + 6, -6), (x + 2, 18), (x - 2, 18)])),
                  fill=mark, fill_opacity=0.8)
    elif look.mark == 1:
        for x, y, r in ((-34, -30, 5), (-26, -40, 3.5), (36, -34, 4), (28, -42, 3)):
            px, py = t([(x, y)])[0]
            s.add("path", d=circle(px, py, r * k), fill=mark, fill_opacity=0.8)
    else:
        s.add("path", d="M" + " L".join(f"{num(x)},{num(y)}" for x, y in t([(16, -44), (30, -8)])),
              stroke=mark, stroke_width=4 * k, stroke_linecap="round", fill="none")
    # A soft light on the brow.
    bx, by = t([(-14, -36)])[0]
    s.add("path", d=circle(bx, by, 16 * k), fill="#FFFFFF", fill_opacity=0.12)

    # Eyes: glowing, slanted, with slit pupils; corruptors carry a third on the brow.
    eye = [(-40, -14 + look.brow * 0.3), (-14, -6), (-20, 4), (-38, 0)]
    for side in (eye, mirror(eye, 0)):
        pts = t(side)
        s.add("path", d=polygon(pts), fill=INK, stroke=INK, stroke_width=5 * k, stroke_linejoin="round")
        s.add("path", d=polygon(pts), fill=look.eye)
        mx = sum(x for x, _ in pts) / 4
        my = sum(y for _, y in pts) / 4
        s.add("path", d=polygon([(mx - 2 * k, my - 6 * k), (mx + 2 * k, my - 6 * k),
                                 (mx + 2 * k, my + 5 * k), (mx - 2 * k, my + 5 * k)]), fill=INK)
    if look.clan == "corruptor":
        ex, ey = t([(0, -34)])[0]
        s.add("path", d=circle(ex, ey, 11 * k), fill=INK)
        s.add("path", d=circle(ex, ey, 8 * k), fill=look.eye)
        s.add("path", d=circle(ex, ey, 3.5 * k), fill=INK)
    # Brows: heavy and angry.
    brow = [(-46, -24 - look.brow), (-10, -14), (-12, -8), (-44, -16 - look.brow)]
    for side in (brow, mirror(brow, 0)):
        s.add("path", d=polygon(t(side)), fill=INK)

    # The grin: a dark mouth with teeth; destroyers show tusks.
    g = look.grin
    mouth = [(-30 * g, 22), (30 * g, 22), (20 * g, 40), (0, 46), (-20 * g, 40)]
    s.add("path", d=curve(t(mouth)), fill=INK, stroke=INK, stroke_width=4 * k, stroke_linejoin="round")
    s.add("path", d=curve(t([(x * 0.8, y + 4) for x, y in mouth])), fill="#4A1424")
    teeth = []
    for i in range(5):
        x = -22 * g + i * 11 * g
        teeth.append(polygon(t([(x - 4, 23), (x + 4, 23), (x, 31)])))
    s.add("path", d="".join(teeth), fill="#FFF6E6")
    if look.clan == "destroyer":
        for side in ([(-26, 30), (-18, 28), (-30, 6)], [(26, 30), (18, 28), (30, 6)]):
            ink(s, polygon(t(side)), "#FFF6E6", 4, None)

    # Legendary demons wear a crown of fire.
    if look.rank == 3:
        flames = []
        for i, x in enumerate((-36, -18, 0, 18, 36)):
            top = -96 if i == 2 else -84 if i in (1, 3) else -76
            flames.append(curve(t([(x - 10, -56), (x - 6, -66), (x, top), (x + 6, -66), (x + 10, -56)])))
        for d in flames:
            s.add("path", d=d, fill=INK, stroke=INK, stroke_width=5 * k, stroke_linejoin="round")
        fire = s.linear([(0, "#FFF1A8"), (0.5, P.GLOW), (1, P.HEAT_LOW)], 0, 0, 0, 1)
        for d in flames:
            s.add("path", d=d, fill=fire)
        band = polygon(t([(-42, -62), (42, -62), (38, -50), (-38, -50)]))
        ink(s, band, shade(s, look.accent), 4, None)


# --- the body ----------------------------------------------------------------------------

def shoulders(s, look, cx, top, width, sil=None):
    """Chest and shoulders from `top` down to the bottom of a 256 box (the portrait's)."""
    w = width
    if look.clan == "destroyer":
        body = [(cx - w, 256), (cx - w * 0.96, top + 40), (cx - w * 0.7, top + 6), (cx - w * 0.3, top),
                (cx + w * 0.3, top), (cx + w * 0.7, top + 6), (cx + w * 0.96, top + 40), (cx + w, 256)]
    elif look.clan == "corruptor":
        body = [(cx - w * 0.85, 256), (cx - w * 0.8, top + 50), (cx - w * 0.45, top + 8), (cx, top - 6),
                (cx + w * 0.45, top + 8), (cx + w * 0.8, top + 50), (cx + w * 0.85, 256)]
    else:
        body = [(cx - w * 0.9, 256), (cx - w * 0.86, top + 44), (cx - w * 0.5, top + 10), (cx - w * 0.2, top),
                (cx + w * 0.2, top), (cx + w * 0.5, top + 10), (cx + w * 0.86, top + 44), (cx + w * 0.9, 256)]
    if sil is not None:
        ink(s, polygon(body), None, 7, sil)
        return
    cloth = {"destroyer": "#3A2A2A", "corruptor": "#2A1838", "wanderer": "#1E3036"}[look.clan]
    ink(s, polygon(body), shade(s, look.skin if look.clan == "destroyer" else cloth), 7)
    if look.clan == "corruptor":
        # The hood's rim around the neck.
        s.add("path", d=curve([(cx - w * 0.5, top + 16), (cx, top - 2), (cx + w * 0.5, top + 16),
                               (cx, top + 40)]), fill=P.darker(cloth, 0.3))
    if look.clan == "wanderer":
        # The cloak's clasp.
        s.add("path", d=circle(cx, top + 34, 9), fill=INK)
        s.add("path", d=circle(cx, top + 34, 6), fill=P.GOLD)
    if look.rank >= 1:
        # Pauldrons in the rarity colour.
        for side in (-1, 1):
            x = cx + side * w * 0.78
            pad = curve([(x - 30, top + 40), (x - 22, top + 14), (x, top + 4), (x + 22, top + 14),
                         (x + 30, top + 40), (x, top + 48)])
            ink(s, pad, shade(s, look.accent), 6)
            s.add("path", d=polygon([(x - 4, top + 10), (x + 4, top + 10), (x, top - 10)]), fill="#F1E4CC",
                  stroke=INK, stroke_width=3, stroke_linejoin="round")
    if look.rank >= 2:
        # Runes that glow on the chest.
        rune = [(cx - 14, top + 70), (cx, top + 56), (cx + 14, top + 70), (cx, top + 92)]
        s.add("path", d=polygon(rune), fill="none", stroke=look.accent, stroke_width=5, stroke_linejoin="round")
        s.add("path", d=circle(cx, top + 74, 18), fill=s.radial([(0, look.accent, 0.55), (1, look.accent, 0)]))


def wings(s, look, cx, cy, span, sil=None):
    wing = [(cx - 20, cy + 10), (cx - span * 0.55, cy - span * 0.45), (cx - span, cy - span * 0.5),
            (cx - span * 0.8, cy - span * 0.1), (cx - span * 0.92, cy + span * 0.2),
            (cx - span * 0.62, cy + span * 0.12), (cx - span * 0.6, cy + span * 0.38),
            (cx - span * 0.34, cy + span * 0.22), (cx - 20, cy + 50)]
    membrane = P.darker(look.skin, 0.45) if sil is None else None
    for side in (wing, mirror(wing, cx)):
        ink(s, polygon(side), membrane, 6, sil)


def portrait_background(s, look):
    clan = P.CLAN[look.clan]
    s.add("path", d=round_rect(0, 0, 256, 256, 28),
          fill=s.radial([(0, P.lighter(clan, 0.15)), (0.55, P.mix(clan, P.PANEL_DARK, 0.55)), (1, P.PANEL_DARK)],
                        0.5, 0.42, 0.72))
    # Embers drifting behind the demon.
    rng = random.Random(look.id * 31 + 5)
    for _ in range(9):
        x, y, r = rng.uniform(20, 236), rng.uniform(16, 150), rng.uniform(2, 4.5)
        s.add("path", d=circle(x, y, r), fill=P.GLOW, fill_opacity=0.45)


def portrait(demon):
    look = Look(demon)

    def build():
        s = Svg(256, 256)
        portrait_background(s, look)
        if look.rank >= 2:
            wings(s, look, 128, 150, 124)
        shoulders(s, look, 128, 178, 112)
        head(s, look, 128, 118, 1.0)
        # The rarity's rim, thick enough to read at 64 points.
        s.add("path", d=round_rect(4, 4, 248, 248, 26), fill="none", stroke=INK, stroke_width=8)
        s.add("path", d=round_rect(4, 4, 248, 248, 26), fill="none", stroke=look.accent, stroke_width=5)
        return f"demon_portrait_{look.id}", s, None
    build.__name__ = f"demon_portrait_{look.id}"
    return build


def figure_parts(s, look, sil=None):
    """The whole demon in a 240 x 280 box, standing on its shadow."""
    cx = 120
    if look.rank >= 2:
        wings(s, look, cx, 120, 112, sil)
    skin = shade(s, look.skin) if sil is None else None
    cloth = {"destroyer": "#3A2A2A", "corruptor": "#2A1838", "wanderer": "#1E3036"}[look.clan]
    cloth_fill = shade(s, cloth) if sil is None else None
    # A tail behind the legs.
    tail = "M150,230C196,236 214,206 204,180C222,194 224,224 196,244C178,254 156,248 150,240Z"
    ink(s, tail, skin, 6, sil)
    if sil is None:
        s.add("path", d=polygon([(200, 176), (214, 168), (212, 186)]), fill=INK)

    if look.clan == "destroyer":
        legs = [polygon([(86, 196), (116, 196), (112, 262), (80, 262)]),
                polygon([(124, 196), (154, 196), (160, 262), (128, 262)])]
        torso = curve([(62, 116), (120, 100), (178, 116), (172, 170), (150, 206), (90, 206), (68, 170)])
        arms = [curve([(66, 120), (40, 150), (30, 196), (52, 204), (66, 164), (80, 136)]),
                curve([(174, 120), (200, 150), (210, 196), (188, 204), (174, 164), (160, 136)])]
        fists = [circle(40, 204, 18), circle(200, 204, 18)]
        head_at, head_k = (120, 78), 0.62
    elif look.clan == "corruptor":
        legs = []
        torso = curve([(84, 112), (120, 100), (156, 112), (170, 190), (186, 262), (120, 268), (54, 262),
                       (70, 190)])
        arms = [curve([(88, 118), (60, 150), (52, 186), (66, 190), (80, 156), (96, 136)]),
                curve([(152, 118), (180, 150), (188, 186), (174, 190), (160, 156), (144, 136)])]
        fists = [circle(58, 192, 11), circle(182, 192, 11)]
        head_at, head_k = (120, 76), 0.58
    else:
        legs = [polygon([(98, 200), (114, 200), (110, 264), (92, 264)]),
                polygon([(126, 200), (142, 200), (148, 264), (130, 264)])]
        torso = curve([(88, 110), (120, 100), (152, 110), (160, 170), (176, 234), (120, 226), (64, 234),
                       (80, 170)])
        arms = [curve([(90, 116), (68, 150), (60, 190), (72, 194), (84, 156), (98, 134)]),
                curve([(150, 116), (172, 150), (180, 190), (168, 194), (156, 156), (142, 134)])]
        fists = [circle(66, 196, 10), circle(174, 196, 10)]
        head_at, head_k = (120, 74), 0.56

    for leg in legs:
        ink(s, leg, skin, 6, sil)
    if legs and sil is None:
        for x in (96, 144):
            s.add("path", d=polygon([(x - 20, 262), (x + 18, 262), (x + 22, 270), (x - 22, 270)]), fill=INK)
    body_fill = skin if look.clan == "destroyer" else cloth_fill
    for arm in arms:
        ink(s, arm, skin if look.clan == "destroyer" else cloth_fill, 6, sil)
    ink(s, torso, body_fill, 7, sil)
    for fist in fists:
        ink(s, fist, skin, 6, sil)

    if look.clan == "wanderer":
        # The hooked staff with its lantern, held in the right hand.
        staff = "M178,110L182,262"
        if sil is None:
            s.add("path", d=staff, stroke=INK, stroke_width=10, stroke_linecap="round", fill="none")
            s.add("path", d=staff, stroke="#8F6A3E", stroke_width=5, stroke_linecap="round", fill="none")
            s.add("path", d="M178,110C178,92 196,88 200,102", stroke=INK, stroke_width=10, fill="none",
                  stroke_linecap="round")
            s.add("path", d="M178,110C178,92 196,88 200,102", stroke="#8F6A3E", stroke_width=5, fill="none",
                  stroke_linecap="round")
            s.add("path", d=circle(200, 118, 20), fill=s.radial([(0, P.GLOW, 0.8), (1, P.GLOW, 0)]))
            ink(s, polygon([(193, 108), (207, 108), (209, 126), (191, 126)]), "#FFE9A8", 4)
        else:
            ink(s, polygon([(175, 104), (185, 104), (186, 262), (178, 262)]), None, 6, sil)
    if look.clan == "destroyer" and sil is None:
        # A belt with a skull buckle.
        s.add("path", d=polygon([(72, 176), (168, 176), (164, 190), (76, 190)]), fill=INK)
        s.add("path", d=circle(120, 183, 9), fill="#F1E4CC", stroke=INK, stroke_width=3)
    if look.rank >= 1 and sil is None:
        for x in (0, 1):
            px = 72 if x == 0 else 168
            if look.clan != "destroyer":
                px = 92 if x == 0 else 148
            pad = curve([(px - 22, 124), (px - 14, 104), (px, 98), (px + 14, 104), (px + 22, 124), (px, 130)])
            ink(s, pad, shade(s, look.accent), 5)
    if look.rank >= 2 and sil is None:
        s.add("path", d=polygon([(110, 142), (120, 128), (130, 142), (120, 160)]), fill="none",
              stroke=look.accent, stroke_width=4, stroke_linejoin="round")
        s.add("path", d=circle(120, 144, 20), fill=s.radial([(0, look.accent, 0.5), (1, look.accent, 0)]))
    head(s, look, head_at[0], head_at[1], head_k, sil)


def figure(demon):
    look = Look(demon)

    def build():
        s = Svg(240, 280)
        s.add("path", d="M40,266C40,256 200,256 200,266C200,278 40,278 40,266Z", fill="#000000", fill_opacity=0.35)
        figure_parts(s, look)
        return f"demon_figure_{look.id}", s, None
    build.__name__ = f"demon_figure_{look.id}"
    return build


def silhouette(demon):
    look = Look(demon)

    def build():
        s = Svg(240, 280)
        s.add("path", d=circle(120, 150, 116),
              fill=s.radial([(0, "#4A3358", 0.55), (0.7, "#2A1E34", 0.25), (1, "#14101A", 0)]))
        pieces = []
        # The rim strokes go first (in ink()); the pieces are then filled one by one, so opposite
        # windings never cut holes where they overlap.
        figure_parts(s, look, pieces)
        fill = s.linear([(0, "#2E2438"), (0.6, "#17111D"), (1, "#0C090F")], 0, 10, 0, 280, user=True)
        for piece in pieces:
            s.add("path", d=piece, fill=fill)
        s.add("path", d=circle(120, 150, 26), fill="#B7A99A", fill_opacity=0.0)
        # A question mark of embers: who is it?
        s.add("path", d="M104,132C104,112 136,110 136,128C136,140 122,140 121,152", fill="none",
              stroke=P.GLOW, stroke_opacity=0.55, stroke_width=8, stroke_linecap="round")
        s.add("path", d=circle(121, 166, 5), fill=P.GLOW, fill_opacity=0.55)
        return f"demon_silhouette_{look.id}", s, None
    build.__name__ = f"demon_silhouette_{look.id}"
    return build


# --- frames and the tech tree's sprites ---------------------------------------------------

def draw_frame(s, rarity):
    """The card frame of a rarity in a 150 x 176 box."""
    colour = P.RARITY[rarity]
    rank = RARITY_NAMES.index(rarity)
    if True:
        s.add("path", d=round_rect(2, 4, 146, 170, 16), fill="#000000", fill_opacity=0.35)
        s.add("path", d=round_rect(2, 2, 146, 170, 16),
              fill=s.linear([(0, P.lighter(colour, 0.35)), (0.5, colour), (1, P.darker(colour, 0.45))]),
              stroke=INK, stroke_width=3)
        s.add("path", d=round_rect(9, 9, 132, 156, 11),
              fill=s.radial([(0, P.mix(colour, P.PANEL, 0.55)), (0.7, P.PANEL), (1, P.PANEL_DARK)], 0.5, 0.4, 0.7),
              stroke=INK, stroke_width=2)
        # One gem per rank along the bottom edge.
        for i in range(rank + 1):
            x = 75 + (i - rank / 2) * 16
            s.add("path", d=polygon([(x, 160), (x + 6, 166), (x, 172), (x - 6, 166)]), fill=P.lighter(colour, 0.5),
                  stroke=INK, stroke_width=1.5)
        if rank >= 2:
            for x in (14, 136):
                s.add("path", d=polygon([(x - 6, 12), (x + 6, 12), (x, 2)]), fill=P.GLOW, stroke=INK, stroke_width=1.5)
        s.add("path", d="M18,8H132", stroke="#FFFFFF", stroke_opacity=0.35, stroke_width=2.5, stroke_linecap="round")


def frame(rarity):
    def build():
        s = Svg(150, 176)
        draw_frame(s, rarity)
        return f"demon_frame_{rarity}", s, None
    build.__name__ = f"demon_frame_{rarity}"
    return build


def _tech_glyph(s, d, fill):
    s.add("path", d=d, fill=INK, stroke=INK, stroke_width=5, stroke_linejoin="round")
    s.add("path", d=d, fill=fill)


def _small_head(cx, cy, r):
    horns = (polygon([(cx - r * 0.8, cy - r * 0.4), (cx - r * 1.2, cy - r * 1.3), (cx - r * 0.3, cy - r * 0.8)])
             + polygon([(cx + r * 0.8, cy - r * 0.4), (cx + r * 1.2, cy - r * 1.3), (cx + r * 0.3, cy - r * 0.8)]))
    return horns + circle(cx, cy, r)


def tech_icon_demon():
    s = Svg(64, 64)
    _tech_glyph(s, _small_head(32, 36, 16), shade(s, P.CLAN["destroyer"]))
    s.add("path", d=polygon([(22, 33), (30, 36), (23, 38)]) + polygon([(42, 33), (34, 36), (41, 38)]), fill=P.GLOW)
    return "tech_icon_demon", s, None


def tech_icon_multidemon():
    s = Svg(64, 64)
    for cx, cy, r, clan in ((16, 40, 10, "corruptor"), (48, 40, 10, "wanderer"), (32, 34, 13, "destroyer")):
        _tech_glyph(s, _small_head(cx, cy, r), shade(s, P.CLAN[clan]))
    return "tech_icon_multidemon", s, None


def tech_icon_goh():
    s = Svg(64, 64)
    s.add("path", d=circle(32, 32, 20), fill=s.radial([(0, "#FFF1A8"), (0.5, P.HEAT_LOW), (1, "#4A1424")]))
    s.add("path", d=circle(32, 32, 22), fill="none", stroke=INK, stroke_width=9)
    s.add("path", d=circle(32, 32, 22), fill="none", stroke=P.GOLD, stroke_width=5)
    return "tech_icon_goh", s, None


def tech_icon_gameplay():
    s = Svg(64, 64)
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        teeth.append(polygon(transform_points([(-5, -26), (5, -26), (6, -16), (-6, -16)], 32, 32, 1, i * 45)))
        del a
    _tech_glyph(s, "".join(teeth) + circle(32, 32, 18), s.linear([(0, "#FFFBF2"), (1, "#D9A556")]))
    s.add("path", d=circle(32, 32, 7), fill=INK)
    return "tech_icon_gameplay", s, None


def tech_slot():
    s = Svg(64, 64)
    s.add("path", d=round_rect(2, 4, 60, 58, 14), fill="#000000", fill_opacity=0.35)
    s.add("path", d=round_rect(2, 2, 60, 58, 14), fill=s.linear([(0, "#3A2C46"), (1, "#16101C")]),
          stroke=INK, stroke_width=2.5)
    return "tech_slot", s, [16, 16, 16, 16]


def tech_state(name, colour, check=False):
    def build():
        s = Svg(64, 64)
        s.add("path", d=round_rect(4, 4, 56, 54, 12), fill="none", stroke=INK, stroke_width=7)
        s.add("path", d=round_rect(4, 4, 56, 54, 12), fill="none", stroke=colour, stroke_width=3.5)
        if check:
            d = "M40,54L47,61L60,46"
            s.add("path", d=circle(50, 53, 11), fill=P.POSITIVE, stroke=INK, stroke_width=2.5)
            s.add("path", d=d, fill="none", stroke="#FFFFFF", stroke_width=3.5, stroke_linecap="round",
                  stroke_linejoin="round", transform="translate(-1 -1)")
        return f"tech_state_{name}", s, None
    build.__name__ = f"tech_state_{name}"
    return build


def tech_doors():
    s = Svg(64, 64)
    wood = s.linear([(0, "#5A4636"), (1, "#2E2218")])
    for x in (4, 33):
        s.add("path", d=round_rect(x, 4, 27, 54, 6), fill=wood, stroke=INK, stroke_width=2.5)
        s.add("path", d=f"M{x + 5},16H{x + 22}M{x + 5},44H{x + 22}", stroke="#8F7A55", stroke_width=3)
    # The lock.
    s.add("path", d="M26,30V25C26,17 38,17 38,25V30", fill="none", stroke=INK, stroke_width=7)
    s.add("path", d="M26,30V25C26,17 38,17 38,25V30", fill="none", stroke=P.GOLD, stroke_width=3.5)
    s.add("path", d=round_rect(22, 29, 20, 17, 4), fill=P.GOLD, stroke=INK, stroke_width=2.5)
    s.add("path", d=circle(32, 37, 2.6), fill=INK)
    return "tech_doors", s, None


def stat_corruption():
    s = Svg(64, 64)
    cloud = curve([(14, 40), (12, 28), (24, 20), (32, 10), (44, 16), (54, 26), (52, 40), (42, 48), (24, 48)])
    _tech_glyph(s, cloud, shade(s, P.CORRUPTION))
    s.add("path", d=polygon([(22, 30), (30, 33), (23, 36)]) + polygon([(42, 30), (34, 33), (41, 36)]), fill="#E9C8FF")
    s.add("path", d="M30,56C26,52 26,48 30,46C34,48 34,52 30,56Z", fill=P.CORRUPTION, stroke=INK, stroke_width=2)
    return "stat_corruption", s, None


def stat_destruction():
    s = Svg(64, 64)
    flame = curve([(32, 6), (44, 22), (52, 38), (46, 54), (32, 60), (18, 54), (12, 38), (22, 26), (26, 34)])
    _tech_glyph(s, flame, s.linear([(0, "#FFF1A8"), (0.4, P.GLOW), (1, P.HEAT_LOW)]))
    s.add("path", d=curve([(32, 30), (38, 40), (36, 52), (28, 52), (26, 42)]), fill="#FFF6E6", fill_opacity=0.8)
    return "stat_destruction", s, None


def icon_clock():
    s = Svg(64, 64)
    glass = polygon([(16, 8), (48, 8), (48, 12), (36, 30), (36, 34), (48, 52), (48, 56), (16, 56), (16, 52),
                     (28, 34), (28, 30), (16, 12)])
    _tech_glyph(s, glass, s.linear([(0, "#FFFBF2"), (1, "#D9C7A6")]))
    s.add("path", d=polygon([(22, 52), (42, 52), (33, 40), (31, 40)]), fill=P.GLOW)
    s.add("path", d=polygon([(22, 16), (42, 16), (33, 26), (31, 26)]), fill=P.GLOW, fill_opacity=0.6)
    s.add("path", d="M12,8H52M12,56H52", stroke=INK, stroke_width=6, stroke_linecap="round")
    s.add("path", d="M12,8H52M12,56H52", stroke="#8F6A3E", stroke_width=3, stroke_linecap="round")
    return "icon_clock", s, None


def _all():
    demons = load_demons()
    return ([portrait(d) for d in demons] + [figure(d) for d in demons] + [silhouette(d) for d in demons]
            + [frame(r) for r in RARITY_NAMES]
            + [tech_icon_demon, tech_icon_multidemon, tech_icon_goh, tech_icon_gameplay, tech_slot,
               tech_state("available", P.GOLD), tech_state("used", P.POSITIVE, True),
               tech_state("unavailable", "#6B6470"), tech_doors, stat_corruption, stat_destruction, icon_clock])


ALL = _all()
