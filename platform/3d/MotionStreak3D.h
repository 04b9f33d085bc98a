#pragma once
// A fading ribbon drawn behind a moving point (the head) in 3D. setPosition3D moves the head; the
// node itself does not move: the head and the ribbon's points are in the parent's space, and the
// parent's world transform places them.
//
// Every update ages the points (a point lives `fade` seconds; its alpha falls from 255 to 0) and
// adds the head as a new point when there is none yet or the head is at least the minimum segment
// away from the newest point. Each point becomes two ribbon corners, point +- sweep axis x stroke
// / 2, with the sweep axis and the node's displayed colour of the moment the point was added. The
// texture's u runs along the ribbon (0 at the oldest point, 1 at the newest), v across it (0 on the
// + side). A zero sweep axis gives a ribbon of no width.
//
// The ribbon is queued as one quad per segment in world space, each wound to face the camera
// drawing it (so face culling left on by a mesh cannot hide it): consecutive streaks of one
// texture and blend function are drawn together, like sprites. A streak is transparent at start:
// sorted with the transparent 3D commands, blended with its blend function (ALPHA_NON_PREMULTIPLIED
// at start), writing no depth. setOpaque(true) queues it with the opaque 3D commands instead: depth
// written, no blending.
#include <cstdint>
#include <vector>

#include "base/Color.h"
#include "base/Vec3.h"
#include "renderer/BlendProtocol.h"
#include "renderer/QuadCommand.h"
#include "renderer/VertexTypes.h"
#include "scene/Node.h"

namespace fw {

class Texture2D;

class MotionStreak3D : public Node, public BlendProtocol {
public:
    // fade in seconds, minSeg and stroke in the parent's units. Non-finite or negative values count
    // as 0 (a streak that fades at once, or a ribbon of no width). A streak without texture draws
    // nothing.
    static MotionStreak3D* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);
    ~MotionStreak3D() override;

    void setPosition3D(const Vec3& position) override;
    const Vec3& getHead() const { return _head; }
    void setSweepAxis(const Vec3& axis) { _sweepAxis = axis; }
    const Vec3& getSweepAxis() const { return _sweepAxis; }
    void setOpaque(bool opaque) { _opaque = opaque; }
    bool isOpaque() const { return _opaque; }
    // Retained.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    // Drops every point; the ribbon starts again from the head's next position.
    void reset();
    size_t getPointCount() const { return _points.size(); }

    void update(float delta) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    MotionStreak3D() = default;
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

private:
    struct Point {
        Vec3 position;
        Vec3 offset;  // sweep axis x stroke / 2 when added
        Color3B color;
        float life = 1.0f;  // 1 when added, 0 when faded
    };

    void fadePoints(float delta);
    void addHeadPoint();
    // One world-space quad per segment, facing the visiting camera.
    void buildRibbon(const Mat4& parentWorld);

    float _fade = 0.0f;
    float _minSeg = 0.0f;
    float _stroke = 0.0f;
    size_t _maxPoints = 2;
    Texture2D* _texture = nullptr;  // retained
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool _opaque = false;
    Vec3 _sweepAxis;
    Vec3 _head;
    bool _headSet = false;
    std::vector<Point> _points;  // oldest first
    Mat4 _parentTransform;       // the parent's world transform of this visit
    std::vector<V3F_C4B_T2F_Quad> _ribbon;  // world space, as of the last draw
    QuadCommand _command;
};

}  // namespace fw
