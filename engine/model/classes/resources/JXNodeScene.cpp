#include "JXNodeScene.h"

#include "JXAttribute.h"

JXNodeScene::JXNodeScene(const std::string& name)
    : JXNode(name.empty() ? makeDefaultName() : name)
{
    m_ui = new JXAttribute("UI", this);
    m_ui->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
}

JXNodeScene::JXNodeScene(const JXNodeScene& source)
    : JXNode(source)
    , m_ui(getAttribute<JXAttribute>("UI"))
{
}

std::string JXNodeScene::makeDefaultName() { return makeNumberedName(staticTypeId(), "New World "); }

bool JXNodeScene::isFixedPort(const JXBaseAttribute* attribute) const
{
    return JXNode::isFixedPort(attribute) || attribute == m_ui;
}
