"""The store's sprites: the store card's frame, the chests (daily, hell and royal, three sizes
each), the bags of gold and rubies, the demon card's backdrop and the reward popup's
celebration (rays behind a reward, a burst of embers).

Each function returns (name, Svg, slice) as ui.py's do. Chests and bags are 128 x 128 points so
the reward popup can show them large; they grow with their size (small, medium, large) in the
same box: bigger body, more bands, more glow.
"""

import math

import palette as P
import ui
from svg import Svg, circle, num, polygon, round_rect, star


# --- opaque frames --------------------------------------------------------------------------

def _opaque(builder, name, backdrop):
    """The builder's sprite laid on an opaque square, so every pixel is opaque: a software
    renderer copies such a nine-slice instead of blending it, which matters for the panels that
    cover most of the screen (the store screen, the reward popup)."""
    def build():
        _, s, slice_ = builder()
        s.body.insert(0, f'<rect width="{num(s.width)}" height="{num(s.height)}" fill="{backdrop}"/>')
        return name, s, slice_
    build.__name__ = name
    return build


# --- the store card ---------------------------------------------------------------------------

def store_card_shine():
    """The soft light behind a card's item, tinted by the frame's colour in the game."""
    s = Svg(128, 128)
    s.add("circle", cx=64, cy=64, r=64,
          fill=s.radial([(0, "#FFFFFF", 0.55), (0.45, "#FFFFFF", 0.18), (1, "#FFFFFF", 0)]))
    return "store_card_shine", s, None


def store_tag():
    """The price tag: a ticket with notched ends, white so the card's colour tints it."""
    s = Svg(120, 48)
    notch = 7
    d = (f"M10,2H110A8,8 0 0 1 118,10V{24 - notch}A{notch},{notch} 0 0 0 118,{24 + notch}"
         f"V38A8,8 0 0 1 110,46H10A8,8 0 0 1 2,38V{24 + notch}A{notch},{notch} 0 0 0 2,"
         f"{24 - notch}V10A8,8 0 0 1 10,2Z")
    s.add("path", d=d, fill="#000000", fill_opacity=0.4, transform="translate(0 2)")
    s.add("path", d=d, fill=s.linear([(0, "#FFD27A"), (0.5, "#EE9A36"), (1, "#B4561C")]),
          stroke="#4A2008", stroke_width=2)
    s.add("path", d="M14,7H106", stroke="#FFFFFF", stroke_opacity=0.5, stroke_width=2.5,
          stroke_linecap="round")
    return "store_tag", s, [22, 20, 22, 20]


# --- chests -----------------------------------------------------------------------------------

CHESTS = {
    # wood top, wood bottom, metal, metal dark, glow
    "daily": ("#4F8A5A", "#1F3F2A", "#E6E0D0", "#6E6A60", "#B6FFB0"),
    "grind": ("#9A5A2C", "#4A2410", "#C9A060", "#5E3A12", P.GLOW),
    "premium": ("#7B2D8E", "#321040", "#F6D48C", "#8A5A1A", "#FFE2A0"),
}


