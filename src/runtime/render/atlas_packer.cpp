#include "runtime/render/atlas_packer.hpp"

#include <algorithm>

namespace rt {

AtlasPacker::AtlasPacker(int pageSide, int maxPages, int gutter)
    : side_(std::max(pageSide, 16)), maxPages_(std::max(maxPages, 1)), gutter_(std::max(gutter, 0)) {}

// Shelves come in heights of whole multiples of 8, so pictures a few pixels apart share them.
int AtlasPacker::ShelfHeight(int H) {
    return (H + 7) / 8 * 8;
}

bool AtlasPacker::Place(Shelf& shelf, int pageIndex, int W, Allocation& out) {
    int x = -1;
    for (size_t i = 0; i < shelf.gaps.size(); ++i) {
        Span& gap = shelf.gaps[i];
        if (gap.w < W) continue;
        x = gap.x;
        gap.x += W;
        gap.w -= W;
        if (gap.w == 0) shelf.gaps.erase(shelf.gaps.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    if (x < 0) {
        if (side_ - shelf.cursor < W) return false;
        x = shelf.cursor;
        shelf.cursor += W;
    }
    out.page = pageIndex;
    out.x = x + gutter_;
    out.y = shelf.y + gutter_;
    ++shelf.live;
    ++live_;
    return true;
}

AtlasPacker::Allocation AtlasPacker::Allocate(int w, int h) {
    Allocation out;
    if (w < 1 || h < 1 || w > LargestSide() || h > LargestSide()) return out;
    out.w = w;
    out.h = h;
    const int W = w + 2 * gutter_, H = h + 2 * gutter_;
    auto hasRoom = [&](const Shelf& s) {
        if (side_ - s.cursor >= W) return true;
        return std::any_of(s.gaps.begin(), s.gaps.end(), [&](const Span& g) { return g.w >= W; });
    };
    // First choice: the lowest fitting shelf that wastes little height. Second: an empty shelf of any
    // taller height, which beats opening a new page. (Indices, not pointers: new shelves move them.)
    struct Choice {
        int page = -1;
        size_t shelf = 0;
        int height = 0;
    } best, roomy;
    for (size_t p = 0; p < pages_.size(); ++p) {
        for (size_t i = 0; i < pages_[p].shelves.size(); ++i) {
            const Shelf& s = pages_[p].shelves[i];
            if (s.height < H || !hasRoom(s)) continue;
            const bool snug = s.height - H <= std::max(8, H / 4);
            if (snug && (best.page < 0 || s.height < best.height))
                best = {static_cast<int>(p), i, s.height};
            else if (!snug && s.live == 0 && (roomy.page < 0 || s.height < roomy.height))
                roomy = {static_cast<int>(p), i, s.height};
        }
    }
    auto placeOn = [&](const Choice& c) {
        return c.page >= 0 && Place(pages_[static_cast<size_t>(c.page)].shelves[c.shelf], c.page, W, out);
    };
    if (placeOn(best)) return out;
    // A new shelf at the bottom of the first page with the height left for it.
    const int shelfHeight = std::min(ShelfHeight(H), side_);
    for (size_t p = 0; p < pages_.size(); ++p) {
        Page& page = pages_[p];
        if (page.top + shelfHeight > side_) continue;
        page.shelves.push_back({page.top, shelfHeight, 0, {}, 0});
        page.top += shelfHeight;
        if (Place(page.shelves.back(), static_cast<int>(p), W, out)) return out;
    }
    if (placeOn(roomy)) return out;
    if (static_cast<int>(pages_.size()) >= maxPages_) return Allocation{};
    pages_.emplace_back();
    Page& page = pages_.back();
    page.shelves.push_back({0, shelfHeight, 0, {}, 0});
    page.top = shelfHeight;
    if (Place(page.shelves.back(), static_cast<int>(pages_.size()) - 1, W, out)) return out;
    return Allocation{};
}

void AtlasPacker::Free(const Allocation& a) {
    if (a.page < 0 || a.page >= static_cast<int>(pages_.size())) return;
    Page& page = pages_[static_cast<size_t>(a.page)];
    const int y = a.y - gutter_;
    auto it = std::lower_bound(page.shelves.begin(), page.shelves.end(), y,
                               [](const Shelf& s, int v) { return s.y < v; });
    if (it == page.shelves.end() || it->y != y || it->live == 0) return;
    Shelf& shelf = *it;
    const Span freed{a.x - gutter_, a.w + 2 * gutter_};
    if (freed.x < 0 || freed.x + freed.w > shelf.cursor) return;
    --shelf.live;
    --live_;
    if (shelf.live == 0) {
        shelf.cursor = 0;
        shelf.gaps.clear();
    } else {
        auto at = std::lower_bound(shelf.gaps.begin(), shelf.gaps.end(), freed.x,
                                   [](const Span& s, int v) { return s.x < v; });
        at = shelf.gaps.insert(at, freed);
        // Merge with the gap after, then the one before.
        if (auto next = at + 1; next != shelf.gaps.end() && at->x + at->w == next->x) {
            at->w += next->w;
            shelf.gaps.erase(next);
        }
        if (at != shelf.gaps.begin()) {
            auto prev = at - 1;
            if (prev->x + prev->w == at->x) {
                prev->w += at->w;
                at = shelf.gaps.erase(at) - 1;
            }
        }
        // A gap that reaches the cursor gives its room back to the open end of the shelf.
        if (!shelf.gaps.empty() && shelf.gaps.back().x + shelf.gaps.back().w == shelf.cursor) {
            shelf.cursor = shelf.gaps.back().x;
            shelf.gaps.pop_back();
        }
    }
    while (!page.shelves.empty() && page.shelves.back().live == 0) {
        page.top = page.shelves.back().y;
        page.shelves.pop_back();
    }
}

void AtlasPacker::Clear() {
    pages_.clear();
    live_ = 0;
}

}  // namespace rt
