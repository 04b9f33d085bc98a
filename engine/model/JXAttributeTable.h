#pragma once
// Declaration tables of model classes. A class lists its own attributes once, in creation order,
// as rows of a static table; its named constructor creates them from the table and its copying
// constructor binds its members again from the same table, so a name is written in one place.
//
//     // JXModelCamera.h (private):  static const JXAttributeRow<JXModelCamera> kAttributes[];
//     // JXModelCamera.cpp:
//     using Row = JXAttributeRow<JXModelCamera>;
//     constinit const Row JXModelCamera::kAttributes[] = {
//         Row::of<&JXModelCamera::m_projection>("Projection"),
//         Row::of<&JXModelCamera::m_fieldOfView>("Field Of View", 60.0f, 10.0f, 175.0f),
//         Row::of<&JXModelCamera::m_in>("In").input(),
//     };
//     JXModelCamera::JXModelCamera(const std::string& name) : JXModelEntity(name) { createAttributes(*this, kAttributes); }
//     JXModelCamera::JXModelCamera(const JXModelCamera& source) : JXModelEntity(source) { bindAttributes(*this, kAttributes); }
//
// A row names the attribute and the member that holds it; the member's type is the attribute
// class. Optional: the default (converted to the attribute's value type at compile time), a range
// (scalar attributes only), the port type (.input(), .output()), kind 1 (.variance(), an
// attribute with a variance) and the overridable flag (.overridable(): an entity asset may override
// the attribute, and a runtime component then finds it under its model-scoped key). Creating a row makes the attribute owned by the model with its kind
// and port type, then stores the default and narrows the range, both silently: nobody can observe
// a model under construction, so a report would reach no one. Binding looks the attribute up by
// name and exact class; a missing attribute or one of another class leaves the member null.
//
// The table is a static member so that its rows may name private members. Rows are constant
// expressions: constinit on the definition makes sure the table is filled before any code runs.
// Define the constructors after the table: its length is known only from there on. Each row's two
// operations are instantiated from the member's own type, so no cast is involved.
#include "JXBaseAttribute.h"
#include "JXBaseAttributeFundamental.h"
#include "JXAttributeValue.h"
#include "JXTruncate.h"

#include "base/Color.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "base/Vec3.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace jxattributetable {

// The value type of an attribute class, found through its value family; void for ports and
// model references, which take no default.
template <class T> T valueProbe(const JXBaseAttributeFundamental<T>*);
template <class T> T valueProbe(const JXAttributeValue<T>*);
void valueProbe(const void*);

template <class Member> struct MemberTraits;
template <class Attribute, class Owner> struct MemberTraits<Attribute* Owner::*> {
    using AttributeType = Attribute;
    using OwnerType = Owner;
};

template <class T> std::true_type scalarProbe(const JXBaseAttributeFundamental<T>*);
std::false_type scalarProbe(const void*);

// True for the fundamental attributes (bool, integers, floats), which carry a range.
template <class Attribute>
inline constexpr bool isScalar = decltype(scalarProbe(static_cast<const Attribute*>(nullptr)))::value;

}  // namespace jxattributetable

template <class Attribute>
using JXAttributeValueType = decltype(jxattributetable::valueProbe(static_cast<const Attribute*>(nullptr)));

// A range set after the value: the minimum first, then the maximum, each clamping the value and
// the variable value into it, silently.
template <class T>
void narrowRange(JXBaseAttributeFundamental<T>& attribute, T min, T max)
{
    attribute.setMin(min, true);
    attribute.setMax(max, true);
}

template <class Model>
class JXAttributeRow {
public:
    // Defaults as a row stores them: texts as the literal they were written as.
    using Default = std::variant<std::monostate, bool, std::int32_t, std::uint32_t, float, double, const char*,
                                 fw::Vec2, fw::Vec3, fw::Color4F, fw::Size>;

    // An attribute created with its class's own default.
    template <auto Member>
    static constexpr JXAttributeRow of(const char* name)
    {
        checkMember<Member>();
        return JXAttributeRow(name, &createMember<Member>, &bindMember<Member>, Default());
    }

    // An attribute created with a default of its own.
    template <auto Member, class Value>
    static constexpr JXAttributeRow of(const char* name, const Value& value)
    {
        using Attribute = typename jxattributetable::MemberTraits<decltype(Member)>::AttributeType;
        using Stored = StoredType<JXAttributeValueType<Attribute>>;
        static_assert(!std::is_void_v<JXAttributeValueType<Attribute>>, "this attribute class takes no default");
        static_assert(std::is_convertible_v<const Value&, Stored>, "the default does not fit the attribute's value");
        checkMember<Member>();
        return JXAttributeRow(name, &createMember<Member>, &bindMember<Member>,
                              Default(std::in_place_type<Stored>, static_cast<Stored>(value)));
    }

    // A scalar attribute created with a default and a range; the default is clamped into it.
    template <auto Member, class Value>
    static constexpr JXAttributeRow of(const char* name, const Value& value, const Value& min, const Value& max)
    {
        using Attribute = typename jxattributetable::MemberTraits<decltype(Member)>::AttributeType;
        static_assert(jxattributetable::isScalar<Attribute>, "ranges are declared for scalar attributes");
        JXAttributeRow row = of<Member>(name, value);
        row.m_hasRange = true;
        row.m_min = static_cast<double>(min);
        row.m_max = static_cast<double>(max);
        return row;
    }

    constexpr JXAttributeRow input() const { return withConnection(JXBaseAttribute::kConnectionInput); }
    constexpr JXAttributeRow output() const { return withConnection(JXBaseAttribute::kConnectionOutput); }
    // Kind 1: the attribute takes a variance.
    constexpr JXAttributeRow variance() const
    {
        JXAttributeRow row = *this;
        row.m_kind = 1;
        return row;
    }

