/*
 * Mixes the values that animations give a bone into its local and world matrices.
 * setAnimationValue only collects them; updateWorldMat averages the blend states, lays the manual
 * value over the result, rebuilds the local matrix and multiplies it by the parent's world matrix.
 * Parents must be updated before their children, and the collected values are used up by one
 * update.
 */
#include "3d/Bone3D.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

bool allFinite(const float* values, int count) {
    // A null channel is an absent one and passes.
    if (!values) return true;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

float dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

}  // namespace

Bone3D* Bone3D::create(const std::string& name, const Mat4& originalPose) {
    auto* bone = new Bone3D();
    bone->_name = name;
    bone->_originalPose = originalPose;
    bone->_local = originalPose;
    bone->_world = originalPose;
    // A pose whose rotation cannot be recovered (a zero scale) keeps the identity rotation; its
    // matrix stays as given until an animation sets the bone.
    originalPose.decompose(&bone->_scale, &bone->_rotation, &bone->_translation);
    bone->autorelease();
    return bone;
}

Bone3D::~Bone3D() {
    // A child someone else still holds (an attach node) must not keep a pointer to this bone.
    for (Bone3D* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
}

void Bone3D::addChildBone(Bone3D* child) {
    // A bone has one parent at most; a null child or one already attached is ignored. The parent
    // holds a reference to the child, the child only a plain pointer back.
    if (!child || child->_parent) return;
    child->retain();
    child->_parent = this;
    _children.push_back(child);
}

void Bone3D::setAnimationValue(const float* t, const float* r, const float* s, void* tag, float weight,
                               int blendMode) {
    // One non-finite number drops the whole call, leaving values collected earlier in place.
    if (!std::isfinite(weight) || !allFinite(t, 3) || !allFinite(r, 4) || !allFinite(s, 3)) return;
    BlendState state;
    if (t) {
        state.translation.set(t[0], t[1], t[2]);
        state.hasTranslation = true;
    }
    // The zero quaternion is no rotation at all: that channel is left out.
    if (r && (r[0] != 0.0f || r[1] != 0.0f || r[2] != 0.0f || r[3] != 0.0f)) {
        state.rotation.set(r[0], r[1], r[2], r[3]);
        state.hasRotation = true;
    }
    if (s) {
        state.scale.set(s[0], s[1], s[2]);
        state.hasScale = true;
    }
    state.tag = tag;
    state.weight = weight;
    if (blendMode == BLEND_MANUAL) {
        _manual = state;
        _hasManual = true;
        return;
    }
    if (blendMode != BLEND_STATE) return;
    for (BlendState& existing : _states) {
        // One state per tag: an action that updates twice between two blends counts once, with its
        // latest values.
        if (existing.tag == tag) {
            existing = state;
            return;
        }
    }
    _states.push_back(state);
}

void Bone3D::getAnimationValue(float* t, float* r, float* s, float* weight) const {
    // A pending manual value is reported channel by channel ahead of the last blended one; waiting
    // blend states do not show until updateWorldMat.
    const bool manual = _hasManual;
    const Vec3& translation = manual && _manual.hasTranslation ? _manual.translation : _translation;
    const Quaternion& rotation = manual && _manual.hasRotation ? _manual.rotation : _rotation;
    const Vec3& scale = manual && _manual.hasScale ? _manual.scale : _scale;
    if (t) {
        t[0] = translation.x;
        t[1] = translation.y;
        t[2] = translation.z;
    }
    if (r) {
        r[0] = rotation.x;
        r[1] = rotation.y;
        r[2] = rotation.z;
        r[3] = rotation.w;
    }
    if (s) {
        s[0] = scale.x;
        s[1] = scale.y;
        s[2] = scale.z;
    }
    if (weight) *weight = manual ? _manual.weight : 1.0f;
}

void Bone3D::updateWorldMat() {
    // Read before the two calls below, which clear what it tests. Without new values the local
    // matrix stays as it is, so a pose that could not be decomposed is not rebuilt from its parts.
    const bool changed = !_states.empty() || _hasManual;
    blendStates();
    applyManualValue();
    if (changed) composeLocal();
    _world = _parent ? _parent->_world * _local : _local;
}

void Bone3D::blendStates() {
    if (_states.empty()) return;
    Vec3 translation;
    Vec3 scale;
    Quaternion rotation(0.0f, 0.0f, 0.0f, 0.0f);
    float translationWeight = 0.0f;
    float rotationWeight = 0.0f;
    float scaleWeight = 0.0f;
    const Quaternion* firstRotation = nullptr;
    for (const BlendState& state : _states) {
        const float w = state.weight;
        if (w <= 0.0f) continue;
        if (state.hasTranslation) {
            translation += state.translation * w;
            translationWeight += w;
        }
        if (state.hasScale) {
            scale += state.scale * w;
            scaleWeight += w;
        }
        if (state.hasRotation) {
            // q and -q are one rotation: add every quaternion on the side of the first one.
            if (!firstRotation) firstRotation = &state.rotation;
            const float signedWeight = dot(*firstRotation, state.rotation) < 0.0f ? -w : w;
            rotation.set(rotation.x + state.rotation.x * signedWeight, rotation.y + state.rotation.y * signedWeight,
                         rotation.z + state.rotation.z * signedWeight, rotation.w + state.rotation.w * signedWeight);
            rotationWeight += w;
        }
    }
    // x = 10 at weight 0.75 and x = 2 at 0.25 give 8. Dividing by the total means that a single
    // state takes full effect even at weight 0.3. A channel without weight keeps its last value.
    if (translationWeight > 0.0f) _translation = translation / translationWeight;
    if (scaleWeight > 0.0f) _scale = scale / scaleWeight;
    if (rotationWeight > 0.0f) {
        // Normalising takes the place of the division by the total weight.
        rotation.normalize();
        if (!rotation.isZero()) _rotation = rotation;
    }
    _states.clear();
}

void Bone3D::applyManualValue() {
    if (!_hasManual) return;
    // Weight 0.25 moves a translation of 2 towards 4 to 2.5. The result is stored, so it stays the
    // bone's value until another one comes.
    const float w = _manual.weight;
    if (_manual.hasTranslation) _translation = _translation.lerp(_manual.translation, w);
    if (_manual.hasScale) _scale = _scale.lerp(_manual.scale, w);
    if (_manual.hasRotation) {
        Quaternion mixed;
        Quaternion::slerp(_rotation, _manual.rotation.getNormalized(), w, &mixed);
        if (!mixed.isZero()) _rotation = mixed;
    }
    _hasManual = false;
}

void Bone3D::composeLocal() {
    // The factors multiply from the right, so a point is scaled, then rotated, then translated.
    Mat4::createTranslation(_translation, &_local);
    _local.rotate(_rotation);
    _local.scale(_scale);
}

}  // namespace fw
