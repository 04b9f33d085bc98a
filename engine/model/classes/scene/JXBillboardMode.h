#pragma once
// The "Billboard Mode" of the components that show a flat picture in the 3D scene (the 2D
// animation and the label): whether and how the picture turns to face the camera.
#include <string_view>

struct JXBillboardMode {
    static constexpr int kNone = 0;
    static constexpr int kPoint = 1;
    static constexpr int kPlane = 2;

    // "kPoint" and "kPlane" compared exactly; any other text, the empty one included, is kNone.
    static int fromText(std::string_view text)
    {
        if (text == "kPoint") {
            return kPoint;
        }
        if (text == "kPlane") {
            return kPlane;
        }
        return kNone;
    }
};
