#!/usr/bin/env python3
"""Writes resources/layouts/import-export.rsrc: the import/export options
dialog (1110: tabs 10000 switch the panels of view 10001, one layout per
panel, 11101-11110; Defaults 2000, help 1999, Cancel 901, OK 900), its help
dialog 1131, the Save As name pattern help 1130, and the pop-ups' menus.
Rerun after changing the arrangement:

    tools/import_export_layouts.py > resources/layouts/import-export.rsrc
"""

from fence_dialog_layouts import button, check, dialog, pane, view

WIDTH, HEIGHT = 680, 470
PANEL_W, PANEL_H = 648, 360
FIRST_PANEL = 11101


def caption(pid, left, top, text, width=520):
    return f"    object 'capt' {{ {pane(pid, width, 16, left, top)} \"{text}\" int16 0 }}"


def field(pid, left, top, width=80, digits=False, kind="etxt"):
    control = f"int32 {pid} int32 0 int32 0 int32 0"
    return f"    object '{kind}' {{ {pane(pid, width, 20, left, top)} {control} \"\" int16 255 int8 {1 if digits else 0} }}"


def number(pid, left, top, width=60, digits=False):
    """A unit edit field ('HUNT'): a number the dialog limits as it is typed."""
    return field(pid, left, top, width, digits, "HUNT")


def popup(pid, left, top, label, menu, width=300, label_width=170, menus=None):
    """A pop-up of menu `menu` of `menus` (this dialog's MENUS unless given)."""
    control = f"int32 {pid} int32 1 int32 1 int32 {len((menus or MENUS)[menu])}"
    return f"    object 'popm' {{ {pane(pid, width, 20, left, top)} {control} \"{label}\" int16 {label_width} int16 {menu} }}"


def radio(pid, left, top, title, width=260):
    return f"    object 'rbut' {{ {pane(pid, width, 18, left, top)} int32 {pid} int32 0 int32 0 int32 1 \"{title}\" }}"


# Pop-up menus: pane id -> items (the menu id is the pane id).
MENUS = {
    1008: ["MathML", "AMS LaTeX", "LaTeX", "TeX dialect", "MediaWiki", "AsciiMath", "Spoken text",
           "Wolfram Alpha", "-", "Dezodavov text"],
    1016: ["50%", "100%", "125%", "150%", "200%", "300%", "-", "300%"],
    1056: ["50%", "100%", "125%", "150%", "200%", "300%", "-", "200%"],
    1003: ["72 dpi", "144 dpi", "216 dpi", "288 dpi", "360 dpi", "576 dpi", "-", "96 dpi", "100 dpi", "150 dpi",
           "200 dpi", "300 dpi", "600 dpi", "-", "none"],
    1020: ["MathML 1", "MathML 2", "MathML 2 with namespace prefix", "MathML 3"],
    1026: ["Named entities", "Numeric entities", "Characters (UTF-8)"],
    1104: ["LF", "CR", "CR LF"],
    1105: ["Inline $...$", "Display brackets", "equation environment", "No delimiters"],
    1106: ["None", "Marked packages", "color", "latexsym", "mathabx", "txfonts", "pxfonts", "wasysym", "MnSymbol",
           "mathdesign", "eurosym", "mathtools", "cancel"],
    1601: ["None", "` `", "$ $", "[math] [/math]"],
}

