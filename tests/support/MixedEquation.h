// A large equation that mixes every template kind: a root row of chains,
// each a template whose slots hold a few characters and whose first slot also
// holds the chain's next template, down to kMixChainDepth, and every other
// slot ends in a multi-line box of two short lines; the kinds follow
// each other round the kind numbers. Made from the model's builders (and, for
// the kinds no builder makes, as the readers make them) with the default
// styles of their places. The layout benchmark and the tests of the passes
// use it.
#pragma once

#include "model/CEqn.h"

namespace eqtest {

inline constexpr int kMixChainDepth = 4;    // templates nested in each chain
inline constexpr int kMixCharsPerSlot = 3;  // characters in each slot

// A template of the kind with empty slots; null outside the kinds.
CEq* MakeTemplateOfKind(SInt32 kind);

// The root box of a mix of at least `nodes` nodes (chains are added until
// the root row holds that many).
CEq* MakeMixedEquation(CEqn& doc, long nodes);

// Where typing deep inside the mix goes: the innermost slot of the middle
// chain, and the child a character typed there follows.
struct TypingPlace {
  CEq* row;
  CEq* after;
};
TypingPlace DeepInsideTheMiddleChain(CEq* root);

}  // namespace eqtest
