#pragma once
// Declaration tables of model classes. A class lists its own attributes once, in creation order,
// as rows of a static table; its named constructor creates them from the table and its copying
// constructor binds its members again from the same table, so a name is written in one place.
//
//     // JXModelCamera.h (private):  static const JXAttributeRow<JXModelCamera> kAttributes[];
//     // JXModelCamera.cpp:
//     using JXModelCameraRow = JXAttributeRow<JXModelCamera>;
//     constinit const JXModelCameraRow JXModelCamera::kAttributes[] = {
//         JXModelCameraRow::of<&JXModelCamera::m_projection>("Projection"),
//         JXModelCameraRow::of<&JXModelCamera::m_fieldOfView>("Field Of View", 60.0f, 10.0f, 175.0f),
//         JXModelCameraRow::of<&JXModelCamera::m_in>("In").input(),
//     };
//     JXModelCamera::JXModelCamera(const std::string& name) : JXModelEntity(name) { createAttributes(*this, kAttributes); }
//     JXModelCamera::JXModelCamera(const JXModelCamera& source) : JXModelEntity(source) { bindAttributes(*this, kAttributes); }
//
// A row names the attribute and where the model keeps it:
// - of<&Class::m_member>(name): in a member, whose type is the attribute class (a member of type
//   JXBaseAttribute holds a plain port, a JXAttribute, that a copy binds by name alone);
// - element<&Class::m_members, i>(name): in element i of an array member;
// - named<AttributeClass>(name): nowhere; code finds it by name (an asset's many tuning values).
// Optional: the default (converted to the attribute's value type at compile time; an
// enumeration's default is one of its names), a range (scalar attributes only), the port type
// (.input(), .output()), a single link (.singleLink(): linking the port drops its old link), kind
// 1 (.variance(), an attribute with a variance), the overridable flag (.overridable(): an entity
// asset may override the attribute, and a runtime component then finds it under its
// model-scoped key) and a place among the attributes made before it (.after(name),
// .before(name): where an older layout put it; appended when no attribute has that name). Creating
// a row makes the attribute owned by the model with its kind and port type, then stores the
// default and narrows the range, both silently: nobody can observe a model under construction, so
// a report would reach no one. Binding looks the attribute up by name and exact class; a missing
// attribute or one of another class leaves the member null.
//
// What a table does not declare stays a step of the constructor after createAttributes: flags of
// one attribute class (may be empty, kept out of sprite atlases), defaults that differ between
// subclasses, renames of inherited attributes. Attributes whose names come from the data or from
// the model's own name (a state list's pairs, a button's link port) are made by the class's code.
//
// The table is a static member so that its rows may name private members. Rows are constant
// expressions: constinit on the definition makes sure the table is filled before any code runs.
// Define the constructors after the table: its length is known only from there on. Each row's two
// operations are instantiated from the attribute's own type, so no cast is involved.
#include "JXAttribute.h"
#include "JXBaseAttribute.h"
#include "JXBaseAttributeFundamental.h"
#include "JXAttributeValue.h"
#include "JXTruncate.h"

#include "base/Color.h"
#include "base/Rect.h"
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

template <typename E> class JXBaseAttributeEnum;

namespace jxattributetable {

// The value type of an attribute class, found through its value family; void for ports and
// model references, which take no default.
template <class T> T valueProbe(const JXBaseAttributeFundamental<T>*);
template <class T> T valueProbe(const JXAttributeValue<T>*);
template <class E> E valueProbe(const JXBaseAttributeEnum<E>*);
void valueProbe(const void*);

// The class an attribute kept in a member of that type is made of: a JXBaseAttribute member holds
// a plain port.
template <class Attribute>
using MadeType = std::conditional_t<std::is_same_v<Attribute, JXBaseAttribute>, JXAttribute, Attribute>;

template <class Member> struct MemberTraits;
template <class Attribute, class Owner> struct MemberTraits<Attribute* Owner::*> {
    using HeldType = Attribute;
    using AttributeType = MadeType<Attribute>;
    using OwnerType = Owner;
};
template <class Attribute, std::size_t Count, class Owner> struct MemberTraits<Attribute* (Owner::*)[Count]> {
    using HeldType = Attribute;
    using AttributeType = MadeType<Attribute>;
    using OwnerType = Owner;
    static constexpr std::size_t count = Count;
};

template <class T, class Variant> struct IsAlternative;
template <class T, class... Alternatives>
struct IsAlternative<T, std::variant<Alternatives...>> : std::bool_constant<(std::is_same_v<T, Alternatives> || ...)> {};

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
    // Defaults as a row stores them: texts as the literal they were written as, enumerations as
    // their number.
    using Default = std::variant<std::monostate, bool, std::int32_t, std::uint32_t, float, double, const char*,
                                 fw::Vec2, fw::Vec3, fw::Color4F, fw::Size, fw::Rect>;

