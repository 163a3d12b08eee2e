// The explorer toolbar's menu buttons: their face follows the pointer and
// returns to normal when the menu closes, whatever its command opened.
#include "tests/support/EventLoop.h"
#include "ui/CExplorerBar.h"
#include "ui/MenuResources.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kNormal = -1;
constexpr int kHighlighted = 0;
constexpr int kDropped = 1;

class ExplorerBarFaceTest : public testing::Test {
protected:
    void SetUp() override {
        // Away from the pointer, which sits at the screen's corner.
        m_window.setGeometry(300, 300, 400, 60);
        m_bar = new CExplorerBar(&m_window);
        m_bar->CreateMenuButtons(2);
        m_window.show();
        testsupport::PumpPending();
        m_system = qobject_cast<CExplorerToolbarMenuButton*>(m_bar->Buttons()[0]);
        ASSERT_NE(m_system, nullptr);
        ASSERT_NE(m_system->menu(), nullptr);
    }
    void TearDown() override {
        if (m_system && m_system->menu()) m_system->menu()->hide();
    }

    void Hover(QEvent::Type type) {
        QHoverEvent event(type, QPointF(10, 10), m_system->mapToGlobal(QPointF(10, 10)), QPointF(-1, -1));
        QApplication::sendEvent(m_system, &event);
    }

    QAction* Action(const QString& text) const {
        for (QAction* action : m_system->menu()->actions()) {
            if (action->text() == text) return action;
        }
        return nullptr;
    }

    // Drops the menu down and chooses the item with the keyboard, as an
    // operator would: the menu hides, then the command runs.
    void Choose(const QString& text) {
        QMenu* menu = m_system->menu();
        menu->popup(m_system->mapToGlobal(QPoint(0, m_system->height())));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return menu->isVisible(); }));
        EXPECT_EQ(m_system->CurrentFaceFrame(), kDropped);
        QAction* action = Action(text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        menu->setActiveAction(action);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
        testsupport::PumpPending();
        EXPECT_FALSE(menu->isVisible());
    }

    QWidget m_window;
    CExplorerBar* m_bar = nullptr;
    CExplorerToolbarMenuButton* m_system = nullptr;
};

TEST_F(ExplorerBarFaceTest, FollowsThePointer) {
    EXPECT_EQ(m_system->CurrentFaceFrame(), kNormal);
    Hover(QEvent::HoverEnter);
    EXPECT_EQ(m_system->CurrentFaceFrame(), kHighlighted);
    Hover(QEvent::HoverLeave);
    EXPECT_EQ(m_system->CurrentFaceFrame(), kNormal);
    Hover(QEvent::HoverMove);
    EXPECT_EQ(m_system->CurrentFaceFrame(), kHighlighted);
}

TEST_F(ExplorerBarFaceTest, ReturnsToNormalWhenTheMenuClosesOnAModalDialog) {
    // The command opens a modal dialog, as Connect does; no leave event comes.
    std::unique_ptr<QDialog> dialog;
    int commands = 0;
    m_bar->SetCommandHandler([&](int) {
        ++commands;
        dialog = std::make_unique<QDialog>(&m_window);
        dialog->setModal(true);
        dialog->show();
    });
    Hover(QEvent::HoverEnter);
    ASSERT_EQ(m_system->CurrentFaceFrame(), kHighlighted);
    Choose("连接");
    ASSERT_EQ(commands, 1);
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(m_system->CurrentFaceFrame(), kNormal);
    // While the dialog blocks the bar, a late hover does not light it up.
    Hover(QEvent::HoverMove);
    EXPECT_EQ(m_system->CurrentFaceFrame(), kNormal);

    // Cancel: the face stays normal until the pointer comes back.
    dialog->reject();
    dialog.reset();
    testsupport::PumpPending();
    EXPECT_EQ(m_system->CurrentFaceFrame(), kNormal);
    Hover(QEvent::HoverEnter);
    EXPECT_EQ(m_system->CurrentFaceFrame(), kHighlighted);
}

TEST_F(ExplorerBarFaceTest, ReturnsToNormalWhenTheMenuIsDismissed) {
    Hover(QEvent::HoverEnter);
    QMenu* menu = m_system->menu();
    menu->popup(m_system->mapToGlobal(QPoint(0, m_system->height())));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return menu->isVisible(); }));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(menu, &escape);
    testsupport::PumpPending();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(m_system->CurrentFaceFrame(), kNormal);
}

}  // namespace
