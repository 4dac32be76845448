"""Panels, buttons, tabs and bars: the nine-slice frames of the screens.

Each function returns (name, Svg, slice) where slice is [left, top, right, bottom] in the
sprite's points or None. Corner ornaments stay inside the slice borders so they keep their
shape when the frame stretches; everything in the edges and centre is uniform along the
direction it stretches.
"""

import palette as P
from svg import Svg, circle, polygon, round_rect


def _diamond(cx, cy, r):
    return polygon([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)])


def _gold_stroke(svg, vertical=True):
    return svg.linear([(0, "#F2D28A"), (0.45, P.GOLD), (1, "#8A6430")], 0, 0, 0, 1)


def panel():
    s = Svg(96, 96)
    s.add("path", d=round_rect(1, 1, 94, 94, 14), fill="#0A070D", fill_opacity=0.55)
    s.add("path", d=round_rect(2, 2, 92, 92, 13),
          fill=s.linear([(0, "#271D30"), (0.3, P.PANEL), (1, "#19131F")]),
          fill_opacity=P.PANEL_OPACITY)
    s.add("path", d=round_rect(4, 4, 88, 88, 11), fill="none", stroke=_gold_stroke(s),
          stroke_width=2)
    s.add("path", d=round_rect(7.5, 7.5, 81, 81, 8), fill="none", stroke=P.GLOW,
          stroke_opacity=0.16, stroke_width=1)
    corners = "".join(_diamond(x, y, 3.2) for x, y in ((4, 4), (92, 4), (4, 92), (92, 92)))
    s.add("path", d=corners, fill=P.GLOW, stroke="#6B4514", stroke_width=1)
    return "panel", s, [24, 24, 24, 24]


def panel_header():
    s = Svg(200, 56)
    s.add("path", d=round_rect(1, 1, 198, 54, 12), fill="#0A070D", fill_opacity=0.6)
    s.add("path", d=round_rect(2, 2, 196, 52, 11),
          fill=s.linear([(0, "#4A2C2E"), (0.5, "#33212E"), (1, "#221829")]),
          fill_opacity=0.95)
    # A warm sheen along the top edge and an ember line along the bottom.
    s.add("path", d=round_rect(5, 5, 190, 16, 7),
          fill=s.linear([(0, "#FFFFFF", 0.14), (1, "#FFFFFF", 0)]))
    s.add("rect", x=14, y=46, width=172, height=2, fill=P.GLOW, fill_opacity=0.35)
    s.add("path", d=round_rect(4, 4, 192, 48, 9), fill="none", stroke=_gold_stroke(s),
          stroke_width=2)
    ends = _diamond(4, 28, 5) + _diamond(196, 28, 5)
    s.add("path", d=ends, fill=s.linear([(0, "#FFE2A0"), (1, "#C8782A")]), stroke="#5A3510",
          stroke_width=1.2)
    return "panel_header", s, [24, 20, 24, 20]


def panel_inner():
    s = Svg(64, 64)
    s.add("path", d=round_rect(1, 1, 62, 62, 9), fill=P.PANEL_DARK, fill_opacity=0.92)
    # Inset: shadow falls from the top, a faint gold lip catches light at the bottom.
    s.add("path", d=round_rect(1, 1, 62, 14, 9),
          fill=s.linear([(0, "#000000", 0.45), (1, "#000000", 0)]))
    s.add("path", d=round_rect(1, 1, 62, 62, 9), fill="none",
          stroke=s.linear([(0, "#000000", 0.6), (0.7, P.GOLD, 0.15), (1, P.GOLD, 0.45)]),
          stroke_width=1.5)
    return "panel_inner", s, [16, 16, 16, 16]


def popup_frame():
    s = Svg(160, 160)
    s.add("path", d=round_rect(0, 0, 160, 160, 22), fill="#070509", fill_opacity=0.6)
    s.add("path", d=round_rect(3, 3, 154, 154, 19),
          fill=s.linear([(0, "#2B2034"), (0.25, P.PANEL), (1, "#17111D")]),
          fill_opacity=0.95)
    # Heavy ember frame: a dark rim, a bevelled gold band, a thin inner shadow line.
    s.add("path", d=round_rect(7, 7, 146, 146, 16), fill="none",
          stroke=s.linear([(0, "#F6D48C"), (0.12, "#D9A550"), (0.6, P.GOLD), (1, "#6E461A")]),
          stroke_width=6)
    s.add("path", d=round_rect(3.5, 3.5, 153, 153, 19), fill="none", stroke="#3A2410",
          stroke_width=1.5)
    s.add("path", d=round_rect(11, 11, 138, 138, 12), fill="none", stroke="#0A070D",
          stroke_opacity=0.8, stroke_width=1.5)
    s.add("path", d=round_rect(14, 14, 132, 132, 10), fill="none", stroke=P.GLOW,
          stroke_opacity=0.18, stroke_width=1)
    # Corner brackets holding an ember gem each.
    brackets = []
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        ox = 0 if sx > 0 else 160
        oy = 0 if sy > 0 else 160
        pts = [(2, 14), (2, 2), (14, 2), (36, 2), (30, 8), (14, 8), (8, 14), (8, 30), (2, 36)]
        brackets.append(polygon([(ox + sx * x, oy + sy * y) for x, y in pts]))
    s.add("path", d="".join(brackets), fill=s.linear([(0, "#FFE7B0"), (1, "#B0701E")]),
          stroke="#3A2410", stroke_width=1.2)
    gem = s.radial([(0, "#FFF4D6"), (0.35, P.GLOW), (0.8, P.HEAT_LOW), (1, "#7A1A10")],
                   0.4, 0.35, 0.6)
    for x, y in ((12, 12), (148, 12), (12, 148), (148, 148)):
        s.add("circle", cx=x, cy=y, r=5.5, fill=gem, stroke="#3A1408", stroke_width=1.2)
    return "popup_frame", s, [48, 48, 48, 48]


