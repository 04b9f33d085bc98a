#include "JXAnimation3D.h"

#include <msgpack.hpp>

#include "JXModelKeyframeAnimation.h"

#include "3d/Animation3DCache.h"
#include "fs/FileUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// msgpack-c's zone chunk size for the file's objects.
constexpr std::size_t kAnimation3DZoneChunkSize = 8192;
// The format nests root map > nodes > node map > frames > frame map > value array; anything much
// deeper is not an animation, and the limit keeps hostile nesting from exhausting the stack.
constexpr std::size_t kMaxDepth = 16;
constexpr float kAnimation3DPointsPerUnit = 50.0f;

using ObjectMap = JXAnimation3D::ObjectMap;

struct FreeBytes {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};

// One whole MessagePack object from the start of the bytes (later bytes are ignored). A truncated
// or broken object, and one nested beyond the limit, read as nil.
msgpack::object unpackRoot(msgpack::zone& zone, const unsigned char* bytes, std::size_t size)
{
    const std::size_t most = std::min<std::size_t>(size, UINT32_MAX);
    const msgpack::unpack_limit limit(most, most / 2, most, most, most, kMaxDepth);
    std::size_t offset = 0;
    bool referenced = false;
    try {
        return msgpack::unpack(zone, reinterpret_cast<const char*>(bytes), size, offset, referenced, nullptr, nullptr,
                               limit);
    } catch (const msgpack::unpack_error&) {
        return msgpack::object();
    }
}

// The entry of a text key; msgpack::type_error when it is missing.
const msgpack::object& required(const ObjectMap& map, const std::string& key)
{
    auto found = map.find(key);
    if (found == map.end()) throw msgpack::type_error();
    return found->second;
}

// What one node entry's frames add to the three channels: the file's values turned into stored
// keys by the layout's rule.
class KeyRule {
public:
    virtual ~KeyRule() = default;
    virtual fw::Vec3 position(const fw::Vec3& value) = 0;
    virtual fw::Quaternion rotation(const fw::Quaternion& value) = 0;
    virtual fw::Vec3 scale(const fw::Vec3& value) = 0;
};

// Absolute keys; a node animation's positions in scene points.
class AbsoluteKeys : public KeyRule {
public:
    explicit AbsoluteKeys(bool skeletal) : m_skeletal(skeletal) {}
    fw::Vec3 position(const fw::Vec3& value) override { return m_skeletal ? value : value * kAnimation3DPointsPerUnit; }
    fw::Quaternion rotation(const fw::Quaternion& value) override { return value; }
    fw::Vec3 scale(const fw::Vec3& value) override { return value; }

private:
    bool m_skeletal;
};

// A node animation of the older layout: each channel relative to its first key in this node
// entry. A zero component of the first scale divides by zero; the framework refuses the result.
class RelativeKeys : public KeyRule {
public:
    fw::Vec3 position(const fw::Vec3& value) override
    {
        if (!m_firstPosition) {
            m_firstPosition = value;
            return fw::Vec3(0.0f, 0.0f, 0.0f);
        }
        return value * kAnimation3DPointsPerUnit - *m_firstPosition * kAnimation3DPointsPerUnit;
    }
    fw::Quaternion rotation(const fw::Quaternion& value) override
    {
        if (!m_firstRotation) {
            m_firstRotation = value;
            return fw::Quaternion::identity();
        }
        return *m_firstRotation * value;
    }
    fw::Vec3 scale(const fw::Vec3& value) override
    {
        if (!m_firstScale) {
            m_firstScale = value;
            return fw::Vec3(1.0f, 1.0f, 1.0f);
        }
        return fw::Vec3(value.x / m_firstScale->x, value.y / m_firstScale->y, value.z / m_firstScale->z);
    }

private:
    std::optional<fw::Vec3> m_firstPosition;
    std::optional<fw::Quaternion> m_firstRotation;
    std::optional<fw::Vec3> m_firstScale;
};

// The frames of one node entry, in file order, appended to the lists of its name.
void readFrames(const std::string& name, const msgpack::object_array& frames, KeyRule& rule, fw::Animation3DData& data)
{
    for (std::uint32_t i = 0; i < frames.size; ++i) {
        const ObjectMap frame = frames.ptr[i].as<ObjectMap>();
        const float time = required(frame, "time").as<float>();
        if (auto found = frame.find("position"); found != frame.end()) {
            data._translationKeys[name].emplace_back(time, rule.position(JXAnimation3D::readVec3(found->second)));
        }
        if (auto found = frame.find("rotation"); found != frame.end()) {
            data._rotationKeys[name].emplace_back(time, rule.rotation(JXAnimation3D::readQuaternion(found->second)));
        }
        if (auto found = frame.find("scale"); found != frame.end()) {
            data._scaleKeys[name].emplace_back(time, rule.scale(JXAnimation3D::readVec3(found->second)));
        }
    }
}

