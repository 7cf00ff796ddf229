// The client surface and its drawing context: the pixel results the view relies on.
#include <gtest/gtest.h>

#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/ClientSurface.h"
#include "platform/PictureLimit.h"

namespace ordinaut {
namespace {

// Fills every pixel from a function pointer, so the tests pass captureless lambdas. EXPECT_TRUE is
// used because ASSERT_TRUE cannot appear in a function that returns a value.
CBitmap MakeBitmap(int width, int height, COLORREF (*color)(int x, int y)) {
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.Create(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.SetPixelV(x, y, color(x, y));
        }
    }
    return bitmap;
}

TEST(ClientSurface, GetPixelOutsideTheClientAreaIsInvalid) {
    ClientSurface surface(4, 3);
    surface.SetPixel(3, 2, RGB(1, 2, 3));
    EXPECT_EQ(surface.GetPixel(3, 2), RGB(1, 2, 3));
    // Each pair lies one step outside one edge of the 4 x 3 area: left, top, right or bottom.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}}) {
        EXPECT_EQ(surface.GetPixel(x, y), CLR_INVALID) << x << "," << y;
        surface.SetPixel(x, y, kBlack);  // ignored, must not write anywhere
    }
    // A new surface starts grey, and (0,0) is still grey afterwards, so none of the ignored writes
    // reached the first pixel.
    EXPECT_EQ(surface.GetPixel(0, 0), kBackgroundGrey);
}

TEST(ClientSurface, ResizeKeepsTheOverlapAndFillsNewAreaGrey) {
    ClientSurface surface(2, 2);
    surface.SetPixel(1, 1, kWhite);
    // Growing from 2 x 2 to 3 x 3: (1,1) lies in the overlap and keeps its white, while (2,2) is
    // new area.
    surface.Resize(3, 3);
    EXPECT_EQ(surface.GetPixel(1, 1), kWhite);
    EXPECT_EQ(surface.GetPixel(2, 2), kBackgroundGrey);
}

struct StretchCase {
    // Source size, zoom in percent, and the displayed size that zoom must give.
    int srcWidth, srcHeight, zoom, viewWidth, viewHeight;
};

class StretchSize : public testing::TestWithParam<StretchCase> {};

TEST_P(StretchSize, DisplayedSizeTruncatesAndEveryDisplayedPixelIsDrawn) {
    const StretchCase c = GetParam();
    CBitmap bitmap = MakeBitmap(c.srcWidth, c.srcHeight, [](int, int) { return RGB(9, 9, 9); });
    // The displayed size is truncated, not rounded: 101 * 50 / 100 = 50 and 51 * 50 / 100 = 25,
    // and 99 * 1 / 100 = 0 leaves nothing displayed.
    const int viewWidth = c.srcWidth * c.zoom / 100;
    const int viewHeight = c.srcHeight * c.zoom / 100;
    EXPECT_EQ(viewWidth, c.viewWidth);
    EXPECT_EQ(viewHeight, c.viewHeight);
    // Big enough for the 2000 x 1000 case plus the column and row beyond it that are checked for
    // grey.
    ClientSurface surface(2100, 1100);
    CDC dc(surface);
    dc.StretchBlt(bitmap, c.srcWidth, c.srcHeight, viewWidth, viewHeight);
    if (viewWidth > 0 && viewHeight > 0) {
        EXPECT_EQ(surface.GetPixel(viewWidth - 1, viewHeight - 1), RGB(9, 9, 9));
    }
    // Column viewWidth and row viewHeight lie just past the picture and must stay grey, so drawing
    // stops exactly at the truncated size. In the 0 x 0 case this also shows that nothing was
    // drawn at (0,0).
    EXPECT_EQ(surface.GetPixel(viewWidth, 0), kBackgroundGrey);
    EXPECT_EQ(surface.GetPixel(0, viewHeight), kBackgroundGrey);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StretchSize,
                         testing::Values(StretchCase{101, 51, 50, 50, 25},
                                         StretchCase{333, 10, 50, 166, 5},
                                         StretchCase{200, 100, 1000, 2000, 1000},
                                         StretchCase{99, 99, 1, 0, 0},
                                         StretchCase{7, 5, 100, 7, 5}));

