#!/usr/bin/env python3
"""Expected values of the built-in shortcuts, for the editor's table test.

The shortcut tables are written here a second time, key by key as the
program's documentation lists them, and every key is tried with every
combination of the modifiers the tables look at. The result is written as
C++ rows:

    tools/palette_items.py > tests/editor/ShortcutCases.inc

With --items DOCUMENT it writes instead the expected result of every
palette item (palette_item_tables.py), read from the item tables of the
editor's design document:

    tools/palette_items.py --items DOCUMENT > tests/fixtures/editor/palette-items.tsv

Each row: state (0 none, 1 after Command-T, 2 after Command-K, 3 after
Command-G), character, Shift now, Caps Lock, Shift with the prefix key,
Option, Control, and the palette row and item. A prefix key of state 0
gives row -2 and the new state as its item. Only the rows that name
something are written: every other key and combination gives nothing.
"""

# ---- State 0: Command held. Each key: (Command, Command-Shift, Caps Lock);
# a Caps Lock entry of None is not looked at.
PREFIX_T, PREFIX_K, PREFIX_G = (-2, 1), (-2, 2), (-2, 3)
STATE0 = {}
def s0(keys, command, shifted, caps=None):
    for k in keys:
        STATE0[k] = (command, shifted, caps)
s0("\"'", (3, 6), (3, 7), (3, 8))
s0("(9", (0, 0), (0, 3))
s0(")0", (0, 23), (10, 27))
s0("-_", (10, 0), (10, 1), (4, 4))
s0("/?", (4, 2), (4, 3), (4, 0))
s0("Bb", (14, 0), (14, 0), (14, 0))
s0("Ff", (1, 0), (1, 1), (1, 4))
s0("Gg", PREFIX_G, PREFIX_G)
s0("Hh", (2, 0), (2, 0), (2, 0))
s0("Ii", (6, 4), (6, 4), (6, 0))
s0("Jj", (2, 2), (2, 2), (2, 2))
s0("Kk", PREFIX_K, PREFIX_K)
s0("Ll", (2, 1), (2, 1), (2, 1))
s0("Rr", (5, 0), (5, 1))
s0("Tt", PREFIX_T, PREFIX_T)
s0("[]{}", (0, 1), (0, 2))
s0("\\|", (0, 4), (0, 5))

def state0(c, shift, caps, option, control):
    if c == "\t":
        if not option or control:
            return None
        return (17, 1) if shift else (17, 0)
    if c not in STATE0:
        return None
    command, shifted, caps_value = STATE0[c]
    if caps and caps_value is not None:
        return caps_value
    return shifted if shift else command

# ---- State 1, after Command-T. "Shifted": Shift now or with the prefix.
# Each key: (plain, shifted, caps, caps only when not shifted); special keys
# have functions of their own.
STATE1 = {}
def s1(keys, plain, shifted, caps=None, caps_unshifted=False):
    for k in keys:
        STATE1[k] = (plain, shifted, caps, caps_unshifted)
s1("\"'", (3, 6), (3, 7), (3, 8))
s1("(9", (0, 0), (0, 3))
s1("-", (10, 0), (10, 1), (4, 4))
s1("_", (10, 1), (10, 0), (4, 4))
s1(".", (3, 9), (3, 10), (3, 11))
s1(">", (3, 10), (3, 9), (3, 11))
s1("/?", (4, 2), (4, 3), (4, 0))
s1("`~", (3, 3), (3, 19), (3, 4))
s1("Aa", (11, 0), (11, 1))
s1("Bb", (14, 0), (14, 9))
s1("Dd", (5, 6), (5, 7))
s1("Ff", (1, 0), (1, 1), (1, 4))
s1("Hh", (2, 0), (2, 0))
s1("Ii", (6, 4), (6, 2), (6, 0), True)
s1("Jj", (2, 2), (2, 2))
s1("Ll", (2, 1), (2, 1))
s1("Mm", (13, 11), (13, 5), (13, 2), True)
s1("Nn", (8, 7), (8, 6), (8, 5), True)
s1("Pp", (8, 2), (8, 1), (8, 0), True)
s1("Rr", (5, 0), (5, 1))
s1("Ss", (7, 2), (7, 1), (7, 0), True)
s1("Uu", (9, 1), (9, 0))
# Keys where only Shift now counts, or only the prefix Shift.
SHIFT_NOW_1 = {")": ((0, 23), (10, 27)), "0": ((0, 23), (10, 27))}
PREFIX_SHIFT_1 = {"[": ((0, 1), (0, 2)), "]": ((0, 1), (0, 2)), "{": ((0, 2), (0, 1)), "}": ((0, 2), (0, 1)),
                  "\\": ((0, 4), (0, 5)), "|": ((0, 5), (0, 4))}

def state1(c, shift, caps, prefix_shift):
    if c in SHIFT_NOW_1:
        plain, shifted = SHIFT_NOW_1[c]
        return shifted if shift else plain
    if c in PREFIX_SHIFT_1:
        plain, shifted = PREFIX_SHIFT_1[c]
        return shifted if prefix_shift else plain
    if c not in STATE1:
        return None
    plain, shifted, caps_value, caps_unshifted = STATE1[c]
    is_shifted = shift or prefix_shift
    if caps and caps_value is not None and (not caps_unshifted or not is_shifted):
        return caps_value
    return shifted if is_shifted else plain

