#!/usr/bin/env node
// LaTeX formulas to MathML through a reference engine: one formula a line of
// the file (or of standard input), its MathML on one line of standard output,
// or "ERROR " and the engine's message when the engine refuses it.
//   node tex2mml.cjs katex|temml|mathjax|mathjax4|mathjax2 [--display] [FILE]
'use strict';
const fs = require('fs');
const readline = require('readline');

// MathJax's TeX input with the packages, its MathML serialised; an error
// is thrown, not shown in the formula. js loads a file of the version.
function mathjaxConverter(js, packages) {
  const {mathjax} = js('mathjax.js');
  const {TeX} = js('input/tex.js');
  const {STATE} = js('core/MathItem.js');
  const {SerializedMmlVisitor} = js('core/MmlTree/SerializedMmlVisitor.js');
  js('handlers/html.js').RegisterHTMLHandler(js('adaptors/liteAdaptor.js').liteAdaptor());
  const input = new TeX({packages, formatError: (jax, error) => { throw error; }});
  const document = mathjax.document('', {InputJax: input});
  const serializer = new SerializedMmlVisitor();
  return (tex, display) => serializer.visitTree(document.convert(tex, {display, end: STATE.CONVERT}), document);
}

const engines = {
  katex: () => {
    const katex = require('katex');
    return (tex, display) => {
      const html = katex.renderToString(tex, {output: 'mathml', displayMode: display, throwOnError: true, strict: 'ignore'});
      const math = html.match(/<math[\s\S]*<\/math>/);
      return math ? math[0] : html;
    };
  },
  temml: () => {
    const temml = require('temml');
    return (tex, display) => temml.renderToString(tex, {displayMode: display, throwOnError: true, strict: false});
  },
  // MathJax 3 with every package but the proof trees, which need a
  // typesetting output, and "noundefined", which would show an unknown
  // command in red rather than refuse the formula.
  mathjax: () => {
    const js = (path) => require('mathjax-full/js/' + path);
    const {AllPackages} = js('input/tex/AllPackages.js');
    return mathjaxConverter(js, AllPackages.filter((p) => !['bussproofs', 'noundefined'].includes(p)));
  },
  // MathJax 4 as a web page that loads its TeX component has it: the
  // packages it loads, those it loads when a formula asks for them, and
  // mathtools and textcomp (which our LaTeX uses when the options name
  // them); without "noundefined", as above.
  mathjax4: () => {
    const root = require('path').dirname(require.resolve('@mathjax/src/package.json')) + '/cjs/';
    const packages = ['base', 'ams', 'newcommand', 'textmacros', 'configmacros',
      'action', 'amscd', 'bbox', 'boldsymbol', 'braket', 'cancel', 'color', 'enclose', 'extpfeil', 'html', 'mhchem',
      'unicode', 'verb', 'mathtools', 'textcomp'];
    for (const name of packages) {
      const folder = root + 'input/tex/' + name;
      for (const file of fs.readdirSync(folder)) if (file.endsWith('Configuration.js')) require(folder + '/' + file);
    }
    return mathjaxConverter((path) => require(root + path), packages);
  },
  // MathJax 2 as mathjax-node runs it: AMS math, AMS symbols and every
  // extension loaded on demand. A parse error is a refusal.
  mathjax2: () => {
    const mjAPI = require('mathjax-node');
    mjAPI.config({displayMessages: false, displayErrors: false, undefinedCharError: false});
    mjAPI.start();
    return (tex, display) => mjAPI.typeset({math: tex, format: display ? 'TeX' : 'inline-TeX', mml: true})
        .then((result) => {
          if (result.errors) throw new Error(result.errors.join(' '));
          return result.mml;
        }, (errors) => { throw new Error([].concat(errors).join(' ')); });
  },
};

const [name, ...rest] = process.argv.slice(2);
const display = rest.includes('--display');
const files = rest.filter((a) => a !== '--display');
if (!engines[name] || files.length > 1) {
  process.stderr.write('usage: tex2mml.cjs katex|temml|mathjax|mathjax4|mathjax2 [--display] [FILE]\n');
  process.exit(2);
}
const convert = engines[name]();
const input = files.length ? fs.createReadStream(files[0]) : process.stdin;
const lines = readline.createInterface({input, crlfDelay: Infinity});
// One formula at a time, in order: an engine may answer later (MathJax 2).
(async () => {
  for await (const tex of lines) {
    let out;
    try {
      out = String(await convert(tex, display)).replace(/[\r\n]+/g, ' ');
    } catch (e) {
      out = 'ERROR ' + String(e.message || e).replace(/[\r\n]+/g, ' ');
    }
    process.stdout.write(out + '\n');
  }
})();
