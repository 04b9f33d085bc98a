#pragma once
// Courses for the level-path entity and piece tests: a level section along -z whose borders stand
// at given distances with given scales, holding one level-path model; the screen lays it as the
// path's first sector when it opens and builds the entity's pieces then. Sprite containers with a
// first frame in the texture cache stand for textures.
#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeInt.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXEntityLevelPathCc.h"
#include "JXLevelPathShapeCc.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "JXScenePath.h"
#include "fixtures/JXLevelSectionFixture.h"
#include "renderer/Image.h"
#include "renderer/TextureCache.h"
#include "scene3d/Screen3DFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// One border of a course: distance along -z (model units), scale, and "Draw Shape".
struct Stop {
    float distance;
    fw::Vec3 scale = fw::Vec3(1.0f, 1.0f, 1.0f);
    std::string drawShape = "kStrip";
};

class LevelPathCourse : public Screen3D {
protected:
    // Nothing added or retired by distance: the course is the only sector.
    void SetUp() override
    {
        Screen3D::SetUp();
        if (IsSkipped()) return;
        scene->getAttribute<JXAttributeInt>("Adding Threshold")->setValue(0);
        scene->getAttribute<JXAttributeInt>("Deletion Threshold")->setValue(0);
        scene->getAttribute<JXAttributeBool>("Scenes Randomized")->setValue(false);
    }
    void TearDown() override
    {
        for (fw::Texture2D* texture : textures) fw::TextureCache::getInstance()->removeTexture(texture);
        Screen3D::TearDown();
    }

    // The section of the stops (the first an entry, the last an exit) with a level-path model.
    std::shared_ptr<JXModelLevelPath> course(const std::vector<Stop>& stops, const std::string& name = "Course")
    {
        auto section = sections.section(scene, name);
        for (std::size_t k = 0; k < stops.size(); ++k) {
            const int type = k == 0 ? JXModelLevelBorder::kEntry : (k + 1 == stops.size() ? JXModelLevelBorder::kExit : 2);
            auto border = JXLevelSectionFixture::border(section, type, static_cast<int>(k),
                                                        fw::Vec3(0.0f, 0.0f, -stops[k].distance), fw::Vec3(),
                                                        stops[k].scale);
            border->getAttribute<JXAttributeStringList>("Draw Shape")->setValue(stops[k].drawShape);
            borders.push_back(border);
        }
        auto path = JXModelLevelPath::create();
        section->addChild(path);
        return path;
    }
    static void setShape(const std::shared_ptr<JXModelLevelPath>& path, const std::string& shape)
    {
        path->getAttribute<JXAttributeStringList>("Shape")->setValue(shape);
    }
    static void setPhysics(const std::shared_ptr<JXModelLevelPath>& path, bool on)
    {
        path->getAttribute<JXAttributeBool>("Physics")->setValue(on);
    }
    // Opens the screen and answers the entity of the path model, waiting for its parenting.
    JXEntityLevelPathCc* openCourse(const std::shared_ptr<JXModelLevelPath>& path)
    {
        open();
        return dynamic_cast<JXEntityLevelPathCc*>(JXScreenScene3D::findPendingEntity(path, screen->getPendingParenting()));
    }
    const JXPathSector& firstSector() const { return screen->getScenePath()->getSectors().front(); }

    // A sprite container whose first frame's image is a 4 x 4 texture in the cache.
    std::shared_ptr<JXModelSpriteContainer> textured(int spriteId, fw::Texture2D*& texture)
    {
        auto container = JXModelSpriteContainer::create();
        auto sprite = JXModelSprite::create();
        sprite->setId(spriteId);
        container->addChild(sprite);
        const std::vector<unsigned char> pixels(4 * 4 * 4, 200);
        auto* image = new fw::Image();
        image->initWithRawData(pixels.data(), pixels.size(), 4, 4, 8);
        texture = fw::TextureCache::getInstance()->addImage(image, sprite->getImagePath());
        image->release();
        textures.push_back(texture);
        return container;
    }

    JXLevelSectionFixture sections;
    std::vector<std::shared_ptr<JXModelLevelBorder>> borders;
    std::vector<fw::Texture2D*> textures;
};

// A vertex of a piece's geometry.
inline fw::Vec3 positionOf(const JXLevelPathShapeCc::Geometry& g, unsigned vertex)
{
    const float* p = &g.vertices[vertex * JXLevelPathShapeCc::kFloatsPerVertex];
    return fw::Vec3(p[0], p[1], p[2]);
}

inline fw::Vec2 uvOf(const JXLevelPathShapeCc::Geometry& g, unsigned vertex)
{
    const float* p = &g.vertices[vertex * JXLevelPathShapeCc::kFloatsPerVertex];
    return fw::Vec2(p[6], p[7]);
}

}  // namespace
