#pragma once
// The audio library's registration list: adds AudioSource to the component registry, so scene data
// can make sources and UI bindings and animation events can call Play and Stop by name.
namespace rt {
void RegisterAudioComponents();
}  // namespace rt
