/*
 * Streams level sections ahead of a moving path position and retires those left behind. Each
 * section is laid out as a sector: its borders are placed in path space, joined by cubic Beziers
 * and appended to m_sectors, after which m_sectionSpace moves on to where the next section joins.
 * update advances the position, finds the anchor point, adds at most one section, turns the anchor
 * and retires at most one sector. getPositionAtDistance sets the current sector, segment and
 * Bezier parameter that the facing, tangent and size work from, so it has to run before them.
 */
#include "JXScenePath.h"

#include "JXAttributeBool.h"
#include "JXAttributeSprite.h"
#include "JXDebugLog.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXGeometry.h"
#include "JXMath.h"
#include "JXModelAssetActor.h"
#include "JXModelEntityAsset.h"
#include "JXModelLevelBorder.h"
#include "JXModelLevelSection.h"
#include "JXModelScene.h"
#include "JXPScreenNavigator.h"
#include "JXScreenScene3D.h"
#include "JXServices.h"
#include "JXStartSceneSource.h"
#include "base/RandomHelper.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// Each border pair's handles reach a third of the pair's distance along the borders' -z axes.
constexpr float kHandleFraction = 1.0f / 3.0f;
// How far behind the anchor (in Bezier parameter) the look of getAnchorAtPosition starts.
constexpr float kLookBack = 0.1f;

// The navigator that remembers the section a run started with: the installed one (tests install
// their own), else the process-wide one.
JXPScreenNavigator* startNavigator()
{
    // The cast is null when nothing is installed and also when the installed source is no
    // navigator; both cases use the process-wide one.
    if (auto* installed = dynamic_cast<JXPScreenNavigator*>(JXStartSceneSource::getInstalled())) {
        return installed;
    }
    return JXPScreenNavigator::getInstance();
}

bool contains(const JXScenePath::SectionList& list, const JXModelLevelSection* section)
{
    return std::any_of(list.begin(), list.end(), [section](const auto& s) { return s.get() == section; });
}

fw::Vec3 translationOf(const fw::Mat4& m)
{
    fw::Vec3 t;
    m.getTranslation(&t);
    return t;
}

// The segment of the sector holding local distance `local` (from the sector's start), starting
// from segment k and moving at most one segment forward; `before` is the length of the segments
// ahead of the answer.
unsigned segmentAfterOneStep(const JXPathSector& sector, unsigned k, float local, float& before)
{
    // Needs k to be a valid segment. With segments of 100 and 50 and k = 0, a local distance of
    // 120 gives segment 1 with before = 100, while 80 or exactly 100 stays in segment 0 with
    // before = 0. Past the last segment k stays, and the callers' Bezier parameter rises above 1.
    before = 0.0f;
    for (unsigned i = 0; i < k; ++i) before += sector.segments[i].length;
    if (sector.segments[k].length < local - before && k + 1 < sector.segments.size()) {
        before += sector.segments[k].length;
        ++k;
    }
    return k;
}

fw::Vec3 bezierOfSegment(const JXPathSector& sector, unsigned k, float t)
{
    // Segments do not share their stored control points, so segment 2 uses entries 8 to 11.
    const fw::Vec3* p = &sector.controlPoints[4 * k];
    return cubicBezierPoint(t, p[0], p[1], p[2], p[3]);
}

}  // namespace

// ---- Construction ----

JXScenePath* JXScenePath::create(JXScreenScene3D* screen, const SectionList& sections)
{
    auto* path = new JXScenePath(screen, sections);
    path->init();
    path->autorelease();
    return path;
}

JXScenePath::JXScenePath(JXScreenScene3D* screen, const SectionList& sections)
    : m_screen(screen)
    , m_addingThreshold(static_cast<float>(screen->getSceneModel()->getAddingThreshold()))
{
    for (const auto& section : sections) {
        if (section && !section->isMuted()) {
            // The counter lives in the shared model, so a value left by an earlier path would
            // otherwise hold the section back.
            section->playCooldownCounter = 0;
            m_sections.push_back(section);
        }
    }
}

