#!/usr/bin/env python3
"""Writes sim/facilities/large.json: a plant of 320 m by 180 m for the board's benchmarks.

Twelve production halls in a grid of main aisles and a logistics strip along the east side:
walls with door gaps, rack rows, labels, a route network whose crossings are shared corners
(so the simulator routes every call along the aisles), about 300 locations and 150 open calls,
most of them transports, in every open status. Call types and operators are the demo plant's,
so the same destinations exist; the forklifts are the demo's eight and more of the same make,
since every call being worked on holds a truck of its own.

Deterministic: the same file on every run. Usage: make_large.py [OUTPUT]
"""
import json
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
rng = random.Random(20250304)
demo = json.loads((ROOT / "sim/facilities/demo.json").read_text(encoding="utf-8"))

WIDTH, HEIGHT = 320, 180
# Main aisles: the halls lie between them.
AISLE_X = [8, 70, 132, 194, 256]
AISLE_Y = [10, 66, 122, 172]
LOGISTICS_X = 288
DOOR = 2.5  # half the width of a door in a hall wall

HALLS = [
    ("A", "Pressing", "Press line", "#60a5fa"),
    ("B", "Welding", "Weld cell", "#f59e0b"),
    ("C", "Assembly", "Assembly line", "#22c55e"),
    ("D", "Paint shop", "Paint booth", "#a855f7"),
    ("E", "Machining", "CNC cell", "#94a3b8"),
    ("F", "Moulding", "Moulding machine", "#14b8a6"),
    ("G", "Electronics", "SMT line", "#60a5fa"),
    ("H", "Final assembly", "Final line", "#f97316"),
    ("J", "Foundry", "Casting cell", "#ef4444"),
    ("K", "Heat treatment", "Furnace", "#eab308"),
    ("L", "Packaging", "Packing station", "#22c55e"),
    ("M", "Sub-assembly", "Sub-assembly bench", "#94a3b8"),
]

# The demo's destinations (its call types name them) and the rest of its logistics area.
LOGISTICS = [
    ("loc-goods-receipt", "Goods receipt"),
    ("loc-warehouse-inbound", "Warehouse inbound"),
    ("loc-warehouse-outbound", "Warehouse outbound"),
    ("loc-high-bay-store", "High-bay store"),
    ("loc-empties-store", "Empties store"),
    ("loc-scrap-yard", "Scrap yard"),
    ("loc-tool-shop", "Tool shop"),
    ("loc-die-store", "Die store"),
    ("loc-shipping-dock-1", "Shipping dock 1"),
    ("loc-shipping-dock-2", "Shipping dock 2"),
    ("loc-shipping-dock-3", "Shipping dock 3"),
    ("loc-hazmat-store", "Hazmat store"),
    ("loc-battery-room", "Battery room"),
]
DESTINATIONS = {"loc-warehouse-inbound", "loc-empties-store", "loc-scrap-yard", "loc-tool-shop",
                "loc-die-store", "loc-shipping-dock-1", "loc-shipping-dock-2",
                "loc-shipping-dock-3", "loc-hazmat-store"}

zones, walls, labels, locations = [], [], [], []
aisles = []  # (x1, y1, x2, y2, slow), each horizontal or vertical


def wall(x1, y1, x2, y2, thickness=0.4):
    walls.append({"type": "wall", "points": [x1, y1, x2, y2], "thickness": thickness})


def wall_with_doors(x1, y1, x2, y2, doors):
    """A straight wall broken where the aisles in `doors` pass through it."""
    horizontal = y1 == y2
    start, end = (x1, x2) if horizontal else (y1, y2)
    for door in sorted(doors):
        if start < door - DOOR:
            wall(*((start, y1, door - DOOR, y1) if horizontal else (x1, start, x1, door - DOOR)))
        start = door + DOOR
    if start < end:
        wall(*((start, y1, end, y1) if horizontal else (x1, start, x1, end)))


def label(text, x, y, size):
    labels.append({"type": "label", "text": text, "x": x, "y": y, "size": size})


def location(loc_id, name, kind, hall, x, y):
    locations.append({"id": loc_id, "name": name, "kind": kind, "hall": hall,
                      "xM": round(x, 2), "yM": round(y, 2)})


wall(3, 3, WIDTH - 3, 3)
wall(3, HEIGHT - 3, WIDTH - 3, HEIGHT - 3)
wall(3, 3, 3, HEIGHT - 3)
wall_with_doors(WIDTH - 3, 3, WIDTH - 3, HEIGHT - 3, [40, 95, 150])
for gate, y in enumerate([40, 95, 150], start=1):
    label(f"Gate {gate}", WIDTH - 14, y - 4, 1.5)

