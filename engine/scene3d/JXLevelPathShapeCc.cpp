#include "JXLevelPathShapeCc.h"

#include "JXAllModelClasses.h"
#include "JXDebugLog.h"
#include "JXGeometry.h"
#include "JXMath.h"
#include "JXPathSector.h"
#include "JXScreenScene3D.h"
#include "3d/Mesh.h"
#include "JXStaticBodyInfo.h"
#include "gl/GLProgram.h"
#include "renderer/BlendFunc.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <array>

namespace {

// Rings per 1000 scene points of the whole sector, and the fewest a piece has.
constexpr float kRingsPerThousandPoints = 18.0f;
constexpr unsigned kMinRings = 3;
// The texture's v advances by this per scene point of the segment's length.
constexpr float kVPerPoint = 0.0013f;
// Half-width and height in scene points of a border scale of 1.
constexpr float kPointsPerBorderScale = 100.0f;
// Scene points per physics unit.
constexpr float kLevelPathShapeCcPointsPerPhysicsUnit = 50.0f;
// The level path's collision group and the groups it meets (dynamic bodies and sensors).
constexpr int kPieceGroup = 2;
constexpr int kPieceMask = 5;
// The body's triangle mesh keeps three vertices of its own per triangle under 16-bit indices:
// a piece's index list may hold this many entries at most.
constexpr unsigned kMaxBodyVertices = 65536;

// One vertex of a ring: which side (S sign), whether it is raised by H, which way its normal
// faces (n sign), and its u.
struct RingVertex {
    float side;
    float rise;
    float normal;
    float u;
};

constexpr std::array<RingVertex, 2> kStripRing = {{{1.0f, 0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 1.0f, 1.0f}}};
// The face at course level, the side at +S, the far face and the side at -S, each side carrying
// the normal of the face it starts with.
constexpr std::array<RingVertex, 8> kBoxRing = {{
    {1.0f, 0.0f, 1.0f, 0.0f},
    {-1.0f, 0.0f, 1.0f, 0.25f},
    {1.0f, 1.0f, 1.0f, 0.25f},
    {1.0f, 0.0f, 1.0f, 0.5f},
    {1.0f, 1.0f, -1.0f, 0.5f},
    {-1.0f, 1.0f, -1.0f, 0.75f},
    {-1.0f, 1.0f, -1.0f, 0.75f},
    {-1.0f, 0.0f, -1.0f, 1.0f},
}};

// Offsets from the first vertex of ring j; ring j + 1 starts one ring size further.
constexpr std::array<unsigned short, 6> kStripGap = {0, 1, 3, 0, 3, 2};
constexpr std::array<unsigned short, 24> kBoxGap = {0, 1, 9,  0, 9,  8,  2,  3, 11, 2,  11, 10,
                                                    13, 5, 4, 12, 13, 4, 15, 7, 6,  14, 15, 6};

bool isBox(int kind) { return kind == JXPathSegment::kCubeInside || kind == JXPathSegment::kCubeOutside; }

bool drawsGeometry(int kind) { return kind == JXPathSegment::kStrip || isBox(kind); }

int resolvedKind(const std::shared_ptr<JXModelLevelPath>& model, int segmentKind)
{
    if (segmentKind != JXPathSegment::kInherited) return segmentKind;
    return model ? model->getShapeKind() : JXPathSegment::kNone;
}

unsigned indicesPerGap(int kind) { return isBox(kind) ? kBoxGap.size() : kStripGap.size(); }

// 18 rings per 1000 points of the sector's whole length, truncated, at least 3, and at most as
// many as 16-bit indices allow.
unsigned ringCountFor(float sectorLength, int kind)
{
    const float wanted = sectorLength / 1000.0f * kRingsPerThousandPoints;
    if (!(wanted >= static_cast<float>(kMinRings))) return kMinRings;
    const unsigned cap = 1 + kMaxBodyVertices / indicesPerGap(kind);
    if (wanted >= static_cast<float>(cap)) {
        debugLog("[JXLevelPathShapeCc] sector of length %f needs more rings than 16-bit indices hold, using %u",
                 static_cast<double>(sectorLength), cap);
        return cap;
    }
    return static_cast<unsigned>(wanted);
}

// The frame of one ring: centre, half-width side S, rise H, normal and v.
struct RingFrame {
    fw::Vec3 centre;
    fw::Vec3 side;
    fw::Vec3 rise;
    fw::Vec3 normal;
    float v;
};

struct SegmentInput {
    std::array<fw::Vec3, 4> control;
    fw::Mat4 start;
    fw::Mat4 end;
    fw::Vec3 startScale;
    fw::Vec3 endScale;
};

fw::Vec3 levelPathShapeCcNormalised(fw::Vec3 v)
{
    v.normalize();
    return v;
}

RingFrame ringFrame(const SegmentInput& in, const std::vector<fw::Vec3>& points, unsigned j, float vScale)
{
    const unsigned last = static_cast<unsigned>(points.size()) - 1;
    const float t = static_cast<float>(j) / static_cast<float>(last);
    fw::Vec3 back;
    if (j == 0) {
        back = in.control[0] - in.control[1];
    } else if (j == last) {
        back = in.control[2] - in.control[3];
    } else {
        back = points[j] - points[j + 1];
    }
    const fw::Vec3 up = blendUpVector(t, in.start, in.end);
    const float e = easeInOutQuad(t);
    const float width = (1.0f - e) * in.startScale.x + e * in.endScale.x;
    const float height = (1.0f - e) * in.startScale.y + e * in.endScale.y;

    RingFrame frame;
    frame.centre = points[j];
    frame.side = levelPathShapeCcNormalised(back.cross(up)) * (width * kPointsPerBorderScale);
    frame.rise = levelPathShapeCcNormalised(up) * (height * kPointsPerBorderScale);
    frame.normal = frame.side.cross(back);
    frame.v = t * vScale;
    return frame;
}

template <std::size_t Size>
void appendRing(const RingFrame& frame, const std::array<RingVertex, Size>& ring, float riseSign,
                std::vector<float>& vertices)
{
    for (const RingVertex& r : ring) {
        const fw::Vec3 p = frame.centre + frame.side * r.side + frame.rise * (r.rise * riseSign);
        const fw::Vec3 n = frame.normal * r.normal;
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, r.u, frame.v});
    }
}