TEST(ClientSurface, ShrinkingCombinesDroppedPixelsByAnd) {
    // 4 x 2 picture shown at 2 x 1: each displayed pixel is the AND of a 2 x 2 block.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(4, 2));
    bitmap.SetPixelV(0, 0, RGB(0xF0, 0xFF, 0xFF));
    bitmap.SetPixelV(1, 1, RGB(0xFF, 0x0F, 0xFF));
    bitmap.SetPixelV(2, 0, RGB(0x11, 0x22, 0x33));
    ClientSurface surface(10, 10);
    CDC(surface).StretchBlt(bitmap, 4, 2, 2, 1);
    // The block for (0,0) holds source pixels (0,0), (1,0), (0,1) and (1,1). Its expected value is
    // the AND of the two set pixels alone, F0 & FF, FF & 0F and FF & FF, so the unset pixels of a
    // new bitmap act as all ones.
    EXPECT_EQ(surface.GetPixel(0, 0), RGB(0xF0, 0x0F, 0xFF));
    EXPECT_EQ(surface.GetPixel(1, 0), RGB(0x11, 0x22, 0x33));
    // The displayed height is 1, so row 1 is never touched.
    EXPECT_EQ(surface.GetPixel(0, 1), kBackgroundGrey);
}

TEST(ClientSurface, EnlargingRepeatsSourcePixels) {
    CBitmap bitmap = MakeBitmap(2, 1, [](int x, int) { return x == 0 ? kBlack : kWhite; });
    ClientSurface surface(10, 10);
    // A scale of 3 across: source x = 0 covers displayed x 0 to 2, and x = 1 covers 3 to 5. The
    // single row is repeated three times down.
    CDC(surface).StretchBlt(bitmap, 2, 1, 6, 3);
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(surface.GetPixel(x, y), x < 3 ? kBlack : kWhite) << x << "," << y;
        }
    }
}

TEST(ClientSurface, StretchIsClippedToTheClientAreaAndCachedUntilThePictureChanges) {
    CBitmap bitmap = MakeBitmap(50, 50, [](int x, int y) { return RGB(x, y, 0); });
    ClientSurface surface(30, 20);
    CDC dc(surface);
    dc.StretchBlt(bitmap, 50, 50, 100, 100);
    // The picture is doubled and clipped to 30 x 20, so (29,19) shows source pixel (14,9), whose
    // colour is RGB(14, 9, 0).
    EXPECT_EQ(surface.GetPixel(29, 19), RGB(14, 9, 0));
    surface.SetPixel(0, 0, kWhite);
    dc.StretchBlt(bitmap, 50, 50, 100, 100);
    // Repeating the same stretch repaints the overwritten pixel with source (0,0).
    EXPECT_EQ(surface.GetPixel(0, 0), RGB(0, 0, 0));
    bitmap.SetPixelV(0, 0, RGB(7, 7, 7));
    dc.StretchBlt(bitmap, 50, 50, 100, 100);
    // Displayed (1,1) also maps to source (0,0), so the changed picture is seen on the next
    // stretch.
    EXPECT_EQ(surface.GetPixel(1, 1), RGB(7, 7, 7));
}

TEST(ClientSurface, SourceBeyondTheBitmapReadsWhite) {
    CBitmap bitmap = MakeBitmap(2, 2, [](int, int) { return kBlack; });
    ClientSurface surface(10, 10);
    // The 4 x 4 source rectangle is shown at 1:1 on a 2 x 2 bitmap, so displayed (3,3) reads past
    // the bitmap.
    CDC(surface).StretchBlt(bitmap, 4, 4, 4, 4);
    EXPECT_EQ(surface.GetPixel(1, 1), kBlack);
    EXPECT_EQ(surface.GetPixel(3, 3), kWhite);
}

TEST(CDC, LinesLeaveTheEndPointUndrawn) {
    ClientSurface surface(10, 10);
    CDC dc(surface);
    dc.MoveTo(2, 1);
    // Drawn with the default black pen: y 1 to 4 are set, but the end point (2,5) is not.
    dc.LineTo(2, 5);
    for (int y = 1; y < 5; ++y) {
        EXPECT_EQ(surface.GetPixel(2, y), kBlack);
    }
    EXPECT_EQ(surface.GetPixel(2, 5), kBackgroundGrey);
    dc.MoveTo(8, 3);
    dc.LineTo(5, 3);  // right to left
    EXPECT_EQ(surface.GetPixel(6, 3), kBlack);
    EXPECT_EQ(surface.GetPixel(5, 3), kBackgroundGrey);
}

