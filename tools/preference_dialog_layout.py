#!/usr/bin/env python3
"""Writes resources/layouts/preference-dialog.rsrc: the preference dialog
(1901 'prfW': tabs 10000 switch the five panels of view 10001, one layout
per panel, 19011-19015; Factory Settings 10002, Set as Default 10003,
Apply 10004, Cancel 10005, OK 10006, Use Defaults 10007), the menus of its
pop-ups and the arrow sets of its arrow pop-up ('arrL' and 'arrR' from 301). Rerun after changing the arrangement:

    tools/preference_dialog_layout.py > resources/layouts/preference-dialog.rsrc
"""

from fence_dialog_layouts import button, check, dialog, pane, picture, picture_control, radio, radio_group, view
from import_export_layouts import caption, menu, number, panel, tabbed_panels
from import_export_layouts import popup as menu_popup

WIDTH, HEIGHT = 660, 470
PANEL_W, PANEL_H = 628, 360
FIRST_PANEL = 19011

# The kind of space of each item of every kind-of-space pop-up, in menu
# order; None marks a separator line (such an item stands for kind 5). The
# dialog's kind table (dialogs/SpaceKinds.cpp) is the same list.
ITEM_KINDS = [5, None, 25, 7, 2, 8, 3, 4, 6, 28, 29, None, 26, 9, 10, 11, 12, 13, 14, None, 0, 23, 1, 15, 16,
              17, None, 24, 18, 19, 20, 21, 22, None, 30, 31, 32, 33, 36, 37, 38, 39]
# The status line's names of the kinds (model/EqNames.cpp).
KIND_NAMES = [
    "Zero width Space", "1 pt Space", "1/6 EM Space", "1/3 EM Space", "1/2 EM Space", "Space character",
    "EM Space", "1/8 EM Space", "1/4 EM Space", "1/8 Full-Size Space", "1/6 Full-Size Space",
    "1/4 Full-Size Space", "1/3 Full-Size Space", "1/2 Full-Size Space", "Full-Size Space", "2 pt Space",
    "3 pt Space", "4 pt Space", "1 q Space", "2 q Space", "3 q Space", "4 q Space", "5 q Space", "0.5 pt Space",
    "0.5 q Space", "1/16 EM Space", "1/16 Full-Size Space", "User-defined Space", "EN Space", "1/2 EN Space",
    "-0.5 pt Space", "-1 pt Space", "-1.5 pt Space", "-2 pt Space", "-3 pt Space", "-4 pt Space",
    "-0.5 q Space", "-1 q Space", "-1.5 q Space", "-2 q Space",
]
SPACE_KINDS = ["-" if kind is None else KIND_NAMES[kind] for kind in ITEM_KINDS]

VIEW_RATES = ["100%", "150%", "200%", "300%", "400%", "500%", "600%", "800%", "1600%", "3200%"]

KIND_MENU = 4530
STYLE_GROUP_MENU = 3060
FONT_MENU = 3000
VIEW_RATE_MENU = 5009
# The arrow sets after the document's own arrows and none: (name, width,
# height, divisor, the left arrow's five points). Set n is 'arrL' and 'arrR'
# n + 298; the right arrow is the left one mirrored.
ARROW_SETS = [
    ("Narrow", 120, 60, 33, [(80, 34), (120, 60), (0, 30), (120, 0), (80, 26)]),
    ("Wide", 100, 100, 30, [(70, 56), (100, 100), (0, 50), (100, 0), (70, 44)]),
    ("Short", 80, 80, 25, [(50, 46), (80, 80), (0, 40), (80, 0), (50, 34)]),
]
FIRST_ARROW_SET = 301
ARROW_MENU, SUM_MENU, INTEGRAL_MENU = 4500, 4510, 4520
MENUS = {KIND_MENU: SPACE_KINDS, VIEW_RATE_MENU: VIEW_RATES, 4000: ["%", "pt", "q", "mm", "in", "pc"],
         STYLE_GROUP_MENU: ["Group 1", "Group 2", "Group 3"], FONT_MENU: ["Times"],
         ARROW_MENU: ["This document's arrows", "None"] + [s[0] for s in ARROW_SETS],
         SUM_MENU: ["Symbol 1", "Symbol 2", "Symbol 3", "Symbol 4"],
         INTEGRAL_MENU: ["Symbol 1", "Symbol 2", "Symbol 3"]}


