"""Runs the live files side by side, a few at a time, each in a process of its own (with
its own display, session bus and application), and ends with each file's time and
whether it passed. A file mostly waits on what the screen shows (fades, delays), about a
third of a core on average, so three share each core: with five per two cores a fifth of
the cores stayed idle while every file waited. The longest files start first, as the last
run timed them (kept in the build folder).

    run_layer.py test_pages test_questions ...

LIVE_AT_ONCE files run at once (three per core the runner may use, eight at most); a file
still running after LIVE_FILE_TIMEOUT seconds (600) is stopped and fails."""

import json
import os
import signal
import subprocess
import sys
import tempfile
import time


def main(names):
    at_once = int(os.environ.get("LIVE_AT_ONCE") or min(8, 3 * len(os.sched_getaffinity(0))))
    limit = float(os.environ.get("LIVE_FILE_TIMEOUT", "600"))
    times_path = os.path.join(os.environ.get("LIVE_BUILD_DIR", "."), "live-times.json")
    try:
        with open(times_path) as saved:
            known = json.load(saved)
    except (OSError, ValueError):
        known = {}
    # Files not timed yet first: they may be long.
    waiting = sorted(names, key=lambda name: -known.get(name, float("inf")))
    running, finished = {}, []

    def stop_all(signum, _frame):
        for name, (process, _, _) in running.items():
            with_group(process, signal.SIGKILL)
            stop_leftovers(mark(name))
        sys.exit(128 + signum)
    signal.signal(signal.SIGTERM, stop_all)
    signal.signal(signal.SIGINT, stop_all)

    def finish(name, code, note=""):
        process, output, started = running.pop(name)
        seconds = time.monotonic() - started
        output.seek(0)
        text = output.read().decode(errors="replace")
        output.close()
        # A file stopped, or one that ended before its own teardown, leaves its display,
        # buses and application running on the cores the files after it need.
        left = stop_leftovers(mark(name))
        if left:
            note += " (%d of its processes left running, stopped)" % left
        finished.append((name, code, seconds))
        print("=== %s: %s in %.1f s%s\n%s" % (name, "passed" if code == 0 else "FAILED", seconds, note, text),
              flush=True)

    while waiting or running:
        while waiting and len(running) < at_once:
            name = waiting.pop(0)
            output = tempfile.TemporaryFile()
            process = subprocess.Popen([sys.executable, "-m", "unittest", "-v", name], stdout=output,
                                       stderr=subprocess.STDOUT, start_new_session=True,
                                       env=dict(os.environ, **{MARK: mark(name)}))
            running[name] = (process, output, time.monotonic())
        # The supervisor looks at its children a few times a second: a file's own steps
        # wait on the screen, this only notices that a file ended.
        time.sleep(0.1)
        for name, (process, _, started) in list(running.items()):
            code = process.poll()
            if code is not None:
                finish(name, code)
            elif time.monotonic() >= started + limit:
                with_group(process, signal.SIGKILL)
                process.wait()
                finish(name, -1, " (stopped after %.0f s)" % limit)
    with open(times_path, "w") as saved:
        # A file that failed early says nothing of how long it takes: started last on
        # that word, a long file would run on alone after the others.
        json.dump(dict(known, **{name: round(seconds, 1) for name, code, seconds in finished if code == 0}), saved,
                  indent=1)
    for name, code, seconds in sorted(finished, key=lambda item: -item[2]):
        print("%-36s %-7s %6.1f s" % (name, "passed" if code == 0 else "FAILED", seconds))
    failed = sum(1 for _, code, _ in finished if code != 0)
    print("%d passed, %d failed" % (len(finished) - failed, failed))
    return 1 if failed else 0


# Every process a file starts (its display, window manager, buses and application, each
# in a session of its own) inherits this mark in its environment.
MARK = "LIVE_LAYER_FILE"


def mark(name):
    return "%d-%s" % (os.getpid(), name)


def stop_leftovers(value):
    """Kills the processes whose environment carries the mark `value`; how many."""
    wanted = ("%s=%s" % (MARK, value)).encode()
    killed = 0
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as environ:
                if wanted not in environ.read().split(b"\0"):
                    continue
            os.kill(int(entry), signal.SIGKILL)
            killed += 1
        except (OSError, ProcessLookupError):
            pass
    return killed


def with_group(process, signum):
    try:
        os.killpg(process.pid, signum)
    except ProcessLookupError:
        pass


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
