#include "game/saves/component_saver.hpp"

#include <cstring>

#include "game/saves/room_keys.hpp"

namespace game {

rt::Json CaptureContext::KeyOf(const rt::Node* node) const {
    if (!node) return nullptr;
    const std::optional<std::string_view> key = keys_.KeyOf(node);
    return rt::Json(key.value_or(std::string_view()));
}

std::optional<std::string_view> CaptureContext::NameOf(const rt::Node* node) const {
    return keys_.KeyOf(node);
}

StampHash& StampHash::Add(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return Add(static_cast<uint64_t>(bits));
}

}  // namespace game
