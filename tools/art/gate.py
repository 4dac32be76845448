"""The gate screen's sprites: the slot frames by rarity, the empty slot and the selected ring,
the reward tiers (locked and earned), the states of a gate tech (locked, heating up next, used),
and the arrow to the next gate.

Each function returns (name, Svg, slice) like the other modules; generate.py collects ALL.
"""

import palette as P
from icons import glyph
from svg import Svg, circle, polygon, round_rect, star


def _slot_frame(rarity):
    colour = P.RARITY[rarity]

    def build():
        s = Svg(96, 112)
        s.add("path", d=round_rect(1, 1, 94, 110, 12), fill="#0A070D", fill_opacity=0.6)
        s.add("path", d=round_rect(3, 3, 90, 106, 10),
              fill=s.linear([(0, P.mix(P.PANEL, colour, 0.18)), (0.5, P.PANEL), (1, P.PANEL_DARK)]),
              fill_opacity=0.95)
        # The rarity's colour rims the frame; a faint ember glow sits where the demon stands.
        s.add("path", d=round_rect(4, 4, 88, 104, 9), fill="none", stroke=colour, stroke_width=2.5)
        s.add("path", d=round_rect(8, 8, 80, 96, 6), fill="none", stroke=P.GOLD, stroke_opacity=0.35,
              stroke_width=1)
        return f"slot_frame_{rarity}", s, [20, 20, 20, 20]

    build.__name__ = f"slot_frame_{rarity}"
    return build


def slot_frame_selected():
    s = Svg(96, 112)
    s.add("path", d=round_rect(1, 1, 94, 110, 12), fill="#0A070D", fill_opacity=0.6)
    s.add("path", d=round_rect(3, 3, 90, 106, 10),
          fill=s.linear([(0, P.mix(P.PANEL, P.GLOW, 0.22)), (0.5, P.PANEL), (1, P.PANEL_DARK)]),
          fill_opacity=0.95)
    # The chosen slot burns: a glow rim inside the frame.
    s.add("path", d=round_rect(3, 3, 90, 106, 10), fill="none", stroke=P.GLOW, stroke_width=4)
    s.add("path", d=round_rect(8, 8, 80, 96, 6), fill="none", stroke=P.GLOW, stroke_opacity=0.35,
          stroke_width=3)
    return "slot_frame_selected", s, [20, 20, 20, 20]


def slot_empty():
    s = Svg(64, 64)
    s.add("path", d=circle(32, 32, 28), fill=s.radial([(0, P.GLOW, 0.22), (1, P.GLOW, 0)]))
    s.add("path", d=circle(32, 32, 24), fill="none", stroke=P.GOLD, stroke_width=3)
    s.add("path", d=polygon([(28, 18), (36, 18), (36, 28), (46, 28), (46, 36), (36, 36), (36, 46),
                             (28, 46), (28, 36), (18, 36), (18, 28), (28, 28)]), fill=P.GLOW)
    return "slot_empty", s, None


def _tier(index):
    # Three skulls of growing menace: bronze, silver-ember, gold.
    tones = [("#C98A4B", "#7A4B22"), ("#E6E1D6", "#7C7468"), ("#FFD36A", "#B0711C")]
    light, dark = tones[index]

    def build():
        s = Svg(64, 64)
        s.add("path", d=circle(32, 32, 30), fill=s.radial([(0, light, 0.35), (1, light, 0)]))
        s.add("path", d=star(32, 32, 28, 22, 8 + index * 2), fill=dark)
        s.add("path", d=circle(32, 30, 17), fill=s.linear([(0, light), (1, dark)]))
        s.add("path", d=round_rect(24, 40, 16, 10, 3), fill=s.linear([(0, light), (1, dark)]))
        s.add("path", d=circle(25.5, 29, 4.5) + circle(38.5, 29, 4.5), fill="#1A1014")
        s.add("path", d=polygon([(32, 33), (35, 39), (29, 39)]), fill="#1A1014")
        return f"reward_tier_{index}", s, None

    build.__name__ = f"reward_tier_{index}"
    return build


def reward_tier_locked():
    s = Svg(64, 64)
    s.add("path", d=circle(32, 32, 26), fill=P.PANEL_DARK, fill_opacity=0.9, stroke=P.TEXT_MUTED,
          stroke_opacity=0.5, stroke_width=2)
    s.add("path", d=circle(32, 30, 14), fill="#4A4250")
    s.add("path", d=round_rect(25.5, 38, 13, 9, 3), fill="#4A4250")
    s.add("path", d=circle(26.5, 29, 3.5) + circle(37.5, 29, 3.5), fill=P.PANEL_DARK)
    return "reward_tier_locked", s, None


def gate_tech_locked():
    s = Svg(64, 64)
    s.add("path", d=circle(32, 32, 28), fill=P.PANEL_DARK, stroke="#5A5060", stroke_width=3)
    s.add("path", d="M24,30V24A8,8 0 0 1 40,24V30", fill="none", stroke="#8A8090", stroke_width=4.5)
    s.add("path", d=round_rect(19, 29, 26, 20, 4), fill="#8A8090")
    return "gate_tech_locked", s, None


def gate_tech_available():
    s = Svg(64, 64)
    s.add("path", d=circle(32, 32, 30), fill=s.radial([(0, P.HEAT_HIGH, 0.5), (1, P.HEAT_LOW, 0)]))
    s.add("path", d=circle(32, 32, 24), fill=P.PANEL_DARK, stroke=P.GLOW, stroke_width=3)
    flame = "M32,12C38,22 46,26 44,38C43,46 37,52 32,52C27,52 21,46 20,38C19,30 26,27 27,20C30,25 32,26 32,12Z"
    s.add("path", d=flame, fill=s.linear([(0, P.HEAT_HIGH), (1, P.HEAT_LOW)]))
    return "gate_tech_available", s, None


def gate_tech_used():
    s = Svg(64, 64)
    s.add("path", d=circle(32, 32, 28), fill=s.linear([(0, "#8FE07F"), (1, "#3E8E33")]),
          stroke="#1F4A1A", stroke_width=2)
    s.add("path", d=polygon([(18, 33), (24, 27), (29, 32), (42, 19), (48, 25), (29, 44)]), fill="#F4EDE1")
    return "gate_tech_used", s, None


def icon_next():
    s = Svg(64, 64)
    glyph(s, polygon([(58, 32), (34, 9), (34, 22), (7, 22), (7, 42), (34, 42), (34, 55)]))
    return "icon_next", s, None


ALL = [_slot_frame(r) for r in ("common", "rare", "epic", "legendary")] + [
    slot_frame_selected, slot_empty, reward_tier_locked] + [_tier(i) for i in range(3)] + [
    gate_tech_locked, gate_tech_available, gate_tech_used, icon_next]