for index, (letter, trade, stem, color) in enumerate(HALLS):
    col, row = index % 4, index // 4
    x0, x1 = AISLE_X[col] + 4, AISLE_X[col + 1] - 4
    y0, y1 = AISLE_Y[row] + 4, AISLE_Y[row + 1] - 4
    cross_x = (x0 + x1) / 2
    lanes = [round(y0 + (y1 - y0) / 3, 2), round(y0 + 2 * (y1 - y0) / 3, 2)]
    zones.append({"type": "zone", "x": x0, "y": y0, "w": x1 - x0, "h": y1 - y0, "color": color,
                  "name": f"Hall {letter} – {trade}"})
    wall_with_doors(x0, y0, x1, y0, [cross_x])
    wall_with_doors(x0, y1, x1, y1, [cross_x])
    wall_with_doors(x0, y0, x0, y1, lanes)
    wall_with_doors(x1, y0, x1, y1, lanes)
    # Rack rows along the walls and in the middle band, clear of the cross aisle.
    for rack_y in (y0 + 2.5, (lanes[0] + lanes[1]) / 2, y1 - 2.5):
        for rx0, rx1 in ((x0 + 3, cross_x - 4), (cross_x + 4, x1 - 3)):
            middle = (rx0 + rx1) / 2
            wall(rx0, rack_y, middle - 0.5, rack_y, 1.2)
            wall(middle + 0.5, rack_y, rx1, rack_y, 1.2)
    label(f"Racks {letter}1–{letter}4", x0 + 3, (lanes[0] + lanes[1]) / 2 + 1, 1.2)
    label(f"Racks {letter}5–{letter}8", cross_x + 4, (lanes[0] + lanes[1]) / 2 + 1, 1.2)
    label("Walk speed", cross_x + 0.8, y0 + 6, 0.9)

    # The two lanes run from main aisle to main aisle through the hall's side doors; the cross
    # aisle joins them to the main aisles above and below. In the hot and noisy halls the lanes
    # are slow.
    slow = letter in "DJK"
    for lane in lanes:
        aisles.append((AISLE_X[col], lane, AISLE_X[col + 1], lane, slow))
    aisles.append((cross_x, AISLE_Y[row], cross_x, AISLE_Y[row + 1], True))

    number = 0
    for lane in lanes:
        for side in (-2.5, 2.5):
            for step in range(6):
                x = (x0 if step < 3 else cross_x) + 4 + step % 3 * 7
                number += 1
                if number in (12, 24):
                    location(f"loc-{letter.lower()}-supermarket-{number // 12}",
                             f"Supermarket {letter}{number // 12}", "station", letter, x,
                             lane + side)
                else:
                    kind = "line" if number % 3 else "area"
                    location(f"loc-{letter.lower()}-{number:02d}", f"{stem} {letter}{number}",
                             kind, letter, x, lane + side)

for number, x in enumerate(AISLE_X, start=1):
    aisles.append((x, AISLE_Y[0], x, AISLE_Y[-1], False))
    label(f"Aisle {number}", x + 0.8, AISLE_Y[0] + 1.5, 1.6)
for number, y in enumerate(AISLE_Y, start=len(AISLE_X) + 1):
    aisles.append((AISLE_X[0], y, LOGISTICS_X, y, False))
    label(f"Aisle {number}", AISLE_X[0] + 14, y + 0.8, 1.6)
label("Pedestrian crossing – walk speed", AISLE_X[2] + 3, AISLE_Y[1] + 1.2, 1.2)

# Logistics along the east side: one slow aisle past the docks and stores.
zones.append({"type": "zone", "x": AISLE_X[-1] + 6, "y": 6, "w": WIDTH - AISLE_X[-1] - 12,
              "h": 84, "color": "#0ea5e9", "name": "Warehouse"})
zones.append({"type": "zone", "x": AISLE_X[-1] + 6, "y": 96, "w": WIDTH - AISLE_X[-1] - 12,
              "h": 78, "color": "#64748b", "name": "Shipping and stores"})
