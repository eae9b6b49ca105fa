#!/usr/bin/env python3
"""Writes resources/layouts/preference-dialog.rsrc: the preference dialog
(1901 'prfW': tabs 10000 switch the five panels of view 10001, one layout
per panel, 19011-19015; the spacing panel's inner view 'EQSP' switches
the 18 sub-panels of its groups, 19021-19038; Factory Settings 10002, Set as Default 10003,
Apply 10004, Cancel 10005, OK 10006, Use Defaults 10007), the menus of its
pop-ups and the arrow sets of its arrow pop-up ('arrL' and 'arrR' from 301). Rerun after changing the arrangement:

    tools/preference_dialog_layout.py > resources/layouts/preference-dialog.rsrc
    tools/preference_dialog_layout.py --fields > dialogs/SpacingFields.inc
"""

import re
import sys
from pathlib import Path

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


# The user sizes 5-7: shown shut, never filled (their entries travel as loaded).
USER_SIZE_ROWS = [(4013, 4010, "User Size 1"), (4014, 4011, "User Size 2"), (4015, 4012, "User Size 3")]
# The gap table's switches of automatic spacing by size class (stored
# inverted) and its first option bit; all shown shut.
SIZE_CLASS_NAMES = ["full size", "subscripts", "sub-subscripts", "large symbols", "their scripts", "user size 1",
                    "user size 2", "user size 3"]


def size_panel():
    rows = size_rows()
    for n, (field, unit, title) in enumerate(USER_SIZE_ROWS):
        top = 16 + 26 * (len(SIZE_ROWS) + n)
        rows += [caption(0, 16, top + 2, title + ":", 230), disabled(number(field, 250, top, 70)),
                 disabled(popup(unit, 326, top, "", UNIT_MENU, 80, 0))]
    rows += ["    object 'capt' { " + pane(4023, 400, 16, 16, 16 + 26 * 11 + 8) + " \" \" int16 0 }",
             f"    object 'HPIC' {{ {pane(fourcc('HPIC'), 180, 100, 430, 16)} {view(180, 100)} "
             f"int8 0 int32 0 int16 {SIZE_PICTURES} }}",
             caption(0, 430, 126, "Automatic spacing at:", 190)]
    for k, name in enumerate(SIZE_CLASS_NAMES):
        rows.append(disabled(check(4101 + k, 430, 146 + 20 * k, name.capitalize(), 190)))
    rows.append(disabled(check(4020, 430, 146 + 20 * len(SIZE_CLASS_NAMES), "Reserved gap option", 190)))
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


def fourcc(code):
    return int.from_bytes(code.encode("ascii"), "big")


