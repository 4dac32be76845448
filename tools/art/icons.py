"""Icons: currencies, navigation and action glyphs, the level badge, glow and particles.

Navigation glyphs are cream-to-gold shapes with a dark ink outline and a soft drop shadow, so
they read on the round button and on the map alike. Currency icons are coloured and differ in
shape as well as colour.
"""

import math

import palette as P
from svg import Svg, circle, num, polygon, round_rect, star, transform_points


# --- glyph helpers -------------------------------------------------------------------------

def _glyph_fill(s):
    return s.linear([(0, "#FFFBF2"), (0.55, "#F6E3BC"), (1, "#D9A556")])


def glyph(s, d, evenodd=False, outline=5.0):
    """A filled glyph: shadow, ink outline, then the cream-gold face."""
    rule = "evenodd" if evenodd else None
    s.add("path", d=d, fill="#000000", fill_opacity=0.35, fill_rule=rule, stroke="#000000",
          stroke_opacity=0.35, stroke_width=outline, stroke_linejoin="round",
          transform="translate(0 2.5)")
    s.add("path", d=d, fill=P.INK, fill_rule=rule, stroke=P.INK, stroke_width=outline,
          stroke_linejoin="round")
    s.add("path", d=d, fill=_glyph_fill(s), fill_rule=rule)


def glyph_stroke(s, d, width):
    """A stroked glyph (arcs, handles, crosses) in the same three layers."""
    s.add("path", d=d, fill="none", stroke="#000000", stroke_opacity=0.35,
          stroke_width=width + 5, stroke_linecap="round", stroke_linejoin="round",
          transform="translate(0 2.5)")
    s.add("path", d=d, fill="none", stroke=P.INK, stroke_width=width + 5,
          stroke_linecap="round", stroke_linejoin="round")


def glyph_stroke_face(s, d, width):
    s.add("path", d=d, fill="none", stroke=_glyph_fill(s), stroke_width=width,
          stroke_linecap="round", stroke_linejoin="round")


def _icon(name, draw):
    def build():
        s = Svg(64, 64)
        draw(s)
        return name, s, None
    build.__name__ = name
    return build


# --- navigation and action glyphs ---------------------------------------------------------

def _home(s):
    d = polygon([(32, 7), (41, 15.5), (41, 10), (49, 10), (49, 22.5), (59, 32), (52, 32),
                 (52, 57), (38, 57), (38, 42), (26, 42), (26, 57), (12, 57), (12, 32), (5, 32)])
    glyph(s, d)


def _back(s):
    glyph(s, polygon([(6, 32), (30, 9), (30, 22), (57, 22), (57, 42), (30, 42), (30, 55)]))


def _cross(c, arm, k):
    return polygon([(c - arm, c - arm + k), (c - arm + k, c - arm), (c, c - k),
                    (c + arm - k, c - arm), (c + arm, c - arm + k), (c + k, c),
                    (c + arm, c + arm - k), (c + arm - k, c + arm), (c, c + k),
                    (c - arm + k, c + arm), (c - arm, c + arm - k), (c - k, c)])


def _close(s):
    glyph(s, _cross(32, 22, 9))


def _store(s):
    handle = "M22,26V18A10,10 0 0 1 42,18V26"
    glyph_stroke(s, handle, 5)
    body = ("M14,22H50L54,54A4,4 0 0 1 50,58H14A4,4 0 0 1 10,54Z"
            + polygon([(32, 30), (39, 39), (32, 48), (25, 39)]))
    glyph(s, body, evenodd=True)
    glyph_stroke_face(s, handle, 5)


def _demon_head():
    return ("M9,5C11,17 15,23 21,26C17,30 15,36 16,42C17,50 25,59 32,59C39,59 47,50 48,42"
            "C49,36 47,30 43,26C49,23 53,17 55,5C49,13 43,17 37,19H27C21,17 15,13 9,5Z")


