// The horizontal extent of a regular polygon, which the layout of framed
// boxes and the drawing of their frames both need.
#pragma once

// The width, in the units of radius, of the regular polygon of count corners
// on a circle of that radius around the origin, its first corner one step
// (a count-th of a turn) past startAngle (radians). The extent always
// includes the centre. A count of 0 or less gives 0.
int GetPolygonWidth(int radius, double startAngle, int count);
