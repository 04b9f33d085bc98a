#pragma once
// Generated half of the sound model: a sound file that the sound controller and the sound-playing objects play.
#include "JXModel.h"

#include <string>

class JXBaseModelSound : public JXModel {
public:
    // data folder + "/sounds/JXModelSound_ID" + id + ".mp3".
    virtual std::string getPath() const;

protected:
    explicit JXBaseModelSound(const std::string& name) : JXModel(name) {}
    JXBaseModelSound(const JXBaseModelSound& source) : JXModel(source) {}
};
