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

// The colour test of one pixel against the traced colour, both in surface (Pixel) form.
class ColorMatcher {
  public:
    ColorMatcher(COLORREF color, int tolerance)
        : m_red(GetRValue(color)),
          m_green(GetGValue(color)),
          m_blue(GetBValue(color)),
          m_tolerance(tolerance) {
#if defined(__SSE2__)
        m_target = _mm_set1_epi32(static_cast<int>(PixelFromColor(color)));
        // Per-byte allowance: the tolerance (at most 255 in a byte, which already admits every
        // difference) on blue, green and red, everything on the alpha byte, which is not
        // compared.
        const auto byteTolerance = static_cast<std::uint32_t>(std::min(tolerance, 255));
        const std::uint32_t lane =
            byteTolerance | (byteTolerance << 8) | (byteTolerance << 16) | 0xFF000000u;
        m_allowance = _mm_set1_epi32(static_cast<int>(lane));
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
    // All ones in each 32-bit lane whose pixel matches.
    __m128i MatchLanes(const Pixel* p) const {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i difference =
            _mm_or_si128(_mm_subs_epu8(pixels, m_target), _mm_subs_epu8(m_target, pixels));
        const __m128i excess = _mm_subs_epu8(difference, m_allowance);
        return _mm_cmpeq_epi32(excess, _mm_setzero_si128());
    }

    __m128i m_target;
    __m128i m_allowance;
#endif
    int m_red;
    int m_green;
    int m_blue;
    int m_tolerance;
};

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

    for (int y = scanHeight - 1; y >= 0 && unfinished > 0; --y) {
        const Pixel* row = surface.Row(y);
        for (std::size_t w = 0; w < words; ++w) {
            if ((waiting[w] | inRun[w]) == 0) {
                continue;  // every column of this word is finished: no need to read it
            }
            const int first = static_cast<int>(w) * kWordBits;
            const std::uint64_t match =
                matcher.MatchBits(row + first, std::min(kWordBits, scanWidth - first));
            const std::uint64_t ended = inRun[w] & ~match;
            const std::uint64_t started = waiting[w] & match;
            ForEachBit(ended, first, [&](int x) { runTop[static_cast<std::size_t>(x)] = y + 1; });
            ForEachBit(started, first, [&](int x) { runBottom[static_cast<std::size_t>(x)] = y; });
            unfinished -= std::popcount(ended);
            inRun[w] = (inRun[w] & match) | started;
            waiting[w] &= ~match;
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
