// While the application is being built, the program runs a self-check of
// what exists and says what it can do so far.
#pragma once

// Prints the check (or the usage for --help); the program's exit status.
int RunSelfCheck(int argc, char** argv);
