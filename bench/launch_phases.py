#!/usr/bin/env python3
"""Where the CPU time of a launch goes: reads `perf script` output (samples with call stacks,
from bench/launch_profile.sh) and puts every sample into one phase by the functions on its stack.
Prints milliseconds a run for each phase (the samples' periods summed, divided by the number of
runs), the same for each thread, and with --detail PHASE the commonest stacks of one phase.

usage: launch_phases.py PERF_SCRIPT_OUTPUT RUNS [--detail PHASE]
"""
import collections
import sys

# Phases smaller than this (milliseconds a run) are summed on one line.
SMALLEST_PHASE_MS = 0.5

# First match wins, so the narrower phases come before the ones that contain them.
PHASES = [
    ("exit and teardown", ["__run_exit_handlers", "~HeadlessSession", "~QGuiApplication", "~QCoreApplication",
                           "Application::terminate", "_dl_fini", "do_exit", "exit_mmap", "__GI_exit"]),
    ("image format plugins (dlopen)", ["QFactoryLoader", "QLibraryPrivate", "_dl_open", "dlopen"]),
    ("fontconfig", ["FcInit", "FcConfig", "FcFontSet", "XML_Parse", "FcCache", "FcDir", "FcStr", "FcPattern"]),
    ("seeding (copy and catalogue)", ["InitializeOperation"]),
    ("neighbour pages decoded on workers", ["decodePictureOnWorker"]),
    ("page on screen decoded (main thread)", ["PicturePagingView::loadPageView"]),
    ("frame overlay PNG decode", ["chosenFramePicture"]),
    ("interface pictures (PNG)", ["Image::named"]),
    ("text: fonts, layout, glyphs", ["ui::Font", "TextPicture", "TextLayout", "sizeOfText", "QFontEngine", "FT_",
                                     "TT_", "QFontDatabase", "QTextLayout", "QRawFont"]),
    ("first draw (renderAll)", ["ScreenRenderer::renderAll", "EventSynthesizer::screenshot"]),
    ("database and preferences", ["sqlite3", "DBManager", "AppPreference", "plist_", "Upgrade::"]),
    ("QGuiApplication start", ["QGuiApplication::QGuiApplication", "QCoreApplication::QCoreApplication",
                               "QGuiApplicationPrivate", "QCoreApplicationPrivate"]),
    ("dynamic linking, static initialisers, exec", ["_dl_start", "_dl_init", "_dl_relocate", "dl_main", "call_init",
                                                    "_dl_sysdep_start", "load_elf_binary", "execve",
                                                    "_dl_runtime_resolve", "_dl_fixup", "ld-linux-x86-64.so"]),
    ("rest of the launch and script", ["HeadlessSession", "didFinishLaunching", "ViewController", "ScenarioRunner",
                                       "Application::launch", "RunLoop"]),
    ("rest of main", ["applicationMain", " main "]),
]


def samples(path):
    """Yields (thread name, period, stack text) for each sample."""
    block = []
    with open(path, errors="replace") as lines:
        for line in lines:
            if line.strip():
                block.append(line.rstrip("\n"))
                continue
            if block:
                yield parse(block)
            block = []
    if block:
        yield parse(block)


def parse(block):
    head = block[0].split()
    # "comm tid time: period"; the thread name may hold spaces.
    return " ".join(head[:-3]), int(head[-1]), "\n".join(" " + line.strip() + " " for line in block[1:])


def phase_of(stack):
    for name, keys in PHASES:
        if any(key in stack for key in keys):
            return name
    # A stack that could not be unwound far still names the library its sample fell in.
    for line in stack.splitlines():
        library = line.rsplit("(", 1)[-1].rstrip(" )").rsplit("/", 1)[-1] if "(" in line else ""
        if library and library not in ("inlined", "[kernel.kallsyms]"):
            return "not unwound, in " + library
    return "not unwound, in the kernel"


def frame_names(stack):
    names = []
    for line in stack.splitlines():
        parts = line.strip().split(None, 1)
        if len(parts) == 2:
            names.append(parts[1].split(" (")[0])
    return names


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    path, runs = sys.argv[1], int(sys.argv[2])
    detail = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--detail" else None
    by_phase, by_thread, stacks = collections.Counter(), collections.Counter(), collections.Counter()
    for thread, period, stack in samples(path):
        phase = phase_of(stack)
        by_phase[phase] += period
        by_thread[thread] += period
        if phase == detail:
            names = frame_names(stack)
            stacks[" < ".join(names[:3] + ["..."] + names[-3:])] += period
    total = sum(by_phase.values())
    small = 0
    for phase, period in by_phase.most_common():
        if period / 1e6 / runs < SMALLEST_PHASE_MS:
            small += period
            continue
        print(f"{period / 1e6 / runs:7.1f} ms  {100 * period / total:5.1f}%  {phase}")
    if small:
        print(f"{small / 1e6 / runs:7.1f} ms  {100 * small / total:5.1f}%  phases under {SMALLEST_PHASE_MS} ms each")
    print(f"{total / 1e6 / runs:7.1f} ms  CPU time a run in all")
    for thread, period in by_thread.most_common():
        print(f"          {period / 1e6 / runs:7.1f} ms  thread {thread}")
    for stack, period in stacks.most_common(15):
        print(f"  {period / 1e6 / runs:6.2f} ms  {stack}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
