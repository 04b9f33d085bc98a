#pragma once
// Generated half of the UI screen: its key, ad pacing, background music, the lengths of its open,
// idle and close animations, and the objects placed on it. Besides its attributes it keeps the
// navigation-port map ("navAttrs": model id of an event component placed in the screen to an
// output port of the screen's own) and the banner and interstitial visit counters.
#include "JXModelCompound.h"
#include "JXModelObject.h"
#include "JXNavigationPortMap.h"

#include <memory>
#include <string>
#include <vector>

class JXAttribute;
class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeInt;
class JXAttributeSound;
class JXAttributeString;
class JXAttributeStringList;
class JXBaseAttribute;
class JXModelSound;
template <class Model> class JXAttributeRow;

class JXBaseModelScreen : public JXModelCompound {
public:
    void collectKeys() const override;
    // Adds "navAttrs": each component id with its port's current name, also when there is none.
    void pack(JXMessagePackMap& map) const override;
    // Reads "navAttrs" when present, making each named port that the screen lacks.
    void unpack(const JXMessagePackMap& map) override;

    std::string getKey() const;
    std::string getBannerAd() const;
    std::string getInterstitialAd() const;
    bool isBannerAdEnabled() const;
    bool isInterstitialAdEnabled() const;
    // The stored frequencies truncated toward zero.
    int getBannerAdFrequency() const;
    int getInterstitialAdFrequency() const;
    // Frames at 30 per second.
    int getOpenAnimationFrames() const;
    int getIdleAnimationFrames() const;
    int getCloseAnimationFrames() const;
    // Whether the idle animation restarts each time its frames have played.
    bool isIdleAnimationLoop() const;
    // "Stop BGM on Death": the game field stops this screen's music once no character lives.
    bool isStopMusicOnDeath() const;

    // The background music; empty when the screen has none.
    std::shared_ptr<JXModelSound> getMusic() const;
    bool isLoopMusic() const;
    // Moves "Music" to the sound model and reports, unless it already refers to it.
    void setMusic(const std::shared_ptr<JXModelSound>& sound);

    // Counts a banner visit and answers whether the banner shows now; with ads removed it counts
    // nothing and answers false. The screen layer resets the counter when it shows the banner.
    bool shouldShowBanner();

    // The port mapped to the component's model id; null when there is none.
    JXBaseAttribute* findNavigationPort(const JXModel* component) const;

    // True when the model is a direct child.
    virtual bool containsModel(const JXModel* model) const;
    // The placed objects among the children, in the order they were added (a copy).
    virtual std::vector<std::shared_ptr<JXModelObject>> getObjects() const;
    // The objects of exactly class T among getObjects (on a 2D game screen also those of its
    // level sections), in that order.
    template <class T>
    std::vector<std::shared_ptr<T>> getObjects() const;

    void childAdded(const std::shared_ptr<JXModel>& child) override;
    void childRemoved(const std::shared_ptr<JXModel>& child) override;
    void childrenCleared(int value) override;

    // Null in a copy whose source lost the attribute.
    JXAttribute* getLoad() const { return m_load; }

    // Visits counted by the ad pacing of the screen layer, which reads, writes and resets them.
    // In memory only: every new model starts at 0.
    int bannerVisitCount = 0;
    int interstitialVisitCount = 0;

protected:
    explicit JXBaseModelScreen(const std::string& name);
    // Copies both visit counters; the navigation-port map and the object list start empty.
    JXBaseModelScreen(const JXBaseModelScreen& source);

private:
    static const JXAttributeRow<JXBaseModelScreen> kAttributes[];

    JXAttribute* m_load = nullptr;
    JXAttributeString* m_key = nullptr;
    JXAttributeStringList* m_bannerAd = nullptr;
    JXAttributeBool* m_enableBannerAd = nullptr;
    JXAttributeStringList* m_interstitialAd = nullptr;
    JXAttributeBool* m_enableInterstitialAd = nullptr;
    JXAttributeFloat* m_bannerAdFrequency = nullptr;
    JXAttributeFloat* m_interstitialAdFrequency = nullptr;
    JXAttributeSound* m_music = nullptr;
    JXAttributeBool* m_loopMusic = nullptr;
    JXAttributeBool* m_stopMusicOnDeath = nullptr;
    JXAttributeStringList* m_backgroundScene = nullptr;
    JXAttributeBool* m_idleAnimationLoop = nullptr;
    JXAttributeInt* m_openAnimationFrames = nullptr;
    JXAttributeInt* m_idleAnimationFrames = nullptr;
    JXAttributeInt* m_closeAnimationFrames = nullptr;
    JXAttributeBool* m_muted = nullptr;

    JXNavigationPortMap m_navigationPorts;
    std::vector<std::shared_ptr<JXModelObject>> m_objects;
};

template <class T>
std::vector<std::shared_ptr<T>> JXBaseModelScreen::getObjects() const
{
    std::vector<std::shared_ptr<T>> result;
    for (const std::shared_ptr<JXModelObject>& object : getObjects()) {
        if (object && object->typeId() == T::staticTypeId()) {
            result.push_back(std::static_pointer_cast<T>(object));
        }
    }
    return result;
}
