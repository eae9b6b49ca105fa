// The user's own shortcut lists, kept in the user data folder: the user
// toolbar's items (the shortcut file) and the macros (the clip files) of the
// editor's shared lists. The preferences read them when the preference file
// is read at start-up and write them when it is written at quit.
#pragma once

// Fills the editor's two lists from the user data folder; a damaged shortcut
// file, or clip files that cannot be read, kept aside are told in a note
// naming them.
void ReadUserShortcuts();
// Stores both lists; false when either could not be stored, each such file
// told in a note naming it.
bool WriteUserShortcuts();
