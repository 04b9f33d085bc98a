#pragma once
// A gravity-mode particle emitter drawn as textured quads. Each value with a variance is
// value + variance x U(-1, 1) from the shared RandomHelper engine. FREE particles stay where they
// were emitted in the world, RELATIVE particles stay put in the parent's space, GROUPED particles
// move with the emitter.
//
// The system schedules its own update (priority 1) when it enters; after unscheduleUpdate() it
// is stepped by hand (update(dt) is public) and later entries no longer schedule it.
#include <vector>

#include "base/Color.h"
#include "base/Vec2.h"
#include "renderer/BlendFunc.h"
#include "renderer/QuadCommand.h"
#include "renderer/VertexTypes.h"
#include "scene/Node.h"

namespace fw {

class GLProgramState;
class Texture2D;

class ParticleSystemQuad : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    static constexpr float DURATION_INFINITY = -1.0f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;

    static ParticleSystemQuad* create();
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles);
    ~ParticleSystemQuad() override;

    void setEmitterMode(Mode mode) { _mode = mode; }
    void setDuration(float duration) { _duration = duration; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setTotalParticles(int total);
    int getTotalParticles() const { return _totalParticles; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    void setBlendAdditive(bool additive);
    void setPosVar(const Vec2& v) { _posVar = v; }
    void setStartSize(float v) { _startSize = v; }
    void setStartSizeVar(float v) { _startSizeVar = v; }
    void setEndSize(float v) { _endSize = v; }
    void setEndSizeVar(float v) { _endSizeVar = v; }
    void setStartSpin(float v) { _startSpin = v; }
    void setStartSpinVar(float v) { _startSpinVar = v; }
    void setEndSpin(float v) { _endSpin = v; }
    void setEndSpinVar(float v) { _endSpinVar = v; }
    void setGravity(const Vec2& g) { _gravity = g; }
    void setRadialAccel(float v) { _radialAccel = v; }
    void setRadialAccelVar(float v) { _radialAccelVar = v; }
    void setSpeed(float v) { _speed = v; }
    void setSpeedVar(float v) { _speedVar = v; }
    // Degrees, counter-clockwise from +x.
    void setAngle(float v) { _angle = v; }
    void setAngleVar(float v) { _angleVar = v; }
    void setLife(float v) { _life = v; }
    void setLifeVar(float v) { _lifeVar = v; }
    void setStartColor(const Color4F& c) { _startColor = c; }
    void setStartColorVar(const Color4F& c) { _startColorVar = c; }
    void setEndColor(const Color4F& c) { _endColor = c; }
    void setEndColorVar(const Color4F& c) { _endColorVar = c; }
    void setPositionType(PositionType type) { _positionType = type; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void stopSystem();
    void resetSystem();
    bool isActive() const { return _active; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    void update(float dt) override;

    void onEnter() override;
    void onExit() override;
    void unscheduleUpdate() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    struct Particle {
        Vec2 pos;
        Vec2 startPos;
        Color4F color;
        Color4F deltaColor;
        float size = 0;
        float deltaSize = 0;
        float rotation = 0;
        float deltaRotation = 0;
        float timeToLive = 0;
        Vec2 dir;
        float radialAccel = 0;
    };

    ParticleSystemQuad() = default;
    void addParticle();
    Vec2 emitterOrigin() const;
    void updateBlendFunc();

    Mode _mode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;
    float _duration = DURATION_INFINITY;
    float _elapsed = 0;
    float _emitCounter = 0;
    float _emissionRate = 0;
    int _totalParticles = 0;
    bool _active = true;
    bool _manualUpdate = false;
    bool _additive = false;
    bool _blendSetByUser = false;
    Vec2 _posVar;
    Vec2 _gravity;
    float _speed = 0, _speedVar = 0, _angle = 0, _angleVar = 0;
    float _radialAccel = 0, _radialAccelVar = 0;
    float _life = 0, _lifeVar = 0;
    float _startSize = 0, _startSizeVar = 0, _endSize = START_SIZE_EQUAL_TO_END_SIZE, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    Color4F _startColor{1, 1, 1, 1}, _startColorVar, _endColor{1, 1, 1, 1}, _endColorVar;
    Texture2D* _texture = nullptr;            // retained
    GLProgramState* _programState = nullptr;  // retained
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<Particle> _particles;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    QuadCommand _quadCommand;
};

}  // namespace fw
