/*
 * Finds tags with plain string searches rather than an XML parser, and checks each opening tag in
 * three ways: its name against a table, its attributes against three names, and, for gradients,
 * the form of its coordinates. Findings go through one helper that drops repeats, so the result
 * keeps the order of first appearance.
 */
#include "runtime/data/svg_features.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace rt {
namespace {

struct Element {
    const char* name;
    const char* why;
};
// Names are compared whole and case-sensitively with the tag name. Each name makes its own line,
// so a file with both text and tspan gets two.
constexpr Element kUndrawn[] = {
    {"text", "text is not drawn"},
    {"tspan", "text is not drawn"},
    {"filter", "filters are not drawn"},
    {"mask", "masks are not drawn"},
    {"clipPath", "clip paths are ignored"},
    {"pattern", "patterns are not drawn"},
    {"image", "embedded images are not drawn"},
    {"use", "copies are not drawn"},
    {"style", "style sheets are ignored; the style attribute works"},
};

// The value of attribute `name` in the tag text, or "" (also when absent).
std::string Attribute(const std::string& tag, const std::string& name, bool* present = nullptr) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string::npos) {
        // A hit counts only with whitespace before it and '=' after it. That keeps "r" from
        // matching inside "gradientTransform" and "filter" from matching inside "data-filter".
        const bool startOk = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t p = at + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (startOk && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                // The value ends at the same kind of quote that opened it. Without a closing quote
                // the attribute still counts as present, with an empty value.
                const size_t end = tag.find(tag[p], p + 1);
                if (present) *present = true;
                return end == std::string::npos ? std::string() : tag.substr(p + 1, end - p - 1);
            }
        }
        at += name.size();
    }
    if (present) *present = false;
    return {};
}

// True for "1", "-0.5" and ".5"; false for "50%", "10px", an empty string, or a lone "." because
// at least one digit is needed.
bool BareNumber(const std::string& v) {
    if (v.empty()) return false;
    size_t i = 0;
    if (v[0] == '-' || v[0] == '+') ++i;
    bool digit = false;
    for (; i < v.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(v[i])))
            digit = true;
        else if (v[i] != '.')
            return false;  // a unit or % makes it not bare
    }
    return digit;
}

}  // namespace

std::vector<std::string> SvgFeatures::Undrawn(const std::string& svg) {
    std::vector<std::string> out;
    auto note = [&out](std::string line) {
        if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(std::move(line));
    };
    size_t at = 0;
    while ((at = svg.find('<', at)) != std::string::npos) {
        const size_t close = svg.find('>', at);
        // An unfinished tag ends the scan; what was found before it is still returned.
        if (close == std::string::npos) break;
        std::string tag = svg.substr(at + 1, close - at - 1);
        at = close;
        // Skips closing tags, comments and declarations, and processing instructions.
        if (tag.empty() || tag[0] == '/' || tag[0] == '!' || tag[0] == '?') continue;
        // Stopping at '/' as well as whitespace makes "<use/>" read as "use".
        size_t nameEnd = 0;
        while (nameEnd < tag.size() && !std::isspace(static_cast<unsigned char>(tag[nameEnd])) &&
               tag[nameEnd] != '/')
            ++nameEnd;
        const std::string name = tag.substr(0, nameEnd);
        for (const Element& e : kUndrawn)
            if (name == e.name) note("<" + name + "> (" + e.why + ")");
        // Checked on every element, since these attributes can sit on a shape or group that is
        // itself drawn: a "g" tag with a filter attribute is noted here, not by the table.
        for (const char* attr : {"filter", "mask", "clip-path"}) {
            bool present = false;
            Attribute(tag, attr, &present);
            if (present) note(std::string(attr) + "=\"...\" (ignored)");
        }
        if (name == "linearGradient" || name == "radialGradient") {
            // With userSpaceOnUse the coordinates are in user units, so bare numbers are not
            // fractions.
            if (Attribute(tag, "gradientUnits") == "userSpaceOnUse") continue;
            // One bare coordinate is enough: x2="1" is noted, x2="100%" is not. An absent
            // attribute reads as "", which BareNumber rejects.
            for (const char* coord : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"})
                if (BareNumber(Attribute(tag, coord))) {
                    note("<" + name +
                         "> with bare-fraction coordinates (drawn as one flat colour; use % or "
                         "userSpaceOnUse)");
                    break;
                }
        }
    }
    return out;
}

}  // namespace rt
