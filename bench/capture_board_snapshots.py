#!/usr/bin/env python3
"""Writes bench/data/board_demo.json and board_large.json: the board snapshot that the
simulator gives a paired board device, for the demo plant and the large plant.

Each plant is served by its own kestrolan-sim with a frozen clock, a board is paired through
the device API and its GET /v1/device/board reply is saved byte for byte, except for what would
make two captures differ: the simulator's random call ids are renumbered (same length, in calls
and paths alike), and times are rounded to the second, since the frozen clock may start a
microsecond off the instant asked for (every age in the plants is a whole number of seconds).

Usage: capture_board_snapshots.py [PATH_TO_KESTROLAN_SIM]   (default: build-ci/bin/kestrolan-sim)
"""
import json
import re
import subprocess
import sys
import urllib.request
from datetime import datetime, timedelta, timezone
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
PASSWORD = "bench-password"
PLANTS = {"demo": "demo.json", "large": "large.json"}


def request(url, body=None, token=None):
    headers = {"content-type": "application/json"}
    if token:
        headers["authorization"] = f"Bearer {token}"
    data = json.dumps(body).encode() if body is not None else None
    with urllib.request.urlopen(urllib.request.Request(url, data, headers)) as reply:
        return reply.read()


def capture(sim, facility):
    process = subprocess.Popen(
        [str(sim), "--listen", "127.0.0.1:0", "--facility", str(facility),
         "--clock-start", "2025-03-04T09:00:00Z", "--clock-frozen", "--device-password", PASSWORD],
        stdout=subprocess.PIPE, text=True)
    try:
        printed = {}
        for line in process.stdout:
            if line.strip() == "ready":
                break
            key, _, value = line.strip().partition(": ")
            printed[key] = value
        else:
            raise SystemExit(f"{sim} ended before it was ready")
        base = printed["address"].rstrip("/")
        token = json.loads(request(f"{base}/v1/device/connect", {
            "code": printed["facility-code"], "password": PASSWORD,
            "assignment": {"kind": "board"}, "platform": "linux", "name": "Benchmark board"}))
        return request(f"{base}/v1/device/board", token=token["deviceToken"])
    finally:
        process.kill()
        process.wait()


def steadied(snapshot):
    text = snapshot.decode("utf-8")
    for number, call in enumerate(json.loads(snapshot)["calls"], start=1):
        old = call["id"]
        text = text.replace(json.dumps(old), json.dumps(f"call_{number:0{len(old) - 5}d}"))

    def to_second(match):
        whole = datetime.strptime(match[1], "%Y-%m-%dT%H:%M:%S").replace(tzinfo=timezone.utc)
        rounded = whole + timedelta(seconds=round(int(match[2]) / 1e6))
        return f'"{rounded:%Y-%m-%dT%H:%M:%S}.000000Z"'

    text = re.sub(r'"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)\.(\d{6})Z"', to_second, text)
    return text.encode("utf-8")


def main():
    sim = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build-ci/bin/kestrolan-sim"
    out = ROOT / "bench/data"
    out.mkdir(exist_ok=True)
    for name, file in PLANTS.items():
        snapshot = steadied(capture(sim, ROOT / "sim/facilities" / file))
        (out / f"board_{name}.json").write_bytes(snapshot)
        parsed = json.loads(snapshot)
        print(f"board_{name}.json: {len(snapshot)} bytes, {len(parsed['plan']['shapes'])} shapes, "
              f"{len(parsed['plan']['locations'])} locations, {len(parsed['calls'])} calls, "
              f"{len(parsed['paths'])} paths")


if __name__ == "__main__":
    main()