JXScenePath::~JXScenePath() { m_liveness.reset(); }

void JXScenePath::draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    fw::Sprite3D::draw(renderer, transform, flags);
}

void JXScenePath::setBlendFunc(const fw::BlendFunc& blendFunc) { fw::Sprite3D::setBlendFunc(blendFunc); }

// ---- Streaming ----

void JXScenePath::startPath()
{
    // Works only on a path with nothing laid out and nothing queued, so calling it again later
    // does nothing.
    if (!m_sectors.empty() || !m_queuedSections.empty() || m_sections.empty()) {
        return;
    }
    JXPScreenNavigator* navigator = startNavigator();
    const std::int32_t remembered = navigator->getStartSceneId();
    // 0 means that no section is remembered. A remembered id that matches no section of this path
    // falls through to the first section, which is then remembered in its place.
    if (remembered != 0) {
        for (const auto& section : m_sections) {
            if (section->getId() == remembered) {
                addLevelSection(section, true);
                // The remembered section need not hold an actor, so one is taken from the first
                // listed section if the screen has none.
                spawnFirstActor();
                return;
            }
        }
    }
    const auto first = m_sections.front();
    addLevelSection(first, true);
    navigator->setStartSceneId(first->getId());
}

// The order of steps matters. The entry border first shifts the section space so that it meets the
// previous exit, the layout and the entities then use that space, and only afterwards does the
// exit border move it on for the next section. The sector id is raised after the entities are
// made, because they must carry the id that layoutSection gave the sector.
void JXScenePath::addLevelSection(const std::shared_ptr<JXModelLevelSection>& section, bool first)
{
    debugLog("adding level section withID: %d (distance:%f)", section->getId(), static_cast<double>(m_distanceAhead));
    // An init section, or the first one of the path, has no exit to join and is laid out in the
    // space as it stands.
    if (!section->isInitSection() && !first) {
        advanceSectionSpace(*section, true);
    }
    fw::Node* rootNode = nullptr;
    const float length = layoutSection(section, rootNode);
    // A section with fewer than two borders gets no root node, and its entities are placed under
    // the screen itself.
    m_screen->createChildEntities(section, rootNode ? rootNode : static_cast<fw::Node*>(m_screen), m_nextSectorId);
    advanceSectionSpace(*section, false);
    ++m_nextSectorId;
    m_distanceAhead += length;
    // Set after the section is placed: while the counter is above 0, getCandidateSections passes
    // the section over.
    section->playCooldownCounter = section->getPlayCooldown();
}

void JXScenePath::addLevelSectionByName(const std::string& name, bool schedule)
{
    const auto found = std::find_if(m_sections.begin(), m_sections.end(),
                                    [&name](const auto& section) { return section->getName() == name; });
    if (found == m_sections.end()) {
        return;
    }
    // Muted sections were left out at construction, so this catches one that was muted since.
    if ((*found)->isMuted()) {
        debugLog("[JXScenePath] level section '%s' is muted, adding skipped", name.c_str());
    } else if (schedule) {
        m_queuedSections.push_back(*found);
    } else {
        addLevelSection(*found, false);
    }
}

