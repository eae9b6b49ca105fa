#!/usr/bin/env python3
"""MathML to its skeleton: what two MathML writers must agree on.

One MathML text a line of the file (or of standard input), its skeleton on
one line of standard output ("ERROR" for a line that is no MathML or that an engine
refused). The skeleton keeps the layout elements that give the formula its
shape, each as name(argument, ...), and the texts of the leaves between
them; every other element is a wrapper and only its content counts, so the
texts of neighbouring leaves run together ("sin" whether written as one
identifier or three). Annotations, the invisible operators U+2061 to U+2063
and U+200B go; a no-break space is a space. A leaf of one character and a
combining overlay (x with U+0338) is that character struck through, the
shape of an menclose round it.

    python3 mmlskel.py [FILE]
"""
import re
import sys
import xml.etree.ElementTree as ET

LAYOUT = {"mfrac", "msqrt", "mroot", "msub", "msup", "msubsup", "munder", "mover", "munderover",
          "mtable", "mtr", "mtd", "menclose"}
DROPPED = {"annotation", "annotation-xml"}
INVISIBLE = dict.fromkeys(map(ord, "\u2061\u2062\u2063\u200b"))
# The long stroke, long solidus, long vertical line, reverse solidus and
# double vertical stroke overlays.
OVERLAYS = "\u0336\u0338\u20d2\u20e5\u20e6"


def local(tag):
    return tag.rsplit("}", 1)[-1]


def clean(text):
    return (text or "").translate(INVISIBLE).replace("\u00a0", " ")


def items(node):
    """The skeleton items of a node: texts and layout elements."""
    tag = local(node.tag)
    if tag in DROPPED:
        return []
    if tag == "mtext":
        text = clean("".join(node.itertext())).strip()
        return [("mtext", [text])] if text else []
    if tag == "mmultiscripts":
        return multiscripts(node)
    if tag in LAYOUT:
        # msqrt and mtd hold a row; the others one argument a child.
        if tag in ("msqrt", "mtd", "menclose"):
            return [(tag, [row(node)])]
        return [(tag, [render(items(child)) for child in node])]
    if len(node) == 0:
        text = clean(node.text).strip()
        if len(text) == 2 and text[1] in OVERLAYS:
            return [("menclose", [text[0]])]
        return [text] if text else []
    out = []
    for child in node:
        out += items(child)
    return out


def scripted(base, sub, sup):
    """A base with a script pair, as the single-script elements show it."""
    none = lambda n: n is None or local(n.tag) == "none"
    args = [base]
    if not none(sub):
        args.append(render(items(sub)))
    if not none(sup):
        args.append(render(items(sup)))
    name = {3: "msubsup", 2: "msub" if not none(sub) else "msup"}.get(len(args))
    return (name, args) if name else None


def multiscripts(node):
    """Scripts before the base as scripts on an empty group before it, the
    way the linear forms write them; scripts after it on the base."""
    children = list(node)
    if not children:
        return []
    split = next((i for i, c in enumerate(children) if local(c.tag) == "mprescripts"), len(children))
    post, pre = children[1:split], children[split + 1:]
    out = []
    for i in range(0, len(pre) - 1, 2):
        part = scripted("", pre[i], pre[i + 1])
        if part:
            out.append(part)
    base = items(children[0])
    for i in range(0, len(post) - 1, 2):
        part = scripted(render(base), post[i], post[i + 1])
        if part:
            base = [part]
    return out + base


def row(node):
    out = []
    for child in node:
        out += items(child)
    return render(out)


def render(parts):
    """Neighbouring texts run together; elements as name(arguments)."""
    out, text = [], ""
    for part in parts:
        if isinstance(part, str):
            text += part
            continue
        if text:
            out.append(text)
            text = ""
        name, args = part
        out.append(name + "(" + ",".join(args) + ")")
    if text:
        out.append(text)
    return " ".join(out)


def skeleton(line):
    line = line.strip()
    if not line.startswith("<"):
        return "ERROR"
    # Named entities of the MathML set are not XML's: numeric ones parse.
    line = re.sub(r"&(?!(amp|lt|gt|quot|apos|#[0-9]+|#x[0-9a-fA-F]+);)", "&amp;", line)
    try:
        return render(items(ET.fromstring(line)))
    except ET.ParseError:
        return "ERROR"


def main():
    if len(sys.argv) > 2:
        sys.exit("usage: mmlskel.py [FILE]")
    source = open(sys.argv[1], encoding="utf-8") if len(sys.argv) == 2 else sys.stdin
    for line in source:
        print(skeleton(line))


if __name__ == "__main__":
    main()
