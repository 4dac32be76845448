"""A tiny SVG writer for the sprites: only what SDL_image's nanosvg rasterizes.

Every sprite is one Svg: its view box is the sprite's own size in points. Numbers are written
with a fixed number of decimals so the output is the same byte for byte on every run.
"""

import math


def num(value, places=2):
    """A number as short as it can be written at `places` decimals ("-0" never appears)."""
    text = f"{value:.{places}f}"
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def pts(points, places=2):
    return " ".join(f"{num(x, places)},{num(y, places)}" for x, y in points)


def attrs(values):
    parts = []
    for key, value in values.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        if isinstance(value, float):
            value = num(value)
        parts.append(f' {name}="{value}"')
    return "".join(parts)


def _coordinate(user):
    # nanosvg reads a bare number in box units as user space, so box fractions are written as
    # percentages, which it maps onto the shape's box.
    if user:
        return lambda v: num(v, 2)
    return lambda v: num(v * 100, 1) + "%"


class Svg:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self.nextId = 0

    def add(self, tag, **values):
        self.body.append(f"<{tag}{attrs(values)}/>")

    def open(self, tag, **values):
        self.body.append(f"<{tag}{attrs(values)}>")

    def close(self, tag):
        self.body.append(f"</{tag}>")

    def _gradient(self, tag, stops, values):
        self.nextId += 1
        gid = f"g{self.nextId}"
        lines = [f'<{tag} id="{gid}"{attrs(values)}>']
        for stop in stops:
            offset, colour = stop[0], stop[1]
            opacity = stop[2] if len(stop) > 2 else 1
            extra = "" if opacity == 1 else f' stop-opacity="{num(opacity)}"'
            lines.append(f'<stop offset="{num(offset, 3)}" stop-color="{colour}"{extra}/>')
        lines.append(f"</{tag}>")
        self.defs.append("".join(lines))
        return f"url(#{gid})"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """A linear gradient; coordinates are fractions of the shape's box unless `user`."""
        c = _coordinate(user)
        return self._gradient("linearGradient", stops, {
            "x1": c(x1), "y1": c(y1), "x2": c(x2), "y2": c(y2),
            "gradientUnits": "userSpaceOnUse" if user else None})

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, user=False):
        c = _coordinate(user)
        return self._gradient("radialGradient", stops, {
            "cx": c(cx), "cy": c(cy), "r": c(r),
            "gradientUnits": "userSpaceOnUse" if user else None})

    def text(self):
        w, h = num(self.width), num(self.height)
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                f'viewBox="0 0 {w} {h}">')
        defs = ["<defs>" + "".join(self.defs) + "</defs>"] if self.defs else []
        return "\n".join([head] + defs + self.body + ["</svg>"]) + "\n"


# --- path builders -------------------------------------------------------------------------

def round_rect(x, y, w, h, r):
    """A rounded rectangle as a path (so it can join other subpaths in one element)."""
    r = min(r, w / 2, h / 2)
    return (f"M{num(x + r)},{num(y)}H{num(x + w - r)}A{num(r)},{num(r)} 0 0 1 {num(x + w)},{num(y + r)}"
            f"V{num(y + h - r)}A{num(r)},{num(r)} 0 0 1 {num(x + w - r)},{num(y + h)}"
            f"H{num(x + r)}A{num(r)},{num(r)} 0 0 1 {num(x)},{num(y + h - r)}"
            f"V{num(y + r)}A{num(r)},{num(r)} 0 0 1 {num(x + r)},{num(y)}Z")


def polygon(points, places=2):
    return "M" + "L".join(f"{num(x, places)},{num(y, places)}" for x, y in points) + "Z"


def circle(cx, cy, r):
    """A circle as a path of two arcs."""
    return (f"M{num(cx - r)},{num(cy)}A{num(r)},{num(r)} 0 1 0 {num(cx + r)},{num(cy)}"
            f"A{num(r)},{num(r)} 0 1 0 {num(cx - r)},{num(cy)}Z")


def star(cx, cy, outer, inner, count, rotation=-90):
    points = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(rotation + i * 180 / count)
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def smooth_closed(points, places=1, tension=1.0):
    """A closed Catmull-Rom curve through `points`, as cubic Bezier segments."""
    n = len(points)
    out = [f"M{num(points[0][0], places)},{num(points[0][1], places)}"]
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        out.append("C" + " ".join(f"{num(x, places)},{num(y, places)}" for x, y in (c1, c2, p2)))
    return "".join(out) + "Z"


def smooth_open(points, places=1):
    n = len(points)
    out = [f"M{num(points[0][0], places)},{num(points[0][1], places)}"]
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append("C" + " ".join(f"{num(x, places)},{num(y, places)}" for x, y in (c1, c2, p2)))
    return "".join(out)


def transform_points(points, dx=0, dy=0, scale=1, rotation=0, cx=0, cy=0):
    """Points rotated (degrees) and scaled about (cx, cy), then moved."""
    c, s = math.cos(math.radians(rotation)), math.sin(math.radians(rotation))
    out = []
    for x, y in points:
        x, y = (x - cx) * scale, (y - cy) * scale
        out.append((cx + x * c - y * s + dx, cy + x * s + y * c + dy))
    return out
