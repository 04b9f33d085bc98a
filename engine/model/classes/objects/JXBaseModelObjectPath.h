#pragma once
// Generated half of the path: a list of points (scene points, in order) along which the 2D game
// field moves objects of one kind ("Affected Asset": "kAll", "kCharacter", "kAssets"; "Object
// Asset": an asset model's id as decimal text), with the settings of that movement ("Play Mode":
// "kPlayModeSingle", "kPlayModeLoop", "kPlayModePingPong"). "Attraction Force" stays within 0 to
// 100. The point list is saved under the model's own key "points".
#include "JXModelObjectAsset.h"
#include "base/Vec2.h"

#include <string>
#include <vector>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectPath : public JXModelObjectAsset {
public:
    // The model's keys, then "points".
    void collectKeys() const override;
    // The model's values, then "points": one [x, y] array of float 32 per point, in order (an
    // empty array without points).
    void pack(JXMessagePackMap& map) const override;
    // The model's values, then "points" when present: an array of [x, y] arrays of exactly two
    // numbers, else msgpack::type_error and the list stays as it was. Without "points" the list
    // stays as well.
    void unpack(const JXMessagePackMap& map) override;

    const std::vector<fw::Vec2>& getPoints() const { return m_points; }
    void setPoints(std::vector<fw::Vec2> points) { m_points = std::move(points); }

    float getSearchRadius() const;
    float getSpeed() const;
    float getAttractionForce() const;
    bool isKeepVelocity() const;
    bool isImageDirection() const;
    const std::string& getPlayMode() const;
    const std::string& getAffectedAsset() const;
    // "Object Asset" read as a decimal integer; 0 when it does not begin with a number.
    int getObjectAssetId() const;
    // "kFlip" turns the image with the direction of travel.
    const std::string& getImageTransition() const;

protected:
    explicit JXBaseModelObjectPath(const std::string& name);
    // Copies the source's points.
    JXBaseModelObjectPath(const JXBaseModelObjectPath& source);

private:
    static const JXAttributeRow<JXBaseModelObjectPath> kAttributes[];

    JXAttributeFloat* m_searchRadius = nullptr;
    JXAttributeFloat* m_speed = nullptr;
    JXAttributeFloat* m_attractionForce = nullptr;
    JXAttributeBool* m_keepVelocity = nullptr;
    JXAttributeBool* m_imageDirection = nullptr;
    JXAttributeStringList* m_playMode = nullptr;
    JXAttributeStringList* m_affectedAsset = nullptr;
    JXAttributeStringList* m_objectAsset = nullptr;
    JXAttributeStringList* m_imageTransition = nullptr;
    std::vector<fw::Vec2> m_points;
};
