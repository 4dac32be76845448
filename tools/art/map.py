"""The world map under the gates' cells, and the sprites the map layer draws over it.

The world is one continent around the 80 x 40 grid of zone cells, with a margin of sea and a
few islands; every zone of content/title/zones.json is a town (houses on its cells, a keep at
its centre), the land between towns has fields, forests, hills, lakes and rivers. It is drawn
from seeded random numbers, so it comes out the same on every run, and cut into tiles
(map_world_C_R) that the game draws side by side: the same numbers as ui/map/MapArt.h.

Also here: the cell square (tinted by the game from living to dead) and the puffs of the clouds,
fires and ambient effects. Borders need no pictures: the game draws them as bands.
"""

import json
import math
import os
import random

import palette as P
from svg import Svg, circle, num, polygon, smooth_closed, smooth_open

UNIT = 30                          # points per map unit (one cell)
WORLD_X, WORLD_Y = -48, -27        # the world picture's top-left corner in map units
WORLD_W, WORLD_H = 96, 54
TILE_COLUMNS, TILE_ROWS = 8, 6
TILE_W, TILE_H = WORLD_W * UNIT // TILE_COLUMNS, WORLD_H * UNIT // TILE_ROWS
COLUMNS, ROWS = 80, 40
SEED = 4511

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ZONES = os.path.join(ROOT, "content", "title", "zones.json")


def cell_origin(x, y):
    """Top-left corner of cell (x, y) in world points (cell centre at x - 40.5, y - 19.5)."""
    return (x - 41 - WORLD_X) * UNIT, (y - 20 - WORLD_Y) * UNIT


def _letters_to_column(letters):
    column = 0
    for ch in letters:
        column = column * 26 + (ord(ch) - 64)
    return column


def _parse_cell(name):
    i = 0
    while i < len(name) and name[i].isalpha():
        i += 1
    return _letters_to_column(name[:i].upper()), int(name[i:])


def zone_cells():
    """{zone id: [(x, y), ...]} as the game reads the zones' squares (cells on the grid)."""
    with open(ZONES, encoding="utf-8") as f:
        records = json.load(f)["zones"]
    zones = {}
    for record in records:
        cells = []
        for part in record["squares"].split(","):
            ends = part.split(":")
            (x0, y0), (x1, y1) = _parse_cell(ends[0]), _parse_cell(ends[-1])
            for x in range(x0, x1 + 1):
                for y in range(y0, y1 + 1):
                    if 0 <= x < COLUMNS and 0 <= y < ROWS and (x, y) not in cells:
                        cells.append((x, y))
        zones[record["id"]] = (cells, record["population"])
    return zones


class _Layer:
    """Shapes of one style, each with its bounding box, so a tile takes only what it shows.
    Big outlines (coasts) are kept as points and cut to each tile, so a tile does not carry the
    whole continent."""

    def __init__(self, style):
        self.style = style
        self.parts = []
        self.outlines = []

    def add(self, d, points):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        pad = 12
        self.parts.append(((min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad), d))

    def add_outline(self, points):
        self.outlines.append(points)

    def path_for(self, x0, y0, x1, y1):
        d = "".join(part for (bx0, by0, bx1, by1), part in self.parts
                    if bx0 < x1 and x0 < bx1 and by0 < y1 and y0 < by1)
        # Far enough out that the curve's tangents inside the tile use only original points.
        pad = 140
        for outline in self.outlines:
            cut = _clip(outline, x0 - pad, y0 - pad, x1 + pad, y1 + pad)
            if len(cut) >= 3:
                d += smooth_closed(cut, places=1)
        return d


