#!/usr/bin/env node
// MathML to English speech through speech-rule-engine: one MathML text a
// line of the file (or of standard input), its speech on one line of
// standard output, or "ERROR " and the reason when the engine refuses it.
//   node speech.cjs [--domain mathspeak|clearspeak] [FILE]
'use strict';
const fs = require('fs');
const readline = require('readline');
const sre = require('speech-rule-engine');

const args = process.argv.slice(2);
let domain = 'mathspeak';
const at = args.indexOf('--domain');
if (at >= 0) domain = args.splice(at, 2)[1];
if (args.length > 1 || !['mathspeak', 'clearspeak'].includes(domain)) {
  process.stderr.write('usage: speech.cjs [--domain mathspeak|clearspeak] [FILE]\n');
  process.exit(2);
}
(async () => {
  await sre.setupEngine({locale: 'en', domain, modality: 'speech', style: 'default'});
  await sre.engineReady();
  const input = args.length ? fs.createReadStream(args[0]) : process.stdin;
  for await (const mathml of readline.createInterface({input, crlfDelay: Infinity})) {
    let out;
    try {
      out = sre.toSpeech(mathml).replace(/[\r\n]+/g, ' ');
    } catch (e) {
      out = 'ERROR ' + String(e.message || e).replace(/[\r\n]+/g, ' ');
    }
    process.stdout.write(out + '\n');
  }
})();
