#include "3d/MotionStreak3D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"
#include "gl/GLStateCache.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace fw {

namespace {

// Points a streak may hold: what 60 updates a second add over its fade time, bounded so that a
// huge fade time from game data cannot grow the ribbon without end.
constexpr float kPointsPerSecond = 60.0f;
constexpr size_t kMaxPointsLimit = 65536;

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
    _maxPoints = static_cast<size_t>(std::min(_fade * kPointsPerSecond, static_cast<float>(kMaxPointsLimit))) + 2;
    setTexture(texture);
    setColor(color);
    _command.func = [this] { drawRibbon(); };
    scheduleUpdate();
    return true;
}

MotionStreak3D::~MotionStreak3D() { safeRelease(_texture); }

void MotionStreak3D::setPosition3D(const Vec3& position) {
    _head = position;
    _headSet = true;
}

void MotionStreak3D::setTexture(Texture2D* texture) {
    safeRetain(texture);
    safeRelease(_texture);
    _texture = texture;
}

void MotionStreak3D::reset() { _points.clear(); }

void MotionStreak3D::update(float delta) {
    if (!_headSet) return;
    fadePoints(delta);
    addHeadPoint();
}

void MotionStreak3D::fadePoints(float delta) {
    if (delta <= 0.0f) return;
    const float step = _fade > 0.0f ? delta / _fade : 1.0f;
    for (Point& point : _points) point.life -= step;
    _points.erase(std::remove_if(_points.begin(), _points.end(), [](const Point& p) { return p.life <= 0.0f; }),
                  _points.end());
}

void MotionStreak3D::addHeadPoint() {
    if (_points.size() >= _maxPoints) return;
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
    if (_points.size() < 2 || !_texture) return;
    (void)transform;  // the node's own transform is not applied to the ribbon
    buildRibbon(_parentTransform);
    // Sorted among transparent commands by the head's depth.
    Vec3 headInWorld;
    _parentTransform.transformPoint(_head, &headInWorld);
    Mat4 headTransform;
    Mat4::createTranslation(headInWorld, &headTransform);
    _command.init(_globalZOrder, headTransform, flags | FLAGS_RENDER_AS_3D);
    _command.setTransparent(!_opaque);
    renderer->addCommand(&_command);
}

void MotionStreak3D::buildRibbon(const Mat4& parentWorld) {
    _ribbon.resize(_points.size() * 2);
    const float last = static_cast<float>(_points.size() - 1);
    for (size_t i = 0; i < _points.size(); ++i) {
        const Point& point = _points[i];
        const float u = static_cast<float>(i) / last;
        const auto alpha = static_cast<uint8_t>(std::clamp(point.life, 0.0f, 1.0f) * 255.0f);
        const Color4B color(point.color.r, point.color.g, point.color.b, alpha);
        V3F_C4B_T2F& plus = _ribbon[i * 2];
        V3F_C4B_T2F& minus = _ribbon[i * 2 + 1];
        parentWorld.transformPoint(point.position + point.offset, &plus.vertices);
        parentWorld.transformPoint(point.position - point.offset, &minus.vertices);
        plus.colors = minus.colors = color;
        plus.texCoords = Tex2F{u, 0.0f};
        minus.texCoords = Tex2F{u, 1.0f};
    }
}

void MotionStreak3D::drawRibbon() {
    if (_ribbon.empty() || !_texture) return;
    // The corners are in world space: the program maps them with the projection alone.
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    if (!state) return;
    state->apply(Mat4::IDENTITY);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(_opaque ? GL_TRUE : GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (_blendFunc == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    }
    GL::bindTexture2D(_texture->getName());
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    constexpr auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
    const auto* base = reinterpret_cast<const char*>(_ribbon.data());
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V3F_C4B_T2F, vertices));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(V3F_C4B_T2F, colors));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V3F_C4B_T2F, texCoords));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(_ribbon.size()));
}

}  // namespace fw
