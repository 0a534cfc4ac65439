/*
 * A first-in, first-out queue of answers and one arrival handler, both shared by the whole process
 * under a single mutex.
 */
#include "platform/media/PhotoPickerAnswers.h"

#include <deque>
#include <mutex>

namespace media {

namespace {
std::mutex answersMutex;
std::deque<PhotoPickerAnswers::Answer> answers;
std::function<void()> arrivalHandler;
} // namespace

void PhotoPickerAnswers::enqueue(Answer answer)
{
    std::function<void()> handler;
    {
        std::lock_guard lock(answersMutex);
        answers.push_back(std::move(answer));
        // Copied under the lock, so another thread can replace the handler while this copy runs.
        handler = arrivalHandler;
    }
    // Outside the lock: the handler takes the answer.
    if (handler)
        handler();
}

std::optional<PhotoPickerAnswers::Answer> PhotoPickerAnswers::takeNext()
{
    std::lock_guard lock(answersMutex);
    // The check and the removal share one lock, so two callers cannot take the same answer; a
    // hasPending() result may be outdated by the time it is used.
    if (answers.empty())
        return std::nullopt;
    auto answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

bool PhotoPickerAnswers::hasPending()
{
    std::lock_guard lock(answersMutex);
    return !answers.empty();
}

void PhotoPickerAnswers::clear()
{
    std::lock_guard lock(answersMutex);
    answers.clear();
}

void PhotoPickerAnswers::setArrivalHandler(std::function<void()> handler)
{
    std::lock_guard lock(answersMutex);
    arrivalHandler = std::move(handler);
}

} // namespace media
