// How the TeX dialect reader matches command names to symbols.
#pragma once

// How a command name finds a symbol: the dialect's own texts may abbreviate
// a symbol name to any beginning of it ("\al" for "\aleph"); LaTeX handed
// over from a LaTeX text means the names it writes, whole ("\le" is not
// "\leadsto").
enum class TexSymbolNames { kAbbreviated, kWhole };
