#pragma once
// A linked GL program built from vertex and fragment text. Every source gets a prelude (empty
// precision macros and the built-in uniforms), then the compile-time headers, then the defines,
// then the text itself. Attributes sit at fixed locations and built-in uniforms have fixed names
// (platform/README.md lists both) so game shader files can be written for them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Mat4.h"
#include "base/Vec4.h"
#include "base/Ref.h"

namespace fw {

struct Uniform {
    int location = -1;
    int size = 0;
    unsigned int type = 0;
    std::string name;
};

class UniformGroup;

class GLProgram : public Ref {
public:
    // Fixed attribute locations, bound before every link.
    enum {
        VERTEX_ATTRIB_POSITION = 0,
        VERTEX_ATTRIB_COLOR = 1,
        VERTEX_ATTRIB_TEX_COORD = 2,
        VERTEX_ATTRIB_TEX_COORD1 = 3,
        VERTEX_ATTRIB_TEX_COORD2 = 4,
        VERTEX_ATTRIB_TEX_COORD3 = 5,
        VERTEX_ATTRIB_NORMAL = 6,
        VERTEX_ATTRIB_BLEND_WEIGHT = 7,
        VERTEX_ATTRIB_BLEND_INDEX = 8,
        VERTEX_ATTRIB_TANGENT = 9,
        VERTEX_ATTRIB_BINORMAL = 10,
        VERTEX_ATTRIB_MAX = 11,
    };
    // Built-in uniforms found by updateUniforms().
    enum {
        UNIFORM_P_MATRIX = 0,
        UNIFORM_MV_MATRIX,
        UNIFORM_MVP_MATRIX,
        UNIFORM_NORMAL_MATRIX,
        UNIFORM_SAMPLER0,
        UNIFORM_SAMPLER1,
        UNIFORM_SAMPLER2,
        UNIFORM_SAMPLER3,
        UNIFORM_COLOR,  // "u_color": not declared by the prelude; mesh commands set it when present
        UNIFORM_MATRIX_PALETTE,  // "u_matrixPalette": not declared by the prelude; set by mesh commands
        UNIFORM_MAX,
    };

    static const char* const ATTRIBUTE_NAME_POSITION;    // "a_position"
    static const char* const ATTRIBUTE_NAME_COLOR;       // "a_color"
    static const char* const ATTRIBUTE_NAME_TEX_COORD;   // "a_texCoord"
    static const char* const ATTRIBUTE_NAME_TEX_COORD1;  // "a_texCoord1"
    static const char* const ATTRIBUTE_NAME_TEX_COORD2;  // "a_texCoord2"
    static const char* const ATTRIBUTE_NAME_TEX_COORD3;  // "a_texCoord3"
    static const char* const ATTRIBUTE_NAME_NORMAL;      // "a_normal"
    static const char* const ATTRIBUTE_NAME_BLEND_WEIGHT;  // "a_blendWeight"
    static const char* const ATTRIBUTE_NAME_BLEND_INDEX;   // "a_blendIndex"
    static const char* const ATTRIBUTE_NAME_TANGENT;     // "a_tangent"
    static const char* const ATTRIBUTE_NAME_BINORMAL;    // "a_binormal"

    static const char* const UNIFORM_NAME_P_MATRIX;       // "CC_PMatrix"
    static const char* const UNIFORM_NAME_MV_MATRIX;      // "CC_MVMatrix"
    static const char* const UNIFORM_NAME_MVP_MATRIX;     // "CC_MVPMatrix"
    static const char* const UNIFORM_NAME_NORMAL_MATRIX;  // "CC_NormalMatrix"
    static const char* const UNIFORM_NAME_SAMPLER0;       // "CC_Texture0"
    static const char* const UNIFORM_NAME_SAMPLER1;
    static const char* const UNIFORM_NAME_SAMPLER2;
    static const char* const UNIFORM_NAME_SAMPLER3;
    static const char* const UNIFORM_NAME_COLOR;          // "u_color"
    static const char* const UNIFORM_NAME_MATRIX_PALETTE;  // "u_matrixPalette"

