/*
 * Holds the installed source and reads the start id through it; 0 covers both no source and no
 * run.
 */
#include "JXStartSceneSource.h"

namespace {
JXStartSceneSource* g_installedSource = nullptr;
}  // namespace

void JXStartSceneSource::install(JXStartSceneSource* source) { g_installedSource = source; }

JXStartSceneSource* JXStartSceneSource::getInstalled() { return g_installedSource; }

std::int32_t JXStartSceneSource::startSceneId() { return g_installedSource ? g_installedSource->getStartSceneId() : 0; }
