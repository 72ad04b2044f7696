#include "game/props/state_changer_object.hpp"

#include "game/core/game_manager.hpp"
#include "game/interaction/interactable.hpp"
#include "game/props/props_dump.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

StateChangerObject::StateChangerObject(const StateChangerObject& other)
    : rt::Behaviour(other),
      isSpriteBased(other.isSpriteBased),
      arrayOfSpritesToChangeWith(other.arrayOfSpritesToChangeWith),
      mySpriteRenderer(other.mySpriteRenderer),
      arrayOfAnimatioinClips(other.arrayOfAnimatioinClips),
      myAnimator(other.myAnimator),
      tappingSound(other.tappingSound),
      isLopping(other.isLopping),
      myAudio(other.myAudio),
      isPlaying(other.isPlaying),
      touchCount(other.touchCount),
      isFirstTime(other.isFirstTime),
      shown_(other.shown_) {}

void StateChangerObject::Start() {
    rt::Node& node = GetNode();
    mySpriteRenderer = node.GetComponent<rt::SpriteRenderer>();
    myAnimator = node.GetComponent<rt::Animator>();
    myAudio = node.GetComponent<rt::AudioSource>();
    if (!myAudio.Get()) {
        auto* source = node.AddComponent<rt::AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        source->volume = 0.3f;
        myAudio = source;
    }
}

int StateChangerObject::LookCount() const {
    return static_cast<int>(isSpriteBased ? arrayOfSpritesToChangeWith.size()
                                          : arrayOfAnimatioinClips.size());
}

bool StateChangerObject::WarnOnce(const std::string& why) {
    if (!warned_) {
        warned_ = true;
        rt::Log::Warning(Component::Describe() + ": " + why + "; a tap changes nothing");
    }
    return false;
}

bool StateChangerObject::Show(int index) {
    if (index < 0 || index >= LookCount()) return false;
    const auto i = static_cast<size_t>(index);
    if (isSpriteBased) {
        if (rt::SpriteRenderer* s = mySpriteRenderer.Get()) s->picture = arrayOfSpritesToChangeWith[i];
    } else if (rt::Animator* a = myAnimator.Get()) {
        if (const auto& clip = arrayOfAnimatioinClips[i]) a->Play(clip->name);
    }
    shown_ = index;
    return true;
}

void StateChangerObject::OnPointerDown() {
    const GameManager& gm = GameManager::Instance();
    if (gm.ForUI || gm.ForMiniGame) return;
    // The runtime hands the press to the collider without looking at the UI above it.
    if (rt::InputService* input = GetWorld().FindService<rt::InputService>())
        if (input->IsPointerOverUi() || input->UiHoldsSelection()) return;
    const int count = LookCount();
    if (count == 0) {
        WarnOnce(std::string("it has no ") + (isSpriteBased ? "sprites" : "animation clips") + " to show");
        return;
    }
    if (touchCount < 0) {
        WarnOnce("its touchCount " + std::to_string(touchCount) + " names no look");
        return;
    }
    locks_.TakeCamera();
    if (tappingSound && !isLopping) {
        PlayEffectOnSoundManager(tappingSound, *this);
    } else if (rt::AudioSource* audio = myAudio.Get()) {
        if (isPlaying) {
            audio->Stop();
            isPlaying = false;
        } else {
            audio->clip = tappingSound;
            audio->Play();
            isPlaying = true;
        }
    }
    if (touchCount >= count) touchCount = 0;
    Show(touchCount);
    isFirstTime = true;
    ++touchCount;
}

void StateChangerObject::OnPointerUp() {
    locks_.FingerLifted(false);
}

void StateChangerObject::ShowAtOnce(int nextLook, bool playing, bool tapped) {
    touchCount = nextLook;
    isPlaying = playing;
    isFirstTime = tapped;
    if (!tapped) {
        if (rt::AudioSource* audio = myAudio.Get()) audio->Stop();
        return;
    }
    OnEnable();  // what being shown again does: the loop as it was, the last look
}

void StateChangerObject::OnEnable() {
    if (!isFirstTime) return;
    if (rt::AudioSource* audio = myAudio.Get()) {
        if (isPlaying) {
            audio->clip = tappingSound;
            audio->Play();
        } else {
            audio->Stop();
        }
    }
    const int count = LookCount();
    const int last = touchCount - 1 < 0 ? count - 1 : touchCount - 1;
    if (!Show(last)) WarnOnce("its touchCount " + std::to_string(touchCount) + " names no look");
}

void StateChangerObject::OnDisable() {
    locks_.GiveBack();
}

nlohmann::json StateChangerObject::DumpState() const {
    const rt::SpriteRenderer* sprite = mySpriteRenderer.Get();
    return rt::Json{{"path", GetNode().Path()},
                    {"touchCount", touchCount},
                    {"look", ShownLook()},
                    {"looks", LookCount()},
                    {"picture", sprite && sprite->picture ? rt::Json(sprite->picture->Path()) : rt::Json()},
                    {"isPlaying", isPlaying}};
}

void StateChangerObject::Describe(rt::KindBuilder<StateChangerObject>& k) {
    k.Field("isSpriteBased", &StateChangerObject::isSpriteBased)
        .Field("arrayOfSpritesToChangeWith", &StateChangerObject::arrayOfSpritesToChangeWith)
        .Field("mySpriteRenderer", &StateChangerObject::mySpriteRenderer)
        .Field("arrayOfAnimatioinClips", &StateChangerObject::arrayOfAnimatioinClips)
        .Field("myAnimator", &StateChangerObject::myAnimator)
        .Field("tappingSound", &StateChangerObject::tappingSound)
        .Field("isLopping", &StateChangerObject::isLopping)
        .Field("myAudio", &StateChangerObject::myAudio)
        .Field("isPlaying", &StateChangerObject::isPlaying)
        .Field("touchCount", &StateChangerObject::touchCount)
        .Field("isFirstTime", &StateChangerObject::isFirstTime);
}

}  // namespace game
