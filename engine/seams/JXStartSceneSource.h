#pragma once
// Where the current run started, as the screen navigator knows it: the id of the level section
// the run started with and the section that follows a given one. The placed-object models (the
// unlocker, the label) read it. Without an installed source the start id is 0 (no run yet).
// Main thread only.
//
// Implemented by the screen navigator (JXPScreenNavigator, ui), which installs itself while it
// lives.
#include <cstdint>

class JXStartSceneSource {
public:
    virtual ~JXStartSceneSource() = default;
    // 0 before any run has started.
    virtual std::int32_t getStartSceneId() const = 0;
    // The id of the level section after that one on the same game screen; 0 when there is none.
    virtual std::int32_t getNextSceneId(std::int32_t sectionId) const = 0;

    // Not owned: the installer installs null again before it dies.
    static void install(JXStartSceneSource* source);
    static JXStartSceneSource* getInstalled();
    // The installed source's start id; 0 without one.
    static std::int32_t startSceneId();
};
