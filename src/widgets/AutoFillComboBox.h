#pragma once

#include <QComboBox>

// The service-name and identifier list of the record windows: an editable list whose entries keep the
// order they were added in. It reports four things to its window: an entry was chosen (Click: from the list,
// by the mouse wheel or the arrow keys, or by confirming its name with Enter), a character is about to be
// typed (KeyPress, which may drop it), the user moved to another control of the window (TextRestore: the
// window puts the current record's name back) and the user confirmed with Enter a name that no entry has
// (TypedNameLookup).
class AutoFillComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit AutoFillComboBox(QWidget* parent = nullptr);

    // Predictive text: the text being typed is completed from the list's entries, letter case ignored.
    void setPredictiveText(bool on);
    bool predictiveText() const;

    // The text in the edit field. Setting the name of an entry makes that entry the current one, so the
    // wheel and the arrow keys step on from the name shown.
    QString text() const { return currentText(); }
    void setText(const QString& text);

signals:
    void Click();
    // keyAscii is the typed character; the handler sets it to 0 to discard the character.
    void KeyPress(qint16& keyAscii);
    void TextRestore();
    void TypedNameLookup();

protected:
    // The box owns the focus and hands keys and focus changes to its edit field by direct calls, so they
    // are seen here, not on the edit field.
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void confirmTypedName();
    // False while the edit field finishes on leaving: the entry it then makes current by its text is no choice.
    bool m_choosing = true;
};
