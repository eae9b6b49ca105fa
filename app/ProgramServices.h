// The program's wiring: every seam that a library opens towards the
// libraries above it (the model's settings, layout and font offer, the KVF
// text's settings and windows, the editor's pictures, text formats, images,
// documents and drags, the desktop's wheel, dropped files and pictures) is
// filled here and nowhere else.
//
// The application object installs them first thing, before it makes the
// preference object, whose constructor already reads through its seams, and
// removes them when it goes. They need no window and no desktop: a run that
// only converts files (the command line's export) gets the same program.
// What is still to come (the tool windows, the dialogs) stays null, and the
// libraries go without it as their seams describe.
#pragma once

void InstallProgramServices();
// Puts every seam back to null.
void RemoveProgramServices();
