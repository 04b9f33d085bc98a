#pragma once
// The material, ground and full-screen effect programs, built from the game's shader files on
// first request, kept for the process in the framework's program cache under fixed names, and
// handed out as a new program state per request (autoreleased: the caller retains it).
//
// Material and ground states are bound to the 3D screen running when they are built: light, fog
// and shadow values are copied in, the fog colour, eye position, light matrix and shadow map are
// the screen's shared values (worked out once per pass of the renderer).
//
// Shader files are game files: a program whose file is missing (logged with the file's name) or
// that fails to compile or link is remembered as failed (its files are not compiled again) and
// every request for it gets a state on the platform's plain unlit 3D program, so callers never
// receive null. An included file that is missing reads as empty text.
#include <string>

#include "JXMaterialFeatures.h"

namespace fw {
class GLProgramState;
}

// A new state on the material program of those features.
fw::GLProgramState* buildMaterialShader(const JXMaterialFeatures& features);
// A new state on the ground program; null when no 3D screen runs.
fw::GLProgramState* buildGroundShader();
// Kind 0 the simple effect, 1 the Gaussian blur; null for any other kind.
fw::GLProgramState* buildPostEffectShader(int kind);

// The shader file's text with every "#pragma include " line that starts a line replaced by the text
// of the file it names below "shaders/", recursively. A name holding ".." or starting with "/" is
// not read, nor a file included more than 16 levels deep, nor a file that would take the text
// included in all past 1 MiB; such lines, and those of missing or empty files, stay as they are.
std::string preprocessShaderSource(const std::string& fileName);
