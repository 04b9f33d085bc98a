#pragma once
// The entity node of a level-path model: the drawn, and optionally solid, course through its
// level section. When it learns its section id it finds the section's sector on the screen's
// level path and builds one shape piece per Bezier segment, all on one material program; the
// pieces are its children, in path space (the screen parents the entity under itself). Asset
// entities placed under it hang on holder nodes set on the course at a path parameter (a segment
// index plus a Bezier parameter).
//
// The entity keeps its sector's id, not a reference into the path's sector list, which grows and
// shrinks; a child placed after the sector was retired keeps its holder's default transform.
// Changes of the model's attributes after construction have no effect. Main thread only.
#include "JXEntityCc.h"
#include "JXMaterialFeatures.h"

#include <memory>
#include <vector>

class JXLevelPathShapeCc;
class JXModelEntity;
class JXModelLevelPath;
class JXScreenScene3D;
struct JXPathSector;

namespace fw {
class GLProgramState;
}

class JXEntityLevelPathCc : public JXEntityCc {
public:
    // screen is not owned. The program state is built at once; the pieces wait for the section id.
    JXEntityLevelPathCc(const std::shared_ptr<JXModelEntity>& model, JXScreenScene3D* screen);
    ~JXEntityLevelPathCc() override;

    // The entity and its last piece only: earlier pieces keep the order they were built with.
    void setGlobalZOrder(float globalZOrder) override;
    // Stores the id, then builds the pieces of the sector of that id when the screen's path has
    // one (a second call builds a second set beside the first).
    void setLevelSectionId(int id) override;
    // One piece per segment of the sector when its length is above 0; remembers the sector.
    void buildPieces(const JXPathSector& sector);
    // Sets the holder on the remembered sector at the path parameter: k = the truncated parameter
    // when it is a segment index, else the last segment; t = p - k. The holder faces along the
    // course. Without a sector, or once it is retired, the holder keeps its transform.
    void placeChild(fw::Node* holder, float pathParameter);
    // Every piece takes its body out of the world; the screen calls it before deleting its world.
    void releaseBodies();

    fw::GLProgramState* getProgramState() const { return m_programState; }
    const JXMaterialFeatures& getMaterialFeatures() const { return m_features; }
    JXLevelPathShapeCc* getLastPiece() const { return m_lastPiece; }
    // The pieces among the children, in child order.
    std::vector<JXLevelPathShapeCc*> getPieces() const;
    // The id of the sector pieces were last built for; 0 before.
    int getSectorId() const { return m_sectorId; }

private:
    std::shared_ptr<JXModelLevelPath> levelPathModel() const;
    void setUniforms(const JXModelLevelPath& model);
    bool isEssential2D() const;
    const JXPathSector* findRememberedSector() const;

    fw::GLProgramState* m_programState = nullptr;  // retained; shared by every piece
    JXMaterialFeatures m_features;
    int m_sectorId = 0;
    JXLevelPathShapeCc* m_lastPiece = nullptr;  // a child; not owned
};
