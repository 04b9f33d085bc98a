#pragma once
// Hands the screens, widgets and behaviour components (which sit below the 2D game field) the
// parts of the field they use: the makers of animation display nodes and of game fields, the
// input controller, the tilt control and the gameplay tuning; and the power-up model the tuning it writes. The program calls install once at
// start-up, before any screen is made; every test and benchmark program does the same. Main
// thread only.
class JXPGameFieldServices {
public:
    // Installing again replaces what was installed with the same.
    static void install();
};