def popup(pid, left, top, label, menu, width=300, label_width=170):
    return menu_popup(pid, left, top, label, menu, width, label_width, MENUS)


def answer(pid, message, left, top, title, width=90):
    """OK and Cancel: buttons that broadcast the dialog's answers, not their pane ids."""
    return (f"    object 'pbut' {{ {pane(pid, width, 22, left, top)} int32 {message} int32 0 int32 0 int32 0 "
            f"\"{title}\" }}")


UNIT_MENU = 4000
# (entry, field, unit pop-up, caption) of the size table's rows; the unit
# pop-ups list the units by code, 1 to 6.
SIZE_ROWS = [
    (0, 4005, 4000, "Full Size"), (1, 4006, 4001, "Subscript Size"), (2, 4007, 4002, "Sub-Subscript Size"),
    (3, 4008, 4003, "Large Symbol Size"), (4, 4009, 4004, "Subscript Size of Large Symbol"),
    (8, 4018, 4016, "Integral Symbol Size"), (9, 4019, 4017, "Script Size of Integral Symbol"),
    (10, 4022, 4021, "Sub-Sub-Subscript Size"),
]


def size_rows():
    rows = []
    for n, (_, field, unit, title) in enumerate(SIZE_ROWS):
        top = 16 + 26 * n
        rows += [caption(0, 16, top + 2, title + ":", 230), number(field, 250, top, 70),
                 popup(unit, 326, top, "", UNIT_MENU, 80, 0)]
    return rows


# The captions of the eleven style rows of the first group (the model's
# style names); the other groups show their styles in the same rows.
STYLE_NAMES = ["Default Math Style", "Function Style", "Variable Style", "LowerCase Greek Style",
               "UpperCase Greek Style", "Vector or Matrix Style", "Number Style", "Two byte or Other Text Style",
               "User Style 1", "User Style 2", "Operator"]


def style_rows():
    rows = [popup(3060, 16, 8, "Styles:", STYLE_GROUP_MENU, 260, 60),
            caption(3061, 290, 10, "Shown for reference: only the first group can be changed.", 330)]
    rows[-1] = rows[-1].replace("bool true bool true", "bool false bool true", 1)
    for r, title in enumerate(STYLE_NAMES):
        top = 40 + 26 * r
        control = f"int32 {3000 + r} int32 1 int32 1 int32 1"
        rows += [caption(0, 16, top + 2, title + ":", 200),
                 f"    object 'popb' {{ {pane(3000 + r, 240, 20, 220, top)} {control} \"\" int16 0 int16 {FONT_MENU} }}",
                 check(3020 + r, 470, top + 1, "Bold", 70), check(3040 + r, 545, top + 1, "Italic", 70)]
    return rows


def arrow_resources():
    """'arrL' and 'arrR' of every set in their stored form: count, divisor,
    width, height, an empty reference, the five points."""
    out = []
    for n, (name, width, height, divisor, points) in enumerate(ARROW_SETS):
        mirrored = [(width - x, y) for x, y in reversed(points)]
        for kind, pts in (("arrL", points), ("arrR", mirrored)):
            coords = " ".join(f"int32 {x} int32 {y}" for x, y in pts)
            out.append(f"resource '{kind}' {FIRST_ARROW_SET + n} {{ int16 5 int16 {divisor} int32 {width} "
                       f"int32 {height} int32 0 {coords} }}")
    return out


# The arrowhead's rows: caption, the value shown (4502-4506) and the
# nudge buttons that lessen and raise it.
ARROW_ROWS = [("Height:", 4502, 4551, 4550), ("Barbs:", 4503, 4552, 4553), ("Shaft end:", 4504, 4554, 4555),
              ("Shaft thickness:", 4505, 4557, 4556), ("Divisor:", 4506, 4558, 4559)]


