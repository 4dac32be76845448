"""The colours of the look, by use (sRGB hex, as the art direction lists them)."""

PANEL = "#1E1726"
PANEL_DARK = "#14101A"
PANEL_OPACITY = 0.9
GOLD = "#C89B4A"
GLOW = "#FFB347"
LAND_LIGHT = "#D2BE95"
LAND_DARK = "#8F7A55"
WATER = "#3A5566"
DEAD = "#4A2F2A"
CORRUPTION = "#7B2D8E"
HEAT_LOW = "#E2452B"
HEAT_HIGH = "#FFB347"
POPULATION = "#6BCB5B"
KILLS = "#E0473E"
TEXT = "#F4EDE1"
TEXT_MUTED = "#B7A99A"
INK = "#2A1E14"
POSITIVE = "#6BCB5B"
NEGATIVE = "#E0473E"

RARITY = {
    "common": "#9AA3AD",
    "rare": "#3D8BFF",
    "epic": "#A24DFF",
    "legendary": "#FF9F1C",
}

CLAN = {
    "destroyer": "#E0473E",
    "corruptor": "#7B2D8E",
    "wanderer": "#3FA7A0",
}


def mix(a, b, t):
    """The colour t of the way from a to b."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(ca, cb))


def lighter(colour, t):
    return mix(colour, "#FFFFFF", t)


def darker(colour, t):
    return mix(colour, "#000000", t)
