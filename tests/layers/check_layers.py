#!/usr/bin/env python3
"""The platform's folders include each other in one direction only.

Each folder of platform/ belongs to a layer; a file may include headers of its own layer's
folders and of the layers below, never above, and the folders' include graph has no cycle.
Usage: check_layers.py SOURCE_DIR
"""
import os
import re
import sys

# Lowest first. Folders of one layer may include each other as long as no cycle forms.
LAYERS = [
    ["machine", "font", "screenshot", "modules"],
    ["bios", "mouse_driver", "graphics", "console", "speaker", "crt"],
    ["recorder", "capture_module"],
    ["runtime"],
    ["display/headless", "display/terminal", "display/window", "display/web"],
    ["display"],
    [""],  # the platform's root: the one header programs include
    ["test_access"],
]
LAYER_OF = {folder: i for i, layer in enumerate(LAYERS) for folder in layer}
INCLUDE = re.compile(r'^\s*#\s*include\s+"platform/([^"]+)"')


def folder_of(path):
    parts = path.split("/")[:-1]
    if len(parts) >= 2 and parts[0] == "display":
        return "/".join(parts[:2])
    return parts[0] if parts else ""


def main(source_dir):
    platform = os.path.join(source_dir, "platform")
    edges = {}
    errors = []
    for root, _, files in os.walk(platform):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(root, name), platform)
            here = folder_of(path)
            if here not in LAYER_OF:
                errors.append(f"platform/{path}: folder {here!r} has no layer")
                continue
            with open(os.path.join(root, name), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    there = folder_of(m.group(1))
                    if there == here:
                        continue
                    if there not in LAYER_OF:
                        errors.append(f"platform/{path}:{number}: includes unknown folder {there!r}")
                    elif LAYER_OF[there] > LAYER_OF[here]:
                        errors.append(f"platform/{path}:{number}: {here} includes {there}, "
                                      "a layer above it")
                    edges.setdefault(here, set()).add(there)
                    if "testing_hooks" in line:
                        errors.append(f"platform/{path}:{number}: a test hook")
    # A cycle among folders, found by depth-first search.
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                errors.append("include cycle: " + " -> ".join(trail + [node, nxt]))
            elif nxt not in state:
                visit(nxt, trail + [node])
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node, [])
    for e in errors:
        print(e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
