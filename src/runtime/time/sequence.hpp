#pragma once
// A timed sequence: a list of steps with waits between them, built up front and run by the Scheduler.
//
//   StartSequence(rt::Sequence().Wait(0.05f).Do([this] { Drop(); }).WaitRealtime(5).Do(...));
//
// Waits: scaled seconds (halted by a time scale of 0), real seconds (go on at any time scale), one
// frame, or until a condition holds (checked once a frame, first in the frame the wait begins). A wait
// of N seconds that starts in a frame ends in the first later frame whose clock has passed start + N
// (so a wait of 0 yields one frame). Do steps run back to back.
#include <functional>
#include <vector>

namespace rt {

class Sequence {
public:
    enum class Kind { Do, Wait, WaitRealtime, WaitFrame, WaitUntil };
    struct Step {
        Kind kind;
        float seconds = 0;
        std::function<void()> action;
        std::function<bool()> condition;
    };
    Sequence& Do(std::function<void()> action) { steps_.push_back({Kind::Do, 0, std::move(action), {}}); return *this; }
    Sequence& Wait(float seconds) { steps_.push_back({Kind::Wait, seconds, {}, {}}); return *this; }
    Sequence& WaitRealtime(float seconds) { steps_.push_back({Kind::WaitRealtime, seconds, {}, {}}); return *this; }
    Sequence& WaitFrame() { steps_.push_back({Kind::WaitFrame, 0, {}, {}}); return *this; }
    Sequence& WaitUntil(std::function<bool()> c) { steps_.push_back({Kind::WaitUntil, 0, {}, std::move(c)}); return *this; }
    const std::vector<Step>& Steps() const { return steps_; }
    std::vector<Step>& Steps() { return steps_; }

private:
    std::vector<Step> steps_;
};

}  // namespace rt
