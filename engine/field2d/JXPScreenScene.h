#pragma once
// The screen that runs one 2D level: a JXPScreen over a game-screen model that owns the level's
// Box2D world, the game layer (the field camera, parent of every game object), the field's own
// input controller, a white flash sprite and, over everything at z 10000, the current UI screen
// (heads-up display, pause or game-over screen).
//
// Node tree: the field holds the pivot node (at the window centre; the camera zooms through it)
// and the flash sprite; the pivot holds an offset node at minus half the window, which holds the
// game layer. Every frame runs exactly one physics step and one fixed step of the game objects,
// whatever the frame time; the frame time only drives the screen timer, the loop sounds of a
// game that is over, the flash, the shake and the game-over countdown.
//
// The world and its contact listener outlive every game object: the destructor removes the game
// layer's children first and makes any object that lives on elsewhere forget its body before the
// world goes. Main thread only; driven by the framework's scheduler.
#include "JXGameFieldAccess.h"
#include "JXPScreen.h"
#include "base/Vec2.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class JXModel;
class JXModelAssetPowerup;
class JXModelGeneralSettings;
class JXModelLevelSection;
class JXModelLinker;
class JXModelObject;
class JXModelComponentHealth;
class JXModelScreenScene;
class JXPContactListener;
class JXPGameFieldCamera;
class JXPGameplaySettings;
class JXPInputController;
class JXPObject;
class JXPObjectAsset;
class JXPObjectAssetMirror;
class JXPObjectAssetTeleport;
class JXPObjectBackgroundLayer;
class JXPScreenNavigator;
class JXPScreenUi;
class b2World;

namespace fw {
class Sprite;
class __Array;
}  // namespace fw

class JXPScreenScene : public JXPScreen, public JXGameFieldAccess {
public:
    // The one fixed step of the simulation and the game objects, in seconds.
    static constexpr float kFixedStep = 0.016666668f;
    static constexpr int kVelocityIterations = 6;
    static constexpr int kPositionIterations = 6;
    static constexpr int kUiLayerZOrder = 10000;
    // A child layer of the field with this tag follows the field's touch switch.
    static constexpr int kTouchLayerTag = 77;
    // The lowest float: no distance mark yet.
    static constexpr float kNoDistanceMark = -3.4028235e38f;

    // Initialised and autoreleased; null (and the field deleted) when init fails.
    static JXPScreenScene* create();
    // A new scene holding a new field with tag 0; null when create fails. Autoreleased.
    static fw::Scene* createScene();

    // Logs "JXPScreenScene - deallocated", ends the input controller, then removes the game
    // objects, detaches any object held elsewhere from its body, and deletes the world and its
    // contact listener.
    ~JXPScreenScene() override;