def _clip(points, x0, y0, x1, y1):
    """The polygon cut to a rectangle (Sutherland-Hodgman)."""
    def cut(pts, inside, cross):
        out = []
        for i in range(len(pts)):
            a, b = pts[i - 1], pts[i]
            if inside(b):
                if not inside(a):
                    out.append(cross(a, b))
                out.append(b)
            elif inside(a):
                out.append(cross(a, b))
        return out

    def at_x(x):
        return lambda a, b: (x, a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]))

    def at_y(y):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]), y)

    pts = list(points)
    for inside, cross in ((lambda p: p[0] >= x0, at_x(x0)), (lambda p: p[0] <= x1, at_x(x1)),
                          (lambda p: p[1] >= y0, at_y(y0)), (lambda p: p[1] <= y1, at_y(y1))):
        if not pts:
            break
        pts = cut(pts, inside, cross)
    return pts


def _wobble(rng, count, amplitude):
    harmonics = [(k, amplitude * rng.uniform(0.4, 1.0) / k ** 0.8, rng.uniform(0, 2 * math.pi))
                 for k in range(3, 22)]
    return lambda t: sum(a * math.sin(k * t + ph) for k, a, ph in harmonics)


def _blob(rng, cx, cy, rx, ry, count, roughness):
    bend = _wobble(rng, count, roughness)
    out = []
    for i in range(count):
        a = 2 * math.pi * i / count
        r = 1 + bend(a)
        out.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    return out


def _inside(point, shape):
    x, y = point
    inside = False
    for i in range(len(shape)):
        x1, y1 = shape[i]
        x2, y2 = shape[i - 1]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def _house(x, y, k):
    w, h = 8 * k, 6 * k
    walls = f"M{num(x - w / 2, 1)},{num(y, 1)}h{num(w, 1)}v{num(-h, 1)}h{num(-w, 1)}Z"
    roof = (f"M{num(x - w / 2 - 1.5 * k, 1)},{num(y - h, 1)}L{num(x, 1)},{num(y - h - 6 * k, 1)}"
            f"L{num(x + w / 2 + 1.5 * k, 1)},{num(y - h, 1)}Z")
    return walls, roof


