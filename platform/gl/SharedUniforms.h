#pragma once
// Values that many program states use alike, whatever their program (a 3D screen's eye position,
// shadow matrix, fog colour and shadow map): set once here, carried by every state that uses them
// (GLProgramState::setSharedUniforms), and sent to a program only when it does not hold them yet,
// so once per program while they stay the same, instead of once per draw. A refresh, when given,
// sets them afresh at most once per GL state generation, before the first state carrying them is
// applied in it: values that stay the same through a pass of the renderer (those of a camera or a
// light) are worked out once per pass, as of the pass. Names a program lacks are ignored; setting a
// value equal to the stored one is no change. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Mat4.h"
#include "base/Ref.h"
#include "base/Vec3.h"
#include "base/Vec4.h"
#include "gl/UniformGroup.h"

namespace fw {

class GLProgram;

class SharedUniforms : public Ref {
public:
    using Refresh = std::function<void(SharedUniforms*)>;

    // Autoreleased, with no value and no refresh.
    static SharedUniforms* create();
    // The same, held by its maker alone (one reference, no autorelease pool): for an owner that
    // may live and go where no pool is drained.
    SharedUniforms() = default;
    ~SharedUniforms() override;

    // An empty function removes the refresh (as its owner goes): the values stay as last set.
    void setRefresh(Refresh refresh) { _refresh = std::move(refresh); }

    void setUniformInt(std::string_view name, int value);
    void setUniformFloat(std::string_view name, float value);
    void setUniformVec3(std::string_view name, const Vec3& value);
    void setUniformVec4(std::string_view name, const Vec4& value);
    void setUniformMat4(std::string_view name, const Mat4& value);
    // The texture bound to the unit at every use of a state carrying these values (a unit's
    // binding belongs to no program); 0 unbinds it.
    void setTexture(unsigned int unit, unsigned int textureId);

private:
    friend class GLProgramState;

    void set(std::string_view name, UniformGroup::Kind kind, unsigned int components, const void* words,
             uint32_t length);
    // The values for the program, refreshed first when this generation has not refreshed them yet;
    // null when the program has none of them.
    const UniformGroup* groupFor(GLProgram* program);
    void bindTextures() const;

    struct Value {
        std::string name;
        UniformGroup::Kind kind = UniformGroup::Kind::INT;
        unsigned int components = 1;
        std::vector<uint32_t> words;
    };
    std::vector<Value> _values;  // by name
    std::vector<std::pair<unsigned int, unsigned int>> _textures;  // unit, texture
    unsigned long long _version = 0;  // moves on at every change of a value
    Refresh _refresh;
    unsigned int _refreshedGeneration = 0;
    // The group of the values as of a version, for each program they were applied to (retained).
    struct ProgramGroup {
        GLProgram* program = nullptr;
        unsigned long long version = 0;
        std::shared_ptr<const UniformGroup> group;
    };
    std::vector<ProgramGroup> _groups;
};

}  // namespace fw
