/*
 * Holds the settings of a screen, covering ads, music and animation lengths, together with its
 * navigation ports and a typed list of its object children. The table creates the attributes of a
 * new screen and binds those of a copy; the getters then read them through pointers that may be
 * null. Saving and loading handle the attributes first and the ports second. The banner decision
 * combines the settings with a visit count that changes on each counted call. The child overrides
 * update the object list before they call the base class.
 */
#include "JXBaseModelScreen.h"

#include "JXAdsRemovedQuery.h"
#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeSound.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXDebugLog.h"
#include "JXMessagePackMap.h"
#include "JXModelObject.h"
#include "JXTruncate.h"

#include <algorithm>

namespace {

// Screens keep the names "navAttrs" gives as they are.
std::string sameName(const std::string& text) { return text; }

}  // namespace

using JXBaseModelScreenRow = JXAttributeRow<JXBaseModelScreen>;

constinit const JXBaseModelScreenRow JXBaseModelScreen::kAttributes[] = {
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_load>("Load").input(),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_key>("Key"),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_bannerAd>("Banner Ad"),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_enableBannerAd>("Enable Banner Ad"),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_interstitialAd>("Interstitial Ad"),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_enableInterstitialAd>("Enable Interstitial Ad"),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_bannerAdFrequency>("Banner Ad Freq.", 1.0f),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_interstitialAdFrequency>("Interstitial Ad Freq.", 1.0f),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_music>("Music"),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_loopMusic>("Loop Music", true),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_stopMusicOnDeath>("Stop BGM on Death"),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_backgroundScene>("Background Scene"),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_idleAnimationLoop>("Idle Animation Loop"),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_openAnimationFrames>("Open Animation Frames", 40),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_idleAnimationFrames>("Idle Animation Frames", 40),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_closeAnimationFrames>("Close Animation Frames"),
    JXBaseModelScreenRow::of<&JXBaseModelScreen::m_muted>("Muted"),
};

JXBaseModelScreen::JXBaseModelScreen(const std::string& name)
    : JXModelCompound(name)
{
    createAttributes(*this, kAttributes);
}

// The visit counts are copied too, so a copy carries on where its source stood in the ad rhythm.
JXBaseModelScreen::JXBaseModelScreen(const JXBaseModelScreen& source)
    : JXModelCompound(source)
    , bannerVisitCount(source.bannerVisitCount)
    , interstitialVisitCount(source.interstitialVisitCount)
{
    bindAttributes(*this, kAttributes);
    // Has to come after bindAttributes, which sets this copy's m_muted. Either side may lack the
    // attribute, so both pointers are tested before the value is carried over.
    if (m_muted && source.m_muted) {
        m_muted->setValue(source.m_muted->getValue());
    }
}

void JXBaseModelScreen::collectKeys() const
{
    JXModel::collectKeys();
    JXMessagePackMap::collectKey(JXNavigationPortMap::kKey);
}

void JXBaseModelScreen::pack(JXMessagePackMap& map) const
{
    JXModel::pack(map);
    m_navigationPorts.pack(map, *this);
}

void JXBaseModelScreen::unpack(const JXMessagePackMap& map)
{
    JXModel::unpack(map);
    // Unlike a scene, a screen puts no prefix on the port names it reads.
    m_navigationPorts.unpack(map, *this, &sameName);
}

std::string JXBaseModelScreen::getKey() const { return m_key ? m_key->getValue() : std::string(); }
std::string JXBaseModelScreen::getBannerAd() const { return m_bannerAd ? m_bannerAd->getValue() : std::string(); }
std::string JXBaseModelScreen::getInterstitialAd() const
{
    return m_interstitialAd ? m_interstitialAd->getValue() : std::string();
}
bool JXBaseModelScreen::isBannerAdEnabled() const { return m_enableBannerAd && m_enableBannerAd->getValue(); }
bool JXBaseModelScreen::isInterstitialAdEnabled() const { return m_enableInterstitialAd && m_enableInterstitialAd->getValue(); }

