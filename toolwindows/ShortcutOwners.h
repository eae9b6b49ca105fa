// Who has a key combination a user offers as a shortcut, so that the note
// refusing it can say by what it is taken.
#pragma once

#include <string>

#include "editor/typing/EqHotKeys.h"

struct EventRecord;

// What has the combination (key, pressed as event), in the note's words
// and Mac OS Roman ("the menu command \xD2Save\xD3", "the macro \xD2sum\xD3");
// empty when nothing has it.
std::string ShortcutOwner(HOTKEY key, const EventRecord& event);

// The note that the shortcut is taken, naming its owner.
void TellShortcutTaken(const std::string& owner);
