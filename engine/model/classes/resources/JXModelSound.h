/*
 * A thin concrete class over the sound base: it supplies identity, cloning and an unnamed instance
 * through create(), and holds no fields itself.
 */
#pragma once
// The sound model (see JXBaseModelSound).
#include "JXBaseModelSound.h"

#include <memory>

class JXModelSound : public JXBaseModelSound {
    JX_MODEL_IDENTITY(JXModelSound, JXBaseModelSound)
    JX_MODEL_CLONE(JXModelSound)

public:
    static std::shared_ptr<JXModelSound> create() { return makeModel<JXModelSound>(""); }

protected:
    explicit JXModelSound(const std::string& name) : JXBaseModelSound(name) {}
    JXModelSound(const JXModelSound& source) : JXBaseModelSound(source) {}
};
