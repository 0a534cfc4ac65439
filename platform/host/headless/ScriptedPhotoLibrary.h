#pragma once

#include "platform/host/PickerDropTarget.h"

#include <memory>

namespace host {

// The photo library of a run without a person: a picker takes the oldest queued answer
// (media::PhotoPickerAnswers) when it appears, when its button is pressed, and, while it waits,
// when an answer is queued. A path answers with that file, "cancel" cancels; a file that cannot
// be taken leaves the picker open, saying why. A picker that cannot take an answer (answered
// already, or without a delegate) leaves the queue as it is. A picture dropped (`drop PATH`)
// answers a waiting picker too.
class ScriptedPhotoLibrary : public PickerDropTarget {
public:
    // Installs a new one as the photo library and as the listener for queued answers.
    static std::shared_ptr<ScriptedPhotoLibrary> install();
    // Takes it away again (when it is the one installed).
    static void uninstall();

protected:
    void askForAnswer() override;
};

} // namespace host
