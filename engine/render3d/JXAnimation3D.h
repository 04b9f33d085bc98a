#pragma once
// A framework 3D animation read from the packed animation file of a keyframe-animation model
// ("data/animations/JXModelKeyframeAnimation_ID" + id + ".pack_animation"): one MessagePack map
// with "nodes", each node a "name" and its "frames", each frame a "time" and optional "position"
// (3 numbers), "rotation" (quaternion x, y, z, w) and "scale" (3 numbers).
//
// Two layouts, told apart by a non-empty text "version":
//  - versioned: keys are absolute; positions of a node animation (not skeletal) scale from model
//    units to scene points (x 50);
//  - older (no "version", or ""): keys of a skeletal animation are taken as they are; those of a
//    node animation become relative to the first key of their channel in the same node entry:
//    position (value - first) x 50, rotation first x value, scale value / first (per component),
//    the first key itself becoming zero, identity and one.
// Keys stay in file order; node entries of the same name add to the same lists. The duration is
// the model's "Duration", the key times pass unchanged.
//
// Animation files are game files: any damage (wrong types, wrong lengths, missing keys, a broken
// or truncated object) makes the whole file invalid; the reader then answers false, logs nothing
// and caches nothing. The framework refuses non-finite keys (a legacy scale divided by a zero
// first scale), with its own log line.
//
// Creation looks the cache up under the file's full path + "#" + the model's name but adds a new
// animation under the model's path + "#" + name. With any search path the two differ, so every
// creation reads the file again (with its own skeletal argument).
#include "3d/Animation3D.h"
#include "3d/Bundle3DData.h"
#include "base/Quaternion.h"
#include "base/Vec3.h"

#include <msgpack.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <string>

class JXModelKeyframeAnimation;

class JXAnimation3D : public fw::Animation3D {
public:
    // Text keys of a map, as the file holds them.
    using ObjectMap = std::map<std::string, msgpack::object>;

    // skeletal: the keys drive the bones of a skeleton, not the animated node itself. The cached
    // animation, or a new autoreleased one; null when the file cannot be read.
    static fw::Animation3D* create(const std::shared_ptr<JXModelKeyframeAnimation>& model, bool skeletal);
    // The file of the model; on true the animation is also in the framework's animation cache.
    bool initWithModel(const std::shared_ptr<JXModelKeyframeAnimation>& model, bool skeletal);

    // The bytes of one file, read into data (the total time is left as it is). Any damage throws
    // (msgpack::type_error or msgpack's unpack errors).
    static void readFileBytes(const unsigned char* bytes, std::size_t size, bool skeletal, fw::Animation3DData& data);
    // The two layouts; false when "nodes" is missing, a throw for any damage.
    static bool readAnimationNodes(const ObjectMap& root, bool skeletal, fw::Animation3DData& data);
    static bool readLegacyAnimationNodes(const ObjectMap& root, bool skeletal, fw::Animation3DData& data);
    // Exactly three numbers, exactly four numbers, any array; msgpack::type_error otherwise.
    static fw::Vec3 readVec3(const msgpack::object& object);
    static fw::Quaternion readQuaternion(const msgpack::object& object);
    static const msgpack::object_array& readObjectArray(const msgpack::object& object);

protected:
    JXAnimation3D() = default;
};