    // Kept in the member; created with its class's own default, a default of its own, or a default
    // and a range (scalar attributes; the default is clamped into it).
    template <auto Member, class... Value>
    static constexpr JXAttributeRow of(const char* name, const Value&... value)
    {
        using Traits = jxattributetable::MemberTraits<decltype(Member)>;
        checkOwner<Traits>();
        return make<typename Traits::AttributeType>(name, &createMember<Member>, &bindMember<Member>, value...);
    }

    // Kept in element Index of the array member.
    template <auto Member, std::size_t Index, class... Value>
    static constexpr JXAttributeRow element(const char* name, const Value&... value)
    {
        using Traits = jxattributetable::MemberTraits<decltype(Member)>;
        checkOwner<Traits>();
        static_assert(Index < Traits::count, "the array member has no such element");
        return make<typename Traits::AttributeType>(name, &createElement<Member, Index>, &bindElement<Member, Index>,
                                                    value...);
    }

    // Kept by no member: code finds it by name.
    template <class Attribute, class... Value>
    static constexpr JXAttributeRow named(const char* name, const Value&... value)
    {
        static_assert(std::is_base_of_v<JXBaseAttribute, Attribute>);
        return make<Attribute>(name, &createNamed<Attribute>, nullptr, value...);
    }

    constexpr JXAttributeRow input() const { return withConnection(JXBaseAttribute::kConnectionInput); }
    constexpr JXAttributeRow output() const { return withConnection(JXBaseAttribute::kConnectionOutput); }
    constexpr JXAttributeRow singleLink() const
    {
        JXAttributeRow row = *this;
        row.m_singleLink = true;
        return row;
    }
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

    // Placed right after (before) the attribute of that name instead of at the end.
    constexpr JXAttributeRow after(const char* neighbour) const { return placed(neighbour, 1); }
    constexpr JXAttributeRow before(const char* neighbour) const { return placed(neighbour, 0); }

    constexpr const char* getName() const { return m_name; }
    void create(Model& model) const { m_create(model, *this); }
    void bind(Model& model) const
    {
        if (m_bind) {
            m_bind(model, *this);
        }
    }

private:
    using Operation = void (*)(Model&, const JXAttributeRow&);
    template <class Value>
    using StoredType = std::conditional_t<std::is_same_v<Value, std::string>, const char*,
                                          std::conditional_t<std::is_enum_v<Value>, std::int32_t, Value>>;
    // Whether a row can hold a default for attributes of that value type (void: none).
    template <class Value>
    static constexpr bool takesDefault = jxattributetable::IsAlternative<StoredType<Value>, Default>::value;

    constexpr JXAttributeRow(const char* name, Operation create, Operation bind, Default value)
        : m_name(name)
        , m_create(create)
        , m_bind(bind)
        , m_default(value)
    {
    }

    template <class Attribute>
    static constexpr JXAttributeRow make(const char* name, Operation create, Operation bind)
    {
        return JXAttributeRow(name, create, bind, Default());
    }

    template <class Attribute, class Value>
    static constexpr JXAttributeRow make(const char* name, Operation create, Operation bind, const Value& value)
    {
        using AttributeValue = JXAttributeValueType<Attribute>;
        using Stored = StoredType<AttributeValue>;
        static_assert(takesDefault<AttributeValue>, "this attribute class takes no default");
        static_assert(std::is_enum_v<AttributeValue> ? std::is_same_v<Value, AttributeValue>
                                                     : std::is_convertible_v<const Value&, Stored>,
                      "the default does not fit the attribute's value");
        return JXAttributeRow(name, create, bind, Default(std::in_place_type<Stored>, static_cast<Stored>(value)));
    }

    template <class Attribute, class Value>
    static constexpr JXAttributeRow make(const char* name, Operation create, Operation bind, const Value& value,
                                         const Value& min, const Value& max)
    {
        static_assert(jxattributetable::isScalar<Attribute>, "ranges are declared for scalar attributes");
        JXAttributeRow row = make<Attribute>(name, create, bind, value);
        row.m_hasRange = true;
        row.m_min = static_cast<double>(min);
        row.m_max = static_cast<double>(max);
        return row;
    }

