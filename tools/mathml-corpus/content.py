#!/usr/bin/env python3
"""Content MathML samples and their reference presentation.

Writes, for each formula of the table below, NAME.content.mml (sympy's
content MathML printer) and NAME.presentation.mml (that text through sympy's
content-to-presentation stylesheet, run with xsltproc) into the folder given
(tests/fixtures/mathml/content by default). The files are committed; the
import tests read them and do not run this script.

    python3 content.py [FOLDER]

Needs python3-sympy and xsltproc.
"""
import os
import subprocess
import sys
import tempfile

import sympy
from sympy import (Abs, And, Derivative, E, Eq, FiniteSet, Function, Implies, Integral, Intersection, Limit,
                   Lt, Matrix, Max, Min, Ne, Not, Or, Piecewise, Product, Sum, Symbol, Union, arg, ceiling,
                   conjugate, cos, exp, factorial, floor, im, log, oo, pi, re, root, sin, sqrt, symbols, tan)
from sympy.printing.mathml import mathml

x, y, z, n, k, a, b = symbols("x y z n k a b")
f = Function("f")
p, q = Symbol("p"), Symbol("q")

# Name, formula: one of each construct of the content readers (vectors,
# matrices, piecewise; functions, fences, scripts; bound variables,
# qualifiers and calculus).
SAMPLES = [
    ("matrix-2x2", Matrix([[1, x], [y, 2]])),
    ("matrix-column", Matrix([x, y, z])),
    ("matrix-row", Matrix([[x, y, z]])),
    ("piecewise-abs", Piecewise((x, x > 0), (-x, True))),
    ("piecewise-three", Piecewise((0, x < 0), (x, x < 1), (1, True))),
    ("abs", Abs(x - y)),
    ("factorial", factorial(n)),
    ("power", x**2 + y**n),
    ("square-root", sqrt(x + 1)),
    ("cube-root", root(x, 3)),
    ("divide", x / (y + 1)),
    ("exp", exp(x)),
    ("log", log(x)),
    ("log-base", log(x, 2)),
    ("sin-cos", sin(x) + cos(2 * x)),
    ("tan-of-sum", tan(x + y)),
    ("floor-ceiling", floor(x) + ceiling(y)),
    ("conjugate", conjugate(x)),
    ("real-imaginary", re(x) + im(y)),
    ("arg", arg(x)),
    ("function-one", f(x)),
    ("function-two", f(x, y)),
    ("derivative", Derivative(f(x), x)),
    ("derivative-second", Derivative(f(x), (x, 2))),
    ("partial-first", Derivative(f(x, y), x)),
    ("partial-mixed", Derivative(f(x, y), x, y)),
    ("partial-second", Derivative(f(x, y), (x, 2))),
    ("integral", Integral(sin(x), x)),
    ("integral-definite", Integral(x**2, (x, 0, 1))),
    ("integral-double", Integral(x * y, (x, 0, 1), (y, 0, 2))),
    ("sum", Sum(1 / k**2, (k, 1, oo))),
    ("sum-finite", Sum(k, (k, 1, n))),
    ("product", Product(k, (k, 1, n))),
    ("limit", Limit(sin(x) / x, x, 0)),
    ("limit-infinity", Limit(1 / x, x, oo)),
    # sympy writes an interval with two more elements than its ends, which
    # the reader refuses; sets of names stand in.
    ("union-three", Union(FiniteSet(a), FiniteSet(b), FiniteSet(k), evaluate=False)),
    ("intersection", Intersection(FiniteSet(a, b), FiniteSet(b, k), evaluate=False)),
    ("max-min", Max(x, y) + Min(x, y, z)),
    ("logic", Implies(And(p, q), Or(p, Not(q)))),
    ("relations", And(Eq(x, y), Lt(y, z), Ne(x, z))),
    ("constants", exp(pi) + E),
]


def stylesheet():
    return os.path.join(os.path.dirname(sympy.__file__), "utilities", "mathml", "data", "mmlctop.xsl")


def presentation(content):
    with tempfile.NamedTemporaryFile("w", suffix=".xml", encoding="utf-8", delete=False) as tmp:
        tmp.write(content)
    try:
        out = subprocess.run(["xsltproc", stylesheet(), tmp.name], check=True, capture_output=True).stdout
    finally:
        os.unlink(tmp.name)
    return out.decode("utf-8")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "tests", "fixtures", "mathml",
                                                                  "content")
    os.makedirs(folder, exist_ok=True)
    for name, formula in SAMPLES:
        # The stylesheet matches elements of no namespace, as sympy writes them.
        content = "<math>" + mathml(formula, printer="content") + "</math>\n"
        with open(os.path.join(folder, name + ".content.mml"), "w", encoding="utf-8") as out:
            out.write(content)
        with open(os.path.join(folder, name + ".presentation.mml"), "w", encoding="utf-8") as out:
            out.write(presentation(content))


if __name__ == "__main__":
    main()
