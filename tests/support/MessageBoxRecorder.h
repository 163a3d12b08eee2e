#pragma once
// Records every message box instead of showing it, and answers each with the
// next scripted answer (IDOK once the script is used up). Boxes may come from
// any thread.
//
// Read on the UI thread, the recorder first runs the work posted to that
// thread so far: a box that another thread posted before the state a test
// waited on changed is among those read. Only ShownSoFar reads without it, for
// a test that checks that a box is posted rather than shown at once.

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
    // The boxes shown until now, without running what is posted to the UI thread.
    std::vector<RecordedBox> ShownSoFar() const;
    void Clear();

private:
    int Record(platform::MessageBoxKind kind, const std::string& text, const std::string& caption, UINT type);
    // On the UI thread, unless a box is up there (an action while shown reads
    // what is shown then): runs what is posted to it so far.
    static void DrainUiQueue();

    mutable std::mutex m_mutex;
    std::deque<int> m_answers;
    std::function<void(const RecordedBox&)> m_whileShown;
    std::vector<RecordedBox> m_boxes;
    platform::MessageBoxHandler m_previous;
};

}  // namespace testsupport
