// Small value types shared by the whole engine: points, sizes, rectangles, colours, 2D transforms.
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

/// A point or vector in design units (origin bottom left, y up).
struct Vec2 {
    float x = 0.f;
    float y = 0.f;
    constexpr Vec2() = default;
    /// The point (`px`, `py`) in design units.
    constexpr Vec2(float px, float py) : x(px), y(py) {}
    /// Sum of two vectors.
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    /// Difference of two vectors.
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    /// The vector scaled by `s`.
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    /// The vector divided by `s`.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    /// The opposite vector.
    constexpr Vec2 operator-() const { return {-x, -y}; }
    /// Adds `o` in place.
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    /// Subtracts `o` in place.
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    /// Scales by `s` in place.
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    /// True when both coordinates are exactly equal.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    /// True when a coordinate differs.
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
    /// Euclidean length.
    float length() const { return std::sqrt(x * x + y * y); }
    /// Squared length (no square root).
    constexpr float lengthSquared() const { return x * x + y * y; }
    /// Distance to another point.
    float distance(const Vec2& o) const { return (*this - o).length(); }
    /// Dot product with `o`.
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    /// Unit vector in the same direction; zero stays zero.
    Vec2 normalized() const {
        float l = length();
        return l > 0.f ? Vec2(x / l, y / l) : Vec2();
    }
    /// The origin (0, 0).
    static constexpr Vec2 zero() { return {0.f, 0.f}; }
};

/// A width and height in design units.
struct Size {
    float width = 0.f;
    float height = 0.f;
    constexpr Size() = default;
    /// A size of `w` by `h` design units.
    constexpr Size(float w, float h) : width(w), height(h) {}
    /// True when width and height are exactly equal.
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    /// True when width or height differs.
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    /// Both sides scaled by `s`.
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

/// An axis-aligned rectangle: origin is the bottom-left corner.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    /// The rectangle with bottom-left corner (`x`, `y`) and size `w` by `h` (design units).
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    /// Left edge, in design units.
    constexpr float getMinX() const { return origin.x; }
    /// Right edge, in design units.
    constexpr float getMaxX() const { return origin.x + size.width; }
    /// Horizontal middle, in design units.
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    /// Bottom edge, in design units.
    constexpr float getMinY() const { return origin.y; }
    /// Top edge, in design units.
    constexpr float getMaxY() const { return origin.y + size.height; }
    /// Vertical middle, in design units.
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    /// True when the point lies inside or on the border.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    /// True when the two rectangles overlap (touching borders count).
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    /// True when origin and size are exactly equal.
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

/// 8-bit RGB colour (tint).
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    /// The colour with red, green and blue 0..255.
    constexpr Color3B(uint8_t pr, uint8_t pg, uint8_t pb) : r(pr), g(pg), b(pb) {}
    /// True when every channel is equal.
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    /// True when a channel differs.
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    /// Plain white: no tint.
    static constexpr Color3B white() { return {255, 255, 255}; }
    /// Plain black.
    static constexpr Color3B black() { return {0, 0, 0}; }
};

/// 8-bit RGBA colour.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    /// The colour with red, green, blue and alpha 0..255.
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    /// True when every channel is equal.
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

/// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;
    /// Applies the transform to a point.
    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Returns this * o: first o, then this.
    constexpr AffineTransform concat(const AffineTransform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    /// The inverse transform (identity when singular).
    AffineTransform inverse() const {
        float det = a * d - b * c;
        if (det == 0.f) return {};
        float id = 1.f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    /// The transform that changes nothing.
    static constexpr AffineTransform identity() { return {}; }
};

/// Degrees to radians.
constexpr float degToRad(float deg) {
    return deg * 0.01745329251994329577f;
}

} // namespace eng
