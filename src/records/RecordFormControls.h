#pragma once

#include <QPushButton>
#include <QString>
#include <initializer_list>
#include <map>
#include <span>
#include <utility>

class ControlRegistry;
class LayoutLine;
class QFrame;
class QLabel;
class QWidget;

// Control making and registration shared by the record windows (the password screen and the service editor).

// Gives the frames their sunken panel look and makes the layout lines 1 to count.
void CreateFramesAndLines(std::initializer_list<QFrame*> frames, std::map<int, LayoutLine*>& lines, int count,
                          QWidget* parent);

// A button with its caption and tip; Enter never presses it unless it has the focus.
QPushButton* NewFormButton(QWidget* parent, const QString& caption, const QString& tip);

// A row of a window's button table: the member that holds the button, its caption, tip and click handler.
template <class Form> struct FormButton {
    QPushButton* Form::*button;
    const char* caption;
    const char* tip;
    void (Form::*handler)();
};

template <class Form> void CreateFormButtons(Form& form, std::span<const FormButton<Form>> buttons) {
    for (const FormButton<Form>& entry : buttons) {
        QPushButton* button = NewFormButton(&form, QString::fromUtf8(entry.caption), QString::fromUtf8(entry.tip));
        form.*entry.button = button;
        QObject::connect(button, &QPushButton::clicked, &form, entry.handler);
    }
}

// Registers single controls by name, in the order given.
void RegisterNamedControls(ControlRegistry& registry, std::span<const std::pair<const char*, QWidget*>> controls);

// Registers the captions as the array "lbllabels" and the layout lines as "Line<number>".
void RegisterCaptionsAndLines(ControlRegistry& registry, const std::map<int, QLabel*>& captions,
                              const std::map<int, LayoutLine*>& lines);
