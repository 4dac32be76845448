"""Sprites of the world: gate portal rings by rarity, the locked demon's silhouette and the
clan emblems.

A gate's rarity shows in its colour and in its details (gems, then spikes, then a crown of
flames), so the rarities differ in shape for players who do not tell the colours apart.
"""

import math

import palette as P
from svg import Svg, circle, num, polygon, smooth_closed, transform_points

RARITIES = ("common", "rare", "epic", "legendary")


def _annulus(cx, cy, r_outer, r_inner):
    return circle(cx, cy, r_outer) + circle(cx, cy, r_inner)


def _swirl_arm(cx, cy, start, turns=0.62, r0=5, r1=39, width=7, steps=14):
    """A filled comet-shaped spiral arm: thin at the centre, widest near the rim."""
    outer, inner = [], []
    for i in range(steps + 1):
        t = i / steps
        a = start + t * turns * 2 * math.pi
        r = r0 + (r1 - r0) * t
        w = width * math.sin(math.pi * min(t * 1.15, 1.0)) * 0.5 + 0.3
        outer.append((cx + (r + w) * math.cos(a), cy + (r + w) * math.sin(a)))
        inner.append((cx + (r - w) * math.cos(a), cy + (r - w) * math.sin(a)))
    return polygon(outer + inner[::-1], places=1)


def gate_ring(rarity):
    colour = P.RARITY[rarity]
    level = RARITIES.index(rarity)
    light = P.lighter(colour, 0.55)

    def build():
        s = Svg(128, 128)
        c = 64
        s.add("circle", cx=c, cy=c, r=64,
              fill=s.radial([(0, colour, 0.0), (0.55, colour, 0.0), (0.74, colour, 0.55),
                             (1, colour, 0)]))
        # The vortex: dark heart, rarity light at the lip, spiral arms pulled inwards.
        s.add("circle", cx=c, cy=c, r=42,
              fill=s.radial([(0, "#000000"), (0.45, P.PANEL_DARK),
                             (0.8, P.mix(P.PANEL, colour, 0.55)), (1, light)]))
        for k in range(4):
            s.add("path", d=_swirl_arm(c, c, k * math.pi / 2 + 0.3), fill=light,
                  fill_opacity=0.38 if k % 2 else 0.22)
        s.add("circle", cx=c, cy=c, r=9,
              fill=s.radial([(0, "#000000", 0.9), (1, "#000000", 0)]))

        if level >= 2:
            # Horn spikes behind the stone ring.
            spikes = []
            for k in range(4 if level == 2 else 8):
                a = k * (90 if level == 2 else 45) + 45
                spikes.append(polygon(transform_points([(-7, -46), (0, -62), (7, -46)],
                                                       c, c, 1, a)))
            s.add("path", d="".join(spikes), fill=s.linear([(0, light), (1, P.darker(colour, 0.4))]),
                  stroke=P.PANEL_DARK, stroke_width=1.5, stroke_linejoin="round")
        if level == 3:
            flames = []
            for k in range(8):
                pts = [(-5, -50), (-3, -56), (0, -63), (2, -57), (5, -50)]
                flames.append(polygon(transform_points(pts, c, c, 1, k * 45 + 22.5)))
            s.add("path", d="".join(flames), fill="#FFE6A0", fill_opacity=0.9)

        # The stone ring with a rarity rim on both lips.
        s.add("path", d=_annulus(c, c + 2, 51, 40), fill="#000000", fill_opacity=0.45,
              fill_rule="evenodd")
        s.add("path", d=_annulus(c, c, 51, 41), fill_rule="evenodd",
              fill=s.linear([(0, "#6E6478"), (0.5, "#413847"), (1, "#1E1924")]),
              stroke=P.PANEL_DARK, stroke_width=1.5)
        s.add("circle", cx=c, cy=c, r=42, fill="none", stroke=colour, stroke_width=3)
        s.add("circle", cx=c, cy=c, r=49.5, fill="none", stroke=P.lighter(colour, 0.2),
              stroke_opacity=0.8, stroke_width=2)
        # Glowing runes cut into the stone.
        runes = []
        for k in range(12):
            runes.append(polygon(transform_points([(-1.6, -48), (1.6, -48), (1.2, -43),
                                                   (-1.2, -43)], c, c, 1, k * 30 + 15)))
        s.add("path", d="".join(runes), fill=light)
        if level >= 1:
            gem = s.radial([(0, "#FFFFFF"), (0.4, light), (1, P.darker(colour, 0.3))],
                           0.4, 0.35, 0.6)
            for k in range(4 if level < 3 else 8):
                a = math.radians(k * (90 if level < 3 else 45) - 90)
                s.add("circle", cx=c + 45.5 * math.cos(a), cy=c + 45.5 * math.sin(a),
                      r=4.6 if k % 2 == 0 or level < 3 else 3.4, fill=gem,
                      stroke=P.PANEL_DARK, stroke_width=1.2)
        s.add("path", d="M22,46A44,44 0 0 1 48,19", fill="none", stroke="#FFFFFF",
              stroke_opacity=0.22, stroke_width=3, stroke_linecap="round")
        return f"gate_ring_{rarity}", s, None
    return build


