#pragma once
// The script class "Ads": static functions on the constructor object over the ad controller
// (banner, interstitial, rewarded video) and the saved remove-ads flag. A rewarded video's
// completion is a script function called with the controller's two flags. No object of the
// class is ever made.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& AdsScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installAdsClass(JSContext* cx, JS::Handle<JSObject*> global);
