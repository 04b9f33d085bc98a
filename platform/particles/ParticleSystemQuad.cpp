/*
 * Emits particles at a set rate, moves them and turns them into textured quads. update first adds
 * particles through addParticle, then ages, moves or removes the live ones; draw only reads that
 * list. A particle gets its start values and per-second changes once, at birth, so new life,
 * speed, size, spin or colour settings reach later particles only, while gravity is read at each
 * step. Birth and drawing both measure from emitterOrigin, which is what sets the position types
 * apart.
 */
#include "particles/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "base/RandomHelper.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace fw {

namespace {

constexpr float kParticleDegToRad = 0.017453292f;

// U(-1, 1).
float randomMinus1To1() {
    std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
    return distribution(RandomHelper::getEngine());
}

float clamp01(float v) { return std::max(0.0f, std::min(1.0f, v)); }

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create() {
    auto* system = new ParticleSystemQuad();
    if (!system->init()) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystemQuad::init() { return initWithTotalParticles(150); }

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles) {
    if (numberOfParticles < 0) return false;
    setTotalParticles(numberOfParticles);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    GLProgramState* state =
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    // Retained before the old one is released: on a repeated call both can be the same object,
    // which releasing first could destroy.
    safeRetain(state);
    safeRelease(_programState);
    _programState = state;
    _active = true;
    return true;
}

ParticleSystemQuad::~ParticleSystemQuad() {
    safeRelease(_texture);
    safeRelease(_programState);
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    safeRetain(texture);
    safeRelease(_texture);
    _texture = texture;
    updateBlendFunc();
}

void ParticleSystemQuad::setTotalParticles(int total) {
    _totalParticles = std::max(0, total);
    // The total comes from game data: room for a huge one is not taken up front (it could not be
    // had); the list grows with the particles actually alive.
    constexpr int kReservedAtMost = 10000;
    _particles.reserve(static_cast<size_t>(std::min(_totalParticles, kReservedAtMost)));
    // Cuts from the end of the list, which need not hold the newest particles: removal in update
    // moves the last one into the gap.
    if (static_cast<int>(_particles.size()) > _totalParticles) _particles.resize(static_cast<size_t>(_totalParticles));
}

void ParticleSystemQuad::setBlendAdditive(bool additive) {
    _additive = additive;
    _blendSetByUser = false;
    updateBlendFunc();
}

// Runs again when the texture changes or the additive flag is set, because the choice depends on
// both. No texture counts as premultiplied.
void ParticleSystemQuad::updateBlendFunc() {
    if (_additive) {
        _blendFunc = BlendFunc::ADDITIVE;
    } else if (!_texture || _texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    } else {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

// Ends emission only: update goes on moving the live particles until they expire, whereas
// resetSystem empties the list.
void ParticleSystemQuad::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystemQuad::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    if (!_manualUpdate) scheduleUpdateWithPriority(1);
}

void ParticleSystemQuad::onExit() {
    // Node's version is called directly because the override also sets _manualUpdate, which would
    // keep the next onEnter from scheduling the update again.
    Node::unscheduleUpdate();
    Node::onExit();
}

void ParticleSystemQuad::unscheduleUpdate() {
    _manualUpdate = true;
    Node::unscheduleUpdate();
}

// The point particles are measured from: the node's origin in the world for FREE, its position in
// the parent for RELATIVE, and a constant zero for GROUPED, whose particles therefore follow the
// node.
Vec2 ParticleSystemQuad::emitterOrigin() const {
    if (_positionType == PositionType::FREE) return convertToWorldSpace(Vec2(0, 0));
    if (_positionType == PositionType::RELATIVE) return _position;
    return Vec2(0, 0);
}

void ParticleSystemQuad::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.0f, _life + _lifeVar * randomMinus1To1());
    p.pos = Vec2(_posVar.x * randomMinus1To1(), _posVar.y * randomMinus1To1());
    auto color = [](const Color4F& value, const Color4F& var) {
        return Color4F(clamp01(value.r + var.r * randomMinus1To1()), clamp01(value.g + var.g * randomMinus1To1()),
                       clamp01(value.b + var.b * randomMinus1To1()), clamp01(value.a + var.a * randomMinus1To1()));
    };
    const Color4F start = color(_startColor, _startColorVar);
    const Color4F end = color(_endColor, _endColorVar);
    p.color = start;
    // A life of zero would divide by zero below; 1 replaces it for the rates only, and update
    // removes such a particle in its first step.
    const float life = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);
    const float startSize = std::max(0.0f, _startSize + _startSizeVar * randomMinus1To1());
    p.size = startSize;
    // deltaSize is a change per second: 10 to 30 over a life of 2 s gives 10. With the sentinel it
    // stays 0 and no random value is drawn.
    if (_endSize != START_SIZE_EQUAL_TO_END_SIZE) {
        const float endSize = std::max(0.0f, _endSize + _endSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / life;
    }
    const float startSpin = _startSpin + _startSpinVar * randomMinus1To1();
    const float endSpin = _endSpin + _endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    p.startPos = emitterOrigin();
    const float angle = (_angle + _angleVar * randomMinus1To1()) * kParticleDegToRad;
    const float speed = _speed + _speedVar * randomMinus1To1();
    p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = _radialAccel + _radialAccelVar * randomMinus1To1();
    _particles.push_back(p);
}