PANELS = [
    ("Clipboard", [
        check(1005, 16, 16, "Put PICT format in Clipboard", 260),
        check(1006, 16, 38, "Put PDF format in Clipboard", 260),
        check(1015, 16, 60, "Put JPEG format in Clipboard", 260),
        check(1028, 16, 82, "Put urln format in Clipboard", 260),
        check(1007, 16, 104, "Put Text format in Clipboard", 260),
        popup(1008, 36, 128, "Kind of text:", 1008, 360, 120),
        popup(1016, 16, 168, "Copy rate:", 1016, 260, 120),
        number(1018, 290, 168, 60, True), caption(0, 356, 170, "%", 20),
        popup(1056, 16, 198, "Export rate:", 1056, 260, 120),
        number(1058, 290, 198, 60, True), caption(0, 356, 200, "%", 20),
    ]),
    ("Picture", [
        check(1002, 16, 16, "Use Bitmap PICT", 260),
        check(1017, 16, 38, "White Background", 260),
        popup(1003, 16, 66, "Image resolution info:", 1003, 340, 170),
        caption(0, 16, 100, "Shift default baseline in PICT (pt):", 240),
        number(1004, 260, 98, 60),
    ]),
    ("EPS", [
        check(1011, 16, 16, "Use RGB color in EPS", 300),
        check(1012, 16, 38, "Save string by char in EPS", 300),
        check(1013, 16, 60, "Embed 2-byte fonts in EPS", 300),
        check(1014, 16, 82, "Include PICT preview in EPS", 300),
        check(1019, 16, 104, "Include MathML data in EPS", 300),
        check(1009, 16, 126, "Use Minimum Bounding Box", 300),
    ]),
    ("MathML", [
        popup(1020, 16, 12, "MathML export format:", 1020, 400, 170),
        popup(1026, 16, 38, "MathML output entity:", 1026, 400, 170),
        check(1021, 16, 66, "Include Dezodavov data in MathML", 270),
        check(1027, 36, 86, "Include Compact Dezodavov data in MathML", 250),
        check(1022, 16, 106, "Include TeX annotation in MathML", 270),
        check(1023, 16, 126, "Use Contents Markup when export MathML", 270),
        check(1024, 16, 146, "Include HTML Header in MathML", 270),
        check(1025, 16, 166, "Insert Warning comments in MathML", 270),
        check(1030, 16, 186, "Format and Indent MathML", 270),
        check(1029, 16, 206, "Optimize MathML for MS Word", 270),
        check(1038, 16, 226, "Minimize Use of Attr", 270),
        check(1034, 290, 66, "Open all math tags in each window", 270),
        check(1031, 290, 86, "Use Dezodavov data if found in MathML", 270),
        check(1032, 290, 106, "Use TeX annotation if found in MathML", 270),
        check(1033, 290, 126, "Use MTEF data if found in MathML or TeX", 270),
        check(1035, 290, 146, "Ignore DTD path located over the internet", 270),
    ]),
    ("SVG", [
        check(1036, 16, 16, "SVG Embed Used Fonts", 300),
        check(1037, 16, 38, "SVG Add XML Header", 300),
    ]),
    ("TeX", [
        check(1101, 16, 16, "Include Dezodavov data in TeX", 270),
        check(1107, 36, 36, "Include Compact Dezodavov data in TeX", 250),
        check(1102, 16, 56, "Insert Warning comments in TeX", 270),
        check(1103, 16, 76, "Include documentclass command in TeX", 270),
        popup(1104, 16, 104, "New line mark:", 1104, 300, 150),
        popup(1105, 16, 130, "Math mode:", 1105, 360, 150),
        popup(1106, 16, 156, "AMS packages:", 1106, 300, 150),
        check(1111, 290, 16, "Use Dezodavov data if found in TeX", 270),
        check(1113, 290, 36, "Open all TeX blocks in each window", 270),
        check(1112, 290, 56, "Use MTEF data if found in MathML or TeX", 270),
    ]),
    ("Save As", [
        check(1504, 16, 16, "Save As starts in this folder:", 300),
        field(1505, 36, 38, 420), button(1506, 466, 37, "Choose...", 90),
        check(1507, 16, 76, "Batch conversion saves in this folder:", 300),
        field(1508, 36, 98, 420), button(1509, 466, 97, "Choose...", 90),
    ]),
    ("MathType", [
        check(1201, 16, 16, "Use MathML data over MTEF if found in MathType", 340),
        check(1202, 16, 38, "Use MTEF data if found in MathML or TeX", 340),
    ]),
    ("AsciiMath", [
        popup(1601, 16, 16, "AsciiMath delimiters:", 1601, 340, 150),
        check(1602, 16, 46, "AsciiMath Omit Asterisk", 300),
    ]),
    ("Speech", [
        check(1711, 16, 16, "Read By Word", 260),
        check(1712, 16, 38, "Read By Whole Number", 260),
        check(1713, 16, 60, "Dash Between Words", 260),
        check(1714, 16, 82, "All End Clause", 260),
        check(1715, 16, 104, "Last End Clause", 260),
        radio(1703, 290, 16, "The system's voice"),
        radio(1704, 290, 38, "The text-to-speech web page"),
        radio(1705, 290, 60, "This link:"),
        "    object 'radg' { int16 3 int32 1703 int32 1704 int32 1705 }",
        field(1706, 308, 84, 250),
    ]),
]

