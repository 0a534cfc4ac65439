#!/usr/bin/env python3
"""The one table of a benchmark run: every figure beside its anchor, the ratio and the goal.

Reads the results scripts/bench.sh leaves in a folder, one sub-folder a run (run1, run2, ...):
Google Benchmark JSON files (thumbnails, install, seeding, drawing, paging, save, merge,
downloads), launch_bench's JSON (launch.json) and bench/desktop_idle.sh's text (idle.txt). A ratio
is worked out within each run (ours and its anchor measured side by side), and the table gives the
median over the runs with the range beside it. Figures to read: the exit status is 0 whether goals
are met or not, and 1 only when results are missing.

    bench/bench_table.py RESULTS_FOLDER [--markdown]
"""

import json
import re
import statistics
import sys
from pathlib import Path


def load_benchmarks(path):
    """Google Benchmark rows by name (aggregates by name and aggregate, e.g. "x_median")."""
    try:
        data = json.loads(path.read_text())
    except (OSError, ValueError):
        return {}
    rows = {}
    for row in data.get("benchmarks", []):
        if row.get("error_occurred"):
            continue
        name = row["name"]
        if row.get("run_type") == "aggregate":
            name = row["run_name"] + "_" + row["aggregate_name"]
        rows[name] = row
    return rows


def find(rows, prefix):
    """The first row whose name starts with prefix (Google Benchmark appends /iterations:N...)."""
    for name, row in rows.items():
        if name.startswith(prefix):
            return row
    return None


