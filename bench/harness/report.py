#!/usr/bin/env python3
"""Writes docs/benchmarks.md's text from the figures one bench/run-all run
recorded, to standard output: a head that says what wrote it, when, on
what machine, from which commit and with which toolchains, then one table
per platform, each figure beside its baseline from the same run and its
goal, with whether the goal is met.

Usage: report.py FIGURES

FIGURES holds "NAME VALUE" lines: the benchmarks' (bench/harness/record.h,
bench/web/first-frame.mjs) and run-all's own, its meta.* lines among them,
whose VALUE is the rest of the line. A figure the tables need that the run
did not record is an error: nothing is written, and the exit status is 1.
The goals are the project's; each is set here, once, beside its figure."""

import sys


class Missing(Exception):
    pass


def read(path):
    figures = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n")
            if not line:
                continue
            name, _, value = line.partition(" ")
            if not value:
                raise SystemExit(f"report.py: {path}:{number}: no value for {name!r}")
            figures[name] = value
    return figures


class Figures:
    def __init__(self, raw):
        self.raw = raw

    def text(self, name):
        if name not in self.raw:
            raise Missing(name)
        return self.raw[name]

    def __call__(self, name):
        try:
            return float(self.text(name))
        except ValueError:
            raise SystemExit(f"report.py: {name} is not a number: {self.raw[name]!r}")

    def has(self, name):
        return name in self.raw


def num(value, places=0):
    return f"{value:,.{places}f}"


def ms(value):
    return f"{value:,.1f} ms"


def kb(value):
    return f"{value:,.0f} kB"


def times(value, places=2):
    return f"{value:.{places}f} ×"


def verdict(value, goal):
    return "met" if value <= goal else "**not met**"


def table(rows):
    out = ["| figure | measured | baseline, same run | goal |", "|---|---|---|---|"]
    out += ["| " + " | ".join(row) + " |" for row in rows]
    return "\n".join(out)


def warnings(f, prefix, kinds, what):
    notes = []
    for kind in kinds:
        name = f"{prefix}.{kind}.wrong_frames"
        if f.has(name) and f(name) > 0:
            notes.append(
                f"Warning: `{kind}`: in {f(name):.0f} run(s) the first frame {what}."
            )
    return notes


def head(f):
    clean = f.text("meta.clean") == "yes"
    quick = f.text("meta.quick") == "yes"
    return [
        "# Benchmark figures",
        "",
        "Written by `bench/run-all --write`, never by hand: to bring it up to date,",
        "run that again. How the figures are measured and how to read them:",
        "[bench/README.md](../bench/README.md).",
        "",
    ] + (
        [
            "**A quick run (`--quick`): every benchmark with few rounds, to check the"
            " run, not figures to go by.**",
            "",
        ]
        if quick
        else []
    ) + [
        f"- **When:** {f.text('meta.date')}; the run took {f('meta.seconds') / 60:.0f} min,"
        f" load average {f.text('meta.load_start')} at its start and"
        f" {f.text('meta.load_end')} at its end.",
        f"- **Machine:** {f.text('meta.cpus')} CPUs, {f.text('meta.cpu_model')};"
        f" Linux {f.text('meta.kernel')}; {f.text('meta.os')}.",
        f"- **Commit:** `{f.text('meta.describe')}` ({f.text('meta.commit')}),"
        + (" the tree clean." if clean else " **the tree with changes not committed**."),
        f"- **Toolchains:** {f.text('meta.gcc')}; Qt {f.text('meta.qt')};"
        f" MinGW-w64 {f.text('meta.mingw')}; {f.text('meta.wine')};"
        f" emscripten {f.text('meta.emscripten')}; node {f.text('meta.node')};"
        f" {f.text('meta.chromium')}; {f.text('meta.valgrind')}.",
        "",
        "Each ratio is against a baseline measured in the same run, alternated"
        " with it; a ratio \"paired\" is the median of the round-by-round ratios.",
    ]


def logic(f):
    press, to_chars = f("segments.press.press_ns"), f("segments.press.to_chars_ns")
    return [
        "## Segment logic",
        "",
        "`bench/segments/bench_press`: Google Benchmark, medians of"
        f" {f('segments.press.repetitions'):.0f} repetitions.",
        "",
        table(
            [
                [
                    "the press routine",
                    f"{press:.2f} ns per press",
                    f"`to_chars` alone, the formatting each press also does:"
                    f" {to_chars:.2f} ns ({times(press / to_chars)})",
                    f"≤ 100 ns: {verdict(press, 100)}",
                ]
            ]
        ),
    ]


