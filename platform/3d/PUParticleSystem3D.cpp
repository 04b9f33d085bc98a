/*
 * Turns down every request for an effect: the file path is logged, and the material path is
 * ignored.
 */
#include "3d/PUParticleSystem3D.h"

#include "os/DebugOutput.h"

namespace fw {

PUParticleSystem3D* PUParticleSystem3D::create(const std::string& filePath, const std::string& materialPath) {
    (void)materialPath;
    outputDebugLine(("[PUParticleSystem3D] 3D particle effects are not supported: " + filePath).c_str());
    return nullptr;
}

}  // namespace fw
