/*
 * Grows and fades a ribbon from a list of points kept oldest first. setPosition3D only records the
 * head; update() ages the points and then appends the head, and does nothing until a head has been
 * set. On the drawing side, visit() keeps the parent's world transform, and draw() uses it to turn
 * the points into world-space quads queued as one command.
 */
#include "3d/MotionStreak3D.h"

#include <algorithm>
#include <cmath>

#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "scene/Camera.h"

namespace fw {

namespace {

// Points a streak may hold: what 60 updates a second add over its fade time, bounded so that a
// huge fade time from game data cannot grow the ribbon without end.
constexpr float kPointsPerSecond = 60.0f;
constexpr size_t kMaxPointsLimit = 65536;

// NaN and infinity fail the isfinite test and become 0 like negative values.
float nonNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

}  // namespace

MotionStreak3D* MotionStreak3D::create(float fade, float minSeg, float stroke, const Color3B& color,
                                       Texture2D* texture) {
    auto* streak = new MotionStreak3D();
    if (!streak->initWithFade(fade, minSeg, stroke, color, texture)) {
        delete streak;
        return nullptr;
    }
    streak->autorelease();
    return streak;
}

bool MotionStreak3D::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    if (!init()) return false;
    _fade = nonNegative(fade);
    _minSeg = nonNegative(minSeg);
    _stroke = nonNegative(stroke);
    // The cap is applied while the value is still a float, so the conversion to size_t stays in
    // range. A fade of 0.5 gives 30 + 2 = 32 points; a fade of 0 still leaves room for the two
    // points a segment needs.
    _maxPoints = static_cast<size_t>(std::min(_fade * kPointsPerSecond, static_cast<float>(kMaxPointsLimit))) + 2;
    setTexture(texture);
    setColor(color);
    scheduleUpdate();
    return true;
}

MotionStreak3D::~MotionStreak3D() { safeRelease(_texture); }

void MotionStreak3D::setPosition3D(const Vec3& position) {
    _head = position;
    _headSet = true;
}

void MotionStreak3D::setTexture(Texture2D* texture) {
    // Retained before the old one is released, so that setting the same texture again cannot free
    // it in between.
    safeRetain(texture);
    safeRelease(_texture);
    _texture = texture;
}

// The head stays set, so the next update adds a point wherever it then is. To jump without a
// connecting segment, set the new head before that update.
void MotionStreak3D::reset() { _points.clear(); }

void MotionStreak3D::update(float delta) {
    if (!_headSet) return;
    // Ageing comes first, so that a new point starts with its full life and faded points have
    // already made room under the cap.
    fadePoints(delta);
    addHeadPoint();
}

void MotionStreak3D::fadePoints(float delta) {
    if (delta <= 0.0f) return;
    // With a fade of 0.5 s, a delta of 0.1 s takes 0.2 from each life; a fade of 0 takes the whole
    // life at once.
    const float step = _fade > 0.0f ? delta / _fade : 1.0f;
    for (Point& point : _points) point.life -= step;
    _points.erase(std::remove_if(_points.begin(), _points.end(), [](const Point& p) { return p.life <= 0.0f; }),
                  _points.end());
}

void MotionStreak3D::addHeadPoint() {
    if (_points.size() >= _maxPoints) return;
    // The test is strict: with a minimum segment of 0, even a head at rest adds a point.
    if (!_points.empty() && _points.back().position.distance(_head) < _minSeg) return;
    Point point;
    point.position = _head;
    point.offset = _sweepAxis * (_stroke * 0.5f);
    point.color = getDisplayedColor();
    _points.push_back(point);
}

void MotionStreak3D::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    _parentTransform = parentTransform;
    Node::visit(renderer, parentTransform, parentFlags);
}

void MotionStreak3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)transform;  // the node's own transform is not applied to the ribbon
    if (_points.size() < 2 || !_texture) return;
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    if (!state) return;
    buildRibbon(_parentTransform);
    // Sorted among transparent commands by the head's depth.
    Vec3 headInWorld;
    _parentTransform.transformPoint(_head, &headInWorld);
    Mat4 headTransform;
    Mat4::createTranslation(headInWorld, &headTransform);
    _command.init(_globalZOrder, _texture->getName(), state, _blendFunc, _ribbon.data(), _ribbon.size(), headTransform,
                  flags | FLAGS_RENDER_AS_3D);
    _command.setTransparent(!_opaque);
    renderer->addCommand(&_command);
}

void MotionStreak3D::buildRibbon(const Mat4& parentWorld) {
    const Camera* camera = Camera::getVisitingCamera();
    Vec3 eye;
    if (camera) camera->getNodeToWorldTransform().getTranslation(&eye);
    // draw() comes here only with two points or more, so the division by `last` below is never by
    // zero.
    const float last = static_cast<float>(_points.size() - 1);
    // Corners of every point: + side, then - side.
    auto corner = [&](size_t i, bool plusSide) {
        const Point& point = _points[i];
        V3F_C4B_T2F v;
        parentWorld.transformPoint(plusSide ? point.position + point.offset : point.position - point.offset,
                                   &v.vertices);
        // A life of 0.5 gives 127.5, cut to an alpha of 127.
        const auto alpha = static_cast<uint8_t>(std::clamp(point.life, 0.0f, 1.0f) * 255.0f);
        v.colors = Color4B(point.color.r, point.color.g, point.color.b, alpha);
        v.texCoords = Tex2F{static_cast<float>(i) / last, plusSide ? 0.0f : 1.0f};
        return v;
    };
    _ribbon.resize(_points.size() - 1);
    // Neighbouring quads share an edge, so the corners are carried from one segment to the next
    // instead of being computed twice.
    V3F_C4B_T2F plus = corner(0, true);
    V3F_C4B_T2F minus = corner(0, false);
    for (size_t i = 0; i + 1 < _points.size(); ++i) {
        const V3F_C4B_T2F nextPlus = corner(i + 1, true);
        const V3F_C4B_T2F nextMinus = corner(i + 1, false);
        // Triangles (tl, bl, tr) and (tr, bl, br) are counter-clockwise, that is front-facing, when
        // the normal (bl - tl) x (tr - tl) points at the camera; otherwise the sides swap.
        const Vec3 normal = (minus.vertices - plus.vertices).cross(nextPlus.vertices - plus.vertices);
        // Swapping the sides turns the winding round but not the picture, because each corner
        // carries its own texture coordinate.
        const bool plusOnTop = !camera || normal.dot(eye - plus.vertices) >= 0.0f;
        V3F_C4B_T2F_Quad& quad = _ribbon[i];
        quad.tl = plusOnTop ? plus : minus;
        quad.bl = plusOnTop ? minus : plus;
        quad.tr = plusOnTop ? nextPlus : nextMinus;
        quad.br = plusOnTop ? nextMinus : nextPlus;
        plus = nextPlus;
        minus = nextMinus;
    }
}

}  // namespace fw
