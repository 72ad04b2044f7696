#pragma once
// LineDraw: a line stretched between two points, such as a string of bunting. When it starts the
// line's first point is put where StartingPoint is, once; every frame its second point follows
// EndingPoint, so the far end can sway or be carried while the near end stays tied.
//
// Whom it talks to: its LineRenderer, which it gives two points, and the two nodes. A line without its
// renderer or either point does nothing and says so once.
#include <nlohmann/json_fwd.hpp>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class LineRenderer;
}

namespace game {

class LineDraw : public rt::Behaviour {
    RT_COMPONENT(LineDraw)

  public:
    LineDraw() = default;

    rt::Handle<rt::LineRenderer> line;
    rt::Handle<rt::Node> StartingPoint;
    rt::Handle<rt::Node> EndingPoint;

    void Start() override;
    /// After the frame's tweens and clips, so the line ends where its point is drawn.
    void LateUpdate() override;

    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<LineDraw>& k);

  private:
    bool Ready();
    bool warned_ = false;
};

}  // namespace game
