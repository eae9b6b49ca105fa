#!/usr/bin/env python3
"""Writes a deep KVF document for timing opens and exports: vertical
fractions, each in the numerator of the one before, with a run of letters
before each fraction and in the innermost numerator and a "2" in each denominator.

    make_deep_document.py [--fractions N] [--letters L] [--settings KVF] OUT.kvf

The defaults (1,495 fractions, 134 letters a level) give 2,991 levels of
nodes around 200,000 letters: the depth the model reads at most.
"""
import argparse
from pathlib import Path

BOX = r"\B[,,,,,,,,,1,]"
# The information and settings blocks are taken from a fixture.
SETTINGS = Path(__file__).resolve().parent.parent / "tests/fixtures/equations/stress-fractions-30-deep.kvf"


def content(fractions: int, letters: int) -> str:
    run = "".join(r"\C(%s)" % "abcdefgh"[i % 8] for i in range(letters))
    numerator = r"\T(6){" + BOX + "{" + run
    denominator = "}" + BOX + r"{\C(2)}\V(23)}"
    return BOX + "{" + run + numerator * fractions + denominator * fractions + "}\n"


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fractions", type=int, default=1495)
    parser.add_argument("--letters", type=int, default=134)
    parser.add_argument("--settings", type=Path, default=SETTINGS, help="a KVF file whose settings to use")
    parser.add_argument("out")
    args = parser.parse_args()
    settings = args.settings.read_text(encoding="ascii").split("\\CONTENT")[0]
    with open(args.out, "w", encoding="ascii") as out:
        out.write(settings + "\\CONTENT\n{\n" + content(args.fractions, args.letters) + "}\n")


if __name__ == "__main__":
    main()
