// Text made for LaTeX: document characters escaped so that they typeset
// themselves and never run commands, pieces joined so that a control word
// never swallows the letters after it, and function names written as
// commands LaTeX defines.
#pragma once

#include <cstdint>
#include <string>

// The text with each character that means something to TeX replaced by the
// form that typesets it ("\%", "\backslash", ...).
std::string MlLatexEscape(const std::string& text);

// Appends a piece; a blank ends a control word at the end of the text when
// the piece begins with a letter ("\alpha" then "x" is "\alpha x").
void MlLatexAppend(std::string& text, const std::string& piece);

// A function name as an operator: "\sin" for the names LaTeX defines as
// operators without argument, "\operatorname{cosec}" (AMS) or
// "\mathrm{cosec}" for the others.
std::string MlLatexFunctionName(const std::string& name, uint32_t packages);

struct st_export_param_ltx;

// What a leaf that LaTeX cannot write gives: the warning is recorded, and
// its text is the warning's comment line when comments are on, else empty.
std::string MlLatexNotConverted(const std::string& message, const std::string& detail,
                                const st_export_param_ltx& params);

// Whether the parameters ask for a document (LaTeX or AMS LaTeX) rather
// than MediaWiki text.
bool MlLatexDocumentMode(const st_export_param_ltx& params);
