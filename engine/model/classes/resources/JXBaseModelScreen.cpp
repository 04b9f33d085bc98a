#include "JXBaseModelScreen.h"

#include "JXAdsRemovedQuery.h"
#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeSound.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXDebugLog.h"
#include "JXMessagePackMap.h"
#include "JXModelObject.h"
#include "JXTruncate.h"

#include <algorithm>

namespace {

// Screens keep the names "navAttrs" gives as they are.
std::string sameName(const std::string& text) { return text; }

}  // namespace

JXBaseModelScreen::JXBaseModelScreen(const std::string& name)
    : JXModelCompound(name)
{
    m_load = new JXAttribute("Load", this);
    m_load->setConnectionType(JXBaseAttribute::kConnectionInput, true);
    m_key = new JXAttributeString("Key", this);
    m_bannerAd = new JXAttributeStringList("Banner Ad", this);
    m_enableBannerAd = new JXAttributeBool("Enable Banner Ad", this);
    m_interstitialAd = new JXAttributeStringList("Interstitial Ad", this);
    m_enableInterstitialAd = new JXAttributeBool("Enable Interstitial Ad", this);
    m_bannerAdFrequency = new JXAttributeFloat("Banner Ad Freq.", this);
    m_bannerAdFrequency->setValue(1.0f, true);
    m_interstitialAdFrequency = new JXAttributeFloat("Interstitial Ad Freq.", this);
    m_interstitialAdFrequency->setValue(1.0f, true);
    m_music = new JXAttributeSound("Music", this);
    m_loopMusic = new JXAttributeBool("Loop Music", this);
    m_loopMusic->setValue(true, true);
    m_stopMusicOnDeath = new JXAttributeBool("Stop BGM on Death", this);
    m_backgroundScene = new JXAttributeStringList("Background Scene", this);
    m_idleAnimationLoop = new JXAttributeBool("Idle Animation Loop", this);
    m_openAnimationFrames = new JXAttributeInt("Open Animation Frames", this);
    m_openAnimationFrames->setValue(40, true);
    m_idleAnimationFrames = new JXAttributeInt("Idle Animation Frames", this);
    m_idleAnimationFrames->setValue(40, true);
    m_closeAnimationFrames = new JXAttributeInt("Close Animation Frames", this);
    m_muted = new JXAttributeBool("Muted", this);
}

JXBaseModelScreen::JXBaseModelScreen(const JXBaseModelScreen& source)
    : JXModelCompound(source)
    , bannerVisitCount(source.bannerVisitCount)
    , interstitialVisitCount(source.interstitialVisitCount)
    , m_load(getAttribute<JXAttribute>("Load"))
    , m_key(getAttribute<JXAttributeString>("Key"))
    , m_bannerAd(getAttribute<JXAttributeStringList>("Banner Ad"))
    , m_enableBannerAd(getAttribute<JXAttributeBool>("Enable Banner Ad"))
    , m_interstitialAd(getAttribute<JXAttributeStringList>("Interstitial Ad"))
    , m_enableInterstitialAd(getAttribute<JXAttributeBool>("Enable Interstitial Ad"))
    , m_bannerAdFrequency(getAttribute<JXAttributeFloat>("Banner Ad Freq."))
    , m_interstitialAdFrequency(getAttribute<JXAttributeFloat>("Interstitial Ad Freq."))
    , m_music(getAttribute<JXAttributeSound>("Music"))
    , m_loopMusic(getAttribute<JXAttributeBool>("Loop Music"))
    , m_stopMusicOnDeath(getAttribute<JXAttributeBool>("Stop BGM on Death"))
    , m_backgroundScene(getAttribute<JXAttributeStringList>("Background Scene"))
    , m_idleAnimationLoop(getAttribute<JXAttributeBool>("Idle Animation Loop"))
    , m_openAnimationFrames(getAttribute<JXAttributeInt>("Open Animation Frames"))
    , m_idleAnimationFrames(getAttribute<JXAttributeInt>("Idle Animation Frames"))
    , m_closeAnimationFrames(getAttribute<JXAttributeInt>("Close Animation Frames"))
    , m_muted(getAttribute<JXAttributeBool>("Muted"))
{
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
    return m_bannerAdFrequency ? truncateTo<int>(m_bannerAdFrequency->getValue()) : 0;
}

int JXBaseModelScreen::getInterstitialAdFrequency() const
{
    return m_interstitialAdFrequency ? truncateTo<int>(m_interstitialAdFrequency->getValue()) : 0;
}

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

bool JXBaseModelScreen::shouldShowBanner()
{
    if (JXAdsRemovedQuery::adsRemoved()) {
        return false;
    }
    ++bannerVisitCount;
    if (getBannerAdFrequency() > bannerVisitCount || !isBannerAdEnabled()) {
        return false;
    }
    debugLog("[JXBaseModelScreen] banner will show for: %s", getKey().c_str());
    return true;
}

JXBaseAttribute* JXBaseModelScreen::findNavigationPort(const JXModel* component) const
{
    return m_navigationPorts.find(*this, component);
}

bool JXBaseModelScreen::containsModel(const JXModel* model) const { return hasChild(model); }

std::vector<std::shared_ptr<JXModelObject>> JXBaseModelScreen::getObjects() const { return m_objects; }

void JXBaseModelScreen::childAdded(const std::shared_ptr<JXModel>& child)
{
    if (auto object = modelCast<JXModelObject>(child)) {
        m_objects.push_back(std::move(object));
    }
    JXModelCompound::childAdded(child);
}

void JXBaseModelScreen::childRemoved(const std::shared_ptr<JXModel>& child)
{
    auto it = std::find(m_objects.begin(), m_objects.end(), child);
    if (it != m_objects.end()) {
        m_objects.erase(it);
    }
    JXModelCompound::childRemoved(child);
}

void JXBaseModelScreen::childrenCleared(int value)
{
    m_objects.clear();
    JXModelCompound::childrenCleared(value);
}