def qt(f):
    s = "qt.startup"
    frame = f(f"{s}.szegmens.frame_ms")
    bare_mapped = f(f"{s}.bare_qt_window.mapped_ms")
    label = f(f"{s}.bare_qt_label.frame_ms")
    plain = f(f"{s}.plain_qt_window.frame_ms")
    rss = f(f"{s}.szegmens.peak_kb")
    bare_rss = f(f"{s}.bare_qt_window.peak_kb")
    label_rss = f(f"{s}.bare_qt_label.peak_kb")
    plain_rss = f(f"{s}.plain_qt_window.peak_kb")
    over_bare = frame / bare_mapped
    over_plain = f(f"{s}.paired.frame_over_plain")
    i = "qt.instructions"
    instr, instr_plain = f(f"{i}.szegmens.median"), f(f"{i}.plain_qt_window.median")
    instr_paired = f(f"{i}.paired.szegmens_over_plain")
    p50, p99, probe = f("qt.press.p50_ms"), f("qt.press.p99_ms"), f("qt.press.probe_p50_ms")
    frame_60hz = 1000 / 60
    r = "qt.repaint"
    total, client = f(f"{r}.total_px"), f(f"{r}.client_px")
    strayed = f(f"{r}.strayed_px")
    soak_1000, soak_end = f("qt.soak.rss_1000_kb"), f("qt.soak.rss_end_kb")
    growth = soak_end - soak_1000
    rows = [
        [
            "first correct frame",
            ms(frame),
            f"the bare Qt window mapped at {ms(bare_mapped)}: **{times(over_bare)}**"
            f" ({times(f(f'{s}.paired.frame_over_bare_mapped'))} paired); the bare"
            f" window with one one-letter label {times(label / bare_mapped)}; a raw Xlib"
            f" window mapped at {ms(f(f'{s}.raw_xlib_window.mapped_ms'))}",
            f"≤ 1.5 × the bare window mapped: {verdict(over_bare, 1.5)}",
        ],
        [
            "first correct frame, against the plain rendition",
            ms(frame),
            f"the plain Qt window's first frame {ms(plain)}: {times(frame / plain, 3)}"
            f" (**{times(over_plain, 3)}** paired)",
            f"≤ 1.02 × paired: {verdict(over_plain, 1.02)}",
        ],
        [
            "peak RSS",
            kb(rss),
            f"the bare Qt window {kb(bare_rss)}: **{times(rss / bare_rss, 3)}**; with one"
            f" label {times(label_rss / bare_rss, 3)}; a raw Xlib window"
            f" {kb(f(f'{s}.raw_xlib_window.peak_kb'))}",
            f"≤ 1.15 ×: {verdict(rss / bare_rss, 1.15)}",
        ],
        [
            "peak RSS, against the plain rendition",
            kb(rss),
            f"the plain Qt window {kb(plain_rss)}: {times(rss / plain_rss, 3)}",
            "no higher than the build before a change (timed beside it with `--also`)",
        ],
        [
            "instructions to the first frame",
            f"{instr / 1e6:.2f} M",
            f"the plain Qt window {instr_plain / 1e6:.2f} M: **{times(instr / instr_plain, 4)}**"
            f" ({times(instr_paired, 4)} paired)",
            f"≤ 1.00 ×: {verdict(instr / instr_plain, 1.0)}",
        ],
        [
            "press → repainted pixel",
            f"p50 {p50:.2f} ms, p99 {p99:.2f} ms",
            f"one pixel read (the probe) p50 {probe:.2f} ms; one 60 Hz frame {frame_60hz:.1f} ms",
            f"p99 ≤ 16.7 ms: {verdict(p99, frame_60hz)}",
        ],
        [
            "repaint area per press",
            f"{num(total)} px ({100 * total / client:.1f} % of the client area): the"
            f" element's rectangle {num(f(f'{r}.element_px'))}, the value box"
            f" {num(f(f'{r}.value_box_px'))}, the pressed button and the one that lost"
            f" the focus {num(f(f'{r}.buttons_px'))}",
            f"the whole client area {num(client)} px",
            "only the element and the controls a press changes: "
            + ("met" if strayed == 0 else f"**not met** ({num(strayed)} px elsewhere)"),
        ],
        [
            f"soak, {num(f('qt.soak.presses'))} presses",
            f"RSS {growth:+,.0f} kB ({num(soak_1000)} → {num(soak_end)} kB;"
            f" {num(f('qt.soak.rss_10000_kb'))} kB after 10,000)",
            "RSS after the first 1,000 presses",
            f"within 1,024 kB: {verdict(growth, 1024)}",
        ],
    ]
    notes = warnings(f, s, ["szegmens", "plain_qt_window"], "did not show every element unlit")
    notes += warnings(f, i, ["szegmens", "plain_qt_window"], "did not show every element unlit")
    if f("qt.press.wrong") > 0:
        notes.append(f"Warning: {f('qt.press.wrong'):.0f} element(s) ended a press run in the wrong colour.")
    return [
        "## The Qt program on Linux",
        "",
        f"`bench/qt/`, on Xvfb: `bench_startup` (medians of {f(f'{s}.runs'):.0f} alternated"
        f" rounds), `bench_startup_instructions` (callgrind, medians of {f(f'{i}.runs'):.0f}),"
        f" `bench_press_latency` ({num(f('qt.press.presses'))} XTEST clicks); offscreen:"
        f" `bench_repaint` ({num(f(f'{r}.presses'))} presses), `bench_soak`.",
        "",
        table(rows),
    ] + (["", *notes] if notes else [])


