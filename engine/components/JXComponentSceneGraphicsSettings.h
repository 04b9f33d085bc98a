#pragma once
// Hands the scene's "Image Filtering" to the framework's texture cache as its antialias switch
// (linear or nearest filtering of every texture): once when the model is given and again on every
// change of that attribute. The switch is process-wide, so the last component applied wins.
// Observes its model while it lives. Keeps the base "Component" wrapper.
#include "JXComponent.h"
#include "JXModelConsumer.h"

class JXComponentSceneGraphicsSettings : public JXComponent, public JXModelConsumer {
public:
    ~JXComponentSceneGraphicsSettings() override;

    void initWithModel(const std::shared_ptr<JXModel>& model) override;
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;

    bool isImageFiltering() const { return m_imageFiltering; }

private:
    void applyImageFiltering();

    bool m_imageFiltering = true;
};