JXScenePath::SectionList JXScenePath::getCandidateSections()
{
    auto eligible = [](const JXModelLevelSection& s) { return !s.isMuted() && !s.isInitSection(); };
    SectionList candidates;
    for (const auto& section : m_sections) {
        if (eligible(*section) && section->playCooldownCounter <= 0) candidates.push_back(section);
    }
    // With a single section the counters are left alone. The result can be empty here and below,
    // so callers have to test for that.
    if (!candidates.empty() || m_sections.size() <= 1) {
        return candidates;
    }
    // The list ran dry: every counter drops, round after round, until an eligible section reaches
    // 0. That takes as many rounds as the smallest eligible counter, so all drop by that at once.
    // When no section is eligible no number of rounds helps: no candidates.
    int rounds = std::numeric_limits<int>::max();
    for (const auto& section : m_sections) {
        if (eligible(*section)) rounds = std::min(rounds, section->playCooldownCounter);
    }
    if (rounds == std::numeric_limits<int>::max()) {
        return candidates;
    }
    // With eligible counters 3 and 5 and an init section at 0, rounds is 3: the counters become 0,
    // 2 and -3, and only the first section is returned. The init section drops too but is not
    // eligible.
    for (const auto& section : m_sections) {
        // Counters of sections that are not eligible can keep falling below 0, so the subtraction
        // is done in 64 bits and clamped to the lowest int instead of overflowing.
        const std::int64_t dropped = static_cast<std::int64_t>(section->playCooldownCounter) - rounds;
        section->playCooldownCounter =
            static_cast<int>(std::max<std::int64_t>(dropped, std::numeric_limits<int>::min()));
        if (eligible(*section) && section->playCooldownCounter <= 0) candidates.push_back(section);
    }
    return candidates;
}

void JXScenePath::spawnFirstActor()
{
    if (!m_screen->getActorEntities().empty() || m_sections.empty()) {
        return;
    }
    // The first matching entity in child order is placed directly under the screen, not under a
    // sector's node, and the search ends there.
    for (const auto& entity : m_sections.front()->getChildren<JXModelEntityAsset>()) {
        if (modelCastExact<JXModelAssetActor>(entity->getAsset())) {
            m_screen->createEntityNode(entity, m_screen, m_nextSectorId, true);
            return;
        }
    }
}

void JXScenePath::update(float dt)
{
    // Speed is in points per sixtieth of a second: a speed of 5 moves the path by 5 points in 1/60
    // s and by 10 in 1/30 s.
    m_pathPosition += m_screen->getSpeed() * dt * 60.0f;
    // The course left ahead shrinks by the distance travelled since the last stored position;
    // addLevelSection adds to it again.
    m_distanceAhead -= m_pathPosition - m_lastPathPosition;
    // Has to come before faceAnchor, which reads the current sector, segment and parameter that
    // this call sets.
    m_anchorPosition = getPositionAtDistance(m_pathPosition);
    addSectionIfShort();
    if (m_sectors.empty()) {
        return;
    }
    faceAnchor();
    // Taken only after a section may have been added, since growing the vector can move its
    // sectors. It must not be used once the front sector is retired.
    const JXPathSector& front = m_sectors.front();
    const float deletion = static_cast<float>(m_screen->getSceneModel()->getDeletionThreshold());
    // A sector from 0 to 1000 with a deletion threshold of 300 is retired once the position passes
    // 1300.
    if (m_pathPosition - deletion > front.startDistance + front.length) {
        retireFrontSector();
    }
    // Stored after faceAnchor, which needs the old and the new anchor to get a direction.
    m_previousAnchorPosition = m_anchorPosition;
    m_lastPathPosition = m_pathPosition;
    reportSectorChange();
}

// At most one section per update: with "Adding Threshold" 0 only from the queue; otherwise while
// the course ahead is shorter than the threshold, from the queue first, else a candidate.
void JXScenePath::addSectionIfShort()
{
    if (m_addingThreshold == 0.0f) {
        if (!m_queuedSections.empty()) addQueuedSection();
        return;
    }
    // With a threshold of 2000, a section is added at 1500 points ahead but not at exactly 2000.
    if (!(m_addingThreshold > m_distanceAhead)) {
        return;
    }
    if (!m_queuedSections.empty()) {
        addQueuedSection();
    } else {
        addChosenSection();
    }
}

void JXScenePath::addQueuedSection()
{
    const auto front = m_queuedSections.front();
    // Without a sector there is no earlier exit to join, so the section counts as the first and
    // its entry border is not aligned.
    addLevelSection(front, m_sectors.empty());
    m_queuedSections.pop_front();
}