def demon_silhouette():
    s = Svg(256, 256)
    wings = ["M100,182C72,150 42,136 12,110C26,134 28,158 22,186C38,178 50,182 58,196"
             "C68,186 82,184 100,194Z",
             "M156,182C184,150 214,136 244,110C230,134 228,158 234,186C218,178 206,182 198,196"
             "C188,186 174,184 156,194Z"]
    horns = ["M100,72C78,64 62,44 60,12C46,44 52,82 88,104Z",
             "M156,72C178,64 194,44 196,12C210,44 204,82 168,104Z"]
    ears = [polygon([(88, 110), (60, 100), (88, 130)]),
            polygon([(168, 110), (196, 100), (168, 130)])]
    head = smooth_closed([(128, 58), (160, 70), (172, 104), (166, 138), (150, 162), (128, 172),
                          (106, 162), (90, 138), (84, 104), (96, 70)], places=1)
    body = "M20,256C22,212 56,186 102,174H154C200,186 234,212 236,256Z"
    neck = polygon([(106, 150), (150, 150), (156, 180), (100, 180)])
    pieces = wings + horns + ears + [neck, body, head]
    s.add("circle", cx=128, cy=130, r=124,
          fill=s.radial([(0, "#4A3358", 0.55), (0.7, "#2A1E34", 0.25), (1, "#14101A", 0)]))
    # The rim light is every piece stroked first; the pieces are then filled one by one (one
    # path would let opposite windings cut holes where they overlap).
    s.add("path", d="".join(pieces), fill="none", stroke="#8C78A0", stroke_opacity=0.75,
          stroke_width=6, stroke_linejoin="round")
    fill = s.linear([(0, "#2E2438"), (0.6, "#17111D"), (1, "#0C090F")], 0, 10, 0, 256,
                    user=True)
    for piece in pieces:
        s.add("path", d=piece, fill=fill)
    eyes = (polygon([(104, 110), (122, 118), (108, 124)])
            + polygon([(152, 110), (134, 118), (148, 124)]))
    s.add("path", d=eyes, fill=P.GLOW, fill_opacity=0.28)
    return "demon_silhouette", s, None


def _emblem_disc(s, colour):
    s.add("circle", cx=32, cy=33.5, r=30, fill="#000000", fill_opacity=0.35)
    s.add("circle", cx=32, cy=32, r=30,
          fill=s.linear([(0, P.lighter(colour, 0.4)), (0.5, colour), (1, P.darker(colour, 0.45))]),
          stroke=P.PANEL_DARK, stroke_width=1.5)
    s.add("circle", cx=32, cy=32, r=25.5,
          fill=s.radial([(0, P.mix(P.PANEL, colour, 0.3)), (1, P.PANEL_DARK)], 0.5, 0.4, 0.6),
          stroke=P.PANEL_DARK, stroke_width=1)


def _outlined(s, d, fill, width=3.5):
    s.add("path", d=d, fill=P.PANEL_DARK, stroke=P.PANEL_DARK, stroke_width=width,
          stroke_linejoin="round")
    s.add("path", d=d, fill=fill)


