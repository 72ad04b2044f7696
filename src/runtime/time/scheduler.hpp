#pragma once
// Scheduler: the world's timed sequences and calls by name. Each belongs to a component and stops for
// good when that component is disabled or destroyed or its object deactivated (it never resumes, even
// if the component comes back). Due work runs in the frame's Sequences stage, in start order.
// Calls by name go through the component registry, so an unknown name is a logged error.
// Look-ups are logarithmic: entries are kept in id order, and indexed by owner.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/scene/registry.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/time/sequence.hpp"

namespace rt {

struct SequenceId {
    uint64_t value = 0;
    bool operator==(const SequenceId&) const = default;
    bool Valid() const { return value != 0; }
};

class Scheduler : public Service {
public:
    explicit Scheduler(World& world);
    ~Scheduler() override;
    /// The world's scheduler, added on first use.
    static Scheduler& Of(World& world);

    /// Starts a sequence owned by `owner`; refused (with a warning) when the owner is not active and enabled.
    SequenceId Start(Component& owner, Sequence sequence);
    void Stop(SequenceId id);
    void StopAll(const Component& owner);
    bool IsRunning(SequenceId id) const;

    /// Calls `method` on `owner` after `delay` seconds, then every `repeat` seconds when repeat > 0.
    /// realtime: the delay counts real seconds instead of scaled ones.
    void Invoke(Component& owner, std::string method, float delay, float repeat = -1, bool realtime = false);
    void CancelInvoke(const Component& owner, std::string_view method);
    void CancelAllInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view method) const;
    bool IsInvoking(const Component& owner) const;

    size_t PendingCount() const { return entries_.size(); }
    void Run();

private:
    struct Entry {
        uint64_t id = 0;
        Handle<Component> owner;
        uint32_t epoch = 0;
        bool dead = false;
        // A sequence...
        Sequence sequence;
        size_t step = 0;
        bool waiting = false;
        double due = 0;
        uint64_t dueFrame = 0;
        // ...or a call by name.
        std::string method;
        float repeat = -1;
        bool realtime = false;
        bool isCall = false;
    };
    bool OwnerGone(const Entry& e) const;
    void Advance(Entry& e);
    Entry* FindEntry(uint64_t id) const;
    void Add(std::unique_ptr<Entry> e);

    World& world_;
    int hook_ = 0;
    uint64_t lastId_ = 0;
    std::vector<std::unique_ptr<Entry>> entries_;          // in id (start) order
    std::multimap<uint64_t, Entry*> byOwner_;                // PackId of the owner -> its entries
    bool running_ = false;
};

}  // namespace rt
