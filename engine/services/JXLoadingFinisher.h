#pragma once
// What the loading screen needs of the application: a call, once per frame, that completes the
// start-up once the loader thread has finished (and does nothing before). The application
// delegate implements it and installs itself while it lives. Main thread only.
class JXLoadingFinisher {
public:
    virtual ~JXLoadingFinisher() = default;
    virtual void finishLoading() = 0;

    // Not owned: the installer installs null again before it dies.
    static void install(JXLoadingFinisher* finisher);
    static JXLoadingFinisher* getInstalled();
};
