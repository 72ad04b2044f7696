#pragma once
// DrawList: the world's live drawables and cameras, and the one place that advances particle emitters
// (in the Animation stage, by the frame's scaled time). Components enlist here while enabled; the
// Renderer reads the lists. It works without any SDL state, so drawing order and particles can be
// tested without a screen. Added to the world on first use.
#include <cstdint>
#include <vector>

#include "runtime/scene/world.hpp"

namespace rt {

class Camera;
class Drawable;
class ParticleEmitter;

class DrawList : public Service {
public:
    explicit DrawList(World& world);
    ~DrawList() override;
    /// The world's draw list, added on first use.
    static DrawList& Of(World& world);

    void Add(Drawable* d);
    void Remove(Drawable* d);
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    void AddEmitter(ParticleEmitter* e);
    void RemoveEmitter(ParticleEmitter* e);

    /// Live drawables, unordered (swap-removal); use SortForDrawing for the drawing order.
    const std::vector<Drawable*>& Drawables() const { return drawables_; }
    /// Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<ParticleEmitter*>& Emitters() const { return emitters_; }

    /// Sorts `items` back to front (see DrawsBefore).
    static void SortForDrawing(std::vector<Drawable*>& items);

    /// Advances every playing emitter by `dt` seconds (the Animation-stage hook calls this).
    void AdvanceParticles(float dt);

private:
    World& world_;
    int hook_ = 0;
    std::vector<Drawable*> drawables_;
    std::vector<Camera*> cameras_;
    std::vector<ParticleEmitter*> emitters_;
};

}  // namespace rt
