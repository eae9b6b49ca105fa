// While the application is being built, `dezodavov --self-check` checks
// what exists and says what it can do so far.
#pragma once

// Prints the check; the program's exit status.
int RunSelfCheck();
