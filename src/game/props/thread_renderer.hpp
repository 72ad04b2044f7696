#pragma once
// ThreadRenderer: the thread template's line, drawn through an ordered list of point nodes. Entry 0 is
// the anchor end, the last entry the moving end; the tied object (AttacherObjects) places the first
// point once and drives the last, and how the points between move is the template's own business.
// Every frame, after the frame's tweens, the line's vertices are put where the points are.
//
// Whom it talks to: the LineRenderer on its own object and its point nodes. A template without points
// draws nothing and says so once.
#include <vector>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class LineRenderer;
}

namespace game {

class ThreadRenderer : public rt::Behaviour {
    RT_COMPONENT(ThreadRenderer)

  public:
    ThreadRenderer() = default;

    /// The thread's points in order along it: the anchor end first, the moving end last.
    std::vector<rt::Handle<rt::Node>> arrayOfThreadPoints;
    /// Run-time state: the line renderer on the same object, found at start.
    rt::Handle<rt::LineRenderer> myThreadRenderer;
    /// Run-time state: how many points, taken at start.
    int length = 0;

    void Start() override;
    void LateUpdate() override;

    /// The first and the last point, or null when there are none.
    rt::Node* FirstPoint() const;
    rt::Node* LastPoint() const;
    /// Says once that a template without points draws nothing; true when it has points.
    bool HasPoints();

    static void Describe(rt::KindBuilder<ThreadRenderer>& k);

  private:
    bool warnedNoPoints_ = false;
};

}  // namespace game