    constexpr JXAttributeRow overridable() const
    {
        JXAttributeRow row = *this;
        row.m_overridable = true;
        return row;
    }

    constexpr const char* getName() const { return m_name; }
    void create(Model& model) const { m_create(model, *this); }
    void bind(Model& model) const { m_bind(model, *this); }

private:
    using Operation = void (*)(Model&, const JXAttributeRow&);
    template <class Value>
    using StoredType = std::conditional_t<std::is_same_v<Value, std::string>, const char*, Value>;

    constexpr JXAttributeRow(const char* name, Operation create, Operation bind, Default value)
        : m_name(name)
        , m_create(create)
        , m_bind(bind)
        , m_default(value)
    {
    }

    constexpr JXAttributeRow withConnection(int type) const
    {
        JXAttributeRow row = *this;
        row.m_connectionType = type;
        return row;
    }

    template <auto Member>
    static constexpr void checkMember()
    {
        using Traits = jxattributetable::MemberTraits<decltype(Member)>;
        static_assert(std::is_base_of_v<typename Traits::OwnerType, Model>, "the member belongs to another class");
        static_assert(std::is_base_of_v<JXBaseAttribute, typename Traits::AttributeType>);
    }

    template <auto Member>
    static void createMember(Model& model, const JXAttributeRow& row)
    {
        using Attribute = typename jxattributetable::MemberTraits<decltype(Member)>::AttributeType;
        using Value = JXAttributeValueType<Attribute>;
        Attribute* attribute = nullptr;
        if constexpr (std::is_constructible_v<Attribute, const std::string&, JXModel*, int>) {
            attribute = new Attribute(row.m_name, &model, row.m_kind);
        } else {
            attribute = new Attribute(row.m_name, &model);
            attribute->setKind(row.m_kind);
        }
        model.*Member = attribute;
        if (row.m_connectionType != JXBaseAttribute::kConnectionNone) {
            attribute->setConnectionType(row.m_connectionType, true);
        }
        attribute->setOverridable(row.m_overridable);
        if constexpr (!std::is_void_v<Value>) {
            if (const auto* value = std::get_if<StoredType<Value>>(&row.m_default)) {
                attribute->setValue(Value(*value), true);
            }
        }
        if constexpr (jxattributetable::isScalar<Attribute>) {
            if (row.m_hasRange) {
                narrowRange<Value>(*attribute, static_cast<Value>(row.m_min), static_cast<Value>(row.m_max));
            }
        }
    }

    template <auto Member>
    static void bindMember(Model& model, const JXAttributeRow& row)
    {
        using Attribute = typename jxattributetable::MemberTraits<decltype(Member)>::AttributeType;
        model.*Member = model.template getAttribute<Attribute>(row.m_name);
    }

    const char* m_name;
    Operation m_create;
    Operation m_bind;
    Default m_default;
    int m_kind = 0;
    int m_connectionType = JXBaseAttribute::kConnectionNone;
    bool m_overridable = false;
    bool m_hasRange = false;
    double m_min = 0.0;
    double m_max = 0.0;
};

// The named constructor's step: every row's attribute, in table order.
template <class Model>
void createAttributes(Model& model, std::type_identity_t<std::span<const JXAttributeRow<Model>>> rows)
{
    for (const JXAttributeRow<Model>& row : rows) {
        row.create(model);
    }
}

// The copying constructor's step: every row's member found again by name and exact class.
template <class Model>
void bindAttributes(Model& model, std::type_identity_t<std::span<const JXAttributeRow<Model>>> rows)
{
    for (const JXAttributeRow<Model>& row : rows) {
        row.bind(model);
    }
}

// ---- Reading the members ----

// The attribute's value; the value type's own default when the member is null (a copy whose
// source lacked the attribute).
template <class Attribute>
auto attributeValue(const Attribute* attribute) -> std::decay_t<decltype(attribute->getValue())>
{
    return attribute ? attribute->getValue() : std::decay_t<decltype(attribute->getValue())>{};
}

// The value of the model's attribute of that name (attributeValue); the default as well without a
// model.
template <class Attribute, class Model>
auto modelAttributeValue(const std::shared_ptr<Model>& model, const char* name)
{
    return attributeValue(model ? model->template getAttribute<Attribute>(name) : nullptr);
}

// The value truncated toward zero; beyond the int range it saturates and NaN reads as 0 (a float
// from the data can hold anything, and converting it unchecked is undefined).
inline int truncateTowardZero(float value) { return truncateTo<int>(value); }

// The decimal number a text begins with (leading blanks and a sign accepted), read the way a
// standard input stream reads an int: 0 when the text does not begin with a number, the int's
// limit when the number is beyond it. Ids of other models are kept as such texts ("Font").
inline int leadingDecimal(const std::string& text)
{
    std::istringstream stream(text);
    int value = 0;
    stream >> value;
    return value;
}

// ---- Migrations of enumerated texts ----

// An older text of an enumerated choice and the text that replaces it when a model is loaded.
struct JXTextMigration {
    std::string_view older;
    std::string_view newer;
};

// Replaces the attribute's text when the table lists it as older, silently; other texts stay.
// Nothing happens for a null attribute.
template <class Attribute>
void migrateText(Attribute* attribute, std::span<const JXTextMigration> migrations)
{
    if (!attribute) {
        return;
    }
    for (const JXTextMigration& migration : migrations) {
        if (attribute->getValue() == migration.older) {
            attribute->setValue(std::string(migration.newer), true);
            return;
        }
    }
}
