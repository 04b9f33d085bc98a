#pragma once
// Mistakes the player accepts and then plays silently wrong, which the packer can see in the
// models: each is one line naming the model and the fix. They do not stop the pack (the data is
// valid), but the author should read them.
#include <memory>
#include <string>
#include <vector>

class JXModel;

class JXPackWarnings {
public:
    // The warnings on a packed game's models (in the model store, links and children made):
    // a screen's "Music" without a "Key", a landscape game left with the portrait "Design Size",
    // a start screen whose "Load" links to no screen.
    static std::vector<std::string> collect(const std::vector<std::shared_ptr<JXModel>>& models);
};
