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

// A group of placed objects (kind 1024), on the game layer at the group model's "Z Depth". Its
// depth sorting of the members is not built yet: it is an invisible object that updates nothing.
class JXModelObjectGroup;
class JXPObjectGroup : public JXPObject {
public:
    static constexpr int kKind = 1024;
    // Autoreleased.
    static JXPObjectGroup* create(const std::shared_ptr<JXModelObjectGroup>& model);
    void update(float dt) override;

private:
    explicit JXPObjectGroup(const std::shared_ptr<JXModelObjectGroup>& model);
};
