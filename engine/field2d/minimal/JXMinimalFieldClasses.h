#pragma once
// MINIMAL 2D FIELD CLASSES — runtime objects that the game field and the asset-object factory
// name before the issue that builds each of them. Each is the real class with its real
// name, kind and operations, doing the least its callers rely on. The issue that builds a class
// moves it out of this file into a file of its own. None is left: every class has its own files.
#include "JXPObject.h"
#include "JXPObjectAsset.h"
#include "base/Vec2.h"

#include <memory>
#include <string>
#include <vector>
