#pragma once

#include <functional>
#include <optional>
#include <string>

namespace media {

// How the photo picker answers when no person is there to choose (scripted runs): the host queues
// answers and the picker takes the oldest one each time it is shown.
class PhotoPickerAnswers {
public:
    struct Answer {
        bool cancelled = false;
        std::string path; // the picture chosen, when not cancelled
        bool operator==(const Answer&) const = default;
    };

    static void enqueue(Answer answer);
    // Null when nothing was queued (the picker then asks in its usual way).
    static std::optional<Answer> takeNext();
    static bool hasPending();
    // Forgets the queued answers (the arrival handler stays).
    static void clear();

    // Told after every enqueue, on the thread that enqueued, so that a picker already waiting can
    // take the answer. Empty for none.
    static void setArrivalHandler(std::function<void()> handler);
};

} // namespace media
