// Trace extraction on small client surfaces: the points taken and the pixels painted black.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "digitize/TraceExtractor.h"

namespace ordinaut {
namespace {

// Default colour of a Segment and the colour most cases trace.
constexpr COLORREF kRed = RGB(255, 0, 0);

// A vertical run of one colour: column x, rows top..bottom inclusive.
struct Segment {
    int x;
    int top;
    int bottom;
    COLORREF color = kRed;
};

// Fills the surface white, then paints each segment from top to bottom inclusive, in list order,
// so a later segment overwrites an earlier one where they cross.
ClientSurface MakeSurface(int width, int height, const std::vector<Segment>& segments) {
    ClientSurface surface(width, height);
    surface.FillRect(surface.ClientRect(), kWhite);
    for (const Segment& s : segments) {
        for (int y = s.top; y <= s.bottom; ++y) {
            surface.SetPixel(s.x, y, s.color);
        }
    }
    return surface;
}

// The column-by-column reading, pixel by pixel through GetPixel and SetPixel: the result every
// extraction must give.
void ReferenceExtract(ClientSurface& surface, int viewWidth, int viewHeight, COLORREF color,
                      int interval, int tolerance, CPointList& trace) {
    // Clears the list first, so a caller's old points never survive; the table test seeds the list
    // with (99,99) to check that ExtractTrace does the same.
    trace.clear();
    // x advances only inside the body: by one column after a miss, by interval columns after a
    // hit.
    for (int x = 0; x < viewWidth;) {
        int count = 0;
        long long sum = 0;
        // Scans from the bottom row upward, so the lowest run in a column is the one taken. Rows
        // 1..2 and 5..6 in column 0 read 7, then 6 and 5 as matches, then 4 as a miss, which ends
        // the column with (0, 11/2) = (0,5).
        for (int y = viewHeight - 1; y >= 0; --y) {
            const COLORREF pixel = surface.GetPixel(x, y);
            // Each channel is checked on its own against the tolerance. RGB(254,1,0) differs from
            // red by 1, 1 and 0, so it needs tolerance 1. A tolerance of 255 or more accepts every
            // pixel.
            if (std::abs(GetRValue(pixel) - GetRValue(color)) <= tolerance &&
                std::abs(GetGValue(pixel) - GetGValue(color)) <= tolerance &&
                std::abs(GetBValue(pixel) - GetBValue(color)) <= tolerance) {
                ++count;
                sum += y;
                // Each pixel is marked only after it has been read and is never read again in this
                // column, so a black target colour gives the same reading as any other.
                surface.SetPixel(x, y, kBlack);
            } else if (count > 0) {
                // Non-matching pixels below the first run are skipped; only a miss after at least
                // one match ends the column.
                break;
            }
        }
        if (count == 0) {
            ++x;
        } else {
            // Integer division truncates the mean row: rows 10..12 give 33/3 = 11, and rows 10..11
            // give 21/2 = 10.
            trace.push_back(CPoint{x, static_cast<int>(sum / count)});
            // After a hit, the next interval-1 columns are neither read nor marked. With interval
            // 5, hits at 0 and 5 jump to 10, and column 11 is never read.
            x += interval;
        }
    }
}

// Turns points into one string such as "(0,2)(10,2)", so a failed EXPECT_EQ prints both traces
// readably; an empty trace gives an empty string.
std::string Describe(const CPointList& trace) {
    std::string text;
    for (const CPoint& p : trace) {
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    return text;
}

// width and height size the surface that is drawn; viewWidth and viewHeight size the area that is
// scanned, which may be smaller, larger, zero or negative.
struct ExtractCase {
    const char* name;
    int width;
    int height;
    std::vector<Segment> picture;
    int viewWidth;
    int viewHeight;
    COLORREF color;
    int interval;
    int tolerance;
    CPointList trace;
    std::vector<Segment> marks;  // painted black; everything else must be unchanged
};

std::vector<ExtractCase> Cases() {
    // Differs from kRed by 1 in the red and green channels only.
    const COLORREF nearRed = RGB(254, 1, 0);
    // Each case trace follows the reference loop. For example, in "tolerance 256 as 255" every
    // pixel is white, which differs from RGB(0,128,255) by 255, 127 and 0, so rows 5..0 all match:
    // the mean is 15/6 = 2, taken at columns 0, 5 and 10.
    return {
        {"two runs in one column: the lower one only",
         3,
         8,
         {{0, 1, 2}, {0, 5, 6}},
         3,
         8,
         kRed,
         1,
         0,
         {{0, 5}},
         {{0, 5, 6}}},
        {"runs touching the bottom and the top row",
         2,
         8,
         {{0, 5, 7}, {1, 0, 2}},
         2,
         8,
         kRed,
         1,
         0,
         {{0, 6}, {1, 1}},
         {{0, 5, 7}, {1, 0, 2}}},
        {"mean row truncates",
         2,
         16,
         {{0, 10, 12}, {1, 10, 11}},
         2,
         16,
         kRed,
         1,
         0,
         {{0, 11}, {1, 10}},
         {{0, 10, 12}, {1, 10, 11}}},
        {"tolerance 0 takes exact colours only",
         2,
         4,
         {{0, 1, 1, nearRed}, {1, 2, 2}},
         2,
         4,
         kRed,
         1,
         0,
         {{1, 2}},
         {{1, 2, 2}}},
        {"tolerance 1 takes a difference of 1",
         2,
         4,
         {{0, 1, 1, nearRed}, {1, 2, 2}},
         2,
         4,
         kRed,
         1,
         1,
         {{0, 1}, {1, 2}},
         {{0, 1, 1}, {1, 2, 2}}},
        {"each channel within the tolerance",
         3,
         4,
         {{0, 3, 3, RGB(253, 0, 0)}, {1, 3, 3, RGB(255, 2, 0)}, {2, 3, 3, RGB(255, 0, 3)}},
         3,
         4,
         kRed,
         1,
         2,
         {{0, 3}, {1, 3}},
         {{0, 3, 3}, {1, 3, 3}}},
        {"tolerance 255: every pixel, every interval-th column",
         25,
         7,
         {{3, 0, 6, RGB(9, 9, 9)}},
         25,
         7,
         kBlack,
         10,
         255,
         {{0, 3}, {10, 3}, {20, 3}},
         {{0, 0, 6}, {10, 0, 6}, {20, 0, 6}}},
        {"tolerance 256 as 255",
         12,
         6,
         {},
         12,
         6,
         RGB(0, 128, 255),
         5,
         256,
         {{0, 2}, {5, 2}, {10, 2}},
         {{0, 0, 5}, {5, 0, 5}, {10, 0, 5}}},
        {"a hit skips interval - 1 columns, unread and unmarked",
         12,
         4,
         {{0, 2, 2},
          {1, 2, 2},
          {2, 2, 2},
          {3, 2, 2},
          {4, 2, 2},
          {5, 2, 2},
          {6, 1, 1},
          {10, 0, 3},
          {11, 3, 3}},
         12,
         4,
         kRed,
         5,
         0,
         {{0, 2}, {5, 2}, {10, 1}},
         {{0, 2, 2}, {5, 2, 2}, {10, 0, 3}}},
        {"a miss moves on by one column",
         10,
         3,
         {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {7, 1, 2}},
         10,
         3,
         kRed,
         3,
         0,
         {{1, 0}, {7, 1}},
         {{1, 0, 0}, {7, 1, 2}}},
        {"interval 1: every column with a match",
         4,
         3,
         {{0, 0, 0}, {1, 1, 1}, {3, 2, 2}},
         4,
         3,
         kRed,
         1,
         0,
         {{0, 0}, {1, 1}, {3, 2}},
         {{0, 0, 0}, {1, 1, 1}, {3, 2, 2}}},
        {"a black curve: marks do not change the reading",
         4,
         9,
         {{0, 1, 2, kBlack}, {0, 5, 8, kBlack}, {1, 0, 8, kBlack}, {3, 4, 4, kBlack}},
         4,
         9,
         kBlack,
         1,
         0,
         {{0, 6}, {1, 4}, {3, 4}},
         {{0, 5, 8}, {1, 0, 8}, {3, 4, 4}}},
        {"a colour that occurs nowhere", 5, 5, {{2, 1, 3}}, 5, 5, RGB(0, 0, 255), 1, 10, {}, {}},
        {"zero width", 3, 3, {{0, 0, 2}}, 0, 3, kRed, 1, 0, {}, {}},
        {"zero height", 3, 3, {{0, 0, 2}}, 3, 0, kRed, 1, 0, {}, {}},
        {"negative size", 3, 3, {{0, 0, 2}}, -5, -5, kRed, 1, 0, {}, {}},
        {"only the displayed part is scanned",
         6,
         6,
         {{1, 4, 5}, {4, 0, 5}},
         3,
         5,
         kRed,
         1,
         0,
         {{1, 4}},
         {{1, 4, 4}}},
        // The view is larger than the surface: pixels outside it read white, marks there are
        // lost. Columns 0 and 1 match white in rows 3 and 4, below the surface, then meet grey.
        {"outside the surface reads as white",
         2,
         3,
         {{0, 0, 2, RGB(8, 8, 8)}, {1, 0, 2, RGB(8, 8, 8)}},
         4,
         5,
         kWhite,
         1,
         0,
         {{0, 3}, {1, 3}, {2, 2}, {3, 2}},
         {}},
        {"white below the surface joins a run on it",
         3,
         4,
         {{0, 0, 1, RGB(8, 8, 8)}},
         3,
         6,
         kWhite,
         2,
         0,
         {{0, 3}, {2, 2}},
         {{0, 2, 3}, {2, 0, 3}}},
        {"a red run on the bottom row of a surface smaller than the view",
         2,
         3,
         {{0, 1, 2}},
         7,
         5,
         kRed,
         1,
         0,
         {{0, 1}},
         {{0, 1, 2}}},
    };
}

// Each case is checked three ways: the points ExtractTrace gives, its whole pixel buffer against a
// fresh picture with only the listed marks painted black, and the reference loop against the same
// table.
TEST(ExtractTrace, ColumnReadingTable) {
    for (const ExtractCase& c : Cases()) {
        ClientSurface surface = MakeSurface(c.width, c.height, c.picture);
        ClientSurface expected = MakeSurface(c.width, c.height, c.picture);
        for (const Segment& mark : c.marks) {
            for (int y = mark.top; y <= mark.bottom; ++y) {
                expected.SetPixel(mark.x, y, kBlack);
            }
        }
        CPointList trace{{99, 99}};  // emptied first
        ExtractTrace(surface, c.viewWidth, c.viewHeight, c.color, c.interval, c.tolerance, trace);
        EXPECT_EQ(Describe(trace), Describe(c.trace)) << c.name;
        // The whole buffers are compared, so a stray mark or a missing one anywhere fails the
        // case.
        EXPECT_TRUE(surface.Pixels() == expected.Pixels()) << c.name << ": marks differ";

        // The table itself follows the column reading.
        ClientSurface reference = MakeSurface(c.width, c.height, c.picture);
        CPointList referenceTrace;
        ReferenceExtract(reference, c.viewWidth, c.viewHeight, c.color, c.interval, c.tolerance,
                         referenceTrace);
        EXPECT_EQ(Describe(referenceTrace), Describe(c.trace)) << c.name << " (reference)";
    }
}

// With tolerance 10 and interval 10 on a full red row 2, only columns 0, 10 and 20 are read.
// Column 1 keeps its red, while column 10 is marked.
TEST(ExtractTrace, PointAtColumnZeroThenTheIntervalColumn) {
    ClientSurface surface = MakeSurface(30, 5, {});
    for (int x = 0; x < 30; ++x) {
        surface.SetPixel(x, 2, kRed);
    }
    CPointList trace;
    ExtractTrace(surface, 30, 5, kRed, 10, 10, trace);
    EXPECT_EQ(Describe(trace), "(0,2)(10,2)(20,2)");
    EXPECT_EQ(surface.GetPixel(1, 2), kRed);
    EXPECT_EQ(surface.GetPixel(10, 2), kBlack);
}

// Random pictures from a few colours, wide enough for several 64-column groups, with views
// inside and beyond the surface: the same points and the same marks as the column reading.
TEST(ExtractTrace, MatchesTheColumnReadingOnRandomPictures) {
    // RGB(250,3,4) differs from kRed by 5, 3 and 4, so it matches red only at tolerance 5 or more.
    // It sits next to kRed to exercise near matches.
    const COLORREF palette[] = {kWhite, kRed,           RGB(250, 3, 4),
                                kBlack, RGB(0, 0, 255), RGB(128, 128, 128)};
    // A fixed seed makes every round repeatable, so the round number in a failure identifies the
    // picture.
    std::mt19937 random(2024);
    auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 400; ++round) {
        const int width = uniform(1, 200);
        const int height = uniform(1, 40);
        ClientSurface surface(width, height);
        // Mostly background, with vertical and horizontal strokes so that runs form.
        surface.FillRect(surface.ClientRect(), palette[uniform(0, 1) * 5]);
        const int strokes = uniform(0, 30);
        for (int s = 0; s < strokes; ++s) {
            const COLORREF color = palette[uniform(0, 5)];
            const int x = uniform(0, width - 1);
            const int y = uniform(0, height - 1);
            const int length = uniform(1, 12);
            for (int i = 0; i < length; ++i) {
                // Even strokes run downward and odd strokes run rightward; either may extend past
                // the last row or column of the surface.
                if (s % 2 == 0) {
                    surface.SetPixel(x, y + i, color);
                } else {
                    surface.SetPixel(x + i, y, color);
                }
            }
        }
        ClientSurface reference = surface;
        // One time in four the view is wider than the surface by up to 70 columns; otherwise it is
        // 0..width, where 0 gives an empty trace.
        const int viewWidth = uniform(0, 3) == 0 ? width + uniform(0, 70) : uniform(0, width);
        // As for the width, but the view can be at most 5 rows taller than the surface.
        const int viewHeight = uniform(0, 3) == 0 ? height + uniform(0, 5) : uniform(0, height);
        const COLORREF color = palette[uniform(0, 5)];
        const int interval = uniform(1, 7);
        // 256 lies beyond any channel difference, to check that it behaves like 255.
        const int tolerances[] = {0, 1, 5, 128, 255, 256};
        const int tolerance = tolerances[uniform(0, 5)];

        CPointList trace;
        CPointList expected;
        ExtractTrace(surface, viewWidth, viewHeight, color, interval, tolerance, trace);
        ReferenceExtract(reference, viewWidth, viewHeight, color, interval, tolerance, expected);
        // ASSERT stops at the first round that differs, so one bad picture is reported instead of
        // hundreds.
        ASSERT_EQ(Describe(trace), Describe(expected)) << "round " << round;
        ASSERT_TRUE(surface.Pixels() == reference.Pixels()) << "round " << round;
    }
}

}  // namespace
}  // namespace ordinaut
