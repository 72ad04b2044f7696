#include "runtime/render/picture_rasteriser.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>

namespace rt {
namespace {

// Bump when anything here changes the pixels made for the same file and size.
constexpr uint32_t kOwnVersion = 1;

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Four numbers, separated by spaces or commas, the last two positive.
bool ParseViewBox(std::string v, float out[4]) {
    for (char& c : v)
        if (c == ',') c = ' ';
    std::istringstream in(v);
    for (int i = 0; i < 4; ++i)
        if (!(in >> out[i])) return false;
    return out[2] > 0 && out[3] > 0;
}

// The position of the '>' that ends the tag starting at `from`, skipping quoted values; npos if none.
size_t TagEnd(const std::string& s, size_t from) {
    char quote = 0;
    for (size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string::npos;
}

// The root element's opening "<svg": the first one followed by a space, '>' or '/'.
size_t RootStart(const std::string& s) {
    for (size_t at = s.find("<svg"); at != std::string::npos; at = s.find("<svg", at + 4)) {
        const size_t next = at + 4;
        if (next < s.size() && (IsSpace(s[next]) || s[next] == '>' || s[next] == '/')) return at;
    }
    return std::string::npos;
}

bool Reserved(std::string_view name) {
    return name == "width" || name == "height" || name == "viewBox" || name == "preserveAspectRatio";
}

// SDL gives surfaces in several layouts; ours is always ARGB8888 without row padding.
bool CopyAsArgb(SDL_Surface* s, PixelImage& out) {
    out = PixelImage(s->w, s->h);
    return SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888,
                             out.pixels.data(), s->w * 4) == 0;
}

std::string SdlImageProblem() {
    return std::string("SDL_image could not read it (") + IMG_GetError() + ")";
}

}  // namespace

std::string PictureRasteriser::SvgAtSize(const std::string& svg, Vec2 naturalSize, int width, int height) {
    const size_t start = RootStart(svg);
    if (start == std::string::npos) return {};
    const size_t end = TagEnd(svg, start + 4);
    if (end == std::string::npos) return {};
    // Walk the attributes, keeping all but the four that decide the size.
    std::string kept;
    std::string viewBox;
    size_t i = start + 4;
    size_t tagEnd = end;
    if (tagEnd > i && svg[tagEnd - 1] == '/') --tagEnd;  // a self-closed root: keep the '/'
    while (i < tagEnd) {
        while (i < tagEnd && IsSpace(svg[i])) ++i;
        if (i >= tagEnd) break;
        const size_t nameStart = i;
        while (i < tagEnd && !IsSpace(svg[i]) && svg[i] != '=') ++i;
        const std::string_view name(svg.data() + nameStart, i - nameStart);
        size_t j = i;
        while (j < tagEnd && IsSpace(svg[j])) ++j;
        std::string value;
        if (j < tagEnd && svg[j] == '=') {
            ++j;
            while (j < tagEnd && IsSpace(svg[j])) ++j;
            if (j < tagEnd && (svg[j] == '"' || svg[j] == '\'')) {
                const char q = svg[j];
                const size_t close = svg.find(q, j + 1);
                const size_t valueEnd = close == std::string::npos || close > tagEnd ? tagEnd : close;
                value = svg.substr(j + 1, valueEnd - j - 1);
                j = valueEnd < tagEnd ? valueEnd + 1 : tagEnd;
            } else {
                const size_t valueStart = j;
                while (j < tagEnd && !IsSpace(svg[j])) ++j;
                value = svg.substr(valueStart, j - valueStart);
            }
            i = j;
        }
        if (name == "viewBox") viewBox = value;
        if (!Reserved(name)) {
            kept += ' ';
            kept.append(svg, nameStart, i - nameStart);
        }
        if (i == nameStart) ++i;  // never stall on a stray character
    }
    float box[4];
    if (!ParseViewBox(viewBox, box)) {
        // Without a viewBox the drawing's units are pixels of the natural size.
        box[0] = box[1] = 0;
        box[2] = naturalSize.x;
        box[3] = naturalSize.y;
    }
    std::string out;
    out.reserve(svg.size() + 128);
    out.append(svg, 0, start + 4);
    out += kept;
    out += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"" +
           Number(box[0]) + " " + Number(box[1]) + " " + Number(box[2]) + " " + Number(box[3]) +
           "\" preserveAspectRatio=\"none\"";
    out.append(svg, tagEnd, std::string::npos);
    return out;
}

PictureRasteriser::Result PictureRasteriser::Rasterise(const Picture& picture, int width, int height) {
    Result r;
    if (picture.IsBroken()) {
        r.problem = picture.Problem();
        return r;
    }
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        r.problem = "cannot be drawn at " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return r;
    }
    const std::string& bytes = picture.Bytes();
    SDL_Surface* surface = nullptr;
    if (picture.IsSvg()) {
        const std::string sized = SvgAtSize(bytes, picture.Size(), width, height);
        if (sized.empty()) {
            r.problem = "SVG has no root element to draw";
            return r;
        }
        if (SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()))) {
            surface = IMG_LoadSizedSVG_RW(rw, width, height);
            SDL_RWclose(rw);
        }
        if (!surface) {
            r.problem = SdlImageProblem();
            return r;
        }
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!surface) {
            r.problem = SdlImageProblem();
            return r;
        }
        if (surface->w != width || surface->h != height) {
            // Resampled once, bilinear, from a copy in our own format.
            SDL_Surface* own = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_Surface* sized =
                own ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                    : nullptr;
            const bool ok = sized && SDL_SoftStretchLinear(own, nullptr, sized, nullptr) == 0;
            SDL_FreeSurface(own);
            SDL_FreeSurface(surface);
            surface = ok ? sized : nullptr;
            if (!ok) {
                SDL_FreeSurface(sized);
                r.problem = std::string("could not resample it (") + SDL_GetError() + ")";
                return r;
            }
        }
    }
    // SDL_image may round a size it was asked for; the caller relies on the exact one.
    if (surface->w != width || surface->h != height) {
        r.problem = "SDL_image drew it at " + std::to_string(surface->w) + "x" + std::to_string(surface->h) +
                    " instead of " + std::to_string(width) + "x" + std::to_string(height);
    } else if (!CopyAsArgb(surface, r.image)) {
        r.problem = std::string("could not convert its pixels (") + SDL_GetError() + ")";
        r.image = {};
    }
    SDL_FreeSurface(surface);
    return r;
}

uint32_t PictureRasteriser::Version() {
    const SDL_version* image = IMG_Linked_Version();
    return kOwnVersion * 1000000u + image->major * 10000u + image->minor * 100u + image->patch;
}

}  // namespace rt
