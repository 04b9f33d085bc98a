/*
 * Puts a text node, when the model yields one, under a holder sprite and drives it on every
 * update. The constructor alone decides whether there is text; without it the update stops after
 * the base class step, so the two private helpers use the label object and the text node
 * unchecked.
 */
#include "JXEntityLabelCc.h"

#include "JXAllModelClasses.h"
#include "JXAttributeTable.h"
#include "JXModelController.h"
#include "JXModelObjectLabel.h"
#include "JXPObjectText.h"
#include "JXSprite3D.h"

#include "actions/FadeTo.h"
#include "actions/Repeat.h"
#include "label/LabelBMFont.h"

#include <cstdint>
#include <string>

JXEntityLabelCc::JXEntityLabelCc(std::shared_ptr<JXModelEntityLabel> model, JXScreenScene3D* screen)
    : JXEntityCc(model, screen)
{
    if (model) m_labelObject = model->getFirstChild<JXModelObjectLabel>();
    if (m_labelObject) m_textNode = m_labelObject->createLabel();
    m_holder = JXSprite3D::create();
    if (m_textNode) {
        // Opacity 0..1 from the model; only the low 8 bits of the truncated value count.
        const float opacity = m_labelObject->getOpacity(0.0f, 0) * 255.0f;
        // The fraction is dropped: 0.5 gives 127.5 and is set as 127, while 1.0 gives 255.
        m_textNode->setOpacity(static_cast<std::uint8_t>(static_cast<std::uint32_t>(truncateTowardZero(opacity)) & 0xffu));
        m_holder->addChild(m_textNode);
    }
    m_holder->setCameraMask(getCameraMask(), true);
    m_holder->setLightMask(1);
    addChild(m_holder);
}

void JXEntityLabelCc::update(float dt)
{
    JXEntityCc::update(dt);
    if (!m_textNode) {
        return;
    }
    countAutohide(dt);
    refreshText();
}

void JXEntityLabelCc::countAutohide(float dt)
{
    const float autohide = m_labelObject->getAutohide();
    // Zero or negative means no autohide. Time spent hidden is not counted, and the flag keeps the
    // fade from being started again on later updates.
    if (autohide <= 0.0f || !isVisible() || m_faded) {
        return;
    }
    m_shownTime += dt;
    if (m_shownTime >= autohide) {
        m_textNode->runAction(fw::Repeat::create(fw::FadeTo::create(kFadeSeconds, 0), 1));
        m_faded = true;
    }
}

void JXEntityLabelCc::refreshText()
{
    const std::string& action = m_labelObject->getAction();
    if (action == "kScoreVector") {
        m_textNode->setString(scoreText(scoreValue(*m_labelObject)));
    } else if (action == "kLoadingCounter") {
        m_textNode->setString(std::to_string(static_cast<unsigned>(JXModelController::getInstance()->getLoadingProgress())));
    }
}
