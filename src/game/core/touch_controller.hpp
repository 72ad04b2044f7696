#pragma once
// TouchController: a selection controller independent of the drag controller. Every frame it reads
// mouse button 0 from the InputService; a press that is not on the UI selects the object with the
// highest order in layer under the pointer and forwards press, drag and release to that object's
// ActionHandler callbacks. It takes no part in dragging Interactables; a scene may hold it beside the
// ItemMover and the two do not meet.
#include <string>
#include <vector>

#include "runtime/core/math.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class Collider;
}

namespace game {

/// A finger and the object it holds; kept for scenes that track touches by id.
struct TouchLocation {
    int touchId;
    rt::Handle<rt::Node> intertableObject;
    TouchLocation(int newTouchId, rt::Handle<rt::Node> newObject)
        : touchId(newTouchId), intertableObject(newObject) {}
};

class TouchController : public rt::Behaviour {
    RT_COMPONENT(TouchController)

  public:
    TouchController() = default;
    TouchController(const TouchController& other) = default;

    static rt::ClassStatic<rt::Handle<TouchController>> instance;
    rt::Handle<rt::Camera> myCamera;
    /// While set, the controller reads nothing.
    static rt::ClassStatic<bool> IsStop;
    /// An object is selected.
    bool stop = false;
    bool onTouchMove = false;
    static rt::ClassStatic<std::vector<TouchLocation>> touches;
    rt::Handle<rt::Node> SelectedItem;

    /// The object under `location` with the highest order in layer above 0, or null.
    rt::Node* gettingtheSelectedObject(rt::Vec3 location);
    /// The highest order in layer among the sprites of the object and its descendants; -1 when none.
    int GetHighestSortingOrder(rt::Node& ObjectToCheck) const;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(rt::KindBuilder<TouchController>& k);

  private:
    std::vector<rt::Collider*> hits_;
};

}  // namespace game
