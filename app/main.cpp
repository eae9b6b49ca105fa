// dezodavov: the equation editor.
#include "app/SelfCheck.h"

int main(int argc, char** argv) { return RunSelfCheck(argc, argv); }
