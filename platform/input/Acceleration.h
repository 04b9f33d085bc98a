#pragma once

namespace fw {

// One accelerometer reading: x, y and z in units of g, timestamp in seconds.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

}  // namespace fw
