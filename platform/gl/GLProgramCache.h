#pragma once
// Programs by name. The built-in programs are compiled on first use of the cache, which needs a
// current GL context (the skinned 3D programs only when first asked for); purgeSharedGLProgramCache
// drops every program (for example before the context is destroyed).
#include <string>
#include <unordered_map>

#include "gl/GLProgram.h"

namespace fw {

class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    // Null when no program has that name (a skinned 3D built-in is compiled on first request).
    GLProgram* getGLProgram(const std::string& name) const;
    // Retains the program; replaces (and releases) one stored under the same name.
    void addGLProgram(GLProgram* program, const std::string& name);
    void loadDefaultGLPrograms();

private:
    GLProgramCache() = default;
    ~GLProgramCache();
    // The skinned built-in of that name, compiled and stored; null for other names.
    GLProgram* loadSkinnedProgram(const std::string& name) const;

    mutable std::unordered_map<std::string, GLProgram*> _programs;
};

}  // namespace fw
