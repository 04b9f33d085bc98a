#pragma once
// The runtime classes of the list below: a new kind adds its header here.
#include "JXComponentAnimation.h"
#include "JXComponentAnimation3D.h"
#include "JXComponentAnimationCurve.h"
#include "JXComponentAttraction.h"
#include "JXComponentConverter.h"
#include "JXComponentDelay.h"
#include "JXComponentDistance.h"
#include "JXComponentEvent.h"
#include "JXComponentFollow.h"
#include "JXComponentGotoEvent.h"
#include "JXComponentHealth.h"
#include "JXComponentIsoJump.h"
#include "JXComponentJoystick.h"
#include "JXComponentKeyButton.h"
#include "JXComponentKeyMove.h"
#include "JXComponentKeyframeAnimation.h"
#include "JXComponentLabel.h"
#include "JXComponentLevelPath.h"
#include "JXComponentLinker.h"
#include "JXComponentMath.h"
#include "JXComponentMotor.h"
#include "JXComponentMouseButton.h"
#include "JXComponentMouseMove.h"
#include "JXComponentMouseScroll.h"
#include "JXComponentMove.h"
#include "JXComponentMove3D.h"
#include "JXComponentParticles.h"
#include "JXComponentPhysics3DMove.h"
#include "JXComponentPostEffects.h"
#include "JXComponentRemove.h"
#include "JXComponentRotationMapper.h"
#include "JXComponentSceneGraphicsSettings.h"
#include "JXComponentSlide.h"
#include "JXComponentSound.h"
#include "JXComponentSpawner.h"
#include "JXComponentState.h"
#include "JXComponentSubScene.h"
#include "JXComponentTimer.h"
#include "JXComponentTouch.h"
#include "JXComponentTrail.h"
#include "JXComponentTriggerBrainEvent.h"
#include "JXComponentUIButton.h"

// The runtime kinds of the component factory, as (model class suffix, runtime class suffix)
// pairs: JXModelComponent<first> runs as JXComponent<second>. The script kind, made by the
// script context instead of a constructor, is not in this list, nor are the two kinds of the 3D
// physics subsystem, whose makers it installs at start-up.
#define JX_CONSTRUCTED_COMPONENT_KINDS(X)                                                          \
    X(Motor, Motor)                                                                                \
    X(IsoJump, IsoJump)                                                                            \
    X(Slide, Slide)                                                                                \
    X(Move, Move)                                                                                  \
    X(RotationMapper, RotationMapper)                                                              \
    X(Health, Health)                                                                              \
    X(Animation3D, Animation3D)                                                                    \
    X(Physics3DMove, Physics3DMove)                                                                \
    X(Move3D, Move3D)                                                                              \
    X(AnimationCurve, AnimationCurve)                                                              \
    X(Math, Math)                                                                                  \
    X(LevelPath, LevelPath)                                                                        \
    X(Distance, Distance)                                                                          \
    X(Follow, Follow)                                                                              \
    X(Trail, Trail)                                                                                \
    X(Spawner, Spawner)                                                                            \
    X(Touch, Touch)                                                                                \
    X(KeyButton, KeyButton)                                                                        \
    X(KeyMove, KeyMove)                                                                            \
    X(Label, Label)                                                                                \
    X(Particles, Particles)                                                                        \
    X(Animation, Animation)                                                                        \
    X(Linker, Linker)                                                                              \
    X(State, State)                                                                                \
    X(Delay, Delay)                                                                                \
    X(Event, Event)                                                                                \
    X(Remove, Remove)                                                                              \
    X(Attraction, Attraction)                                                                      \
    X(Sound, Sound)                                                                                \
    X(Joystick, Joystick)                                                                          \
    X(Converter, Converter)                                                                        \
    X(Timer, Timer)                                                                                \
    X(UIButton, UIButton)                                                                          \
    X(MouseButton, MouseButton)                                                                    \
    X(MouseMove, MouseMove)                                                                        \
    X(MouseScroll, MouseScroll)                                                                    \
    X(PostEffects, PostEffects)                                                                    \
    X(SubScene, SubScene)                                                                          \
    X(KeyframeAnimation, KeyframeAnimation)                                                        \
    X(TriggerBrainEvent, TriggerBrainEvent)                                                        \
    X(GotoEvent, GotoEvent)                                                                        \
    X(GraphicsSettings, SceneGraphicsSettings)

// The kinds whose makers the 3D physics installs (setComponentMaker): its physics and collision
// components.
#define JX_PHYSICS_COMPONENT_KINDS(X)                                                           \
    X(Physics3D)                                                                                   \
    X(Collision)
