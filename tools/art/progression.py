"""Progression and account art: the challenge cards' frames by rarity, the trophy-road card and
its marks (claimable, claimed, where the player stands), the empty challenge slot's hourglass,
the annihilated gate of the player screen, and the account methods' glyphs.

Glyphs reuse the navigation icons' three layers (shadow, ink outline, cream-gold face) so they
read as one family; the frames are nine-sliced like the inner panel.
"""

import math

import palette as P
from icons import glyph, glyph_stroke, glyph_stroke_face
from svg import Svg, circle, polygon, round_rect, star


def _challenge_card(rarity):
    colour = P.RARITY[rarity]
    name = f"challenge_card_{rarity}"

    def build():
        s = Svg(96, 96)
        s.add("path", d=round_rect(1, 1, 94, 94, 12), fill=P.PANEL_DARK, fill_opacity=0.94)
        # The rarity glows in from the left edge, so the card reads before its text does.
        s.add("path", d=round_rect(1, 1, 94, 94, 12),
              fill=s.linear([(0, colour, 0.38), (0.35, colour, 0.08), (1, colour, 0)], x2=1, y2=0))
        s.add("path", d=round_rect(1, 1, 94, 20, 12),
              fill=s.linear([(0, "#000000", 0.4), (1, "#000000", 0)]))
        s.add("path", d=round_rect(2, 2, 92, 92, 11), fill="none", stroke=colour, stroke_width=3)
        s.add("path", d=round_rect(6, 6, 84, 84, 8), fill="none", stroke=P.GOLD,
              stroke_opacity=0.35, stroke_width=1)
        return name, s, [24, 24, 24, 24]
    build.__name__ = name
    return build


def trophy_card():
    s = Svg(96, 192)
    s.add("path", d=round_rect(1, 1, 94, 190, 12), fill=P.PANEL_DARK, fill_opacity=0.92)
    s.add("path", d=round_rect(1, 1, 94, 190, 12),
          fill=s.linear([(0, P.GOLD, 0.22), (0.4, P.GOLD, 0.04), (1, "#000000", 0.25)]))
    s.add("path", d=round_rect(1.5, 1.5, 93, 189, 11.5), fill="none", stroke=P.GOLD,
          stroke_opacity=0.7, stroke_width=2)
    return "trophy_card", s, [24, 24, 24, 24]


def _icon(name, draw):
    def build():
        s = Svg(64, 64)
        draw(s)
        return name, s, None
    build.__name__ = name
    return build


def _claim(s):
    # A bright badge with an arrow down: "take it".
    s.add("circle", cx=32, cy=34, r=26, fill="#000000", fill_opacity=0.35)
    s.add("circle", cx=32, cy=32, r=26, fill=s.linear([(0, "#FFE9B0"), (0.5, P.GLOW), (1, "#E2652B")]),
          stroke="#7A3A0A", stroke_width=3)
    s.add("path", d=polygon([(27, 14), (37, 14), (37, 30), (46, 30), (32, 48), (18, 30), (27, 30)]),
          fill="#FFFFFF", stroke="#7A3A0A", stroke_width=2, stroke_linejoin="round")


def _claimed(s):
    s.add("circle", cx=32, cy=34, r=27, fill="#000000", fill_opacity=0.35)
    s.add("circle", cx=32, cy=32, r=27, fill=s.linear([(0, "#9BE08F"), (1, "#2F7A2A")]),
          stroke="#1C4A19", stroke_width=3)
    check = "M17,33L28,44L48,21"
    s.add("path", d=check, fill="none", stroke="#1C4A19", stroke_width=11, stroke_linecap="round",
          stroke_linejoin="round")
    s.add("path", d=check, fill="none", stroke="#FFFFFF", stroke_width=6, stroke_linecap="round",
          stroke_linejoin="round")


def _marker(s):
    s.add("circle", cx=32, cy=32, r=30, fill=s.radial([(0, "#FFE2A0", 0.9), (0.5, P.GLOW, 0.45),
                                                       (1, P.HEAT_LOW, 0)]))
    s.add("path", d=polygon(star(32, 32, 17, 7, 5)), fill=P.GLOW, stroke="#7A3A0A", stroke_width=2,
          stroke_linejoin="round")


