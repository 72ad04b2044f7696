/*
 * Adds AudioSource to the registry that ComponentRegistry::Instance() returns.
 */
#include "runtime/audio/audio_registration.hpp"

#include "runtime/audio/audio_source.hpp"

namespace rt {
void RegisterAudioComponents() {
    ComponentRegistry::Instance().Add<AudioSource>();
}
}  // namespace rt
