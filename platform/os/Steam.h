#pragma once
// The Steam client library does not exist on this platform.

namespace fw {
namespace steam {

// Initialising the client always fails here (the caller logs "Steam initialized: 0").
bool init();

}  // namespace steam
}  // namespace fw
