/*
 * Stores the look of a level path and, for its children, a position along the path keyed by child
 * id. The attributes follow the usual table, but the position map is saved, loaded and copied by
 * hand because it is not an attribute. Since its keys are model ids, a deep copy must translate
 * them from each source child to its clone.
 */
#include "JXModelLevelPath.h"

#include <msgpack.hpp>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXMessagePackMap.h"
#include "JXModelSpriteContainer.h"

#include <limits>
#include <utility>
#include <vector>

namespace {

using JXModelLevelPathRow = JXAttributeRow<JXModelLevelPath>;

constexpr const char* kChildrenPosMapKey = "childrenPosMap";
constexpr float kLevelPathLowest = std::numeric_limits<float>::lowest();
constexpr float kLevelPathHighest = std::numeric_limits<float>::max();

// Integers are accepted along with floats, so a position stored as the integer 2 loads as 2.0f.
// Other types, such as text or nil, throw. The library keeps both float widths in the f64 member,
// which is why one read serves the two cases.
float pathParameterOf(const msgpack::object& value)
{
    switch (value.type) {
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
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

// Creation order, which is also the order the attributes are saved in. The two specular values
// get their range silently after the others exist.
constinit const JXModelLevelPathRow JXModelLevelPath::kAttributes[] = {
    JXModelLevelPathRow::of<&JXModelLevelPath::m_texture>("Texture"),
    JXModelLevelPathRow::of<&JXModelLevelPath::m_shape>("Shape"),
    JXModelLevelPathRow::of<&JXModelLevelPath::m_physics>("Physics", false),
    JXModelLevelPathRow::of<&JXModelLevelPath::m_material>("Material"),
    JXModelLevelPathRow::of<&JXModelLevelPath::m_incandescence>("Incandescence", 0.0f),
    JXModelLevelPathRow::of<&JXModelLevelPath::m_specularIntensity>("Specular Intensity", 0.0f, kLevelPathLowest, kLevelPathHighest),
    JXModelLevelPathRow::of<&JXModelLevelPath::m_specularHardness>("Specular Hardness", 0.0f, kLevelPathLowest, kLevelPathHighest),
};

JXModelLevelPath::JXModelLevelPath(const std::string& name)
    : JXModelEntity(name)
{
    createAttributes(*this, kAttributes);
    // The course's texture repeats along the mesh: it must stay a texture of its own.
    m_texture->setExcludedFromAtlasState(true);
}

JXModelLevelPath::JXModelLevelPath(const JXModelLevelPath& source)
    : JXModelEntity(source)
{
    bindAttributes(*this, kAttributes);
}

std::shared_ptr<JXModelSpriteContainer> JXModelLevelPath::getTexture() const
{
    return m_texture ? m_texture->getValue() : nullptr;
}

std::string JXModelLevelPath::getMaterial() const { return attributeValue(m_material); }

float JXModelLevelPath::getIncandescence() const { return attributeValue(m_incandescence); }

float JXModelLevelPath::getSpecularIntensity() const { return attributeValue(m_specularIntensity); }

float JXModelLevelPath::getSpecularHardness() const { return attributeValue(m_specularHardness); }

bool JXModelLevelPath::hasPhysics() const { return attributeValue(m_physics); }

// Matching is exact and case-sensitive. Any other text, including an empty one or "kNone", gives
// 4.
int JXModelLevelPath::getShapeKind() const
{
    const std::string shape = attributeValue(m_shape);
    if (shape == "kStrip") return 0;
    if (shape == "kCylinder") return 1;
    if (shape == "kCubeInside") return 2;
    if (shape == "kCubeOutside") return 3;
    return 4;
}

// When the child has no entry, position is left untouched, so the caller must check the result
// before using it.
bool JXModelLevelPath::getChildPosition(std::uint32_t childId, float& position) const
{
    const auto found = m_childrenPosMap.find(childId);
    if (found == m_childrenPosMap.end()) return false;
    position = found->second;
    return true;
}

void JXModelLevelPath::collectKeys() const
{
    JXModelEntity::collectKeys();
    JXMessagePackMap::collectKey(kChildrenPosMapKey);
}

void JXModelLevelPath::pack(JXMessagePackMap& map) const
{
    JXModelEntity::pack(map);
    // The entries are built in the map's own zone because the packed object only points at them.
    // They must outlive this call, which a local buffer would not.
    msgpack::zone& zone = map.getZone();
    msgpack::object object;
    object.type = msgpack::type::MAP;
    object.via.map.size = static_cast<std::uint32_t>(m_childrenPosMap.size());
    // An empty map is still written, with size 0 and no array, so loading it clears earlier
    // positions instead of keeping them.
    object.via.map.ptr = nullptr;
    if (!m_childrenPosMap.empty()) {
        object.via.map.ptr = static_cast<msgpack::object_kv*>(zone.allocate_align(
            sizeof(msgpack::object_kv) * m_childrenPosMap.size(), MSGPACK_ZONE_ALIGNOF(msgpack::object_kv)));
    }
    std::size_t k = 0;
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
    // Data without the key leaves the current positions as they are.
    if (!object) {
        return;
    }
    if (object->type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    // Entries are gathered aside and moved in at the end, so a malformed one throws without
    // leaving the position map half replaced. The attributes read by the base pass are already
    // changed by then. If an id occurs twice, the later entry wins.
    std::map<std::uint32_t, float> positions;
    for (std::uint32_t k = 0; k < object->via.map.size; ++k) {
        const msgpack::object_kv& entry = object->via.map.ptr[k];
        // Ids must fit 32 bits: 4294967295 is accepted, while 4294967296 would be cut to 0 by the
        // cast and is refused.
        if (entry.key.type != msgpack::type::POSITIVE_INTEGER ||
            entry.key.via.u64 > std::numeric_limits<std::uint32_t>::max()) {
            throw msgpack::type_error();
        }
        positions[static_cast<std::uint32_t>(entry.key.via.u64)] = pathParameterOf(entry.val);
    }
    m_childrenPosMap = std::move(positions);
}

void JXModelLevelPath::copyChildren(const JXModel& source, bool deep, bool registerCopy, bool silent)
{
    // The cast is made only when the source is exactly this class. From any other source the
    // children are still copied, but no positions.
    const auto* sourcePath = source.typeId() == staticTypeId() ? static_cast<const JXModelLevelPath*>(&source) : nullptr;
    if (!deep) {
        JXModelEntity::copyChildren(source, deep, registerCopy, silent);
        // The positions are taken over under the same ids. insert keeps an entry that this path
        // already has for an id.
        if (sourcePath) {
            m_childrenPosMap.insert(sourcePath->m_childrenPosMap.begin(), sourcePath->m_childrenPosMap.end());
        }
        return;
    }
    // A snapshot: cloning may touch the source's graph through registration.
    const std::vector<std::shared_ptr<JXModel>> children = source.getChildren();
    std::vector<std::pair<std::uint32_t, std::shared_ptr<JXModel>>> clones;
    for (const auto& child : children) {
        std::shared_ptr<JXModel> clone = child->clone(deep, registerCopy);
        insertChild(clone, npos, silent);
        // The source child's id is recorded beside its clone, since the clone's own id does not
        // lead back to the source's entry.
        clones.emplace_back(static_cast<std::uint32_t>(child->getId()), std::move(clone));
    }
    if (!sourcePath) {
        return;
    }
    // Positions are re-keyed here: if child 7 sits at 0.5 and its clone has id 12, this path gains
    // 12 with 0.5. A child without a position in the source gets none here either.
    for (const auto& [sourceId, clone] : clones) {
        const auto entry = sourcePath->m_childrenPosMap.find(sourceId);
        if (entry != sourcePath->m_childrenPosMap.end()) {
            m_childrenPosMap.emplace(static_cast<std::uint32_t>(clone->getId()), entry->second);
        }
    }
}
