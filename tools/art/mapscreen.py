"""The map screen's gate buttons: the countdown frame in each rarity colour, the level badge,
the ring around a demon's portrait and the badge behind a turn's kills.

Each function returns (name, Svg, slice) like the other modules.
"""

import palette as P
from svg import Svg, round_rect

RARITIES = ["common", "rare", "epic", "legendary"]


def _pill(s, w, h, rim, rim_width=2.0, fill_top="#2A1F33", fill_bottom="#120D17"):
    r = h / 2
    s.add("path", d=round_rect(0.5, 0.5, w - 1, h - 1, r - 0.5), fill="#050307", fill_opacity=0.5)
    s.add("path", d=round_rect(1.5, 1.5, w - 3, h - 3, r - 1.5),
          fill=s.linear([(0, fill_top), (1, fill_bottom)]), fill_opacity=0.94)
    s.add("path", d=round_rect(1.5, 1.5, w - 3, h * 0.4, (h * 0.4) / 2),
          fill=s.linear([(0, "#FFFFFF", 0.12), (1, "#FFFFFF", 0)]))
    s.add("path", d=round_rect(1.5, 1.5, w - 3, h - 3, r - 1.5), fill="none",
          stroke=s.linear([(0, P.lighter(rim, 0.35)), (1, P.darker(rim, 0.35))]),
          stroke_width=rim_width)


def time_frame(rarity):
    colour = P.RARITY[rarity]

    def build():
        s = Svg(96, 28)
        _pill(s, 96, 28, colour)
        return f"gate_time_frame_{rarity}", s, [14, 13, 14, 13]
    return build


def gate_level_badge():
    s = Svg(92, 24)
    _pill(s, 92, 24, P.GOLD, fill_top="#3A2630", fill_bottom="#1A1119")
    return "gate_level_badge", s, [12, 11, 12, 11]


def gate_kills_badge():
    s = Svg(96, 30)
    _pill(s, 96, 30, P.KILLS, fill_top="#2A1214", fill_bottom="#120709")
    return "gate_kills_badge", s, [15, 14, 15, 14]


def gate_token_frame():
    s = Svg(52, 52)
    # A ring with an open middle: the portrait shows through it.
    s.add("circle", cx=26, cy=26, r=23.5, fill="none", stroke="#050307", stroke_opacity=0.6,
          stroke_width=5)
    s.add("circle", cx=26, cy=26, r=23, fill="none",
          stroke=s.linear([(0, "#F2D28A"), (0.5, P.GOLD), (1, "#6B4514")]), stroke_width=3)
    return "gate_token_frame", s, None


ALL = [time_frame(r) for r in RARITIES] + [gate_level_badge, gate_kills_badge, gate_token_frame]
