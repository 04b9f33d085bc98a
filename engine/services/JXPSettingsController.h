#pragma once
// The player's progress and preferences across runs, kept in the per-user saved-settings store
// (fw::UserDefault) under fixed keys: the score, checkpoint and lock-state texts, power-up
// inventory and time-based refills, unlocked characters and the selected one, the remove-ads
// purchase, the window-mode and mute choices, the game scripts' own block and the per-screen
// play counts.
//
// The application shell uses it so:
//  - launch: getInstance() then load(); after the game data is loaded, load() again (now with
//    the game's models), then setDataLoaded(true): save() refuses to write before that;
//  - background: save(); foreground: load();
//  - exit: save().
// A one-second timer on the Director's scheduler completes power-up refills; times are whole
// seconds of the wall clock (fw::time64, which tests fake through fw::Clock). Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "JXAdsRemovedQuery.h"
#include "JXPPowerupRefill.h"
#include "JXSoundMuteSettings.h"
#include "base/Ref.h"

class JXModel;

class JXPSettingsController : public fw::Ref, public JXSoundMuteSettings, public JXAdsRemovedQuery {
public:
    using Refills = std::map<std::uint32_t, JXPPowerupRefill>;
    using Inventory = std::map<std::uint32_t, int>;
    using Characters = std::map<std::uint32_t, bool>;

    // Created on first use: schedules the refill timer, installs itself as the sounds' mute
    // choices and as the screen models' ads-removed query, and runs reset(false).
    static JXPSettingsController* getInstance();
    // Deletes the instance if there is one; the next getInstance makes a new one.
    static void destroyInstance();

    // Process-wide mark set once the game data is loaded; save() does nothing before it.
    static void setDataLoaded(bool loaded);
    static bool isDataLoaded();

    virtual void save();
    // Merges the saved entries into memory: refill, inventory and character entries the store
    // does not mention keep their values. Of each numbered family it reads the entries the file
    // holds below the saved count, so a count far beyond them costs nothing; a count that is not
    // a plain decimal number is logged and replaced by the number of entries the file holds in a
    // row from index 0, which are read.
    virtual void load();
    // Relocks every character that is not "kFree", empties refills and inventory (then the
    // power-up buttons' defaults) and tells the scripts. With deleteFile the store's file is
    // removed and the store dropped, so the next access starts empty. The score, checkpoint and
    // lock-state tables, the purchase, window and mute choices and the play counts stay.
    void reset(bool deleteFile);
    // Inventory count "Max Refill" for the power-up asset of every power-up button on a screen.
    void loadInventoryMap();

    // Characters by model id. An id not yet recorded is looked up among the characters and
    // recorded unlocked exactly when its purchase method is "kFree".
    bool isCharacterUnlocked(std::uint32_t characterId);
    void unlockCharacter(std::uint32_t characterId);
    // Index into the store's characters (exact class, store order).
    int getSelectedCharacter() const { return selectedCharacter_; }
    void setSelectedCharacter(int index) { selectedCharacter_ = index; }

    // Owned units of a model; an absent entry is created with 0. 0 / nothing for an empty model.
    int getInventoryCount(const std::shared_ptr<JXModel>& model);
    void setInventoryCount(const std::shared_ptr<JXModel>& model, int count);

    // Starts a refill of one unit every `minutes` unless one is pending or the count has
    // already reached `maximum`.
    void startRefill(std::uint32_t powerupId, int minutes, int maximum);
    // Seconds until the pending refill completes (negative once overdue); 0 when none pends.
    int getRefillSecondsLeft(std::uint32_t powerupId) const;
    // The timer, every 1.0 s: each refill whose interval has passed adds exactly one unit and,
    // below the maximum, starts the next interval now.
    void updateRefills(float dt);

    bool isAdsRemoved() const override { return adsRemoved_; }
    void setAdsRemoved(bool removed) { adsRemoved_ = removed; }
    bool isFullscreen() const { return fullscreen_; }
    void setFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }
    // True until the launch has once applied the general settings' "Fullscreen".
    bool useModelFullscreen() const { return useModelFullscreen_; }
    void setUseModelFullscreen(bool use) { useModelFullscreen_ = use; }
    // Set at launch when loading was slow; never saved.
    bool isSlowDevice() const { return slowDevice_; }
    void setSlowDevice(bool slow) { slowDevice_ = slow; }
    bool isEffectsMuted() const override { return effectsMuted_; }
    void setEffectsMuted(bool muted) override { effectsMuted_ = muted; }
    bool isMusicMuted() const override { return musicMuted_; }
    void setMusicMuted(bool muted) override { musicMuted_ = muted; }
    const std::string& getLanguage() const { return language_; }
    void setLanguage(const std::string& language) { language_ = language; }

    // Plays of a screen, counted under "ScreenPlayed-" + the name with spaces turned into "_".
    int getScreenPlayCount(const std::string& screenName) const;
    // Counts one play and writes the store's file at once.
    void addScreenPlay(const std::string& screenName);

    const Refills& getRefills() const { return refills_; }
    const Inventory& getInventory() const { return inventory_; }
    const Characters& getCharacters() const { return characters_; }

protected:
    JXPSettingsController();
    ~JXPSettingsController() override;

private:
    void loadRefills();
    void loadInventory();
    void loadCharacters();
    void loadScriptSettings();
    void saveNumberedEntries();

    Refills refills_;
    Inventory inventory_;
    Characters characters_;
    bool adsRemoved_ = false;
    bool slowDevice_ = false;
    bool fullscreen_ = false;
    bool useModelFullscreen_ = true;
    bool effectsMuted_ = false;
    bool musicMuted_ = false;
    int selectedCharacter_ = 0;
    std::string language_ = "EN";
    // The scripts' "JSONToSettings" was stopped as the saved values were loaded (the player is
    // closing): what the scripts hold is not the game's progress, and a save keeps the saved text.
    bool scriptSettingsRestoreStopped_ = false;
};
