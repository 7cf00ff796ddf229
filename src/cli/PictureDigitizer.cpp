#include "cli/PictureDigitizer.h"

#include <algorithm>
#include <cstdio>

namespace ordinaut::cli {

namespace {

// The colour list's entry text.
std::string EntryText(COLORREF colour) {
    char text[32];
    std::snprintf(text, sizeof text, "RGB(%d,%d,%d)", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}

}  // namespace

std::vector<COLORREF> SortColourList(const std::vector<COLORREF>& colours) {
    std::vector<std::pair<std::string, COLORREF>> entries;
    entries.reserve(colours.size());
    for (const COLORREF colour : colours) {
        entries.emplace_back(EntryText(colour), colour);
    }
    // std::string compares as unsigned bytes: plain character-code order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<COLORREF> sorted;
    sorted.reserve(entries.size());
    for (const auto& entry : entries) {
        sorted.push_back(entry.second);
    }
    return sorted;
}

bool DigitizePicture(DisplayedPicture& picture, const DigitizeSettings& settings,
                     std::vector<ColourBlock>& blocks, std::vector<Pixel>* overlay,
                     std::string& reason) {
    blocks.clear();
    if (!picture.Show(settings.zoom, reason)) {
        return false;
    }
    std::vector<COLORREF> colours = settings.colours;
    for (const CPoint& point : settings.picks) {
        const COLORREF colour = picture.GetPixel(point.x, point.y);
        if (colour == CLR_INVALID) {
            reason = "pick point " + std::to_string(point.x) + "," + std::to_string(point.y) +
                     " lies outside the displayed picture (" + std::to_string(picture.ViewWidth()) +
                     " x " + std::to_string(picture.ViewHeight()) + " at zoom " +
                     std::to_string(settings.zoom) + ")";
            return false;
        }
        colours.push_back(colour);
    }

    const std::vector<COLORREF> sorted = SortColourList(colours);
    blocks.resize(sorted.size());
    bool marked = false;  // the surface holds marks of the previous colour
    bool haveOverlay = false;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Each colour is read from the picture without the marks of the one before. A trace
        // without points marked nothing, so its surface needs no repaint.
        if (marked) {
            picture.EraseMarks(blocks[i - 1].trace);
        }
        blocks[i].colour = sorted[i];
        ExtractTrace(picture.Surface(), picture.ViewWidth(), picture.ViewHeight(), sorted[i],
                     settings.interval, settings.tolerance, blocks[i].trace);
        marked = !blocks[i].trace.empty();
        if (overlay != nullptr && (marked || !haveOverlay)) {
            // Marks are black, the bitwise AND of the pixel formats: AND-ing every colour's
            // marked surface keeps the picture and collects all the marks.
            const std::vector<Pixel>& pixels = picture.Surface().Pixels();
            if (!haveOverlay) {
                overlay->assign(pixels.begin(), pixels.end());
                haveOverlay = true;
            } else {
                std::transform(overlay->begin(), overlay->end(), pixels.begin(), overlay->begin(),
                               [](Pixel a, Pixel b) { return a & b; });
            }
        }
    }
    if (overlay != nullptr && !haveOverlay) {
        overlay->assign(picture.Surface().Pixels().begin(), picture.Surface().Pixels().end());
    }
    return true;
}

}  // namespace ordinaut::cli
