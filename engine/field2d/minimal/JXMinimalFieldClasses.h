#pragma once
// MINIMAL 2D FIELD CLASSES — runtime objects that the game field and the asset-object factory
// name before the issue that builds each of them. Each is the real class with its real
// name, kind and operations, doing the least its callers rely on. The issue that builds a class
// moves it out of this file into a file of its own.
#include "JXPObject.h"
#include "JXPObjectAsset.h"
#include "base/Vec2.h"

#include <memory>
#include <string>
#include <vector>

class JXModelObjectMirror;

// The kinds the asset object factory makes before the issues that build them. Each carries its
// kind bits and the collision, destroy and movement rules its constructor sets; everything else
// is the asset base's.

// A water mirror (kind 2048): the field draws itself once more into each mirror between its
// beginCapture and endCapture. The reflection itself is not built yet: both do nothing.
class JXPObjectAssetMirror : public JXPObjectAsset {
public:
    static constexpr int kKind = 2048;

    explicit JXPObjectAssetMirror(std::shared_ptr<JXBaseModelObject> model);

    virtual void beginCapture();
    virtual void endCapture();
};
