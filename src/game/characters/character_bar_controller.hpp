#pragma once
// CharacterBarController: the strip of spare characters below the bottom edge of the background, one
// per standing point. A UI button opens it: the bar rises, the camera goes down by the bar's height so
// the strip shows at the bottom of the screen, and the characters in it grow from tiny to their bar
// size; the same button closes it again. While it is open the child scrolls it sideways, drags a
// character out of it into the room (the drag controller does the dragging), or drags one back in, and
// while a character is carried over it the others shift aside to free the point under the finger.
//
// The bar is a child of the main camera, so it follows the camera's panning and always covers the
// view; its scroll moves its local x between limits that keep it doing so.
//
// Whom it talks to: MainScript's press, move and release (beside ItemMover); ItemMover::selectedItem
// and the drag lock when it takes a released character; the camera lock while it moves or scrolls; the
// characters' flags, hands and resets; SoundManager for the button's click. ResetMyCharacter of a
// character asks it for a free standing point.
//
// Locks: the bar's opening and closing hold the camera lock until the camera has arrived, and a
// scroll holds it until that touch's release, each on a hold of its own, so a release elsewhere cannot
// unlock the camera while it still moves, and the end of a move cannot unlock it under a drag.
#include <memory>
#include <vector>

#include "game/core/lock_holds.hpp"
#include "runtime/core/math.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"
#include "runtime/tween/tween.hpp"

namespace rt {
class Camera;
class SpriteRenderer;
class UiButton;
}  // namespace rt

namespace game {

class CharacterManager;

class CharacterBarController : public rt::Behaviour {
    RT_COMPONENT(CharacterBarController)

  public:
    CharacterBarController() = default;
    CharacterBarController(const CharacterBarController& other);
    ~CharacterBarController() override;

    static rt::ClassStatic<rt::Handle<CharacterBarController>> instance;
    /// The bar does not scroll: at start its picture is stretched to the camera's view width.
    bool isScrollingOff = false;
    /// Set when the opening has completed, cleared when the closing has.
    bool isCharacterPanelOpen = false;
    /// The standing points are the bar node's direct children.
    bool isAutoGetStandingPoints = false;
    std::vector<rt::Handle<rt::Node>> arrayOfStandingPoints;
    /// Scale of a character in the open bar, and the scale the bar and the character reset give it.
    float CharacterScalingUpFactor = 0.7f;
    /// Scale of a character in the closed bar.
    float CharacterScalingDownFactor = 0.1f;
    /// At start, make the bar size every bar character's originalScale, so it keeps it in the room.
    bool MakeScalingUpFactor_CharacterScale = false;
    /// The UI button that opens and closes the bar.
    rt::Handle<rt::Node> characterPanelTransform;
    rt::Handle<rt::UiButton> characterPanelButton;
    /// Kept with the configuration; nothing reads them: the panel button keeps its place, so the
    /// child who opened the bar finds it in the same corner to shut it.
    float ButtonYPositionWithHiddenPanel = 0;
    float ButtonYPositionWithShowingPanel = 0;
    /// Other corner buttons (the settings button) that slide up off the screen's top edge while the
    /// bar is open, and come back as it shuts: the open bar takes the camera down, so the room's tables
    /// and seats come up under the screen's top corners. Each needs a UiRect.
    std::vector<rt::Handle<rt::Node>> buttonsAwayWhileOpen;
    rt::Handle<rt::Camera> myCamera;
    rt::Handle<rt::SpriteRenderer> myBarRenderer;
    /// The bar is closed or moving: its touch handlers do nothing.
    bool stop = true;
    /// World point of the latest press or move, z = 0.
    rt::Vec3 location{};
    /// A scroll of the bar is under way.
    bool onTouchMove = false;
    float panelHeight = 0;
    /// Local y of the closed bar; world y of the camera with the bar closed.
    float originalPositionY = 0;
    float cameraInitPositionY = 0;
    /// The range of the bar's local x while scrolling.
    float minimum_CameraX = 0;
    float maximum_CameraX = 0;
    rt::Vec3 TouchStartingPosition{};
    rt::Vec3 currentTouchPosition{};
    rt::Vec3 PanelStartingPostion{};
    /// The first closing (at start) is silent.
    bool isFirstTime = false;

    void OnTouchBegin(rt::Vec3 mosPosition);
    void OnTouchMoved();
    void OnTouchEnded();
    void PanelButtonFunction();
    void OpenPanel();
    void ClosePanel();
    /// The free standing point nearest to `objectDragged`, or -1 when every point holds a character.
    int FindTheNearestChild_WithoutParent(rt::Node* objectDragged) const;
    /// The standing point nearest to `objectDragged`, free or not (0 without points).
    int FindTheNearestChildPoint(rt::Node* objectDragged) const;
    void CalculatePositionsData();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(rt::KindBuilder<CharacterBarController>& k);

  private:
    void SetPanelRelatedSettings();
    void ScaleUpCharacter();
    void ScaleDownCharacter();
    /// Tweens the bar's characters to `factor` and switches their hands (and own place) on or off.
    void ScaleCharacters(float factor, bool handsOn);
    void MakeRoomFor(rt::Node& dragged);
    void TakeCharacter(CharacterManager& character, int point);
    /// The standing point nearest `objectDragged` (only free ones when `freeOnly`); needs points.
    int NearestPoint(const rt::Node& objectDragged, bool freeOnly) const;
    /// The character standing on point `p`, or null.
    CharacterManager* CharacterOn(size_t p) const;
    bool BarContains(rt::Vec3 world) const;
    rt::Vec3 PointerWorld() const;
    void PlayClick() const;
    void SetButtonInteractable(bool on) const;
    /// Slides the buttons kept away to their places for an open or shut bar.
    void MoveButtons(bool open);

    LockHold moveHold_;    // the camera lock while the bar opens or closes
    LockHold scrollHold_;  // the camera lock from a press on the bar until its release
    bool buttonHooked_ = false;
    std::vector<float> awayHomeY_;     // the anchored y each of buttonsAwayWhileOpen has in the scene
    std::vector<rt::Tween> buttonMoves_;  // the slides under way, killed when the bar turns back
};

}  // namespace game
