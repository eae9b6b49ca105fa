#!/usr/bin/env python3
"""Writes resources/layouts/fence-dialogs.rsrc: the window layouts of the two
fence dialogs (side fences 1119, fences above and below 1120). Each has two
columns of radio buttons, one per fence kind, previews, the change and
second check boxes, the height button, OK and Cancel. Rerun after changing
the arrangement:

    tools/fence_dialog_layouts.py > resources/layouts/fence-dialogs.rsrc
"""

# Titles of the side fence kinds, by position (the dialog's kind table).
SIDE_TITLES = [
    "(", "[", "{", "\u27e8", "[[", "]]\u2009(open)",
    "ceiling", "floor", "upper-left", "lower-left", "upper corners", "|", "||", "|||",
    ")", "]", "}", "\u27e9", "]]", "[[\u2009(open)",
    "ceiling", "floor", "upper-right", "lower-right", "upper corners", "\u2191", "\u2193", "\u2195",
    "none",
]
# Titles of the fences above and below, by position.
HORIZONTAL_TITLES = [
    "parenthesis", "bracket", "brace", "double bracket", "open bracket", "angle", "triangle", "arc",
    "line", "double line", "dotted line", "wave", "right arrow", "left arrow", "both arrows",
    "bracket line", "centred bracket line", "rectangle",
    "parenthesis", "bracket", "brace", "double bracket", "open bracket", "angle", "triangle", "arc",
    "triple line", "cross", "square dots", "diamonds", "right arrow", "left arrow", "both arrows",
    "bracket line", "centred bracket line", "oval",
]


def ascii_title(text):
    # Mac OS Roman lacks the angle and arrow characters: spell them.
    return (text.replace("\u27e8", "<").replace("\u27e9", ">").replace("\u2191", "up").replace("\u2193", "down")
            .replace("\u2195", "up-down").replace("\u2009", " "))


def pane(pid, width, height, left, top, visible=True):
    vis = "true" if visible else "false"
    return (f"int32 {pid} int16 {width} int16 {height} bool {vis} bool true "
            f"int8 0 int8 0 int8 0 int8 0 int32 {left} int32 {top} int32 0")


def view(width, height):
    return f"int32 {width} int32 {height} int32 0 int32 0 int32 1 int32 1"


def control(pid, value, maximum, title):
    return f"int32 {pid} int32 {value} int32 0 int32 {maximum} \"{title}\""


def radio(pid, left, top, title, width):
    return f"    object 'rbut' {{ {pane(pid, width, 18, left, top)} {control(pid, 0, 1, ascii_title(title))} }}"


def check(pid, left, top, title, width=220):
    return f"    object 'cbox' {{ {pane(pid, width, 18, left, top)} {control(pid, 0, 1, title)} }}"


def button(pid, left, top, title, width=110):
    return f"    object 'pbut' {{ {pane(pid, width, 22, left, top)} {control(pid, 0, 0, title)} }}"


def picture(pid, left, top, visible=True, size=48):
    return f"    object 'pict' {{ {pane(pid, size, size, left, top, visible)} {view(size, size)} int16 0 }}"


def group_box(pid, left, top, width, height, title):
    return (f"    object 'gbox' {{ {pane(pid, width, height, left, top)} {view(width, height)} "
            f"\"{title}\" }}")


def popup_group_box(pid, left, top, width, height, menu_id, items, value=1):
    """A group box titled by a pop-up ('pgbx') of MENU `menu_id`; its panes go between begin and end."""
    return (f"    object 'pgbx' {{ {pane(pid, width, height, left, top)} {view(width, height)} "
            f"int32 {pid} int32 {value} int32 1 int32 {items} int16 {menu_id} }}")


def check_group_box(pid, left, top, width, height, title, value=0):
    """A group box titled by a check box ('cbgx'); its panes go between begin and end."""
    return (f"    object 'cbgx' {{ {pane(pid, width, height, left, top)} {view(width, height)} "
            f"int32 {pid} int32 {value} int32 0 int32 1 \"{title}\" }}")