class World:
    def __init__(self):
        rng = random.Random(SEED)
        self.rng = rng
        self.zones = zone_cells()
        self.town = {}
        for cells, _ in self.zones.values():
            for c in cells:
                self.town[c] = True
        gx0, gy0 = cell_origin(0, 0)
        gx1, gy1 = cell_origin(COLUMNS, ROWS)
        self.grid = (gx0, gy0, gx1, gy1)
        self.layers = []

        # The continent: the grid's rectangle grown by a wobbling margin, never inside the grid.
        coast = []
        cx, cy = (gx0 + gx1) / 2, (gy0 + gy1) / 2
        bend = _wobble(rng, 0, 1.0)
        steps = 220
        for i in range(steps):
            a = 2 * math.pi * i / steps
            dx, dy = math.cos(a), math.sin(a)
            # Where the ray from the centre leaves the grid's rectangle.
            tx = (gx1 - cx) / abs(dx) if abs(dx) > 1e-9 else 1e9
            ty = (gy1 - cy) / abs(dy) if abs(dy) > 1e-9 else 1e9
            t = min(tx, ty)
            margin = UNIT * (2.2 + 1.3 * bend(a))
            margin = max(margin, UNIT * 0.9)
            coast.append((cx + dx * (t + margin * 1.2), cy + dy * (t + margin)))
        self.coast = coast

        self.islands = []
        for shape in ((140, 1450, 70, 45), (2760, 260, 60, 80), (2700, 1500, 90, 50),
                     (1500, 80, 110, 40), (900, 1560, 80, 35), (2820, 900, 45, 70)):
            self.islands.append(_blob(rng, *shape, 36, 0.25))

        # Lakes where a 3 x 3 block of cells holds no town.
        self.lakes = []
        candidates = [(x, y) for x in range(2, COLUMNS - 2) for y in range(2, ROWS - 2)
                      if not any(self.town.get((x + i, y + j)) for i in range(-1, 2) for j in range(-1, 2))]
        rng.shuffle(candidates)
        for x, y in candidates:
            if len(self.lakes) >= 7:
                break
            px, py = cell_origin(x, y)
            centre = (px + UNIT / 2, py + UNIT / 2)
            if any(math.hypot(centre[0] - l[0], centre[1] - l[1]) < 8 * UNIT for l, _ in self.lakes):
                continue
            self.lakes.append((centre, _blob(rng, centre[0], centre[1], UNIT * 1.2, UNIT * 0.9, 20, 0.2)))

    def free_land_points(self, count, keep_clear=1):
        """Points on land, at least `keep_clear` cells away from every town."""
        out = []
        tries = 0
        gx0, gy0, gx1, gy1 = self.grid
        while len(out) < count and tries < count * 300:
            tries += 1
            x = self.rng.uniform(gx0 - UNIT, gx1 + UNIT)
            y = self.rng.uniform(gy0 - UNIT, gy1 + UNIT)
            if not _inside((x, y), self.coast):
                continue
            cx, cy = int((x - gx0) // UNIT), int((y - gy0) // UNIT)
            if any(self.town.get((cx + i, cy + j)) for i in range(-keep_clear, keep_clear + 1)
                   for j in range(-keep_clear, keep_clear + 1)):
                continue
            if any(_inside((x, y), lake) for _, lake in self.lakes):
                continue
            out.append((x, y))
        return out

    def build(self):
        rng = self.rng
        add = self.layers.append

        shallows = _Layer(dict(fill="none", stroke="#52788A", stroke_opacity=0.55, stroke_width=34,
                               stroke_linejoin="round"))
        shore = _Layer(dict(fill="none", stroke="#6F95A2", stroke_opacity=0.6, stroke_width=12,
                            stroke_linejoin="round"))
        for layer in (shallows, shore):
            layer.add_outline(self.coast)
            for shape in self.islands:
                layer.add(smooth_closed(shape), shape)
        waves = _Layer(dict(fill="none", stroke="#8FB0BE", stroke_opacity=0.35, stroke_width=2,
                            stroke_linecap="round"))
        w = 0
        while w < 260:
            x, y = rng.uniform(10, WORLD_W * UNIT - 30), rng.uniform(10, WORLD_H * UNIT - 10)
            if _inside((x, y), self.coast) or any(_inside((x, y), s) for s in self.islands):
                continue
            if any(math.hypot(x - p[0], y - p[1]) < 40 for p in self.coast[::3]):
                continue
            waves.add(f"M{num(x, 0)},{num(y, 0)}q6,-5 12,0t12,0", [(x, y - 6), (x + 24, y)])
            w += 1
        add(shallows)
        add(shore)
        add(waves)

        land = _Layer(dict(fill=P.LAND_LIGHT, stroke="#5E4A30", stroke_width=4, stroke_linejoin="round"))
        land.add_outline(self.coast)
        for shape in self.islands:
            land.add(smooth_closed(shape), shape)
        add(land)

        # Broad tone: darker earth towards the coasts and in patches.
        for colour, opacity, count, size in ((P.LAND_DARK, 0.22, 70, 110), ("#E6D6AE", 0.35, 60, 80),
                                             ("#B9A271", 0.25, 50, 140)):
            stains = _Layer(dict(fill=colour, fill_opacity=opacity))
            for x, y in self.free_land_points(count, 0):
                shape = _blob(rng, x, y, size * rng.uniform(0.5, 1.0), size * rng.uniform(0.35, 0.7), 14, 0.25)
                if all(_inside(p, self.coast) for p in shape[::3]):
                    stains.add(smooth_closed(shape), shape)
            add(stains)

        lakes = _Layer(dict(fill=P.WATER, stroke="#5E4A30", stroke_width=2.5))
        for _, shape in self.lakes:
            lakes.add(smooth_closed(shape), shape)
        add(lakes)

        rivers = _Layer(dict(fill="none", stroke="#4C6D7C", stroke_width=4, stroke_linecap="round",
                             stroke_linejoin="round"))
        for (x, y), _ in self.lakes[:5]:
            a = rng.uniform(0, 2 * math.pi)
            points = [(x, y)]
            while _inside(points[-1], self.coast) and len(points) < 60:
                px, py = points[-1]
                # Rivers run away from the grid's middle, towards the nearest coast.
                out = math.atan2(py - (self.grid[1] + self.grid[3]) / 2, px - (self.grid[0] + self.grid[2]) / 2)
                a = a + 0.35 * math.sin(out - a) + rng.uniform(-0.35, 0.35)
                points.append((px + 22 * math.cos(a), py + 22 * math.sin(a)))
            points.append((points[-1][0] + 40 * math.cos(a), points[-1][1] + 40 * math.sin(a)))
            rivers.add(smooth_open(points), points)
        add(rivers)

        fields = _Layer(dict(fill="#BBA76B", fill_opacity=0.6, stroke="#8F7A55", stroke_opacity=0.6,
                             stroke_width=1.5))
        furrows = _Layer(dict(stroke="#7A6A45", stroke_opacity=0.45, stroke_width=1.2))
        for x, y in self.free_land_points(120, 0):
            a = rng.uniform(-0.6, 0.6)
            ca, sa = math.cos(a), math.sin(a)
            for j in range(rng.randint(2, 4)):
                ox = x + (j % 2) * 30 * ca - (j // 2) * 22 * sa
                oy = y + (j % 2) * 30 * sa + (j // 2) * 22 * ca
                corners = [(ox + u * ca - v * sa, oy + u * sa + v * ca)
                           for u, v in ((-14, -10), (14, -10), (14, 10), (-14, 10))]
                fields.add(polygon(corners, 1), corners)
                for v in (-5, 0, 5):
                    p1 = (ox - 12 * ca - v * sa, oy - 12 * sa + v * ca)
                    p2 = (ox + 12 * ca - v * sa, oy + 12 * sa + v * ca)
                    furrows.add(f"M{num(p1[0], 1)},{num(p1[1], 1)}L{num(p2[0], 1)},{num(p2[1], 1)}", [p1, p2])
        add(fields)
        add(furrows)

        trees = _Layer(dict(fill="#7C7648", fill_opacity=0.8, stroke="#4F4A2C", stroke_opacity=0.7,
                            stroke_width=1.5))
        for x, y in self.free_land_points(70, 1):
            for _ in range(rng.randint(6, 14)):
                tx, ty = x + rng.gauss(0, 20), y + rng.gauss(0, 13)
                r = rng.uniform(5, 8)
                trees.add(circle(tx, ty, r), [(tx - r, ty - r), (tx + r, ty + r)])
        add(trees)

        hills = _Layer(dict(fill="#A8936A", fill_opacity=0.85, stroke=P.INK, stroke_opacity=0.55,
                            stroke_width=2, stroke_linejoin="round"))
        for x, y in self.free_land_points(26, 1):
            a = rng.uniform(0, math.pi)
            for j in range(rng.randint(3, 6)):
                px = x + (j - 2.5) * 20 * math.cos(a) + rng.uniform(-4, 4)
                py = y + (j - 2.5) * 20 * math.sin(a) * 0.5 + rng.uniform(-3, 3)
                h = rng.uniform(12, 20)
                hills.add(f"M{num(px - h * 0.8, 1)},{num(py, 1)}L{num(px, 1)},{num(py - h, 1)}"
                          f"L{num(px + h * 0.8, 1)},{num(py, 1)}", [(px - h, py - h), (px + h, py)])
        add(hills)

        # Roads between neighbouring towns.
        centres = []
        for zone_id, (cells, population) in sorted(self.zones.items()):
            if not cells:
                continue
            mx = sum(c[0] for c in cells) / len(cells)
            my = sum(c[1] for c in cells) / len(cells)
            ox, oy = cell_origin(mx, my)
            centres.append(((ox + UNIT / 2, oy + UNIT / 2), cells, population))
        roads = _Layer(dict(fill="none", stroke="#6B5537", stroke_opacity=0.6, stroke_width=3,
                            stroke_dasharray="10 7", stroke_linecap="round"))
        for i, ((x1, y1), _, _) in enumerate(centres):
            near = sorted((math.hypot(x2 - x1, y2 - y1), (x2, y2)) for (x2, y2), _, _ in centres[i + 1:])
            for distance, (x2, y2) in near[:2]:
                if distance < 16 * UNIT:
                    mx, my = (x1 + x2) / 2 + rng.uniform(-25, 25), (y1 + y2) / 2 + rng.uniform(-25, 25)
                    roads.add(f"M{num(x1, 0)},{num(y1, 0)}Q{num(mx, 0)},{num(my, 0)} {num(x2, 0)},{num(y2, 0)}",
                              [(x1, y1), (mx, my), (x2, y2)])
        add(roads)

        # Towns: cobbled ground, houses on every cell, a keep at the centre.
        ground = _Layer(dict(fill="#C9B488", fill_opacity=0.75))
        walls = _Layer(dict(fill="#E9DCC0", stroke=P.INK, stroke_opacity=0.85, stroke_width=1.4))
        roofs = _Layer(dict(fill="#8E3B2A", stroke=P.INK, stroke_opacity=0.85, stroke_width=1.4,
                            stroke_linejoin="round"))
        keeps = _Layer(dict(fill="#D8C7A2", stroke=P.INK, stroke_opacity=0.9, stroke_width=2))
        for (x, y), cells, population in centres:
            for cx, cy in cells:
                px, py = cell_origin(cx, cy)
                corners = [(px + 2, py + 2), (px + UNIT - 2, py + 2), (px + UNIT - 2, py + UNIT - 2),
                           (px + 2, py + UNIT - 2)]
                ground.add(polygon(corners, 1), corners)
                for _ in range(rng.randint(1, 2)):
                    hx, hy = px + rng.uniform(8, UNIT - 8), py + rng.uniform(14, UNIT - 3)
                    wall, roof = _house(hx, hy, rng.uniform(0.8, 1.1))
                    walls.add(wall, [(hx - 6, hy - 8), (hx + 6, hy)])
                    roofs.add(roof, [(hx - 7, hy - 14), (hx + 7, hy - 6)])
            k = 1.3 if population > 6_000_000 else 1.0
            tower = [(x - 10 * k, y + 8 * k), (x - 10 * k, y - 10 * k), (x - 6 * k, y - 10 * k),
                     (x - 6 * k, y - 6 * k), (x - 2 * k, y - 6 * k), (x - 2 * k, y - 10 * k),
                     (x + 2 * k, y - 10 * k), (x + 2 * k, y - 6 * k), (x + 6 * k, y - 6 * k),
                     (x + 6 * k, y - 10 * k), (x + 10 * k, y - 10 * k), (x + 10 * k, y + 8 * k)]
            keeps.add(polygon(tower, 1), tower)
        add(ground)
        add(walls)
        add(roofs)
        add(keeps)

        # The night over the sea's edge.
        return self

    def tile(self, column, row):
        x0, y0 = column * TILE_W, row * TILE_H
        x1, y1 = x0 + TILE_W, y0 + TILE_H
        s = Svg(TILE_W, TILE_H)
        s.add("rect", width=TILE_W, height=TILE_H, fill=P.WATER)
        s.open("g", transform=f"translate({num(-x0)},{num(-y0)})")
        for layer in self.layers:
            d = layer.path_for(x0, y0, x1, y1)
            if d:
                s.add("path", d=d, **layer.style)
        s.close("g")
        return s


_WORLD = None


def _world():
    global _WORLD
    if _WORLD is None:
        _WORLD = World().build()
    return _WORLD


def _tile_builder(column, row):
    def build():
        return f"map_world_{column}_{row}", _world().tile(column, row), None
    return build


def map_cell():
    """The cell's square: white (the game tints it), a faint rim so neighbours read apart."""
    s = Svg(32, 32)
    s.add("rect", x=0.5, y=0.5, width=31, height=31, rx=2, fill="#FFFFFF", fill_opacity=0.55)
    s.add("rect", x=3, y=3, width=26, height=26, rx=2, fill="#FFFFFF", fill_opacity=0.45)
    return "map_cell", s, None


# The cells' shading from no deaths to everyone dead: the same two colours as the game's
# MapCellSpriteData::Default (#RRGGBBAA), baked into sixteen pictures drawn untinted.
SHADE_START = "#F0D49A55"
SHADE_END = "#4A2F2AD9"
SHADE_STEPS = 16


def _shade(step):
    t = step / (SHADE_STEPS - 1)
    a = [int(SHADE_START[i:i + 2], 16) for i in (1, 3, 5, 7)]
    b = [int(SHADE_END[i:i + 2], 16) for i in (1, 3, 5, 7)]
    # Rounded as the game rounds its interpolation.
    c = [int(math.floor(x + (y - x) * t + 0.5)) for x, y in zip(a, b)]
    return "#%02X%02X%02X" % tuple(c[:3]), c[3] / 255


def _shade_builder(step):
    def build():
        colour, opacity = _shade(step)
        s = Svg(32, 32)
        s.add("rect", width=32, height=32, fill=colour, fill_opacity=round(opacity * 0.8, 3))
        s.add("rect", x=2, y=2, width=28, height=28, fill=colour, fill_opacity=round(opacity * 0.35, 3))
        return f"map_cell_{step}", s, None
    return build


def _puff(name, colours, extra=None):
    def build():
        s = Svg(64, 64)
        s.add("circle", cx=32, cy=32, r=32, fill=s.radial(colours))
        if extra:
            extra(s)
        return name, s, None
    return build


def _cloud_extra(s):
    for cx, cy, r in ((22, 36, 14), (40, 30, 16), (32, 40, 12)):
        s.add("circle", cx=cx, cy=cy, r=r,
              fill=s.radial([(0, "#A35BB8", 0.55), (0.7, P.CORRUPTION, 0.3), (1, P.CORRUPTION, 0)]))


def _flame_extra(s):
    tongue = [(32, 8), (40, 26), (44, 40), (38, 52), (32, 55), (26, 52), (20, 40), (24, 26)]
    s.add("path", d=smooth_closed(tongue), fill=s.linear([(0, P.HEAT_HIGH, 0.9), (0.6, P.HEAT_LOW, 0.85),
                                                         (1, P.HEAT_LOW, 0.2)]))
    s.add("path", d=smooth_closed([(32, 26), (36, 38), (34, 50), (30, 50), (28, 38)]), fill="#FFE6A8",
          fill_opacity=0.85)


ALL = ([_tile_builder(c, r) for r in range(TILE_ROWS) for c in range(TILE_COLUMNS)]
       + [map_cell] + [_shade_builder(step) for step in range(SHADE_STEPS)]
       + [_puff("map_cloud", [(0, P.CORRUPTION, 0.7), (0.6, P.CORRUPTION, 0.35), (1, P.CORRUPTION, 0)], _cloud_extra),
          _puff("map_flame", [(0, P.HEAT_HIGH, 0.6), (0.5, P.HEAT_LOW, 0.3), (1, P.HEAT_LOW, 0)], _flame_extra),
          _puff("map_wisp", [(0, "#F4F8FF", 0.95), (0.35, "#C9D8F0", 0.5), (1, "#C9D8F0", 0)]),
          _puff("map_ember", [(0, "#FFF1C9", 1), (0.3, P.HEAT_HIGH, 0.9), (1, P.HEAT_LOW, 0)]),
          _puff("map_smoke", [(0, "#4E4656", 0.6), (0.6, "#4E4656", 0.3), (1, "#4E4656", 0)])])
