#include "runtime/physics/world_shape.hpp"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

const b2Transform& Identity() {
    static const b2Transform xf = [] {
        b2Transform t;
        t.SetIdentity();
        return t;
    }();
    return xf;
}

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Fills one Box2D polygon from convex, counter-clockwise points. We set the fields ourselves instead
// of calling b2PolygonShape::Set, which re-orders points and asserts on shapes it cannot hull.
void FillPiece(b2PolygonShape& piece, const b2Vec2* points, int count) {
    piece.m_radius = 0.0f;
    piece.m_count = count;
    b2Vec2 sum(0, 0);
    for (int i = 0; i < count; ++i) {
        piece.m_vertices[i] = points[i];
        sum += points[i];
    }
    for (int i = 0; i < count; ++i) {
        b2Vec2 edge = points[(i + 1) % count] - points[i];
        b2Vec2 n(edge.y, -edge.x);
        n.Normalize();
        piece.m_normals[i] = n;
    }
    piece.m_centroid = (1.0f / static_cast<float>(count)) * sum;
}

}  // namespace

void WorldShape::SetCircle(Vec2 center, float radius) {
    isCircle_ = true;
    pieceCount_ = 0;
    if (!Finite(center) || !std::isfinite(radius)) {
        status_ = Status::NotFinite;
        return;
    }
    if (!(radius > 0.0f)) {
        status_ = Status::Degenerate;
        return;
    }
    circle_.m_p = ToB2(center);
    circle_.m_radius = radius;
    aabb_.lowerBound = {center.x - radius, center.y - radius};
    aabb_.upperBound = {center.x + radius, center.y + radius};
    status_ = Status::Ok;
}

void WorldShape::SetPolygon(std::span<const Vec2> points) {
    isCircle_ = false;
    for (Vec2 p : points)
        if (!Finite(p)) {
            pieceCount_ = 0;
            status_ = Status::NotFinite;
            return;
        }
    // Collect the outline counter-clockwise, welding points that coincide (a projection can fold a
    // turned shape onto a line; the area check below then calls it degenerate).
    const int n = static_cast<int>(points.size());
    double area2 = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 a = points[static_cast<size_t>(i)], b = points[static_cast<size_t>((i + 1) % n)];
        area2 += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        if (i == 0) { minX = maxX = a.x; minY = maxY = a.y; }
        minX = std::min(minX, a.x); maxX = std::max(maxX, a.x);
        minY = std::min(minY, a.y); maxY = std::max(maxY, a.y);
    }
    // No area relative to its size: a shape turned edge-on keeps a sliver of rounding noise, not a shape.
    const double extent = std::max(maxX - minX, maxY - minY);
    if (n < 3 || !(std::fabs(area2) > 1e-6 * extent * extent) || !(std::fabs(area2) > 1e-20)) {
        pieceCount_ = 0;
        status_ = Status::Degenerate;
        return;
    }
    b2Vec2 ccw[64];
    std::vector<b2Vec2> big;
    b2Vec2* out = ccw;
    if (n > 64) {
        big.resize(static_cast<size_t>(n));  // rare: only outlines with more than 64 points allocate
        out = big.data();
    }
    int m = 0;
    const float weld = static_cast<float>(extent) * 1e-6f;
    for (int k = 0; k < n; ++k) {
        int i = area2 > 0 ? k : n - 1 - k;
        b2Vec2 p = ToB2(points[static_cast<size_t>(i)]);
        if (m > 0 && (p - out[m - 1]).Length() <= weld) continue;
        out[m++] = p;
    }
    while (m > 1 && (out[m - 1] - out[0]).Length() <= weld) --m;
    if (m < 3) {
        pieceCount_ = 0;
        status_ = Status::Degenerate;
        return;
    }
    // A fan from the first point: pieces of at most b2_maxPolygonVertices points sharing inner edges.
    const int per = b2_maxPolygonVertices;
    int pieceCount = m <= per ? 1 : (m - 2 + (per - 3)) / (per - 2);
    pieceCount_ = pieceCount;
    if (pieceCount > 1) more_.resize(static_cast<size_t>(pieceCount - 1));
    if (m <= per) {
        FillPiece(first_, out, m);
    } else {
        int start = 1;
        for (int k = 0; k < pieceCount; ++k) {
            int end = std::min(start + per - 2, m - 1);
            b2Vec2 buf[b2_maxPolygonVertices];
            buf[0] = out[0];
            int c = 1;
            for (int i = start; i <= end; ++i) buf[c++] = out[i];
            FillPiece(Piece(k), buf, c);
            start = end;
        }
    }
    aabb_.lowerBound = {minX, minY};
    aabb_.upperBound = {maxX, maxY};
    status_ = Status::Ok;
}

