// Every kind the game registers, runtime and game alike: a copy of a component (what a template copy
// makes) carries every field scene data can describe. A copy constructor written out field by field
// would silently drop a field added later; this catches it for every kind at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/game_registration.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/audio/audio_clip.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/data/data_registration.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/scene/world.hpp"

namespace {

// Values are compared as scene data writes them; references by the ids they hold.
class PlainEncode : public rt::EncodeContext {
  public:
    rt::Json PathOf(rt::ObjectId id) override { return rt::Json::array({id.index, id.generation}); }
    std::string AssetPath(const std::string& loaded) override { return loaded; }
};

class PlainDecode : public rt::DecodeContext {
  public:
    explicit PlainDecode(std::string kind) : kind_(std::move(kind)) {}
    void Warn(std::string) override {}
    rt::ObjectId Reference(std::string_view, rt::RefCheck) override { return {}; }
    void CheckObject(std::string_view, std::function<std::string(const rt::RefTarget&)>) override {}
    const std::string& KindName() const override { return kind_; }
    std::shared_ptr<rt::Picture> LoadPicture(std::string_view) override { return nullptr; }
    std::shared_ptr<rt::AudioClip> LoadClip(std::string_view) override { return nullptr; }
    std::shared_ptr<rt::AnimationClip> LoadAnimation(std::string_view) override { return nullptr; }

  private:
    std::string kind_;
};

rt::Json Encode(const rt::FieldInfo& f, rt::Component& c) {
    void* p = f.address(c);
    if (f.ref) {
        rt::Json ids = rt::Json::array();
        for (rt::ObjectId id : f.ref->read(p)) ids.push_back({id.index, id.generation});
        return ids;
    }
    const rt::Codecs::Entry* codec = rt::Codecs::Find(f.type);
    return codec ? codec->encode(p, *std::make_unique<PlainEncode>()) : rt::Json("no codec");
}

// Every number one more, every flag flipped, every text longer: a value no default holds.
rt::Json Nudged(const rt::Json& j, bool texts) {
    if (j.is_boolean()) return !j.get<bool>();
    if (j.is_number_integer()) return j.get<long long>() + 1;
    if (j.is_number()) return j.get<double>() + 1.5;
    if (j.is_string()) return texts ? rt::Json(j.get<std::string>() + "x") : j;
    rt::Json out = j;
    for (auto& item : out) item = Nudged(item, texts);
    return out;
}

/// Gives the field of `c` a value other than its default; false when no such value could be made (an
/// enum or a struct whose text cannot simply change).
bool Nudge(const rt::FieldInfo& f, rt::Component& c, rt::Node& target) {
    void* p = f.address(c);
    if (f.ref) {
        f.ref->write(p, f.ref->list ? std::vector<rt::ObjectId>{target.Id(), target.Id()}
                                    : std::vector<rt::ObjectId>{target.Id()});
        return true;
    }
    if (auto* pic = f.Get<std::shared_ptr<rt::Picture>>(c))
        return (*pic = rt::Picture::FromMemory("nudged.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>"),
                true);
    if (auto* clip = f.Get<std::shared_ptr<rt::AudioClip>>(c))
        return (*clip = rt::AudioClip::Placeholder("nudged.wav", 1), true);
    if (auto* anim = f.Get<std::shared_ptr<rt::AnimationClip>>(c))
        return (*anim = std::make_shared<rt::AnimationClip>(), true);
    if (auto* clips = f.Get<std::vector<std::shared_ptr<rt::AudioClip>>>(c))
        return (clips->push_back(rt::AudioClip::Placeholder("nudged.wav", 1)), true);
    if (auto* pics = f.Get<std::vector<std::shared_ptr<rt::Picture>>>(c))
        return (pics->push_back(
                    rt::Picture::FromMemory("nudged.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>")),
                true);
    if (auto* anims = f.Get<std::vector<std::shared_ptr<rt::AnimationClip>>>(c))
        return (anims->push_back(std::make_shared<rt::AnimationClip>()), true);
    const rt::Codecs::Entry* codec = rt::Codecs::Find(f.type);
    if (!codec) return false;
    const rt::Json before = Encode(f, c);
    std::vector<rt::Json> tries = {Nudged(before, true), Nudged(before, false)};
    if (before.is_array() && before.empty())
        tries = {rt::Json::array({1}), rt::Json::array({true}), rt::Json::array({"x"})};
    for (const rt::Json& j : tries) {
        PlainDecode context(f.name);
        if (codec->decode(j, p, context) && Encode(f, c) != before) return true;
    }
    return false;
}

TEST(EveryRegisteredKind, ACopyKeepsEveryDescribedField) {
    rt::StaticsRegistry::ResetAll();
    rt::RegisterRuntimeComponents();
    game::RegisterGameComponents();
    rt::World world;
    rt::Node* target = world.CreateNode("Target");
    const rt::ComponentRegistry& registry = rt::ComponentRegistry::Instance();
    int nudged = 0;
    for (const std::string& name : registry.KindNames()) {
        const rt::KindInfo* kind = registry.Find(name);
        if (!kind->create) continue;  // an abstract base; its fields are checked through its kinds
        std::unique_ptr<rt::Component> original = kind->create();
        for (const rt::FieldInfo* f : registry.AllFields(*kind))
            nudged += Nudge(*f, *original, *target) ? 1 : 0;
        std::unique_ptr<rt::Component> copy = original->CloneComponent();
        for (const rt::FieldInfo* f : registry.AllFields(*kind))
            EXPECT_EQ(Encode(*f, *copy), Encode(*f, *original))
                << name << "." << f->name << " is lost in a copy";
    }
    // Most fields take a value of their own: the comparison above is not between defaults.
    EXPECT_GT(nudged, 200);
}

}  // namespace
