#pragma once
// ForPaperCollision: a drawing paper. The paper's own sprite is the drawing, and its colour's alpha is
// how far it is drawn (the colour is always white). While a collider tagged "Pencile" stays in its
// trigger the drawing appears, a whole picture in 4 s of contact; while one tagged "Eraser" stays, it
// fades away in 2 s, and once it is gone the eraser chooses another picture, still invisible, ready
// to be drawn. The paper starts on a picture chosen at random.
//
// Whom it talks to: the trigger notifications of its own collider (in the fixed step, so the frame time
// it reads is the fixed step's) and its own SpriteRenderer. The alpha the scene starts it at is held
// to 0..1 (said once when it was outside), so a pencil and an eraser always have somewhere to go; a
// paper without pictures draws nothing and says so once.
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class Picture;
class SpriteRenderer;
}  // namespace rt

namespace game {

class ForPaperCollision : public rt::Behaviour {
    RT_COMPONENT(ForPaperCollision)

  public:
    ForPaperCollision() = default;

    /// Alpha a second under the pencil (4 s a picture) and under the eraser (2 s).
    static constexpr float kDrawRate = 0.25f;
    static constexpr float kWipeRate = 0.5f;

    /// The pictures that can be drawn.
    std::vector<std::shared_ptr<rt::Picture>> myChangingImages;
    /// Run-time state: the paper's own sprite, taken at start.
    rt::Handle<rt::SpriteRenderer> myRenderer;

    void Start() override;
    void OnTriggerStay(rt::Collider& other) override;

    float Alpha() const;
    /// The index in myChangingImages of the picture shown, or -1.
    int PictureIndex() const;
    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<ForPaperCollision>& k);

  private:
    void ShowRandomPicture();
    void SetAlpha(float a);
};

}  // namespace game
