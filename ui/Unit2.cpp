// About window; see Unit2.h.
#include "Unit2.h"

#include "accessibility.h"
#include "skin_manager.h"

#include "generated_forms.h"

#include "app/exception_policy.h"
#include "lunavel/product.h"
#include "platform/url_opener.h"

TForm2* Form2 = nullptr;

// A dialog frame with a close box only; given at construction, as changing the
// flags later would re-parent and restyle every control.
constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

TForm2::TForm2(QWidget* parent) : QDialog(parent, kFlags), ui_(std::make_unique<Ui::TForm2>())
{
    TsSkinManager::InstallFonts();
    ui::InstallAccessibility();
    TsSkinManager().Apply(this);
    ui_->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(size());
    ui_->sWebLabel1->setText(QStringLiteral(LUNAVEL_WEB_ADDRESS));

    connect(ui_->sButton1, &QPushButton::clicked, this,
            [this] { lunavel::RunHandler([this] { sButton1Click(); }); });
    connect(ui_->sWebLabel1, &TsWebLabel::clicked, this,
            [this] { lunavel::RunHandler([this] { sWebLabel1Click(); }); });
}

TForm2::~TForm2() = default;

void TForm2::showEvent(QShowEvent* event)
{
    // The link is measured when first shown, not while the window waits hidden.
    if (!linkPlaced_) {
        linkPlaced_ = true;
        ui_->sWebLabel1->adjustSize();
        // A long address that would run out of the frame goes under the text.
        QWidget* frame = ui_->sGroupBox1;
        if (ui_->sWebLabel1->geometry().right() > frame->width() - 8)
            ui_->sWebLabel1->move(ui_->sLabel1->x(), frame->height() - ui_->sWebLabel1->height() - 2);
    }
    QDialog::showEvent(event);
}

int TForm2::ShowModal(QWidget* owner)
{
    if (owner)
        move(owner->frameGeometry().center() -
             QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    return exec();
}

void TForm2::sButton1Click()
{
    close();
}

void TForm2::sWebLabel1Click()
{
    platform::OpenWebAddress(ui_->sWebLabel1->text());
}
