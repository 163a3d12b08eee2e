/*
 * Implements the skinned message box as a fixed dialog laid out from a template in dialog units,
 * with all seven buttons made up front. DoModal calls OnInitDialog, which takes the plan from
 * PlanMessageBox and from it picks the visible buttons, the close box, the icon, the sounds, the
 * layout and the focus, and then runs the box. A button click stores MessageBoxResultOf its id
 * before closing; the close box gives IDCANCEL. InstallSystemMessageBoxes sends the skinned kind
 * to RunSystemBox on the UI thread and leaves every other kind to the handler installed before it.
 */
#include "ui/CMessageBoxDlg.h"

#include "platform/DialogUnits.h"
#include "platform/MessageBoxes.h"
#include "platform/UiThread.h"
#include "platform/widgets/BoxPlacement.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/QtMessageBoxes.h"
#include "platform/widgets/RunMessageBox.h"
#include "ui/CColorLabel.h"
#include "ui/ControlResources.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <mutex>

namespace {

// One template button: control id, caption, and top-left corner in dialog units.
struct TemplateButton {
    int id;
    const char* caption;
    int x, y;
};

// The box's template in dialog units: buttons 39 x 15, client 223 x 142.
constexpr TemplateButton kTemplateButtons[] = {
    {IDC_MSGBOX_ABORT, "终止(&A)", 29, 41}, {IDC_MSGBOX_RETRY, "重试(&R)", 81, 41},
    {IDC_MSGBOX_IGNORE, "忽略(&I)", 131, 41}, {IDC_MSGBOX_YES, "YES", 49, 60},
    {IDC_MSGBOX_NO, "NO", 97, 60},           {IDC_MSGBOX_OK, "OK", 49, 81},
    {IDC_MSGBOX_CANCEL, "Cancel", 97, 81},
};
constexpr int kButtonWidthDu = 39;
constexpr int kButtonHeightDu = 15;

// Guards g_soundPlayer, which SetSoundPlayer and PlaySound may reach from different threads.
std::mutex g_soundMutex;
CMessageBoxDlg::SoundPlayer g_soundPlayer;

// The player is copied under the lock and called outside it, so a player that calls SetSoundPlayer
// does not block on the non-recursive mutex; with no player set, the box beeps.
void PlaySound(UINT sound) {
    CMessageBoxDlg::SoundPlayer player;
    {
        std::lock_guard lock(g_soundMutex);
        player = g_soundPlayer;
    }
    if (player) player(sound);
    else QApplication::beep();
}

// Any value other than the four icon types maps to 0, meaning no image.
UINT IconImageFor(UINT icon) {
    switch (icon) {
        case MB_ICONERROR: return IDI_MSG_ERROR;
        case MB_ICONQUESTION: return IDI_MSG_QUESTION;
        case MB_ICONWARNING: return IDI_MSG_WARNING;
        case MB_ICONINFORMATION: return IDI_MSG_INFORMATION;
        default: return 0;
    }
}

}  // namespace

// Returns the player it replaces so the caller can put it back.
CMessageBoxDlg::SoundPlayer CMessageBoxDlg::SetSoundPlayer(SoundPlayer player) {
    std::lock_guard lock(g_soundMutex);
    SoundPlayer previous = std::move(g_soundPlayer);
    g_soundPlayer = std::move(player);
    return previous;
}

CMessageBoxDlg::CMessageBoxDlg(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("MessageBox"));
    setFont(platform::FontByPointSize(QStringLiteral("宋体"), 10));

    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(kDialogBkColor));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);

    for (const auto& entry : kTemplateButtons) {
        auto* button = new QPushButton(QString::fromUtf8(entry.caption), this);
        // The object name is the control id in decimal.
        button->setObjectName(QString::number(entry.id));
        button->setAutoDefault(true);  // the focused button takes Enter, none is the default
        button->setGeometry(FromDialogUnits(entry.x, entry.y, kButtonWidthDu, kButtonHeightDu));
        const int id = entry.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnButton(id); });
        m_buttons[entry.id] = button;
    }
    m_textLabel = new CColorLabel(this, IDC_MSGBOX_TEXT);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_textLabel->setGeometry(FromDialogUnits(79, 16, 104, 34));
    m_iconLabel = new CColorLabel(this, IDC_MSGBOX_ICON);
    m_iconLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_iconLabel->setGeometry(FromDialogUnits(5, 9, 20, 25));
    // The template client size; ArrangeControls may resize the box later unless the plan keeps the
    // template layout.
    setFixedSize(FromDialogUnits(0, 0, 223, 142).size());
    platform::PrepareMessageBox(*this);
}

// The template is in units of the box's "宋体" font, converted as every
// other dialog's: the substitute font's own metrics would size it differently.
QRect CMessageBoxDlg::FromDialogUnits(int x, int y, int width, int height) const {
    return platform::DialogUnitRect(x, y, width, height);
}

// nullptr for an id that is not one of the seven template buttons.
QPushButton* CMessageBoxDlg::Button(int controlId) const {
    const auto found = m_buttons.find(controlId);
    return found == m_buttons.end() ? nullptr : found->second;
}