    // Names of the built-in programs in GLProgramCache.
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;  // sprites: texture x vertex colour
    static const char* const SHADER_NAME_POSITION_COLOR;          // vertex colour only
    static const char* const SHADER_NAME_POSITION_U_COLOR;        // immediate drawing: u_color
    static const char* const SHADER_NAME_POSITION_TEXTURE_U_COLOR;  // texture x u_color
    // Unlit 3D meshes: u_color, and texture 0 at a_texCoord times u_color.
    static const char* const SHADER_3D_POSITION;          // "Shader3DPosition"
    static const char* const SHADER_3D_POSITION_TEXTURE;  // "Shader3DPositionTexture"
    // Their skinned variants (a_blendWeight, a_blendIndex and u_matrixPalette), compiled on first use.
    static const char* const SHADER_3D_SKINPOSITION;          // "Shader3DSkinPosition"
    static const char* const SHADER_3D_SKINPOSITION_TEXTURE;  // "Shader3DSkinPositionTexture"

    // Autoreleased linked program with its uniforms found, or null on failure. A failed compile or
    // link logs one line with the program's name and the compiler's first error; the first
    // failure of the process also logs the compiler's whole log after it.
    static GLProgram* createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                                           const std::string& compileTimeHeaders = "",
                                           const std::string& compileTimeDefines = "",
                                           const std::string& name = "");
    // A program without GL objects, holding one reference; initWithByteArrays, link and
    // updateUniforms make it usable (the step-by-step form of createWithByteArrays, for callers that
    // bind attribute names of their own before linking).
    GLProgram() = default;
    ~GLProgram() override;

