/*
 * Steps the loader through two file phases and a final state, naming the pack file due in each.
 * The methods here only reset and read doneSet, currentName and fileIndex; filling and advancing
 * them is left to the caller.
 */
#include "JXModelLoadingState.h"

#include <algorithm>

namespace {
const char* const kFirstClassName = "JXModelGeneralSettings";
}

void JXModelLoadingState::reset()
{
    currentName = kFirstClassName;
    fileIndex = 0;
    doneSet.clear();
    phase = kPhaseAttributes;
    firstEntry = true;
    setPercent(0);
}

std::string JXModelLoadingState::buildFileName() const
{
    switch (phase) {
    case kPhaseAttributes:
        return currentName + "." + std::to_string(fileIndex) + ".attributes.pack";
    case kPhaseConnections:
        return currentName + "." + std::to_string(fileIndex) + ".connections.pack";
    default:
        return std::string();
    }
}

int JXModelLoadingState::nextPhase()
{
    if (phase == kPhaseComplete) {
        return phase;
    }
    currentName = kFirstClassName;
    fileIndex = 0;
    // Folder mode records class names, which come up again in phase 1 and would otherwise count as
    // done already.
    doneSet.clear();
    ++phase;
    firstEntry = true;
    if (phase == kPhaseComplete) {
        setPercent(100);
    }
    return phase;
}

bool JXModelLoadingState::isEntryToRead(const std::string& name) const
{
    const char* const ending = phase == kPhaseAttributes ? ".attributes." : ".connections.";
    return name.find(ending) != std::string::npos && doneSet.count(name) == 0;
}

void JXModelLoadingState::updatePercent(std::size_t classCount)
{
    double share = 0.0;
    if (classCount > 0) {
        share = static_cast<double>(doneSet.size()) / static_cast<double>(classCount) * 50.0;
    }
    // In phase 1 with 30 of 120 done, 12.5 + 50 gives 62.5, which the cast below cuts to 62.
    const double percent = share + static_cast<double>(phase) * 50.0;
    setPercent(static_cast<int>(std::clamp(percent, 0.0, 100.0)));
}
