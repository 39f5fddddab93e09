#pragma once

#include <QComboBox>

// The service-name and identifier list of the record windows: an editable list whose entries keep the
// order they were added in. It reports four things to its window: an entry was chosen (Click), a character
// is about to be typed (KeyPress, which may drop it), the user left the box (TextRestore: the window puts
// the current record's name back) and the user confirmed a typed name with Enter (TypedNameLookup).
class AutoFillComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit AutoFillComboBox(QWidget* parent = nullptr);

    // Predictive text: the text being typed is completed from the list's entries, letter case ignored.
    void setPredictiveText(bool on);
    bool predictiveText() const;

    // The text in the edit field.
    QString text() const { return currentText(); }
    void setText(const QString& text);

    void showPopup() override;
    void hidePopup() override;

signals:
    void Click();
    // keyAscii is the typed character; the handler sets it to 0 to discard the character.
    void KeyPress(qint16& keyAscii);
    void TextRestore();
    void TypedNameLookup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filterKey(QKeyEvent* key);

    // The list is open, or was closed by the choice being reported: only then is an activation a Click. The
    // box also activates an entry whose name the user typed when leaving it; that is no choice.
    bool m_listOpen = false;
};
