#include "JXSceneStandIns.h"

#include "JXModelEntityAsset.h"
#include "JXModelScene.h"

JXEntityCc::JXEntityCc(std::shared_ptr<JXModel> model, JXScreenScene3D* screen)
    : m_model(std::move(model)), m_screen(screen)
{
}

JXEntityAssetCc::JXEntityAssetCc(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen)
    : JXEntityCc(model, screen), JXCompound(model)
{
    buildComponents();
}

JXEntityAssetCc* JXEntityAssetCc::create(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen)
{
    return new JXEntityAssetCc(model, screen);
}

JXScreenScene3D::JXScreenScene3D(const std::shared_ptr<JXModelScene>& model) : JXCompound(model)
{
    buildComponents();
}

JXScreenScene3D* JXScreenScene3D::create(const std::shared_ptr<JXModelScene>& model)
{
    return new JXScreenScene3D(model);
}