// Every node entry of "nodes", each with a rule of its own from makeRule.
template <class MakeRule>
bool readNodes(const ObjectMap& root, fw::Animation3DData& data, MakeRule makeRule)
{
    auto nodes = root.find("nodes");
    if (nodes == root.end()) return false;
    const msgpack::object_array& entries = JXAnimation3D::readObjectArray(nodes->second);
    for (std::uint32_t i = 0; i < entries.size; ++i) {
        const ObjectMap node = entries.ptr[i].as<ObjectMap>();
        const std::string name = required(node, "name").as<std::string>();
        const msgpack::object_array& frames = JXAnimation3D::readObjectArray(required(node, "frames"));
        auto rule = makeRule();
        readFrames(name, frames, *rule, data);
    }
    return true;
}

std::vector<float> readNumbers(const msgpack::object& object, std::size_t count)
{
    std::vector<float> numbers = object.as<std::vector<float>>();
    if (numbers.size() != count) throw msgpack::type_error();
    return numbers;
}

}  // namespace

fw::Animation3D* JXAnimation3D::create(const std::shared_ptr<JXModelKeyframeAnimation>& model, bool skeletal)
{
    if (!model) return nullptr;
    const std::string lookupKey = fw::FileUtils::getInstance()->fullPathForFilename(model->getPath()) + "#" + model->getName();
    if (fw::Animation3D* cached = fw::Animation3DCache::getInstance()->getAnimation(lookupKey)) {
        return cached;
    }
    auto* animation = new JXAnimation3D();
    if (!animation->initWithModel(model, skeletal)) {
        delete animation;
        return nullptr;
    }
    animation->autorelease();
    return animation;
}

bool JXAnimation3D::initWithModel(const std::shared_ptr<JXModelKeyframeAnimation>& model, bool skeletal)
{
    if (!model) return false;
    const std::string path = model->getPath();
    ssize_t size = 0;
    std::unique_ptr<unsigned char, FreeBytes> bytes(fw::FileUtils::getInstance()->getFileData(path, "rt", &size));
    if (!bytes || size <= 0) return false;

    fw::Animation3DData data;
    data._totalTime = model->getDuration();
    try {
        readFileBytes(bytes.get(), static_cast<std::size_t>(size), skeletal, data);
    } catch (...) {
        // msgpack's type and unpack errors and allocation failures alike: the file is invalid.
        return false;
    }
    bytes.reset();
    if (!init(data)) return false;
    fw::Animation3DCache::getInstance()->addAnimation(path + "#" + model->getName(), this);
    return true;
}

void JXAnimation3D::readFileBytes(const unsigned char* bytes, std::size_t size, bool skeletal, fw::Animation3DData& data)
{
    msgpack::zone zone(kAnimation3DZoneChunkSize);
    const ObjectMap root = unpackRoot(zone, bytes, size).as<ObjectMap>();
    if (root.empty()) throw msgpack::type_error();
    std::string version;
    if (auto found = root.find("version"); found != root.end()) version = found->second.as<std::string>();
    const bool read = version.empty() ? readLegacyAnimationNodes(root, skeletal, data)
                                      : readAnimationNodes(root, skeletal, data);
    if (!read) throw msgpack::type_error();
}

bool JXAnimation3D::readAnimationNodes(const ObjectMap& root, bool skeletal, fw::Animation3DData& data)
{
    return readNodes(root, data, [skeletal] { return std::make_unique<AbsoluteKeys>(skeletal); });
}

bool JXAnimation3D::readLegacyAnimationNodes(const ObjectMap& root, bool skeletal, fw::Animation3DData& data)
{
    return readNodes(root, data, [skeletal]() -> std::unique_ptr<KeyRule> {
        if (skeletal) return std::make_unique<AbsoluteKeys>(true);
        return std::make_unique<RelativeKeys>();
    });
}

fw::Vec3 JXAnimation3D::readVec3(const msgpack::object& object)
{
    const std::vector<float> n = readNumbers(object, 3);
    return fw::Vec3(n[0], n[1], n[2]);
}

fw::Quaternion JXAnimation3D::readQuaternion(const msgpack::object& object)
{
    const std::vector<float> n = readNumbers(object, 4);
    return fw::Quaternion(n[0], n[1], n[2], n[3]);
}

const msgpack::object_array& JXAnimation3D::readObjectArray(const msgpack::object& object)
{
    if (object.type != msgpack::type::ARRAY) throw msgpack::type_error();
    return object.via.array;
}