template <std::size_t Size>
void appendGaps(unsigned ringCount, unsigned ringSize, const std::array<unsigned short, Size>& gap,
                std::vector<unsigned short>& indices)
{
    indices.reserve(static_cast<std::size_t>(ringCount - 1) * Size);
    for (unsigned j = 0; j + 1 < ringCount; ++j) {
        const unsigned base = j * ringSize;
        for (unsigned short offset : gap) indices.push_back(static_cast<unsigned short>(base + offset));
    }
}

fw::MeshVertexAttrib levelPathShapeCcFloatAttribute(int location, int floats)
{
    fw::MeshVertexAttrib attribute;
    attribute.size = floats;
    attribute.vertexAttrib = location;
    attribute.attribSizeBytes = floats * static_cast<int>(sizeof(float));
    return attribute;
}

}  // namespace

JXLevelPathShapeCc::JXLevelPathShapeCc(JXScreenScene3D* screen, const std::shared_ptr<JXModelLevelPath>& model,
                                       const JXPathSector& sector, unsigned segmentIndex)
{
    init();
    m_physicsRecord.levelPathPiece = this;
    const Geometry geometry = buildGeometry(model, sector, segmentIndex);
    m_shapeKind = geometry.kind;
    m_ringCount = geometry.ringCount;
    if (geometry.vertices.empty()) {
        return;  // cylinder and none: an empty piece
    }
    buildMesh(geometry);
    if (model && model->hasPhysics()) {
        createBody(screen, bodyCorners(geometry));
    }
    setLightMask(1u);
}

JXLevelPathShapeCc::~JXLevelPathShapeCc() { releaseBody(); }

JXLevelPathShapeCc::Geometry JXLevelPathShapeCc::buildGeometry(const std::shared_ptr<JXModelLevelPath>& model,
                                                               const JXPathSector& sector, unsigned segmentIndex)
{
    Geometry geometry;
    const std::size_t i = segmentIndex;
    if (i >= sector.segments.size() || 4 * i + 3 >= sector.controlPoints.size() || i + 1 >= sector.transforms.size()) {
        debugLog("[JXLevelPathShapeCc] Error: sector %d has no segment %u, the piece stays empty", sector.id,
                 segmentIndex);
        return geometry;
    }
    geometry.kind = resolvedKind(model, sector.segments[i].shapeKind);
    geometry.ringSize = isBox(geometry.kind) ? kBoxRing.size() : kStripRing.size();
    if (!drawsGeometry(geometry.kind)) {
        return geometry;
    }
    geometry.ringCount = ringCountFor(sector.length, geometry.kind);

    SegmentInput in;
    for (std::size_t k = 0; k < 4; ++k) in.control[k] = sector.controlPoints[4 * i + k];
    in.start = sector.transforms[i];
    in.end = sector.transforms[i + 1];
    in.start.getScale(&in.startScale);
    in.end.getScale(&in.endScale);

    const unsigned n = geometry.ringCount;
    std::vector<fw::Vec3> points(n);
    for (unsigned j = 0; j < n; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(n - 1);
        points[j] = cubicBezierPoint(t, in.control[0], in.control[1], in.control[2], in.control[3]);
    }
    const float vScale = cubicBezierLength(in.control[0], in.control[1], in.control[2], in.control[3]) * kVPerPoint;

    geometry.vertices.reserve(static_cast<std::size_t>(n) * geometry.ringSize * kFloatsPerVertex);
    // The box above the course rises by +H, the one below by -H.
    const float riseSign = geometry.kind == JXPathSegment::kCubeOutside ? -1.0f : 1.0f;
    for (unsigned j = 0; j < n; ++j) {
        const RingFrame frame = ringFrame(in, points, j, vScale);
        if (isBox(geometry.kind)) {
            appendRing(frame, kBoxRing, riseSign, geometry.vertices);
        } else {
            appendRing(frame, kStripRing, riseSign, geometry.vertices);
        }
    }
    if (isBox(geometry.kind)) {
        appendGaps(n, geometry.ringSize, kBoxGap, geometry.indices);
    } else {
        appendGaps(n, geometry.ringSize, kStripGap, geometry.indices);
    }
    return geometry;
}

