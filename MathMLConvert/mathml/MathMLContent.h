// What the content markup readers decide from names alone: the function
// names, the n-ary operators, and whether an operation is written in
// parentheses.
#pragma once

#include <string>
#include <string_view>

// The 24 trigonometric and hyperbolic functions and their inverses.
bool MlIsFunctionName(std::string_view name);
// The operators written as a flat row of operands with a mark between.
bool MlIsNaryOperator(std::string_view name);

// Where an operation stands, as the rule of parentheses sees it.
struct MlNesting {
  bool insideApply = false;      // its parent element is an apply
  std::string enclosing;         // that apply's operator; empty for none
  bool isFirstArgument = false;  // it is that apply's first argument
  std::string own;               // its own operator; empty for none
  bool ownIsFunction = false;    // own is a ci of type function, or the ci f
};

// The content reader's one rule of precedence.
bool MlNeedsParentheses(const MlNesting& nesting);