void ParticleSystemQuad::update(float dt) {
    if (_active && _emissionRate > 0.0f) {
        const float rate = 1.0f / _emissionRate;
        // At 50 particles a second rate is 0.02 s, so a step of 0.05 s emits two and carries 0.01
        // over. The counter stands still while the list is full, so that waiting time does not
        // cause a burst later.
        if (static_cast<int>(_particles.size()) < _totalParticles) _emitCounter += dt;
        while (static_cast<int>(_particles.size()) < _totalParticles && _emitCounter > rate) {
            addParticle();
            _emitCounter -= rate;
        }
        _elapsed += dt;
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last particle fills the gap, and i stays put because that one has not been
            // stepped yet. List order is not kept.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        Vec2 radial = p.pos;
        // A particle exactly at its origin has no outward direction, so gravity alone acts on it.
        if (radial.x != 0.0f || radial.y != 0.0f) radial.normalize();
        const Vec2 accel = radial * p.radialAccel + _gravity;
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_texture || !_programState || _particles.empty()) return;
    const Vec2 origin = emitterOrigin();
    const bool premultiply = _texture->hasPremultipliedAlpha();
    // Drawn once more before the queued draw ran (a capture into a render texture): the queued
    // command keeps its quads and this draw gets a copy of its own.
    const bool drawnAgain = renderer->isQueued(&_quadCommand);
    std::vector<V3F_C4B_T2F_Quad> again;
    std::vector<V3F_C4B_T2F_Quad>& quads = drawnAgain ? again : _quads;
    quads.resize(_particles.size());
    for (size_t i = 0; i < _particles.size(); ++i) {
        const Particle& p = _particles[i];
        // Particle positions are relative to the origin they were emitted from; express them in
        // the node's space now that the emitter may have moved.
        Vec2 pos = p.pos;
        if (_positionType != PositionType::GROUPED) {
            // A FREE particle emitted with the node at x = 100 and drawn with it at 130 shifts by
            // -30, which keeps it in place in the world (node neither rotated nor scaled).
            const Vec2 shift = p.startPos - origin;
            pos += shift;
        }
        const float half = p.size / 2.0f;
        // Spin is clockwise, while the corner formula turns counter-clockwise for positive angles,
        // hence the minus.
        const float r = -p.rotation * kParticleDegToRad;
        const float c = std::cos(r), s = std::sin(r);
        auto corner = [&](float x, float y) {
            Vec3 v(pos.x + x * c - y * s, pos.y + x * s + y * c, 0.0f);
            transform.transformPoint(&v);
            return v;
        };
        const float a = clamp01(p.color.a);
        // A premultiplied texture needs its tint scaled by alpha too: red 1 at alpha 0.5 becomes
        // 127, against 255 with straight alpha.
        const float m = premultiply ? a : 1.0f;
        const Color4B color(static_cast<uint8_t>(clamp01(p.color.r) * m * 255.0f),
                            static_cast<uint8_t>(clamp01(p.color.g) * m * 255.0f),
                            static_cast<uint8_t>(clamp01(p.color.b) * m * 255.0f), static_cast<uint8_t>(a * 255.0f));
        V3F_C4B_T2F_Quad& q = quads[i];
        q.bl = {corner(-half, -half), color, {0.0f, 1.0f}};
        q.br = {corner(half, -half), color, {1.0f, 1.0f}};
        q.tl = {corner(-half, half), color, {0.0f, 0.0f}};
        q.tr = {corner(half, half), color, {1.0f, 0.0f}};
    }
    if (drawnAgain) {
        renderer->addTransientCommand(QuadCommand::createWithCopy(_globalZOrder, _texture->getName(), _programState,
                                                                  _blendFunc, quads.data(), quads.size(), transform,
                                                                  flags));
        return;
    }
    // Passes the storage of _quads itself, so the vector must stay untouched while the command is
    // queued.
    _quadCommand.init(_globalZOrder, _texture->getName(), _programState, _blendFunc, _quads.data(), _quads.size(),
                      transform, flags);
    renderer->addCommand(&_quadCommand);
}

}  // namespace fw
