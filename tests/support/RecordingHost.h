/*
 * Takes the place of the window that controls send numbered messages to. Every message is kept in
 * arrival order, and a test reads back the ones of one number.
 */
#pragma once
// A host window that records the numbered messages its controls send.

#include "platform/MessageWindow.h"

#include <QWidget>
#include <vector>

namespace controltest {

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message&) const = default;
};

class RecordingHost : public QWidget, public platform::MessageWindow {
public:
    RecordingHost() { resize(500, 300); }
    // Answers every message with 0 after recording it, whatever its number.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back({message, wParam, lParam});
        return 0;
    }
    std::vector<Message> Received(UINT message) const {
        std::vector<Message> found;
        for (const Message& m : messages)
            if (m.message == message) found.push_back(m);
        return found;
    }
    std::vector<Message> messages;
};

}  // namespace controltest