void JXScenePath::addChosenSection()
{
    const SectionList candidates = getCandidateSections();
    if (candidates.empty()) {
        return;
    }
    const auto* randomized = m_screen->getSceneModel()->getScenesRandomized();
    if (randomized && randomized->getValue()) {
        // The distribution includes both ends, hence the minus one. The early return above keeps
        // an empty list from wrapping it to a huge value.
        std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
        addLevelSection(candidates[pick(fw::RandomHelper::getEngine())], m_sectors.empty());
    } else {
        addSectionInListOrder(candidates);
    }
}

// The listed sections come once each in list order, following the section of the last sector.
void JXScenePath::addSectionInListOrder(const SectionList& candidates)
{
    // An empty path begins as a new run does, with the remembered section if there is one, and not
    // with a candidate.
    if (m_sectors.empty()) {
        startPath();
        return;
    }
    const JXModelLevelSection* last = m_sectors.back().section.get();
    // An init section is never a candidate, so it has no place in that list to continue from; the
    // first candidate follows it.
    if (last->isInitSection()) {
        addLevelSection(candidates.front(), false);
        return;
    }
    if (contains(candidates, last)) {
        const auto at = std::find_if(candidates.begin(), candidates.end(),
                                     [last](const auto& s) { return s.get() == last; });
        // When the last section is the final candidate nothing is added: the list does not wrap
        // round.
        if (at + 1 != candidates.end()) addLevelSection(*(at + 1), false);
        return;
    }
    // Reached when the last section is not a candidate, as while it cools down. The first
    // candidate listed after it is taken: with A, B, C listed, A last laid out and B cooling down
    // too, C follows.
    bool met = false;
    for (const auto& section : m_sections) {
        if (met && contains(candidates, section.get())) {
            addLevelSection(section, false);
            return;
        }
        // Updated after the test, so the last section only opens the search and is not picked
        // itself.
        met = met || section.get() == last;
    }
}

// The rotation whose -z axis points from the previous anchor to this one, its up blended
// between the current segment's border transforms. An anchor that did not move gives no
// direction (the look-at of a zero vector would come out turned half round about z): the facing
// is kept.
void JXScenePath::faceAnchor()
{
    if (m_currentSectorIndex >= m_sectors.size() || m_anchorPosition == m_previousAnchorPosition) {
        return;
    }
    const JXPathSector& sector = m_sectors[m_currentSectorIndex];
    const unsigned k = sector.currentSegment;
    // A sector has one transform more than it has segments, so k + 1 is the end border of segment
    // k. A sector without segments has a single transform, fails this test and leaves the facing
    // as it was.
    if (k + 1 < sector.transforms.size()) {
        const fw::Vec3 up = blendUpVector(sector.segmentT, sector.transforms[k], sector.transforms[k + 1]);
        m_anchorRotation = quaternionLookAt(m_previousAnchorPosition, m_anchorPosition, up);
    }
}

// The front sector's root node stays under the screen; the screen removes the section's
// entities once they are out of view.
void JXScenePath::retireFrontSector()
{
    // The id is copied first, because the sector is gone by the time the screen is told.
    const int id = m_sectors.front().id;
    m_sectors.erase(m_sectors.begin());
    m_screen->retireLevelSection(id);
    // The remaining sectors move down one place, so index 2 becomes 1 and still names the same
    // sector. If the front sector was the current one, index 0 now names its successor.
    if (m_currentSectorIndex > 0) {
        --m_currentSectorIndex;
    }
}

// Retires the front sector whatever the path position, without the threshold test that update
// makes.
void JXScenePath::purgeFirstSector()
{
    if (!m_sectors.empty()) {
        retireFrontSector();
    }
}