# ---- The spacing panel (panel 1) ----
#
# Each spacing group is one sub-panel of the inner panel view 'EQSP', chosen
# by the picker 'defS' above it; the illustration 'HPIC' beside the picker
# shows the distance of the field last touched. Per group: (field message,
# spacing slot, illustration index, accepts negatives, minimum, maximum),
# the limits in the field's range units (hundredths of a pica; None: as
# the layout has it). A field's unit pop-up is its message + 1000.
SPACING_GROUPS = {
    1: [(1000, 0, 0, True, -50, None), (1001, 1, 1, True, -50, None), (1002, 2, 39, True, -50, None),
        (1003, 3, 38, False, None, None), (1004, 61, 57, True, -50, None), (1005, 83, 80, False, None, None),
        (1006, 84, 81, False, None, None), (1007, 134, 152, False, None, 100), (1008, 99, 96, False, None, 100)],
    2: [(1010, 4, 2, False, None, None), (1011, 5, 3, False, None, None), (1012, 6, 4, False, None, None),
        (1013, 7, 5, False, None, None), (1014, 8, 6, False, None, None), (1015, 9, 40, True, -25, None),
        (1016, 95, 92, False, None, None), (1017, 126, 139, False, None, None), (1018, 127, 140, False, None, None)],
    3: [(1020, 10, 7, False, None, None), (1021, 11, 8, False, None, None), (1022, 12, 9, False, None, None)],
    4: [(1030, 13, 10, True, None, None), (1031, 14, 11, True, None, None), (1032, 15, 51, True, None, None),
        (1033, 16, 52, True, None, None), (1034, 62, 58, True, None, None), (1035, 63, 59, True, None, None),
        (1036, 103, 111, True, None, None), (1037, 104, 112, True, None, None)],
    5: [(1170, 87, 84, True, None, None), (1171, 88, 85, True, None, None), (1172, 89, 87, True, None, None),
        (1173, 90, 88, True, None, None), (1174, 91, 86, False, None, None), (1175, 115, 123, True, None, None),
        (1176, 116, 124, True, None, None), (1177, 118, 126, True, None, None)],
    6: [(1040, 22, 14, False, None, None), (1041, 23, 15, False, None, None), (1042, 25, 18, True, -50, None),
        (1043, 24, 17, True, -50, None), (1044, 26, 19, False, None, None), (1045, 27, 37, False, None, None),
        (1046, 28, 20, False, None, None), (1047, 29, 16, False, None, None), (1048, 75, 71, False, None, None),
        (1049, 120, 128, False, None, None)],
    7: [(1160, 74, 72, False, None, None), (1161, 76, 73, False, None, None), (1162, 77, 74, False, None, None),
        (1163, 78, 75, False, None, None), (1164, 79, 76, False, None, None), (1165, 80, 77, False, None, None),
        (1166, 81, 79, False, None, None), (1167, 82, 78, False, None, None), (1168, 85, 82, False, None, None),
        (1169, 94, 91, False, None, None)],
    8: [(1050, 30, 21, False, None, None), (1051, 31, 22, False, None, None), (1052, 32, 23, True, -25, None),
        (1053, 92, 89, False, None, None), (1054, 113, 121, True, -50, None), (1055, 114, 122, False, 25, 200),
        (1056, 119, 127, True, -50, None), (1057, 129, 142, True, -50, None), (1058, 141, 153, False, 0, None)],
    9: [(1060, 17, 12, False, None, None), (1061, 18, 13, False, None, None), (1062, 19, 41, False, None, None),
        (1063, 20, 42, True, -50, None), (1064, 21, 43, True, -50, None), (1065, 93, 90, False, None, None)],
    10: [(1070, 48, 27, False, None, None), (1071, 49, 28, False, None, None), (1072, 50, 29, False, None, None),
         (1073, 51, 30, False, None, None), (1074, 64, 60, False, None, None), (1075, 70, 67, False, None, None),
         (1076, 72, 69, True, -50, None), (1077, 86, 83, True, -50, None), (1078, 107, 115, False, None, None),
         (1079, 144, 156, True, -100, 100)],
    11: [(1080, 33, 31, False, None, None), (1081, 34, 32, False, None, None), (1082, 35, 34, False, None, None),
         (1083, 36, 33, False, None, None), (1084, 71, 68, False, None, None), (1085, 73, 70, True, None, None),
         (1086, 105, 113, True, None, None), (1087, 106, 114, False, None, None), (1088, 124, 137, False, None, None),
         (1089, 125, 138, False, None, None), (1280, 142, 154, False, None, None)],
    12: [(1090, 41, 46, False, None, None), (1091, 42, 47, False, None, None), (1092, 43, 48, False, None, None),
         (1093, 44, 49, False, None, None), (1094, 45, 50, False, None, None), (1095, 137, 149, False, None, None),
         (1096, 138, 148, False, None, None), (1097, 139, 150, False, None, None), (1098, 135, 146, False, None, None),
         (1099, 136, 147, False, None, None)],
    13: [(1100, 46, 44, True, -50, 50), (1101, 131, 144, True, -50, 50), (1102, 132, 145, True, -50, 100),
         (1103, 47, 45, False, None, None)],
    14: [(1110, 37, 24, False, None, None), (1111, 39, 25, False, None, None), (1112, 40, 26, False, None, None),
         (1113, 100, 108, True, None, None), (1114, 101, 109, True, None, None), (1115, 102, 110, True, None, None),
         (1116, 108, 117, True, None, None), (1117, 109, 116, False, None, None), (1118, 110, 118, True, None, None),
         (1119, 111, 119, True, -200, None)],
    15: [(1120, 55, 35, False, None, None), (1121, 56, 36, False, None, None), (1122, 65, 61, False, None, None),
         (1123, 66, 62, False, None, None), (1124, 98, 95, False, None, 50), (1125, 96, 93, False, None, 100),
         (1126, 97, 94, False, None, 50), (1127, 128, 141, True, None, None)],
    16: [(1140, 67, 63, False, None, None), (1141, 68, 64, False, None, None), (1142, 69, 65, False, None, None),
         (1143, 140, 66, False, None, None)],
    17: [(1130, 57, 53, False, None, None), (1131, 58, 54, False, None, None), (1132, 59, 55, False, None, None),
         (1133, 60, 56, False, None, None), (1134, 112, 120, False, None, 100), (1135, 117, 125, False, None, None),
         (1137, 122, 135, False, None, None), (1138, 130, 143, True, -100, 100)],
    18: [],
}
# Fields shown but shut (with their pop-ups).
DISABLED_FIELDS = {1134, 1135, 1138}
# The groups' titles, as the picker's buttons stand for them.
GROUP_TITLES = ["Fences", "Fractions", "Limits", "Scripts", "Scripts after templates", "Radicals",
                "Radical signs", "Big operators and integrals", "Matrices", "Arrows", "Bars and braces",
                "Frames", "Strike-throughs", "Accents", "Lines and boxes", "Single-glyph sizes",
                "Export and guides", "Gaps between neighbours"]