def _chest(kind, size, opened=False):
    wood, wood_dark, metal, metal_dark, glow = CHESTS[kind]
    s = Svg(128, 128)
    k = 0.78 + 0.11 * size            # the chest grows with its size
    w, h = 92 * k, 70 * k
    x0, y1 = 64 - w / 2, 112
    y0 = y1 - h
    lid_h = h * 0.42
    s.add("ellipse", cx=64, cy=y1 + 2, rx=w * 0.58, ry=7, fill="#000000", fill_opacity=0.45)
    if size > 0 or opened:
        s.add("circle", cx=64, cy=y0 + lid_h, r=30 + 16 * size + (20 if opened else 0),
              fill=s.radial([(0, glow, 0.75 if opened else 0.4), (1, glow, 0)]))
    body = round_rect(x0, y0 + lid_h, w, h - lid_h, 6 * k)
    s.add("path", d=body, fill=s.linear([(0, wood), (1, wood_dark)]), stroke="#140A06",
          stroke_width=2.5)
    if opened:
        # The lid thrown back and light spilling out of the open chest.
        s.add("path", d=polygon([(x0 + 6, y0 + lid_h), (64, y0 - 40), (x0 + w - 6, y0 + lid_h)]),
              fill=s.linear([(0, glow, 0.0), (1, glow, 0.7)]))
        s.add("path", d=round_rect(x0 + 4, y0 - lid_h * 0.55, w - 8, lid_h * 0.55, 8 * k),
              fill=s.linear([(0, wood_dark), (1, wood)]), stroke="#140A06", stroke_width=2.5)
    else:
        lid = (f"M{num(x0)},{num(y0 + lid_h)}V{num(y0 + lid_h * 0.5)}"
               f"C{num(x0)},{num(y0)} {num(x0 + w * 0.15)},{num(y0 - 4)} {num(x0 + w * 0.3)},{num(y0 - 4)}"
               f"H{num(x0 + w * 0.7)}C{num(x0 + w * 0.85)},{num(y0 - 4)} {num(x0 + w)},{num(y0)} "
               f"{num(x0 + w)},{num(y0 + lid_h * 0.5)}V{num(y0 + lid_h)}Z")
        s.add("path", d=lid, fill=s.linear([(0, P.lighter(wood, 0.25)), (1, wood)]),
              stroke="#140A06", stroke_width=2.5)
        s.add("path", d=f"M{num(x0 + 8)},{num(y0 + 4)}H{num(x0 + w - 8)}", stroke="#FFFFFF",
              stroke_opacity=0.3, stroke_width=2.5, stroke_linecap="round")
    # Metal bands: two on a small chest, three from medium on.
    bands = [0.2, 0.8] if size == 0 else [0.16, 0.5, 0.84]
    top = y0 - (lid_h * 0.55 if opened else 4)
    for f in bands:
        bx = x0 + w * f
        if abs(f - 0.5) < 0.01 and not opened:
            continue
        s.add("rect", x=num(bx - 4 * k), y=num(top), width=num(8 * k), height=num(y1 - top),
              fill=s.linear([(0, metal), (1, metal_dark)]), stroke="#140A06", stroke_width=1.2)
    s.add("rect", x=num(x0 - 2), y=num(y0 + lid_h - 3), width=num(w + 4), height=6,
          fill=s.linear([(0, metal), (1, metal_dark)]), stroke="#140A06", stroke_width=1.2)
    if not opened:
        # The lock plate with its keyhole.
        s.add("path", d=round_rect(64 - 9 * k, y0 + lid_h - 10 * k, 18 * k, 22 * k, 3 * k),
              fill=s.linear([(0, metal), (1, metal_dark)]), stroke="#140A06", stroke_width=1.5)
        s.add("path", d=circle(64, y0 + lid_h - 1, 2.6 * k)
              + polygon([(64 - 1.4 * k, y0 + lid_h), (64 + 1.4 * k, y0 + lid_h),
                         (64 + 2.2 * k, y0 + lid_h + 7 * k), (64 - 2.2 * k, y0 + lid_h + 7 * k)]),
              fill=P.INK)
    if kind == "premium":
        for gx in (x0 + w * 0.33, x0 + w * 0.67):
            s.add("path", d=polygon(star(gx, y0 + lid_h + (h - lid_h) * 0.5, 6 * k, 2.5 * k, 4, 0)),
                  fill="#FFE7B0", stroke="#6E461A", stroke_width=1)
    if size == 2:
        s.add("path", d=polygon(star(x0 + w - 4, y0 - 2, 9, 2.2, 4, 0)), fill="#FFFFFF",
              fill_opacity=0.9)
    return s


def _chest_builder(kind, size, name):
    def build():
        return name, _chest(kind, size), None
    build.__name__ = name
    return build


def chest_open():
    return "chest_open", _chest("grind", 1, opened=True), None


# --- bags of currency -------------------------------------------------------------------------

def _bag(colour, dark, tie, coin, size):
    s = Svg(128, 128)
    k = 0.72 + 0.14 * size
    cx, base = 64, 114
    w, h = 80 * k, 78 * k
    s.add("ellipse", cx=cx, cy=base + 2, rx=w * 0.55, ry=6, fill="#000000", fill_opacity=0.45)
    body = (f"M{num(cx - w * 0.18)},{num(base - h)}C{num(cx - w * 0.6)},{num(base - h * 0.6)} "
            f"{num(cx - w * 0.62)},{num(base)} {num(cx)},{num(base)}"
            f"C{num(cx + w * 0.62)},{num(base)} {num(cx + w * 0.6)},{num(base - h * 0.6)} "
            f"{num(cx + w * 0.18)},{num(base - h)}Z")
    s.add("path", d=body, fill=s.linear([(0, colour), (1, dark)]), stroke="#140A06",
          stroke_width=2.5)
    top = base - h
    s.add("path", d=polygon([(cx - w * 0.22, top - 12 * k), (cx, top - 4), (cx + w * 0.22, top - 12 * k),
                             (cx + w * 0.12, top + 2), (cx - w * 0.12, top + 2)]),
          fill=colour, stroke="#140A06", stroke_width=2)
    s.add("rect", x=num(cx - w * 0.2), y=num(top - 3), width=num(w * 0.4), height=7, rx=3,
          fill=tie, stroke="#140A06", stroke_width=1.5)
    s.add("path", d=f"M{num(cx - w * 0.3)},{num(base - h * 0.55)}C{num(cx - w * 0.36)},"
                    f"{num(base - h * 0.3)} {num(cx - w * 0.2)},{num(base - h * 0.12)} "
                    f"{num(cx - w * 0.05)},{num(base - h * 0.1)}",
          fill="none", stroke="#FFFFFF", stroke_opacity=0.35, stroke_width=3, stroke_linecap="round")
    # What spills out: one coin or gem on a small bag, more on the larger ones.
    spots = [(cx + w * 0.28, base - 8)] + ([(cx - w * 0.42, base - 4)] if size > 0 else []) + \
        ([(cx + w * 0.5, base - 18), (cx - w * 0.1, base - 2)] if size > 1 else [])
    for x, y in spots:
        coin(s, x, y, 9 * k)
    return s