void JXScenePath::reportSectorChange()
{
    const bool valid = m_currentSectorIndex < m_sectors.size();
    // 0 stands for no current sector. A reported id of -1 suppresses the exit call below, so that
    // report is an enter without an exit.
    const int id = valid ? m_sectors[m_currentSectorIndex].id : 0;
    if (id == m_reportedSectorId) {
        return;
    }
    JXServices& services = JXServices::getInstance();
    if (m_reportedSectorId != -1) {
        services.sceneOnExit(m_reportedSectionName);
    }
    const std::string name = valid ? m_sectors[m_currentSectorIndex].section->getName() : std::string();
    services.sceneOnEnter(name);
    // The name is kept as a copy, because the sector may already be retired when its exit is
    // reported.
    m_reportedSectionName = name;
    m_reportedSectorId = id;
}

// ---- Look-ups ----

const JXPathSector* JXScenePath::findSectorById(int id) const
{
    // The result points into m_sectors, so it holds only until a sector is added or retired.
    const auto found = std::find_if(m_sectors.begin(), m_sectors.end(), [id](const auto& s) { return s.id == id; });
    return found == m_sectors.end() ? nullptr : &*found;
}

int JXScenePath::getCurrentSectorId() const
{
    return m_currentSectorIndex < m_sectors.size() ? m_sectors[m_currentSectorIndex].id : 0;
}

std::string JXScenePath::getCurrentSectionName() const
{
    return m_currentSectorIndex < m_sectors.size() ? m_sectors[m_currentSectorIndex].section->getName()
                                                   : std::string();
}

bool JXScenePath::hasSection(int id) const { return findSectorById(id) != nullptr; }

std::string JXScenePath::getSectionName(int id) const
{
    const JXPathSector* sector = findSectorById(id);
    return sector ? sector->section->getName() : std::string();
}

fw::Node* JXScenePath::getSectorNode(int id) const
{
    const JXPathSector* sector = findSectorById(id);
    return sector ? sector->rootNode : nullptr;
}

bool JXScenePath::hasSectorNode(const fw::Node* node) const
{
    return node && std::any_of(m_sectors.begin(), m_sectors.end(), [node](const auto& s) { return s.rootNode == node; });
}

int JXScenePath::getSectorIdOfNode(const fw::Node* node) const
{
    if (!node) return 0;
    const auto found =
        std::find_if(m_sectors.begin(), m_sectors.end(), [node](const auto& s) { return s.rootNode == node; });
    return found == m_sectors.end() ? 0 : found->id;
}

JXPathSector* JXScenePath::findSector(int id)
{
    if (const JXPathSector* sector = findSectorById(id)) {
        // The sectors belong to this object, which is not const here, so the const added by the
        // shared look-up may be removed.
        return const_cast<JXPathSector*>(sector);
    }
    debugLog("[JXScenePath] Warning, Sector Not Found");
    return nullptr;
}

// ---- Layout ----

int JXScenePath::shapeKindOf(const std::string& drawShape)
{
    if (drawShape == "kCylinder") return JXPathSegment::kCylinder;
    if (drawShape == "kCubeInside") return JXPathSegment::kCubeInside;
    if (drawShape == "kCubeOutside") return JXPathSegment::kCubeOutside;
    if (drawShape == "kNone") return JXPathSegment::kNone;
    if (drawShape == "kInherited") return JXPathSegment::kInherited;
    // Any other text, the empty one included, gives a strip.
    return JXPathSegment::kStrip;
}

// The border's own rotation, then the scene's "Path Rotation" applied before it.
fw::Quaternion JXScenePath::borderRotation(const JXModelLevelBorder& border) const
{
    return quaternionFromEuler(border.getRotation()) * quaternionFromEuler(m_screen->getSceneModel()->getPathRotation());
}

// Leaves out the border's scale. advanceSectionSpace uses this form, so a border's scale shapes
// its own section without being passed on to the sections that follow.
fw::Mat4 JXScenePath::borderPlacementTransform(const JXModelLevelBorder& border) const
{
    fw::Mat4 m;
    fw::Mat4::createTranslation(border.getPosition() * JXEntityCc::kPointsPerUnit, &m);
    m.rotate(borderRotation(border));
    return m;
}