def emblem_destroyer():
    colour = P.CLAN["destroyer"]
    s = Svg(64, 64)
    _emblem_disc(s, colour)
    handle = polygon(transform_points([(-2.6, -6), (2.6, -6), (2.6, 22), (-2.6, 22)],
                                      32, 30, 1, 38))
    _outlined(s, handle, s.linear([(0, "#F4EDE1"), (1, "#B7A99A")]))
    head_pts = [(-15, -16), (15, -16), (17, -13), (17, -1), (15, 2), (-15, 2), (-17, -1),
                (-17, -13)]
    head = polygon(transform_points(head_pts, 32, 30, 1, 38))
    _outlined(s, head, s.linear([(0, P.lighter(colour, 0.45)), (0.5, colour),
                                 (1, P.darker(colour, 0.35))]))
    crack = transform_points([(-3, -16), (1, -11), (-2, -7), (3, -3), (0, 2)], 32, 30, 1, 38)
    s.add("path", d="M" + "L".join(f"{num(x)},{num(y)}" for x, y in crack), fill="none",
          stroke=P.PANEL_DARK, stroke_width=2.2, stroke_linejoin="round",
          stroke_linecap="round")
    s.add("path", d=polygon(transform_points([(-14, -14.5), (-4, -14.5), (-5, -12), (-14, -12)],
                                             32, 30, 1, 38)), fill="#FFFFFF", fill_opacity=0.5)
    return "emblem_destroyer", s, None


def emblem_corruptor():
    colour = P.CLAN["corruptor"]
    s = Svg(64, 64)
    _emblem_disc(s, colour)
    rays = []
    for k in range(7):
        a = (k - 3) * 22
        rays.append(polygon(transform_points([(-1.6, -14), (1.6, -14), (0, -22)], 32, 34, 1, a)))
    s.add("path", d="".join(rays), fill=P.lighter(colour, 0.45))
    almond = "M10,34C18,22 46,22 54,34C46,46 18,46 10,34Z"
    _outlined(s, almond, s.linear([(0, "#F4EDF8"), (1, "#BFA8CC")]), 4)
    s.add("circle", cx=32, cy=34, r=9.5,
          fill=s.radial([(0, P.lighter(colour, 0.6)), (0.6, P.lighter(colour, 0.15)),
                         (1, P.darker(colour, 0.3))]), stroke=P.PANEL_DARK, stroke_width=1.2)
    s.add("path", d="M32,25.5C35,30 35,38 32,42.5C29,38 29,30 32,25.5Z", fill=P.PANEL_DARK)
    s.add("circle", cx=35.5, cy=30.5, r=1.8, fill="#FFFFFF", fill_opacity=0.9)
    return "emblem_corruptor", s, None


def emblem_wanderer():
    colour = P.CLAN["wanderer"]
    s = Svg(64, 64)
    _emblem_disc(s, colour)
    crook = "M26,54L34,24C36,16 30,11 25,13C21,15 21,20 24,22"
    s.add("path", d=crook, fill="none", stroke=P.PANEL_DARK, stroke_width=8.5,
          stroke_linecap="round", stroke_linejoin="round")
    s.add("path", d=crook, fill="none",
          stroke=s.linear([(0, P.lighter(colour, 0.55)), (1, P.darker(colour, 0.25))]),
          stroke_width=4.5, stroke_linecap="round", stroke_linejoin="round")
    # A small lantern hangs from the hook: the wanderer travels at night.
    s.add("path", d="M24,22V27", stroke=P.PANEL_DARK, stroke_width=1.5)
    s.add("circle", cx=24, cy=31, r=7, fill=s.radial([(0, P.GLOW, 0.6), (1, P.GLOW, 0)]))
    lantern = "M20.5,27H27.5L28.5,35H19.5Z"
    _outlined(s, lantern, s.linear([(0, "#FFF1C8"), (1, P.GLOW)]), 2.5)
    s.add("path", d="M37,28L43,26M36,36L42,35", stroke=P.lighter(colour, 0.5),
          stroke_width=2, stroke_linecap="round", stroke_opacity=0.7)
    return "emblem_wanderer", s, None


ALL = ([gate_ring(r) for r in RARITIES]
       + [demon_silhouette, emblem_destroyer, emblem_corruptor, emblem_wanderer])
