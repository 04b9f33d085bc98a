#pragma once
// The name of an attribute together with the key id it has in the current key table.
//
// Every model of a class builds the same attributes, so a load of 20,000 models would otherwise
// hold (and copy) the same few hundred names over and over, and cache each one's key id once per
// attribute. Attributes instead point at one shared JXAttributeName per distinct text: the name is
// stored once, its key id is looked up once per key table, and two shared names are equal exactly
// when they are the same object. Shared names live until the process ends; past kSharedLimit
// distinct texts (a game has a few hundred) a name is made for its attribute alone and freed with
// it, so texts from damaged or hostile data cannot grow the table without bound.
#include "JXKey.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class JXAttributeName {
public:
    static constexpr std::size_t kSharedLimit = 16384;
    static constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

    JXAttributeName(const JXAttributeName&) = delete;
    JXAttributeName& operator=(const JXAttributeName&) = delete;

    const std::string& getText() const { return m_text; }
    const JXKeyIdCache& getKeyCache() const { return m_keyId; }
    // The key id of the text in the current key table.
    std::int32_t findKeyId() const { return m_keyId.find(m_text); }
    // Shared names live until the process ends; the others die with their attribute.
    bool isShared() const { return m_shared; }
    // Equal texts; shared names compare by address alone.
    bool sameText(const JXAttributeName& other) const
    {
        return this == &other || ((!m_shared || !other.m_shared) && m_text == other.m_text);
    }

    // One holder per attribute: the shared name for a text, or an unshared one that the holder
    // frees.
    class Holder {
    public:
        // position: where the attribute enters its model's list (a hint; see acquire).
        explicit Holder(std::string_view text, std::size_t position = kNoPosition) : m_name(&acquire(text, position)) {}
        // A copy's name: the source's own shared name, without a lookup, when the text is the
        // source's very name (the same characters in memory).
        Holder(std::string_view text, std::size_t position, const Holder& source)
            : m_name(isTextOf(text, *source.m_name) && source.m_name->m_shared ? source.m_name : &acquire(text, position))
        {
        }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        ~Holder() { release(m_name); }

        const JXAttributeName& get() const { return *m_name; }
        // A rename: the new name comes in, the old one goes out with the other holder.
        void swap(Holder& other) noexcept { std::swap(m_name, other.m_name); }

    private:
        const JXAttributeName* m_name;
    };

private:
    static bool isTextOf(std::string_view text, const JXAttributeName& name)
    {
        return text.data() == name.m_text.data() && text.size() == name.m_text.size();
    }

    JXAttributeName(std::string_view text, bool shared) : m_text(text), m_shared(shared) {}
    ~JXAttributeName() = default;

    // The shared name of a text. Models of one class build the same names in the same order, so
    // the name last met at the same list position is tried first, which spares nearly every
    // construction the hash lookup.
    static const JXAttributeName& acquire(std::string_view text, std::size_t position);
    // The shared name of a text from the process-wide table; null once the table is full.
    static const JXAttributeName* acquireShared(std::string_view text);
    static void release(const JXAttributeName* name)
    {
        if (!name->m_shared) {
            delete name;
        }
    }

    std::string m_text;
    JXKeyIdCache m_keyId;
    bool m_shared;
};
