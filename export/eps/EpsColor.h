// A colour of the document's colour table as the EPS body sets it: process
// colours as CMYK (or RGB when the options ask for it), custom colours as
// separations, gray colours and everything in gray mode as a gray level,
// each followed by its overprint setting when the document's overprint
// threshold is above 0.
#pragma once

#include <string>

#include "model/CEqn.h"

// Colour mode: the EPS colour mode is 2 and the document is not shown in gray.
bool eps_colour_mode(const CEqn& doc);

// The setting of colour id, ending in a carriage return. An id the table
// does not hold is black, so that no colour of an earlier chain carries on.
std::string epsf_save_color(const CEqn& doc, UInt32 id);

// The colour's cyan, magenta, yellow and black, as the header counts its inks.
struct CMColor;
CMColor eps_color_cmyk(const COLOR_UNIT& c);
