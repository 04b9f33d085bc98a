#pragma once
// The script class "System": static functions on the constructor object for the services of the
// application shell: the platform's name, the window, frame and visible sizes, the frame rate,
// saving the player's settings, the two mute switches, global events, haptic feedback, in-app
// purchases and review requests. Sizes and positions are in points, unscaled. No object of the
// class is ever made.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& SystemScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installSystemClass(JSContext* cx, JS::Handle<JSObject*> global);
