#pragma once
// The system's own message box: a plain dialog on the dialog background
// colour with the buttons of the type's low four bits, the icon and sound of
// the rest, sized to its text, opened over the window the operator looks at.
// ShowMessageBox runs it (through InstallSystemMessageBoxes) and returns the
// id of the button that closed it.

#include "platform/PlatformConstants.h"
#include "ui/MessageBoxLayout.h"

#include <QDialog>
#include <QRgb>
#include <functional>
#include <map>

class CColorLabel;
class QPushButton;

class CMessageBoxDlg : public QDialog {
    Q_OBJECT
public:
    // The application's dialog background colour.
    static constexpr QRgb kDialogBkColor = qRgb(193, 210, 240);

    explicit CMessageBoxDlg(QWidget* owner = nullptr);

    void SetText(const QString& text) { m_text = text; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    void SetType(UINT type) { m_type = type; }
    int GetResult() const { return m_result; }

    // Sets the box up for its text and type (called by DoModal before the run).
    void OnInitDialog();
    int DoModal();

    QPushButton* Button(int controlId) const;
    CColorLabel* TextLabel() const { return m_textLabel; }
    CColorLabel* IconLabel() const { return m_iconLabel; }
    const MessageBoxPlan& Plan() const { return m_plan; }

    // What plays a message sound (MB_OK or an MB_ICON value); tests replace it.
    using SoundPlayer = std::function<void(UINT)>;
    static SoundPlayer SetSoundPlayer(SoundPlayer player);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ArrangeControls();
    QRect FromDialogUnits(int x, int y, int width, int height) const;
    void OnButton(int controlId);

    UINT m_icon = 0;
    UINT m_type = MB_OK;
    QString m_caption;
    QString m_text;
    int m_result = IDCANCEL;
    QRgb m_bkColor = kDialogBkColor;
    std::map<int, QPushButton*> m_buttons;
    CColorLabel* m_iconLabel;
    CColorLabel* m_textLabel;
    MessageBoxPlan m_plan;
};

// Installs the system's boxes as the program's message box handler: the
// skinned kind runs CMessageBoxDlg, the standard kind a plain Qt box. Both
// may be called from any thread; a worker waits until the box is closed.
void InstallSystemMessageBoxes();
