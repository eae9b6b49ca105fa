"""The expected result of every palette item, read from the editor's design
document (its template and symbol item tables and its table of template
builders), for the editor's table test of the palette insertion table.

The fixture of the test is one character with the caret after it. Each
item's line says what inserting it there gives:

    kind=1 temp=K slots=N [stretchy=S:V[:VALUE],...] [int=KIND:COUNT]
        [op=SYMBOL:COUNT] [frame=STYLE] [matrix=CxR align=H,V]
    kind=2 symbol=ROW [through=ACCENT] | space=KIND [run=3] | strut=KIND | align
    kind=3 char=CODE [style=STYLE]
    kind=5 accent=KIND at=left|right|upper|through
    empty     the not-supported note, nothing changed
    dialog    an item that opens a dialog first (not tried here)
    none      false, nothing changed, nothing shown

Numbers of the model's enumerations are read from model/EqKinds.h.
"""

import re

ROWS = 36


class Doc:
    def __init__(self, text, kinds_header):
        self.text = text
        self.enums = {}
        for m in re.finditer(r"^\s*(EQVARIABLE_\w+)\s*=\s*(\d+)", kinds_header, re.M):
            self.enums[m.group(1)] = int(m.group(2))

    def section(self, start, end):
        i = self.text.index(start)
        j = self.text.index(end, i + len(start))
        return self.text[i:j]

    def value(self, token):
        token = token.strip()
        if token in self.enums:
            return self.enums[token]
        return int(token)


def table_rows(block):
    """The cells of each body row of the markdown tables in block."""
    rows = []
    for line in block.splitlines():
        if not line.startswith("|") or set(line) <= set("|- "):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if cells and re.match(r"^\d", cells[0]):
            rows.append(cells)
    return rows


def items_of(spec):
    """'3' -> [3]; '5-9' -> [5..9]; '0-4' ..."""
    m = re.match(r"(\d+)(?:-(\d+))?$", spec.strip())
    a = int(m.group(1))
    b = int(m.group(2)) if m.group(2) else a
    return list(range(a, b + 1))


def builder_names(text):
    return re.findall(r"`(ed_make_temp_\w+)`", text)


# ---- The builders: template kind, slots, and which slots take the
# stretchy arguments (the last ones, in order) ----

def read_builders(doc):
    block = doc.section("| `ed_make_temp_left_right` |", "For the integral builders")
    builders = {}
    for line in block.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 6 or not cells[0].startswith("`ed_make_temp"):
            continue
        name = cells[0].strip("`")
        kind = int(re.search(r"\((\d+)\)", cells[2]).group(1))
        slots = len(cells[3].split(";"))
        builders[name] = (kind, slots)
    builders["ed_make_temp_matrix"] = (47, 0)
    return builders


def template(doc, builders, name, args=()):
    kind, slots = builders[name]
    out = ["kind=1", "temp=%d" % kind, "slots=%d" % slots]
    stretchy = [a for a in args if isinstance(a, str) and a.startswith("EQVARIABLE_")]
    if stretchy:
        first = slots - len(stretchy)
        marks = []
        for i, a in enumerate(stretchy):
            mark = "%d:%d" % (first + i, doc.value(a))
            rest = [x for x in args if not (isinstance(x, str) and x.startswith("EQVARIABLE_"))]
            if len(stretchy) == 1 and rest:
                mark += ":%d" % int(rest[0])
            marks.append(mark)
        out.append("stretchy=" + ",".join(marks))
    return " ".join(out)


def split_args(text):
    """The arguments of `builder`(a, b 471 `\\name`, c): numbers and names."""
    out = []
    for a in text.split(","):
        a = re.sub(r"`[^`]*`", "", a).strip()
        if a:
            out.append(a.split()[0])
    return out


def call(doc, builders, cell):
    """One builder call written `name`(args) or `name`."""
    m = re.match(r"`(\w+)`(?:\((.*)\))?", cell.strip())
    name, args = m.group(1), split_args(m.group(2) or "")
    return leaf_or_template(doc, builders, name, args)


