#pragma once
// What the loading screen needs of the application: a call, once per frame, that completes the
// start-up once the loader thread has finished (and does nothing before). Main thread only.
//
// Implemented by the application delegate (JXPAppDelegate, source/player), which installs itself
// while it lives.
class JXLoadingFinisher {
public:
    virtual ~JXLoadingFinisher() = default;
    virtual void finishLoading() = 0;

    // Not owned: the installer installs null again before it dies.
    static void install(JXLoadingFinisher* finisher);
    static JXLoadingFinisher* getInstalled();
};
