#pragma once
// This platform's analytics bridge: no analytics service exists here.
class JXPAnalyticsBridge {
public:
    static JXPAnalyticsBridge& getInstance();

    void initialise() { initialised_ = true; }
    bool isInitialised() const { return initialised_; }

private:
    JXPAnalyticsBridge() = default;
    bool initialised_ = false;
};