FIRST_SPACING_PANEL = 19021
SPACING_PICTURES, SIZE_PICTURES = 21000, 21300
SLOTS_HEADER = Path(__file__).resolve().parent.parent / "model" / "EqSpacingSlots.h"

# The classes of neighbours, the gap table's rows and columns; row 12 is the
# row of settings after the cells.
CLASS_NAMES = ["Ordinary", "Large operator", "Unary", "Binary", "Relation", "Opening", "Closing",
               "Punctuation", "Inner", "Letter", "Digit"]
ROW_MENU, COLUMN_MENU, BASELINE_MENU, SLOT145_MENU = 2150, 2151, 2136, 2220
SPACING_MENUS = {
    ROW_MENU: CLASS_NAMES + ["Settings row"],
    COLUMN_MENU: CLASS_NAMES,
    BASELINE_MENU: ["First line", "Middle", "Last line", "Frame bottom", "Frame top", "Descent share"],
    SLOT145_MENU: ["1", "2", "3", "4"],
}
MENUS.update(SPACING_MENUS)


def slot_captions():
    """Each slot's caption: the first clause of its comment in the slot names."""
    captions = {}
    for line in SLOTS_HEADER.read_text().splitlines():
        m = re.match(r"\s*k\w+ = (\d+),\s*// (.*)", line)
        if m:
            text = m.group(2).split(";")[0].strip()
            captions[int(m.group(1))] = (text[0].upper() + text[1:]).replace('"', "'")
    return captions


def picker_and_illustration():
    return [f"    object 'defS' {{ {pane(fourcc('defS'), 320, 70, 8, 2)} {view(320, 70)} }}",
            f"    object 'HPIC' {{ {pane(fourcc('HPIC'), 284, 70, 336, 2)} {view(284, 70)} "
            f"int8 0 int32 0 int16 {SPACING_PICTURES} }}",
            f"    object 'mpvw' {{ {pane(fourcc('EQSP'), PANEL_W, PANEL_H - 76, 0, 76)} "
            f"{view(PANEL_W, PANEL_H - 76)} int32 0 int16 {len(SPACING_GROUPS)} "
            + " ".join(f"int16 {FIRST_SPACING_PANEL + n}" for n in range(len(SPACING_GROUPS))) + " }",
            f"    object 'pict' {{ {pane(fourcc('fPIC'), 200, 100, 410, 180, False)} {view(200, 100)} "
            f"int16 {GAP_PICTURE} }}"]


GAP_PICTURE = 21400


def spacing_panel():
    return picker_and_illustration()


def disabled(line):
    return line.replace("bool true bool true", "bool true bool false", 1)


