#!/usr/bin/env python3
"""Checks every #include "..." in src/ against the direction of the layers: a folder only
includes from itself and the folders below it, and a runtime header marked as internal to the
runtime only from the runtime. Prints each offending line; exit 1 if any."""
import pathlib
import re
import sys

RUNTIME = {"runtime/core", "runtime/ui"}
BASE = RUNTIME | {"common", "app"}
FORMS_BASE = BASE | {"outside"}
ALLOWED = {
    "runtime/core": {"runtime/core"},
    "runtime/ui": RUNTIME,
    "common": {"common", "runtime/core"},
    "app": BASE,
    "outside": FORMS_BASE,
    # The window folders reach each other only by class name, through the runtime.
    "frame": FORMS_BASE | {"frame"},
    "users": FORMS_BASE | {"users"},
    "settings": FORMS_BASE | {"settings"},
    "tools": FORMS_BASE | {"tools"},
    "pipeline": FORMS_BASE | {"pipeline"},
    "host": BASE | {"outside", "host", "."},
    ".": FORMS_BASE | {"frame", "users", "settings", "tools", "pipeline", "."},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
INTERNAL_MARK = "// Internal to the runtime"


def layer_of(path: pathlib.Path, src: pathlib.Path) -> str:
    rel = path.relative_to(src).parts
    if len(rel) == 1:
        return "."
    if rel[0] == "runtime":
        return "runtime/" + rel[1]
    return rel[0]


def target_of(include: str) -> str | None:
    parts = include.split("/")
    if len(parts) == 1:
        # A generated form (ui_w_x.h) or a top-level header (hbforms.h).
        return None if include.startswith("ui_") else "."
    if parts[0] == "runtime":
        return "runtime/" + parts[1]
    return parts[0]


def internal_to_runtime(header: pathlib.Path, cache: dict) -> bool:
    if header not in cache:
        try:
            cache[header] = INTERNAL_MARK in header.read_text(encoding="utf-8")
        except OSError:
            cache[header] = False
    return cache[header]


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src").resolve()
    bad = []
    internal = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        layer = layer_of(path, src)
        allowed = ALLOWED.get(layer)
        if allowed is None:
            bad.append(f"{path}: folder {layer} has no place among the layers")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = target_of(m.group(1))
            if target is not None and target not in allowed:
                bad.append(f"{path}:{number}: {layer} must not include {m.group(1)}")
            elif (target in RUNTIME and layer not in RUNTIME
                  and internal_to_runtime(src / m.group(1), internal)):
                bad.append(f"{path}:{number}: {m.group(1)} is internal to the runtime")
    for b in bad:
        print(b)
    print(f"layers: {len(bad)} include(s) against the direction of the layers")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
