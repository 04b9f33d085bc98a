/*
 * Answers through one process-wide pointer to the installed query; a later install simply replaces
 * the earlier pointer.
 */
#include "JXAdsRemovedQuery.h"

namespace {
JXAdsRemovedQuery* installedQuery = nullptr;
}  // namespace

void JXAdsRemovedQuery::install(JXAdsRemovedQuery* query) { installedQuery = query; }

JXAdsRemovedQuery* JXAdsRemovedQuery::getInstalled() { return installedQuery; }

bool JXAdsRemovedQuery::adsRemoved() { return installedQuery && installedQuery->isAdsRemoved(); }
