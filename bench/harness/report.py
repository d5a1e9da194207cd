#!/usr/bin/env python3
"""Writes docs/benchmarks.md's text from the figures one bench/run-all run
recorded, to standard output: a head that says what wrote it, when, on
what machine, from which commit and with which toolchains, then one table
per platform, each figure beside its baseline from the same run and its
goal, with whether the goal is met.

Usage: report.py FIGURES
       report.py --goals FIGURES

FIGURES holds "NAME VALUE" lines: the benchmarks' (bench/harness/record.h,
bench/web/first-frame.mjs) and run-all's own, its meta.* lines among them,
whose VALUE is the rest of the line. A figure the tables need that the run
did not record is an error: nothing is written, and the exit status is 1.

The goals are the project's, and this file is the only place they are set
(GOALS below): each goal's figure, worked out from the run's, its limit,
and its words. With --goals it prints, for bench/run-all's console, one
line per goal instead: the figure, the goal and whether it is met."""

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


class Goal:
    """A goal: FIGURE, worked out from the run's figures in the goal's own
    UNIT (a ratio, say), is to be at most LIMIT; met or not is decided here
    only. WHAT names the figure and its baseline on the console; WORDS says
    the goal in the tables, "{}" where the limit goes. The limit is shown
    with PLACES decimals, the figure with FIGURE_PLACES (one more, unless
    given)."""

    def __init__(self, what, figure, limit, words, places, unit, figure_places=None):
        self.what = what
        self.figure = figure
        self.limit = limit
        self.words = words
        self.places = places
        self.unit = unit
        self.figure_places = places + 1 if figure_places is None else figure_places

    def met(self, f):
        return self.figure(f) <= self.limit

    def says(self):
        return self.words.format(num(self.limit, self.places))

    def shown(self, f):
        return f"{num(self.figure(f), self.figure_places)} {self.unit}"

    def bound(self):
        return f"≤ {num(self.limit, self.places)} {self.unit}"

    def cell(self, f):
        return f"{self.says()}: " + ("met" if self.met(f) else "**not met**")


# One frame at 60 Hz: the press's baseline, and its budget.
FRAME_60HZ_MS = 1000 / 60

# The goals, each set once. The ratios are those of the same run: a
# figure over its baseline alternated with it, "paired" the median of the
# round-by-round ratios (recorded as such by the benchmark).
GOALS = {
    "segments.press": Goal(
        "segment logic: the press routine",
        lambda f: f("segments.press.press_ns"),
        100, "≤ {} ns", 0, "ns per press", 2,
    ),
    "qt.frame": Goal(
        "Qt: first frame / the bare Qt window mapped",
        lambda f: f("qt.startup.szegmens.frame_ms") / f("qt.startup.bare_qt_window.mapped_ms"),
        1.5, "≤ {} × the bare window mapped", 1, "×",
    ),
    "qt.frame_over_plain": Goal(
        "Qt: first frame / the plain Qt window's, paired",
        lambda f: f("qt.startup.paired.frame_over_plain"),
        1.02, "≤ {} × paired", 2, "×",
    ),
    "qt.peak": Goal(
        "Qt: peak RSS / the bare Qt window's",
        lambda f: f("qt.startup.szegmens.peak_kb") / f("qt.startup.bare_qt_window.peak_kb"),
        1.15, "≤ {} ×", 2, "×",
    ),
    "qt.instructions": Goal(
        "Qt: instructions / the plain Qt window's",
        lambda f: f("qt.instructions.szegmens.median") / f("qt.instructions.plain_qt_window.median"),
        1.00, "≤ {} ×", 2, "×", 4,
    ),
    "qt.press": Goal(
        "Qt: press → repainted pixel, p99",
        lambda f: f("qt.press.p99_ms"),
        FRAME_60HZ_MS, "p99 ≤ {} ms", 1, "ms",
    ),
    "qt.repaint": Goal(
        "Qt: repainted per press outside what it changes",
        lambda f: f("qt.repaint.strayed_px"),
        0, "only the element and the controls a press changes", 0, "px", 0,
    ),
    "qt.soak": Goal(
        "Qt: soak, RSS growth after the first 1,000",
        lambda f: f("qt.soak.rss_end_kb") - f("qt.soak.rss_1000_kb"),
        1024, "within {} kB", 0, "kB", 0,
    ),
    "win32.frame": Goal(
        "Windows: first frame / the bare Win32 window's",
        lambda f: f("win32.startup.szegmens_exe.frame_ms") / f("win32.startup.bare_win32.frame_ms"),
        1.2, "≤ {} ×", 1, "×",
    ),
    "win32.frame_over_plain": Goal(
        "Windows: first frame / the plain Win32 window's, paired",
        lambda f: f("win32.startup.paired.frame_over_plain"),
        1.05, "≤ {} × paired", 2, "×",
    ),
    "win32.peak": Goal(
        "Windows: peak working set / the bare Win32 window's",
        lambda f: f("win32.startup.szegmens_exe.peak_kb") / f("win32.startup.bare_win32.peak_kb"),
        1.2, "≤ {} ×", 1, "×", 3,
    ),
    "win32.size": Goal(
        "Windows: szegmens.exe, stripped",
        lambda f: f("win32.size.szegmens_bytes") / 1024,
        256, "≤ {} KB", 0, "KB",
    ),
    "web.first": Goal(
        "web: first frame / the plain HTML copy's, paired",
        lambda f: f("web.paired.page_over_plain"),
        1.15, "≤ {} × the plain copy, paired", 2, "×",
    ),
    "web.bytes": Goal(
        "web: bytes sent, gzipped",
        lambda f: f("web.gzip_bytes") / 1024,
        40, "≤ {} KB", 0, "KB",
    ),
}

