#include "runtime/render/picture_footprint.hpp"

#include <algorithm>
#include <vector>

namespace rt {
namespace {

// A band of its own must save at least this many pixels of fill. On Mesa's CPU rasteriser a 96 px
// sprite with rounded corners drew slower as three bands (leaving out some 140 more pixels) than as
// its one bounding box, so a band must save more than that; a large picture with wide clear parts (a
// tree over its thin trunk) still gains from a band or two.
constexpr int kBandCost = 512;

struct Run {
    int x0, x1, y0, y1;  // x0 == x1: rows with nothing visible
    bool Empty() const { return x0 >= x1; }
    int Area() const { return Empty() ? 0 : (x1 - x0) * (y1 - y0); }
};

Run Merged(const Run& a, const Run& b) {
    if (a.Empty()) return {b.x0, b.x1, a.y0, b.y1};
    if (b.Empty()) return {a.x0, a.x1, a.y0, b.y1};
    return {std::min(a.x0, b.x0), std::max(a.x1, b.x1), a.y0, b.y1};
}

}  // namespace

int PictureFootprint::Area() const {
    int area = 0;
    for (int i = 0; i < count; ++i) {
        const Band& b = bands[static_cast<size_t>(i)];
        area += (b.x1 - b.x0) * (b.y1 - b.y0);
    }
    return area;
}

PictureFootprint PictureFootprint::Of(const PixelImage& image) {
    // Each row's leftmost and rightmost visible pixel, found from either end (an opaque row stops at
    // once); runs of rows alike are one band to begin with.
    std::vector<Run> runs;
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
        int left = 0;
        while (left < image.width && (row[left] >> 24) == 0) ++left;
        int right = left;
        if (left < image.width) {
            right = image.width;
            while ((row[right - 1] >> 24) == 0) --right;
        } else {
            left = right = 0;
        }
        if (!runs.empty() && runs.back().x0 == left && runs.back().x1 == right)
            runs.back().y1 = y + 1;
        else
            runs.push_back({left, right, y, y + 1});
    }
    // Rows with nothing at the top and bottom are no band at all.
    while (!runs.empty() && runs.back().Empty()) runs.pop_back();
    if (!runs.empty() && runs.front().Empty()) runs.erase(runs.begin());
    // Merge the neighbours whose merge adds the least fill, until few enough bands are left and any
    // further merge would add more than a band costs. A gap of empty rows between two parts of a
    // picture may stay a gap, drawn by neither.
    auto bandsOf = [&] {
        return static_cast<int>(std::count_if(runs.begin(), runs.end(), [](const Run& r) { return !r.Empty(); }));
    };
    int bands = bandsOf();
    while (runs.size() > 1) {
        size_t best = 0;
        int bestCost = 0;
        for (size_t i = 0; i + 1 < runs.size(); ++i) {
            const int cost = Merged(runs[i], runs[i + 1]).Area() - runs[i].Area() - runs[i + 1].Area();
            if (i == 0 || cost < bestCost) {
                best = i;
                bestCost = cost;
            }
        }
        if (bands <= kMaxBands && bestCost >= kBandCost) break;
        const bool joinsTwo = !runs[best].Empty() && !runs[best + 1].Empty();
        runs[best] = Merged(runs[best], runs[best + 1]);
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        if (joinsTwo) --bands;
    }
    PictureFootprint f;
    for (const Run& r : runs) {
        if (r.Empty()) continue;
        f.bands[static_cast<size_t>(f.count++)] = {static_cast<int16_t>(r.x0), static_cast<int16_t>(r.y0),
                                                   static_cast<int16_t>(r.x1), static_cast<int16_t>(r.y1)};
    }
    return f;
}

}  // namespace rt
