/*
 * Times scene work in records: a start call opens one, mark calls cut it into consecutive slices,
 * and a finish call closes it and appends a copy to a list. One process-wide state holds a single
 * open record of each kind, so a second start before the finish discards the first. profilerTick
 * adds up frame time and, when the period is reached, logs the averages and empties the lists,
 * which keeps them from growing as long as it is called.
 */
#include "JXSceneFrameProfiler.h"

#include "JXDebugLog.h"
#include "base/Clock.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace sceneFrameProfiler {

namespace {

struct ProfilerState {
    float reportPeriod = 1.0f;
    float sinceLastReport = 0.0f;
    RenderTiming render;
    UpdateTiming update;
    VisitTiming visit;
    std::vector<RenderTiming> renders;
    std::vector<UpdateTiming> updates;
    std::vector<VisitTiming> visits;
};

int64_t now() { return fw::perfCounterNs(); }

// Gives the open records a real time, so a mark or finish that comes before the first start
// measures from here and not from counter value 0.
ProfilerState makeState()
{
    ProfilerState state;
    const int64_t start = now();
    state.render.startTime = state.render.lastTime = start;
    state.update.startTime = state.update.lastTime = start;
    state.visit.startTime = state.visit.lastTime = start;
    return state;
}

ProfilerState& state()
{
    static ProfilerState profiler = makeState();
    return profiler;
}

// Whole microseconds between two counter readings, as the records keep them.
uint32_t microseconds(int64_t later, int64_t earlier) { return static_cast<uint32_t>((later - earlier) / 1000); }

// Replacing the whole record also clears its durations, so a phase that is not marked this time
// reads 0 and not the value of the last round.
template <class Record>
void start(Record& record)
{
    record = Record();
    record.startTime = record.lastTime = now();
}

// The total runs from startTime, not from the last mark, so it includes the time after the final
// mark and can exceed the sum of the slices.
template <class Record>
void finish(Record& record, std::vector<Record>& list)
{
    record.lastTime = now();
    record.total = microseconds(record.lastTime, record.startTime);
    list.push_back(record);
}

// The duration since the record's last mark; the mark moves to now.
template <class Record>
uint32_t mark(Record& record)
{
    // One reading serves as the end of this slice and the start of the next, so no time falls
    // between them: marks 2,500,000 ns and 4,000,000 ns after the start give 2500 and 1500
    // microseconds.
    const int64_t time = now();
    const uint32_t duration = microseconds(time, record.lastTime);
    record.lastTime = time;
    return duration;
}

// The integer average of one field over the list (not empty), in milliseconds.
template <class Record, class Field>
float averageOf(const std::vector<Record>& list, Field field)
{
    // Summed in 64 bits because many 32-bit durations could overflow. The division drops the
    // fraction before the conversion: 1000, 1001 and 1003 sum to 3004, average 1001 and print as
    // 1.001. An empty list would divide by zero, so each report returns early on one.
    uint64_t sum = 0;
    for (const Record& record : list) sum += field(record);
    return static_cast<float>(sum / list.size()) / 1000.0f;
}

void reportVisits(std::vector<VisitTiming>& list)
{
    if (list.empty()) return;
    std::ostringstream text;
    text << "Scene Visit average:\n"
         << "Shadowmap: " << averageOf(list, [](const VisitTiming& r) { return r.shadowmap; }) << "\n"
         << "Forward: " << averageOf(list, [](const VisitTiming& r) { return r.forward; }) << "\n"
         << "Total: " << averageOf(list, [](const VisitTiming& r) { return r.total; }) << "\n"
         << "-------\n";
    debugLog("%s", text.str().c_str());
    list.clear();
}

void reportRenders(std::vector<RenderTiming>& list)
{
    if (list.empty()) return;
    std::ostringstream text;
    text << "Scene Render average:\n"
         << "Total: " << averageOf(list, [](const RenderTiming& r) { return r.total; }) << "\n"
         << "-------\n";
    debugLog("%s", text.str().c_str());
    list.clear();
}

void reportUpdates(std::vector<UpdateTiming>& list)
{
    if (list.empty()) return;
    // The loop index picks both the name and the duration, so the names must stay in the order of
    // UpdatePhase.
    static const char* const kPhaseNames[kUpdatePhaseCount] = {"Parenting",   "Scene Components", "Entities Update",
                                                                "Purge",       "Path Update",      "Physics",
                                                                "Collision",   "Light Update"};
    std::ostringstream text;
    text << "Scene Update average:\n";
    for (int phase = 0; phase < kUpdatePhaseCount; ++phase) {
        text << kPhaseNames[phase] << ": "
             << averageOf(list, [phase](const UpdateTiming& r) { return r.phases[phase]; }) << "\n";
    }
    text << "Total: " << averageOf(list, [](const UpdateTiming& r) { return r.total; }) << "\n"
         << "-------\n";
    debugLog("%s", text.str().c_str());
    list.clear();
}

}  // namespace

bool switchFromEnvironment()
{
    const char* value = std::getenv("JX_PROFILER");
    // Only the exact text "1" turns the profiler on.
    return value && std::strcmp(value, "1") == 0;
}

void setReportPeriod(float seconds)
{
    if (!profilerEnabled) return;
    state().reportPeriod = seconds;
}

void startRender()
{
    if (!profilerEnabled) return;
    start(state().render);
}

void finishRender()
{
    if (!profilerEnabled) return;
    finish(state().render, state().renders);
}

void startUpdate()
{
    if (!profilerEnabled) return;
    start(state().update);
}

void markPhase(UpdatePhase phase)
{
    if (!profilerEnabled) return;
    state().update.phases[static_cast<int>(phase)] = mark(state().update);
}

void finishUpdate()
{
    if (!profilerEnabled) return;
    finish(state().update, state().updates);
}

void startVisit()
{
    if (!profilerEnabled) return;
    start(state().visit);
}

void markPass(PassKind pass)
{
    if (!profilerEnabled) return;
    // Marking the same pass twice in one visit keeps the later duration.
    VisitTiming& visit = state().visit;
    (pass == PassKind::Shadowmap ? visit.shadowmap : visit.forward) = mark(visit);
}

void finishVisit()
{
    if (!profilerEnabled) return;
    finish(state().visit, state().visits);
}

void profilerTick(float dt)
{
    if (!profilerEnabled) return;
    ProfilerState& profiler = state();
    profiler.sinceLastReport += dt;
    if (profiler.sinceLastReport < profiler.reportPeriod) return;
    // The period minus the time, not the overshoot: the next report waits for the period plus
    // the overshoot.
    profiler.sinceLastReport = profiler.reportPeriod - profiler.sinceLastReport;
    reportVisits(profiler.visits);
    reportRenders(profiler.renders);
    reportUpdates(profiler.updates);
}

// These getters refer to the live lists, which the next report or reset empties, and they work
// while the profiler is off too.
const std::vector<RenderTiming>& renderRecords() { return state().renders; }
const std::vector<UpdateTiming>& updateRecords() { return state().updates; }
const std::vector<VisitTiming>& visitRecords() { return state().visits; }
const VisitTiming& currentVisit() { return state().visit; }
float timeSinceLastReport() { return state().sinceLastReport; }

// The report period and the open records keep their values.
void reset()
{
    ProfilerState& profiler = state();
    profiler.sinceLastReport = 0.0f;
    profiler.renders.clear();
    profiler.updates.clear();
    profiler.visits.clear();
}

}  // namespace sceneFrameProfiler
