#pragma once
// The navigator of the 2D game field's road: which world is being played, the keys of the UI
// screens opened in the current flow with the one shown now, and the scene to show next (a game
// field for a world, a UI screen when no world runs). It moves along the screen-flow graph: world
// nodes (JXNodeScene) and UI nodes (JXNodeUI) carry named output ports, and a port's first link
// leads to the next node, whose screen model's "Key" names it. It also keeps the score
// checkpoints consistent when a world is entered or left. The 3D road only tells it which world
// started.
//
// The scene it builds is not owned: the caller hands it to the Director, which owns it. The
// navigator remembers it through a weak handle until the next move, so a scene the Director or
// the stack freed meanwhile counts as none. Main thread only.
#include "JXScreenNavigatorAccess.h"
#include "JXStartSceneSource.h"
#include "base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class JXBaseAttribute;

namespace fw {
class Node;
class Scene;
}  // namespace fw

// The key under which the start screen is known to the navigator and the screens.
inline constexpr char JXPScreenStart[] = "JXPScreenStart";

class JXPScreenNavigator : public JXScreenNavigatorAccess, public JXStartSceneSource {
public:
    // Pending state that makes the next game field reset its current-run scores.
    static constexpr int kPendingResetScores = 2;
    // Pending state of goToLinkedWorld that saves the score checkpoints.
    static constexpr int kPendingSaveCheckpoints = 1;
    // The live sounds that belong to a world (stopped when the flow moves on).
    static constexpr int kWorldSoundKind = 1;

    // Made on first use and never deleted.
    static JXPScreenNavigator* getInstance();
    // A navigator at the start entry, installed as the screens' navigator until it dies (tests make
    // their own).
    JXPScreenNavigator();
    ~JXPScreenNavigator() override;
    JXPScreenNavigator(const JXPScreenNavigator&) = delete;
    JXPScreenNavigator& operator=(const JXPScreenNavigator&) = delete;

    // The scene to show: the remembered one while it lives, otherwise a new one (a game field with
    // a world, a UI screen on the current entry without; null with neither). Autoreleased.
    fw::Scene* getScene();
    // With a scene and a world: the scene's game field (tag 0); else null.
    JXPScreenScene* getGameScreenNode() const override;
    // The game field's UI layer when a world runs in the scene; else, with a current entry, the
    // scene's UI screen (tag 0); else null.
    fw::Node* getUiScreen() const override;
    // The port of that name on the world's node; null without a world or a matching node.
    JXBaseAttribute* findWorldPort(const std::string& name) const;
    // The port of that name on the node of the current entry's screen; null without either.
    JXBaseAttribute* findUiPort(const std::string& name) const;

    // Moves. Each answers false and changes nothing when the port is missing, has no link, or
    // leads to a node of another class.
    void startWorld(const std::string& worldName) override;
    bool goToLinkedWorld(const std::string& portName, bool fromUiNode, int pendingState);
    bool openLinkedUi(const std::string& portName, bool fromUiNode);
    bool openUi();
    bool goBack();

    // The id of the level section after that one on the same game screen; 0 for 0, for the last
    // section, or when the next section's id is below 1.
    std::int32_t getNextSceneId(std::int32_t sectionId) const override;
    std::int32_t getStartSceneId() const override { return m_startSceneId; }
    void setStartSceneId(std::int32_t id) { m_startSceneId = id; }

    // The current entry's key; empty when there is none.
    std::string getCurrentScreenKey() const override;
    const std::string& getWorldName() const { return m_worldName; }
    const std::vector<std::string>& getScreenKeys() const { return m_screenKeys; }
    bool hasCurrentEntry() const { return m_currentEntry < m_screenKeys.size(); }
    int getPendingState() const { return m_pendingState; }

private:
    // Keys := only the key of the world's "UI" target, current; no current entry without a link.
    void enterWorldUi();
    fw::Scene* buildScene();
    void forgetScene() { m_scene.reset(); }

    std::string m_worldName;
    std::vector<std::string> m_screenKeys{JXPScreenStart};
    // Index into m_screenKeys; the size means no current entry.
    std::size_t m_currentEntry = 0;
    fw::WeakRef<fw::Scene> m_scene;
    std::int32_t m_startSceneId = 0;
    int m_pendingState = 0;
};
