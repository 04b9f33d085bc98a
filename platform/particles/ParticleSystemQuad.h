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

    // Each setter has its getter, which returns what was stored.
    void setEmitterMode(Mode mode) { _mode = mode; }
    Mode getEmitterMode() const { return _mode; }
    // Seconds of emission; DURATION_INFINITY (-1) emits until stopped.
    void setDuration(float duration) { _duration = duration; }
    float getDuration() const { return _duration; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // A smaller total drops the live particles beyond it.
    void setTotalParticles(int total);
    int getTotalParticles() const { return _totalParticles; }
    // Particles per second; 0 stops new particles while the live ones run out their life.
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getEmissionRate() const { return _emissionRate; }
    // Additive: BlendFunc::ADDITIVE; otherwise the texture's alpha decides the blend function.
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return _additive; }
    void setPosVar(const Vec2& v) { _posVar = v; }
    const Vec2& getPosVar() const { return _posVar; }
    void setStartSize(float v) { _startSize = v; }
    float getStartSize() const { return _startSize; }
    void setStartSizeVar(float v) { _startSizeVar = v; }
    float getStartSizeVar() const { return _startSizeVar; }
    // START_SIZE_EQUAL_TO_END_SIZE (-1, the initial value) keeps every particle at its start size.
    void setEndSize(float v) { _endSize = v; }
    float getEndSize() const { return _endSize; }
    void setEndSizeVar(float v) { _endSizeVar = v; }
    float getEndSizeVar() const { return _endSizeVar; }
    // Degrees, clockwise.
    void setStartSpin(float v) { _startSpin = v; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpinVar(float v) { _startSpinVar = v; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setEndSpin(float v) { _endSpin = v; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpinVar(float v) { _endSpinVar = v; }
    float getEndSpinVar() const { return _endSpinVar; }
    // Points per second squared.
    void setGravity(const Vec2& g) { _gravity = g; }
    const Vec2& getGravity() const { return _gravity; }
    void setRadialAccel(float v) { _radialAccel = v; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccelVar(float v) { _radialAccelVar = v; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    // Points per second.
    void setSpeed(float v) { _speed = v; }
    float getSpeed() const { return _speed; }
    void setSpeedVar(float v) { _speedVar = v; }
    float getSpeedVar() const { return _speedVar; }
    // Degrees, counter-clockwise from +x.
    void setAngle(float v) { _angle = v; }
    float getAngle() const { return _angle; }
    void setAngleVar(float v) { _angleVar = v; }
    float getAngleVar() const { return _angleVar; }
    // Seconds.
    void setLife(float v) { _life = v; }
    float getLife() const { return _life; }
    void setLifeVar(float v) { _lifeVar = v; }
    float getLifeVar() const { return _lifeVar; }
    void setStartColor(const Color4F& c) { _startColor = c; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColorVar(const Color4F& c) { _startColorVar = c; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setEndColor(const Color4F& c) { _endColor = c; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColorVar(const Color4F& c) { _endColorVar = c; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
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