def win32(f):
    s = "win32.startup"
    frame = f(f"{s}.szegmens_exe.frame_ms")
    bare = f(f"{s}.bare_win32.frame_ms")
    label = f(f"{s}.bare_label.frame_ms")
    platform = f(f"{s}.bare_platform.frame_ms")
    plain = f(f"{s}.plain_win32.frame_ms")
    ws = f(f"{s}.szegmens_exe.peak_kb")
    bare_ws = f(f"{s}.bare_win32.peak_kb")
    label_ws = f(f"{s}.bare_label.peak_kb")
    platform_ws = f(f"{s}.bare_platform.peak_kb")
    plain_ws = f(f"{s}.plain_win32.peak_kb")
    over_plain = f(f"{s}.paired.frame_over_plain")
    size, bare_size = f("win32.size.szegmens_bytes"), f("win32.size.bare_bytes")
    rows = [
        [
            "first correct frame",
            ms(frame),
            f"the bare Win32 window's first frame {ms(bare)}: **{times(frame / bare)}**"
            f" ({times(f(f'{s}.paired.frame_over_bare_frame'))} paired); with one one-letter"
            f" label {times(label / bare)}; with the platform parts {times(platform / bare)}",
            f"≤ 1.2 ×: {verdict(frame / bare, 1.2)}",
        ],
        [
            "first correct frame, against the plain rendition",
            ms(frame),
            f"the plain Win32 window's first frame {ms(plain)}: {times(frame / plain, 3)}"
            f" (**{times(over_plain, 3)}** paired)",
            f"≤ 1.05 × paired: {verdict(over_plain, 1.05)}",
        ],
        [
            "peak working set",
            kb(ws),
            f"the bare Win32 window {kb(bare_ws)}: **{times(ws / bare_ws, 3)}**; with one"
            f" label {times(label_ws / bare_ws, 3)}; with the platform parts"
            f" {times(platform_ws / bare_ws, 3)}",
            f"≤ 1.2 ×: {verdict(ws / bare_ws, 1.2)}",
        ],
        [
            "peak working set, against the plain rendition",
            kb(ws),
            f"the plain Win32 window {kb(plain_ws)}: {times(ws / plain_ws, 3)}",
            "no higher than the build before a change (timed beside it with `--also`)",
        ],
        [
            "`szegmens.exe`, stripped",
            f"{num(size)} bytes ({size / 1024:.1f} KB)",
            f"the bare Win32 window, stripped, {num(bare_size)} bytes",
            f"≤ 256 KB: {verdict(size, 256 * 1024)}",
        ],
    ]
    notes = warnings(
        f, s, ["szegmens_exe", "plain_win32"], "had segment a but not every element unlit"
    )
    return [
        "## The Windows program under Wine",
        "",
        f"`bench/win32/bench_wine_startup`, on Xvfb with no window manager, every program"
        f" stripped as the zip holds it: medians of {f(f'{s}.runs'):.0f} alternated rounds.",
        "",
        table(rows),
    ] + (["", *notes] if notes else [])


def web(f):
    first = f("web.page.first_ms")
    plain = f("web.plain_html_copy.first_ms")
    settled = f("web.page.settled_ms")
    paired = f("web.paired.page_over_plain")
    gzipped, plain_gzipped = f("web.gzip_bytes"), f("web.plain.gzip_bytes")
    files = sorted(
        name[len("web.file.") : -len(".gzip_bytes")]
        for name in f.raw
        if name.startswith("web.file.") and name.endswith(".gzip_bytes")
    )
    parts = ", ".join(
        f"`{name}` {f(f'web.file.{name}.gzip_bytes') / 1024:.1f} KB" for name in files
    )
    rows = [
        [
            "first correct frame",
            ms(first),
            f"the plain HTML copy {ms(plain)}: {times(first / plain)} (**{times(paired)}**"
            f" paired); the bare page {ms(f('web.bare_page.first_ms'))}",
            f"≤ 1.15 × the plain copy, paired: {verdict(paired, 1.15)}",
        ],
        [
            "settled (module running, font fitted)",
            ms(settled),
            f"the plain HTML copy's first frame, as above: {times(settled / plain)}"
            f" ({times(f('web.paired.settled_over_plain'))} paired)",
            "none set",
        ],
        [
            "bytes sent, gzipped",
            f"{gzipped / 1024:.1f} KB: {parts}",
            f"the plain copy {plain_gzipped / 1024:.1f} KB",
            f"≤ 40 KB: {verdict(gzipped, 40 * 1024)}",
        ],
    ]
    return [
        "## The page in Chromium",
        "",
        f"`bench/web/first-frame.mjs`, headless Chromium's screencast: medians of"
        f" {f('web.runs'):.0f} alternated loads, each in a new browser context; the files"
        " at `gzip -9`.",
        "",
        table(rows),
    ]


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: report.py FIGURES")
    f = Figures(read(sys.argv[1]))
    try:
        parts = [head(f), logic(f), qt(f), win32(f), web(f)]
    except Missing as missing:
        raise SystemExit(f"report.py: the run recorded no {missing.args[0]}")
    print("\n\n".join("\n".join(part) for part in parts))


if __name__ == "__main__":
    main()
