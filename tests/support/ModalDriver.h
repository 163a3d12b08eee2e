#pragma once
// Drives the next modal dialog from inside its modal loop and makes sure that
// loop ends on every path. The steps run once the dialog is the active modal
// widget; when they return with the dialog still open (a failed ASSERT_*
// returns early, a step that should have closed it did not), the dialog is
// rejected, again every few milliseconds while it refuses, and after
// kForceAfterMs closed past its own refusal with a failure. So exec() always
// returns and a failing check fails the test instead of hanging it. A test
// that checks whether a dialog opens at all says that it may not open.
// A message box up without the keyboard runs modeless over the others: the
// driver takes it as the modal dialog it stands for.

#include "platform/widgets/ShownBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace testsupport {

class ModalDriver {
public:
    static constexpr int kPollMs = 5;
    static constexpr int kForceAfterMs = 30000;

    enum class Opening { Required, Optional };

    explicit ModalDriver(std::function<void(QDialog&)> steps, Opening opening = Opening::Required)
        : m_steps(std::move(steps)), m_opening(opening) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start(kPollMs);
    }
    // Steps that reach the dialog through their own capture.
    explicit ModalDriver(std::function<void()> steps, Opening opening = Opening::Required)
        : ModalDriver(std::function<void(QDialog&)>([steps = std::move(steps)](QDialog&) { steps(); }), opening) {}

    // A driver whose required dialog never opened fails the test.
    ~ModalDriver() {
        m_timer.stop();
        if (m_opening == Opening::Required) {
            EXPECT_TRUE(m_ran) << "no modal dialog opened for the steps";
        }
    }

    // True once a modal dialog opened and the steps ran on it.
    bool Opened() const { return m_ran; }
    // The dialog is the one a driver would take now: the newest box when it
    // runs modeless, else the active modal one.
    static bool IsActiveModal(const QWidget& dialog) { return Driven() == &dialog; }
    static QDialog* Driven() {
        auto* box = qobject_cast<QDialog*>(platform::NewestShownBox());
        if (box != nullptr && !box->isModal()) return box;
        return qobject_cast<QDialog*>(QApplication::activeModalWidget());
    }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

private:
    void Tick() {
        if (!m_ran) {
            QDialog* dialog = Driven();
            if (!dialog) return;
            m_ran = true;
            m_dialog = dialog;
            m_timer.stop();  // the steps may pump the queue; no tick meanwhile
            RunSteps(*dialog);
            m_closing.start();
            m_timer.start(kPollMs);
        }
        if (!m_dialog || !m_dialog->isVisible()) {
            m_timer.stop();
            return;
        }
        if (m_closing.elapsed() < kForceAfterMs) {
            m_dialog->reject();
            return;
        }
        ADD_FAILURE() << "the dialog refused to close for " << kForceAfterMs << " ms";
        m_dialog->QDialog::done(QDialog::Rejected);
        m_timer.stop();
    }

    void RunSteps(QDialog& dialog) {
        try {
            m_steps(dialog);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the steps threw: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "the steps threw";
        }
    }

    std::function<void(QDialog&)> m_steps;
    Opening m_opening;
    QTimer m_timer;
    QElapsedTimer m_closing;
    QPointer<QDialog> m_dialog;
    bool m_ran = false;
};

}  // namespace testsupport
