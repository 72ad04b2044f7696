#include "game/minigames/hint.hpp"

#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"

namespace game {

rt::ClassStatic<std::vector<Hint::Shown>> Hint::record_{};

void Hint::Describe(rt::KindBuilder<Hint>& k) {
    k.Field("fadeIn", &Hint::fadeIn);
}

void Hint::Awake() {
    for (rt::SpriteRenderer* s : GetNode().GetComponentsInChildren<rt::SpriteRenderer>(true))
        faded_.push_back({rt::Handle<rt::SpriteRenderer>(s), s->color.a, {}});
}

void Hint::NoteShown(rt::Node& node, double time) {
    std::vector<Shown>& r = *record_;
    if (r.size() >= kKept) r.erase(r.begin());
    r.push_back({rt::Handle<rt::Node>(&node), node.Path(), time, -1});
}

void Hint::NoteHidden(const rt::Node& node, double time) {
    std::vector<Shown>& r = *record_;
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->hidden < 0 && it->node.Get() == &node) {
            it->hidden = time;
            break;
        }
}

void Hint::OnEnable() {
    NoteShown(GetNode(), GetTime().time);
    if (fadeIn <= 0) return;
    for (Faded& f : faded_) {
        rt::SpriteRenderer* s = f.sprite.Get();
        if (!s) continue;
        f.tween.Kill();
        s->color.a = 0;
        rt::Handle<rt::SpriteRenderer> h = f.sprite;
        f.tween = rt::Tween::ToFloat(
            s->GetNode(), [] { return 0.0f; },
            [h](float a) {
                if (rt::SpriteRenderer* sp = h.Get()) sp->color.a = a;
            },
            f.alpha, fadeIn);
    }
}

void Hint::OnDisable() {
    // Hidden half-way through its fade: it shows at full strength next time.
    for (Faded& f : faded_) {
        f.tween.Kill();
        if (rt::SpriteRenderer* s = f.sprite.Get()) s->color.a = f.alpha;
    }
    NoteHidden(GetNode(), GetTime().time);
}

}  // namespace game