TEST(CDC, OpaqueDottedLinePaintsGapsWhiteTransparentLeavesThem) {
    ClientSurface surface(20, 3);
    CDC dc(surface);
    dc.SelectPen(Pen{PenStyle::Dot, RGB(150, 0, 150)});
    dc.MoveTo(0, 0);
    // The first line uses the default opaque mode.
    dc.LineTo(20, 0);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.MoveTo(0, 1);
    dc.LineTo(20, 1);
    int dashes = 0;
    for (int x = 0; x < 20; ++x) {
        const bool dash = surface.GetPixel(x, 1) == RGB(150, 0, 150);
        dashes += dash;
        // Both rows follow the same dot pattern, so gaps in row 0 are white in opaque mode. Row 1
        // shows which columns are dashes.
        EXPECT_EQ(surface.GetPixel(x, 0), dash ? RGB(150, 0, 150) : kWhite) << x;
        if (!dash) {
            EXPECT_EQ(surface.GetPixel(x, 1), kBackgroundGrey) << x;
        }
    }
    // Requiring at least one dash and at least one gap shows the pen really was dotted.
    EXPECT_GT(dashes, 0);
    EXPECT_LT(dashes, 20);
}

TEST(CDC, InvertedDottedLineDrawnTwiceRestoresThePicture) {
    CBitmap bitmap = MakeBitmap(40, 30, [](int x, int y) { return RGB(x * 6, y * 8, 77); });
    ClientSurface surface(40, 30);
    CDC dc(surface);
    dc.StretchBlt(bitmap, 40, 30, 40, 30);
    const std::vector<Pixel> before = surface.Pixels();
    for (int pass = 0; pass < 2; ++pass) {
        dc.SelectPen(Pen{PenStyle::Dot, kBlack});
        dc.SetDrawMode(DrawMode::Not);
        dc.SetBackgroundMode(BackgroundMode::Transparent);
        dc.MoveTo(5, 0);
        dc.LineTo(5, 30);
        dc.MoveTo(0, 7);
        dc.LineTo(40, 7);
        if (pass == 0) {
            // Source (5,0) is RGB(5 * 6, 0, 77) = RGB(30, 0, 77). Inverting gives RGB(225, 255,
            // 178), whatever the pen colour is.
            EXPECT_EQ(surface.GetPixel(5, 0), RGB(255 - 30, 255, 255 - 77));
            EXPECT_NE(surface.Pixels(), before);
        }
    }
    // The second pass inverts the same pixels again, which brings back the stretched picture.
    EXPECT_EQ(surface.Pixels(), before);
}

TEST(CDC, LinesFarOutsideTheClientAreaAreClipped) {
    ClientSurface surface(5, 5);
    CDC dc(surface);
    dc.MoveTo(2, -100000);
    dc.LineTo(2, 100000);
    dc.MoveTo(100000, 1);
    dc.LineTo(-100000, 1);
    // Both lines span ±100000 yet still draw their visible parts: x = 2 down to row 4 and y = 1
    // across to column 0.
    EXPECT_EQ(surface.GetPixel(2, 4), kBlack);
    EXPECT_EQ(surface.GetPixel(0, 1), kBlack);
}

TEST(CDC, RectangleWithPenAndBrushOfOneColourFillsIt) {
    ClientSurface surface(6, 6);
    CDC dc(surface);
    dc.SelectPen(Pen{PenStyle::Solid, RGB(1, 1, 1)});
    dc.SelectBrush(RGB(1, 1, 1));
    // Right and bottom are exclusive: the pen and fill cover 1 to 4, so (5,5) stays grey.
    dc.Rectangle(CRect{1, 1, 5, 5});
    EXPECT_EQ(surface.GetPixel(1, 1), RGB(1, 1, 1));
    EXPECT_EQ(surface.GetPixel(3, 3), RGB(1, 1, 1));
    EXPECT_EQ(surface.GetPixel(5, 5), kBackgroundGrey);
}

TEST(PictureLimit, RefusesEmptyNegativeAndOversizedPictures) {
    EXPECT_TRUE(IsPictureSizeAllowed(16384, 16384));
    // 16384 squared and 1 x 2^28 are both 2^28 pixels, and 16385 x 16384 is just over. All three
    // results fit a cap of 2^28 pixels in total.
    EXPECT_TRUE(IsPictureSizeAllowed(1, 1 << 28));
    EXPECT_FALSE(IsPictureSizeAllowed(16385, 16384));
    EXPECT_FALSE(IsPictureSizeAllowed(0, 10));
    EXPECT_FALSE(IsPictureSizeAllowed(-5, 10));
    // The product of two maximal ints must be refused, not allowed to wrap into range.
    EXPECT_FALSE(IsPictureSizeAllowed(2147483647, 2147483647));
    CBitmap bitmap;
    // A refused size makes Create fail and leaves the bitmap empty.
    EXPECT_FALSE(bitmap.Create(100000, 100000));
    EXPECT_TRUE(bitmap.IsEmpty());
}

}  // namespace
}  // namespace ordinaut