int JXBaseModelScreen::getBannerAdFrequency() const
{
    // The frequency is stored as a float but compared with a whole visit count, so 2.9 acts as 2.
    return m_bannerAdFrequency ? truncateTo<int>(m_bannerAdFrequency->getValue()) : 0;
}

int JXBaseModelScreen::getInterstitialAdFrequency() const
{
    return m_interstitialAdFrequency ? truncateTo<int>(m_interstitialAdFrequency->getValue()) : 0;
}

// The three frame getters give 0 for a missing attribute, even where a new screen starts with 40
// frames.
int JXBaseModelScreen::getOpenAnimationFrames() const { return m_openAnimationFrames ? m_openAnimationFrames->getValue() : 0; }
int JXBaseModelScreen::getIdleAnimationFrames() const { return m_idleAnimationFrames ? m_idleAnimationFrames->getValue() : 0; }
int JXBaseModelScreen::getCloseAnimationFrames() const { return m_closeAnimationFrames ? m_closeAnimationFrames->getValue() : 0; }
bool JXBaseModelScreen::isIdleAnimationLoop() const { return m_idleAnimationLoop && m_idleAnimationLoop->getValue(); }

bool JXBaseModelScreen::isStopMusicOnDeath() const { return m_stopMusicOnDeath && m_stopMusicOnDeath->getValue(); }

std::shared_ptr<JXModelSound> JXBaseModelScreen::getMusic() const { return m_music ? m_music->getValue() : nullptr; }
bool JXBaseModelScreen::isLoopMusic() const { return m_loopMusic && m_loopMusic->getValue(); }

void JXBaseModelScreen::setMusic(const std::shared_ptr<JXModelSound>& sound)
{
    if (m_music) {
        m_music->setValue(sound);
    }
}

// Call it once per visit, because it counts as well as answers. With a frequency of 3 and a count
// of 0, the first two calls return false (3 > 1, 3 > 2) and the third passes, since 3 > 3 is
// false. A frequency of 1 or less passes from the first visit on.
bool JXBaseModelScreen::shouldShowBanner()
{
    // Leaves before the count is raised, so visits made while ads are removed do not count.
    if (JXAdsRemovedQuery::adsRemoved()) {
        return false;
    }
    // Raised before the enabled test, so visits to a screen with its banner switched off still
    // count towards the frequency.
    ++bannerVisitCount;
    if (getBannerAdFrequency() > bannerVisitCount || !isBannerAdEnabled()) {
        return false;
    }
    // The count is not reset on success, so while it stays at or above the frequency, further
    // visits pass as well.
    debugLog("[JXBaseModelScreen] banner will show for: %s", getKey().c_str());
    return true;
}

JXBaseAttribute* JXBaseModelScreen::findNavigationPort(const JXModel* component) const
{
    return m_navigationPorts.find(*this, component);
}

bool JXBaseModelScreen::containsModel(const JXModel* model) const { return hasChild(model); }

// Returns a copy of the list, so a caller can loop over it while children come and go, and the
// objects in it stay alive meanwhile.
std::vector<std::shared_ptr<JXModelObject>> JXBaseModelScreen::getObjects() const { return m_objects; }

void JXBaseModelScreen::childAdded(const std::shared_ptr<JXModel>& child)
{
    // The list is updated before the base call, so code that runs in response to that call already
    // finds the new object through getObjects. The compound's own component list works the other
    // way round.
    if (auto object = modelCast<JXModelObject>(child)) {
        m_objects.push_back(std::move(object));
    }
    // Runs for every child, object or not, because the base class keeps its own record of the
    // children.
    JXModelCompound::childAdded(child);
}

void JXBaseModelScreen::childRemoved(const std::shared_ptr<JXModel>& child)
{
    // A child that is not an object is not found here and goes straight on to the base class.
    auto it = std::find(m_objects.begin(), m_objects.end(), child);
    if (it != m_objects.end()) {
        m_objects.erase(it);
    }
    JXModelCompound::childRemoved(child);
}

void JXBaseModelScreen::childrenCleared(int value)
{
    // Emptied first, so nothing reacting to the base call can still get the old objects from this
    // list.
    m_objects.clear();
    JXModelCompound::childrenCleared(value);
}
