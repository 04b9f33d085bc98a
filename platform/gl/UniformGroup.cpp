/*
 * Packs uniform values into a flat array of words and keeps one group per distinct content in the
 * program's table. Builder::add appends records and intern looks their bytes up, making a group
 * only when none matches. The constructor gives the group its tag and layout number; the
 * destructor takes it out of the table.
 */
#include "gl/UniformGroup.h"

#include <cassert>
#include <cstring>
#include <string>

#include "gl/GLProgram.h"

namespace fw {

void UniformGroup::Builder::add(int location, Kind kind, unsigned int components, const void* words, uint32_t length)
{
    if (length == 0) return;
    const size_t at = _content.size();
    _content.resize(at + 3 + length);
    _content[at] = static_cast<uint32_t>(location);
    // The kind fills the low 8 bits and the components sit above: FLOATS with 3 components is 1 +
    // 3 * 256 = 769. forEachValue unpacks it the same way.
    _content[at + 1] = static_cast<uint32_t>(kind) | components << 8;
    _content[at + 2] = length;
    std::memcpy(_content.data() + at + 3, words, length * sizeof(uint32_t));
}

std::shared_ptr<const UniformGroup> UniformGroup::Builder::intern(GLProgram* program)
{
    if (_content.empty()) return nullptr;
    const std::string_view key(reinterpret_cast<const char*>(_content.data()), _content.size() * sizeof(uint32_t));
    if (auto found = program->_groups.find(key); found != program->_groups.end()) {
        _content.clear();
        // The table does not keep groups alive; an entry has to be locked to get its group.
        return found->second.lock();
    }
    std::shared_ptr<const UniformGroup> group(new UniformGroup(program, std::move(_content)));
    _content = {};
    program->_groups.emplace(group->key(), group);
    return group;
}

UniformGroup::UniformGroup(GLProgram* program, std::vector<uint32_t> content)
    : _program(program), _content(std::move(content))
{
    // Never 0, which a program's record uses for values of no group.
    static unsigned long long nextTag = 1;
    _tag = nextTag++;
    // The layout: location, kind with components, and length of each value.
    std::string layout;
    // Steps from header to header: a three-float value at 0 puts the next header at 6.
    for (size_t at = 0; at < _content.size(); at += 3 + _content[at + 2]) {
        layout.append(reinterpret_cast<const char*>(&_content[at]), 3 * sizeof(uint32_t));
    }
    static unsigned long long nextLayout = 1;
    const auto [entry, added] = program->_layouts.try_emplace(std::move(layout), nextLayout);
    // A number is used up only by a new layout. The destructor leaves _layouts alone, so a later
    // group of the same layout gets the same number.
    if (added) ++nextLayout;
    _layout = entry->second;
}

UniformGroup::~UniformGroup()
{
    [[maybe_unused]] const size_t erased = _program->_groups.erase(key());
    assert(erased == 1);
}

std::string_view UniformGroup::key() const
{
    return {reinterpret_cast<const char*>(_content.data()), _content.size() * sizeof(uint32_t)};
}

}  // namespace fw
