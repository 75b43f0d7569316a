"""Runs journeys against programs started here, and stops everything it started."""

import os
import signal
import subprocess
import sys
import time
import traceback

import atspi_driver as d


class Program:
    """One started process, with its output kept in a log file."""

    def __init__(self, argv, env, cwd, log_path):
        self.argv = argv
        self.log_path = log_path
        self.log = open(log_path, "ab")
        self.log.write(f"$ {' '.join(argv)}\n".encode())
        self.log.flush()
        self.started = time.monotonic()
        self.popen = subprocess.Popen(argv, env=env, cwd=cwd, stdout=self.log,
                                      stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.pid = self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def wait_exit(self, timeout, what="the program to end"):
        try:
            return self.popen.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise d.StepFailed(f"timed out after {timeout:g} s waiting for {what}")

    def stop(self):
        if self.running():
            self.popen.send_signal(signal.SIGTERM)
            try:
                self.popen.wait(timeout=3)
            except subprocess.TimeoutExpired:
                self.popen.kill()
                self.popen.wait(timeout=5)
        self.log.close()

    def output(self):
        try:
            with open(self.log_path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""


class Journey:
    """The context of one journey: soft checks and screenshots."""

    def __init__(self, suite, name):
        self.suite = suite
        self.name = name
        self.problems = []
        self.shots = 0

    def expect(self, ok, message):
        if not ok:
            self.problems.append(message)
            print(f"    not as expected: {message}", flush=True)
        return ok

    def expect_equal(self, actual, wanted, what):
        return self.expect(actual == wanted, f"{what}: {actual!r}, wanted {wanted!r}")

    def look(self, window, label):
        """A screenshot of the window; with E2E_DUMP=1 also its accessible tree."""
        if os.environ.get("E2E_DUMP") == "1":
            print(window.dump(), flush=True)
        return self.shot(label)

    def shot(self, label):
        self.shots += 1
        safe = "".join(c if c.isalnum() or c in "-_" else "_" for c in label)
        path = os.path.join(self.suite.artifacts, f"{self.name}-{self.shots:02d}-{safe}.png")
        d.screenshot(path)
        return path

    def step(self, text):
        print(f"  - {text}", flush=True)


class Suite:
    def __init__(self, artifacts, work):
        self.artifacts = artifacts
        self.work = work
        self.programs = []
        self.journeys = []
        self.passed = 0
        self.failed = 0
        self.facts = set()  # what the journeys so far have set up, for those that need it
        os.makedirs(artifacts, exist_ok=True)
        self.desktop = None

    def start(self, argv, env=None, cwd=None):
        log = os.path.join(self.artifacts, "programs.log")
        p = Program(argv, env or os.environ.copy(), cwd or self.work, log)
        self.programs.append(p)
        return p

    def app(self, program, timeout=d.TIMEOUT):
        if self.desktop is None:
            self.desktop = d.Desktop()
        node = self.desktop.app_of(program.pid, timeout)
        return d.App(node.acc)

    def add(self, name, needs=()):
        def register(fn):
            self.journeys.append((name, fn, tuple(needs)))
            return fn

        return register

    def stop_all(self):
        for p in self.programs:
            p.stop()

    def run(self, only=None):
        for name, fn, needs in self.journeys:
            if only and name not in only:
                continue
            print(f"journey {name}", flush=True)
            j = Journey(self, name)
            missing = [n for n in needs if n not in self.facts]
            started = time.monotonic()
            try:
                if missing:
                    raise d.StepFailed(f"not run: needs {', '.join(missing)}")
                fn(self, j)
            except d.StepFailed as e:
                j.problems.append(str(e))
                print(f"    step failed: {e}", flush=True)
                self._keep_evidence(j)
            except Exception:  # a fault of the journey itself still ends in a verdict
                j.problems.append(traceback.format_exc())
                print(traceback.format_exc(), flush=True)
                self._keep_evidence(j)
            finally:
                for p in self.programs:
                    p.stop()
                self.programs = []
            took = time.monotonic() - started
            if j.problems:
                self.failed += 1
                print(f"FAIL {name} ({took:.1f} s)", flush=True)
            else:
                self.passed += 1
                print(f"PASS {name} ({took:.1f} s)", flush=True)
        print(f"{self.passed} passed, {self.failed} failed", flush=True)
        return 0 if self.failed == 0 and self.passed > 0 else 1

    def _keep_evidence(self, j):
        try:
            j.shot("failure")
            if self.desktop is not None:
                for p in self.programs:
                    if p.running():
                        try:
                            app = self.desktop.app_of(p.pid, timeout=1)
                            print(app.dump(), flush=True)
                        except d.StepFailed:
                            pass
        except Exception as e:  # evidence is best effort
            print(f"    (no evidence kept: {e})", file=sys.stderr)
