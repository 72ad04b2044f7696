#pragma once
// AnimationSystem: the world's list of enabled animators and clip players, stepped in the frame's
// Animation stage by the scaled frame time (a time scale of 0 halts them), in the order they were
// enabled. Components join in OnEnable and leave in OnDisable; both are O(1) and the list is compacted
// after the stage, so a steady frame allocates nothing.
#include <cstdint>
#include <vector>

#include "runtime/scene/world.hpp"

namespace rt {

class AnimationSystem : public Service {
public:
    /// What the system steps. Implemented by Animator and ClipPlayer.
    class Client {
    public:
        virtual void StepAnimation(float dt) = 0;

    protected:
        Client() = default;
        Client(const Client&) {}  // a copy is not in any list
        Client& operator=(const Client&) { return *this; }
        ~Client() = default;

    private:
        friend class AnimationSystem;
        int32_t slot_ = -1;
    };

    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    /// The world's animation system, added on first use.
    static AnimationSystem& Of(World& world);

    /// Adding twice or removing a client that is not in the list does nothing. A client added during
    /// the stage is first stepped in the next frame.
    void Add(Client& c);
    void Remove(Client& c);
    size_t ClientCount() const { return clients_.size() - freeSlots_; }

    /// Steps every client by `dt`; the Animation stage calls it with the frame's scaled time.
    void Run(float dt);

private:
    World& world_;
    int hook_ = 0;
    std::vector<Client*> clients_;  // enable order; null entries are free slots
    size_t freeSlots_ = 0;
    bool running_ = false;
};

}  // namespace rt
