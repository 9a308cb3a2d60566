#!/usr/bin/env python3
"""Writes m_graph.pal, LAND1's palette: 256 colours of red, green, blue levels 0-63, each
byte stored plus 48. Index 0 is the black sky, 1-29 lie below ground (water, deep to
shallow, light enough for the console's text in colour 15), 30 is ground level and the
indices above climb from meadow over hills and rock to snow at 255."""
import sys

def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))

def palette():
    p = [(0, 0, 0)]
    for i in range(1, 30):
        t = i / 29
        p.append((round(4 + 48 * t ** 0.7), round(12 + 50 * t ** 0.5), round(28 + 35 * t ** 0.35)))
    stops = [(30, (14, 34, 10)), (60, (22, 44, 12)), (90, (40, 46, 16)), (120, (48, 40, 20)),
             (150, (40, 28, 16)), (180, (32, 24, 20)), (210, (40, 38, 38)), (235, (52, 52, 54)),
             (255, (63, 63, 63))]
    for (i0, c0), (i1, c1) in zip(stops, stops[1:]):
        for i in range(i0, i1):
            p.append(lerp(c0, c1, (i - i0) / (i1 - i0)))
    p.append(stops[-1][1])
    assert len(p) == 256 and all(0 <= v <= 63 for c in p for v in c)
    return p

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "m_graph.pal"
    with open(out, "wb") as f:
        f.write(bytes(v + 48 for c in palette() for v in c))