def picture_control(pid, left, top, width, height, pict_id):
    """A click-broadcasting picture ('pctc'), drawn centred."""
    return f"    object 'pctc' {{ {pane(pid, width, height, left, top)} int32 {pid} int32 0 int32 0 int32 0 int16 {pict_id} }}"


def icon_control(pid, left, top, width, height, cicn_id):
    """A click-broadcasting colour icon ('icnc'), drawn centred."""
    return f"    object 'icnc' {{ {pane(pid, width, height, left, top)} int32 {pid} int32 0 int32 0 int32 0 int16 {cicn_id} }}"


def radio_group(ids):
    return "    object 'radg' { int16 %d %s }" % (len(ids), " ".join(f"int32 {i}" for i in ids))


def column(first, titles, left, top, across, width):
    lines = []
    for k, title in enumerate(titles):
        lines.append(radio(first + k, left + (k % across) * width, top + (k // across) * 20, title, width - 4))
    return lines


def dialog(layout_id, class_id, name, title, height, width, body):
    out = [f"resource 'PPob' {layout_id} \"{name}\" {{",
           f"  object '{class_id}' {{ int32 4 int32 0 rect 80 80 {80 + height} {80 + width} \"{title}\" int32 0"
           f"  int32 900 int32 901 }}",
           "  begin"]
    out += body
    out += ["  end", "}"]
    return out


def side_fences():
    body = column(1000, SIDE_TITLES, 16, 34, 3, 100) + column(1500, SIDE_TITLES, 336, 34, 3, 100)
    body += [radio_group(range(1000, 1029)), radio_group(range(1500, 1529))]
    body += [picture(2000, 16, 248), picture(2001, 336, 248)]
    body += [check(2010, 16, 310, "Change the fence at the insertion point"),
             check(2011, 16, 332, "Matching pair")]
    body += [button(2012, 336, 310, "Fence Height", 150), button(901, 440, 350, "Cancel", 90),
             button(900, 546, 350, "OK", 90)]
    return dialog(1119, "CnFT", "Fences", "Fences", 386, 652, body)


def horizontal_fences():
    body = [group_box(2002, 8, 282, 316, 70, "Above the content"),
            group_box(2003, 328, 282, 316, 70, "Below the content")]
    body += column(1000, HORIZONTAL_TITLES, 16, 34, 3, 100) + column(1500, HORIZONTAL_TITLES, 336, 34, 3, 100)
    body += [radio_group(list(range(1000, 1036)) + list(range(1500, 1536)))]
    body += [picture(2000, 140, 298), picture(2001, 460, 298)]
    body += [check(2010, 16, 364, "Change the fence at the insertion point"),
             check(2011, 16, 386, "With a label")]
    body += [button(2012, 336, 364, "Fence Height", 150), button(901, 440, 404, "Cancel", 90),
             button(900, 546, 404, "OK", 90)]
    return dialog(1120, "BrFc", "Horizontal Fences", "Fences Above and Below", 440, 652, body)


def main():
    print("# The fence dialogs (written by tools/fence_dialog_layouts.py; edit that script, not this file).")
    print("# Side fences 'CnFT' 1119: radio buttons 1000-1028 (left) and 1500-1528 (right), one kind per")
    print("# position, previews 2000 and 2001, check boxes 2010 (change) and 2011 (matching pair), height 2012.")
    print("# Fences above and below 'BrFc' 1120: radio buttons 1000-1035 (above) and 1500-1535 (below), previews")
    print("# 2000 and 2001, group boxes 2002 and 2003, check boxes 2010 (change) and 2011 (label), height 2012.")
    for layout in (side_fences(), horizontal_fences()):
        print("\n".join(layout))


if __name__ == "__main__":
    main()
