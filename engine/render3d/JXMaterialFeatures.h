#pragma once
// The key of a material program: nine features that select compile-time define lines and make up
// the program's cache name, and whether the state binds the running 3D screen's uniforms (which
// changes neither).
#include <string>

struct JXMaterialFeatures {
    bool texture = false;
    bool shading = false;
    bool shadows = false;
    bool opacity = false;
    bool opacityMultiplied = false;
    bool alphaTest = false;
    bool skin = false;
    bool fog = false;
    bool uv1Scale = false;
    bool sceneUniforms = false;

    // "Generic" followed by the word of each set feature, in key order.
    std::string getProgramName() const;
    // One "#define JX_FEATURE_..." line per set feature, in key order.
    std::string getDefineLines() const;

    bool operator==(const JXMaterialFeatures& other) const = default;
};