def arrow_panel():
    rows = [popup(4500, 16, 130, "Arrows:", ARROW_MENU, 300, 70),
            f"    object 'PicR' {{ {pane(4501, 140, 125, 16, 160)} {view(140, 125)} }}",
            caption(0, 348, 146, "-", 16), caption(0, 372, 146, "+", 16)]
    for n, (title, value, less, more) in enumerate(ARROW_ROWS):
        top = 164 + 24 * n
        rows += [caption(0, 176, top + 2, title, 110), caption(value, 290, top + 2, "", 50),
                 picture_control(less, 346, top, 20, 20, 0), picture_control(more, 370, top, 20, 20, 0)]
    rows += [popup(4510, 410, 130, "Big operators:", SUM_MENU, 200, 100), picture(4511, 520, 156),
             popup(4520, 410, 214, "Integrals:", INTEGRAL_MENU, 200, 100), picture(4521, 520, 240),
             check(4509, 410, 300, "Vector accents from glyphs", 210)]
    return rows


def later(text):
    return caption(0, 16, 320, text, 560)


PANELS = [
    ("Spacing", [
        caption(0, 16, 18, "Fence overhang (pt):", 200), number(1000, 220, 16, 70),
        later("The spacing groups and the gap table come with a later version of this panel."),
    ]),
    ("Styles", style_rows()),
    ("Sizes", size_rows() + [
        "    object 'capt' { " + pane(4023, 400, 16, 16, 250) + " \" \" int16 0 }",
    ]),
    ("Arrows & Symbols", [
        caption(0, 16, 16, "The space key inserts:", 400),
        popup(4530, 36, 40, "Space:", KIND_MENU, 360, 130),
        popup(4531, 36, 66, "Shift-space:", KIND_MENU, 360, 130),
        popup(4532, 36, 92, "Control-space:", KIND_MENU, 360, 130),
    ] + arrow_panel()),
    ("General", [
        popup(5009, 16, 16, "View rate of new windows:", VIEW_RATE_MENU, 330, 200),
        check(5012, 16, 50, "Auto recovery", 280),
        check(5013, 16, 72, "Alert when a file has a different format", 300),
        check(5014, 16, 94, "Keep the selection after a template is inserted", 320),
        check(5023, 16, 116, "Check for missing fonts", 280),
        check(5024, 16, 138, "Save when the program is suspended", 280),
        check(5025, 16, 160, "Check for updates automatically", 280),
        check(5031, 16, 182, "Turn off anti-aliasing", 280),
        check(5030, 16, 204, "Font pop-ups list the Font menu", 280),
        caption(0, 350, 50, "The arrow keys move the caret:", 260),
        radio(5021, 366, 72, "By character", 220),
        radio(5022, 366, 94, "By item", 220),
        radio_group([5021, 5022]),
        button(5020, 16, 240, "Import/Export Options...", 200),
    ]),
]


def preference_dialog():
    body = tabbed_panels([p[0] for p in PANELS], FIRST_PANEL, PANEL_W, PANEL_H) + [
        button(10002, 16, HEIGHT - 38, "Factory Settings", 120),
        button(10007, 142, HEIGHT - 38, "Use Defaults", 104),
        button(10003, 252, HEIGHT - 38, "Set as Default", 106),
        button(10004, WIDTH - 300, HEIGHT - 38, "Apply", 84),
        answer(10005, 901, WIDTH - 206, HEIGHT - 38, "Cancel"),
        answer(10006, 900, WIDTH - 106, HEIGHT - 38, "OK"),
    ]
    out = dialog(1901, "prfW", "Preferences", "Preferences", HEIGHT, WIDTH, body)
    # The dialog's own buttons: OK is 10006, Cancel 10005.
    out[1] = out[1].replace("int32 900 int32 901", "int32 10006 int32 10005")
    return out


def main():
    print("# The preference dialog (written by tools/preference_dialog_layout.py; edit that script, not this")
    print(f"# file). 'PPob' 1901: tabs 10000 switch the panels of 10001 (layouts {FIRST_PANEL}-{FIRST_PANEL + 4}):")
    print("# spacing, styles, sizes, arrows and kinds of space, general settings.")
    out = []
    for rid, items in MENUS.items():
        out += menu(rid, items)
    out += preference_dialog()
    for n, (title, body) in enumerate(PANELS):
        out += panel(FIRST_PANEL + n, title, body, PANEL_W, PANEL_H)
    out += arrow_resources()
    print("\n".join(out))


if __name__ == "__main__":
    main()
