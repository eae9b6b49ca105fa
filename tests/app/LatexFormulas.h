// Everyday formulas written by hand as physicists and students write them,
// with the look LaTeX gives each letter, in reading order: the letter and
// 'i' (math italic), 'u' (upright), 'b' (bold) or 't' (text). The formulas
// of the tests of the LaTeX routes and of the converter tool.
#pragma once

#include <string>

namespace latexforms {

struct Formula {
  const char* area;
  const char* latex;
  const char* looks;
};

inline constexpr Formula kFormulas[] = {
    {"mechanics", "F = ma", "Fi mi ai"},
    {"mechanics", "E = mc^2", "Ei mi ci"},
    {"mechanics", "v = v_0 + at", "vi vi ai ti"},
    {"mechanics", "x = x_0 + v_0 t + \\frac{1}{2} a t^2", "xi xi vi ti ai ti"},
    {"mechanics", "p = mv", "pi mi vi"},
    {"mechanics", "W = \\int_a^b F \\, dx", "Wi ai bi Fi di xi"},
    {"mechanics", "E_k = \\frac{1}{2} m v^2", "Ei ki mi vi"},
    {"mechanics", "F = G \\frac{m_1 m_2}{r^2}", "Fi Gi mi mi ri"},
    {"mechanics", "\\tau = \\mathbf{r} \\times \\mathbf{F}", "rb Fb"},
    {"mechanics", "T = 2\\pi \\sqrt{\\frac{L}{g}}", "Ti Li gi"},
    {"mechanics", "\\omega = \\frac{d\\theta}{dt}", "di di ti"},
    {"mechanics", "\\mathbf{F} = -k\\mathbf{x}", "Fb ki xb"},
    {"electromagnetism", "\\nabla \\cdot \\mathbf{E} = \\frac{\\rho}{\\varepsilon_0}", "Eb"},
    {"electromagnetism",
     "\\nabla \\times \\mathbf{B} = \\mu_0 \\mathbf{J} + "
     "\\mu_0 \\varepsilon_0 \\frac{\\partial \\mathbf{E}}{\\partial t}",
     "Bb Jb Eb ti"},
    {"electromagnetism", "V = IR", "Vi Ii Ri"},
    {"electromagnetism", "P = VI", "Pi Vi Ii"},
    {"electromagnetism", "\\mathbf{F} = q(\\mathbf{E} + \\mathbf{v} \\times \\mathbf{B})", "Fb qi Eb vb Bb"},
    {"electromagnetism", "C = \\frac{Q}{V}", "Ci Qi Vi"},
    {"electromagnetism", "\\Phi_B = \\oint \\mathbf{B} \\cdot d\\mathbf{A}", "Bi Bb di Ab"},
    {"electromagnetism", "U = \\frac{1}{2} C V^2", "Ui Ci Vi"},
    {"electromagnetism", "\\varepsilon = -\\frac{d\\Phi_B}{dt}", "di Bi di ti"},
    {"relativity", "\\gamma = \\frac{1}{\\sqrt{1 - v^2/c^2}}", "vi ci"},
    {"relativity", "E^2 = (pc)^2 + (mc^2)^2", "Ei pi ci mi ci"},
    {"relativity", "ds^2 = -c^2 dt^2 + dx^2 + dy^2 + dz^2", "di si ci di ti di xi di yi di zi"},
    {"relativity", "t' = \\gamma \\left( t - \\frac{vx}{c^2} \\right)", "ti ti vi xi ci"},
    {"relativity", "R_{\\mu\\nu} - \\frac{1}{2} R g_{\\mu\\nu} = 8\\pi G T_{\\mu\\nu}", "Ri Ri gi Gi Ti"},
    {"relativity", "\\Delta t = \\gamma \\Delta t_0", "ti ti"},
    {"quantum", "E = h\\nu", "Ei hi"},
    {"quantum", "\\lambda = \\frac{h}{p}", "hi pi"},
    {"quantum", "i\\hbar \\frac{\\partial \\psi}{\\partial t} = \\hat{H} \\psi", "ii ti Hi"},
    {"quantum", "\\Delta x \\, \\Delta p \\geq \\frac{\\hbar}{2}", "xi pi"},
    {"quantum", "\\hat{H} = -\\frac{\\hbar^2}{2m} \\nabla^2 + V", "Hi mi Vi"},
    {"quantum", "\\langle A \\rangle = \\langle \\psi | A | \\psi \\rangle", "Ai Ai"},
    {"quantum", "E_n = -\\frac{13.6\\,\\mathrm{eV}}{n^2}", "Ei ni eu Vu ni"},
    {"quantum", "[\\hat{x}, \\hat{p}] = i\\hbar", "xi pi ii"},
    {"statistics", "\\bar{x} = \\frac{1}{n} \\sum_{i=1}^{n} x_i", "xi ni ii ni xi ii"},
    {"statistics", "\\sigma^2 = \\frac{1}{N} \\sum_{i=1}^{N} (x_i - \\mu)^2", "Ni ii Ni xi ii"},
    {"statistics", "P(A \\mid B) = \\frac{P(B \\mid A) P(A)}{P(B)}", "Pi Ai Bi Pi Bi Ai Pi Ai Pi Bi"},
    {"statistics", "f(x) = \\frac{1}{\\sigma \\sqrt{2\\pi}} e^{-\\frac{(x-\\mu)^2}{2\\sigma^2}}", "fi xi ei xi"},
    {"statistics", "\\mathrm{Var}(X) = E[X^2] - (E[X])^2", "Vu au ru Xi Ei Xi Ei Xi"},
    {"statistics", "\\binom{n}{k} = \\frac{n!}{k!(n-k)!}", "ni ki ni ki ni ki"},
    {"statistics", "z = \\frac{x - \\mu}{\\sigma}", "zi xi"},
    {"school algebra", "x = \\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}", "xi bi bi ai ci ai"},
    {"school algebra", "a^2 + b^2 = c^2", "ai bi ci"},
    {"school algebra", "(a+b)^2 = a^2 + 2ab + b^2", "ai bi ai ai bi bi"},
    {"school algebra", "y = mx + c", "yi mi xi ci"},
    {"school algebra", "\\sin^2 \\theta + \\cos^2 \\theta = 1", "su iu nu cu ou su"},
    {"school algebra", "\\log_a (xy) = \\log_a x + \\log_a y", "lu ou gu ai xi yi lu ou gu ai xi lu ou gu ai yi"},
    {"school algebra", "A = \\pi r^2", "Ai ri"},
    {"school algebra", "PV = nRT", "Pi Vi ni Ri Ti"},
    {"school algebra", "\\lim_{n \\to \\infty} (1 + 1/n)^n = e", "lu iu mu ni ni ni ei"},
    // What the automatic style set upright: a capital word across an accent
    // or under a size, scripts three deep, a unit in text.
    {"mixed styles", "\\mathbf{r} + \\mathrm{d}x + \\text{m/s} + V", "rb du xi mt st Vi"},
    {"mixed styles", "A\\vec{x}", "Ai xi"},
    {"mixed styles", "\\vec{A}x", "Ai xi"},
    {"mixed styles", "\\hat{B}\\hat{y}", "Bi yi"},
    {"mixed styles", "\\mathbf{A}\\vec{x}", "Ab xi"},
    {"mixed styles", "{\\displaystyle E}", "Ei"},
    {"mixed styles", "\\displaystyle{\\vec E}", "Ei"},
    {"mixed styles", "e^{x^{y^z}}", "ei xi yi zi"},
    {"mixed styles", "\\Huge M", "Mi"},
    {"mixed styles", "v = 3\\,\\text{m/s}", "vi mt st"},
    {"mixed styles", "\\text{a b}", "at bt"},
    {"mixed styles", "\\text{``a'' b}", "at bt"},
    // Plain letters are variables whatever function name they spell; a
    // name of its own is upright.
    // A thin space is one kind of space from every reader.
    {"spaces", "v\\,t + m\\,g", "vi ti mi gi"},
    {"function names", "sin x + \\sin h", "si ii ni xi su iu nu hi"},
    {"function names", "\\operatorname{rank} A = \\sin\\cos x", "ru au nu ku Ai su iu nu cu ou su xi"},
};

// The formula as the display of a small LaTeX document, with inline math in
// its prose.
inline std::string InADocument(const std::string& formula) {
  return "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
         "For a body of mass $m$ we find\n\\begin{equation}\n" +
         formula + "\n\\end{equation}\nwhich holds.\n\\end{document}\n";
}

}  // namespace latexforms
