#pragma once
// The record of one attribute that exists only in the data: a setting or port that a script
// component's script declares, or an attribute that an entity asset overrides on its instance.
// Constructors cannot make such attributes, so the data describes each one (name, attribute class
// by name, port kind, variance and may-be-empty flags, a few editor settings) and loading makes it
// again by class name before the value pass reads its value.
//
// MessagePack form: a map under plain string keys (not key-table ids), always written with every
// key of the form in field order. Script components store the fifteen-key form (AttributeDescriptor),
// entity assets the twelve-key override form (AttributeDescriptor::Override); shared keys have the
// same meaning and encoding. Reading: the value must be a map; absent keys keep the default,
// unknown keys are ignored, a repeated key counts at its first occurrence; texts from str or bin,
// "connectionType" within 32 bits signed, booleans only from booleans, floats from any float or
// integer, "listItems" only arrays of two-value arrays of texts. Anything else throws
// msgpack::type_error, which ends the load like every other type error of the data.
#include <msgpack.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class JXBaseAttribute;
class JXModel;

struct AttributeDescriptor {
    using ListItem = std::pair<std::string, std::string>;

    // Fields in the order of the stored keys; those not named in a comment are only carried along
    // (read and written, never acted on).
    std::string name;
    // One of the class names createAttributeByType knows; any other text makes nothing.
    std::string className;
    // 0 none, 1 input port, 2 output port.
    std::int32_t connectionType = 0;
    bool editable = false;
    // The stored key is spelled "overidden".
    bool overidden = false;
    bool essential = false;
    std::vector<ListItem> listItems;
    // Kind 1 (a value with a variance) instead of 0.
    bool hasVariance = false;
    // May-be-empty flag of float, point and 3D vector attributes; other classes ignore it.
    bool hasEmpty = false;
    bool isSlider = false;
    float sliderMin = 0.0f;
    float sliderMax = 0.0f;
    float stepSize = 0.0f;
    // Never the attribute's value: that comes from the value pass.
    float defaultValue = 0.0f;
    bool ticksEnabled = false;

    // The override form an entity asset stores: twelve keys, with the values of a new record.
    struct Override {
        std::string name;
        std::string className;
        bool hasVariance = false;
        bool hasEmpty = false;
        bool visibility = true;
        bool isSlider = false;
        float sliderMin = 0.0f;
        float sliderMax = 0.0f;
        float stepSize = 0.0f;
        float defaultValue = 0.0f;
        bool ticksEnabled = false;
        bool editableState = true;

        // A new record with the attribute's name, class name, variance and may-be-empty flags.
        static Override describe(const JXBaseAttribute& attribute);
        // Re-creation without the port step: the new attribute keeps connection type 0 and is not
        // marked overridable. Null when nothing was made (see AttributeDescriptor::recreate).
        JXBaseAttribute* recreate(JXModel& owner) const;

        msgpack::object toObject(msgpack::zone& zone) const;
        static Override fromObject(const msgpack::object& object);
        static msgpack::object writeList(const std::vector<Override>& records, msgpack::zone& zone);
        // Every element is read before the caller makes anything.
        static std::vector<Override> readList(const msgpack::object& object);

        bool operator==(const Override&) const = default;
    };

    // A new record with the attribute's name, class name, port kind, variance flag (kind 1) and
    // may-be-empty flag (float, point and 3D vector attributes only); the rest at the defaults.
    static AttributeDescriptor describe(const JXBaseAttribute& attribute);

    // Makes the described attribute on the owner, at the end of its attribute list: nothing when
    // the owner already has an attribute of that name or the class name is unknown (null then).
    // The new attribute takes the may-be-empty flag (float, point and 3D vector classes, silently),
    // kind 1 for a variance, the port kind, and is marked overridable.
    JXBaseAttribute* recreate(JXModel& owner) const;

    msgpack::object toObject(msgpack::zone& zone) const;
    static AttributeDescriptor fromObject(const msgpack::object& object);
    static msgpack::object writeList(const std::vector<AttributeDescriptor>& records, msgpack::zone& zone);
    static std::vector<AttributeDescriptor> readList(const msgpack::object& object);

    bool operator==(const AttributeDescriptor&) const = default;
};
