// Measures the XHTML pages of a sheet that PageInBrowserTest writes: each
// card holds a fixture's name, the program's own picture of it and an
// iframe of its page. Once everything has loaded, every iframe is sized to
// its equation, and what a browser draws differently from the program is
// written into the sheet's <pre id="measures">, a line a finding (fields
// split by tabs, lengths in CSS pixels, positions in the sheet's):
//   fraction  NAME  FRACTION-SIZE  NUMERATOR-SIZE  DENOMINATOR-SIZE  GAP-IN-PLACE  GAP-AT-TOP
//     font sizes in px; gaps in em between the numerator's box and the
//     denominator's, where the fraction stands and for a copy of it at the
//     top of its equation
//   arrow  NAME  LEFT  TOP  RIGHT  BOTTOM  WIDEST-LABEL
//     a long arrow (an under/over whose base is an arrow or a stack of two):
//     the box of the element, the rows of its arrows, and the width of the
//     ink box of its widest label
//   capital  NAME  CHARACTER-CODE  TEXT-TRANSFORM
//     a one-letter identifier holding a Greek capital
//   fallback  NAME  LEFT  TOP  RIGHT  BOTTOM  CONTENT-HEIGHT
//     a token holding a sign no common math font has (U+2980), and the
//     height of the tallest other item of its row
//   sheet  all  WIDTH  HEIGHT
//     the extent of the sheet, which must lie inside the screenshot
'use strict';

const MATHML = 'http://www.w3.org/1998/Math/MathML';
const ARROW_RANGES = [[0x2190, 0x21FF], [0x27F0, 0x27FF], [0x2900, 0x297F]];
const NO_FONT_HAS = [0x2980];

function fontSize(element) {
  return parseFloat(element.ownerDocument.defaultView.getComputedStyle(element).fontSize);
}

// The box of an element's content (its ink box for a token, its children's
// for anything else), without the element's padding.
function contentBox(element) {
  const range = element.ownerDocument.createRange();
  range.selectNodeContents(element);
  return range.getBoundingClientRect();
}

function oneCharacter(element) {
  const text = element.textContent.trim();
  return [...text].length === 1 ? text.codePointAt(0) : 0;
}

function isArrow(element) {
  if (!element || element.namespaceURI !== MATHML) return false;
  if (element.localName === 'mo') {
    const code = oneCharacter(element);
    return ARROW_RANGES.some(([first, last]) => code >= first && code <= last);
  }
  // A stacked pair: an munder of the two arrows, each in its own style.
  const signs = element.localName === 'munder' ? [...element.querySelectorAll('mo')] : [];
  return signs.length === 2 && signs.every(isArrow);
}

// The space between a fraction's parts, in em of the fraction's size.
function gap(fraction) {
  const [numerator, denominator] = fraction.children;
  return (denominator.getBoundingClientRect().top - numerator.getBoundingClientRect().bottom) / fontSize(fraction);
}

// The same gap for a copy of the fraction set at the top of a displayed
// equation of its own, at the end of the page.
function gapAtTop(fraction) {
  const doc = fraction.ownerDocument;
  const math = doc.createElementNS(MATHML, 'math');
  math.setAttribute('display', 'block');
  math.appendChild(fraction.cloneNode(true));
  doc.body.appendChild(math);
  const measured = gap(math.firstElementChild);
  math.remove();
  return measured;
}

function measureCard(card, out) {
  const name = card.dataset.name;
  const frame = card.querySelector('iframe');
  const doc = frame.contentDocument;
  const origin = frame.getBoundingClientRect();
  const box = (r) => [r.left + origin.left, r.top + origin.top, r.right + origin.left, r.bottom + origin.top]
                         .map((v) => v.toFixed(2));
  for (const fraction of doc.getElementsByTagNameNS(MATHML, 'mfrac')) {
    if (fraction.children.length !== 2) continue;
    const [numerator, denominator] = fraction.children;
    out.push(['fraction', name, fontSize(fraction), fontSize(numerator), fontSize(denominator),
              gap(fraction).toFixed(3), gapAtTop(fraction).toFixed(3)]);
  }
  for (const tag of ['munder', 'mover', 'munderover']) {
    for (const stack of doc.getElementsByTagNameNS(MATHML, tag)) {
      if (!isArrow(stack.firstElementChild)) continue;
      const labels = [...stack.children].slice(1);
      const widest = Math.max(...labels.map((label) => contentBox(label).width));
      const signs = stack.firstElementChild.localName === 'mo' ? [stack.firstElementChild]
                                                                : [...stack.firstElementChild.querySelectorAll('mo')];
      const rows = signs.map((sign) => sign.getBoundingClientRect());
      const whole = stack.getBoundingClientRect();
      const top = Math.min(...rows.map((r) => r.top)), bottom = Math.max(...rows.map((r) => r.bottom));
      out.push(['arrow', name, ...box({left: whole.left, top, right: whole.right, bottom}), widest.toFixed(2)]);
    }
  }
  for (const identifier of doc.getElementsByTagNameNS(MATHML, 'mi')) {
    const code = oneCharacter(identifier);
    if (code >= 0x391 && code <= 0x3A9)
      out.push(['capital', name, code.toString(16).toUpperCase(), doc.defaultView.getComputedStyle(identifier).textTransform]);
  }
  for (const token of doc.querySelectorAll('*')) {
    if (token.namespaceURI !== MATHML || !NO_FONT_HAS.includes(oneCharacter(token)) || token.children.length) continue;
    const row = [...token.parentElement.children].filter((item) => item !== token && !NO_FONT_HAS.includes(oneCharacter(item)));
    const content = Math.max(0, ...row.map((item) => item.getBoundingClientRect().height));
    out.push(['fallback', name, ...box(token.getBoundingClientRect()), content.toFixed(2)]);
  }
}

window.addEventListener('load', () => {
  // Each page's equation alone, the program's picture at the page's scale
  // (the program draws at 288 dpi, a browser at 96).
  for (const picture of document.querySelectorAll('.card img')) picture.width = picture.naturalWidth / 3;
  for (const frame of document.querySelectorAll('.card iframe')) {
    const doc = frame.contentDocument;
    doc.body.style.margin = '0';
    const math = doc.getElementsByTagNameNS(MATHML, 'math')[0];
    math.style.margin = '0';
    math.style.width = 'max-content';
    const whole = math.getBoundingClientRect();
    frame.style.width = Math.ceil(whole.right + 4) + 'px';
    frame.style.height = Math.ceil(whole.bottom + 4) + 'px';
  }
  const out = [];
  for (const card of document.querySelectorAll('.card')) measureCard(card, out);
  out.push(['sheet', 'all', document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
  document.getElementById('measures').textContent = out.map((fields) => fields.join('\t')).join('\n');
});
