#pragma once
// Records every message box instead of showing it, and answers each with the
// next scripted answer (IDOK once the script is used up). Boxes may come from
// any thread.

#include "platform/MessageBoxes.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

struct RecordedBox {
    platform::MessageBoxKind kind;
    std::string text;
    std::string caption;
    UINT type;
    int answer;
};

class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Appends answers for the boxes still to come, in order (IDYES, IDNO, ...).
    void AnswerNext(std::initializer_list<int> answers);

    // Runs on every box while it is up (after it is recorded, before it is
    // answered): what the operator's wait lets happen meanwhile.
    void WhileShown(std::function<void(const RecordedBox&)> action);

    std::vector<RecordedBox> Boxes() const;
    std::size_t Count() const;
    // Texts of the boxes of one kind, in order.
    std::vector<std::string> Texts(platform::MessageBoxKind kind) const;
    std::vector<std::string> Texts() const;
    void Clear();

private:
    int Record(platform::MessageBoxKind kind, const std::string& text, const std::string& caption, UINT type);

    mutable std::mutex m_mutex;
    std::deque<int> m_answers;
    std::function<void(const RecordedBox&)> m_whileShown;
    std::vector<RecordedBox> m_boxes;
    platform::MessageBoxHandler m_previous;
};

}  // namespace testsupport
