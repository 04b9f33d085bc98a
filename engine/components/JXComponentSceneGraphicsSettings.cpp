/*
 * Copies one model attribute into the global texture cache, at initialisation and when the model
 * reports that attribute changed. Registering as the model's consumer is what brings those reports
 * in.
 */
#include "JXComponentSceneGraphicsSettings.h"

#include "JXBaseAttribute.h"
#include "JXModelComponentGraphicsSettings.h"
#include "renderer/TextureCache.h"

JXComponentSceneGraphicsSettings::~JXComponentSceneGraphicsSettings()
{
    // The model may outlive this component, so it must not keep a pointer to it.
    if (getModel()) getModel()->removeConsumer(this);
}

void JXComponentSceneGraphicsSettings::initWithModel(const std::shared_ptr<JXModel>& model)
{
    // The base goes first because applyImageFiltering reads the model back through getModel().
    JXComponent::initWithModel(model);
    if (model) model->addConsumer(this);
    applyImageFiltering();
}

void JXComponentSceneGraphicsSettings::attributeChanged(JXBaseAttribute* attribute, int)
{
    if (attribute && attribute->getName() == "Image Filtering") {
        applyImageFiltering();
    }
}

void JXComponentSceneGraphicsSettings::applyImageFiltering()
{
    const auto model = modelCastExact<JXModelComponentGraphicsSettings>(getModel());
    if (!model) {
        return;
    }
    m_imageFiltering = model->isImageFiltering();
    if (fw::TextureCache* cache = fw::TextureCache::getInstance()) {
        cache->setAntialiasEnabled(m_imageFiltering);
    }
}
