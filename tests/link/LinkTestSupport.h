#pragma once
// Recorders shared by the link tests: the frames an encoder sends, the pauses
// it makes, the trace rows it writes.

#include "link/FrameTransport.h"
#include "link/TraceSink.h"
#include "platform/Sleeper.h"

#include <mutex>
#include <string>
#include <vector>

namespace linktest {

class RecordingTransport : public IFrameTransport {
public:
    void SendFrame(const std::string& frame) override {
        std::lock_guard lock(m_mutex);
        m_frames.push_back(frame);
        m_events.push_back("send " + frame);
    }
    std::vector<std::string> Frames() const {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }
    // Sends and pauses in the order they happened.
    std::vector<std::string> Events() const {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    void RecordPause(int ms) {
        std::lock_guard lock(m_mutex);
        m_events.push_back("pause " + std::to_string(ms));
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_frames;
    std::vector<std::string> m_events;
};

// Records pauses into the transport's event list instead of sleeping.
class RecordedPauses {
public:
    explicit RecordedPauses(RecordingTransport& transport)
        : m_sleeper([&transport](int ms) { transport.RecordPause(ms); }) {}

private:
    platform::ScopedSleeper m_sleeper;
};

class RecordingTraceSink : public ITraceSink {
public:
    RecordingTraceSink() { SetTraceSink(this); }
    ~RecordingTraceSink() override { SetTraceSink(nullptr); }
    void AddTraceRow(const std::string& frameText) override {
        std::lock_guard lock(m_mutex);
        m_rows.push_back(frameText);
    }
    std::vector<std::string> Rows() const {
        std::lock_guard lock(m_mutex);
        return m_rows;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_rows;
};

}  // namespace linktest
