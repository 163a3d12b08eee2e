#pragma once
// Records the trace rows while it lives (frames and gaps are recorded by
// tests/support/RecordingTransport).

#include "platform/ITraceSink.h"

#include <mutex>
#include <string>
#include <vector>

namespace linktest {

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
