#pragma once
// The script layer's side of what the behaviour components use of scripts: the making of
// script components, which the application's script context does by running the component
// model's script. install connects it once at start-up, before any component is made (the
// player, every test and every benchmark program). Main thread only.
class JXComponentScriptServices {
public:
    // Installs the script component's maker in the component factory; installing again changes
    // nothing.
    static void install();
};
