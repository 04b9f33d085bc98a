/*
 * Keeps named values and texture bindings, and turns the values into one UniformGroup per program
 * on demand. set raises _version when a value really changes, and groupFor rebuilds a program's
 * group only when its recorded version is behind. The refresh runs before that comparison, so what
 * it sets already counts in the same call. Textures take no part in versions or groups;
 * bindTextures binds them all at each call.
 */
#include "gl/SharedUniforms.h"

#include <algorithm>
#include <cstring>

#include "gl/GLProgram.h"
#include "gl/GLStateCache.h"

namespace fw {

SharedUniforms* SharedUniforms::create()
{
    auto* values = new SharedUniforms();
    values->autorelease();
    return values;
}

// A group's destructor erases its entry from the program's table, so the program must still exist
// when the last reference to the group is dropped.
SharedUniforms::~SharedUniforms()
{
    for (ProgramGroup& entry : _groups) {
        entry.group.reset();  // before its program may go
        entry.program->release();
    }
}

void SharedUniforms::set(std::string_view name, UniformGroup::Kind kind, unsigned int components, const void* words,
                         uint32_t length)
{
    // The list stays sorted by name, so objects given the same values in a different order still
    // build identical content and can share a group.
    auto at = std::lower_bound(_values.begin(), _values.end(), name,
                               [](const Value& value, std::string_view key) { return value.name < key; });
    if (at == _values.end() || at->name != name) {
        at = _values.insert(at, Value{std::string(name), kind, components, {}});
    } else if (at->kind == kind && at->components == components && at->words.size() == length &&
               std::memcmp(at->words.data(), words, length * sizeof(uint32_t)) == 0) {
        return;
    }
    at->kind = kind;
    at->components = components;
    at->words.resize(length);
    std::memcpy(at->words.data(), words, length * sizeof(uint32_t));
    ++_version;
}

void SharedUniforms::setUniformInt(std::string_view name, int value)
{
    set(name, UniformGroup::Kind::INT, 1, &value, 1);
}

void SharedUniforms::setUniformFloat(std::string_view name, float value)
{
    set(name, UniformGroup::Kind::FLOATS, 1, &value, 1);
}

void SharedUniforms::setUniformVec3(std::string_view name, const Vec3& value)
{
    set(name, UniformGroup::Kind::FLOATS, 3, &value.x, 3);
}

void SharedUniforms::setUniformVec4(std::string_view name, const Vec4& value)
{
    set(name, UniformGroup::Kind::FLOATS, 4, &value.x, 4);
}

void SharedUniforms::setUniformMat4(std::string_view name, const Mat4& value)
{
    set(name, UniformGroup::Kind::MAT4, 16, value.m, 16);
}

// A unit set to 0 stays in the list, so it is unbound at each use rather than left as it was.
void SharedUniforms::setTexture(unsigned int unit, unsigned int textureId)
{
    auto at = std::find_if(_textures.begin(), _textures.end(), [unit](const auto& each) { return each.first == unit; });
    if (at == _textures.end()) {
        _textures.emplace_back(unit, textureId);
    } else {
        at->second = textureId;
    }
}

void SharedUniforms::bindTextures() const
{
    for (const auto& [unit, texture] : _textures) GL::bindTexture2DN(unit, texture);
}

const UniformGroup* SharedUniforms::groupFor(GLProgram* program)
{
    const unsigned int generation = GL::stateGeneration();
    if (_refresh && generation != _refreshedGeneration) {
        // Recorded before the call, so a groupFor reached from within the refresh does not start
        // it again.
        _refreshedGeneration = generation;
        _refresh(this);
    }
    auto entry = std::find_if(_groups.begin(), _groups.end(),
                              [program](const ProgramGroup& each) { return each.program == program; });
    if (entry == _groups.end()) {
        program->retain();
        entry = _groups.insert(_groups.end(), ProgramGroup{program, 0, nullptr});
    } else if (entry->version == _version) {
        // This may be null: that a program has none of the values is remembered too.
        return entry->group.get();
    }
    UniformGroup::Builder builder;
    for (const Value& value : _values) {
        const Uniform* uniform = program->getUniform(value.name);
        if (!uniform || uniform->location < 0) continue;
        builder.add(uniform->location, value.kind, value.components, value.words.data(),
                    static_cast<uint32_t>(value.words.size()));
    }
    // The old group is still held while the new one is looked up. If a value went from A to B and
    // back between two uses, the version has moved but intern finds the same group, with the same
    // tag.
    entry->group = builder.intern(program);
    entry->version = _version;
    return entry->group.get();
}

}  // namespace fw
