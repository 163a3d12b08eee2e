/*
 * Joins new text to the kept remainder, pairs the first "%" with the first "#" until one is
 * missing, and keeps the trimmed rest for the next call.
 */
#include "link/FrameSplitter.h"

#include "link/DeviceFrame.h"

int FrameSplitter::OnReceiveData(const std::string& text, const FrameHandler& handler) {
    std::string work = m_receiveRemainder + text;
    if (work.size() <= 2) {
        KeepRemainder(std::move(work));
        return 0;
    }
    int frames = 0;
    int start = FindPattern(work, "%", 0);
    int end = FindPattern(work, "#", 0);
    while (start >= 0 && end >= 0) {
        // A "#" before any "%" closes no frame: for "ab#%x" the text up to the "%" at 3 is erased,
        // leaving "%x".
        if (end < start) {
            work.erase(0, static_cast<std::size_t>(start));
        } else {
            // A stray "%" before a frame: the candidate starts at the inner one.
            int from = start;
            const int inner = FindPattern(work.substr(0, static_cast<std::size_t>(end)), "%", start + 1);
            if (inner >= 0) from = inner;
            const std::string candidate = work.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from + 1));
            if (IsAcceptedFrame(candidate)) {
                ++frames;
                if (handler) handler(candidate);
            }
            // Erased through the "#" whether accepted or not, so a rejected candidate is never
            // tried again.
            work.erase(0, static_cast<std::size_t>(end) + 1);
        }
        start = FindPattern(work, "%", 0);
        end = FindPattern(work, "#", 0);
    }
    KeepRemainder(std::move(work));
    return frames;
}

void FrameSplitter::KeepRemainder(std::string text) {
    if (text.size() > REMAINDER_LIMIT) {
        // Only a tail from the last "%" can still become a frame.
        const std::size_t lastStart = text.rfind('%');
        // With 3000 characters and the last "%" at 2500, the 500-character tail is kept; with no
        // "%" nothing is.
        if (lastStart == std::string::npos || text.size() - lastStart > REMAINDER_LIMIT) text.clear();
        else text.erase(0, lastStart);
    }
    m_receiveRemainder = std::move(text);
}
