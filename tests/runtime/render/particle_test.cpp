#include <gtest/gtest.h>

#include "render_fixture.hpp"
#include "runtime/render/draw_list.hpp"
#include "runtime/render/particle_emitter.hpp"

namespace rt::test {
namespace {

class ParticleTest : public RenderTest {
protected:
    // The rate is zeroed so that particle counts come from bursts alone unless a test sets a rate
    // itself.
    ParticleEmitter* Emitter(bool playOnAwake = false) {
        Node* n = world->CreateNode("fx");
        auto* e = n->AddComponent<ParticleEmitter>();
        e->playOnAwake = playOnAwake;
        e->rateOverTime = 0;
        return e;
    }
};

TEST_F(ParticleTest, BurstThenRateThenEveryoneDies) {
    auto* e = Emitter();
    e->burstCount = 5;
    e->rateOverTime = 10;
    e->duration = 1.0f;
    e->startLifetime = 0.5f;
    e->Play();
    EXPECT_EQ(e->ParticleCount(), 5);
    e->Advance(0.25f);
    EXPECT_EQ(e->ParticleCount(), 5 + 2) << "10 per second for a quarter second, rounded down";
    // At 0.5 s the burst has reached its lifetime, while the oldest particle from the rate was
    // born later and still lives.
    e->Advance(0.25f);
    EXPECT_EQ(e->ParticleCount(), 5) << "the burst died at 0.5 s; the rate made five in all";
    e->Advance(0.6f);
    EXPECT_FALSE(e->IsEmitting()) << "one cycle, not looping";
    // The clock now stands at 1.7 s. Emission ended at 1.0 s, so even the last particle was due to
    // die by 1.5 s, and the emitter stops counting as playing.
    e->Advance(0.6f);
    EXPECT_EQ(e->ParticleCount(), 0);
    EXPECT_FALSE(e->IsPlaying());
}

TEST_F(ParticleTest, LoopingReburstsEachCycleAndStopLetsParticlesFinish) {
    auto* e = Emitter();
    e->burstCount = 3;
    e->duration = 0.5f;
    e->looping = true;
    e->startLifetime = 0.7f;
    e->Play();
    // Reaching the end of the 0.5 s cycle fires the second burst in the same step, while the first
    // three are still short of their 0.7 s.
    e->Advance(0.5f);
    EXPECT_EQ(e->ParticleCount(), 6);
    e->Stop();
    e->Advance(0.3f);
    EXPECT_EQ(e->ParticleCount(), 3) << "the first three died, nothing new";
    // The second burst was born at 0.5 s and is now 0.8 s old, past its lifetime.
    e->Advance(0.5f);
    EXPECT_EQ(e->ParticleCount(), 0);
}

TEST_F(ParticleTest, PoolCapsTheLiveCount) {
    auto* e = Emitter();
    e->maxParticles = 8;
    e->burstCount = 20;
    e->Play();
    EXPECT_EQ(e->ParticleCount(), 8);
}

TEST_F(ParticleTest, SameSeedSameFlightAndGravityPullsDown) {
    auto* a = Emitter();
    auto* b = Emitter();
    for (auto* e : {a, b}) {
        e->burstCount = 10;
        e->seed = 42;
        e->startSpeedMin = 1;
        e->startSpeedMax = 3;
        e->startLifetime = 5;
        e->Play();
        e->Advance(0.5f);
    }
    // Compared exactly, without a tolerance: equal seeds and equal steps have to give identical
    // positions.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
    b->seed = 43;
    // Without emptying the emitter, index 0 could still be a particle of the first burst.
    b->Clear();
    b->Play();
    b->Advance(0.5f);
    EXPECT_NE(a->Particles()[0].position, b->Particles()[0].position);

    auto* falling = Emitter();
    falling->burstCount = 1;
    falling->startSpeedMin = falling->startSpeedMax = 0;
    falling->gravity = 4;
    falling->startLifetime = 5;
    falling->Play();
    // Stepping does not give exactly 2 units of fall: adding up ten steps gives 1.8 or 2.2,
    // depending on whether position or velocity is updated first. The tolerance of 0.25 admits
    // both.
    for (int i = 0; i < 10; ++i) falling->Advance(0.1f);
    EXPECT_NEAR(falling->Particles()[0].position.y, -0.5f * 4 * 1.0f, 0.25f) << "about g t^2 / 2";
    EXPECT_LT(falling->Particles()[0].position.y, -1.5f);
}

TEST_F(ParticleTest, ConeAimsAlongTheNodesUp) {
    auto* e = Emitter();
    e->burstCount = 50;
    e->coneAngle = 20;
    e->startLifetime = 5;
    e->GetNode().SetLocalEuler({0, 0, -90});  // up now points along +x
    e->Play();
    e->Advance(0.1f);
    for (int i = 0; i < e->ParticleCount(); ++i) {
        const Vec3 v = e->Particles()[i].velocity;
        // The ratio v.x / length is the cosine of the tilt away from +x. A tilt of 20 degrees
        // gives 0.94, so 0.9 leaves a little room. The emitter's default speed must not be zero,
        // or this fails.
        EXPECT_GT(v.x, 0.9f * v.Length()) << i;
    }
}

TEST_F(ParticleTest, WorldAdvancesEmittersByScaledTime) {
    auto* e = Emitter(true);
    e->burstCount = 4;  // it played on waking with no burst; play again with one
    e->startLifetime = 0.1f;
    e->Play();
    world->SetTimeScale(0);
    // Ten frames make 0.5 s of unscaled time, five times the lifetime, so four survivors show that
    // the scale was applied.
    for (int i = 0; i < 10; ++i) world->Frame(0.05);
    EXPECT_EQ(e->ParticleCount(), 4) << "time scale 0 halts particles";
    world->SetTimeScale(1);
    for (int i = 0; i < 4; ++i) world->Frame(0.05);
    EXPECT_EQ(e->ParticleCount(), 0);
    // The emitter stays listed with no live particles; disabling it is what takes it off.
    EXPECT_EQ(DrawList::Of(*world).Emitters().size(), 1u);
    e->SetEnabled(false);
    EXPECT_TRUE(DrawList::Of(*world).Emitters().empty());
}

TEST_F(ParticleTest, ParticlesFadeAndShrinkOverTheirLife) {
    UseCanvas(64, 64);
    // Two units over 64 px. The sample point at 0.4 is inside the full-size particle, which
    // reaches 0.5 from its centre, but outside it at half life, when it reaches only 0.3.
    camera->orthographicSize = 1;
    auto* e = Emitter();
    e->picture = FlatPicture("w", "#ffffff");
    e->burstCount = 1;
    e->startSpeedMin = e->startSpeedMax = 0;
    e->startSize = 1.0f;
    e->sizeOverLifeEnd = 0.2f;
    e->alphaOverLifeEnd = 0.0f;
    e->startLifetime = 1.0f;
    e->Play();
    world->Frame(0.0);  // age 0: full size, opaque
    EXPECT_EQ(Rgb(PixelAt({0.4f, 0, 0})), "255,255,255");
    // Ages the particle directly; the zero-length frames around it only draw, so the age at each
    // sample is exact.
    e->Advance(0.5f);
    world->Frame(0.0);  // half way: 0.6 units, half alpha
    EXPECT_EQ(Rgb(PixelAt({0.4f, 0, 0})), "0,0,0");
    EXPECT_NEAR(PixelAt({0, 0, 0}).r, 128, 3);
}

// A bubble machine turns its bubbles another colour by changing startColor: only the bubbles blown from
// then on take it.
TEST_F(ParticleTest, AChangedStartColourTintsOnlyParticlesBornAfterIt) {
    UseCanvas(64, 64);
    camera->orthographicSize = 1;
    auto* e = Emitter();
    e->picture = FlatPicture("w", "#ffffff");
    e->burstCount = 1;
    e->startSpeedMin = e->startSpeedMax = 0;
    e->startSize = 0.6f;
    e->alphaOverLifeEnd = 1.0f;
    e->startLifetime = 10.0f;
    e->startColor = Color{1, 0, 0, 1};
    e->Play();
    e->GetNode().SetLocalPosition({0.5f, 0, 0});
    e->startColor = Color{0, 0, 1, 1};
    e->Emit(1);
    world->Frame(0.0);
    EXPECT_EQ(Rgb(PixelAt({0, 0, 0})), "255,0,0") << "the first bubble keeps the colour it was born with";
    EXPECT_EQ(Rgb(PixelAt({0.5f, 0, 0})), "0,0,255") << "the second takes the new one";
}

}  // namespace
}  // namespace rt::test
