#pragma once
// AtlasPacker: where rasterised pictures go on the square pages of a texture atlas. Pure bookkeeping,
// no SDL: the Renderer's PictureTextures owns the page textures and asks here for room.
//
// The idea: shelves. A page is cut into horizontal shelves as pictures arrive; a picture goes on the
// lowest shelf that is tall enough without wasting much height, left to right. Freed places become
// gaps that later pictures of the same shelf fill; a shelf that empties is reused whole, and empty
// shelves at the bottom of a page give their height back. Pictures on this game's screens come in a
// few heights (toys, buttons, furniture), which is what shelves pack well.
//
// Every picture gets a gutter of transparent pixels around it, so that a scaled or turned copy, which
// samples its neighbours, never picks up a neighbour on the page. Allocations name the picture's own
// rectangle, inside its gutter.
#include <cstdint>
#include <vector>

namespace rt {

class AtlasPacker {
  public:
    struct Allocation {
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;  // the picture's pixels, gutter excluded
        explicit operator bool() const { return page >= 0; }
    };

    /// Pages of pageSide x pageSide pixels, at most maxPages of them, `gutter` pixels round each picture.
    explicit AtlasPacker(int pageSide, int maxPages = 8, int gutter = 1);

    /// Room for a w x h picture, on an existing page or a new one; an empty Allocation when it is
    /// larger than half a page (such pictures are better off with a texture of their own) or every
    /// page is full.
    Allocation Allocate(int w, int h);
    /// Gives the room back. Freeing something not allocated is a caller's error and is ignored.
    void Free(const Allocation& a);
    /// Forgets every page (after the textures were lost).
    void Clear();

    int PageSide() const { return side_; }
    int Gutter() const { return gutter_; }
    /// Pages opened so far (a page stays open once made).
    int PageCount() const { return static_cast<int>(pages_.size()); }
    /// Pictures placed and not yet freed.
    int LiveCount() const { return live_; }
    /// The largest picture side that goes on a page.
    int LargestSide() const { return side_ / 2 - 2 * gutter_; }

  private:
    struct Span {
        int x, w;
    };
    struct Shelf {
        int y = 0, height = 0;
        int cursor = 0;          // everything right of it is free
        std::vector<Span> gaps;  // freed places left of the cursor, sorted by x
        int live = 0;
    };
    struct Page {
        std::vector<Shelf> shelves;  // sorted by y
        int top = 0;                 // below it the page is free
    };
    bool Place(Shelf& shelf, int pageIndex, int W, Allocation& out);
    static int ShelfHeight(int H);

    int side_, maxPages_, gutter_;
    int live_ = 0;
    std::vector<Page> pages_;
};

}  // namespace rt
