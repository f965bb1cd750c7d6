/*
 * Builds, combines and reads back rotations held as unit quaternions, taking and returning degrees
 * but working in radians. In Quat's product the right factor turns first; Euler and EulerAngles
 * both depend on that order and have to change together.
 */
#include "platform/engine/Math.h"

namespace engine {

float Angle(Vec3 a, Vec3 b) {
    float denom = a.Length() * b.Length();
    // A vector of no length has no direction, so the angle is 0 instead of a division by zero.
    if (denom < 1e-12f) return 0;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return std::acos(std::clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

namespace {

// A turn about an axis of length one, which normalising would leave as it is.
Quat AboutUnitAxis(float degrees, Vec3 n) {
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    return AboutUnitAxis(degrees, axis.Normalized());
}

Quat Quat::Euler(float pitch, float yaw, float roll) {
    return AboutUnitAxis(yaw, Vec3::Up()) * AboutUnitAxis(pitch, Vec3::Right()) *
           AboutUnitAxis(roll, Vec3::Forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.Length() < 0.5f) return Identity();
    Vec3 r = Cross(up, f).Normalized();
    // Up is then parallel to f and their cross product is zero; f = (0, 1, 0) gives r = (-1, 0, 0)
    // and u = (0, 0, 1).
    if (r.Length() < 0.5f) r = Cross(Vec3::Forward(), f).Normalized();  // looking straight up or down
    Vec3 u = Cross(f, r);
    // Rows of the rotation matrix whose columns are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    Quat q;
    float trace = m00 + m11 + m22;
    // Each branch divides by four times a component well away from zero. A half turn about y has
    // trace -1 and w = 0, so the m11 branch takes it, with s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    // Gives the same as q * v * q^-1 with fewer products, but only for a unit quaternion.
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Identity();
}

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to -0.00001 rounds to 360 itself, which must read as 0.
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    float sinPitch = 2 * (w * x - y * z);
    float pitch, yaw, roll;
    // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same
    // axis, so yaw takes the whole turn.
    if (std::fabs(sinPitch) > 0.9999f) {
        pitch = std::copysign(kPi / 2, sinPitch);
        yaw = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        roll = 0;
    } else {
        pitch = std::asin(sinPitch);
        yaw = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        roll = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    }
    return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign is dropped.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat Slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b keeps its rotation but makes the blend go the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Here sin(theta) is too near zero to divide by; a straight blend falls short of length one,
    // hence the normalising.
    if (d > 0.9995f) {
        return Quat{Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)}.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace engine