def leaf_or_template(doc, builders, name, args):
    if name == "ed_make_temp_space":
        return "kind=2 space=%d" % int(args[0])
    if name == "ed_make_temp_english":
        return "kind=3 char=%d" % int(args[0])
    if name == "ed_make_temp_mathstruct":
        return "kind=2 strut=%d" % int(args[0])
    if name == "ed_make_temp_align":
        return "kind=2 align"
    if name in ("ed_make_temp_symbol", "Do_Symbol"):
        return "kind=2 symbol=%d" % int(args[0])
    if name == "ed_make_temp_box":
        return template(doc, builders, name) + " frame=%d" % int(args[0])
    return template(doc, builders, name, args)


# ---- The template rows ----

def template_rows(doc, builders):
    body = doc.section("*Row 0, fences", "*Selection guard of the accent")
    paragraphs = re.split(r"\n(?=\*Rows? \d)", body)
    out = {}

    def put(row, item, entry, expected):
        out[(row, item)] = (entry, expected)

    for p in paragraphs:
        row = int(re.match(r"\*Rows? (\d+)", p).group(1))
        head = p.split("\n")[0]
        if row == 0 or row == 10:
            for item, entry, what in table_rows(p):
                entry = entry.strip("`")
                put(row, int(item), entry, "dialog" if "dialog" in what else call(doc, builders, what))
        elif row == 1 or row == 2 or row == 9 or row == 17:
            for m in re.finditer(r"[Ii]tems? ([\d-]+) `(\w+)`(?: to `\w+`)?(?:, `\w+`)*: (.*?)(?=(?:\. |; )[Ii]tems? |\.$|\. $)",
                                 head):
                items = items_of(m.group(1))
                what = m.group(3)
                names = builder_names(what)
                base = re.match(r"(\D+?)(\d+)$", m.group(2))
                for k, item in enumerate(items):
                    entry = "%s%d" % (base.group(1), int(base.group(2)) + k)
                    if "prepared content" in what:
                        put(row, item, entry, template(doc, builders, "ed_make_temp_superscript"))
                    elif len(names) == 1 and "(" in what:
                        put(row, item, entry, call(doc, builders, what))
                    else:
                        put(row, item, entry, leaf_or_template(doc, builders, names[k], []))
        elif row == 3:
            put(3, 0, "Do_Accent_1", "none")
            positions = {"left": "left", "right": "right", "upper": "upper"}
            for item, entry, position, accent, _mark in table_rows(p):
                put(3, int(item), entry.strip("`"), "kind=5 accent=%d at=%s" % (int(accent), positions[position]))
        elif row == 4:
            m = re.search(r"through-accent kinds (.*?)\. Items", head)
            kinds = [int(k) for k in re.findall(r"(\d+) \(", m.group(1))]
            for i, k in enumerate(kinds):
                put(4, i, "Do_Negate_%d" % (i + 1), "kind=5 accent=%d at=through" % k)
            m = re.search(r"`ed_make_temp_negate` with (.*)\.", head)
            for i, v in enumerate(m.group(1).split(", ")):
                put(4, len(kinds) + i, "Do_Negate_%d" % (len(kinds) + i + 1),
                    template(doc, builders, "ed_make_temp_negate", [v]))
        elif row == 5:
            for item, entry, what in table_rows(p):
                name = builder_names(what)
                if not name:
                    name = ["ed_make_temp_root_of"]  # a root with an index, below
                put(5, int(item), entry.strip("`"), template(doc, builders, name[0]))
        elif row == 6:
            for items, entries, kind_count, names in table_rows(p):
                kind, count = [int(x) for x in kind_count.split(",")]
                first = int(re.match(r"`Do_Integral_(\d+)`", entries).group(1))
                five = builder_names(p.split("| 0-4 |")[1].split("\n")[0])
                for k, item in enumerate(items_of(items)):
                    put(6, item, "Do_Integral_%d" % (first + k),
                        template(doc, builders, five[k]) + " int=%d:%d" % (kind, count))
        elif row == 7:
            five = builder_names(head.split("in that item order")[0])
            for m in re.finditer(r"Row (\d+) items? ([\d-]+) \(`(\w+?)(\d+)` to `\w+`\): symbol (\d+)|items? ([\d-]+) \(`(\w+?)(\d+)` to `\w+`\): (\d+)", head):
                r = int(m.group(1)) if m.group(1) else r
                items = items_of(m.group(2) or m.group(6))
                base, first = (m.group(3), int(m.group(4))) if m.group(3) else (m.group(7), int(m.group(8)))
                symbol = int(m.group(5) or m.group(9))
                for k, item in enumerate(items):
                    put(r, item, "%s%d" % (base, first + k), template(doc, builders, five[k]) + " op=%d:1" % symbol)
            m = re.search(r"item (\d+) `(\w+)`: `Do_Symbol`\((\d+)\)", head)
            put(7, int(m.group(1)), m.group(2), "kind=2 symbol=%d" % int(m.group(3)))
        elif row == 11:
            for m in re.finditer(r"Items ([\d-]+) `(\w+?)(\d+)` to `\w+`: `(\w+)` with (.*?)\.(?= Items|$)", head):
                for k, (item, v) in enumerate(zip(items_of(m.group(1)), m.group(5).split(", "))):
                    put(11, item, "%s%d" % (m.group(2), int(m.group(3)) + k),
                        template(doc, builders, m.group(4), [v]))
        elif row == 12:
            previous = []
            for items, entries, name, kinds in table_rows(p):
                kinds = previous if "the same" in kinds else kinds.split(", ")
                previous = kinds
                base = re.match(r"`(\w+?)(\d+)`", entries)
                for k, item in enumerate(items_of(items)):
                    put(12, item, "%s%d" % (base.group(1), int(base.group(2)) + k),
                        template(doc, builders, name.strip("`"), [kinds[k]]))
        elif row == 13:
            m = re.search(r"= (\(.*?\))\.", head)
            sizes = re.findall(r"\((\d+), (\d+)\)", m.group(1))
            m2 = re.search(r"`ed_make_temp_matrix`\(columns, rows, (\d+), (\d+)\)", head)
            align = "%s,%s" % (m2.group(1), m2.group(2))
            for i, (c, r) in enumerate(sizes):
                put(13, i, "Do_Matrix_%d" % (i + 1), "kind=1 temp=47 slots=0 matrix=%sx%s align=%s" % (c, r, align))
            dots = doc.section("*Matrices with dots", "*Three insertions")
            for entry, size, _placed in table_rows_any(dots):
                n = int(re.search(r"_(\d+)", entry).group(1))
                c, r = re.findall(r"\d+", size)
                put(13, n - 1, entry.strip("`"), "kind=1 temp=47 slots=0 matrix=%sx%s align=%s" % (c, r, align))
            for m in re.finditer(r"Items ([\d-]+) `Do_Matrix_(\d+)` to `\w+`: matrix dialog", head):
                for k, item in enumerate(items_of(m.group(1))):
                    put(13, item, "Do_Matrix_%d" % (int(m.group(2)) + k), "dialog")
        elif row == 14:
            m = re.search(r"Items ([\d-]+) `Do_Box_1` to `\w+`: `ed_make_temp_box` with BOX_STYLE (.*?)\.", head)
            for i, style in enumerate(m.group(2).split(", ")):
                put(14, i, "Do_Box_%d" % (i + 1), template(doc, builders, "ed_make_temp_box") + " frame=%d" % int(style))
            m = re.search(r"Item (\d+) `(\w+)`: frame dialog", head)
            put(14, int(m.group(1)), m.group(2), "dialog")
        elif row == 15:
            for items, entries, what in table_rows(p):
                base = re.match(r"`(\w+?)(\d+)`", entries)
                listed = re.match(r"`(\w+)` with (?:space kinds )?(.*)", what)
                if listed:
                    for k, (item, v) in enumerate(zip(items_of(items), listed.group(2).split(", "))):
                        put(15, item, "%s%d" % (base.group(1), int(base.group(2)) + k),
                            leaf_or_template(doc, builders, listed.group(1), [v]))
                elif "three insertions" in what:
                    last = re.findall(r"`ed_make_temp_space`\((\d+)\)", doc.section("*Three insertions", "*Preferences"))
                    put(15, int(items), base.group(0).strip("`"), "kind=2 space=%s run=3" % last[-1])
                elif "preferences" in what:
                    put(15, int(items), base.group(0).strip("`"), "none")
                else:
                    put(15, int(items), base.group(0).strip("`"), call(doc, builders, what))
        elif row == 16:
            m = re.search(r"Items ([\d-]+) `(\w+?)(\d+)` to `\w+`: `(\w+)` with MATH_STRUCT (.*)\.", head)
            for k, (item, v) in enumerate(zip(items_of(m.group(1)), m.group(5).split(", "))):
                put(16, item, "%s%d" % (m.group(2), int(m.group(3)) + k), "kind=2 strut=%d" % int(v))
    return out


