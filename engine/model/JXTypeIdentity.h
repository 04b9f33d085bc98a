#pragma once
// Class identity of models and attributes: one unsigned 32-bit id per class, handed out from a
// process-wide counter the first time the class's staticTypeId is asked for. Ids start at 1, so
// 0 never names a class. They serve only comparisons in memory and are never written to files;
// their values (and so the order of classes in the store's by-class map) follow first use.
#include <cstdint>
#include <memory>

class JXModel;

class JXTypeIdentity {
public:
    // Thread-safe: the loader thread and the main thread may meet a class for the first time
    // at once.
    static std::uint32_t allocate();
};

// Identity of a model class. Put it first in the class body (it leaves the access at public).
// Base is the direct C++ base: a generated half without identity of its own simply passes the
// kind test on to its nearest identity-bearing ancestor.
#define JX_MODEL_IDENTITY(Class, Base)                                                        \
public:                                                                                      \
    static std::uint32_t staticTypeId()                                                      \
    {                                                                                        \
        static const std::uint32_t id = JXTypeIdentity::allocate();                          \
        return id;                                                                           \
    }                                                                                        \
    static const char* staticClassName() { return #Class; }                                  \
    const char* className() const override { return staticClassName(); }                     \
    std::uint32_t typeId() const override { return staticTypeId(); }                         \
    bool isKindOf(std::uint32_t id) const override                                           \
    {                                                                                        \
        return id == staticTypeId() || Base::isKindOf(id);                                   \
    }

// Clone of a model class that can be copied: the copying constructor Class(const Class&) makes
// the copy, which JXModel::finishClone registers and fills with children.
#define JX_MODEL_CLONE(Class)                                                                \
public:                                                                                      \
    static std::shared_ptr<Class> createCopy(const Class& source)                            \
    {                                                                                        \
        return makeModel<Class>(source);                                                     \
    }                                                                                        \
    std::shared_ptr<JXModel> clone(bool deep, bool registerCopy) const override              \
    {                                                                                        \
        return finishClone(createCopy(*this), deep, registerCopy);                           \
    }

// Identity and the three copy operations of an attribute class. Class must have the copying
// constructor Class(std::string_view name, JXModel* owner, const Class& source). Its alignment
// must suit the loader's arena, where attributes are made.
#define JX_ATTRIBUTE_IDENTITY(Class)                                                         \
public:                                                                                      \
    static std::uint32_t staticTypeId()                                                      \
    {                                                                                        \
        static const std::uint32_t id = JXTypeIdentity::allocate();                          \
        return id;                                                                           \
    }                                                                                        \
    const char* className() const override { return #Class; }                                \
    std::uint32_t typeId() const override { return staticTypeId(); }                         \
    JXBaseAttribute* clone(const std::string& name, JXModel* owner) const override           \
    {                                                                                        \
        static_assert(alignof(Class) <= JXModelArena::kAlignment, "see JXModelArena.h");     \
        return new Class(name, owner, *this);                                                \
    }                                                                                        \
    JXBaseAttribute* clone(JXModel* owner) const override                                    \
    {                                                                                        \
        return new Class(getName(), owner, *this);                                           \
    }                                                                                        \
    JXBaseAttribute* clone(const std::string& name) const override                           \
    {                                                                                        \
        return new Class(name, getModel(), *this);                                           \
    }
