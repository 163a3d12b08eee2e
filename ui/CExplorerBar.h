#pragma once
// The explorer toolbar along the top of the main frame: the System, Tools
// and Help menu buttons, drawn from the skin. A chosen menu item's command
// id goes to the command handler (the view stores it as a pending action).

#include <QToolButton>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QMenu;

using CommandHandler = std::function<void(int commandId)>;

// A menu button: 100 pixels wide, drops its menu down when clicked.
class CExplorerToolbarMenuButton : public QToolButton {
    Q_OBJECT
public:
    explicit CExplorerToolbarMenuButton(const QString& caption, QWidget* parent = nullptr);

    // Face frame for the button's state: -1 none, 0 highlighted, 1 pressed or
    // dropped down.
    static int FaceFrame(bool disabled, bool pressedOrDropped, bool highlighted);
    int CurrentFaceFrame() const;

    // The menu the button drops down. Its closing ends the highlight: the
    // command it ran may open a modal dialog, and then no leave event comes.
    void AttachMenu(QMenu* menu);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    virtual bool HasArrow() const { return true; }

private:
    void SetHovered(bool hovered);

    bool m_hovered = false;
};

// The separator: 17 pixels wide.
class CExplorerToolbarButton : public QWidget {
    Q_OBJECT
public:
    explicit CExplorerToolbarButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

class CExplorerBar : public QWidget {
    Q_OBJECT
public:
    explicit CExplorerBar(QWidget* parent = nullptr);

    // Builds the buttons for the language (1 English, 2 Chinese); any other
    // language leaves only the separator. Called once.
    void CreateMenuButtons(int language);
    // Runs the skin's first recolouring once the bar exists.
    void ReloadNavigationImages();

    void SetCommandHandler(CommandHandler handler) { m_commandHandler = std::move(handler); }

    int GetRowHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The buttons in bar order (for the frame and its tests).
    QList<QWidget*> Buttons() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void AddMenuButton(const QString& caption, int menuId);

    QHBoxLayout* m_layout;
    CommandHandler m_commandHandler;
};