# What is asked of the figures that have no limit.
NO_HIGHER_THAN_BEFORE = "no higher than the build before a change (timed beside it with `--also`)"
NONE_SET = "none set"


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
                    GOALS["segments.press"].cell(f),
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
    over_bare = GOALS["qt.frame"].figure(f)
    over_plain = f(f"{s}.paired.frame_over_plain")
    i = "qt.instructions"
    instr, instr_plain = f(f"{i}.szegmens.median"), f(f"{i}.plain_qt_window.median")
    instr_paired = f(f"{i}.paired.szegmens_over_plain")
    p50, p99, probe = f("qt.press.p50_ms"), f("qt.press.p99_ms"), f("qt.press.probe_p50_ms")
    r = "qt.repaint"
    total, client = f(f"{r}.total_px"), f(f"{r}.client_px")
    strayed = f(f"{r}.strayed_px")
    soak_1000, soak_end = f("qt.soak.rss_1000_kb"), f("qt.soak.rss_end_kb")
    growth = GOALS["qt.soak"].figure(f)
    rows = [
        [
            "first correct frame",
            ms(frame),
            f"the bare Qt window mapped at {ms(bare_mapped)}: **{times(over_bare)}**"
            f" ({times(f(f'{s}.paired.frame_over_bare_mapped'))} paired); the bare"
            f" window with one one-letter label {times(label / bare_mapped)}; a raw Xlib"
            f" window mapped at {ms(f(f'{s}.raw_xlib_window.mapped_ms'))}",
            GOALS["qt.frame"].cell(f),
        ],
        [
            "first correct frame, against the plain rendition",
            ms(frame),
            f"the plain Qt window's first frame {ms(plain)}: {times(frame / plain, 3)}"
            f" (**{times(over_plain, 3)}** paired)",
            GOALS["qt.frame_over_plain"].cell(f),
        ],
        [
            "peak RSS",
            kb(rss),
            f"the bare Qt window {kb(bare_rss)}: **{times(GOALS['qt.peak'].figure(f), 3)}**; with one"
            f" label {times(label_rss / bare_rss, 3)}; a raw Xlib window"
            f" {kb(f(f'{s}.raw_xlib_window.peak_kb'))}",
            GOALS["qt.peak"].cell(f),
        ],
        [
            "peak RSS, against the plain rendition",
            kb(rss),
            f"the plain Qt window {kb(plain_rss)}: {times(rss / plain_rss, 3)}",
            NO_HIGHER_THAN_BEFORE,
        ],
        [
            "instructions to the first frame",
            f"{instr / 1e6:.2f} M",
            f"the plain Qt window {instr_plain / 1e6:.2f} M:"
            f" **{times(GOALS['qt.instructions'].figure(f), 4)}**"
            f" ({times(instr_paired, 4)} paired)",
            GOALS["qt.instructions"].cell(f),
        ],
        [
            "press → repainted pixel",
            f"p50 {p50:.2f} ms, p99 {p99:.2f} ms",
            f"one pixel read (the probe) p50 {probe:.2f} ms; one 60 Hz frame {FRAME_60HZ_MS:.1f} ms",
            GOALS["qt.press"].cell(f),
        ],
        [
            "repaint area per press",
            f"{num(total)} px ({100 * total / client:.1f} % of the client area): the"
            f" element's rectangle {num(f(f'{r}.element_px'))}, the value box"
            f" {num(f(f'{r}.value_box_px'))}, the pressed button and the one that lost"
            f" the focus {num(f(f'{r}.buttons_px'))}",
            f"the whole client area {num(client)} px",
            GOALS["qt.repaint"].cell(f)
            + ("" if GOALS["qt.repaint"].met(f) else f" ({num(strayed)} px elsewhere)"),
        ],
        [
            f"soak, {num(f('qt.soak.presses'))} presses",
            f"RSS {growth:+,.0f} kB ({num(soak_1000)} → {num(soak_end)} kB;"
            f" {num(f('qt.soak.rss_10000_kb'))} kB after 10,000)",
            "RSS after the first 1,000 presses",
            GOALS["qt.soak"].cell(f),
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
            f"the bare Win32 window's first frame {ms(bare)}:"
            f" **{times(GOALS['win32.frame'].figure(f))}**"
            f" ({times(f(f'{s}.paired.frame_over_bare_frame'))} paired); with one one-letter"
            f" label {times(label / bare)}; with the platform parts {times(platform / bare)}",
            GOALS["win32.frame"].cell(f),
        ],
        [
            "first correct frame, against the plain rendition",
            ms(frame),
            f"the plain Win32 window's first frame {ms(plain)}: {times(frame / plain, 3)}"
            f" (**{times(over_plain, 3)}** paired)",
            GOALS["win32.frame_over_plain"].cell(f),
        ],
        [
            "peak working set",
            kb(ws),
            f"the bare Win32 window {kb(bare_ws)}: **{times(GOALS['win32.peak'].figure(f), 3)}**;"
            " with one"
            f" label {times(label_ws / bare_ws, 3)}; with the platform parts"
            f" {times(platform_ws / bare_ws, 3)}",
            GOALS["win32.peak"].cell(f),
        ],
        [
            "peak working set, against the plain rendition",
            kb(ws),
            f"the plain Win32 window {kb(plain_ws)}: {times(ws / plain_ws, 3)}",
            NO_HIGHER_THAN_BEFORE,
        ],
        [
            "`szegmens.exe`, stripped",
            f"{num(size)} bytes ({size / 1024:.1f} KB)",
            f"the bare Win32 window, stripped, {num(bare_size)} bytes",
            GOALS["win32.size"].cell(f),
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
            GOALS["web.first"].cell(f),
        ],
        [
            "settled (module running, font fitted)",
            ms(settled),
            f"the plain HTML copy's first frame, as above: {times(settled / plain)}"
            f" ({times(f('web.paired.settled_over_plain'))} paired)",
            NONE_SET,
        ],
        [
            "bytes sent, gzipped",
            f"{gzipped / 1024:.1f} KB: {parts}",
            f"the plain copy {plain_gzipped / 1024:.1f} KB",
            GOALS["web.bytes"].cell(f),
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


def console(f):
    rows = [(goal.what, goal.shown(f), goal.bound(), goal.met(f)) for goal in GOALS.values()]
    widths = [max(len(row[column]) for row in rows) for column in range(3)]
    lines = ["goals (bench/harness/report.py): the figures of this run they are set on"]
    for what, shown, bound, met in rows:
        lines.append(
            f"  {what:<{widths[0]}}  {shown:>{widths[1]}}  {bound:<{widths[2]}}  "
            + ("met" if met else "NOT MET")
        )
    return lines


def main():
    arguments = sys.argv[1:]
    goals_only = arguments[:1] == ["--goals"]
    if goals_only:
        arguments = arguments[1:]
    if len(arguments) != 1:
        raise SystemExit("usage: report.py [--goals] FIGURES")
    f = Figures(read(arguments[0]))
    try:
        if goals_only:
            parts = [console(f)]
        else:
            parts = [head(f), logic(f), qt(f), win32(f), web(f)]
    except Missing as missing:
        raise SystemExit(f"report.py: the run recorded no {missing.args[0]}")
    print("\n\n".join("\n".join(part) for part in parts))


if __name__ == "__main__":
    main()