bool WorldShape::TestPoint(Vec2 p) const {
    if (!Ok()) return false;
    b2Vec2 q = ToB2(p);
    if (isCircle_) return circle_.TestPoint(Identity(), q);
    for (int i = 0; i < pieceCount_; ++i)
        if (Piece(i).TestPoint(Identity(), q)) return true;
    return false;
}

bool WorldShape::OverlapsCircle(Vec2 center, float radius) const {
    if (!Ok()) return false;
    if (isCircle_) {
        // Exact for two circles, so touching circles count without GJK's tolerance.
        b2Vec2 d = circle_.m_p - ToB2(center);
        float r = circle_.m_radius + radius;
        return b2Dot(d, d) <= r * r;
    }
    // Box2D's polygon-circle contact test: the face of greatest separation, then its end points.
    // Exact for convex polygons without skin, cheaper than the general distance routine.
    b2CircleShape probe;
    probe.m_p = ToB2(center);
    probe.m_radius = radius;
    b2Manifold m;
    for (int i = 0; i < pieceCount_; ++i) {
        b2CollidePolygonAndCircle(&m, &Piece(i), Identity(), &probe, Identity());
        if (m.pointCount > 0) return true;
    }
    return false;
}

bool WorldShape::Overlaps(const WorldShape& other) const {
    if (!Ok() || !other.Ok()) return false;
    if (other.isCircle_) return OverlapsCircle({other.circle_.m_p.x, other.circle_.m_p.y}, other.circle_.m_radius);
    if (isCircle_) return other.OverlapsCircle({circle_.m_p.x, circle_.m_p.y}, circle_.m_radius);
    for (int i = 0; i < pieceCount_; ++i)
        for (int k = 0; k < other.pieceCount_; ++k)
            if (b2TestOverlap(&Piece(i), 0, &other.Piece(k), 0, Identity(), Identity())) return true;
    return false;
}

bool WorldShape::RayCast(Vec2 origin, Vec2 unitDir, float maxDistance, float& distance) const {
    if (!Ok()) return false;
    if (TestPoint(origin)) {
        distance = 0;
        return true;
    }
    // A unit-long segment with maxFraction as the length: the fraction is then the distance, and every
    // shape of one query sees the same segment, so equal distances compare equal (ties keep order).
    b2RayCastInput in;
    in.p1 = ToB2(origin);
    in.p2 = ToB2(origin + unitDir);
    in.maxFraction = maxDistance;
    const float scale = (in.p2 - in.p1).Length();
    bool hit = false;
    float best = maxDistance;
    b2RayCastOutput outHit;
    if (isCircle_) {
        if (circle_.RayCast(&outHit, in, Identity(), 0)) {
            hit = true;
            best = outHit.fraction;
        }
    } else {
        for (int i = 0; i < pieceCount_; ++i) {
            in.maxFraction = best;
            if (Piece(i).RayCast(&outHit, in, Identity(), 0) && (!hit || outHit.fraction < best)) {
                hit = true;
                best = outHit.fraction;
            }
        }
    }
    if (!hit) return false;
    distance = best * scale;
    return true;
}

}  // namespace rt
