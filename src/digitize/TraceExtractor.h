// Trace extraction: one picked curve colour turned into a trace, at most one point per column
// of the displayed picture, read from the client surface as the user sees it.
#pragma once

#include <vector>

#include "platform/ClientSurface.h"
#include "platform/Color.h"
#include "platform/Geometry.h"

namespace ordinaut {

// A trace: client points in increasing x, never two with the same x.
using CPointList = std::vector<CPoint>;

// Scans the displayed picture (viewWidth x viewHeight client pixels from the origin) for the
// colour and fills the trace; the caller has just drawn the picture without background.
//
// The result is that of this column-by-column reading: x starts at 0 and, while x < viewWidth,
// column x is read from row viewHeight - 1 up to row 0. A pixel matches when each of its red,
// green and blue bytes differs from the colour's by at most tolerance (differences taken as
// signed integers). Matching pixels are counted, their rows summed and painted black; the first
// non-matching pixel after a match ends the column. A column without a match moves x on by 1;
// otherwise the point (x, sum / count), the truncated mean row of the lowest run, is appended
// and x moves on by interval, so the columns in between are neither read nor marked. Pixels
// outside the surface read as white (CLR_INVALID's colour bytes) and marks there are lost.
//
// Only the marks on the examined columns' lowest runs change the surface, and every pixel is
// effectively read before it is marked, so a black curve traces the same as any other colour.
// The memory order of the reads is free: the surface is read in bands of rows from the bottom
// up, each band in address order, which finds every column's lowest run with one streaming
// read at most and stops as soon as all of them are known; the examined columns are then
// settled from those runs.
//
// A width or height of 0 or less gives an empty trace without reading. An interval below 1 is
// taken as 1; a negative tolerance matches nothing.
void ExtractTrace(ClientSurface& surface, int viewWidth, int viewHeight, COLORREF color,
                  int interval, int tolerance, CPointList& trace);

}  // namespace ordinaut