// Adds the scale, which the layout needs: getPathSize reads the width and height of the course
// back from these transforms.
fw::Mat4 JXScenePath::borderFullTransform(const JXModelLevelBorder& border) const
{
    fw::Mat4 m = borderPlacementTransform(border);
    m.scale(border.getScale());
    return m;
}

void JXScenePath::advanceSectionSpace(const JXModelLevelSection& section, bool entry)
{
    const int type = entry ? JXModelLevelBorder::kEntry : JXModelLevelBorder::kExit;
    for (const auto& border : section.getLevelBorders()) {
        if (border->getBorderType() == type) {
            const fw::Mat4 placement = borderPlacementTransform(*border);
            // For an entry the inverse is applied: with the space at z = -1000 and the entry
            // border at z = 200, the space moves to -1200, which puts that border at -1000, where
            // the previous exit lies. The first border of the type decides; without one the space
            // stays as it is and an error is logged.
            m_sectionSpace = m_sectionSpace * (entry ? placement.getInversed() : placement);
            return;
        }
    }
    debugLog("Error: advancing level section space. Entity not found");
}

float JXScenePath::layoutSection(const std::shared_ptr<JXModelLevelSection>& section, fw::Node*& rootNode)
{
    // Borders of equal "Border Index" keep their child order.
    auto borders = section->getLevelBorders();
    std::stable_sort(borders.begin(), borders.end(),
                     [](const auto& a, const auto& b) { return a->getBorderIndex() < b->getBorderIndex(); });
    if (borders.size() < 2) {
        // Returns before anything is created: no sector is added and rootNode stays as the caller
        // set it.
        return 0.0f;
    }
    std::vector<fw::Mat4> placed;
    placed.reserve(borders.size());
    for (const auto& border : borders) placed.push_back(m_sectionSpace * borderFullTransform(*border));

    JXPathSector sector;
    sector.section = section;
    for (std::size_t k = 0; k + 1 < placed.size(); ++k) {
        const fw::Vec3 p0 = translationOf(placed[k]);
        const fw::Vec3 p3 = translationOf(placed[k + 1]);
        const float d = p0.distance(p3);
        // This also keeps zero-length segments out, which matters because the look-ups divide by a
        // segment's length.
        if (!(d > 0.0f)) {
            continue;  // coinciding borders give no segment
        }
        fw::Vec3 c1;
        fw::Vec3 c2;
        // The curve leaves the start border along its -z axis and reaches the end border from its
        // +z side. The offsets pass through the full border transform, so a z scale stretches
        // them: 300 points between borders give an offset of 100, or 200 with a z scale of 2.
        placed[k].transformPoint(fw::Vec3(0.0f, 0.0f, -d * kHandleFraction), &c1);
        placed[k + 1].transformPoint(fw::Vec3(0.0f, 0.0f, d * kHandleFraction), &c2);
        const std::vector<fw::Vec3> points{p0, c1, c2, p3};
        sector.controlPoints.insert(sector.controlPoints.end(), points.begin(), points.end());
        // Only the start border is stored for each segment; the last border follows after the
        // loop, which gives the extra transform that reads of k + 1 rely on.
        sector.transforms.push_back(placed[k]);
        const float s = bezierPathLength(points, sector.samplePoints);
        sector.length += s;
        const auto& end = borders[k + 1];
        // Shape and texture come from the border at the segment's end, so those of its start
        // border play no part in this segment.
        sector.segments.push_back({s, shapeKindOf(end->getDrawShape()),
                                   end->getTexture() ? end->getTexture()->getValue() : nullptr});
    }
    sector.id = m_nextSectorId;
    // Distances run on from sector to sector: after one that starts at 1000 and is 500 long, the
    // next starts at 1500.
    sector.startDistance = m_sectors.empty() ? 0.0f : m_sectors.back().startDistance + m_sectors.back().length;
    sector.transforms.push_back(placed.back());

    fw::Node* node = fw::Node::create();
    m_screen->addChild(node);
    node->setCameraMask(m_screen->getCameraMask(), true);
    node->setAdditionalTransform(&m_sectionSpace);
    rootNode = node;
    sector.rootNode = node;
    m_sectors.push_back(std::move(sector));
    // The local sector has been moved from, so the length is read from the stored one.
    return m_sectors.back().length;
}

