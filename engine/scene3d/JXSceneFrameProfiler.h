#pragma once
// The frame profiler of the 3D scene runtime: timings of the root scene's render, the 3D screen's
// visit (with its shadow-map and forward passes) and each phase of its fixed-step update,
// reported to the debug log once per report period. Every operation first tests
// profilerEnabled and returns at once while it is off; nothing switches it on, and the records
// and reports behind the switch are not built yet. Main thread only.
namespace sceneFrameProfiler {

// The phases of the 3D screen's update, in the order they run.
enum class UpdatePhase {
    Parenting,
    SceneComponents,
    EntitiesUpdate,
    Purge,
    PathUpdate,
    Physics,
    Collision,
    LightUpdate,
};

// The render passes whose times the visit record keeps.
enum class PassKind { Shadowmap, Forward };

inline bool profilerEnabled = false;

// Seconds between two reports.
void setReportPeriod(float seconds);

void startRender();
void finishRender();

void startUpdate();
// The time since the previous mark (or the start) becomes the phase's duration.
void markPhase(UpdatePhase phase);
void finishUpdate();

void startVisit();
// Right after a pass's render: the time since the previous mark becomes the pass's duration.
void markPass(PassKind pass);
void finishVisit();

// Once at the end of every 3D update, with the frame time in seconds.
void profilerTick(float dt);

}  // namespace sceneFrameProfiler