# The Save As name and location tokens (dialog 1130), one line each.
NAME_HELP = [
    "Name pattern tokens:",
    "{DOCNAME}  the document's name",
    "{Y} {Y2}  the year; {M} {M2}  the month; {D} {D2}  the day",
    "{H} {H2}  the hour; {m} {m2}  the minute; {S} {S2}  the second",
    "    (the forms ending in 2 always have two digits)",
    "{#} {#1} ... {#9}  the counter, with at least that many digits",
    "",
    "Folder pattern tokens:",
    "{DOCDIR}  the document's folder; {DOCPARENTDIR}  its parent",
    "{DESKTOP}  the Desktop; {USERHOME}  your home folder",
    "{DOCUMENTS} or {DOCUMENT}  your Documents folder; {ROOT}  /",
]

OPTIONS_HELP = [
    "Clipboard: the formats Copy puts on the clipboard and the rate it copies at.",
    "Picture, EPS, SVG: how exported pictures are made.",
    "MathML, TeX, MathType, AsciiMath: what exported text holds and what opened text is read for.",
    "Save As: the folder Save As starts in.",
    "Speech: how equations are read aloud.",
]


def help_dialog(rid, title, lines, width):
    body = [caption(100 + n, 16, 16 + 18 * n, text, width - 32) for n, text in enumerate(lines)]
    height = 16 + 18 * len(lines) + 48
    body.append(button(900, width - 106, height - 36, "OK", 90))
    return dialog(rid, "dlog", title, title, height, width, body)


def tabbed_panels(tabs, first_panel, width=PANEL_W, height=PANEL_H):
    """Tabs 10000 over the panel view 10001, whose panel n is layout first_panel + n - 1."""
    titles = " ".join(f"\"{t}\"" for t in tabs)
    layouts = " ".join(f"int16 {first_panel + n}" for n in range(len(tabs)))
    return [
        f"    object 'tabs' {{ {pane(10000, width, 24, 16, 12)} int32 10000 int32 1 int32 1 "
        f"int32 {len(tabs)} int16 {len(tabs)} {titles} }}",
        f"    object 'mpvw' {{ {pane(10001, width, height, 16, 40)} {view(width, height)} "
        f"int32 10000 int16 {len(tabs)} {layouts} }}",
    ]


def options_dialog():
    body = tabbed_panels([p[0] for p in PANELS], FIRST_PANEL) + [
        button(2000, 16, HEIGHT - 38, "Defaults", 90),
        button(1999, 116, HEIGHT - 38, "Help", 90),
        button(901, WIDTH - 206, HEIGHT - 38, "Cancel", 90),
        button(900, WIDTH - 106, HEIGHT - 38, "OK", 90),
    ]
    return dialog(1110, "IEoW", "Import/Export Options", "Import/Export Options", HEIGHT, WIDTH, body)


def panel(rid, title, body, width=PANEL_W, height=PANEL_H):
    lines = [f"resource 'PPob' {rid} \"{title}\" {{",
             f"  object 'view' {{ {pane(0, width, height, 0, 0)} {view(width, height)} }}",
             "  begin"] + body + ["  end", "}"]
    return lines


def menu(rid, items):
    return [f"resource 'MENU' {rid} {{", f"  menu \"{rid}\" {{"] + [f"    item \"{i}\"" for i in items] + ["  }", "}"]


def main():
    print("# The import/export options dialog and the help dialogs (written by tools/import_export_layouts.py;")
    print("# edit that script, not this file). 'PPob' 1110: tabs 10000 switch the panels of 10001 (layouts")
    print(f"# {FIRST_PANEL}-{FIRST_PANEL + len(PANELS) - 1}; panel 7 is Save As); 1131 explains the panels; 1130 the Save As tokens.")
    out = []
    for rid, items in MENUS.items():
        out += menu(rid, items)
    out += options_dialog()
    for n, (title, body) in enumerate(PANELS):
        out += panel(FIRST_PANEL + n, title, body)
    out += help_dialog(1131, "Import/Export Options Help", OPTIONS_HELP, 600)
    out += help_dialog(1130, "Name Tokens", NAME_HELP, 480)
    print("\n".join(out))


if __name__ == "__main__":
    main()