void CMessageBoxDlg::OnInitDialog() {
    // An empty caption takes the title of the owner's top-level window; a box without a parent
    // keeps an empty title.
    if (m_caption.isEmpty() && parentWidget()) m_caption = parentWidget()->window()->windowTitle();
    setWindowTitle(m_caption);

    m_plan = PlanMessageBox(m_type);
    for (const auto& [id, button] : m_buttons) {
        // A button is shown only when its id is in the plan's button list.
        button->setVisible(std::find(m_plan.buttons.begin(), m_plan.buttons.end(), id) != m_plan.buttons.end());
    }
    if (!m_plan.closeEnabled) {
        // The flags are replaced before the box is shown, because changing them on a visible
        // window hides it.
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint);
    }
    m_icon = m_plan.icon;
    // Sounds play in plan order before the box is shown, since DoModal calls this first.
    for (UINT sound : m_plan.sounds) PlaySound(sound);

    ArrangeControls();
    const QImage icon = m_icon ? QImage(ControlImagePath(IconImageFor(m_icon))) : QImage();
    m_iconLabel->setPixmap(QPixmap::fromImage(icon));

    m_bkColor = kDialogBkColor;
    m_iconLabel->SetBkColor(QColor(m_bkColor));
    m_textLabel->SetBkColor(QColor(m_bkColor));
    // The plan's focus must name a template button: an unknown id gives nullptr here.
    Button(m_plan.focus)->setFocus(Qt::OtherFocusReason);
}

// Sizes the box to its text, measured line by line in the label's own font.
void CMessageBoxDlg::ArrangeControls() {
    const QFontMetrics metrics(m_textLabel->font());
    int widest = 0;
    for (const QString& line : m_text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));

    MessageBoxMeasures measures;
    // The line count comes from CountLines, not from the split above, while the width is the
    // widest of the split lines and the height one line spacing.
    measures.lineCount = CountLines(m_text).count;
    measures.textExtent = QSize(widest, metrics.lineSpacing());
    measures.hasIcon = m_plan.icon != 0;
    measures.iconControl = m_iconLabel->geometry();
    measures.buttonSize = Button(IDC_MSGBOX_OK)->size();
    measures.templateSize = size();
    // Template button rectangles are listed in kMessageBoxButtons order.
    for (int id : kMessageBoxButtons) measures.templateButtons.push_back(Button(id)->geometry());

    const MessageBoxGeometry geometry = ArrangeMessageBox(m_plan, measures);
    m_textLabel->setText(m_text);
    m_textLabel->setGeometry(geometry.text);
    // The template layout keeps the template size and button places, and only the text label
    // moves.
    if (m_plan.templateLayout) return;
    setFixedSize(geometry.client);
    // The arranged rectangles run parallel to the plan's button list, one per visible button.
    for (size_t i = 0; i < m_plan.buttons.size(); ++i) Button(m_plan.buttons[i])->setGeometry(geometry.buttons[i]);
}

int CMessageBoxDlg::DoModal() {
    OnInitDialog();
    platform::RunMessageBox(*this);
    return m_result;
}

void CMessageBoxDlg::OnButton(int controlId) {
    // The result is stored before the dialog closes, so GetResult reads it once the run returns.
    m_result = MessageBoxResultOf(controlId);
    if (controlId == IDC_MSGBOX_CANCEL) reject();
    else accept();
}

// Escape does nothing: only a button or the close box ends the box.
void CMessageBoxDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CMessageBoxDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Placement runs on each show, after the base handling, with the size ArrangeControls fixed.
    platform::PlaceMessageBox(*this);
}

void CMessageBoxDlg::closeEvent(QCloseEvent* event) {
    // With the close box disabled, every close request, Alt+F4 included, is refused.
    if (!m_plan.closeEnabled) {
        event->ignore();
        return;
    }
    m_result = IDCANCEL;
    QDialog::closeEvent(event);
}

namespace {

int RunSystemBox(const std::string& text, const std::string& caption, UINT type) {
    // IDCANCEL unless the box sets a result; the lambda writes it by reference, which holds
    // because the calling thread waits for the box to close.
    int result = IDCANCEL;
    platform::SendToUiThread([&] {
        // Only transient for the window under it, not its child: a window
        // deleted while its box is up would delete the box under its own run.
        CMessageBoxDlg box;
        QString shownCaption = QString::fromStdString(caption);
        // The box has no parent, so an empty caption is taken here from the window under it.
        if (shownCaption.isEmpty()) {
            if (const QWidget* under = platform::WindowUnderMessageBox(box)) shownCaption = under->windowTitle();
        }
        box.SetText(QString::fromStdString(text));
        box.SetCaption(shownCaption);
        box.SetType(type);
        box.DoModal();
        result = box.GetResult();
    });
    return result;
}

}  // namespace

void InstallSystemMessageBoxes() {
    // The Qt boxes are installed first, so the handler captured next as the standard one is
    // theirs.
    platform::InstallQtMessageBoxes();
    // Setting an empty handler returns the current one, which the new handler wraps.
    platform::MessageBoxHandler standard = platform::SetMessageBoxHandler({});
    platform::SetMessageBoxHandler(
        [standard](platform::MessageBoxKind kind, const std::string& text, const std::string& caption, UINT type) {
            if (kind == platform::MessageBoxKind::Skinned) return RunSystemBox(text, caption, type);
            return standard(kind, text, caption, type);
        });
}
