#pragma once
// The frame profiler of the 3D scene runtime: timings of the root scene's render, the 3D screen's
// visit (with its shadow-map and forward passes) and each phase of its fixed-step update, with
// their averages written to the debug log once per report period. Every operation first tests
// profilerEnabled and returns at once while it is off. The switch is read once at program start
// from the environment (JX_PROFILER=1 turns it on); tests set it directly. Durations are whole
// microseconds of the platform's nanosecond performance counter. Main thread only.
#include <cstdint>
#include <vector>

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
inline constexpr int kUpdatePhaseCount = 8;

// The render passes whose times the visit record keeps.
enum class PassKind { Shadowmap, Forward };

// Times in nanoseconds of the performance counter; durations in microseconds.
struct RenderTiming {
    int64_t startTime = 0;
    int64_t lastTime = 0;
    uint32_t total = 0;
};

struct UpdateTiming {
    int64_t startTime = 0;
    int64_t lastTime = 0;
    uint32_t total = 0;
    uint32_t phases[kUpdatePhaseCount] = {};
};

struct VisitTiming {
    int64_t startTime = 0;
    int64_t lastTime = 0;
    uint32_t total = 0;
    uint32_t shadowmap = 0;
    uint32_t forward = 0;
};

// True when the environment held JX_PROFILER=1 at program start.
bool switchFromEnvironment();
inline bool profilerEnabled = switchFromEnvironment();

// Seconds between two reports (1.0 until a 3D screen sets it).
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

// Once at the end of every 3D update, with the frame time in seconds. Once the time since the
// last report reaches the period it becomes the period minus itself, and the visit, render and
// update reports are logged in that order, each emptying its list. A list without records (a
// screen never drawn) logs nothing: there is nothing to average.
void profilerTick(float dt);

// What the records hold now (tests).
const std::vector<RenderTiming>& renderRecords();
const std::vector<UpdateTiming>& updateRecords();
const std::vector<VisitTiming>& visitRecords();
const VisitTiming& currentVisit();
float timeSinceLastReport();
// Empties the lists and restarts the report time at 0 (tests).
void reset();

}  // namespace sceneFrameProfiler
