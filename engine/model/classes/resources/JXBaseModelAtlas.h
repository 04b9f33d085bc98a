#pragma once
// Generated half of the atlas model: a sheet into which the exporter packed many sprites; its
// sprites are its children of exactly class JXModelSprite, in child order.
#include "JXModel.h"

#include <memory>
#include <string>
#include <vector>

class JXAttributeFloat;
class JXModelSprite;
template <class Model> class JXAttributeRow;

class JXBaseModelAtlas : public JXModel {
public:
    // Pixels.
    float getWidth() const;
    float getHeight() const;
    float getPadding() const;

    const std::vector<std::shared_ptr<JXModelSprite>>& getSprites() const { return m_sprites; }
    // data folder + "/atlases/atlas_ID" + id + ".png" / ".plist".
    virtual std::string getImagePath() const;
    virtual std::string getPlistPath() const;

    void childAdded(const std::shared_ptr<JXModel>& child) override;
    void childRemoved(const std::shared_ptr<JXModel>& child) override;
    void childrenCleared(int value) override;

protected:
    explicit JXBaseModelAtlas(const std::string& name);
    JXBaseModelAtlas(const JXBaseModelAtlas& source);

private:
    static const JXAttributeRow<JXBaseModelAtlas> kAttributes[];

    JXAttributeFloat* m_width = nullptr;
    JXAttributeFloat* m_height = nullptr;
    JXAttributeFloat* m_padding = nullptr;
    std::vector<std::shared_ptr<JXModelSprite>> m_sprites;
};
