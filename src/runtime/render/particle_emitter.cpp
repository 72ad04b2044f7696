#include "runtime/render/particle_emitter.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/render/camera_view.hpp"
#include "runtime/render/draw_list.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/scene/node.hpp"

namespace rt {
namespace {
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

// A copy starts with no live particles and its own random stream; it plays on wake like any emitter.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : Drawable(other),
      picture(other.picture),
      startColor(other.startColor),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      rateOverTime(other.rateOverTime),
      burstCount(other.burstCount),
      startLifetime(other.startLifetime),
      startSpeedMin(other.startSpeedMin),
      startSpeedMax(other.startSpeedMax),
      startSize(other.startSize),
      sizeOverLifeStart(other.sizeOverLifeStart),
      sizeOverLifeEnd(other.sizeOverLifeEnd),
      alphaOverLifeStart(other.alphaOverLifeStart),
      alphaOverLifeEnd(other.alphaOverLifeEnd),
      gravity(other.gravity),
      coneAngle(other.coneAngle),
      maxParticles(other.maxParticles),
      seed(other.seed) {}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::Awake() {
    if (playOnAwake) Play();
}

void ParticleEmitter::OnEnable() {
    Drawable::OnEnable();
    DrawList::Of(GetWorld()).AddEmitter(this);
}

void ParticleEmitter::OnDisable() {
    Drawable::OnDisable();
    DrawList::Of(GetWorld()).RemoveEmitter(this);
}

void ParticleEmitter::Play() {
    // The cast through uint32_t keeps a negative seed from being sign-extended: -1 seeds with
    // 4294967295. Seeding comes before the burst so that the burst repeats from one Play to the
    // next.
    random_.Seed(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
    const size_t room = static_cast<size_t>(std::max(maxParticles, 0));
    if (pool_.size() != room) {
        pool_.resize(room);  // the only allocation: when the pool size changes
        live_ = std::min(live_, static_cast<int>(room));
    }
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleEmitter::Stop() { emitting_ = false; }

// Leaves the pool's memory and emitting_ alone, so an emitter in mid-cycle goes on spawning.
void ParticleEmitter::Clear() { live_ = 0; }

void ParticleEmitter::Emit(int n) {
    // maxParticles may have changed since Play, so the pool is matched to it before the loop tests
    // for room. With 200 slots and 195 alive, Emit(10) spawns 5.
    if (pool_.size() != static_cast<size_t>(std::max(maxParticles, 0))) {
        pool_.resize(static_cast<size_t>(std::max(maxParticles, 0)));
        live_ = std::min(live_, static_cast<int>(pool_.size()));
    }
    for (int i = 0; i < n && live_ < static_cast<int>(pool_.size()); ++i) Spawn();
}

void ParticleEmitter::Spawn() {
    Particle& p = pool_[static_cast<size_t>(live_++)];
    Vec3 origin{};
    float upAngle = 90.0f;
    if (HasNode()) {
        origin = GetNode().Position();
        Vec3 up = GetNode().Rotation() * Vec3{0, 1, 0};
        if (std::fabs(up.x) + std::fabs(up.y) > 1e-6f) upAngle = std::atan2(up.y, up.x) * kRadToDeg;
    }
    const float half = std::clamp(coneAngle, 0.0f, 360.0f) * 0.5f;
    const float angle = (upAngle + random_.Range(-half, half)) * kDegToRad;
    const float speed = random_.Range(std::min(startSpeedMin, startSpeedMax), std::max(startSpeedMin, startSpeedMax));
    p.position = origin;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
    p.age = 0;
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
}

void ParticleEmitter::Advance(float dt) {
    if (dt <= 0) return;
    // Age and move; the dead leave and the survivors keep their order.
    int kept = 0;
    for (int i = 0; i < live_; ++i) {
        Particle p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        // kept is at most i, so writing a survivor back cannot overwrite one still to be read.
        pool_[static_cast<size_t>(kept++)] = p;
    }
    live_ = kept;
    if (!emitting_) return;
    // A cycle of zero length would make every step zero, and a looping emitter would not leave the
    // loop below.
    const float cycle = std::max(duration, 1e-3f);
    float remaining = dt;
    while (remaining > 0 && emitting_) {
        // Time is cut at the cycle's end so the burst falls in its place: 0.75 into a 1 second
        // cycle, a dt of 0.5 is spent as 0.25, a burst, then 0.25.
        const float step = std::min(remaining, cycle - cycleTime_);
        emitDebt_ += rateOverTime * step;
        // The fraction is carried over: at 10 per second a dt of 0.25 owes 2.5, so 2 leave now,
        // and the next such step emits 3.
        const int n = static_cast<int>(std::floor(emitDebt_));
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
        cycleTime_ += step;
        remaining -= step;
        if (cycleTime_ >= cycle - 1e-6f) {
            if (looping) {
                cycleTime_ = 0;
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
}

rt::Bounds ParticleEmitter::Bounds() const {
    rt::Bounds b;
    if (!IsActiveAndEnabled() || live_ == 0) return b;
    const float half = std::fabs(startSize) * std::max(std::fabs(sizeOverLifeStart), std::fabs(sizeOverLifeEnd)) * 0.5f;
    for (int i = 0; i < live_; ++i) {
        const Vec3 p = pool_[static_cast<size_t>(i)].position;
        b.Encapsulate(p - Vec3{half, half, 0});
        b.Encapsulate(p + Vec3{half, half, 0});
    }
    return b;
}

void ParticleEmitter::Draw(Renderer& renderer, const CameraView& view) {
    if (live_ == 0) return;
    const float ppu = view.PixelsPerUnit();
    TextureRef tex;
    if (picture) {
        // One texture for the whole emitter, sized for its largest particle.
        const float largest = std::fabs(startSize) * std::max(std::fabs(sizeOverLifeStart), std::fabs(sizeOverLifeEnd)) * ppu;
        const Vec2 nat = picture->Size();
        tex = renderer.TextureAtScale(*picture, largest / std::max(nat.x, nat.y), slot_);
    }
    const Vec2 aspect = picture ? picture->Size() / std::max(picture->Size().x, picture->Size().y) : Vec2{1, 1};
    for (int i = 0; i < live_; ++i) {
        const Particle& p = pool_[static_cast<size_t>(i)];
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float half = p.size * Lerp(sizeOverLifeStart, sizeOverLifeEnd, t) * ppu * 0.5f;
        Color c = p.color;
        c.a *= Lerp(alphaOverLifeStart, alphaOverLifeEnd, t);
        if (half <= 0 || c.a <= 0) continue;
        const Vec2 centre = view.ToPixel(p.position);
        const float hx = half * aspect.x, hy = half * aspect.y;
        const Vec2 corners[4] = {{centre.x - hx, centre.y + hy}, {centre.x + hx, centre.y + hy}, {centre.x + hx, centre.y - hy},
                                 {centre.x - hx, centre.y - hy}};
        renderer.DrawQuad(tex, corners, 0, 0, 1, 1, ToSdl(c));
    }
}

void ParticleEmitter::Describe(KindBuilder<ParticleEmitter>& k) {
    // A new setting needs a line here and one in the copy constructor, which lists its members by
    // hand.
    k.Base<Drawable>()
        .Field("picture", &ParticleEmitter::picture)
        .Field("startColor", &ParticleEmitter::startColor)
        .Field("duration", &ParticleEmitter::duration)
        .Field("looping", &ParticleEmitter::looping)
        .Field("playOnAwake", &ParticleEmitter::playOnAwake)
        .Field("rateOverTime", &ParticleEmitter::rateOverTime)
        .Field("burstCount", &ParticleEmitter::burstCount)
        .Field("startLifetime", &ParticleEmitter::startLifetime)
        .Field("startSpeedMin", &ParticleEmitter::startSpeedMin)
        .Field("startSpeedMax", &ParticleEmitter::startSpeedMax)
        .Field("startSize", &ParticleEmitter::startSize)
        .Field("sizeOverLifeStart", &ParticleEmitter::sizeOverLifeStart)
        .Field("sizeOverLifeEnd", &ParticleEmitter::sizeOverLifeEnd)
        .Field("alphaOverLifeStart", &ParticleEmitter::alphaOverLifeStart)
        .Field("alphaOverLifeEnd", &ParticleEmitter::alphaOverLifeEnd)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("coneAngle", &ParticleEmitter::coneAngle)
        .Field("maxParticles", &ParticleEmitter::maxParticles)
        .Field("seed", &ParticleEmitter::seed)
        .Method("Play", &ParticleEmitter::Play)
        .Method("Stop", &ParticleEmitter::Stop)
        .Method("Clear", &ParticleEmitter::Clear);
}

}  // namespace rt
