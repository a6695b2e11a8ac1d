// About window; see about_window.h.
#include "about_window.h"

#include "generated_forms.h"

#include "app/exception_policy.h"
#include "lunavel/product.h"
#include "platform/url_opener.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

// A dialog frame with a close box only; given at construction, as changing the
// flags later would re-parent and restyle every control.
constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent, kFlags), ui_(std::make_unique<Ui::AboutWindow>())
{
    ui_->setupUi(this);
    ui_->productBox->setTitle(QStringLiteral(LUNAVEL_ABOUT_BOX_TITLE));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(size());
    ui_->webLink->setText(QStringLiteral(LUNAVEL_WEB_ADDRESS));
    // A screen reader opening the window reads its title, then its
    // description: the text, which it would otherwise skip as the caption of
    // the group box it stands in.
    setAccessibleDescription(ui_->descriptionLabel->text());

    connect(ui_->okButton, &QPushButton::clicked, this, [this] { lunavel::RunHandler([this] { onOk(); }); });
    connect(ui_->webLink, &WebLabel::clicked, this,
            [this] { lunavel::RunHandler([this] { onOpenLink(); }); });
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::showEvent(QShowEvent* event)
{
    // The link is measured when first shown, not while the window waits hidden.
    if (!linkPlaced_) {
        linkPlaced_ = true;
        ui_->webLink->adjustSize();
        // A long address that would run out of the frame goes under the text.
        QWidget* frame = ui_->productBox;
        if (ui_->webLink->geometry().right() > frame->width() - 8)
            ui_->webLink->move(ui_->descriptionLabel->x(), frame->height() - ui_->webLink->height() - 2);
    }
    QDialog::showEvent(event);
}

int AboutWindow::showModal(QWidget* owner)
{
    if (owner)
        move(owner->frameGeometry().center() -
             QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    return exec();
}

void AboutWindow::onOk()
{
    close();
}

void AboutWindow::onOpenLink()
{
    const QString address = ui_->webLink->text();
    if (!platform::OpenWebAddress(address))
        showLinkFailure(address);
}

void AboutWindow::showLinkFailure(const QString& address)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral(LUNAVEL_TITLE),
                    QStringLiteral("Не удалось открыть адрес в браузере. Скопируйте его:\n") + address,
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("linkFailureBox"));
    // The address can be selected with the mouse, or copied with a button
    // the keyboard reaches.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton* copy = box.addButton(QStringLiteral("Копировать адрес"), QMessageBox::ActionRole);
    copy->setObjectName(QStringLiteral("copyAddressButton"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    if (box.clickedButton() == copy)
        QGuiApplication::clipboard()->setText(address);
}
