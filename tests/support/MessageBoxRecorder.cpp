#include "tests/support/MessageBoxRecorder.h"

namespace testsupport {

MessageBoxRecorder::MessageBoxRecorder() {
    m_previous = platform::SetMessageBoxHandler(
        [this](platform::MessageBoxKind kind, const std::string& text, const std::string& caption, UINT type) {
            return Record(kind, text, caption, type);
        });
}

MessageBoxRecorder::~MessageBoxRecorder() { platform::SetMessageBoxHandler(std::move(m_previous)); }

void MessageBoxRecorder::AnswerNext(std::initializer_list<int> answers) {
    std::lock_guard lock(m_mutex);
    m_answers.insert(m_answers.end(), answers);
}

int MessageBoxRecorder::Record(platform::MessageBoxKind kind, const std::string& text, const std::string& caption,
                               UINT type) {
    std::lock_guard lock(m_mutex);
    int answer = IDOK;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_boxes.push_back({kind, text, caption, type, answer});
    return answer;
}

std::vector<RecordedBox> MessageBoxRecorder::Boxes() const {
    std::lock_guard lock(m_mutex);
    return m_boxes;
}

std::size_t MessageBoxRecorder::Count() const {
    std::lock_guard lock(m_mutex);
    return m_boxes.size();
}

std::vector<std::string> MessageBoxRecorder::Texts(platform::MessageBoxKind kind) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const RecordedBox& box : m_boxes) {
        if (box.kind == kind) texts.push_back(box.text);
    }
    return texts;
}

std::vector<std::string> MessageBoxRecorder::Texts() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const RecordedBox& box : m_boxes) texts.push_back(box.text);
    return texts;
}

void MessageBoxRecorder::Clear() {
    std::lock_guard lock(m_mutex);
    m_boxes.clear();
    m_answers.clear();
}

}  // namespace testsupport