def _tab(name, selected):
    s = Svg(120, 48)
    shape = ("M2,48V14A12,12 0 0 1 14,2H106A12,12 0 0 1 118,14V48Z")
    inner = ("M5,48V15A10,10 0 0 1 15,5H105A10,10 0 0 1 115,15V48")
    if selected:
        s.add("path", d=shape, fill=s.linear([(0, "#5A3528"), (0.45, "#3A2432"), (1, P.PANEL)]),
              fill_opacity=0.97)
        s.add("path", d="M8,12A8,8 0 0 1 16,6H104A8,8 0 0 1 112,12V20H8Z",
              fill=s.linear([(0, P.GLOW, 0.35), (1, P.GLOW, 0)]))
        s.add("path", d=inner, fill="none", stroke=_gold_stroke(s), stroke_width=2)
        # An ember line along the top lip (uniform, so it stretches with the tab).
        s.add("rect", x=14, y=4, width=92, height=1.5, fill=P.GLOW, fill_opacity=0.8)
    else:
        s.add("path", d=shape, fill=s.linear([(0, "#241B2B"), (1, "#16111B")]),
              fill_opacity=0.92)
        s.add("path", d=inner, fill="none", stroke=P.GOLD, stroke_opacity=0.45,
              stroke_width=1.5)
    return name, s, [20, 20, 20, 12]


def tab():
    return _tab("tab", False)


def tab_selected():
    return _tab("tab_selected", True)


BUTTON_SLICE = [28, 26, 28, 30]


def _button(name, top, mid, bottom, frame, gloss, rim=None, rim_opacity=1.0):
    s = Svg(160, 64)
    # Drop shadow and the darker "depth" band that makes the button look pressable.
    s.add("path", d=round_rect(2, 6, 156, 57, 18), fill="#050307", fill_opacity=0.5)
    s.add("path", d=round_rect(3, 4, 154, 54, 17), fill=frame)
    s.add("path", d=round_rect(5, 3, 150, 50, 15),
          fill=s.linear([(0, top), (0.5, mid), (1, bottom)]))
    if gloss:
        s.add("path", d=round_rect(10, 6, 140, 20, 10),
              fill=s.linear([(0, "#FFFFFF", gloss), (1, "#FFFFFF", 0.02)]))
    s.add("path", d=round_rect(5, 3, 150, 50, 15), fill="none",
          stroke=rim or frame, stroke_opacity=rim_opacity, stroke_width=2)
    return name, s, BUTTON_SLICE


def button_primary():
    return _button("button_primary", "#FFC45E", "#E9782A", "#B5441A", "#5E2410", 0.4,
                   rim="#FFE2A0", rim_opacity=0.55)


def button_secondary():
    name, s, sl = _button("button_secondary", "#3A2C44", "#271E2F", "#1A1420", "#0E0A12", 0.1)
    s.add("path", d=round_rect(5, 3, 150, 50, 15), fill="none", stroke=_gold_stroke(s),
          stroke_width=2)
    return name, s, sl


def button_danger():
    return _button("button_danger", "#F2776A", "#D2443A", "#922222", "#400C0C", 0.32,
                   rim="#FFB0A0", rim_opacity=0.45)


def button_disabled():
    return _button("button_disabled", "#5C5663", "#4A4552", "#3A3640", "#1E1B22", 0.06,
                   rim="#77707E", rim_opacity=0.5)


def button_round():
    s = Svg(96, 96)
    s.add("circle", cx=48, cy=51, r=45, fill="#050307", fill_opacity=0.5)
    s.add("circle", cx=48, cy=48, r=44, fill=s.linear([(0, "#FFE09A"), (0.5, P.GOLD),
                                                        (1, "#6B4514")]))
    s.add("circle", cx=48, cy=48, r=39,
          fill=s.radial([(0, "#42304E"), (0.7, "#261C2E"), (1, "#150F1A")], 0.5, 0.35, 0.7))
    s.add("circle", cx=48, cy=48, r=39, fill="none", stroke="#1A0E06", stroke_width=1.5)
    s.add("ellipse", cx=48, cy=26, rx=28, ry=14,
          fill=s.linear([(0, "#FFFFFF", 0.2), (1, "#FFFFFF", 0)]))
    return "button_round", s, None


