// Copies of the program's fonts in other places. The program's own font
// folder (FMSetFontFolder) defaults to the fonts folder of the program's
// resources (platform/base/ProgramFiles.h); setting it forgets the folders
// activated here.
#pragma once

// Adds a folder holding a copy of the program's fonts for this process (its
// fonts count as the program's own) and finds the fonts again.
void FMActivateFontFolder(const char* path);
