#!/usr/bin/env python3
"""Turns a stage source (a list of column segments) into a stage file and an overview picture.

Source format, one segment per line ("#" starts a comment):

    COUNT SHAPE...

COUNT columns, each built from the SHAPE tokens:
    gN      ground N cells high: cells 0 to N-1 are blocks (g0, or "pit", is a pit)
    bA      one block in cell A (cell 0 is the bottom row, 29 the top)
    bA-B    blocks in cells A to B
    sky     nothing at all (same as g0)
A stage is exactly 300 columns. The stage file holds the columns one after the other, each from
its bottom cell up: 30 characters "0" or "1" per column, 9000 in all, no line break.
"""
import re
import sys

COLUMNS = 300
CELLS = 30


def parse(path):
    columns = []
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            where = f"{path}:{number}"
            if not words[0].isdigit():
                sys.exit(f"{where}: a segment starts with its column count")
            count = int(words[0])
            column = [0] * CELLS
            for word in words[1:]:
                ground = re.fullmatch(r"g(\d+)", word)
                blocks = re.fullmatch(r"b(\d+)(?:-(\d+))?", word)
                if word in ("pit", "sky"):
                    continue
                if ground:
                    low, high = 0, int(ground.group(1)) - 1
                elif blocks:
                    low = int(blocks.group(1))
                    high = int(blocks.group(2) or low)
                else:
                    sys.exit(f"{where}: unknown shape {word!r}")
                if high >= CELLS or low > high + 1:
                    sys.exit(f"{where}: {word} is outside cells 0 to {CELLS - 1}")
                for cell in range(low, high + 1):
                    column[cell] = 1
            columns.extend([column[:] for _ in range(count)])
    if len(columns) != COLUMNS:
        sys.exit(f"{path}: {len(columns)} columns, a stage has {COLUMNS}")
    return columns


def stage_text(columns):
    return "".join("".join(str(cell) for cell in column) for column in columns)


# Overview: each cell 10 x 3 pixels (a fifth of its size on screen), the course cut into rows
# of 100 columns, with a tick every 10 columns and the runner's start marked.
SKY, EARTH, GRASS, TICK, MARK, GAP = (
    (198, 228, 255), (150, 100, 60), (90, 180, 60), (90, 110, 140), (230, 60, 60), (255, 255, 255))
CELL_W, CELL_H, PER_ROW, ROW_GAP = 10, 3, 100, 12


def overview(columns):
    rows = (len(columns) + PER_ROW - 1) // PER_ROW
    row_h = CELLS * CELL_H + ROW_GAP
    width, height = PER_ROW * CELL_W, rows * row_h
    pixels = [[GAP] * width for _ in range(height)]

    def fill(x0, y0, w, h, colour):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                pixels[y][x] = colour

    for index, column in enumerate(columns):
        top = (index // PER_ROW) * row_h
        x0 = (index % PER_ROW) * CELL_W
        fill(x0, top, CELL_W, CELLS * CELL_H, SKY)
        for cell in range(CELLS):
            if column[cell]:
                above = column[cell + 1] if cell + 1 < CELLS else 0
                colour = EARTH if above else GRASS
                fill(x0, top + (CELLS - 1 - cell) * CELL_H, CELL_W, CELL_H, colour)
        if index % 10 == 0:
            fill(x0, top + CELLS * CELL_H, 1, ROW_GAP // 2, TICK)
    # The runner starts over columns 3 (its box from x 150 to 180), standing on cell 0.
    fill(3 * CELL_W, (CELLS - 3) * CELL_H, CELL_W * 3 // 5, CELL_H * 2, MARK)
    header = f"P6\n{width} {height}\n255\n".encode()
    return header + bytes(v for row in pixels for colour in row for v in colour)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: stages.py SOURCE STAGE_FILE OVERVIEW.ppm")
    columns = parse(sys.argv[1])
    with open(sys.argv[2], "w", encoding="ascii", newline="") as out:
        out.write(stage_text(columns))
    with open(sys.argv[3], "wb") as out:
        out.write(overview(columns))


if __name__ == "__main__":
    main()