// ---- Geometry queries ----

fw::Vec3 JXScenePath::getPositionAtDistance(float distance)
{
    // Each call moves at most one sector and one segment forward and never back, so it expects
    // distances that grow in small steps. Without a current sector, or in one without segments,
    // the result is the zero point.
    if (m_currentSectorIndex >= m_sectors.size()) {
        return fw::Vec3();
    }
    JXPathSector* sector = &m_sectors[m_currentSectorIndex];
    if (sector->startDistance + sector->length < distance && m_currentSectorIndex + 1 < m_sectors.size()) {
        debugLog("Sector Advanced");
        ++m_currentSectorIndex;
        sector = &m_sectors[m_currentSectorIndex];
    }
    if (sector->segments.empty()) {
        return fw::Vec3();
    }
    const float local = distance - sector->startDistance;
    float before = 0.0f;
    const unsigned k = segmentAfterOneStep(*sector, sector->currentSegment, local, before);
    sector->currentSegment = k;
    // In a sector that starts at 1000 with segments of 200 and 400, distance 1300 is local 300:
    // segment 1, before = 200 and t = 100 / 400 = 0.25. The share of the length is used directly
    // as the Bezier parameter, so equal distances give only roughly equal steps along a curve.
    sector->segmentT = (local - before) / sector->segments[k].length;
    return bezierOfSegment(*sector, k, sector->segmentT);
}

fw::Vec3 JXScenePath::getPathTangent() const
{
    if (m_currentSectorIndex >= m_sectors.size()) {
        return fw::Vec3();
    }
    // Repeats the look-up of getPositionAtDistance for m_pathPosition on local copies, so asking
    // for the tangent does not advance the current sector or segment.
    unsigned index = m_currentSectorIndex;
    const JXPathSector* current = &m_sectors[index];
    if (m_pathPosition > current->startDistance + current->length && index + 1 < m_sectors.size()) {
        debugLog("Sector Advanced");
        current = &m_sectors[++index];
    }
    if (current->segments.empty()) {
        return fw::Vec3();
    }
    const float local = m_pathPosition - current->startDistance;
    float before = 0.0f;
    const unsigned k = segmentAfterOneStep(*current, current->currentSegment, local, before);
    const float t = (local - before) / current->segments[k].length;
    const fw::Vec3* p = &current->controlPoints[4 * k];
    return cubicBezierTangent(t, p[0], p[1], p[2], p[3]);
}

// A sector whose borders all coincide has no segment and a single transform: its size is (0, 0),
// as its point and tangent are zero.
fw::Vec2 JXScenePath::getPathSize() const
{
    if (m_currentSectorIndex >= m_sectors.size()) {
        return fw::Vec2();
    }
    const JXPathSector& sector = m_sectors[m_currentSectorIndex];
    const unsigned k = sector.currentSegment;
    if (sector.segments.empty() || k + 1 >= sector.transforms.size()) {
        return fw::Vec2();
    }
    fw::Vec3 a;
    fw::Vec3 b;
    sector.transforms[k].getScale(&a);
    sector.transforms[k + 1].getScale(&b);
    // The parameter can lie outside 0 to 1 when the position is beyond the course, so it is
    // clamped before easing. Halfway between scales 1 and 3 the ease is 0.5 and the size 2.
    const float e = easeInOutQuad(sector.segmentT < 0.0f ? 0.0f : std::min(sector.segmentT, 1.0f));
    return fw::Vec2((1.0f - e) * a.x + e * b.x, (1.0f - e) * a.y + e * b.y);
}

