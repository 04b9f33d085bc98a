/*
 * Sets up a world node with a default name and a table-made "UI" output, which it reports as fixed
 * along with the base's ports.
 */
#include "JXNodeScene.h"

#include "JXAttribute.h"
#include "JXAttributeTable.h"

using JXNodeSceneRow = JXAttributeRow<JXNodeScene>;

constinit const JXNodeSceneRow JXNodeScene::kAttributes[] = {
    JXNodeSceneRow::of<&JXNodeScene::m_ui>("UI").output(),
};

JXNodeScene::JXNodeScene(const std::string& name)
    : JXNode(name.empty() ? makeDefaultName() : name)
{
    createAttributes(*this, kAttributes);
}

JXNodeScene::JXNodeScene(const JXNodeScene& source)
    : JXNode(source)
{
    bindAttributes(*this, kAttributes);
}

// If the store's world nodes are "New World 1" and "New World 3", the result is "New World 2".
std::string JXNodeScene::makeDefaultName() { return makeNumberedName(staticTypeId(), "New World "); }

bool JXNodeScene::isFixedPort(const JXBaseAttribute* attribute) const
{
    return JXNode::isFixedPort(attribute) || attribute == m_ui;
}