    // The name compile and link failures are logged under (before initWithByteArrays).
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // Compiles both shaders into a new program object (not yet linked). False on a compile error.
    bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray,
                            const std::string& compileTimeHeaders = "", const std::string& compileTimeDefines = "");
    void bindAttribLocation(const std::string& attributeName, unsigned int index) const;
    int getAttribLocation(const std::string& attributeName) const;
    int getUniformLocation(const std::string& uniformName) const;
    // Binds every predefined attribute name to its fixed location, then links. May be called again
    // on a linked program (relinks and refreshes the uniforms).
    bool link();
    void use();
    // Finds the built-in uniforms and the active uniforms; assigns samplers 0..3 to units 0..3.
    void updateUniforms();
    // Built-ins from the current matrix stacks (PROJECTION top, MODELVIEW top). The projection is
    // not sent again while the program already holds it (within one GL state generation), nor the
    // normal matrix while the model-view's rotation and scale are those it was made from.
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const Mat4& modelView);
    // "u_color", when the program has it; not sent again while the program already holds it.
    void setUniformColor(const Vec4& color);
    // "u_matrixPalette", when the program has it: the rows given (at most as many as the shader's
    // array holds), or identity rows over the whole array when count is 0 (an unskinned mesh).
    void setUniformMatrixPalette(const Vec4* rows, unsigned int count);

    // Location -1 is a silent no-op for every setter.
    void setUniformLocationWith1i(int location, int i1);
    void setUniformLocationWith2i(int location, int i1, int i2);
    void setUniformLocationWith1f(int location, float f1);
    void setUniformLocationWith2f(int location, float f1, float f2);
    void setUniformLocationWith3f(int location, float f1, float f2, float f3);
    void setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4);
    void setUniformLocationWith1fv(int location, const float* floats, unsigned int numberOfArrays);
    void setUniformLocationWith2fv(int location, const float* floats, unsigned int numberOfArrays);
    void setUniformLocationWith3fv(int location, const float* floats, unsigned int numberOfArrays);
    void setUniformLocationWith4fv(int location, const float* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix3fv(int location, const float* matrixArray, unsigned int numberOfMatrices);
    void setUniformLocationWithMatrix4fv(int location, const float* matrixArray, unsigned int numberOfMatrices);

    unsigned int getProgram() const { return _program; }
    int getBuiltInUniformLocation(int which) const { return _builtInUniforms[which]; }
    // Active uniform by name (null when the program has no such active uniform).
    const Uniform* getUniform(const std::string& name) const;
    const std::unordered_map<std::string, Uniform>& getUniforms() const { return _uniforms; }
    // Drops the GL objects; the program must be initialised again before use.
    void reset();

private:
    bool compileShader(unsigned int* shader, unsigned int type, const char* source, const std::string& headers,
                       const std::string& defines);

    // Logs a failed compile or link of the program.
    void logFailure(const std::string& what, const std::string& infoLog) const;

    std::string _name;
    unsigned int _program = 0;
    unsigned int _vertShader = 0;
    unsigned int _fragShader = 0;
    friend class GLProgramState;
    friend class UniformGroup;

    // What the program's uniforms hold, as far as it knows: trusted while the uniform generation
    // stands (GL::uniformGeneration: across passes, binding changes and custom code that keeps
    // uniforms, not across code that may set them with raw GL) and no value was set from outside a
    // program state's apply() (which makes the program forget them all, as raw GL may have
    // changed any).
    void forgetHeldValues() {
        _heldGeneration = 0;
        ++_sentEpoch;
        _heldGroups.clear();
    }
    bool heldValuesCurrent();
    void noteDirectSet(int location);
    // Sends the group's values the program does not hold: none when each of its locations last
    // received this group's value, else each value whose words differ from those last sent there.
    // The program must be in use.
    void applyGroup(const UniformGroup& group);
    // True when the uniform at location already holds these 4-byte words (from element 0 on), as
    // last sent; otherwise records them as sent (of no group) and returns false, and the caller
    // sends them.
    bool holdsSentWords(int location, const void* values, size_t count);
    // A value given to a setter below: sent unless the program state being applied (whose program
    // is in use) finds the location already holding it.
    bool skipDirectSet(int location, const void* values, size_t count);

    int _builtInUniforms[UNIFORM_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::unordered_map<std::string, Uniform> _uniforms;
    unsigned int _heldGeneration = 0;
    bool _holdsProjection = false;
    Mat4 _heldProjection;
    bool _holdsColor = false;
    Vec4 _heldColor;
    // The normal matrix sent last and the upper 3 x 3 of the model-view it was made from.
    bool _holdsNormal = false;
    float _normalFrom[9] = {};
    int _paletteRows = 0;  // length of the u_matrixPalette array
    bool _applyingState = false;  // GLProgramState::apply is running (its callbacks may set values)
    // What each uniform location was last sent (4-byte words from element 0 on) and the tag of the
    // group it came from (0: none), trusted while its epoch is _sentEpoch; the epoch moves on with
    // the uniform generation and whenever the held values are forgotten.
    struct SentValue {
        unsigned int epoch = 0;
        unsigned long long groupTag = 0;
        std::vector<uint32_t> words;
    };
    // Moves the epoch on when the uniform generation has moved.
    void syncRecords();
    // The record of a tracked location, made current for the uniform generation; null for a
    // location that is not tracked: a far one, or a built-in that setUniformsForBuiltins,
    // setUniformColor and setUniformMatrixPalette send without looking at the records.
    SentValue* sentRecord(int location);
    // holdsSentWords on the location's record.
    bool recordHolds(SentValue& sent, const void* values, size_t count);
    // The location's record leaves the group it came from: that group is no longer held whole.
    void leaveGroup(SentValue& sent, unsigned long long newTag);
    std::vector<SentValue> _sent;
    unsigned int _sentEpoch = 1;
    unsigned int _sentGeneration = 0;
    // Tags of the groups every location of which holds that group's value in this epoch, the
    // latest last: applying one of them sends nothing and looks at no record.
    std::vector<unsigned long long> _heldGroups;
    // The groups of this program's values that holders keep, by content (UniformGroup::key).
    std::unordered_map<std::string_view, std::weak_ptr<const UniformGroup>> _groups;
    // The layouts of the groups made so far (UniformGroup::sameLayout), by their locations, kinds and
    // lengths; kept for the program's life (a program's uniforms allow few).
    std::unordered_map<std::string, unsigned long long> _layouts;
};

}  // namespace fw
