#pragma once
// The start node of the 2D navigator's screen-flow graph. Its inherited input is renamed "---"
// and takes no links; a new output "Load" leads to the first screen.
#include "JXNodeUI.h"

#include <memory>
#include <string>

template <class Model> class JXAttributeRow;

class JXNodeUIStart : public JXNodeUI {
    JX_MODEL_IDENTITY(JXNodeUIStart, JXNodeUI)
    JX_MODEL_CLONE(JXNodeUIStart)

public:
    // An empty name becomes JXNodeUI::makeDefaultName().
    static std::shared_ptr<JXNodeUIStart> create() { return makeModel<JXNodeUIStart>(""); }

protected:
    explicit JXNodeUIStart(const std::string& name);
    JXNodeUIStart(const JXNodeUIStart& source) : JXNodeUI(source) {}

private:
    static const JXAttributeRow<JXNodeUIStart> kAttributes[];
};