    constexpr JXAttributeRow withConnection(int type) const
    {
        JXAttributeRow row = *this;
        row.m_connectionType = type;
        return row;
    }

    constexpr JXAttributeRow placed(const char* neighbour, int offset) const
    {
        JXAttributeRow row = *this;
        row.m_neighbour = neighbour;
        row.m_neighbourOffset = offset;
        return row;
    }

    template <class Traits>
    static constexpr void checkOwner()
    {
        static_assert(std::is_base_of_v<typename Traits::OwnerType, Model>, "the member belongs to another class");
        static_assert(std::is_base_of_v<JXBaseAttribute, typename Traits::AttributeType>);
    }

    // Where a placed row goes in the model's list; the end when the neighbour is missing.
    std::size_t placeIn(const Model& model) const
    {
        const int index = model.indexOfAttribute(model.getAttribute(m_neighbour));
        return index < 0 ? Model::npos : static_cast<std::size_t>(index + m_neighbourOffset);
    }

    template <class Attribute>
    static Attribute* createAttribute(Model& model, const JXAttributeRow& row)
    {
        using Value = JXAttributeValueType<Attribute>;
        // A placed attribute is made without an owner and then inserted.
        JXModel* owner = row.m_neighbour ? nullptr : &model;
        Attribute* attribute = nullptr;
        if constexpr (std::is_constructible_v<Attribute, const std::string&, JXModel*, int>) {
            attribute = new Attribute(row.m_name, owner, row.m_kind);
        } else {
            attribute = new Attribute(row.m_name, owner);
            attribute->setKind(row.m_kind);
        }
        if (row.m_neighbour) {
            model.addAttribute(attribute, row.placeIn(model));
        }
        if (row.m_connectionType != JXBaseAttribute::kConnectionNone) {
            attribute->setConnectionType(row.m_connectionType, true);
        }
        if (row.m_singleLink) {
            attribute->setSeveralLinks(false);
        }
        attribute->setOverridable(row.m_overridable);
        if constexpr (takesDefault<Value>) {
            if (const auto* value = std::get_if<StoredType<Value>>(&row.m_default)) {
                attribute->setValue(Value(*value), true);
            }
        }
        if constexpr (jxattributetable::isScalar<Attribute>) {
            if (row.m_hasRange) {
                narrowRange<Value>(*attribute, static_cast<Value>(row.m_min), static_cast<Value>(row.m_max));
            }
        }
        return attribute;
    }

    template <auto Member>
    using TraitsOf = jxattributetable::MemberTraits<decltype(Member)>;

    // The attribute of that name, of exactly the held class; of any class for a JXBaseAttribute.
    template <class Held>
    static Held* findAttribute(const Model& model, const char* name)
    {
        if constexpr (std::is_same_v<Held, JXBaseAttribute>) {
            return model.getAttribute(name);
        } else {
            return model.template getAttribute<Held>(name);
        }
    }

    template <auto Member>
    static void createMember(Model& model, const JXAttributeRow& row)
    {
        model.*Member = createAttribute<typename TraitsOf<Member>::AttributeType>(model, row);
    }

    template <auto Member>
    static void bindMember(Model& model, const JXAttributeRow& row)
    {
        model.*Member = findAttribute<typename TraitsOf<Member>::HeldType>(model, row.m_name);
    }

    template <auto Member, std::size_t Index>
    static void createElement(Model& model, const JXAttributeRow& row)
    {
        (model.*Member)[Index] = createAttribute<typename TraitsOf<Member>::AttributeType>(model, row);
    }

    template <auto Member, std::size_t Index>
    static void bindElement(Model& model, const JXAttributeRow& row)
    {
        (model.*Member)[Index] = findAttribute<typename TraitsOf<Member>::HeldType>(model, row.m_name);
    }

    template <class Attribute>
    static void createNamed(Model& model, const JXAttributeRow& row)
    {
        createAttribute<Attribute>(model, row);
    }

    const char* m_name;
    Operation m_create;
    Operation m_bind;
    Default m_default;
    const char* m_neighbour = nullptr;
    int m_neighbourOffset = 0;
    int m_kind = 0;
    int m_connectionType = JXBaseAttribute::kConnectionNone;
    bool m_singleLink = false;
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
