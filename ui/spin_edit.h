// The skinned spin edit: a number field with arrow buttons. Whatever number is
// typed (digits only, up to three) takes effect as typed, an empty field
// counting as the minimum; the buttons, the arrow keys and the wheel step by
// one between MinValue and MaxValue; and when the field loses focus a number
// outside that range is brought into it. Every change of the value, typed or
// stepped, is reported once through changed().
#pragma once

#include <QSpinBox>

class SpinEdit : public QSpinBox {
    Q_OBJECT
    Q_PROPERTY(int minValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ MaxValue WRITE setMaxValue)
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return minValue_; }
    int MaxValue() const { return maxValue_; }
    void setMinValue(int value) { minValue_ = value; }
    void setMaxValue(int value) { maxValue_ = value; }
    // The value as typed: the number in the field, MinValue when it is empty.
    int Value() const;

    void stepBy(int steps) override;

signals:
    void changed();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TextEdited();

    int minValue_ = 0;
    int maxValue_ = 100;
    int reported_ = 0;
};
