// The class-wide state a document is made from, set as the preferences set it
// when there is no preference file, for tests, fuzz targets and benchmarks.
#pragma once

#include "model/EqServices.h"

namespace eqtest {

// Copies the factory font, style, size, spacing, relation and arrow tables
// into the defaults that new documents start from.
void UseFactoryDefaults();

// The model settings a document reads when made (the missing-fonts check off);
// tests may change them before making a document.
EqModelSettings& Settings();

// Factory defaults and the settings above installed as the model's settings
// reader: what a new document needs outside a test fixture.
void UseFactoryDocumentState();

}  // namespace eqtest
