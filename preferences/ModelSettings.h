// The settings the equation model reads, taken from the preference statics.
// The model cannot see the preferences (they are built on it), so the
// program installs this reader at start-up, before the preference object reads
// the preference file.
#pragma once

#include "model/EqServices.h"

// Copies the live values of the preference statics the model reads.
void eq_read_preference_settings(EqModelSettings& settings);
// Makes the model read its settings from the preferences from now on.
void eq_use_preference_settings();