def _demons(s):
    eyes = polygon([(20, 35), (29, 39), (22, 42)]) + polygon([(44, 35), (35, 39), (42, 42)])
    mouth = "M25,48Q32,53 39,48Q32,50 25,48Z"
    glyph(s, _demon_head() + eyes + mouth, evenodd=True)


def _player(s):
    d = circle(32, 19, 12) + "M9,59C9,43 19,35 32,35C45,35 55,43 55,59Z"
    glyph(s, d)


def _sword(rotation):
    # The blades cross at their middles, so the hilts stand apart at the bottom corners.
    blade = [(0, -24), (4, -18), (4, 16), (-4, 16), (-4, -18)]
    guard = [(-10, 16), (10, 16), (11, 21), (-11, 21)]
    grip = [(-2.6, 21), (2.6, 21), (2.6, 28), (-2.6, 28)]
    pommel = [(0, 27), (4.2, 31), (0, 35), (-4.2, 31)]
    return "".join(polygon(transform_points(part, 32, 28, 0.92, rotation))
                   for part in (blade, guard, grip, pommel))


def _challenges(s):
    glyph(s, _sword(-42) + _sword(42))


def _trophy(s):
    handles = "M17,15C6,15 7,31 20,32M47,15C58,15 57,31 44,32"
    glyph_stroke(s, handles, 5)
    cup = ("M15,8H49V21C49,33 41,40 35.5,42V48H43V57H21V48H28.5V42C23,40 15,33 15,21Z")
    glyph(s, cup)
    glyph_stroke_face(s, handles, 5)
    s.add("path", d=polygon(star(32, 22, 8, 3.5, 5)), fill=P.GLOW, stroke="#8A4A10",
          stroke_width=1)


def _leaderboard(s):
    d = (round_rect(24, 24, 16, 34, 2) + round_rect(7, 36, 17, 22, 2)
         + round_rect(40, 42, 17, 16, 2) + polygon(star(32, 11, 8.5, 3.8, 5)))
    glyph(s, d)
    s.add("path", d="M32,30V40M15.5,42V50M48.5,47V52", stroke=P.INK, stroke_opacity=0.55,
          stroke_width=2.5, stroke_linecap="round")


