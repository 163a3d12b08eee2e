/*
 * Stands in for the platform's message-box handler while the object lives and restores the
 * previous handler when it is destroyed. Each box is recorded and answered with the next scripted
 * answer, or IDOK when none is left. An optional action can run while the box is "up". The readers
 * first drain the UI thread's posted work, so boxes that were posted but not yet shown are counted
 * too. A mutex guards the lists, since boxes can come from any thread.
 */
#include "tests/support/MessageBoxRecorder.h"

#include "platform/UiThread.h"
#include "tests/support/EventLoop.h"

namespace testsupport {

namespace {

// Boxes up on this thread: a box's own action runs inside the queue's work.
thread_local int t_boxesUp = 0;

}  // namespace

MessageBoxRecorder::MessageBoxRecorder() {
    // The handler captures this, so the recorder must outlive every box shown through it.
    m_previous = platform::SetMessageBoxHandler(
        [this](platform::MessageBoxKind kind, const std::string& text, const std::string& caption, UINT type) {
            return Record(kind, text, caption, type);
        });
}

MessageBoxRecorder::~MessageBoxRecorder() { platform::SetMessageBoxHandler(std::move(m_previous)); }

void MessageBoxRecorder::AnswerNext(std::initializer_list<int> answers) {
    std::lock_guard lock(m_mutex);
    // Answers are used in the order they were given, across calls.
    m_answers.insert(m_answers.end(), answers);
}

int MessageBoxRecorder::Record(platform::MessageBoxKind kind, const std::string& text, const std::string& caption,
                               UINT type) {
    // The count stays raised for the box's whole life. Closed lowers it on every exit, including
    // an exception thrown by the action.
    ++t_boxesUp;
    struct Closed {
        ~Closed() { --t_boxesUp; }
    } closed;
    RecordedBox box{kind, text, caption, type, IDOK};
    std::function<void(const RecordedBox&)> whileShown;
    {
        std::lock_guard lock(m_mutex);
        if (!m_answers.empty()) {
            box.answer = m_answers.front();
            m_answers.pop_front();
        }
        m_boxes.push_back(box);
        // The action is copied under the lock, so WhileShown or Clear can replace it while a box
        // is up.
        whileShown = m_whileShown;
    }
    // Outside the lock: the action may show boxes of its own.
    if (whileShown) whileShown(box);
    return box.answer;
}

void MessageBoxRecorder::WhileShown(std::function<void(const RecordedBox&)> action) {
    std::lock_guard lock(m_mutex);
    m_whileShown = std::move(action);
}

void MessageBoxRecorder::DrainUiQueue() {
    // The drain is skipped inside a box, where it would run queued work within the box's own
    // action, and off the UI thread.
    if (t_boxesUp == 0 && platform::IsUiThread()) DrainPostedWork();
}

std::vector<RecordedBox> MessageBoxRecorder::Boxes() const {
    DrainUiQueue();
    return ShownSoFar();
}

// Reads without draining, so it can be called from inside a box's action.
std::vector<RecordedBox> MessageBoxRecorder::ShownSoFar() const {
    std::lock_guard lock(m_mutex);
    return m_boxes;
}

std::size_t MessageBoxRecorder::Count() const {
    DrainUiQueue();
    std::lock_guard lock(m_mutex);
    return m_boxes.size();
}

std::vector<std::string> MessageBoxRecorder::Texts(platform::MessageBoxKind kind) const {
    DrainUiQueue();
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const RecordedBox& box : m_boxes) {
        if (box.kind == kind) texts.push_back(box.text);
    }
    return texts;
}

std::vector<std::string> MessageBoxRecorder::Texts() const {
    DrainUiQueue();
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const RecordedBox& box : m_boxes) texts.push_back(box.text);
    return texts;
}

void MessageBoxRecorder::Clear() {
    // A box still queued belongs to what came before.
    DrainUiQueue();
    std::lock_guard lock(m_mutex);
    m_boxes.clear();
    // Unused answers and the action are dropped too, so the next test starts with unscripted
    // boxes.
    m_answers.clear();
    m_whileShown = nullptr;
}

}  // namespace testsupport
