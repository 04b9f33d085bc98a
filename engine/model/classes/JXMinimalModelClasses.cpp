/*
 * Keeps a level path's mesh settings in named attributes and, beside them, an ordered map from
 * child id to path parameter. The first constructor creates the attributes; the copying one finds
 * them again by name, so both must spell the names alike. The getters fall back to empty, zero or
 * false when an attribute pointer is null. The map is no attribute, so collectKeys, pack and
 * unpack each run the base class first and then handle its key themselves.
 */
#include "JXMinimalModelClasses.h"

#include "JXMessagePackMap.h"

#include <limits>

// ---- Level path ------------------------------------------------------------------------------

JXModelLevelPath::JXModelLevelPath(const std::string& name) : JXModelEntity(name)
{
    // Creation order, which is also the order the attributes are saved in.
    m_texture = new JXAttributeSprite("Texture", this);
    m_shape = new JXAttributeStringList("Shape", this);
    m_physics = new JXAttributeBool("Physics", this);
    m_material = new JXAttributeStringList("Material", this);
    m_incandescence = new JXAttributeFloat("Incandescence", this);
    m_specularIntensity = new JXAttributeFloat("Specular Intensity", this);
    m_specularHardness = new JXAttributeFloat("Specular Hardness", this);
    // The course's texture repeats along the mesh: it must stay a texture of its own.
    m_texture->setExcludedFromAtlasState(true);
}

// The children map starts empty in a copy.
JXModelLevelPath::JXModelLevelPath(const JXModelLevelPath& source)
    : JXModelEntity(source), m_incandescence(getAttribute<JXAttributeFloat>("Incandescence")),
      m_specularIntensity(getAttribute<JXAttributeFloat>("Specular Intensity")),
      m_specularHardness(getAttribute<JXAttributeFloat>("Specular Hardness")),
      m_material(getAttribute<JXAttributeStringList>("Material")), m_texture(getAttribute<JXAttributeSprite>("Texture")),
      m_physics(getAttribute<JXAttributeBool>("Physics")), m_shape(getAttribute<JXAttributeStringList>("Shape"))
{
}

std::shared_ptr<JXModelSpriteContainer> JXModelLevelPath::getTexture() const
{
    return m_texture ? m_texture->getValue() : nullptr;
}

std::string JXModelLevelPath::getMaterial() const { return m_material ? m_material->getValue() : std::string(); }

float JXModelLevelPath::getIncandescence() const { return m_incandescence ? m_incandescence->getValue() : 0.0f; }

float JXModelLevelPath::getSpecularIntensity() const
{
    return m_specularIntensity ? m_specularIntensity->getValue() : 0.0f;
}

float JXModelLevelPath::getSpecularHardness() const
{
    return m_specularHardness ? m_specularHardness->getValue() : 0.0f;
}

bool JXModelLevelPath::isPhysics() const { return m_physics && m_physics->getValue(); }

// Compares the text exactly, so an unset shape, or one in other letter case, falls through to 4
// just like an unknown name.
int JXModelLevelPath::getShape() const
{
    const std::string shape = m_shape ? m_shape->getValue() : std::string();
    if (shape == "kStrip") return 0;
    if (shape == "kCylinder") return 1;
    if (shape == "kCubeInside") return 2;
    if (shape == "kCubeOutside") return 3;
    return 4;
}

bool JXModelLevelPath::getChildPosition(std::uint32_t childId, float& position) const
{
    const auto found = m_childrenPosMap.find(childId);
    if (found == m_childrenPosMap.end()) return false;
    position = found->second;
    return true;
}

namespace {

constexpr const char* kChildrenPosMapKey = "childrenPosMap";

// Accepts integers besides floats, so a stored 3 reads as 3.0. The type tag must choose the union
// member, because via holds only one at a time.
float pathParameterOf(const msgpack::object& value)
{
    switch (value.type) {
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        // msgpack keeps both float widths in the f64 member, so one read serves FLOAT32 and
        // FLOAT64.
        return static_cast<float>(value.via.f64);
    case msgpack::type::POSITIVE_INTEGER:
        return static_cast<float>(value.via.u64);
    case msgpack::type::NEGATIVE_INTEGER:
        return static_cast<float>(value.via.i64);
    default:
        throw msgpack::type_error();
    }
}

}  // namespace

void JXModelLevelPath::collectKeys() const
{
    JXModelEntity::collectKeys();
    JXMessagePackMap::collectKey(kChildrenPosMapKey);
}

void JXModelLevelPath::pack(JXMessagePackMap& map) const
{
    JXModelEntity::pack(map);
    msgpack::zone& zone = map.getZone();
    msgpack::object object;
    object.type = msgpack::type::MAP;
    object.via.map.size = static_cast<std::uint32_t>(m_childrenPosMap.size());
    object.via.map.ptr = nullptr;
    // An empty map keeps the null pointer and size 0, so nothing is allocated. Otherwise the
    // entries live in the map's zone, because the msgpack object only points at them and they must
    // outlast this call.
    if (!m_childrenPosMap.empty()) {
        object.via.map.ptr = static_cast<msgpack::object_kv*>(zone.allocate_align(
            sizeof(msgpack::object_kv) * m_childrenPosMap.size(), MSGPACK_ZONE_ALIGNOF(msgpack::object_kv)));
    }
    std::size_t k = 0;
    // std::map iterates by ascending id, so equal maps pack their entries in the same order.
    for (const auto& [id, position] : m_childrenPosMap) {
        object.via.map.ptr[k].key = msgpack::object(id);
        object.via.map.ptr[k].val = msgpack::object(position);
        ++k;
    }
    map.putObject(kChildrenPosMapKey, object);
}

void JXModelLevelPath::unpack(const JXMessagePackMap& map)
{
    JXModelEntity::unpack(map);
    const msgpack::object* object = map.findObject(kChildrenPosMapKey);
    if (!object) {
        // Without the key the current entries stay as they are.
        return;
    }
    if (object->type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    // Filled aside first: if an entry throws, m_childrenPosMap keeps its old entries, though the
    // base class has already unpacked.
    std::map<std::uint32_t, float> positions;
    for (std::uint32_t k = 0; k < object->via.map.size; ++k) {
        const msgpack::object_kv& entry = object->via.map.ptr[k];
        // The type is tested before u64 is read, and the range before the cast: 4294967296 would
        // otherwise wrap to id 0.
        if (entry.key.type != msgpack::type::POSITIVE_INTEGER ||
            entry.key.via.u64 > std::numeric_limits<std::uint32_t>::max()) {
            throw msgpack::type_error();
        }
        positions[static_cast<std::uint32_t>(entry.key.via.u64)] = pathParameterOf(entry.val);
    }
    m_childrenPosMap = std::move(positions);
}
