// The conversion of one displayed picture: the colour list read and sorted as the colour
// dialog sorts it, every colour traced as the conversion command traces it, and optionally
// the picture with the accepted pixels of every colour marked black.
#pragma once

#include <string>
#include <vector>

#include "cli/CliSettings.h"
#include "cli/DisplayedPicture.h"
#include "digitize/TraceExtractor.h"
#include "platform/Color.h"

namespace ordinaut::cli {

// One block of the output: a colour-list entry and its trace.
struct ColourBlock {
    COLORREF colour = 0;
    CPointList trace;
};

// The colour list in the order the colour dialog keeps it: ascending plain character-code
// order of the entry texts "RGB(r,g,b)"; equal texts keep the order they were added in.
std::vector<COLORREF> SortColourList(const std::vector<COLORREF>& colours);

// Shows the loaded picture at the settings' zoom, reads the colour of every pick point from
// the displayed picture (as a click reads it), sorts the colour list and traces each colour
// on a freshly drawn picture, as the conversion command does. Picks come after the given
// colours in the order of adding, which only decides the order of identical entries.
//
// With `overlay` non-null it receives the displayed picture (ViewWidth x ViewHeight pixels,
// row after row) with the pixels that any colour's trace accepted painted black.
//
// Refused, with `reason`: a displayed size that Show refuses, or a pick point outside the
// displayed picture.
bool DigitizePicture(DisplayedPicture& picture, const DigitizeSettings& settings,
                     std::vector<ColourBlock>& blocks, std::vector<Pixel>* overlay,
                     std::string& reason);

}  // namespace ordinaut::cli
