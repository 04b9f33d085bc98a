#pragma once
// The script class "BackgroundMusic": static functions on the constructor object that play a
// sound model on the single background-music channel, stop the music playing there and read and
// set its volume (0..1). Music a script starts deletes itself when it stops. No object of the
// class is ever made.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& BackgroundMusicScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installBackgroundMusicClass(JSContext* cx, JS::Handle<JSObject*> global);