def milliseconds(row):
    """A row's real time in milliseconds, whatever its unit."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[row.get("time_unit", "ns")]
    return row["real_time"] * scale


def launch_rows(path):
    try:
        data = json.loads(path.read_text())
    except (OSError, ValueError):
        return {}
    return {(row["name"], row["pinned"]): row for row in data.get("rows", [])}


def idle_figures(path):
    """Context switches of all threads and CPU time, the largest over the quiet spells."""
    try:
        text = path.read_text()
    except OSError:
        return None
    switches = [int(n) for n in re.findall(r"context switches, all \d+ threads: (\d+)", text)]
    cpu = [int(n) for n in re.findall(r"CPU time: (\d+) ms", text)]
    if not switches or not cpu:
        return None
    return max(switches), max(cpu)


def figures_of_run(folder):
    """Every figure of one run: name -> (ours, anchor or None)."""
    f = {}
    thumbnails = load_benchmarks(folder / "thumbnails.json")
    for picture in ("jpeg_640x960", "jpeg_1536x2048", "png_alpha_640x960"):
        row = find(thumbnails, picture + "/side_by_side")
        if row:
            f["thumb_vips_" + picture] = (row["ours_ms"], row["libvips_ms"])
            if "floor_ms" in row:
                f["thumb_floor_" + picture] = (row["ours_ms"], row["floor_ms"])

    install = find(load_benchmarks(folder / "install.json"), "SideBySide")
    if install:
        f["install"] = (install["ours_ms"], install["baseline_ms"])
        f["install_floor"] = (install["ours_ms"], install["floor_ms"])

    seeding = load_benchmarks(folder / "seeding.json")
    ours = next((r for n, r in seeding.items() if n.startswith("BM_Seeding") and n.endswith("_median")), None)
    floor = next((r for n, r in seeding.items() if n.startswith("BM_CopyAndOneTransactionFloor") and n.endswith("_median")), None)
    if ours and floor:
        f["seeding"] = (milliseconds(ours), milliseconds(floor))

    launch = launch_rows(folder / "launch.json")
    if ("warm", True) in launch and ("floor", True) in launch:
        f["launch_ratio"] = (launch[("warm", True)]["median_ms"], launch[("floor", True)]["median_ms"])
        f["launch_warm"] = (launch[("warm", True)]["median_ms"], None)
    if ("first", True) in launch:
        f["launch_first"] = (launch[("first", True)]["median_ms"], launch[("floor", True)]["median_ms"])

    drawing = find(load_benchmarks(folder / "drawing.json"), "ScrollFrame/image_views")
    if drawing:
        f["paging_p50"] = (drawing["ours_median_ms"], drawing["floor_median_ms"])
        f["paging_p99"] = (drawing["ours_p99_ms"], drawing["floor_median_ms"])

    paging = load_benchmarks(folder / "paging.json")
    app_paging = find(paging, "paging/200_backgrounds")
    if app_paging:
        f["app_paging_p99"] = (app_paging["settle_p99_ms"], app_paging["floor_median_ms"])
        f["memory_paging"] = (app_paging["peak_rss_MB"], None)
    installing = find(paging, "memory/four_downloads_installing")
    if installing:
        f["memory_installing"] = (installing["peak_rss_MB"], None)

    save = load_benchmarks(folder / "save.json")
    pinch = find(save, "pinch/frame")
    if pinch:
        f["pinch_p99"] = (pinch["ours_p99_ms"], pinch["floor_median_ms"])
    whole = find(save, "save/whole")
    fastest = [milliseconds(row) for row in (find(save, "libpng/level1/" + k) for k in ("none", "sub", "up")) if row]
    if whole and fastest:
        f["save_time"] = (whole["median_ms"], min(fastest))
        f["save_size"] = (whole["size_per_zlib6"], 1.0)

    merge = find(load_benchmarks(folder / "merge.json"), "package_list/merge_2000")
    if merge:
        f["merge"] = (milliseconds(merge), None)

    downloads = find(load_benchmarks(folder / "downloads.json"), "downloads/four_at_once")
    if downloads:
        f["downloads"] = (downloads["ours_MBps"], downloads["curl_MBps"])

    idle = idle_figures(folder / "idle.txt")
    if idle:
        f["idle_switches"] = (float(idle[0]), None)
        f["idle_cpu"] = (float(idle[1]), None)
    return f


# figure key, label, anchor label, ours unit, what the goal is about ("ratio" or "ours"), test, goal text
ROWS = [
    ("thumb_vips_jpeg_640x960", "thumbnail, JPEG 640 x 960", "libvips thumbnail", "ms", "ratio", lambda v: v <= 0.5, "<= 0.5x"),
    ("thumb_floor_jpeg_640x960", "thumbnail, JPEG 640 x 960", "scaled decode (floor)", "ms", "ratio", lambda v: v <= 1.2, "<= 1.2x"),
    ("thumb_vips_jpeg_1536x2048", "thumbnail, JPEG 1536 x 2048", "libvips thumbnail", "ms", "ratio", lambda v: v <= 0.5, "<= 0.5x"),
    ("thumb_floor_jpeg_1536x2048", "thumbnail, JPEG 1536 x 2048", "scaled decode (floor)", "ms", "ratio", lambda v: v <= 1.2, "<= 1.2x"),
    ("thumb_vips_png_alpha_640x960", "thumbnail, PNG 640 x 960 alpha", "libvips thumbnail", "ms", "ratio", lambda v: v <= 0.5, "<= 0.5x"),
    ("install", "install a 50-picture package", "libarchive+libvips+1 txn", "ms", "ratio", lambda v: v <= 0.6, "<= 0.6x"),
    ("install_floor", "install a 50-picture package", "recursive copy (floor)", "ms", "ratio", None, "-"),
    ("seeding", "first-run seeding", "copy + 1 txn", "ms", "ratio", lambda v: v <= 1.5, "<= 1.5x"),
    ("launch_ratio", "warm launch, headless, pinned", "bare Qt process", "ms", "ratio", lambda v: v <= 2.5, "<= 2.5x"),
    ("launch_warm", "warm launch, headless, pinned", "-", "ms", "ours", lambda v: v < 100, "< 100 ms"),
    ("launch_first", "first launch (seeding), pinned", "bare Qt process", "ms", "ours", lambda v: v < 200, "< 200 ms"),
    ("paging_p50", "paging frame p50, 3 layers + 5 stickers", "memcpy of a frame", "ms", "ratio", None, "-"),
    ("paging_p99", "paging frame p99, 3 layers + 5 stickers", "memcpy of a frame", "ms", "both",
     lambda ours, ratio: ours <= 2 and ratio <= 4, "<= 2 ms, <= 4x"),
    ("app_paging_p99", "paging frame p99, the application", "memcpy of a frame", "ms", "ours", lambda v: v <= 2, "<= 2 ms"),
    ("pinch_p99", "pinch-zoom frame p99", "memcpy of a frame", "ms", "ours", lambda v: v <= 5, "<= 5 ms"),
    ("save_time", "save: render + PNG 640 x 960", "libpng fastest lossless", "ms", "ours", lambda v: v <= 40, "<= 40 ms"),
    ("save_size", "save: PNG size", "zlib level 6 size", "x", "ours", lambda v: v <= 1.15, "<= 1.15x"),
    ("memory_paging", "resident memory, paging 200 backgrounds", "-", "MB", "ours", lambda v: v < 150, "< 150 MB"),
    ("memory_installing", "resident memory, 4 downloads installing", "-", "MB", "ours", lambda v: v < 250, "< 250 MB"),
    ("merge", "package list merge, 2,000 entries", "-", "ms", "ours", lambda v: v < 20, "< 20 ms"),
    ("downloads", "4 downloads at once (loopback)", "libcurl multi", "MB/s", "ratio", lambda v: v >= 0.8, ">= 0.8x"),
    ("idle_switches", "desktop host idle: wake-ups", "-", "", "ours", lambda v: v == 0, "0"),
    ("idle_cpu", "desktop host idle: CPU time", "-", "ms", "ours", lambda v: v == 0, "0 ms"),
]


def spread(values, digits):
    """The median, with the range when the runs differ."""
    middle = statistics.median(values)
    text = f"{middle:.{digits}f}"
    low, high = f"{min(values):.{digits}f}", f"{max(values):.{digits}f}"
    if low != high:
        text += f" ({low}-{high})"
    return middle, text


def digits_for(value):
    magnitude = abs(value)
    if magnitude == int(magnitude) and magnitude < 100:
        return 0
    return 0 if magnitude >= 100 else 1 if magnitude >= 10 else 2 if magnitude >= 0.1 else 3


def table(runs):
    lines = []
    missing = []
    header = ("figure", "ours", "anchor", "anchor value", "ratio", "goal", "met")
    for key, label, anchor_label, unit, subject, test, goal in ROWS:
        values = [run[key] for run in runs if key in run]
        if not values:
            missing.append(label)
            lines.append((label, "missing", anchor_label, "-", "-", goal, "no result"))
            continue
        ours = [v[0] for v in values]
        ours_middle, ours_text = spread(ours, digits_for(statistics.median(ours)))
        anchors = [v[1] for v in values if v[1] is not None]
        ratio_middle, ratio_text, anchor_text = None, "-", "-"
        if anchors and len(anchors) == len(values):
            _, anchor_text = spread(anchors, digits_for(statistics.median(anchors)))
            ratios = [o / a for o, a in values]
            ratio_middle, ratio_text = spread(ratios, 2)
            ratio_text += "x"
        met = "-"
        if test:
            if subject == "ratio":
                per_run = [test(o / a) for o, a in values]
                verdict = test(ratio_middle)
            elif subject == "both":
                per_run = [test(o, o / a) for o, a in values]
                verdict = test(ours_middle, ratio_middle)
            else:
                per_run = [test(o) for o, _ in values]
                verdict = test(ours_middle)
            met = "yes" if verdict else "NO"
            if len(per_run) > 1 and any(per_run) != all(per_run):
                met += f" ({sum(per_run)}/{len(per_run)} runs)"
        lines.append((label, f"{ours_text} {unit}".strip(), anchor_label,
                      f"{anchor_text} {unit}".strip() if anchor_text != "-" else "-", ratio_text, goal, met))
    return header, lines, missing


def print_plain(header, lines):
    widths = [max(len(str(row[i])) for row in [header] + lines) for i in range(len(header))]
    for row in [header, tuple("-" * w for w in widths)] + lines:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(row, widths)).rstrip())


def print_markdown(header, lines):
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in lines:
        print("| " + " | ".join(str(cell) for cell in row) + " |")


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = Path(argv[1])
    run_folders = sorted((p for p in folder.glob("run*") if p.is_dir()), key=lambda p: int(p.name[3:] or 0))
    runs = [figures_of_run(p) for p in run_folders]
    if not runs:
        print(f"no runs under {folder}", file=sys.stderr)
        return 1
    header, lines, missing = table(runs)
    (print_markdown if "--markdown" in argv else print_plain)(header, lines)
    if missing:
        print(f"\nmissing: {', '.join(missing)}", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
