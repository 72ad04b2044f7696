#pragma once
// Shared set-up of the animation tests: clip builders, a component that records the events it hears,
// and a world stepped with a fixed frame time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/anim/anim_registration.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/scene/world.hpp"

namespace rt::testing {

// Hears animation events: Mark(tag) writes "f<frame>:<tag>" into the journal; Switch(state) plays a
// state on the animator of its object; StopAnimator() disables that animator.
class EventRecorder : public Component {
    RT_COMPONENT(EventRecorder)
public:
    std::vector<std::string>* journal = nullptr;
    static void Describe(KindBuilder<EventRecorder>& k) {
        k.Method("Mark", &EventRecorder::Mark)
            .Method("Switch", &EventRecorder::Switch)
            .Method("StopAnimator", &EventRecorder::StopAnimator)
            .Method("Count", &EventRecorder::Count);
    }
    void Mark(const std::string& tag) {
        if (journal) journal->push_back("f" + std::to_string(GetWorld().GetTime().frameCount) + ":" + tag);
    }
    void Switch(const std::string& state) {
        Mark("switch " + state);
        GetNode().GetComponent<Animator>()->Play(state);
    }
    void StopAnimator() {
        Mark("stop");
        GetNode().GetComponent<Animator>()->SetEnabled(false);
    }
    void Count(int n) { Mark("count " + std::to_string(n)); }
};

// A component with a colour field, standing in for any look a colour track may write.
class Tint : public Component {
    RT_COMPONENT(Tint)
public:
    Color color{};
    static void Describe(KindBuilder<Tint>& k) { k.Field("color", &Tint::color); }
};

inline std::shared_ptr<AnimationClip> MakeClip(std::string name, float length, bool loop,
                                               std::vector<AnimationEvent> events = {},
                                               std::vector<AnimationTrack> tracks = {}) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    c->events = std::move(events);
    c->tracks = std::move(tracks);
    return c;
}

inline AnimationEvent Mark(float time, std::string tag) { return {time, "Mark", MethodArg{std::move(tag)}}; }

inline AnimationTrack Track(std::string path, TrackProperty p, std::vector<Keyframe> keys) {
    return {std::move(path), p, std::move(keys)};
}

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        StaticsRegistry::ResetAll();
        RegisterAnimComponents();
        ComponentRegistry::Instance().Add<EventRecorder>();
        ComponentRegistry::Instance().Add<Tint>();
    }

    // A node with an event recorder and an animator holding `clips` (waking held back until both are set).
    Animator* MakeAnimated(Node* node, std::vector<std::shared_ptr<AnimationClip>> clips, bool playOnStart = true) {
        world.SuspendWaking();
        node->AddComponent<EventRecorder>()->journal = &journal;
        auto* a = node->AddComponent<Animator>();
        a->clips = std::move(clips);
        a->playOnStart = playOnStart;
        world.ResumeWaking();
        return a;
    }

    void Frame(double dt) { world.Frame(dt); }
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }

    std::vector<std::string> journal;
    World world;
};

}  // namespace rt::testing
