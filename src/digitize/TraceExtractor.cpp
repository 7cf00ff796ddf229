#include "digitize/TraceExtractor.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ordinaut {
namespace {

constexpr int kWordBits = 64;
// Rows tested together before their runs are followed upwards.
constexpr int kBandRows = 16;

// The colour test of one pixel against the traced colour, both in surface (Pixel) form.
class ColorMatcher {
  public:
    ColorMatcher(COLORREF color, int tolerance)
        : m_red(GetRValue(color)),
          m_green(GetGValue(color)),
          m_blue(GetBValue(color)),
          m_tolerance(tolerance) {
#if defined(__SSE2__)
        // Each colour byte of a matching pixel lies in [colour - tolerance, colour + tolerance]
        // clipped to 0..255; the alpha byte, not compared, may be anything.
        const int t = std::min(tolerance, 255);
        const auto low =
            MakePixel(std::max(m_red - t, 0), std::max(m_green - t, 0), std::max(m_blue - t, 0)) &
            kPixelRgbMask;
        const auto high = MakePixel(std::min(m_red + t, 255), std::min(m_green + t, 255),
                                    std::min(m_blue + t, 255));
        m_low = _mm_set1_epi32(static_cast<int>(low));
        m_high = _mm_set1_epi32(static_cast<int>(high));
#endif
    }

    bool Matches(Pixel p) const {
        return std::abs(PixelRed(p) - m_red) <= m_tolerance &&
               std::abs(PixelGreen(p) - m_green) <= m_tolerance &&
               std::abs(PixelBlue(p) - m_blue) <= m_tolerance;
    }

    // One bit per pixel of row[0..count), count <= 64, bit i set when row[i] matches.
    std::uint64_t MatchBits(const Pixel* row, int count) const {
        std::uint64_t bits = 0;
        int i = 0;
#if defined(__SSE2__)
        for (; i + 16 <= count; i += 16) {
            const __m128i m0 = MatchLanes(row + i);
            const __m128i m1 = MatchLanes(row + i + 4);
            const __m128i m2 = MatchLanes(row + i + 8);
            const __m128i m3 = MatchLanes(row + i + 12);
            // Each lane is 0 or all ones; narrowing keeps that, giving one byte per pixel.
            const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(m0, m1), _mm_packs_epi32(m2, m3));
            const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(bytes));
            bits |= static_cast<std::uint64_t>(mask) << i;
        }
#endif
        for (; i < count; ++i) {
            bits |= static_cast<std::uint64_t>(Matches(row[i])) << i;
        }
        return bits;
    }

  private:
#if defined(__SSE2__)
    // All ones in each 32-bit lane whose pixel matches: clamping its bytes into the allowed
    // ranges leaves a matching pixel unchanged.
    __m128i MatchLanes(const Pixel* p) const {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i clamped = _mm_min_epu8(_mm_max_epu8(pixels, m_low), m_high);
        return _mm_cmpeq_epi32(clamped, pixels);
    }

    __m128i m_low;
    __m128i m_high;
#endif
    int m_red;
    int m_green;
    int m_blue;
    int m_tolerance;
};

// Asks for the 64 pixels (four cache lines) at p to be brought into the cache.
inline void PrefetchWord(const Pixel* p) {
#if defined(__GNUC__)
    for (int i = 0; i < kWordBits; i += 16) {
        __builtin_prefetch(p + i);
    }
#else
    (void)p;
#endif
}

// Calls f(column) for every set bit of word, lowest first.
template <typename F>
void ForEachBit(std::uint64_t word, int firstColumn, F f) {
    while (word != 0) {
        f(firstColumn + std::countr_zero(word));
        word &= word - 1;
    }
}

}  // namespace

