#!/usr/bin/env node
// AsciiMath formulas to MathML through the reference parser's port in
// MathJax, or to LaTeX through asciimath2tex: one formula a line of the file
// (or of standard input), its result on one line of standard output, or
// "ERROR " and the engine's message when it refuses the formula.
//   node am2mml.cjs mathjax|latex [FILE]
'use strict';
const fs = require('fs');
const readline = require('readline');

const engines = {
  mathjax: () => {
    const js = (path) => require('mathjax-full/js/' + path);
    const {mathjax} = js('mathjax.js');
    const {AsciiMath} = js('input/asciimath.js');
    const {STATE} = js('core/MathItem.js');
    const {SerializedMmlVisitor} = js('core/MmlTree/SerializedMmlVisitor.js');
    js('handlers/html.js').RegisterHTMLHandler(js('adaptors/liteAdaptor.js').liteAdaptor());
    const input = new AsciiMath({});
    const document = mathjax.document('', {InputJax: input});
    const serializer = new SerializedMmlVisitor();
    return (text) => serializer.visitTree(document.convert(text, {end: STATE.CONVERT}), document);
  },
  latex: () => {
    const AsciiMathParser = require('asciimath2tex');
    const parser = new AsciiMathParser();
    return (text) => parser.parse(text);
  },
};

const [name, ...files] = process.argv.slice(2);
if (!engines[name] || files.length > 1) {
  process.stderr.write('usage: am2mml.cjs mathjax|latex [FILE]\n');
  process.exit(2);
}
const convert = engines[name]();
const input = files.length ? fs.createReadStream(files[0]) : process.stdin;
const lines = readline.createInterface({input, crlfDelay: Infinity});
lines.on('line', (text) => {
  let out;
  try {
    out = convert(text).replace(/[\r\n]+/g, ' ');
  } catch (e) {
    out = 'ERROR ' + String(e.message || e).replace(/[\r\n]+/g, ' ');
  }
  process.stdout.write(out + '\n');
});
