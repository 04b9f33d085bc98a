#include "JXSceneFrameProfiler.h"

namespace sceneFrameProfiler {

void setReportPeriod(float seconds)
{
    if (!profilerEnabled) return;
    (void)seconds;
}

void startRender()
{
    if (!profilerEnabled) return;
}

void finishRender()
{
    if (!profilerEnabled) return;
}

void startUpdate()
{
    if (!profilerEnabled) return;
}

void markPhase(UpdatePhase phase)
{
    if (!profilerEnabled) return;
    (void)phase;
}

void finishUpdate()
{
    if (!profilerEnabled) return;
}

void startVisit()
{
    if (!profilerEnabled) return;
}

void markPass(PassKind pass)
{
    if (!profilerEnabled) return;
    (void)pass;
}

void finishVisit()
{
    if (!profilerEnabled) return;
}

void profilerTick(float dt)
{
    if (!profilerEnabled) return;
    (void)dt;
}

}  // namespace sceneFrameProfiler