def table_rows_any(block):
    """Rows of a table whose first cell names an entry."""
    rows = []
    for line in block.splitlines():
        if line.startswith("| `Do_"):
            rows.append([c.strip() for c in line.strip().strip("|").split("|")])
    return rows


# ---- The symbol rows ----

def symbol_rows(doc):
    body = doc.section("*Symbol rows 18-32.*", "*Styled letters")
    out = {}
    for m in re.finditer(r"- Row (\d+), `CEqEdit::(\w+)` \(top button \d+; \d+ items; empty: [^)]*\): (.*)", body):
        row, table, items = int(m.group(1)), m.group(2), m.group(3)
        for it in items.rstrip(".").split("; "):
            mm = re.match(r"(\d+)=(\d+) `[^`]+`(.*)", it.strip())
            item, symbol, rest = int(mm.group(1)), int(mm.group(2)), mm.group(3)
            expected = "kind=2 symbol=%d" % symbol
            neg = re.search(r"negation \(4, (\d+)\)", rest)
            if neg:
                expected += " through=%d" % negation_kind(doc, int(neg.group(1)))
            out[(row, item)] = (entry_name(doc, row, table, item), expected)
    letters = doc.section("*Styled letters", "`Do_StyledChar`(editor")
    m = re.search(r"Items 0-25 of `CEqEdit::(\w+)`, `CEqEdit::(\w+)` and `CEqEdit::(\w+)`", letters)
    tables = m.groups()
    codes = re.search(r"codes (\d+) to (\d+)", letters)
    first, last = int(codes.group(1)), int(codes.group(2))
    styles = [int(s) for s in re.findall(r"the style (\d+) \(row \d+\), (\d+) \(row \d+\) or (\d+)", letters)[0]]
    for k, table in enumerate(tables):
        row = 33 + k
        for item, code in enumerate(range(first, last + 1)):
            out[(row, item)] = ("%s_%d" % (table, item + 1),
                                "kind=3 char=%d style=%d" % (code, styles[k]))
        for item in (26, 27):
            out[(row, item)] = ("%s_%d" % (table, item + 1), "none")
    return out