float JXScenePath::positionOnPath(const JXEntityCc* entity, bool wholePath) const
{
    if (!entity) {
        return 0.0f;
    }
    const fw::Vec3 point = translationOf(entity->getNodeToWorldTransform());
    // A section id of 0 means the entity belongs to no sector, so it is measured against the whole
    // path, as when the caller asks for that.
    if (!wholePath && entity->getLevelSectionId() != 0) {
        const JXPathSector* sector = findSectorById(entity->getLevelSectionId());
        if (!sector) {
            debugLog("[JXScenePath] Warning Sector Not Found");
            // An entity can outlive its sector, since retiring leaves its node under the screen;
            // its position then reads as 0.
            return 0.0f;
        }
        return projectOntoPolyline(sector->samplePoints, point) + sector->startDistance;
    }
    return positionOnWholePath(point);
}

float JXScenePath::positionOnWholePath(const fw::Vec3& point) const
{
    // The sector whose course passes nearest to the point wins, and on a tie the earlier one
    // stays. A point 120 along a sector that starts at 1000 gives 1120. Without any course the
    // result is 0.
    float best = std::numeric_limits<float>::max();
    float result = 0.0f;
    for (const JXPathSector& sector : m_sectors) {
        if (sector.samplePoints.empty()) {
            continue;  // a sector without segments has no course to project onto
        }
        fw::Vec3 nearest;
        const float along = projectOntoPolyline(sector.samplePoints, point, &nearest);
        const float distance = nearest.distance(point);
        if (distance < best) {
            best = distance;
            result = along + sector.startDistance;
        }
    }
    return result;
}

void JXScenePath::getAnchorAtPosition(float distance, fw::Vec3& position, fw::Quaternion& rotation,
                                      bool levelFacing) const
{
    // Ranges include their start but not their end, so a distance on a boundary belongs to the
    // later sector. A sector of zero length cannot match, which guarantees a segment to read
    // below.
    const auto found = std::find_if(m_sectors.begin(), m_sectors.end(), [distance](const auto& s) {
        return s.startDistance <= distance && distance < s.startDistance + s.length;
    });
    if (found == m_sectors.end()) {
        // Outside the laid-out course, the exact end of the last sector included, position and
        // rotation keep the values the caller passed in.
        return;
    }
    const JXPathSector& sector = *found;
    float cumulative = sector.startDistance;
    unsigned k = 0;
    bool matched = false;
    for (unsigned i = 0; i < sector.segments.size(); ++i) {
        if (cumulative <= distance && distance < cumulative + sector.segments[i].length) {
            k = i;
            matched = true;
            break;
        }
        cumulative += sector.segments[i].length;
    }
    if (!matched) k = 0;
    const float t = (distance - cumulative) / sector.segments[k].length;
    position = bezierOfSegment(sector, k, t);
    // Near the start of a segment t - 0.1 is negative: the same cubic is extended backwards, and
    // the segment before it is not consulted.
    const fw::Vec3 back = bezierOfSegment(sector, k, t - kLookBack);
    if (levelFacing) {
        // Puts both points at one height, so the direction has no pitch. The position handed back
        // to the caller changes with it.
        position.y = back.y;
    }
    const fw::Vec3 up = blendUpVector(t, sector.transforms[k], sector.transforms[k + 1]);
    rotation = quaternionLookAt(back, position, up);
}

fw::Plane JXScenePath::getGroundPlane() const
{
    fw::Mat4 m;
    // Only an init section at the head of the list tilts the plane, through its first exit border;
    // otherwise the up vector is that of a default-constructed matrix.
    if (!m_sections.empty() && m_sections.front()->isInitSection()) {
        for (const auto& border : m_sections.front()->getLevelBorders()) {
            if (border->getBorderType() == JXModelLevelBorder::kExit) {
                m = borderFullTransform(*border);
                break;
            }
        }
    }
    fw::Vec3 up;
    m.getUpVector(&up);
    // The plane passes through the current anchor, so it moves along with the path position while
    // its normal stays that of the border.
    return fw::Plane(up, m_anchorPosition);
}
