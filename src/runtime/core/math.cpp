#include "runtime/core/math.hpp"

namespace rt {

// The axis may have any length but zero, which gives the identity. A quaternion holds half the
// angle: 90 degrees about z gives w and z of about 0.707.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    float len = axis.Length();
    if (len <= 0) return Identity();
    axis = axis / len;
    float h = degrees * kDegToRad * 0.5f, s = std::sin(h);
    return {std::cos(h), axis.x * s, axis.y * s, axis.z * s};
}

Quat Quat::Euler(Vec3 d) {
    // Applied z first, then x, then y.
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

// fmod keeps the sign, so -90 becomes 270. Values within 0.0001 of 360 snap to 0, so rounding
// noise does not show up as a full turn.
static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}

// x comes from an arcsine and lies within 90 degrees of zero before wrapping, so the angles may
// differ from those given to Euler while the rotation is the same: (120, 0, 0) comes back as about
// (60, 180, 180).
Vec3 Quat::ToEuler() const {
    // Rotation matrix of q = qy * qx * qz; extract x from m21 = -sin(x).
    Quat q = Normalized();
    float m21 = 2 * (q.y * q.z - q.w * q.x);  // row 1 (y), col 2 (z), negated sin of x
    float sx = std::clamp(-m21, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
    } else {  // gimbal lock: put everything into y
        // With x at 90 degrees, y and z turn about the same line and only their difference can be
        // recovered: y 30 and z 10 give y 20 and z 0.
        ey = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
        ez = 0;
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

// Equals q * v * conjugate(q) with fewer multiplications, and holds for unit quaternions only.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
}

Quat Quat::Normalized() const {
    float n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n <= 0) return Identity();
    return {w / n, x / n, y / n, z / n};
}

float Dot(Quat a, Quat b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

float AngleBetween(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value. The cap stops rounding from
    // pushing the dot product above 1, where acos gives NaN.
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

Quat Slerp(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    // Negating b keeps its rotation but takes the shorter arc.
    if (d < 0) { b = {-b.w, -b.x, -b.y, -b.z}; d = -d; }
    // For nearly equal rotations sin(th) approaches zero and the division below loses precision,
    // so blend linearly and renormalise.
    if (d > 0.9995f) {
        Quat r{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        return r.Normalized();
    }
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb}.Normalized();
}

Quat RotationAboutZ(float degrees) { return Quat::AngleAxis(degrees, Vec3{0, 0, 1}); }

Quat EaseRotationTowards(Quat current, Quat target, float fraction) {
    if (!(fraction > 0)) return current;  // also a fraction that is not a number
    if (fraction >= 1) return target.Normalized();
    return Slerp(current, target, fraction);
}

// eps bounds the cosine of half the angle, not degrees: the default 1e-4 accepts rotations up to
// about 1.6 degrees apart.
bool NearlyEqual(Quat a, Quat b, float eps) { return std::fabs(Dot(a.Normalized(), b.Normalized())) >= 1.0f - eps; }

// Scales first, then rotates, then translates. The first three columns are the images of the x, y
// and z axes, each stretched by its own scale.
Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    Vec3 cx = r * Vec3{1, 0, 0}, cy = r * Vec3{0, 1, 0}, cz = r * Vec3{0, 0, 1};
    cx = cx * s.x; cy = cy * s.y; cz = cz * s.z;
    out.m[0][0] = cx.x; out.m[0][1] = cx.y; out.m[0][2] = cx.z; out.m[0][3] = 0;
    out.m[1][0] = cy.x; out.m[1][1] = cy.y; out.m[1][2] = cy.z; out.m[1][3] = 0;
    out.m[2][0] = cz.x; out.m[2][1] = cz.y; out.m[2][2] = cz.z; out.m[2][3] = 0;
    out.m[3][0] = t.x;  out.m[3][1] = t.y;  out.m[3][2] = t.z;  out.m[3][3] = 1;
    return out;
}

Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * b.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

// Takes the point's fourth coordinate as 1, so the translation is added; TransformVector leaves it
// out, as suits directions.
Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vec3 Mat4::TransformVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::InverseAffine() const {
    // Invert the 3x3 part by cofactors, then the translation.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    // The determinant is the product of the scales, so one zero scale is enough to reach the
    // fallback, as is a uniform scale below about 0.0001.
    float det = a * A + b * B + c * C;
    Mat4 r;
    if (std::fabs(det) < 1e-12f) {  // a zero scale: nothing sensible to invert, keep translation only
        r.m[3][0] = -m[3][0]; r.m[3][1] = -m[3][1]; r.m[3][2] = -m[3][2];
        return r;
    }
    float inv = 1.0f / det;
    r.m[0][0] = A * inv; r.m[1][0] = -(b * i - c * h) * inv; r.m[2][0] = (b * f - c * e) * inv;
    r.m[0][1] = B * inv; r.m[1][1] = (a * i - c * g) * inv;  r.m[2][1] = -(a * f - c * d) * inv;
    r.m[0][2] = C * inv; r.m[1][2] = -(a * h - b * g) * inv; r.m[2][2] = (a * e - b * d) * inv;
    // Undoing p = M * q + T gives q = inverse(M) * p - inverse(M) * T. With scale 2 and
    // translation 4, the inverse has scale 0.5 and translation -2.
    Vec3 t = r.TransformVector(Translation());
    r.m[3][0] = -t.x; r.m[3][1] = -t.y; r.m[3][2] = -t.z;
    return r;
}

}  // namespace rt