def _hourglass(s):
    frame = "M16,8H48M16,56H48"
    glyph_stroke(s, frame, 5)
    body = "M20,11H44C44,24 36,28 35,32C36,36 44,40 44,53H20C20,40 28,36 29,32C28,28 20,24 20,11Z"
    glyph(s, body)
    glyph_stroke_face(s, frame, 5)
    s.add("path", d="M25,48C27,42 37,42 39,48Z M27,19H37L32,26Z", fill=P.GOLD)


def _gate_destroyed(s):
    # A broken portal ring with a spark at the break.
    ring = []
    for i in range(0, 31):
        a = math.radians(-60 + i * 10)
        ring.append((32 + 22 * math.cos(a), 33 + 22 * math.sin(a)))
    d = "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in ring)
    s.add("path", d=d, fill="none", stroke="#000000", stroke_opacity=0.35, stroke_width=14,
          stroke_linecap="round", transform="translate(0 2.5)")
    s.add("path", d=d, fill="none", stroke=P.INK, stroke_width=14, stroke_linecap="round")
    s.add("path", d=d, fill="none", stroke=s.linear([(0, P.RARITY["epic"]), (1, P.CORRUPTION)]),
          stroke_width=8, stroke_linecap="round")
    s.add("path", d=polygon(star(47, 16, 11, 4, 4, 0)), fill="#FFFFFF", fill_opacity=0.9)
    s.add("path", d=polygon(star(47, 16, 6, 2.5, 4, 45)), fill=P.GLOW)


def _user(s):
    d = circle(32, 21, 11) + "M10,56C10,40 20,35 32,35C44,35 54,40 54,56Z"
    glyph(s, d)


def _facebook(s):
    # A blue tile with a lower-case f drawn as strokes.
    s.add("path", d=round_rect(7, 9, 50, 50, 10), fill="#000000", fill_opacity=0.35)
    s.add("path", d=round_rect(7, 7, 50, 50, 10), fill=s.linear([(0, "#5B8BE0"), (1, "#2A4F9E")]),
          stroke=P.PANEL_DARK, stroke_width=2)
    s.add("path", d="M40,19C33,18 30,21 30,27V51M23,32H39", fill="none", stroke="#FFFFFF",
          stroke_width=6, stroke_linecap="round")


def _google(s):
    # A ring in four colours around a white disc.
    colours = ["#E0473E", "#FFB347", "#6BCB5B", "#3D8BFF"]
    s.add("circle", cx=32, cy=34, r=25, fill="#000000", fill_opacity=0.35)
    s.add("circle", cx=32, cy=32, r=25, fill="#F4EDE1", stroke=P.PANEL_DARK, stroke_width=2)
    for i, colour in enumerate(colours):
        a0 = math.radians(-90 + i * 90 + 6)
        a1 = math.radians(-90 + (i + 1) * 90 - 6)
        x0, y0 = 32 + 17 * math.cos(a0), 32 + 17 * math.sin(a0)
        x1, y1 = 32 + 17 * math.cos(a1), 32 + 17 * math.sin(a1)
        s.add("path", d=f"M{x0:.2f},{y0:.2f}A17,17 0 0 1 {x1:.2f},{y1:.2f}", fill="none",
              stroke=colour, stroke_width=8, stroke_linecap="round")


def _reload(s):
    arc = "M49,30A17,17 0 1 1 41,17"
    glyph_stroke(s, arc, 6)
    glyph(s, polygon([(36, 6), (53, 14), (39, 25)]))
    glyph_stroke_face(s, arc, 6)


ALL = ([_challenge_card(r) for r in ("common", "rare", "epic", "legendary")]
       + [trophy_card,
          _icon("icon_claim", _claim), _icon("icon_claimed", _claimed),
          _icon("trophy_marker", _marker), _icon("icon_challenge_wait", _hourglass),
          _icon("icon_gate_destroyed", _gate_destroyed), _icon("icon_account_user", _user),
          _icon("icon_account_facebook", _facebook), _icon("icon_account_google", _google),
          _icon("icon_reload", _reload)])
