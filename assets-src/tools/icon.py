#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Composes the game's icon from its own art: the wheel-cage with the hamster inside, as the run
draws them (the hamster at half the cage's size, a little below its centre).

Usage: icon.py CAGE.svg HAMSTER.svg OUT.svg
"""
import re
import sys

SIZE = 256


def inner(path):
    """The drawing inside an SVG file's root element, and the root's viewBox."""
    text = open(path, encoding="utf-8").read()
    text = re.sub(r"<\?xml[^>]*\?>", "", text)
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    root = re.search(r"<svg\b[^>]*>", text)
    view_box = re.search(r'viewBox="([^"]+)"', root.group(0)).group(1)
    body = text[root.end():text.rindex("</svg>")]
    return view_box, body.strip()


def place(path, x, y, size):
    view_box, body = inner(path)
    return (f'  <svg x="{x:g}" y="{y:g}" width="{size:g}" height="{size:g}" '
            f'viewBox="{view_box}">\n{body}\n  </svg>\n')


def main():
    cage, hamster, out = sys.argv[1:4]
    # The run draws the cage 36 px across and the hamster 18 px across, 10 px below the centre.
    hamster_size = SIZE / 2
    hamster_x = (SIZE - hamster_size) / 2
    hamster_y = (SIZE - hamster_size) / 2 + SIZE * 10 / 36
    with open(out, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write('<!-- Cage Runner\'s icon, made by assets-src/build from cage.svg and hamu1.svg. '
                'SPDX-License-Identifier: CC-BY-4.0 -->\n')
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" '
                f'xmlns:xlink="http://www.w3.org/1999/xlink" width="{SIZE}" height="{SIZE}" '
                f'viewBox="0 0 {SIZE} {SIZE}">\n')
        f.write(place(cage, 0, 0, SIZE))
        f.write(place(hamster, hamster_x, hamster_y - SIZE * 0.06, hamster_size))
        f.write('</svg>\n')


if __name__ == "__main__":
    main()
