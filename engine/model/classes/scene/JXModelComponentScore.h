#pragma once
// Which score counters a 2D game screen resets when it starts: when true, the current coins,
// points and distance of every world in the score table go back to 0.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
template <class Model> class JXAttributeRow;

class JXModelComponentScore : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentScore, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentScore)

public:
    static std::shared_ptr<JXModelComponentScore> create()
    {
        return makeModel<JXModelComponentScore>("Score");
    }

protected:
    explicit JXModelComponentScore(const std::string& name);
    JXModelComponentScore(const JXModelComponentScore& source);

private:
    static const JXAttributeRow<JXModelComponentScore> kAttributes[];

    JXAttributeBool* m_resetCoins = nullptr;
    JXAttributeBool* m_resetPoints = nullptr;
    JXAttributeBool* m_resetDistance = nullptr;
};