# --- bars ----------------------------------------------------------------------------------

def bar_frame():
    s = Svg(200, 32)
    s.add("path", d=round_rect(0.5, 0.5, 199, 31, 15.5), fill="#050307", fill_opacity=0.55)
    s.add("path", d=round_rect(2, 2, 196, 28, 14), fill=P.PANEL_DARK, fill_opacity=0.92)
    s.add("path", d=round_rect(4, 4, 192, 10, 5),
          fill=s.linear([(0, "#000000", 0.5), (1, "#000000", 0)]))
    s.add("path", d=round_rect(2, 2, 196, 28, 14), fill="none", stroke=_gold_stroke(s),
          stroke_width=2)
    return "bar_frame", s, [16, 14, 16, 14]


def _fill(name, top, mid, bottom, horizontal=None):
    s = Svg(192, 24)
    if horizontal:
        body = s.linear(horizontal, 0, 0, 1, 0)
    else:
        body = s.linear([(0, top), (0.55, mid), (1, bottom)])
    s.add("path", d=round_rect(0, 0, 192, 24, 12), fill=body)
    if horizontal:
        s.add("path", d=round_rect(0, 0, 192, 24, 12),
              fill=s.linear([(0, "#FFFFFF", 0), (0.55, "#000000", 0), (1, "#000000", 0.3)]))
    s.add("path", d=round_rect(5, 2.5, 182, 8, 4),
          fill=s.linear([(0, "#FFFFFF", 0.55), (1, "#FFFFFF", 0.08)]))
    s.add("path", d=round_rect(0.75, 0.75, 190.5, 22.5, 11.25), fill="none",
          stroke="#000000", stroke_opacity=0.3, stroke_width=1.5)
    return name, s, [12, 10, 12, 10]


def bar_fill():
    return _fill("bar_fill", "#FFFFFF", "#ECE6DF", "#C9C0B6")


def bar_fill_exp():
    return _fill("bar_fill_exp", "#FFE08A", P.GLOW, "#B07A2E")


def bar_fill_heat():
    return _fill("bar_fill_heat", None, None, None,
                 horizontal=[(0, P.HEAT_LOW), (0.6, "#F2782E"), (1, P.HEAT_HIGH)])


def bar_fill_corruption():
    return _fill("bar_fill_corruption", "#B05CC4", P.CORRUPTION, "#4E1A5C")


def bar_fill_population():
    return _fill("bar_fill_population", "#A2E592", P.POPULATION, "#3E8A32")


def loading_bar_frame():
    s = Svg(400, 40)
    s.add("path", d=round_rect(0.5, 0.5, 399, 39, 19.5), fill="#050307", fill_opacity=0.6)
    s.add("path", d=round_rect(3, 3, 394, 34, 17), fill=P.PANEL_DARK, fill_opacity=0.94)
    s.add("path", d=round_rect(5, 5, 390, 12, 6),
          fill=s.linear([(0, "#000000", 0.55), (1, "#000000", 0)]))
    s.add("path", d=round_rect(3, 3, 394, 34, 17), fill="none",
          stroke=s.linear([(0, "#FFE09A"), (0.4, P.GOLD), (1, "#6B4514")]), stroke_width=3)
    s.add("path", d=_diamond(3, 20, 6) + _diamond(397, 20, 6),
          fill=s.linear([(0, "#FFE7B0"), (1, "#C8782A")]), stroke="#3A2410", stroke_width=1.2)
    return "loading_bar_frame", s, [22, 18, 22, 18]


def loading_bar_fill():
    s = Svg(384, 24)
    s.add("path", d=round_rect(0, 0, 384, 24, 12),
          fill=s.linear([(0, "#FFE6A8"), (0.4, P.GLOW), (0.75, "#F0702A"), (1, P.HEAT_LOW)]))
    s.add("path", d=round_rect(6, 2.5, 372, 7, 3.5),
          fill=s.linear([(0, "#FFFFFF", 0.65), (1, "#FFFFFF", 0.1)]))
    s.add("path", d=round_rect(0.75, 0.75, 382.5, 22.5, 11.25), fill="none",
          stroke="#7A2A10", stroke_opacity=0.6, stroke_width=1.5)
    return "loading_bar_fill", s, [12, 10, 12, 10]


ALL = [panel, panel_header, panel_inner, popup_frame, tab, tab_selected,
       button_primary, button_secondary, button_danger, button_disabled, button_round,
       bar_frame, bar_fill, bar_fill_exp, bar_fill_heat, bar_fill_corruption,
       bar_fill_population, loading_bar_frame, loading_bar_fill]
