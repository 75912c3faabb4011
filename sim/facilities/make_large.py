#!/usr/bin/env python3
"""Writes large.json: a plant of 1200 locations in 24 halls with 40 forklifts and 360 open
calls, for benchmarks of the board and of long call lists. Deterministic: the same file on
every run. Usage: make_large.py [OUTPUT]"""
import json
import random
import sys
from pathlib import Path

rng = random.Random(20250304)
demo = json.loads((Path(__file__).parent / "demo.json").read_text(encoding="utf-8"))
call_types = demo["callTypes"]

HALL_W, HALL_H, COLS, ROWS = 60, 40, 6, 4
width, height = COLS * (HALL_W + 10) + 10, ROWS * (HALL_H + 10) + 10
shapes, locations = [], []
stations = []
for row in range(ROWS):
    for col in range(COLS):
        hall = f"{chr(ord('A') + row)}{col + 1}"
        x0, y0 = 10 + col * (HALL_W + 10), 10 + row * (HALL_H + 10)
        shapes.append({"type": "zone", "x": x0, "y": y0, "w": HALL_W, "h": HALL_H,
                       "color": "#94a3b8" if (row + col) % 2 else "#60a5fa", "name": f"Hall {hall}"})
        aisle_y = y0 + HALL_H / 2
        shapes.append({"type": "route", "points": [x0, aisle_y, x0 + HALL_W, aisle_y], "slow": col % 3 == 2})
        for i in range(50):
            kind = "station" if i % 10 == 9 else "line"
            loc = {"id": f"loc-{hall.lower()}-{i + 1:02d}", "name": f"{hall} {'Station' if kind == 'station' else 'Line'} {i + 1}",
                   "kind": kind, "hall": hall, "xM": x0 + 3 + (i % 25) * 2.2, "yM": aisle_y + (-8 if i < 25 else 8)}
            locations.append(loc)
            if kind == "station":
                stations.append(loc["id"])
# The main aisles between the halls join every hall aisle end.
for row in range(ROWS):
    y = 10 + row * (HALL_H + 10) + HALL_H / 2
    points = []
    for col in range(COLS + 1):
        points += [5 + col * (HALL_W + 10), y]
    shapes.append({"type": "route", "points": points})
for col in range(COLS + 1):
    x = 5 + col * (HALL_W + 10)
    points = []
    for row in range(ROWS):
        points += [x, 10 + row * (HALL_H + 10) + HALL_H / 2]
    shapes.append({"type": "route", "points": points})
for row in range(ROWS):
    y = 10 + row * (HALL_H + 10) + HALL_H / 2
    for col in range(COLS):
        shapes.append({"type": "route", "points": [5 + col * (HALL_W + 10), y, 10 + col * (HALL_W + 10), y]})
        shapes.append({"type": "route", "points": [10 + col * (HALL_W + 10) + HALL_W, y, 5 + (col + 1) * (HALL_W + 10), y]})

for call_type in call_types:
    if call_type["flow"] == "transport":
        call_type["targets"] = rng.sample(stations, 4)
    call_type.pop("locations", None)

forklifts = [{"id": f"fl-{n:02d}", "name": f"FL-{n:02d}", "operatorRequired": n % 4 != 0} for n in range(1, 41)]
operators = [{"id": f"op-{n:03d}", "name": f"Operator {n}", "employeeNo": str(2000 + n), "cardNo": f"{3000000000 + n}"}
             for n in range(1, 121)]

calls, used = [], set()
while len(calls) < 360:
    loc = rng.choice(locations)
    call_type = rng.choice(call_types)
    if (loc["id"], call_type["id"]) in used:
        continue
    used.add((loc["id"], call_type["id"]))
    call = {"location": loc["id"], "callType": call_type["id"], "ageMinutes": round(rng.uniform(0, 45), 1)}
    if call_type["flow"] == "transport":
        call["target"] = rng.choice([t for t in call_type["targets"] if t != loc["id"]])
    call["status"] = "accepted" if len(calls) < 30 else ("waiting" if len(calls) < 45 and "target" in call else "pending")
    calls.append(call)

facility = {
    "name": "Kestrel Works – Benchmark Plant", "code": "KSWB-9X2L", "lateAfterMinutes": 15,
    "plan": {"widthM": width, "heightM": height, "shapes": shapes},
    "locations": locations, "forklifts": forklifts, "callTypes": call_types, "operators": operators,
    "calls": calls,
}
out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent / "large.json"
out.write_text(json.dumps(facility, ensure_ascii=False, separators=(",", ":")) + "\n", encoding="utf-8")
