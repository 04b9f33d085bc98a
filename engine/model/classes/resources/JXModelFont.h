/*
 * Concrete font model that adds no state to its base; create names a new one "Default Font", and a
 * copy is left entirely to the base's copy constructor.
 */
#pragma once
// The font model (see JXBaseModelFont).
#include "JXBaseModelFont.h"

#include <memory>

class JXModelFont : public JXBaseModelFont {
    JX_MODEL_IDENTITY(JXModelFont, JXBaseModelFont)
    JX_MODEL_CLONE(JXModelFont)

public:
    static std::shared_ptr<JXModelFont> create() { return makeModel<JXModelFont>("Default Font"); }

protected:
    explicit JXModelFont(const std::string& name) : JXBaseModelFont(name) {}
    JXModelFont(const JXModelFont& source) : JXBaseModelFont(source) {}
};
