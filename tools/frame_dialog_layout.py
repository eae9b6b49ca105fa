#!/usr/bin/env python3
"""Writes resources/layouts/frame-dialog.rsrc: the window layout of the frame
dialog (1109): one radio button per frame style (1000 + style; 1013-1038 are
disabled by the program), the apply box 1100, the line preview 11710, the
own-lines box 11810 with its eight line boxes 11811-11818, OK and Cancel.
Rerun after changing the arrangement:

    tools/frame_dialog_layout.py > resources/layouts/frame-dialog.rsrc
"""

from fence_dialog_layouts import button, check, column, dialog, picture, radio_group

# Titles of the frame styles, by style number.
STYLE_TITLES = [
    "box", "top and left", "top and right", "left and bottom", "right and bottom", "top and bottom",
    "left and right", "oval", "oval (tall)", "rounded", "rounded slots", "rounded arcs", "cut corner",
] + [f"style {n}" for n in range(13, 37)] + ["open at the bottom", "open at the top"]

# Line bits 0x01 to 0x80, in the order of their boxes.
LINE_TITLES = ["horizontal middle", "vertical middle", "diagonal up", "diagonal down",
               "top", "bottom", "left", "right"]


def frame_dialog():
    body = column(1000, STYLE_TITLES, 16, 16, 3, 150) + [radio_group(range(1000, 1039))]
    body += [check(1100, 16, 290, "Change the frame at the insertion point", 300)]
    body += [check(11810, 476, 16, "Lines of its own", 180)]
    body += [check(11811 + n, 492, 40 + 20 * n, title, 164) for n, title in enumerate(LINE_TITLES)]
    body += [picture(11710, 536, 210, size=49)]
    body += [button(901, 466, 290, "Cancel", 90), button(900, 566, 290, "OK", 90)]
    return dialog(1109, "dlog", "Frame", "Frame", 326, 672, body)


def main():
    print("# The frame dialog (written by tools/frame_dialog_layout.py; edit that script, not this file).")
    print("# 'PPob' 1109: radio buttons 1000-1038 (frame style 0-38), check boxes 1100 (change the frame at the")
    print("# caret), 11810 (lines of its own) and 11811-11818 (line bits 0x01-0x80), line preview 11710.")
    print("\n".join(frame_dialog()))


if __name__ == "__main__":
    main()
