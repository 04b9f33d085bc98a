#pragma once
// 3D particle effects (".pu" scripts with their material files) are not supported by this platform:
// create() logs one line and answers null, and callers go on without the effect. The class exists
// so that code holding an effect compiles and its start and stop calls are defined.
#include <string>

#include "scene/Node.h"

namespace fw {

class PUParticleSystem3D : public Node {
public:
    // Always null.
    static PUParticleSystem3D* create(const std::string& filePath, const std::string& materialPath);

    void startParticleSystem() { _running3D = true; }
    void stopParticleSystem() { _running3D = false; }
    bool isParticleSystemRunning() const { return _running3D; }

protected:
    PUParticleSystem3D() = default;

private:
    bool _running3D = false;
};

}  // namespace fw