void ExtractTrace(ClientSurface& surface, int viewWidth, int viewHeight, COLORREF color,
                  int interval, int tolerance, CPointList& trace) {
    trace.clear();
    if (viewWidth <= 0 || viewHeight <= 0 || tolerance < 0) {
        // Nothing to read, or nothing can match: every examined column gives nothing.
        return;
    }
    assert(interval >= 1);
    interval = std::max(interval, 1);

    const ColorMatcher matcher(color, tolerance);
    // What a pixel outside the surface reads as: the colour bytes of CLR_INVALID, white.
    const bool outsideMatches = matcher.Matches(PixelFromColor(CLR_INVALID));

    // Columns and rows of the displayed area that lie on the surface. The rest reads as white.
    const int scanWidth = std::min(viewWidth, surface.Width());
    const int scanHeight = std::min(viewHeight, surface.Height());

    // First pass, row by row from the bottom: for every column on the surface find its lowest
    // run of matching pixels. That run is what the column gives if it is examined, whatever
    // the other columns give, so which columns are examined can be settled afterwards.
    // Per column: waiting (no match met yet), in a run (run bottom known), or finished.
    const std::size_t words = (static_cast<std::size_t>(scanWidth) + kWordBits - 1) / kWordBits;
    std::vector<std::uint64_t> waiting(words, ~std::uint64_t{0});
    std::vector<std::uint64_t> inRun(words, 0);
    if (scanWidth % kWordBits != 0) {
        waiting.back() = (std::uint64_t{1} << (scanWidth % kWordBits)) - 1;
    }
    std::vector<int> runBottom(static_cast<std::size_t>(scanWidth), 0);
    std::vector<int> runTop(static_cast<std::size_t>(scanWidth), 0);
    std::int64_t unfinished = scanWidth;

    if (viewHeight > scanHeight && outsideMatches) {
        // The rows below the surface are all white and match: every run starts at the bottom.
        std::fill(runBottom.begin(), runBottom.end(), viewHeight - 1);
        inRun.swap(waiting);
    }

    // The rows are taken in bands. Each band's colour tests are made first, in address order
    // (top row of the band first), which the processor streams from memory at full speed;
    // the runs are then followed upwards through the band's test results.
    std::vector<std::uint64_t> bandMatches(static_cast<std::size_t>(kBandRows) * words);
    for (int bandBottom = scanHeight - 1; bandBottom >= 0 && unfinished > 0;
         bandBottom -= kBandRows) {
        const int bandTop = std::max(bandBottom - kBandRows + 1, 0);
        for (int y = bandTop; y <= bandBottom; ++y) {
            const Pixel* row = surface.Row(y);
            // The row read next: the one below in this band, or the top row of the next band.
            // Where finished columns leave holes in the rows, the processor's prefetching
            // loses the stream, so the words still needed are asked for one row ahead.
            const int nextY = y < bandBottom ? y + 1 : std::max(bandTop - kBandRows, 0);
            const Pixel* nextRow = surface.Row(nextY);
            std::uint64_t* matches = &bandMatches[static_cast<std::size_t>(y - bandTop) * words];
            for (std::size_t w = 0; w < words; ++w) {
                // A word whose columns are all finished needs no reading. Columns only ever
                // finish, so every word still needed below was read here.
                if ((waiting[w] | inRun[w]) != 0) {
                    const int first = static_cast<int>(w) * kWordBits;
                    PrefetchWord(nextRow + first);
                    matches[w] =
                        matcher.MatchBits(row + first, std::min(kWordBits, scanWidth - first));
                }
            }
        }
        for (int y = bandBottom; y >= bandTop && unfinished > 0; --y) {
            const std::uint64_t* matches =
                &bandMatches[static_cast<std::size_t>(y - bandTop) * words];
            for (std::size_t w = 0; w < words; ++w) {
                if ((waiting[w] | inRun[w]) == 0) {
                    continue;
                }
                const int first = static_cast<int>(w) * kWordBits;
                const std::uint64_t match = matches[w];
                const std::uint64_t ended = inRun[w] & ~match;
                const std::uint64_t started = waiting[w] & match;
                if (ended != 0) {
                    ForEachBit(ended, first,
                               [&](int x) { runTop[static_cast<std::size_t>(x)] = y + 1; });
                    unfinished -= std::popcount(ended);
                }
                ForEachBit(started, first,
                           [&](int x) { runBottom[static_cast<std::size_t>(x)] = y; });
                inRun[w] = (inRun[w] & match) | started;
                waiting[w] &= ~match;
            }
        }
    }
    // Runs still open reach the top row; their runTop is already 0.

    // Second pass: walk the columns as the reading order examines them, take the points and
    // paint the accepted pixels of the examined columns black.
    const Pixel black = PixelFromColor(kBlack);
    std::int64_t x = 0;  // 64-bit so that x + interval cannot overflow
    while (x < viewWidth) {
        int top = 0;
        int bottom = 0;
        if (x < scanWidth) {
            const auto column = static_cast<std::size_t>(x);
            if ((waiting[column / kWordBits] >> (column % kWordBits)) & 1u) {
                ++x;  // no match in this column
                continue;
            }
            top = runTop[column];
            bottom = runBottom[column];
            for (int y = top; y <= std::min(bottom, scanHeight - 1); ++y) {
                surface.Row(y)[column] = black;
            }
        } else {
            // Beyond the surface the whole column reads white: all of it or nothing matches.
            if (!outsideMatches) {
                break;
            }
            bottom = viewHeight - 1;
        }
        const std::int64_t count = std::int64_t{bottom} - top + 1;
        const std::int64_t sum = (std::int64_t{top} + bottom) * count / 2;
        trace.push_back(CPoint{static_cast<int>(x), static_cast<int>(sum / count)});
        x += interval;
    }
}

}  // namespace ordinaut
