#pragma once
// A script component whose default script offers an editing tool's hooks (attribute changes, edit
// mode, tool in and out, tool events) instead of the per-frame ones. A played game loads, keeps and
// copies it like any script component, but makes no runtime component for it: the component
// factory compares exact classes, so its script never runs. Kind queries for
// JXModelComponentScript find it; exact ones do not.
#include "JXModelComponentScript.h"

#include <memory>
#include <string>

class JXModelComponentScriptedGenerator : public JXModelComponentScript {
    JX_MODEL_IDENTITY(JXModelComponentScriptedGenerator, JXModelComponentScript)
    JX_MODEL_CLONE(JXModelComponentScriptedGenerator)

public:
    // The text of a new scripted generator: eight empty functions.
    static const char* const kDefaultScript;

    static std::shared_ptr<JXModelComponentScriptedGenerator> create()
    {
        return makeModel<JXModelComponentScriptedGenerator>("Generator");
    }

protected:
    explicit JXModelComponentScriptedGenerator(const std::string& name);
    JXModelComponentScriptedGenerator(const JXModelComponentScriptedGenerator& source)
        : JXModelComponentScript(source)
    {
    }
};
