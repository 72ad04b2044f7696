#pragma once
// The render library's registration list: Camera, SpriteRenderer, LineRenderer and ParticleEmitter
// with their fields, so scene data can make and set them by name.
namespace rt {
void RegisterRenderComponents();
}  // namespace rt
