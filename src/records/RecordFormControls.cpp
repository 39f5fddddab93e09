/*
 * Makes the controls that record windows have in common and enters them in a ControlRegistry under
 * their names. RegisterCaptionsAndLines walks the map that CreateFramesAndLines fills, so the
 * lines must be made before they can be registered.
 */
#include "records/RecordFormControls.h"

#include "records/ControlRegistry.h"
#include "records/LayoutLine.h"

#include <QFrame>
#include <QLabel>

void CreateFramesAndLines(std::initializer_list<QFrame*> frames, std::map<int, LayoutLine*>& lines, int count,
                          QWidget* parent) {
    for (QFrame* frame : frames)
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    for (int n = 1; n <= count; ++n)
        lines[n] = new LayoutLine(parent);
}

QPushButton* NewFormButton(QWidget* parent, const QString& caption, const QString& tip) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(tip);
    // Qt makes a push button inside a dialog auto-default, so without this Enter in a text box
    // could press it.
    button->setAutoDefault(false);
    return button;
}

void RegisterNamedControls(ControlRegistry& registry, std::span<const std::pair<const char*, QWidget*>> controls) {
    for (const auto& [name, control] : controls)
        registry.add(QString::fromLatin1(name), control);
}

void RegisterCaptionsAndLines(ControlRegistry& registry, const std::map<int, QLabel*>& captions,
                              const std::map<int, LayoutLine*>& lines) {
    // The map key becomes the array index: label 1005 is entered as element 1005.
    for (const auto& [index, label] : captions)
        registry.add(QStringLiteral("lbllabels"), index, label);
    for (const auto& [number, line] : lines)
        registry.add(QStringLiteral("Line%1").arg(number), line);
}
