#!/usr/bin/env python3
"""Writes resources/layouts/element-dialogs.rsrc: the window layouts of the
element dialogs: the matrix dialog (1500), fence alignment (1103), root
alignment (1104), big-operator alignment (1108), box height (1700), font
size (1005), size unit (1007), line spacing (1008), fence height (1107 for
fences, 1121 for fences above and below) and script box (1106), with their
menus (1510 units, 1511 height steps, 1512 default sets). Rerun after changing the
arrangement:

    tools/element_dialog_layouts.py > resources/layouts/element-dialogs.rsrc
"""

from fence_dialog_layouts import button, check, dialog, group_box, pane, radio, radio_group, view

MATRIX_PICTURE = 0x4544504D  # 'EDPM', the picture's class id and pane id


def caption(left, top, text, width=60):
    return f"    object 'capt' {{ {pane(0, width, 16, left, top)} \"{text}\" int16 0 }}"


def count_field(pid, left, top):
    """A two-digit count: digits only, the arrows beside it step it 1-31."""
    field = f"    object 'etxt' {{ {pane(pid, 36, 20, left, top)} int32 {pid} int32 0 int32 0 int32 0 \"\" int16 2 int8 1 }}"
    arrows = (f"    object 'larr' {{ {pane(pid + 1, 16, 24, left + 40, top - 2)} "
              f"int32 {pid + 1} int32 4 int32 1 int32 31 }}")
    return [field, arrows]


