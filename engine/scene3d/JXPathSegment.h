#pragma once
// One cubic Bezier segment of a laid-out level section: the stretch of the course between two
// neighbouring borders that do not coincide.
#include <memory>

class JXModelSpriteContainer;

struct JXPathSegment {
    // How the level-path entity draws a segment, from the "Draw Shape" text of its end border.
    enum ShapeKind : int { kStrip = 0, kCylinder = 1, kCubeInside = 2, kCubeOutside = 3, kNone = 4, kInherited = 5 };

    float length = 0.0f;  // scene points: the sum of the segment's ten sample chords
    int shapeKind = kStrip;
    // The end border's "Texture"; may be empty.
    std::shared_ptr<JXModelSpriteContainer> textureModel;
};
