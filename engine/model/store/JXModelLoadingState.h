#pragma once
// Where the game-data loader stands: the phase (0 attribute files, 1 connection files,
// 2 complete), the file that the next step reads and what the phase has already read, and the
// loading percent that the loading screen shows. Owned by the model store; written only by the
// thread that runs the loading steps, except the percent, which the main thread reads.
#include <atomic>
#include <string>
#include <unordered_set>

class JXModelLoadingState {
public:
    enum Phase : int { kPhaseAttributes = 0, kPhaseConnections = 1, kPhaseComplete = 2 };

    JXModelLoadingState() { reset(); }

    // Back to the start of phase 0 with the general settings, percent 0.
    void reset();
    // Phase 0: currentName + "." + fileIndex + ".attributes.pack"; phase 1 the same with
    // ".connections.pack"; phase 2 the empty text.
    std::string buildFileName() const;
    // Starts the next phase again from the general settings; entering phase 2 sets the percent
    // to 100. Nothing once complete. Returns the phase.
    int nextPhase();

    // Archive mode: whether the walk over the archive stops at this entry, to read it in the
    // next step: in phase 0 a name holding ".attributes.", in phase 1 one holding ".connections.",
    // that the phase has not read yet.
    bool isEntryToRead(const std::string& name) const;

    // (done / classCount) x 50 + phase x 50, clamped to 0..100: in archive mode the done set counts
    // entries, which can outnumber the registered classes.
    void updatePercent(std::size_t classCount);
    int getPercent() const { return m_percent.load(std::memory_order_acquire); }
    void setPercent(int percent) { m_percent.exchange(percent, std::memory_order_acq_rel); }

    // Folder mode: the class whose files are read; archive mode: the entry the next step reads.
    std::string currentName;
    // N of the next file of the current class (folder mode only).
    int fileIndex = 0;
    // Folder mode: classes finished in this phase; archive mode: entries read in this phase.
    std::unordered_set<std::string> doneSet;
    int phase = kPhaseAttributes;
    // The next step is the first of its phase.
    bool firstEntry = true;

private:
    std::atomic<int> m_percent{0};
};
