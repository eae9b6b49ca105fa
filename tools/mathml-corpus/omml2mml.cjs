#!/usr/bin/env node
// Office math (OMML) files to MathML through omml2mathml: the MathML of each
// file on one line of standard output, in the order given, or "ERROR " and
// the reason when the file does not parse or convert. omml2mathml gives an
// element of an HTML document; its HTML text is made XML: the MathML
// namespace on the root, and the one entity HTML writes (no-break space) as a
// character reference.
//   node omml2mml.cjs FILE...
'use strict';
const fs = require('fs');
const {DOMParser} = require('@xmldom/xmldom');
const omml2mathml = require('omml2mathml');

const files = process.argv.slice(2);
if (!files.length) {
  process.stderr.write('usage: omml2mml.cjs FILE...\n');
  process.exit(2);
}
for (const file of files) {
  let out;
  try {
    const doc = new DOMParser({onError: (level, message) => {
      if (level !== 'warning') throw new Error(message);
    }}).parseFromString(fs.readFileSync(file, 'utf8'), 'text/xml');
    out = omml2mathml(doc).outerHTML.replace(/[\r\n]+/g, ' ')
        .replace(/^<math/, '<math xmlns="http://www.w3.org/1998/Math/MathML"').replace(/&nbsp;/g, '&#xA0;');
  } catch (e) {
    out = 'ERROR ' + String(e.message || e).replace(/[\r\n]+/g, ' ');
  }
  process.stdout.write(out + '\n');
}
