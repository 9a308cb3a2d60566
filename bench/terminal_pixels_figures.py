#!/usr/bin/env python3
"""The terminal display's figures in each way of drawing, over a pseudo-terminal: bytes
written per second and frames per second during the default run (LAND1_ANSWERS="5 10 5 5",
LAND1_CLOCK=1000, the default speed), and the time from the start to the first picture. The
other end answers the start-up queries like kitty, like xterm with sixel, or with the device
attributes only (cells).

Usage: bench/terminal_pixels_figures.py [build dir] [cols rows xpixel ypixel]
"""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

ANSWERS = {
    "kitty": b"\x1b_Gi=31;OK\x1b\\\x1b[?1;0;256S\x1b[6;%d;%dt\x1b[4;%d;%dt"
             b"\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c",
    "sixel": b"\x1b[?1;0;256S\x1b[?2;0;%d;%dS\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4;6;9;15;22c",
    "cells": b"\x1b[?62;22c",
}
PICTURE = {"kitty": b"\x1b_G", "sixel": b"\x1bP0;1q", "cells": b"\xe2\x96"}


def run(build, mode, cols, rows, xpixel, ypixel):
    if mode == "kitty":
        answer = ANSWERS[mode] % (ypixel // rows, xpixel // cols, ypixel, xpixel)
    elif mode == "sixel":
        answer = ANSWERS[mode] % (xpixel, ypixel)
    else:
        answer = ANSWERS[mode]
    env = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "COLORTERM": "truecolor",
           "LAND1_VIDEO": "terminal", "LAND1_CLOCK": "1000", "LAND1_ANSWERS": "5 10 5 5"}
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(os.path.dirname(os.path.abspath(__file__)) + "/..")
        os.execve(os.path.join(build, "land1"), ["land1"], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, xpixel, ypixel))
    out = bytearray()
    stamps = []  # (time, size) after each read
    answered = False
    last = time.monotonic()
    while time.monotonic() - last < 1.5:
        r, _, _ = select.select([fd], [], [], 0.05)
        if not r:
            continue
        try:
            chunk = os.read(fd, 1 << 16)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
        last = time.monotonic()
        stamps.append((last, len(out)))
        if not answered and b"\x1b[c" in out:
            os.write(fd, answer)
            answered = True
    os.write(fd, b"q")
    _, _, usage = os.wait4(pid, 0)
    os.close(fd)
    # The first picture: the first synchronized update after the queries.
    first = out.find(b"\x1b[?2026h", out.find(b"\x1b[c"))
    first_time = next(t for t, n in stamps if n > first)
    # The frames: synchronized updates that hold picture bytes.
    blocks = bytes(out).split(b"\x1b[?2026h")
    frames, at, frame_times = 0, 0, []
    for b in blocks:
        at += len(b) + 8
        if PICTURE[mode] in b:
            frames += 1
            frame_times.append(next(t for t, n in stamps if n >= at - 8))
    span = frame_times[-1] - frame_times[0] if len(frame_times) > 1 else 1e-9
    moving = sum(1 for t in frame_times if t > frame_times[0])
    total = next(n for t, n in stamps if t >= frame_times[-1]) - first
    return {
        "first_picture_ms": (first_time - start) * 1000,
        "bytes_per_s": total / span,
        "frames_per_s": moving / span,
        "frames": frames,
        "seconds": span,
        "bytes": len(out),
        "cpu_s": usage.ru_utime + usage.ru_stime,
    }


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    geometry = [int(v) for v in sys.argv[2:6]] if len(sys.argv) >= 6 else [160, 50, 1600, 1000]
    print(f"terminal {geometry[0]} x {geometry[1]} cells, {geometry[2]} x {geometry[3]} pixels")
    for mode in ("kitty", "sixel", "cells"):
        f = run(build, mode, *geometry)
        print(f"{mode:6} first picture {f['first_picture_ms']:6.0f} ms   "
              f"{f['bytes_per_s'] / 1000:8.1f} kB/s   {f['frames_per_s']:5.1f} frames/s   "
              f"({f['frames']} frames in {f['seconds']:.2f} s, {f['bytes'] / 1e6:.2f} MB in all, "
              f"{f['cpu_s']:.2f} s of processor time)")


if __name__ == "__main__":
    main()