    // The framework's, then the level start and the character's lives counter.
    void onEnter() override;
    // Draws the field, then once more into each water mirror that can capture, with the UI layer
    // hidden.
    void visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags) override;
    // The per-frame step (scheduled as a timer of the node).
    void update(float dt) override;
    bool init() override;
    // Forwarded to the UI layer; nothing without one.
    void pressHighlightedButton() override;
    void moveHighlight(int direction) override;
    // Asks the UI layer's screen model (the field's own without a UI layer).
    bool shouldShowBanner() override;
    // The field's way to open a linked screen: follows the button model's "Name" as a port of the
    // world's node and switches to the scene it leads to; nothing without such a link.
    void performButtonAction(const std::shared_ptr<JXModelObjectButton>& model) override;
    // A power-up of the asset at the input controller's focus point, one z order in front of the
    // first character or behind it, collected at once by that character when there is one, then
    // activated with its physics. Nothing for a null asset.
    void addPowerupReward(const std::shared_ptr<JXModelAssetPowerup>& powerup, bool inFront) override;
    // The game-screen model of that "Key", made and registered when none has it.
    std::shared_ptr<JXModelScreen> getScreenModel(const std::string& key) override;
    // One step of every game object with dt, then removal, speed, distance, sections, background
    // layers and the magnet.
    virtual void fixedUpdate(float dt);
    // Clears the pause; in every case shows the object layer, restarts the screen's timer and
    // objects and plays the music.
    void resumeGame() override;
    // The framework's touch switch on the field and on a child layer with tag 77.
    virtual void setTouchEnabled(bool enabled);
    // over true: a death (the countdown's end asks for it on every frame while no character
    // lives): a life goes and the level restarts while lives remain, else the game ends and the
    // field freezes with the UI layer's buttons disabled; false: the level starts again. One
    // death takes one life: while the restart it asked for has not run, a further call with true
    // does nothing.
    void gameOver(bool over) override;

    // The deletion check: sets state 7 on an object that lies wholly beyond one of the frame's
    // tested edges. Exempt kinds and states are left alone.
    void checkDeletion(JXPObject* object);

    // Builds or rebuilds the level: everything but the background layers goes, the start section
    // (or the navigator's start-section id, and the sections around a saved checkpoint the level
    // can be played from; any other is logged and left) is made, scores go back to their
    // checkpoint values, power-up buttons are refilled and whole frames run until the queued
    // sections reach the first horizon.
    void startLevel();
    // ---- pause, restart, game over and checkpoints
    // Options 0: nothing. Bit 2 takes the run back (per-game purchases, the world's checkpoint,
    // the run's scores, the lives); on the running screen the level starts again and bit 4
    // re-opens the world's UI screen, whose buttons the keys still held then press again.
    void restart(int options) override;
    // The restart at the start of the next frame (after the UI layer's close animation).
    void scheduleRestart(int options);
    // The pause switch; the frame update brings it to the requested state.
    void setPaused(bool paused);
    // The state the next frame brings the pause switch to.
    void setRequestedPause(bool paused) { requestedPause = paused; }
    // Pauses or resumes every animation display node in the subtree, children first.
    void setAnimationsPaused(fw::Node* node, bool paused);
    // The pause of the pause buttons (their model's "Name" is the port, "Pause" without one) and
    // of the application going to the background (no button): the UI screen linked from that
    // port opens over a paused field; nothing without such a link.
    void pauseGame(const std::shared_ptr<JXModel>& pauseButton);
    // The handler of "kRestartButton" buttons: the current world's run starts again.
    void onRestartButton(fw::Ref* sender);
    // Saves a reached checkpoint: the position, the section and the camera that the level start
    // restores; both score records keep their values as checkpoint values.
    void saveCheckpoint(const fw::Vec2& position, int sectionId);
    // Activates the nearest checkpoint power-up ahead, making one from the sections ahead when
    // none is on the field.
    void activateCheckpoint();
    // The uncollected checkpoint power-up at or ahead of the focus point with the smallest
    // distance in the node's subtree (the game layer's for null); null when none.
    JXPObjectAsset* findCheckpointPowerup(fw::Node* node);
    // Follows the port to a UI screen (pausing as asked) or to a world (restarting the running
    // field first when asked), after the UI layer's close animation; nothing while it closes.
    void jumpToScreen(const std::string& port, bool pause, bool restartWorld, int linkArgument);
    // Leaves the world through its "End" port.
    void endWorld();
    // Every visible, awake enemy that dies on contact, also nested ones, dies.
    void killVisibleEnemies();
    // The first power-up on the game layer of that type in state 1 other than except; null when
    // none.
    JXPObjectAsset* findActivePowerup(const std::string& type, JXPObject* except);
    // Every power-up in the node's subtree dies.
    void killPowerups(fw::Node* node);
    // A water mirror leaves the draw passes.
    void removeMirror(JXPObject* mirror);
    // ---- level sections and the object creation queue
    // Queues a section to start at a distance (scene points along the gameplay direction) and
    // returns its "Width"; 0 and nothing queued for null. A width that is not finite counts as 0.
    float addLevelSection(const std::shared_ptr<JXModelLevelSection>& section, float distance);
    // Queues the first level section at the queued distance, makes it the navigator's start
    // section and makes all of its objects.
    void queueStartSection();
    // Indices into the level sections allowed at the distance, in order; with useCooldown the
    // cooling ones are left out. Sections whose "Width" is not a positive finite number are never
    // streamed.
    std::vector<std::size_t> collectEligibleSections(float distance, bool useCooldown);
    // A random eligible section (cool-downs decremented up to 21 times while none is); its
    // cool-down restarts from "Play Cooldown". Empty when none.
    std::shared_ptr<JXModelLevelSection> pickLevelSection(float distance);
    void decrementSectionCooldowns();
    // Makes up to twenty objects of the first queued section; true when a section was completed
    // (its objects then move and its linkers are joined) or the queue is empty.
    bool updateObjectCreationQueue();
    // The game object of a placed model at its position plus offset, on the game layer with its
    // physics; null when none is made (a character outside the start section, a checkpoint
    // power-up already reached).
    JXPObject* createObjectFromModel(const std::shared_ptr<JXModelObject>& model, int sectionId,
                                     const fw::Vec2& offset, bool startSectionOnly);
    // The characters of the init sections of the section's screen, when the controller has none.
    void createStartCharacters(int sectionId);
    // Joins b to a as the linker says: b attached to a keeping its place, or a revolute motor
    // between their bodies. logMotor: log "Created motor at" for a made motor.
    void linkObjects(fw::Node* a, fw::Node* b, const std::shared_ptr<JXModelLinker>& linker, bool logMotor = true);

    // ---- transfers and spawn placement
    // Queues a copy of the object at the destination's placement (or at position and rotation
    // without one), carried out by the next processTransfers unless the destination has left the
    // field by then. The object must have a body; both are held until then.
    void queueTransfer(JXPObjectAsset* object, fw::Node* destination, const fw::Vec2& position, float rotation);
    // The teleports directly on the game layer whose group id is exactly the value, in child order.
    std::vector<JXPObjectAssetTeleport*> findTeleports(float groupId) const;
    // Carries out the transfers queued before the call; those queued meanwhile wait for the next.
    void processTransfers();
    // The copy of a transferred object, on the game layer with its physics; null when none is made.
    JXPObjectAsset* createTransferredObject(const std::shared_ptr<JXModelObject>& model, fw::Node* destination,
                                            const fw::Vec2& position, float rotation);
    // Adds a just-made object to the game layer where its spawner places it (z 1000 without one).
    void attachToParent(JXPObjectAsset* object, fw::Node* spawner);

    // The current distance, points and coins every world resets, as the screen's score
    // component says; nothing without one.
    void resetSessionScores() override;
    // The navigator steps one UI screen back; the UI layer follows.
    void popUi(const std::shared_ptr<JXModelObjectButton>& button) override;
    // The UI layer again for the navigator's current UI key. A layer that goes while paused lets go
    // of the buttons the held keys pressed; the heads-up display back after a pause has them pressed.
    void rebuildUiLayer();
    void setMagnetActive(bool active) { magnetActive = active; }
    bool isMagnetActive() const { return magnetActive; }

    // Log "[JXPScreenScene] - flash: %f"; the white flash fades out over the seconds.
    void setFlash(float seconds);
    // Log "[JXPScreenScene] - shake: %f"; 0 puts the field back at (0, 0).
    void setShake(float seconds);

    JXPGameFieldCamera* getGameLayer() const { return gameLayer; }
    b2World* getWorld() const { return world; }
    JXPScreenUi* getUiLayer() const override { return uiLayer; }
    fw::Node* getPivotNode() const { return pivotNode; }
    fw::Sprite* getFlashSprite() const { return flashSprite; }
    JXPInputController* getInputController() const { return inputController; }
    bool isPaused() const { return paused; }
    bool isGameOver() const override { return gameEnded; }
    float getQueuedDistance() const { return queuedDistance; }
    float getSpawnHorizon() const { return spawnHorizon; }
    float getGameOverCountdown() const { return gameOverCountdown; }
    const std::vector<JXPObjectBackgroundLayer*>& getBackgroundLayers() const { return backgroundLayers; }
    const std::vector<JXPObjectAssetMirror*>& getMirrors() const { return mirrors; }
    // A water mirror made for the field joins the draw passes (the factory's objects call it).
    void addMirror(JXPObjectAssetMirror* mirror) { mirrors.push_back(mirror); }
    const std::unordered_set<std::string>& getShownUiKeys() const { return shownUiKeys; }
    int getSectionQueueLength() const { return static_cast<int>(sectionQueue.size()); }
    int getPendingTransferCount() const { return static_cast<int>(pendingTransfers.size()); }

