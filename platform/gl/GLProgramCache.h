#pragma once
// Programs by name. Each built-in program is compiled the first time its name is asked for, which
// needs a current GL context; destroyInstance drops every program (for example before the context
// is destroyed).
#include <string>
#include <unordered_map>

#include "gl/GLProgram.h"

namespace fw {

class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    // Null when no program has that name (a built-in is compiled on its first request; null too
    // when it fails to compile, with the info log logged).
    GLProgram* getGLProgram(const std::string& name) const;
    // Retains the program; replaces (and releases) one stored under the same name.
    void addGLProgram(GLProgram* program, const std::string& name);
    // Compiles every built-in program not compiled yet.
    void loadDefaultGLPrograms();
    // A new built-in program of that name (not an alias), linked, holding one reference that the
    // caller owns; null for other names and on failure. Needs a current GL context.
    static GLProgram* newBuiltinProgram(const std::string& name);

private:
    GLProgramCache() = default;
    ~GLProgramCache();
    // The built-in of that name (or the program an alias stands for), compiled and stored; null
    // for other names.
    GLProgram* loadBuiltinProgram(const std::string& name) const;

    mutable std::unordered_map<std::string, GLProgram*> _programs;
};

}  // namespace fw
