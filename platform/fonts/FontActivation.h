// Copies of the program's fonts in other places. The program's own font
// folder (FMSetFontFolder) defaults to the fonts folder of the resources in
// DZ_RESOURCES_DIR when that is set, else to the source tree's
// resources/fonts; setting it forgets the folders activated here.
#pragma once

// Adds a folder holding a copy of the program's fonts for this process (its
// fonts count as the program's own) and finds the fonts again.
void FMActivateFontFolder(const char* path);