def matrix():
    body = [f"    object 'EDPM' {{ {pane(MATRIX_PICTURE, 250, 250, 16, 16)} {view(250, 250)} }}"]
    body += [caption(282, 18, "Rows:")] + count_field(1003, 350, 16)
    body += [caption(282, 46, "Columns:")] + count_field(1001, 350, 44)
    body += [group_box(0, 276, 76, 270, 104, "Column alignment")]
    columns = ["Left", "Centre", "Right", "At =", "At = (move)", "At .", "At ,"]
    body += [radio(1011 + k, 288 + (k // 4) * 128, 96 + (k % 4) * 20, title, 120) for k, title in enumerate(columns)]
    body += [group_box(0, 276, 186, 270, 48, "Vertical alignment")]
    body += [radio(1021, 288, 206, "Top", 76), radio(1022, 368, 206, "Middle", 76), radio(1023, 448, 206, "Bottom", 76)]
    body += [radio_group(range(1011, 1018)), radio_group([1021, 1022, 1023])]
    body += [check(1202, 282, 242, "Equal column widths", 260), check(1201, 282, 264, "Second layout flag", 260)]
    body += [button(901, 364, 298, "Cancel", 84), button(900, 460, 298, "OK", 84)]
    return dialog(1500, "EDMX", "Matrix", "Matrix", 334, 560, body)


def buttons(top, apply=False, width=460):
    """OK and Cancel at the right, Apply before them."""
    out = [button(901, width - 196, top, "Cancel", 84), button(900, width - 100, top, "OK", 84)]
    if apply:
        out.append(button(5000, width - 292, top, "Apply", 84))
    return out


DEFAULT_TITLES = {5001: "Set as Default", 5002: "Factory Setting", 5003: "Use Default"}


def alignment_dialog(layout_id, class_id, name, titles, extra=(), defaults=(5001, 5002, 5003)):
    """Alignment buttons down the left, the default buttons down the right."""
    body = [radio(1000 + k, 16, 16 + k * 22, title, 260) for k, title in enumerate(titles)]
    body += [radio_group(range(1000, 1000 + len(titles)))] + list(extra)
    body += [button(pid, 300, 76 + 30 * n, DEFAULT_TITLES[pid], 144) for n, pid in enumerate(defaults)]
    top = max(16 + len(titles) * 22, 76 + 30 * len(defaults)) + 16
    body += buttons(top, True)
    return dialog(layout_id, class_id, name, name, top + 38, 460, body)


def fence():
    titles = ["Centre on the axis", "Centre on the content", "Cover the ascent",
              "Symmetric about the axis", "Top to the content", "Bottom to the content"]
    marks = [radio(1011, 300, 16, "Ordinary fences", 144), radio(1012, 300, 38, "Vertical bars", 144)]
    return alignment_dialog(1103, "EDFN", "Fence Alignment", titles, marks)


def root(layout_id, name, titles):
    return alignment_dialog(layout_id, "EDRT", name, titles, (), (5001, 5002))


def box_height():
    titles = ["As the content", "At least the font's ascent", "At least the font's height", "At least a line"]
    body = [radio(1000 + k, 16, 16 + 22 * k, title, 260) for k, title in enumerate(titles)]
    body += [radio_group(range(1000, 1004))] + buttons(112, width=300)
    return dialog(1700, "BXHT", "Box Height", "Box Height", 150, 300, body)


UNIT_MENU = 1510
UNITS = ["%", "pt", "q", "mm", "in", "pc"]


def unit_popup(pid, left, top, label="", label_width=0, width=80):
    control = f"int32 {pid} int32 2 int32 1 int32 {len(UNITS)}"
    return (f"    object 'popm' {{ {pane(pid, width, 20, left, top)} {control} \"{label}\" "
            f"int16 {label_width} int16 {UNIT_MENU} }}")


def unit_field(pid, left, top, width=80):
    return f"    object 'HUNT' {{ {pane(pid, width, 20, left, top)} int32 {pid} int32 0 int32 0 int32 0 \"\" int16 32 int8 0 }}"


def font_size():
    body = [caption(16, 18, "Size:", 50), unit_field(1000, 70, 16), unit_popup(1001, 160, 16)]
    body += buttons(56, width=300)
    return dialog(1005, "dlog", "Font Size", "Font Size", 94, 300, body)


def size_unit():
    body = [unit_popup(1001, 16, 16, "Show sizes in:", 110, 200), button(15001, 16, 48, "Make Preferred", 130)]
    body += buttons(84, width=300)
    return dialog(1007, "dlog", "Size Unit", "Size Unit", 122, 300, body)


def line_spacing():
    rows = [(1000, "Space above the line:"), (1002, "Space below the line:"), (1004, "Least gap between lines:")]
    body = []
    for n, (pid, label) in enumerate(rows):
        top = 16 + 30 * n
        body += [caption(16, top + 2, label, 170), unit_field(pid, 190, top), unit_popup(pid + 1, 280, top)]
    body += [button(15001, 16, 112, "Apply", 84)] + buttons(112, width=380)
    return dialog(1008, "dlog", "Line Spacing", "Line Spacing", 150, 380, body)


STEPS_MENU = 1511
STEPS = [f"{m:+d}" if m else "0" for m in range(10, -11, -1)]  # item 1 is mode 10
SETS_MENU = 1512
SETS = ["Full size", "Script size", "Script of script size"]


def menu(rid, title, items):
    return [f"resource 'MENU' {rid} {{", f"  menu \"{title}\" {{"] + [f"    item \"{i}\"" for i in items] + ["  }", "}"]


def text(pid, left, top, width=90):
    return f"    object 'capt' {{ {pane(pid, width, 16, left, top)} \"\" int16 0 }}"


def fence_height(layout_id, title):
    """The steps pop-up; the step, editable once its box is ticked; what the steps add."""
    steps = (f"    object 'popm' {{ {pane(1001, 200, 20, 16, 16)} int32 1001 int32 11 int32 1 int32 {len(STEPS)} "
             f"\"Steps:\" int16 60 int16 {STEPS_MENU} }}")
    box = (f"    object 'cbgx' {{ {pane(1006, 428, 60, 16, 50)} {view(428, 60)} "
           f"int32 1006 int32 0 int32 0 int32 1 \"Change the step\" }}")
    body = [steps, box, caption(28, 80, "One step:", 80), unit_field(1002, 110, 78), unit_popup(1003, 200, 78)]
    body += [caption(16, 124, "Added height:", 110), text(1007, 130, 124, 120),
             caption(16, 146, "Above and below:", 110), text(1004, 130, 146, 120),
             unit_popup(1005, 260, 132, "Show in:", 60, 150)]
    body += buttons(180, True)
    return dialog(layout_id, "AJFH", title, title, 218, 460, body)


def script_box():
    sets = (f"    object 'pgbx' {{ {pane(1100, 428, 176, 16, 12)} {view(428, 176)} "
            f"int32 1100 int32 1 int32 1 int32 {len(SETS)} int16 {SETS_MENU} }}")
    titles = ["Automatic", "From the baseline", "From the base's frame", "At the base's edges",
              "Around the middle", "Shifted by the shift"]
    body = [sets] + [radio(1000 + k, 28, 42 + k * 22, t, 240) for k, t in enumerate(titles)]
    body += [radio_group(range(1000, 1006)), caption(280, 44, "Shift:", 50), unit_field(1010, 330, 42, 50),
             unit_popup(1011, 386, 42, width=50)]
    body += [button(pid, 300, 76 + 30 * n, DEFAULT_TITLES[pid], 144) for n, pid in enumerate((5001, 5002, 5003))]
    body += buttons(200, True)
    return dialog(1106, "SBXA", "Script Alignment", "Script Alignment", 238, 460, body)


def main():
    print("# The element dialogs (written by tools/element_dialog_layouts.py; edit that script, not this file).")
    print("# Matrix 'EDMX' 1500: picture 'EDPM', counts 1001/1003 with arrows 1002/1004, column alignment")
    print("# 1011-1017, vertical alignment 1021-1023, flags 1201 and 1202.")
    print("# Fence alignment 'EDFN' 1103, root 'EDRT' 1104 and big operator 'EDRT' 1108: alignments 1000 up,")
    print("# Apply 5000, Set as default 5001, Factory 5002, Use default 5003; box height 'BXHT' 1700.")
    print("# Font size 1005: size 1000 in the unit of pop-up 1001; size unit 1007: pop-up 1001, Make preferred 15001.")
    print("# Line spacing 1008: above 1000/1001, below 1002/1003, least line gap 1004/1005, Apply 15001.")
    print("# Fence height 'AJFH' 1107 and 1121: steps 1001, step 1002 in unit 1003, its box 1006, texts 1004 and")
    print("# 1007 in unit 1005; script box 'SBXA' 1106: default set 1100, alignments 1000-1005, shift 1010/1011.")
    layouts = (matrix(), fence(), root(1104, "Root Alignment", ["Index over the crook", "Index beside the sign"]),
               root(1108, "Limit Alignment", ["Centred", "On the axis"]), box_height(), menu(UNIT_MENU, "Units", UNITS), font_size(),
               size_unit(), line_spacing(), menu(STEPS_MENU, "Steps", STEPS), menu(SETS_MENU, "Sets", SETS),
               fence_height(1107, "Fence Height"), fence_height(1121, "Fence Length"), script_box())
    for layout in layouts:
        print("\n".join(layout))


if __name__ == "__main__":
    main()