# ---- State 2, after Command-K.
LETTERS_2 = {"A": ((20, 1), (20, 0)), "B": ((29, 16), (29, 12)), "C": ((21, 0), (21, 1)),
             "D": ((31, 0), (31, 16)), "E": ((21, 12), (21, 13)), "I": ((31, 2), (31, 33)),
             "O": ((28, 16), (28, 17)), "P": ((31, 40), (31, 3)), "S": ((26, 0), (26, 1)),
             "T": ((28, 6), (28, 7)), "U": ((21, 3), (21, 2)), "V": ((29, 20), (29, 21))}
# (plain, with the prefix Shift, with Caps Lock and without the prefix Shift)
PUNCTUATION_2 = {",": ((23, 0), (23, 4), (23, 6)), "<": ((23, 4), (23, 0), (23, 6)),
                 ".": ((23, 1), (23, 5), (23, 7)), ">": ((23, 5), (23, 1), (23, 7)),
                 "-": ((28, 4), (28, 5), None), "_": ((28, 5), (28, 4), None),
                 "+": ((27, 7), (27, 24), None), "=": ((27, 24), (27, 7), None),
                 ":": ((26, 4), (26, 3), None), ";": ((26, 3), (26, 4), None),
                 "'": ((26, 19), (26, 22), None), "\"": ((26, 22), (26, 19), None),
                 "[": ((26, 18), (26, 21), None), "{": ((26, 21), (26, 18), None),
                 "]": ((26, 20), (26, 23), None), "}": ((26, 23), (26, 20), None),
                 "\\": ((27, 23), (27, 22), None), "|": ((27, 22), (27, 23), None)}
SPACES_2 = {"0": 14, "1": 16, "2": 17, "3": 18, "4": 19, "5": 15, "6": 4, "7": 5, "8": 6, "9": 13}

def state2(c, shift, caps, prefix_shift):
    if c.upper() in LETTERS_2 and c.isalpha():
        plain, shifted = LETTERS_2[c.upper()]
        return shifted if shift or prefix_shift else plain
    if c in PUNCTUATION_2:
        plain, shifted, caps_value = PUNCTUATION_2[c]
        if caps and caps_value is not None and not prefix_shift:
            return caps_value
        return shifted if prefix_shift else plain
    if c in SPACES_2:
        return (15, SPACES_2[c])
    return None

# ---- State 3, after Command-G.
GREEK = "ABGDEZHQIKLMNXOPRSTUFCYW"
GREEK_SPECIAL = {"J": (19, 28), "V": (19, 26), "j": (19, 24), "v": (19, 27)}

def state3(c):
    if c in GREEK_SPECIAL:
        return GREEK_SPECIAL[c]
    if c.isalpha() and c.upper() in GREEK:
        return (18 if c.isupper() else 19, GREEK.index(c.upper()))
    return None

# ---- Output ----
CHARACTERS = "\t" + "".join(chr(c) for c in range(32, 127))
BOOLS = (False, True)

def c_char(c):
    return {"\t": "'\\t'", "'": "'\\''", "\\": "'\\\\'"}.get(c, "'" + c + "'")

def row(state, c, shift, caps, prefix_shift, option, control, result):
    r, i = result if result is not None else (-1, -1)
    flags = ", ".join("1" if b else "0" for b in (shift, caps, prefix_shift, option, control))
    return "{%d, %s, %s, %d, %d}," % (state, c_char(c), flags, r, i)

def main():
    print("// Generated by tools/palette_items.py; do not edit. Keys and combinations")
    print("// not listed give nothing.")
    rows = []
    for c in CHARACTERS:
        for shift in BOOLS:
            for caps in BOOLS:
                for option in BOOLS:
                    for control in BOOLS:
                        rows.append((0, c, shift, caps, False, option, control,
                                     state0(c, shift, caps, option, control)))
                for prefix_shift in BOOLS:
                    rows.append((1, c, shift, caps, prefix_shift, False, False, state1(c, shift, caps, prefix_shift)))
                    rows.append((2, c, shift, caps, prefix_shift, False, False, state2(c, shift, caps, prefix_shift)))
                    rows.append((3, c, shift, caps, prefix_shift, False, False, state3(c)))
    for r in sorted(rows, key=lambda r: r[0]):
        if r[-1] is not None:
            print(row(*r))

def items(document):
    import os
    from palette_item_tables import all_items
    here = os.path.dirname(os.path.abspath(__file__))
    with open(document, encoding="utf-8") as f:
        text = f.read()
    with open(os.path.join(here, "..", "model", "EqKinds.h"), encoding="utf-8") as f:
        kinds = f.read()
    print("# Generated by tools/palette_items.py --items; do not edit.")
    print("# row\titem\tentry\texpected (one character, the caret after it)")
    for row, item, entry, expected in all_items(text, kinds):
        print("%d\t%d\t%s\t%s" % (row, item, entry, expected))

if __name__ == "__main__":
    import sys
    if len(sys.argv) == 3 and sys.argv[1] == "--items":
        items(sys.argv[2])
    else:
        main()