def _settings(s):
    teeth = 8
    points = []
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90 + 360 / (teeth * 8))
        r = 27 if (i // 2) % 2 == 0 else 20
        points.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    glyph(s, polygon(points) + circle(32, 32, 8.5), evenodd=True)


def _map(s):
    d = polygon([(6, 14), (23, 8), (41, 14), (58, 8), (58, 50), (41, 56), (23, 50), (6, 56)])
    glyph(s, d)
    s.add("path", d="M23,9V49M41,15V55", stroke=P.INK, stroke_opacity=0.45, stroke_width=2)
    s.add("path", d="M12,44C18,38 22,42 27,34S36,28 40,30", fill="none", stroke=P.INK,
          stroke_opacity=0.55, stroke_width=2, stroke_dasharray="3 3", stroke_linecap="round")
    s.add("path", d=_cross(47, 6.5, 2.8), fill=P.HEAT_LOW, stroke="#5A1408", stroke_width=1)


def _chest(s):
    lid = "M9,28V22C9,14 15,10 22,10H42C49,10 55,14 55,22V28Z"
    body = "M9,31H55V53A4,4 0 0 1 51,57H13A4,4 0 0 1 9,53Z"
    glyph(s, lid + body)
    s.add("path", d="M19,11V28M45,11V28M19,31V57M45,31V57", stroke="#8A5A20",
          stroke_width=3.5)
    s.add("path", d=round_rect(26.5, 24, 11, 15, 2.5), fill=P.INK)
    s.add("path", d=circle(32, 30, 2.2) + polygon([(31, 31), (33, 31), (33.8, 36), (30.2, 36)]),
          fill=P.GLOW)


def _lock(s):
    shackle = "M21,29V20A11,11 0 0 1 43,20V29"
    glyph_stroke(s, shackle, 6)
    body = (round_rect(11, 27, 42, 31, 6) + circle(32, 39, 4.5)
            + polygon([(30, 41), (34, 41), (35.5, 50), (28.5, 50)]))
    glyph(s, body, evenodd=True)
    glyph_stroke_face(s, shackle, 6)


def _plus(s):
    glyph(s, polygon([(25, 8), (39, 8), (39, 25), (56, 25), (56, 39), (39, 39), (39, 56),
                      (25, 56), (25, 39), (8, 39), (8, 25), (25, 25)]))


def _info(s):
    d = circle(32, 13, 6.5) + polygon([(22, 24), (38, 24), (38, 48), (43, 48), (43, 57),
                                       (21, 57), (21, 48), (26, 48), (26, 32), (22, 32)])
    glyph(s, d)


def _speaker():
    return polygon([(6, 24), (17, 24), (32, 9), (32, 55), (17, 40), (6, 40)])


def _sound_on(s):
    waves = "M40,23A11,11 0 0 1 40,41M46,15A21,21 0 0 1 46,49"
    glyph_stroke(s, waves, 4.5)
    glyph(s, _speaker())
    glyph_stroke_face(s, waves, 4.5)


def _sound_off(s):
    cross = "M40,24L56,40M56,24L40,40"
    glyph_stroke(s, cross, 5)
    glyph(s, _speaker())
    s.add("path", d=cross, fill="none", stroke=P.NEGATIVE, stroke_width=5,
          stroke_linecap="round")


# --- currencies -----------------------------------------------------------------------------

def _coin(s, cx, cy, r, mark=True):
    s.add("ellipse", cx=cx, cy=cy + r * 0.12, rx=r, ry=r, fill="#6B4514")
    s.add("circle", cx=cx, cy=cy, r=r,
          fill=s.linear([(0, "#FFF0B0"), (0.35, "#F4C04E"), (0.75, "#D08A22"), (1, "#9C5E14")]),
          stroke="#5E3A0C", stroke_width=max(1, r / 12))
    s.add("circle", cx=cx, cy=cy, r=r * 0.72, fill="none", stroke="#A8691A",
          stroke_width=max(1, r / 10))
    if mark:
        # A horned sigil stamped into the coin.
        k = r / 26
        sigil = [(0, -12), (4, -5), (11, -11), (8, 1), (12, 9), (0, 14), (-12, 9), (-8, 1),
                 (-11, -11), (-4, -5)]
        d = polygon([(cx + x * k, cy + y * k) for x, y in sigil])
        s.add("path", d=d, fill="#B87420", transform=f"translate(0 {num(k)})")
        s.add("path", d=d, fill=s.linear([(0, "#FFE9A0"), (1, "#E8A73A")]))
    s.add("path", d=f"M{num(cx - r * 0.62)},{num(cy - r * 0.3)}A{num(r * 0.68)},{num(r * 0.68)} "
                    f"0 0 1 {num(cx + r * 0.1)},{num(cy - r * 0.68)}",
          fill="none", stroke="#FFFFFF", stroke_opacity=0.75, stroke_width=max(1, r / 9),
          stroke_linecap="round")


def _gold(s):
    _coin(s, 32, 30, 26)


def _ruby(s):
    # A brilliant cut seen from the front: table, crown facets, pavilion to a point.
    outline = [(18, 10), (46, 10), (58, 24), (32, 58), (6, 24)]
    s.add("path", d=polygon(outline), fill="#000000", fill_opacity=0.3,
          transform="translate(0 3)")
    s.add("path", d=polygon(outline), fill="#A3202A", stroke="#4A0A10", stroke_width=2.5,
          stroke_linejoin="round")
    facets = [
        ([(18, 10), (46, 10), (40, 24), (24, 24)], "#FF7A78"),
        ([(18, 10), (24, 24), (6, 24)], "#E8473E"),
        ([(46, 10), (58, 24), (40, 24)], "#C42A30"),
        ([(6, 24), (24, 24), (32, 58)], "#C8303A"),
        ([(24, 24), (40, 24), (32, 58)], "#E0473E"),
        ([(40, 24), (58, 24), (32, 58)], "#8E1822"),
    ]
    for points, colour in facets:
        s.add("path", d=polygon(points), fill=colour)
    s.add("path", d="M18,10L24,24L32,58M46,10L40,24L32,58M6,24H58", fill="none",
          stroke="#6E1019", stroke_opacity=0.55, stroke_width=1)
    s.add("path", d=polygon([(22, 13), (32, 13), (28, 21), (24, 21)]), fill="#FFFFFF",
          fill_opacity=0.7)
    s.add("path", d=polygon(star(49, 14, 6, 1.4, 4, 0)), fill="#FFFFFF", fill_opacity=0.9)


def _flame_path(cx, base, w, h):
    """A flame standing on (cx, base): round belly, flickering tip bent to the right."""
    return (f"M{num(cx)},{num(base)}"
            f"C{num(cx - w)},{num(base)} {num(cx - w * 1.05)},{num(base - h * 0.45)} "
            f"{num(cx - w * 0.55)},{num(base - h * 0.62)}"
            f"C{num(cx - w * 0.45)},{num(base - h * 0.45)} {num(cx - w * 0.2)},{num(base - h * 0.42)} "
            f"{num(cx - w * 0.15)},{num(base - h * 0.55)}"
            f"C{num(cx - w * 0.2)},{num(base - h * 0.8)} {num(cx + w * 0.1)},{num(base - h * 0.9)} "
            f"{num(cx + w * 0.3)},{num(base - h)}"
            f"C{num(cx + w * 0.25)},{num(base - h * 0.8)} {num(cx + w * 1.1)},{num(base - h * 0.6)} "
            f"{num(cx + w)},{num(base - h * 0.3)}"
            f"C{num(cx + w * 0.95)},{num(base - h * 0.1)} {num(cx + w * 0.6)},{num(base)} "
            f"{num(cx)},{num(base)}Z")


def _mana(s):
    s.add("circle", cx=32, cy=36, r=28,
          fill=s.radial([(0, "#5FB0FF", 0.45), (1, "#3D8BFF", 0)]))
    outer = _flame_path(32, 59, 21, 54)
    s.add("path", d=outer, fill="#0E2A6E", stroke="#0E2A6E", stroke_width=4,
          stroke_linejoin="round")
    s.add("path", d=outer, fill=s.linear([(0, "#9FE4FF"), (0.45, "#3D8BFF"), (1, "#1F3FA8")]))
    s.add("path", d=_flame_path(31, 56, 11, 30),
          fill=s.linear([(0, "#FFFFFF"), (0.6, "#BDEEFF"), (1, "#6FC6FF")]))


def _souls(s):
    s.add("circle", cx=32, cy=34, r=29,
          fill=s.radial([(0, "#DDF3EE", 0.5), (1, "#A9C9D0", 0)]))
    body = ("M32,10C44,10 51,19 51,30C51,41 46,46 45,52C44,57 38,56 37,51C36,56 30,58 29,52"
            "C27,57 20,57 20,50C15,45 13,38 13,30C13,19 21,10 32,10Z")
    s.add("path", d=body, fill="#3E5A66", stroke="#3E5A66", stroke_width=4,
          stroke_linejoin="round")
    s.add("path", d=body, fill=s.linear([(0, "#FFFFFF"), (0.55, "#D8EEF0"), (1, "#8DB4C0")]))
    s.add("ellipse", cx=25, cy=29, rx=3.6, ry=5, fill="#243A46")
    s.add("ellipse", cx=39, cy=29, rx=3.6, ry=5, fill="#243A46")
    s.add("circle", cx=26.2, cy=27, r=1.3, fill="#FFFFFF")
    s.add("circle", cx=40.2, cy=27, r=1.3, fill="#FFFFFF")
    s.add("path", d="M27,39Q32,43 37,39", fill="none", stroke="#243A46", stroke_width=2,
          stroke_linecap="round")
    s.add("path", d="M19,24C20,17 25,14 30,13", fill="none", stroke="#FFFFFF",
          stroke_opacity=0.9, stroke_width=2.5, stroke_linecap="round")


def _exp(s):
    s.add("circle", cx=32, cy=32, r=30,
          fill=s.radial([(0, "#FFE2A0", 0.8), (0.5, P.GLOW, 0.35), (1, P.HEAT_LOW, 0)]))
    outer = polygon(star(32, 33, 26, 11, 5))
    s.add("path", d=outer, fill="#7A3A0A", stroke="#7A3A0A", stroke_width=4,
          stroke_linejoin="round")
    s.add("path", d=outer, fill=s.linear([(0, "#FFF3C4"), (0.45, P.GLOW), (1, "#E2652B")]))
    s.add("path", d=polygon(star(32, 33, 13, 5.5, 5)), fill="#FFFFFF", fill_opacity=0.55)


def _card(rarity):
    colour = P.RARITY[rarity]

    def draw(s):
        # A second card peeks from behind so the icon reads as "cards", not a rectangle.
        s.add("rect", x=21, y=9, width=30, height=42, rx=5, fill=P.darker(colour, 0.45),
              stroke=P.PANEL_DARK, stroke_width=2, transform="rotate(14 36 30)")
        s.add("rect", x=15, y=12, width=32, height=44, rx=5, fill="#000000", fill_opacity=0.3,
              transform="rotate(-10 31 36)")
        s.add("rect", x=14, y=10, width=32, height=44, rx=5,
              fill=s.linear([(0, P.lighter(colour, 0.45)), (0.5, colour),
                             (1, P.darker(colour, 0.35))]),
              stroke=P.PANEL_DARK, stroke_width=2, transform="rotate(-10 30 32)")
        s.add("rect", x=18.5, y=14.5, width=23, height=35, rx=3,
              fill=s.radial([(0, P.mix(P.PANEL, colour, 0.35)), (1, P.PANEL_DARK)]),
              transform="rotate(-10 30 32)")
        gem = transform_points([(30, 23), (36, 32), (30, 41), (24, 32)], 0, 0, 1, -10, 30, 32)
        s.add("path", d=polygon(gem), fill=P.lighter(colour, 0.35), stroke=P.PANEL_DARK,
              stroke_width=1)
        if rarity in ("epic", "legendary"):
            s.add("path", d=polygon(star(46, 14, 7, 2, 4, 0)), fill="#FFFFFF",
                  fill_opacity=0.9)
    return draw


def _token(s):
    s.add("circle", cx=32, cy=34, r=28, fill="#000000", fill_opacity=0.3)
    s.add("circle", cx=32, cy=32, r=28,
          fill=s.linear([(0, "#F2D28A"), (0.5, P.GOLD), (1, "#6B4514")]),
          stroke="#3A2410", stroke_width=2)
    s.add("circle", cx=32, cy=32, r=22,
          fill=s.radial([(0, "#3E2E48"), (1, "#1A1420")], 0.5, 0.4, 0.6),
          stroke="#2A1A0A", stroke_width=1.5)
    s.add("circle", cx=32, cy=32, r=19, fill="none", stroke=P.GOLD, stroke_opacity=0.35,
          stroke_width=1)
    s.add("path", d="M12,24A21,21 0 0 1 26,11", fill="none", stroke="#FFFFFF",
          stroke_opacity=0.6, stroke_width=2.5, stroke_linecap="round")


# --- badge, glow, particles -----------------------------------------------------------------

def level_badge():
    s = Svg(96, 112)
    shield = ("M48,6C62,13 76,13 88,11V52C88,79 70,96 48,107C26,96 8,79 8,52V11"
              "C20,13 34,13 48,6Z")
    inner = ("M48,15C59,20 70,21 79,20V52C79,73 65,87 48,96C31,87 17,73 17,52V20"
             "C26,21 37,20 48,15Z")
    horns = ("M14,16C8,10 6,4 8,0C12,6 18,8 24,11Z" "M82,16C88,10 90,4 88,0C84,6 78,8 72,11Z")
    s.add("path", d=horns, fill=s.linear([(0, P.GLOW), (0.6, P.HEAT_LOW), (1, "#7A1E10")]),
          stroke="#3A1408",
          stroke_width=1.5, stroke_linejoin="round")
    s.add("path", d=shield, fill="#000000", fill_opacity=0.4, transform="translate(0 3)")
    s.add("path", d=shield, fill=s.linear([(0, "#FFE6A8"), (0.35, P.GOLD), (1, "#6B4514")]),
          stroke="#2A1808", stroke_width=2)
    s.add("path", d=inner, fill=s.radial([(0, "#4A3358"), (0.7, "#271C30"), (1, P.PANEL_DARK)],
                                         0.5, 0.4, 0.65), stroke="#2A1808", stroke_width=1.5)
    s.add("path", d="M21,24C30,25 40,23 48,19C56,23 66,25 75,24V40C62,36 34,36 21,40Z",
          fill="#FFFFFF", fill_opacity=0.07)
    s.add("circle", cx=48, cy=101, r=5.5,
          fill=s.radial([(0, "#FFF4D6"), (0.4, P.GLOW), (1, P.HEAT_LOW)], 0.4, 0.35, 0.6),
          stroke="#3A1408", stroke_width=1.2)
    return "level_badge", s, None


def glow():
    s = Svg(128, 128)
    s.add("circle", cx=64, cy=64, r=64,
          fill=s.radial([(0, "#FFF3D6", 1), (0.18, "#FFD590", 0.85), (0.42, P.GLOW, 0.42),
                         (0.72, P.HEAT_LOW, 0.12), (1, P.HEAT_LOW, 0)]))
    return "glow", s, None


def particle_spark():
    s = Svg(32, 32)
    s.add("circle", cx=16, cy=16, r=16,
          fill=s.radial([(0, "#FFFFFF", 1), (0.25, "#FFD590", 0.8), (1, P.GLOW, 0)]))
    s.add("path", d=polygon(star(16, 16, 15, 2.6, 4, 0)), fill="#FFF6E0")
    return "particle_spark", s, None


def particle_coin():
    s = Svg(32, 32)
    _coin(s, 16, 15, 13, mark=False)
    return "particle_coin", s, None


ALL = ([_icon("icon_gold", _gold), _icon("icon_ruby", _ruby), _icon("icon_mana", _mana),
        _icon("icon_souls", _souls), _icon("icon_exp", _exp)]
       + [_icon(f"icon_card_{r}", _card(r)) for r in ("common", "rare", "epic", "legendary")]
       + [_icon("icon_token", _token),
          _icon("icon_home", _home), _icon("icon_back", _back), _icon("icon_close", _close),
          _icon("icon_store", _store), _icon("icon_demons", _demons),
          _icon("icon_player", _player), _icon("icon_challenges", _challenges),
          _icon("icon_trophy", _trophy), _icon("icon_leaderboard", _leaderboard),
          _icon("icon_settings", _settings), _icon("icon_map", _map),
          _icon("icon_chest", _chest), _icon("icon_lock", _lock), _icon("icon_plus", _plus),
          _icon("icon_info", _info), _icon("icon_sound_on", _sound_on),
          _icon("icon_sound_off", _sound_off),
          level_badge, glow, particle_spark, particle_coin])