def negation_kind(doc, item):
    """The through-accent kind of row 4's item."""
    head = doc.section("*Row 4, negation", "*Row 5")
    m = re.search(r"through-accent kinds (.*?)\. Items", head)
    return [int(k) for k in re.findall(r"(\d+) \(", m.group(1))][item]


def entry_name(doc, row, table, item):
    """Entries are named after their row table and item counted from 1, but
    for the exceptions the document lists."""
    names = doc.section("- Entry names:", "- Empty items hold")
    for clause in names.split("; "):
        m = re.search(r"row (\d+) (items .*)", clause)
        if m is None or int(m.group(1)) != row:
            continue
        for mm in re.finditer(r"items (\d+)-(\d+) (?:hold )?`(\w+?)_(\d+)` to", m.group(2)):
            a, b, base, first = int(mm.group(1)), int(mm.group(2)), mm.group(3), int(mm.group(4))
            if a <= item <= b:
                return "%s_%d" % (base, first + item - a)
    return "%s_%d" % (table, item + 1)


# ---- The table ----

def row_counts(doc):
    block = doc.section("| row | row table | items |", "346 template items")
    counts = {}
    for cells in table_rows(block):
        counts[int(cells[0])] = (int(cells[2]), cells[3])
    return counts


def all_items(doc_text, kinds_header):
    doc = Doc(doc_text, kinds_header)
    builders = read_builders(doc)
    known = template_rows(doc, builders)
    known.update(symbol_rows(doc))
    counts = row_counts(doc)
    lines = []
    for row in range(ROWS):
        count, empty = counts[row]
        empties = set()
        if empty != "none":
            for part in empty.split(", "):
                empties.update(items_of(part))
        for item in range(count):
            if item in empties:
                lines.append((row, item, "Do_Msg_Not_Supported", "empty"))
            else:
                entry, expected = known[(row, item)]
                lines.append((row, item, entry, expected))
    return lines
