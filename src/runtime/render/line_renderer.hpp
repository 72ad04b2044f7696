#pragma once
// LineRenderer: a polyline through `points`, with a width and a colour that run from the start values
// at the first point to the end values at the last (by length along the line). Joins and caps are
// round: every point gets a disc as wide as the line there, so corners never show a notch. The points
// are world positions, or local to the node when useWorldSpace is off. Drawn as triangles through the
// Renderer's batch (untextured).
#include <vector>

#include "runtime/render/drawable.hpp"

namespace rt {

class LineRenderer : public Drawable {
    RT_COMPONENT(LineRenderer)

public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    std::vector<Vec3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;
    /// Triangles per half-turn of a round join or cap.
    int roundSegments = 8;

    void SetPositions(std::vector<Vec3> p) { points = std::move(p); }
    void SetPosition(size_t i, Vec3 p) { if (i < points.size()) points[i] = p; }
    size_t PositionCount() const { return points.size(); }
    /// The i-th point in world space.
    Vec3 WorldPoint(size_t i) const;

    rt::Bounds Bounds() const override;
    void Draw(Renderer& renderer, const CameraView& view) override;

    static void Describe(KindBuilder<LineRenderer>& k);

private:
    std::vector<float> lengths_;  // reused per draw: distance along the line at each point
};

}  // namespace rt