protected:
    JXPScreenScene();

    // create for a field class: constructed, initialised, autoreleased; deleted and null when
    // init fails.
    template <class Field>
    static Field* createField()
    {
        auto* field = new Field();
        if (!field->init()) {
            delete field;
            return nullptr;
        }
        field->autorelease();
        return field;
    }
    // The framework scene around a made field (tag 0); null for null.
    static fw::Scene* sceneHolding(JXPScreenScene* field);
    // The JXPScreen part of init (the buttons from their models); false on failure.
    virtual bool initScreenBase();

private:
    // One queued level section being made a few objects at a time.
    struct SectionQueueEntry {
        fw::Vec2 offset;
        int nextIndex = 0;
        std::shared_ptr<JXModelLevelSection> section;
        fw::__Array* madeObjects = nullptr;  // retained
    };
    // A game object waiting to come out of a teleport, with its body's damping and velocity
    // (metres per second) as they were when it was queued.
    struct TransferRecord {
        JXPObjectAsset* object = nullptr;  // retained
        float bodyDamping = 0.0f;
        fw::Vec2 bodyVelocity;
        fw::Node* destination = nullptr;  // retained; null: targetPosition and targetRotation
        fw::Vec2 targetPosition;          // game-layer points
        float targetRotation = 0.0f;      // degrees
    };

    // The steps of init.
    void buildNodeTree(const fw::Size& window);
    void buildFlashSprite(const fw::Size& window);
    void buildBackgroundLayers(const std::shared_ptr<JXModelScreenScene>& model);
    void buildUiOverlay();
    void takeOverInputController();
    void releaseInputController();
    // The UI screen of the navigator's current UI key as the overlay; false when none was made.
    bool addUiLayer();

    // The steps of the frame update after the physics step.
    void updateFlash(float dt);
    // The flash sprite's opacity; the sprite is hidden while fully transparent, so that an idle
    // flash costs no full-screen blend in every frame.
    void setFlashOpacity(std::uint8_t opacity);
    void updateShake(float dt);
    void updateLoopSounds(float dt);
    void countDownToGameOver(float dt);

    // The steps of the fixed update.
    void updateObjects(float dt);
    void removeObjects(const std::vector<JXPObject*>& removed);
    void easeGameSpeed();
    void scoreDistance();
    void streamSections();
    void scrollBackgroundLayers(float dt);
    void pullPowerups();

    // The frame of the deletion check, which depends only on the window, the gameplay angle, the
    // margins and the game layer's position: built once per fixed step.
    struct DeletionFrame {
        fw::Vec2 corners[4];  // P0..P3 in game-layer coordinates
        float angle = 0.0f;   // radians
        bool backEnabled = true;
        bool sidesEnabled = true;
    };
    DeletionFrame buildDeletionFrame() const;
    void checkDeletion(JXPObject* object, const DeletionFrame& frame);
    bool isExemptFromDeletion(const JXPObject* object) const;

    // The menu handler of "kPauseButton" buttons.
    void onPauseButton(fw::Ref* sender);

    // The first registered character's health component. A character that died without a
    // defeated animation has already left the controller when the countdown ends; its death then
    // counts against the health the field last found, so that its lives still hold.
    std::shared_ptr<JXModelComponentHealth> characterHealth();

    // The steps of the pause and the restart.
    // paused = requestedPause = true; animation nodes and sounds of kind 1 paused.
    void freeze();
    // paused = requestedPause = false; ads, animation nodes and sounds of kind 1 resumed.
    void unfreeze();
    void takeBackRun();
    // The action runs after the UI layer's close animation, or at once without a UI layer.
    void afterUiLayerCloses(std::function<void()> action);
    void searchCheckpointAhead();

    // The steps of the level start.
    void clearLevel();
    void queueSectionsOfId(int startId);
    void restoreCheckpoint();
    // Whether the level start can resume from a checkpoint read back from the saved settings.
    bool isPlayableCheckpoint(const fw::Vec2& position, const fw::Vec2& camera, float distance, float ownWidth,
                              bool ownQueued) const;
    void restoreScores();
    void refillPowerupButtons();
    void fillSpawnHorizon();
    // updateObjectCreationQueue until a section completes, the line logged before each call.
    void drainObjectCreationQueue(const char* logLine);

    // The steps of the object creation queue.
    void makeSectionObject(SectionQueueEntry& entry, const std::shared_ptr<JXModelObject>& model);
    fw::Node* makeSectionText(const std::shared_ptr<JXModelObject>& model, const fw::Vec2& offset);
    fw::Node* makeSectionButton(const std::shared_ptr<JXModelObject>& model);
    fw::Node* makeSectionGroup(const std::shared_ptr<JXModelObject>& model);
    void completeSection(SectionQueueEntry& entry);
    void linkSectionObjects(const SectionQueueEntry& entry);
    // Whether a section's "Width" lets it be streamed; logs once per section when not.
    bool hasStreamableWidth(const JXModelLevelSection& section);

    // The two ways of linkObjects.
    void attachKeepingPlace(fw::Node* a, fw::Node* b);
    void joinWithMotor(fw::Node* a, fw::Node* b, const std::shared_ptr<JXModelLinker>& linker, bool logMotor);

    // The steps of processTransfers for one record.
    void carryOutTransfer(const TransferRecord& record);
    void remakeLinkedObjects(JXPObjectAsset* copy, const std::shared_ptr<JXModel>& placed);

    std::shared_ptr<JXModelScreenScene> getSceneModel() const;
    // The navigator the field follows: the installed one (tests install their own), else the
    // process-wide one.
    static JXPScreenNavigator* currentNavigator();
    // Removes every child of the game layer and forgets the world in every object that lives on.
    void releaseGameObjects();

    JXPGameFieldCamera* gameLayer = nullptr;  // a child of the offset node
    std::shared_ptr<JXModelGeneralSettings> generalSettings;
    JXPGameplaySettings* gameplaySettings = nullptr;
    b2World* world = nullptr;                       // owned
    JXPContactListener* contactListener = nullptr;  // owned, deleted after the world
    std::vector<JXPObjectBackgroundLayer*> backgroundLayers;  // children of the game layer
    JXPInputController* inputController = nullptr;            // one reference
    // The controller that was current before the field's own, with the current-controller slot's
    // reference to it, taken over when the field's own replaced it; current again when the field
    // goes and no other controller is.
    JXPInputController* replacedController = nullptr;
    std::vector<std::shared_ptr<JXModelLevelSection>> levelSections;
    float queuedDistance = 0.0f;
    float spawnHorizon = 0.0f;
    JXPScreenUi* uiLayer = nullptr;  // a child of the field
    bool paused = false;
    bool gameEnded = false;
    bool magnetActive = false;
    int pendingRestart = 0;
    // A death asked for a restart that has not run yet (it waits for the UI layer's close).
    bool deathRestartPending = false;
    // The health component characterHealth found last while a character was registered.
    std::shared_ptr<JXModelComponentHealth> lastCharacterHealth;
    bool requestedPause = false;
    float slowDownStep = 0.0f;
    float gameOverCountdown = 0.0f;
    float shakeTime = 0.0f;
    float flashTime = 0.0f;
    float flashDuration = 0.0f;
    fw::Sprite* flashSprite = nullptr;  // a child of the field
    std::vector<TransferRecord> pendingTransfers;
    std::list<SectionQueueEntry> sectionQueue;
    std::vector<JXPObjectAssetMirror*> mirrors;  // children of the game layer
    std::unordered_set<std::string> shownUiKeys;
    float lastDistanceMark = kNoDistanceMark;
    fw::Node* pivotNode = nullptr;  // a child of the field
    // Ids of the sections already reported as having no streamable width.
    std::unordered_set<int> unstreamableSections;
};