def _gold_coin(s, x, y, r):
    s.add("circle", cx=num(x), cy=num(y), r=num(r),
          fill=s.linear([(0, "#FFF0B0"), (0.4, "#F4C04E"), (1, "#9C5E14")]), stroke="#5E3A0C",
          stroke_width=1.2)


def _gem(s, x, y, r):
    s.add("path", d=polygon([(x - r * 0.6, y - r * 0.7), (x + r * 0.6, y - r * 0.7), (x + r, y - r * 0.2),
                             (x, y + r), (x - r, y - r * 0.2)]),
          fill=s.linear([(0, "#FF7A78"), (1, "#8E1822")]), stroke="#4A0A10", stroke_width=1.2)


def _bag_builder(currency, size, name):
    def build():
        if currency == "gold":
            return name, _bag("#B58A4A", "#5E3A16", "#E8C070", _gold_coin, size), None
        return name, _bag("#8E2A3A", "#3A0A14", "#F6D48C", _gem, size), None
    build.__name__ = name
    return build


# --- demon cards ------------------------------------------------------------------------------

def store_demon_backdrop():
    """Behind a demon's silhouette on a card: a flame-lit arch, white so rarity tints it."""
    s = Svg(96, 112)
    arch = "M8,112V40A40,40 0 0 1 88,40V112Z"
    s.add("path", d=arch, fill=s.linear([(0, "#FFFFFF", 0.55), (1, "#FFFFFF", 0.08)]))
    s.add("path", d=arch, fill="none", stroke="#FFFFFF", stroke_opacity=0.8, stroke_width=3)
    for i in range(5):
        a = math.pi * (0.15 + 0.175 * i)
        s.add("path", d=polygon(star(48 - 34 * math.cos(a), 44 - 30 * math.sin(a), 4, 1.2, 4, 0)),
              fill="#FFFFFF", fill_opacity=0.6)
    return "store_demon_backdrop", s, None


# --- the reward popup's celebration ----------------------------------------------------------

def reward_rays():
    """Rays turning slowly behind the reward being shown."""
    s = Svg(256, 256)
    s.add("circle", cx=128, cy=128, r=128,
          fill=s.radial([(0, "#FFE2A0", 0.75), (0.35, P.GLOW, 0.35), (1, P.HEAT_LOW, 0)]))
    rays = []
    count = 14
    for i in range(count):
        a0 = 2 * math.pi * i / count
        a1 = a0 + math.pi / count * 0.55
        rays.append(polygon([(128, 128), (128 + 128 * math.cos(a0), 128 + 128 * math.sin(a0)),
                             (128 + 128 * math.cos(a1), 128 + 128 * math.sin(a1))]))
    s.add("path", d="".join(rays), fill=s.radial([(0, "#FFF6E0", 0.8), (0.6, P.GLOW, 0.25),
                                                  (1, P.GLOW, 0)]))
    return "reward_rays", s, None


def particle_ember():
    s = Svg(24, 24)
    s.add("circle", cx=12, cy=12, r=12,
          fill=s.radial([(0, "#FFFFFF", 1), (0.3, "#FFC070", 0.9), (1, P.HEAT_LOW, 0)]))
    return "particle_ember", s, None


ALL = ([_opaque(ui.panel, "store_panel", P.PANEL_DARK), _opaque(ui.popup_frame, "reward_frame", "#0E0A12"),
        store_card_shine, store_tag, store_demon_backdrop, reward_rays, particle_ember,
        chest_open, _chest_builder("daily", 1, "chest_daily")]
       + [_chest_builder(kind, size, f"chest_{kind}_{size}") for kind in ("grind", "premium")
          for size in range(3)]
       + [_bag_builder(c, size, f"bag_{c}_{size}") for c in ("gold", "ruby") for size in range(3)])
