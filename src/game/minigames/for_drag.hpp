#pragma once
// ForDrag: a draggable mini-game tool (a broken or new log, a nail, the screwdriver, a glue tube, the
// paint brush, a glass pane, a dirty dish, the sprayer, the cloth, the sponge). It reads the pointer
// itself through the per-collider press, drag and release of its own collider, not through the touch
// events or the drag controller. While held it follows the finger inside a window around the camera
// (x within 5 of the camera, y within 3.2 of the middle); let go, it hops back to where it was picked up.
// When its collider starts to overlap an object named like its target `col`, it does the step of its
// kind flag and reports to the controller on `mini` (minigames1 to minigames4).
//
// The controllers hand a tool out (collider on, `placed` clear) and take it away (collider off,
// `placed` set); some kinds lock themselves when their target accepts them. A locked tool ignores the
// pointer. A tool let go while the game is paused still goes home, so it never stays hanging where the
// finger left it; a tool whose object goes away while held is put home at once.
//
// Talks to: GameManager (ForPause), SoundManager (toggle clip), the controller on `mini`.
#include <string>

#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class Collider;
class SpriteRenderer;
}  // namespace rt

namespace game {

class ForDrag : public rt::Behaviour {
    RT_COMPONENT(ForDrag)

  public:
    /// The tool's kind: the first flag set in declaration order.
    enum class Kind { None, Blocks, ABlock, Nails, Crew, Glue, Paint, Glue2, Glass, Clean, Ponge };

    ForDrag() = default;
    ForDrag(const ForDrag& other) = default;

    /// World offset from the pointer to the tool, taken at the press.
    rt::Vec3 offset;
    /// The waiting hint: hidden at the press, shown again when the tool is back home.
    rt::Handle<rt::Node> indi1;
    /// The dragging hint: shown while the tool is held.
    rt::Handle<rt::Node> indi2;
    /// The object that carries the controller to report to.
    rt::Handle<rt::Node> mini;
    /// Locked: press, drag and release are ignored.
    bool placed = false;
    bool isblocks = false;
    bool isablock = false;
    bool isnails = false;
    bool iscrew = false;
    bool isglue = false;
    bool ispaint = false;
    bool isglue2 = false;
    bool isglass = false;
    bool isclean = false;
    bool isponge = false;
    /// The local position at the last press: home, where a let-go tool hops back to.
    rt::Vec3 pos;
    /// The target: a contact counts when the other object's name is this collider's object's name.
    rt::Handle<rt::Collider> col;

    /// Puts every sprite of the tool's hierarchy (its own included) on the sorting layer `layer`.
    void OnChildren(std::string layer);

    Kind KindOf() const;
    /// A press of ours is under way (from an accepted press to its release).
    bool IsHeld() const { return held_; }
    /// Forgets a press under way without moving the tool (a stage put back to its beginning).
    void ForgetPress() { held_ = false; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;
    void OnTriggerEnter(rt::Collider& other) override;

    static void Describe(rt::KindBuilder<ForDrag>& k);

  private:
    rt::Collider* OwnCollider() const;
    rt::SpriteRenderer* OwnSprite() const;
    void SetOwnLayer(const char* layer);
    void SetColliderOn(bool on);
    void HopHome();
    /// The pointer in world coordinates through the main camera, z = 0; false without a camera.
    bool PointerWorld(rt::Vec3& out) const;
    bool Clamped(rt::Vec3& p) const;
    void PlayToggle() const;
    template <class Controller>
    Controller* Report() const;

    // Contact steps by kind.
    void ThrowAway();
    void FitLog();
    void PutNail();
    void Screw(rt::Collider& nail);
    void GoIntoSink(rt::Collider& sink);

    bool held_ = false;
};

}  // namespace game
