#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// A drop-down list the name and identifier routines fill: they only clear it and add entries.
class ListControl {
public:
    virtual ~ListControl() = default;
    virtual void clear() = 0;
    virtual void addItem(const QString& text) = 0;
    // Many entries at once: a long list fills in one step rather than entry by entry.
    virtual void addItems(const QStringList& texts) {
        for (const QString& text : texts)
            addItem(text);
    }
};

// A list with its own text (the service editor's user-name box).
class EditableListControl : public ListControl {
public:
    virtual void setText(const QString& text) = 0;
};

// Either interface over an ordinary combo box.
class ComboBoxList : public EditableListControl {
public:
    explicit ComboBoxList(QComboBox& box) : m_box(box) {}

    void clear() override;
    void addItem(const QString& text) override;
    void addItems(const QStringList& texts) override;
    void setText(const QString& text) override;

private:
    QComboBox& m_box;
};
