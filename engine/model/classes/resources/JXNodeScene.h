#pragma once
// A world of the 2D navigator's screen-flow graph: holds the game screen it stands for as a
// child; its output "UI" leads to the UI node shown when the world starts.
#include "JXNode.h"

#include <memory>
#include <string>

class JXAttribute;
template <class Model> class JXAttributeRow;

class JXNodeScene : public JXNode {
    JX_MODEL_IDENTITY(JXNodeScene, JXNode)
    JX_MODEL_CLONE(JXNodeScene)

public:
    // An empty name becomes makeDefaultName().
    static std::shared_ptr<JXNodeScene> create() { return makeModel<JXNodeScene>(""); }
    // "New World " + the smallest number from 1 up that no world node in the store is named with.
    static std::string makeDefaultName();

    // Also true for the "UI" port.
    bool isFixedPort(const JXBaseAttribute* attribute) const override;

    // Null in a copy whose source lost the attribute.
    JXAttribute* getUI() const { return m_ui; }

protected:
    explicit JXNodeScene(const std::string& name);
    JXNodeScene(const JXNodeScene& source);

private:
    static const JXAttributeRow<JXNodeScene> kAttributes[];

    JXAttribute* m_ui = nullptr;
};