void JXLevelPathShapeCc::buildMesh(const Geometry& geometry)
{
    const std::vector<fw::MeshVertexAttrib> attributes = {
        levelPathShapeCcFloatAttribute(fw::GLProgram::VERTEX_ATTRIB_POSITION, 3),
        levelPathShapeCcFloatAttribute(fw::GLProgram::VERTEX_ATTRIB_NORMAL, 3),
        levelPathShapeCcFloatAttribute(fw::GLProgram::VERTEX_ATTRIB_TEX_COORD, 2),
    };
    fw::Mesh* mesh = fw::Mesh::create(geometry.vertices, kFloatsPerVertex, geometry.indices, attributes);
    if (!mesh) {
        return;
    }
    mesh->setTransparent(false);
    addMesh(mesh);
    setBlendFunc(fw::BlendFunc::DISABLE);
}

// The position of every index's vertex, in index order, in physics units.
std::vector<fw::Vec3> JXLevelPathShapeCc::bodyCorners(const Geometry& geometry)
{
    std::vector<fw::Vec3> corners;
    corners.reserve(geometry.indices.size());
    for (unsigned short index : geometry.indices) {
        const float* p = &geometry.vertices[static_cast<std::size_t>(index) * kFloatsPerVertex];
        corners.emplace_back(p[0] / kLevelPathShapeCcPointsPerPhysicsUnit, p[1] / kLevelPathShapeCcPointsPerPhysicsUnit, p[2] / kLevelPathShapeCcPointsPerPhysicsUnit);
    }
    return corners;
}

void JXLevelPathShapeCc::getWorldTransform(btTransform& worldTransform) const { (void)worldTransform; }

void JXLevelPathShapeCc::setWorldTransform(const btTransform& worldTransform) { (void)worldTransform; }

void JXLevelPathShapeCc::createBody(JXScreenScene3D* screen, const std::vector<fw::Vec3>& corners)
{
    releaseBody();
    if (corners.size() < 3) {
        return;
    }
    // 16-bit indices, four-component vertices; every triangle keeps vertices of its own.
    m_triangleMesh = new btTriangleMesh(false, true);
    for (std::size_t k = 0; k + 2 < corners.size(); k += 3) {
        const fw::Vec3& a = corners[k];
        const fw::Vec3& b = corners[k + 1];
        const fw::Vec3& c = corners[k + 2];
        m_triangleMesh->addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), btVector3(c.x, c.y, c.z),
                                    false);
    }
    m_shape = new btBvhTriangleMeshShape(m_triangleMesh, true, true);

    // A static body; Bullet asks this motion state for the start transform, which it leaves at
    // the identity. btRigidBody's own allocator gives the 16-byte alignment.
    m_body = new btRigidBody(staticBodyInfo(this, m_shape));
    m_body->setUserPointer(&m_physicsRecord);

    m_physicsWorld = screen ? screen->getBulletWorld() : nullptr;
    if (m_physicsWorld) m_physicsWorld->addRigidBody(m_body, kPieceGroup, kPieceMask);
}

void JXLevelPathShapeCc::releaseBody()
{
    if (m_body && m_physicsWorld) m_physicsWorld->removeRigidBody(m_body);
    delete m_body;
    delete m_shape;
    delete m_triangleMesh;
    m_body = nullptr;
    m_shape = nullptr;
    m_triangleMesh = nullptr;
    m_physicsWorld = nullptr;
}
