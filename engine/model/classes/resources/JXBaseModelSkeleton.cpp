/*
 * Converts a skeleton's joint tree to and from nested MessagePack maps and copies it. pack and
 * unpack handle the list of roots, while packNode and unpackNode recurse through the joints below,
 * so the two sides must agree on keys and layout.
 */
#include "JXBaseModelSkeleton.h"

#include <msgpack.hpp>

#include "JXMessagePackMap.h"

namespace {

// Floats in one transform: packNode writes this many and unpackNode accepts no other count.
constexpr std::size_t kTransformSize = 16;

JXMessagePackMap packNode(const fw::NodeData& node, msgpack::zone& zone)
{
    JXMessagePackMap map(zone);
    map.putString("id", node.id);
    map.putFloatArray("transform", node.transform.m, kTransformSize);
    if (!node.children.empty()) {
        std::vector<JXMessagePackMap> children;
        children.reserve(node.children.size());
        for (const auto& child : node.children) {
            // Child maps are built in the same zone as their parent, so the whole tree shares one
            // lifetime. A joint without children gets no "children" key.
            children.push_back(packNode(*child, zone));
        }
        map.putMapArray("children", children);
    }
    return map;
}

std::unique_ptr<fw::NodeData> unpackNode(const JXMessagePackMap& map)
{
    auto node = std::make_unique<fw::NodeData>();
    map.getString("id", node->id);
    if (const msgpack::object* transform = map.findObject("transform")) {
        // The length is checked before the loop indexes the raw array: 12 entries raise the error
        // before one is read. Without the key, the transform stays as NodeData set it up.
        if (transform->type != msgpack::type::ARRAY || transform->via.array.size != kTransformSize) {
            throw msgpack::type_error();
        }
        for (std::size_t i = 0; i < kTransformSize; ++i) {
            node->transform.m[i] = transform->via.array.ptr[i].as<float>();
        }
    }
    std::vector<JXMessagePackMap> children;
    if (map.getMapArray("children", children)) {
        node->children.reserve(children.size());
        for (const JXMessagePackMap& child : children) {
            node->children.push_back(unpackNode(child));
        }
    }
    return node;
}

}  // namespace

JXBaseModelSkeleton::JXBaseModelSkeleton(const JXBaseModelSkeleton& source)
    : JXModel(source)
{
    m_nodes.reserve(source.m_nodes.size());
    // Each root is dereferenced unchecked here and in pack, so code that edits the list through
    // getNodes must not leave a null in it.
    for (const auto& root : source.m_nodes) {
        m_nodes.push_back(root->clone());
    }
}

void JXBaseModelSkeleton::collectKeys() const
{
    JXModel::collectKeys();
    // Names the keys that pack and packNode write at any depth; a key added there belongs here
    // too.
    for (const char* key : {"nodes", "id", "transform", "children"}) {
        JXMessagePackMap::collectKey(key);
    }
}

void JXBaseModelSkeleton::pack(JXMessagePackMap& map) const
{
    JXModel::pack(map);
    if (m_nodes.empty()) {
        return;
    }
    std::vector<JXMessagePackMap> roots;
    roots.reserve(m_nodes.size());
    for (const auto& root : m_nodes) {
        roots.push_back(packNode(*root, map.getZone()));
    }
    map.putMapArray("nodes", roots);
}

void JXBaseModelSkeleton::unpack(const JXMessagePackMap& map)
{
    JXModel::unpack(map);
    std::vector<JXMessagePackMap> roots;
    if (map.getMapArray("nodes", roots)) {
        for (const JXMessagePackMap& root : roots) {
            // A root is read completely before it is appended, so an error inside its tree never
            // leaves half a tree in the list.
            m_nodes.push_back(unpackNode(root));
        }
    }
}