aisles.append((LOGISTICS_X, AISLE_Y[0], LOGISTICS_X, AISLE_Y[-1], True))
wall_with_doors(AISLE_X[-1] + 6, 93, WIDTH - 6, 93, [LOGISTICS_X])
for number, (loc_id, name) in enumerate(LOGISTICS):
    y = 16 + number * 12
    side = -5 if number % 2 else 5
    location(loc_id, name, "station", "W", LOGISTICS_X + side, y)
    wall(LOGISTICS_X + 2 * side, y - 4, LOGISTICS_X + 2 * side + (6 if side > 0 else -6), y - 4)

# Every crossing of two aisles is a corner of both, which is how the simulator joins routes.
routes = []
for x1, y1, x2, y2, slow in aisles:
    horizontal = y1 == y2
    corners = {x1, x2} if horizontal else {y1, y2}
    for ox1, oy1, ox2, oy2, _ in aisles:
        if horizontal and ox1 == ox2 and x1 <= ox1 <= x2 and min(oy1, oy2) <= y1 <= max(oy1, oy2):
            corners.add(ox1)
        if not horizontal and oy1 == oy2 and y1 <= oy1 <= y2 and min(ox1, ox2) <= x1 <= max(ox1, ox2):
            corners.add(oy1)
    points = []
    for corner in sorted(corners):
        points += [corner, y1] if horizontal else [x1, corner]
    route = {"type": "route", "points": points}
    if slow:
        route["slow"] = True
    routes.append(route)

call_types = demo["callTypes"]
transports = [t for t in call_types if t["flow"] == "transport"]
simple = [t for t in call_types if t["flow"] == "simple"]
forklifts = demo["forklifts"] + [
    {"id": f"fl-{n:02d}", "name": f"FL-{n:02d} Falkner E{20 if n % 3 else 30}",
     "operatorRequired": n % 4 != 0} for n in range(len(demo["forklifts"]) + 1, 41)]

NOTES = ["Screws M6 missing", "Two pallets", "Fragile – handle with care", "Blocks the line",
         "Please bring the lift table too"]
HELD = ["accepted"] * 22 + ["in_progress"] * 8 + ["arrived"] * 10
origins = [loc for loc in locations if loc["hall"] != "W"]
calls, used = [], set()
while len(calls) < 150:
    origin = rng.choice(origins)
    call_type = rng.choice(transports) if rng.random() < 0.75 else rng.choice(simple)
    if (origin["id"], call_type["id"]) in used:
        continue
    used.add((origin["id"], call_type["id"]))
    call = {"location": origin["id"], "callType": call_type["id"]}
    if call_type["flow"] == "transport":
        call["target"] = rng.choice(call_type["targets"])
    if len(calls) < len(HELD):
        call["status"] = HELD[len(calls)]
        call["forklift"] = forklifts[len(calls)]["id"]
        call["ageMinutes"] = round(rng.uniform(2, 25), 1)
    else:
        call["status"] = "pending"
        call["ageMinutes"] = round(rng.uniform(0, 40), 1)
    if rng.random() < 0.1:
        call["note"] = rng.choice(NOTES)
    calls.append(call)

assert {t for c in call_types for t in c.get("targets", [])} <= DESTINATIONS
facility = {
    "name": "Kestrel Works – Plant South",
    "code": "KSWS-4R8T",
    "lateAfterMinutes": demo["lateAfterMinutes"],
    "operatorSessionMinutes": demo["operatorSessionMinutes"],
    "plan": {"widthM": WIDTH, "heightM": HEIGHT, "shapes": zones + walls + labels + routes},
    "locations": locations,
    "forklifts": forklifts,
    "callTypes": call_types,
    "operators": demo["operators"],
    "calls": calls,
}


def listed(items, indent):
    """A list with one item a line: short enough to read, and a change shows as its own line."""
    inner = ",\n".join(" " * (indent + 2) + json.dumps(item, ensure_ascii=False) for item in items)
    return "[\n" + inner + "\n" + " " * indent + "]"


def written(value, indent=0):
    if isinstance(value, list) and value and isinstance(value[0], dict):
        return listed(value, indent)
    if isinstance(value, dict):
        inner = ",\n".join(f'{" " * (indent + 2)}{json.dumps(key)}: {written(item, indent + 2)}'
                            for key, item in value.items())
        return "{\n" + inner + "\n" + " " * indent + "}"
    return json.dumps(value, ensure_ascii=False)


out = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "sim/facilities/large.json"
out.write_text(written(facility) + "\n", encoding="utf-8")
assert json.loads(out.read_text(encoding="utf-8")) == facility
print(f"{out}: {len(locations)} locations, {len(zones)} zones, {len(walls)} walls, "
      f"{len(labels)} labels, {len(routes)} routes, {len(calls)} open calls")
