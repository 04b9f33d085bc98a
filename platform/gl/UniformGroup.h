#pragma once
// The values of some uniforms of one program (location, kind and numbers of each), kept once for
// every holder of equal values: program states, or shared values, whose values are equal hold the
// same group, found by content when a holder's values have changed. A group never changes and has
// a tag no other group of the process has had, so a program that records, per location, the tag of
// the group whose value it received knows from tags alone that a holder's values are there
// (GLProgram::applyGroup). A group lives while a holder keeps it; its program must outlive it
// (holders retain the program). Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace fw {

class GLProgram;

class UniformGroup {
public:
    enum class Kind : uint8_t { INT, FLOATS, MAT4 };
    struct Value {
        int location = -1;
        Kind kind = Kind::INT;
        uint8_t components = 1;  // floats per element for FLOATS
        uint32_t length = 0;     // 4-byte words: 1 for INT, 16 for MAT4
        const uint32_t* words = nullptr;
    };

    // Collects values in the order they are to be sent, then finds or makes their group.
    class Builder {
    public:
        // A value of no words is left out: there is nothing to send.
        void add(int location, Kind kind, unsigned int components, const void* words, uint32_t length);
        bool empty() const { return _content.empty(); }
        // The program's group of these values: the one already made when a holder keeps it, else
        // a new one. Null when no value was added. Leaves the builder empty.
        std::shared_ptr<const UniformGroup> intern(GLProgram* program);

    private:
        // Per value: location, kind and components, length, then the words.
        std::vector<uint32_t> _content;
    };

    ~UniformGroup();
    UniformGroup(const UniformGroup&) = delete;
    UniformGroup& operator=(const UniformGroup&) = delete;

    unsigned long long tag() const { return _tag; }
    // Whether the groups set the same uniforms with as many words each (their numbers may differ).
    bool sameLayout(const UniformGroup& other) const { return _layout == other._layout; }
    // Calls visit(const Value&) for each value, in the order they are to be sent. The values are
    // read from the content itself, the one block a program's use of the group touches.
    template <typename Visit>
    void forEachValue(Visit&& visit) const {
        for (size_t at = 0; at < _content.size();) {
            Value value;
            value.location = static_cast<int>(_content[at]);
            value.kind = static_cast<Kind>(_content[at + 1] & 0xFFu);
            value.components = static_cast<uint8_t>(_content[at + 1] >> 8);
            value.length = _content[at + 2];
            value.words = _content.data() + at + 3;
            visit(value);
            at += 3 + value.length;
        }
    }
    // The content the program's table finds the group by.
    std::string_view key() const;

private:
    UniformGroup(GLProgram* program, std::vector<uint32_t> content);

    GLProgram* _program;  // whose table lists the group
    unsigned long long _tag;
    // Equal for groups of one program that set the same uniforms with as many words each, unique
    // in the process otherwise: found once, when the group is made, not at each comparison.
    unsigned long long _layout = 0;
    std::vector<uint32_t> _content;
};

}  // namespace fw
