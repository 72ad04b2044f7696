#pragma once
// SvgFeatures: what in an SVG file the game's rasteriser (SDL2_image's nanosvg) does not draw: text,
// filters, masks, clip paths, patterns, embedded images, <use>, <style> sheets, and gradients whose
// coordinates are bare fractions (x2="1": nanosvg draws them as one flat colour). tools/check-scenes
// warns about them in every picture a scene uses.
#include <string>
#include <vector>

namespace rt {

class SvgFeatures {
  public:
    /// One short line per feature found ("<text> (text is not drawn)"), each feature once, in the
    /// order they first appear.
    static std::vector<std::string> Undrawn(const std::string& svg);
};

}  // namespace rt