def field_rows(fields, captions):
    rows = []
    for n, (message, slot, _ill, _neg, _lo, _hi) in enumerate(fields):
        top = 6 + 23 * n
        field, unit = number(message, 380, top, 64), popup(message + 1000, 450, top, "", UNIT_MENU, 80, 0)
        if message in DISABLED_FIELDS:
            field, unit = disabled(field), disabled(unit)
        rows += [caption(0, 16, top + 2, captions[slot] + ":", 360), field, unit]
    return rows


# Each group's switches and choices below its fields.
def group_extras(group, top):
    if group == 1:
        return [check(2209, 16, top, "Draw brackets, floors and ceilings as lines", 360)]
    if group == 5:
        return [check(2179, 16, top, "Bars and arrows count as content inside", 360)]
    if group == 14:
        return [disabled(popup(2220, 16, top, "Reserved setting:", SLOT145_MENU, 300, 200))]
    if group == 15:
        return [check(2128, 16, top, "Rows start at the glyph's left bearing", 360)]
    if group == 17:
        return [popup(2136, 16, top, "Baseline of a multi-line equation:", BASELINE_MENU, 400, 250)]
    return []


def gap_panel():
    return [
        caption(0, 16, 8, "The space put between a left and a right neighbour of these classes:", 520),
        popup(2150, 16, 32, "Left:", ROW_MENU, 300, 120),
        popup(2151, 16, 58, "Right:", COLUMN_MENU, 300, 120),
        disabled(popup(2152, 16, 84, "Space:", KIND_MENU, 380, 120)),
        popup(2153, 16, 124, "After a function name:", KIND_MENU, 380, 160),
        popup(2154, 16, 150, "Between function names:", KIND_MENU, 380, 160),
        disabled(check(2159, 16, 184, "Reserved option", 360)),
        disabled(check(2160, 16, 206, "No function-name spacing in scripts", 360)),
        check(2161, 16, 228, "No space in a digit, comma, digit run", 360),
    ]


def spacing_subpanels():
    captions = slot_captions()
    out = []
    for group, fields in SPACING_GROUPS.items():
        body = gap_panel() if group == 18 else field_rows(fields, captions) + group_extras(group, 6 + 23 * len(fields))
        out += panel(FIRST_SPACING_PANEL + group - 1, GROUP_TITLES[group - 1], body, PANEL_W, PANEL_H - 76)
    return out


def spacing_field_rows():
    """The fields as C++ rows for the dialog (dialogs/SpacingFields.inc)."""
    def limit(value):
        return "kNoLimit" if value is None else str(value)
    rows = ["// The spacing panel's fields (written by tools/preference_dialog_layout.py --fields; edit that",
            "// script, not this file): group, field message, slot, illustration, negatives, minimum, maximum,",
            "// shut."]
    for group, fields in SPACING_GROUPS.items():
        for message, slot, ill, neg, lo, hi in fields:
            shut = "true" if message in DISABLED_FIELDS else "false"
            rows.append(f"{{{group}, {message}, {slot}, {ill}, {'true' if neg else 'false'}, {limit(lo)}, "
                        f"{limit(hi)}, {shut}}},")
    return rows



PANELS = [
    ("Spacing", spacing_panel()),
    ("Styles", style_rows()),
    ("Sizes", size_panel()),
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
    if sys.argv[1:] == ["--fields"]:
        print("\n".join(spacing_field_rows()))
        return
    print("# The preference dialog (written by tools/preference_dialog_layout.py; edit that script, not this")
    print(f"# file). 'PPob' 1901: tabs 10000 switch the panels of 10001 (layouts {FIRST_PANEL}-{FIRST_PANEL + 4}):")
    print("# spacing, styles, sizes, arrows and kinds of space, general settings.")
    out = []
    for rid, items in MENUS.items():
        out += menu(rid, items)
    out += preference_dialog()
    for n, (title, body) in enumerate(PANELS):
        out += panel(FIRST_PANEL + n, title, body, PANEL_W, PANEL_H)
    out += spacing_subpanels()
    out += arrow_resources()
    print("\n".join(out))


if __name__ == "__main__":
    main()
