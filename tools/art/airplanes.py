"""Sprites of the airplanes over the map: the airplane seen from above (nose to the right, so
a turn of atan2(dy, dx) points it along its path), its shadow, the fire and smoke of a
shot-down airplane, and the ruby and mana particles of its prize (gold flies as particle_coin).

Small sprites drawn at 30-150 points: bold shapes, a dark outline against the parchment map.
"""

import palette as P
from svg import Svg, circle, polygon, smooth_closed, star

# The airplane's outline pieces in a 64 x 64 box, nose at +x.
_FUSELAGE = [(6, 32), (12, 28.5), (40, 27), (52, 28), (59, 32), (52, 36), (40, 37), (12, 35.5)]
_WINGS = [(27, 6), (35, 6), (40, 27), (40, 37), (35, 58), (27, 58), (29, 37), (29, 27)]
_TAIL = [(7, 19), (12, 19), (16, 29), (16, 35), (12, 45), (7, 45), (9, 35), (9, 29)]
_OUTLINE = "#1A1016"


def _silhouette(s, fill, stroke=None, width=0):
    for shape in (_TAIL, _WINGS, _FUSELAGE):
        s.add("path", d=smooth_closed(shape, tension=0.35), fill=fill, stroke=stroke,
              stroke_width=width or None, stroke_linejoin="round" if stroke else None)


def airplane():
    s = Svg(64, 64)
    # Outline first, then the faces, so the three parts read as one body.
    _silhouette(s, _OUTLINE, _OUTLINE, 4)
    wing = s.linear([(0, "#7A6A88"), (0.5, "#4A3E56"), (1, "#2A2030")])
    s.add("path", d=smooth_closed(_WINGS, tension=0.35), fill=wing)
    s.add("path", d=smooth_closed(_TAIL, tension=0.35), fill=wing)
    # Ember-gold bands on the wing tips and the tail, the colours of the frames.
    s.add("path", d=polygon([(27.6, 9), (34.6, 9), (35.4, 14), (28.2, 14)]), fill=P.GLOW)
    s.add("path", d=polygon([(28.2, 50), (35.4, 50), (34.6, 55), (27.6, 55)]), fill=P.GLOW)
    s.add("path", d=polygon([(8, 21.5), (12, 21.5), (13.2, 25), (8.6, 25)]), fill=P.GLOW)
    s.add("path", d=polygon([(8.6, 39), (13.2, 39), (12, 42.5), (8, 42.5)]), fill=P.GLOW)
    body = s.linear([(0, "#9A8AA6"), (0.5, "#5A4C66"), (1, "#2E2436")])
    s.add("path", d=smooth_closed(_FUSELAGE, tension=0.35), fill=body)
    # The cockpit glows like the gates.
    s.add("ellipse", cx=44, cy=32, rx=5, ry=2.8, fill=s.radial([(0, "#FFF3D6"), (0.6, P.GLOW), (1, P.HEAT_LOW)]),
          stroke=_OUTLINE, stroke_width=1)
    # The spinning propeller: a faint disc with two blurred blades.
    s.add("ellipse", cx=60, cy=32, rx=2, ry=10, fill="#FFFFFF", fill_opacity=0.35)
    s.add("path", d="M60,23.5V40.5", stroke=_OUTLINE, stroke_width=1.6, stroke_opacity=0.7,
          stroke_linecap="round")
    s.add("path", d="M14,30.6H38", stroke="#FFFFFF", stroke_opacity=0.55, stroke_width=1.2,
          stroke_linecap="round")
    return "airplane", s, None


def airplane_shadow():
    s = Svg(64, 64)
    _silhouette(s, "#000000")
    return "airplane_shadow", s, None


def explosion_fire():
    s = Svg(64, 64)
    s.add("circle", cx=32, cy=32, r=32,
          fill=s.radial([(0, "#FFF6D8", 1), (0.3, "#FFD56A", 0.95), (0.6, P.HEAT_LOW, 0.7),
                         (1, "#7A1A10", 0)]))
    s.add("path", d=polygon(star(32, 32, 26, 12, 9, -80)), fill=P.GLOW, fill_opacity=0.8)
    s.add("path", d=polygon(star(32, 32, 15, 7, 7, -60)), fill="#FFF3D6")
    return "explosion_fire", s, None


def explosion_smoke():
    s = Svg(64, 64)
    smoke = s.radial([(0, "#5A4A48", 0.95), (0.55, "#3A2E30", 0.75), (1, "#2A2024", 0)])
    for cx, cy, r in ((32, 34, 22), (22, 28, 14), (42, 26, 15), (30, 20, 12)):
        s.add("path", d=circle(cx, cy, r), fill=smoke)
    s.add("path", d=circle(26, 24, 6), fill="#FFFFFF", fill_opacity=0.12)
    return "explosion_smoke", s, None


def particle_ruby():
    s = Svg(32, 32)
    outline = [(9, 6), (23, 6), (29, 13), (16, 29), (3, 13)]
    s.add("path", d=polygon(outline), fill="#A3202A", stroke="#4A0A10", stroke_width=1.5,
          stroke_linejoin="round")
    s.add("path", d=polygon([(9, 6), (23, 6), (20, 13), (12, 13)]), fill="#FF7A78")
    s.add("path", d=polygon([(12, 13), (20, 13), (16, 29)]), fill="#E0473E")
    s.add("path", d=polygon(star(23, 9, 3.5, 0.9, 4, 0)), fill="#FFFFFF", fill_opacity=0.9)
    return "particle_ruby", s, None


def particle_mana():
    s = Svg(32, 32)
    s.add("circle", cx=16, cy=17, r=15, fill=s.radial([(0, "#9FE4FF", 0.8), (1, "#3D8BFF", 0)]))
    s.add("path", d=smooth_closed([(16, 4), (22, 14), (23, 21), (16, 28), (9, 21), (10, 14)],
                                  tension=0.8),
          fill=s.linear([(0, "#FFFFFF"), (0.5, "#6FC6FF"), (1, "#1F3FA8")]), stroke="#0E2A6E",
          stroke_width=1.5)
    return "particle_mana", s, None


ALL = [airplane, airplane_shadow, explosion_fire, explosion_smoke, particle_ruby, particle_mana]
