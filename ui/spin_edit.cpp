// Spin edit; see spin_edit.h. The Qt range is kept wide (0..999) so that any
// typed number stands as typed; MinValue and MaxValue bound the steps and the
// value left behind when the field loses focus.
#include "spin_edit.h"

#include <QLineEdit>

#include <algorithm>

namespace {
constexpr int kMaxDigits = 3;
} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, 999);
    setProperty("skinSection", QStringLiteral("EDIT"));
    reported_ = Value();
    // Typing reaches the field's editor; steps and setValue() change the
    // spin box's text with the editor's signals blocked.
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::TextEdited);
    connect(this, &QSpinBox::textChanged, this, &SpinEdit::TextEdited);
}

int SpinEdit::Value() const
{
    const QString text = lineEdit()->text();
    return text.isEmpty() ? minValue_ : text.toInt();
}

void SpinEdit::TextEdited()
{
    const int value = Value();
    if (value != reported_) {
        reported_ = value;
        emit changed();
    }
}

QValidator::State SpinEdit::validate(QString& input, int&) const
{
    if (input.size() > kMaxDigits)
        return QValidator::Invalid;
    for (const QChar c : input)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QValidator::Invalid;
    return input.isEmpty() ? QValidator::Intermediate : QValidator::Acceptable;
}

void SpinEdit::stepBy(int steps)
{
    setValue(std::clamp(Value() + steps, minValue_, maxValue_));
    selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (Value() < maxValue_)
        enabled |= StepUpEnabled;
    if (Value() > minValue_)
        enabled |= StepDownEnabled;
    return enabled;
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    // The value as typed is taken before the spin box tidies its text away.
    const QString bounded = QString::number(std::clamp(Value(), minValue_, maxValue_));
    QSpinBox::focusOutEvent(event);
    if (lineEdit()->text() != bounded)
        lineEdit()->setText(bounded);
}
