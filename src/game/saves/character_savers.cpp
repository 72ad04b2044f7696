#include "game/saves/character_savers.hpp"

#include "game/characters/character_bar_controller.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/cloth_attacher_objects.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/saves/restore_context.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"

namespace game {

namespace {

// The bar shows its characters grown while it is open or on its way; a room is always entered with
// it closed.
bool BarShowsGrown(const CharacterBarController* bar) {
    return bar && (bar->isCharacterPanelOpen || !bar->stop);
}

}  // namespace

// ---- Characters

void CharacterSaver::Say(const rt::Component& c, const CaptureContext& ctx, ThingFields& out) const {
    const auto& who = static_cast<const CharacterManager&>(c);
    // A character in the bar while the bar is open or on its way is kept as the closed bar shows it:
    // at the size the bar's closing leaves it (it scales all three ways), not to be taken, its hands
    // and its own place off.
    const CharacterBarController* bar = CharacterManager::Bar();
    const bool shrunk = who.isInCharacterBar && BarShowsGrown(bar);
    const float barScale = shrunk ? bar->CharacterScalingDownFactor : 0;
    SayThing(who, ctx, out, shrunk ? &barScale : nullptr);
    const auto* own = who.GetNode().GetComponent<PlacingObjectData>();
    out.Int("dress", who.currentDressNumber);
    out.Int("shoes", who.currentShoesNumber);
    out.Bool("inBar", who.isInCharacterBar);
    out.Text("pose", who.MyClipOnDisable);
    out.Bool("ownPlace", !shrunk && own && own->Enabled());
    out.BeginList("hands");
    for (const auto& h : who.arrayOfHands) out.Switch(!shrunk && h.Get() && h.Get()->ActiveSelf());
    out.EndList();
}

void CharacterSaver::Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const {
    const int dress = ctx.Int(state, "dress");
    const int shoes = ctx.Int(state, "shoes");
    const bool inBar = ctx.Bool(state, "inBar");
    const std::string pose = ctx.String(state, "pose");
    const bool ownPlace = ctx.Bool(state, "ownPlace");
    const rt::Json& hands = ctx.Array(state, "hands");
    for (const rt::Json& h : hands)
        if (!h.is_boolean()) ctx.Fault("a hand's switch is not true or false");
    if (target) {
        // The bar's first closing is still shrinking the characters it started with: a character put
        // back takes the size it was saved at, not the end of that motion.
        rt::Tween::KillAll(target->GetNode());
    }
    InteractableSaver::Restore(target, state, ctx);
    if (!target) return;

    auto& who = static_cast<CharacterManager&>(*target);
    // A number the wardrobe no longer has (the scene changed) leaves what the scene dresses it in.
    if (dress >= 0 && dress < static_cast<int>(who.arrayOfDress.size())) {
        who.ChangeMyDressTo(dress);
        who.currentDressNumber = dress;
    }
    if (shoes >= 0 && shoes < static_cast<int>(who.arrayOfShoes.size())) {
        who.ChangeMyShoesTo(shoes);
        who.currentShoesNumber = shoes;
    }
    who.isInCharacterBar = inBar;
    who.MyClipOnDisable = pose;
    if (auto* own = who.GetNode().GetComponent<PlacingObjectData>()) own->SetEnabled(ownPlace);
    for (size_t i = 0; i < hands.size() && i < who.arrayOfHands.size(); ++i)
        if (rt::Node* h = who.arrayOfHands[i].Get()) h->SetActive(hands[i].get<bool>());
}

uint64_t CharacterSaver::Stamp(const rt::Component& c) const {
    const auto& who = static_cast<const CharacterManager&>(c);
    StampHash h;
    h.Add(InteractableSaver::Stamp(c)).Add(who.currentDressNumber).Add(who.currentShoesNumber);
    h.Add(who.isInCharacterBar);
    for (char ch : who.MyClipOnDisable) h.Add(static_cast<int>(ch));
    for (const auto& hand : who.arrayOfHands) h.Add(hand.Get() && hand.Get()->ActiveSelf());
    if (const auto* own = who.GetNode().GetComponent<PlacingObjectData>()) h.Add(own->Enabled());
    return h.Value();
}

// ---- Garments lying about

namespace {

// 1: folded, 0: unfolded, -1: neither (the picture the scene gave it).
int Folding(const ClothAttacherObjects& g) {
    const rt::SpriteRenderer* sprite = g.mySpriteRenderer.Get();
    if (!sprite) sprite = g.GetNode().GetComponent<rt::SpriteRenderer>();
    if (!sprite || !sprite->picture || g.currentIndexHolding < 0) return -1;
    const auto i = static_cast<size_t>(g.currentIndexHolding);
    if (i < g.arrayOfFoldedTextures.size() && sprite->picture == g.arrayOfFoldedTextures[i]) return 1;
    if (i < g.arrayofUnFoldedTexture.size() && sprite->picture == g.arrayofUnFoldedTexture[i]) return 0;
    return -1;
}

}  // namespace

void GarmentSaver::Say(const rt::Component& c, const CaptureContext& ctx, ThingFields& out) const {
    const auto& g = static_cast<const ClothAttacherObjects&>(c);
    SayThing(g, ctx, out, nullptr);
    out.Int("garment", g.currentIndexHolding);
    out.MaybeBool("folded", Folding(g));
    const rt::Node* first = g.GetNode().Child(0);
    out.MaybeBool("firstShown", first ? (first->ActiveSelf() ? 1 : 0) : -1);
}

void GarmentSaver::Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const {
    const int garment = ctx.Int(state, "garment");
    const rt::Json& folded = ctx.Optional(state, "folded");
    if (!folded.is_null() && !folded.is_boolean()) ctx.Fault("'folded' is not true, false or null");
    const rt::Json& firstShown = ctx.Optional(state, "firstShown");
    if (!firstShown.is_null() && !firstShown.is_boolean()) ctx.Fault("'firstShown' is not true, false or null");
    InteractableSaver::Restore(target, state, ctx);
    if (!target) return;

    auto& g = static_cast<ClothAttacherObjects&>(*target);
    const bool known = garment >= 0 && static_cast<size_t>(garment) < g.arrayOfFoldedTextures.size() &&
                       static_cast<size_t>(garment) < g.arrayofUnFoldedTexture.size();
    if (known && folded.is_boolean()) g.ShowGarment(garment, folded.get<bool>());
    if (rt::Node* first = g.GetNode().Child(0); first && firstShown.is_boolean())
        first->SetActive(firstShown.get<bool>());
}

uint64_t GarmentSaver::Stamp(const rt::Component& c) const {
    const auto& g = static_cast<const ClothAttacherObjects&>(c);
    StampHash h;
    h.Add(InteractableSaver::Stamp(c)).Add(g.currentIndexHolding).Add(Folding(g));
    if (const rt::Node* first = g.GetNode().Child(0)) h.Add(first->ActiveSelf());
    return h.Value();
}

}  // namespace game
