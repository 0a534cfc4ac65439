#include "platform/media/PhotoPickerAnswers.h"

#include <deque>
#include <mutex>

namespace media {

namespace {
std::mutex answersMutex;
std::deque<PhotoPickerAnswers::Answer> answers;
} // namespace

void PhotoPickerAnswers::enqueue(Answer answer)
{
    std::lock_guard lock(answersMutex);
    answers.push_back(std::move(answer));
}

std::optional<PhotoPickerAnswers::Answer> PhotoPickerAnswers::takeNext()
{
    std::lock_guard lock(answersMutex);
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

} // namespace media
