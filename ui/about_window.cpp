// About window; see about_window.h.
#include "about_window.h"

#include "generated_forms.h"

#include "app/exception_policy.h"
#include "lunavel/product.h"
#include "platform/url_opener.h"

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
    platform::OpenWebAddress(ui_->webLink->text());
}
